#include "widgets/MessageBoxes.h"

#include "platform/PlatformWords.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace MessageBoxes {
namespace {

// The window manager draws the title and cuts it where the box is narrower: the box is made
// at least as wide as the title set in a large bold font, beside a title bar's buttons.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = Notifier::titleWidth(box.windowTitle()) - box.contentsMargins().left()
                      - box.contentsMargins().right() - grid->contentsMargins().left()
                      - grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

int show(const Notifier::Shown &shown, QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QLatin1String(PlatformWords::kApplicationName));
    box.setText(shown.text);
    box.setInformativeText(shown.explanation);
    QList<QAbstractButton *> made;
    for (qsizetype i = 0; i < shown.buttons.size(); ++i)
        made << box.addButton(shown.buttons.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    if (made.isEmpty())
        made << box.addButton(QMessageBox::Ok);
    box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    fitTitle(box);
    box.exec();
    const qsizetype index = made.indexOf(box.clickedButton());
    return index < 0 ? 0 : int(index);
}

} // namespace MessageBoxes
