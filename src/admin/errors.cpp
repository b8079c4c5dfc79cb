/*
 * Builds the driver check's error window at fixed pixel positions: a heading label, a
 * single-selection list, and a default button that accepts the dialog. The caller fills the list
 * through Listbox1(), and a delegate makes every row 30 pixels high. The heading, the list and the
 * button all use the system font at kSystemSize.
 */
#include "admin/errors.h"

#include "platform/PlatformWords.h"
#include "widgets/Label.h"
#include "widgets/LayoutFont.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Every row 30 pixels high, whoever adds it.
class RowHeight : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the style's width and replaces only the height, so every row is the same height
        // whatever its text or font.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 30};
    }
};

// "The system size" of the layouts' system font.
constexpr int kSystemSize = 13;

} // namespace

errors::errors(QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
    , m_button(new QPushButton(QStringLiteral("Close && Quit"), this))
    , m_label(new Label(this, QRect(20, 20, 553, 20),
                        QStringLiteral("The following errors were encountered while installing the driver."),
                        layoutFont(QStringLiteral("System"), kSystemSize), QColor(0, 0, 0)))
{
    setObjectName(QStringLiteral("errors"));
    setWindowTitle(QLatin1String(PlatformWords::kApplicationName));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(600, 400);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setSizeGripEnabled(true);

    m_list->setObjectName(QStringLiteral("Listbox1"));
    m_list->setFont(layoutFont(QStringLiteral("System"), kSystemSize));
    m_list->setGeometry(20, 52, 560, 296);
    m_list->setItemDelegate(new RowHeight(m_list));
    // Uniform sizes let the view measure one row for all of them, which holds because the delegate
    // fixes the height.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_button->setObjectName(QStringLiteral("PushButton1"));
    m_button->setFont(layoutFont(QStringLiteral("System"), kSystemSize));
    m_button->setGeometry(440, 360, 140, 20);
    m_button->setDefault(true);
    m_button->setAutoDefault(true);
    connect(m_button, &QPushButton::clicked, this, &errors::PushButton1_Action);

    m_label->setObjectName(QStringLiteral("Label1"));

    setTabOrder(m_list, m_button);
}

void errors::PushButton1_Action()
{
    // exec() then returns QDialog::Accepted to the caller.
    accept();
}
