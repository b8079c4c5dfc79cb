/*
 * Builds the yes/no question sheet and carries the question and answer through AppState::retstr.
 * instance() makes one sheet on demand, and the constructor reads the question from retstr while
 * it builds the controls. Yes writes "yes" and No writes "no" back into retstr, and each marks the
 * sheet as answered. reject() ignores every close that comes before an answer, so only the two
 * buttons end the modal run.
 */
#include "widgets/answerwin.h"

#include "settings/AppState.h"
#include "widgets/Label.h"
#include "widgets/LayoutFont.h"
#include "widgets/Rectangle.h"
#include "widgets/Sheet.h"

#include <QPushButton>

namespace {

const char *const kDefaultQuestion = "Are you sure you want to delete this printer?";
const char *const kTitle = "Tolvane Thermal Printer Utility";

QPushButton *makeButton(QWidget *parent, const QRect &geometry, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setFont(layoutFont(QStringLiteral("System"), 12));
    // Return goes to the default button wherever the focus is.
    button->setAutoDefault(false);
    return button;
}

} // namespace

answerwin *answerwin::instance()
{
    // The sheet deletes itself on close, which turns this pointer null, so the next call builds a
    // fresh sheet that reads retstr again.
    static QPointer<answerwin> shared;
    if (!shared)
        shared = new answerwin;
    return shared;
}

answerwin::answerwin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Once ShowModalWithin returns, the sheet is gone, so callers must read only retstr and not
    // the sheet's members.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(402, 118);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0xFF, 0xFF, 0xFF)));

    const QColor white(0xFF, 0xFF, 0xFF);
    Rectangle2 = new Rectangle(this, QRect(0, 0, 402, 119), white);
    StaticText1 = new Label(Rectangle2, QRect(20, 50, 362, 36), QString::fromLatin1(kDefaultQuestion),
                            layoutFont(QStringLiteral("System"), 12), QColor(0, 0, 0));
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setWordWrap(true);
    PushButton1 = makeButton(Rectangle2, QRect(323, 90, 69, 20), QStringLiteral("Yes"));
    PushButton1->setDefault(true);
    PushButton2 = makeButton(Rectangle2, QRect(243, 90, 69, 20), QStringLiteral("No"));
    Label1 = new Label(this, QRect(15, 5, 367, 16), QString::fromLatin1(kTitle),
                       layoutFont(QStringLiteral("Helvetica"), 18, true), white);
    Rectangle1 = new Rectangle(this, QRect(0, 0, 402, 37), QColor(0x32, 0x7B, 0xBC));
    Label2 = new Label(Rectangle1, QRect(15, 8, 373, 23), QString::fromLatin1(kTitle),
                       layoutFont(QStringLiteral("Helvetica"), 18), white);
    // These two one-pixel lines fill rows 36 and 35, the bottom of the 37-pixel header band.
    Rectangle3 = new Rectangle(Rectangle1, QRect(0, 36, 402, 1), QColor(0x21, 0x54, 0x81));
    Rectangle4 = new Rectangle(Rectangle1, QRect(0, 35, 402, 1), QColor(0x6F, 0x9B, 0xE6));

    connect(PushButton1, &QPushButton::clicked, this, &answerwin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &answerwin::PushButton2_Action);
    // The question is read during construction, so setting retstr after instance() has no effect
    // on this sheet.
    Rectangle2_Open();
}

void answerwin::ShowModalWithin(QWidget *window)
{
    attachSheet(this, window);
    PushButton1->setFocus();
    exec();
}

void answerwin::Rectangle2_Open()
{
    AppState *app = AppState::instance();
    // An empty retstr selects the delete question. Clearing it afterwards leaves retstr empty
    // until a button writes the answer.
    if (!app->retstr.isEmpty()) {
        StaticText1->setText(app->retstr);
        app->retstr.clear();
    } else {
        StaticText1->setText(QString::fromLatin1(kDefaultQuestion));
    }
}

void answerwin::PushButton1_Action()
{
    // Callers compare retstr with "no" case-insensitively, so anything other than "no" counts as
    // yes.
    AppState::instance()->retstr = QStringLiteral("yes");
    mAnswered = true;
    accept();
}

void answerwin::PushButton2_Action()
{
    AppState::instance()->retstr = QStringLiteral("no");
    mAnswered = true;
    // mAnswered is set first, so the override's check passes even though the base reject is called
    // directly.
    QDialog::reject();
}

void answerwin::reject()
{
    // Escape and closing the window land here: neither is an answer. An unanswered sheet
    // would read as yes, which for the delete question means deleting.
    if (mAnswered)
        QDialog::reject();
}
