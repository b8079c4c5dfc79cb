/*
 * Builds the sheet where a label file is picked for a test label, kept behind one guarded pointer
 * that clears once the sheet deletes itself on close. ShowModalWithin remembers
 * UtilityMod::extractionImage, attaches the sheet to the window and runs it modally. Browse writes
 * the chosen file's absolute path into that global straight away and shows it in the read-only
 * field; Print only accepts. A cancelled run puts the remembered path back, so only an accepted
 * sheet leaves a new pick.
 */
#include "install/pdfSelect.h"

#include "install/ExtractionImage.h"
#include "widgets/FileDialogs.h"
#include "widgets/Sheet.h"
#include "widgets/WindowLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>

using namespace WindowLayout;

namespace {

constexpr int kWidth = 528;
constexpr int kHeight = 146;

// A function-local static, so the chooser exists on first use and stays an empty function, which
// tests as false, until setFileChooser gives it one.
pdfSelect::FileChooser &chooser()
{
    static pdfSelect::FileChooser c;
    return c;
}

} // namespace

pdfSelect *pdfSelect::instance()
{
    // WA_DeleteOnClose deletes the sheet after it closes and QPointer then reads null, so the next
    // call builds a fresh sheet with an empty field.
    static QPointer<pdfSelect> shared;
    if (!shared)
        shared = new pdfSelect;
    return shared;
}

pdfSelect::pdfSelect(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("pdfSelect"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    decLbl = label(this, "decLbl", {20, 11, 488, 44},
                   QStringLiteral("Please select your label file to extract and print \n"
                                  "as a test label and click the print button."),
                   0, {.align = Qt::AlignHCenter, .wrap = true, .size = 14});
    printBtn = pushButton(this, "printBtn", {224, 110, 80, 20}, QStringLiteral("Print"), 1,
                          {.family = Family::System, .isDefault = true});
    locFld = textField(this, "locFld", {20, 69, 400, 22}, QString(), 2,
                       {.family = Family::System, .cue = QStringLiteral("Click the browse button to select the file.")});
    locFld->setReadOnly(true);
    browseBtn = pushButton(this, "browseBtn", {432, 69, 76, 20}, QStringLiteral("Browse"), 3,
                           {.family = Family::System});
    finishPage(this);

    connect(browseBtn, &QPushButton::clicked, this, &pdfSelect::browseBtn_Action);
    connect(printBtn, &QPushButton::clicked, this, &pdfSelect::printBtn_Action);
}

bool pdfSelect::ShowModalWithin(QWidget *window)
{
    // Taken before the sheet runs, because Browse changes the global at once rather than on Print.
    const QString before = UtilityMod::extractionImage;
    attachSheet(this, window);
    printBtn->setFocus();
    if (exec() == QDialog::Accepted)
        return true;
    // A file browsed to and then cancelled is not printed next time either.
    UtilityMod::extractionImage = before;
    return false;
}

QString pdfSelect::fileFilter()
{
    return QStringLiteral("image/pdf, image/jpeg, image/png (*.pdf *.jpg *.jpeg *.png)");
}

void pdfSelect::setFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

void pdfSelect::browseBtn_Action()
{
    const QString picked = chooser() ? chooser()(this, fileFilter())
                                     : FileDialogs::open(this, QString(), QString(), fileFilter());
    // A cancelled dialog (empty text) or a path that is not an existing regular file leaves the
    // previous pick and the field as they were.
    if (picked.isEmpty() || !QFileInfo(picked).isFile())
        return;
    UtilityMod::extractionImage = QFileInfo(picked).absoluteFilePath();
    locFld->setText(QDir::toNativeSeparators(UtilityMod::extractionImage));
}

void pdfSelect::printBtn_Action()
{
    accept();
}

void pdfSelect::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The text keeps its side margins; Print keeps its distance from the bottom.
    const int dw = width() - kWidth;
    const int dh = height() - kHeight;
    decLbl->setGeometry(20, 11, std::max(0, 488 + dw), 44);
    printBtn->move(224, 110 + dh);
}
