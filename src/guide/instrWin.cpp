/*
 * The courier set-up guide picks one of two modes as it is built. Help mode slides the HTMLViewer
 * into view and loads a courier's help page. Carousel mode pages through step pictures by sliding
 * two canvases past each other. view0 and view1 take turns as the shown and the waiting canvas:
 * canvOn names the shown one and pageOn the picture index. slide() swaps them through Animator1,
 * whose finish handler enables the buttons again. The shared guide lives in a QPointer that clears
 * when the window deletes itself on close.
 */
#include "guide/instrWin.h"

#include "widgets/Pictures.h"
#include "guide/HTMLViewer.h"
#include "guide/WebServer.h"
#include "platform/Paths.h"
#include "platform/PlatformWords.h"
#include "port/MainWindowPort.h"
#include "widgets/Label.h"
#include "widgets/LayoutFont.h"
#include "widgets/LumoCocoaAnimation.h"
#include "widgets/PageClicks.h"
#include "widgets/Rectangle.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>

#include <initializer_list>

using namespace WindowLayout;

namespace {

QPointer<instrWin> &shared()
{
    // The QPointer turns null once the self-deleting window is gone, so instance() builds a new
    // one and existing() reports none.
    static QPointer<instrWin> guide;
    return guide;
}

// Trims and ignores case, so " other website or application " matches.
bool same(const QString &text, const char *what)
{
    return text.trimmed().compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

// A badge: a blue square on a canvas with its page number. The number's label is as high
// as the font's line, centred where the layout puts it, so no glyph is clipped.
Rectangle *badge(Canvas *on, const Geometry &square, const Geometry &number, Label **label)
{
    auto *rect = new Rectangle(on, QRect(), QColor(0x20, 0x64, 0xAE));
    place(rect, square);
    *label = new Label(rect, QRect(), QStringLiteral("1"), layoutFont(QStringLiteral("Helvetica Neue"), 28),
                       QColor(0xFF, 0xFF, 0xFF));
    place(*label, number);
    return rect;
}

} // namespace

instrWin *instrWin::instance()
{
    if (!shared())
        shared() = new instrWin;
    return shared();
}

instrWin *instrWin::existing()
{
    return shared();
}

// Built as a separate window, so the shared guide stays as it is. The constructor's open step may
// already have chosen carousel mode; hiding the step controls and setting extracPrinSet on view0
// leaves one fixed picture.
instrWin *instrWin::saveNotice()
{
    auto *notice = new instrWin;
    notice->nextBtn->hide();
    notice->prevBtn->hide();
    notice->stepLbl1->hide();
    notice->stepLbl2->hide();
    notice->stepRect->hide();
    notice->stepRect1->hide();
    notice->doneBtn->setText(QStringLiteral("Close"));
    // Centres the button across the window: at width 742 with an 80-wide button, x becomes 331.
    notice->doneBtn->move((notice->width() - notice->doneBtn->width()) / 2, notice->doneBtn->y());
    notice->view0->setBackdrop(Pictures::extracPrinSet());
    // In help mode the viewer would cover the picture and the Close button.
    notice->HTMLView->move(notice->width(), notice->HTMLView->y());
    notice->closeBtn->show();
    return notice;
}

int instrWin::widthFor(const QString &courierSite)
{
    // Only the courier sites in the help table get the wide 1024 width. Any other text, the empty
    // one included, keeps 742.
    return WebServer::helpPagePath(courierSite).isEmpty() ? kWidth : kWideWidth;
}

bool instrWin::helpModeFor(const QString &courierSite, const QString &sourceApp)
{
    // Help mode needs a non-empty courier site other than "Other Website Or Application", and a
    // source application that is neither the PDF viewer row nor the workspaces entry. For example,
    // a courier site with an empty application text gives help mode.
    return !same(sourceApp, PlatformWords::kPdfViewerRow) && !same(courierSite, "Other Website Or Application")
           && !same(sourceApp, "Amazon Workspaces") && !courierSite.trimmed().isEmpty();
}

QStringList instrWin::carouselPictures(const QString &sourceApp)
{
    // The untrimmed text, compared ignoring letter case.
    if (sourceApp.compare(QLatin1String(PlatformWords::kPdfViewerRow), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("custStepPre.jpg"), QStringLiteral("custStep4.jpg")};
    // Every other text, the empty one included, gets the four-step carousel.
    return {QStringLiteral("custStep1.jpg"), QStringLiteral("custStep2.jpg"), QStringLiteral("custStep3.jpg"),
            QStringLiteral("custStep4.jpg")};
}

instrWin::instrWin(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The close box is ours: in help mode the viewer covers the button bar, and the guide
    // must still be closable.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(0x32, 0x7B, 0xBC)));

    // view1 starts just past the right edge (x 741) as the waiting canvas, and view0 fills the
    // page area. Each canvas carries its own page badge.
    view1 = canvas(this, "view1", {741, 47, 742, 495}, 0);
    stepRect1 = badge(view1, {811, 49, 41, 39}, {814, 53, 19, 33}, &stepLbl2);
    view0 = canvas(this, "view0", {0, 47, 742, 495}, 1);
    stepRect = badge(view0, {68, 50, 41, 39}, {72, 53, 19, 33}, &stepLbl1);
    stepRect->setObjectName(QStringLiteral("stepRect"));
    stepRect1->setObjectName(QStringLiteral("stepRect1"));
    stepLbl1->setObjectName(QStringLiteral("stepLbl1"));
    stepLbl2->setObjectName(QStringLiteral("stepLbl2"));

    bgRect = rectangle(this, "bgRect", {-2, 542, 746, 51}, 2,
                       {.fill = QColor(0xE7, 0xE7, 0xE7), .border = 1, .topLeft = QColor(0x97, 0x97, 0x97),
                        .bottomRight = QColor(0x97, 0x97, 0x97)});
    white6 = rectangle(this, "white6", {-2, 543, 746, 1}, 3, {.fill = Qt::white, .border = 0});
    const ButtonStyle arial{.family = Family::System};
    nextBtn = pushButton(this, "nextBtn", {644, 557, 80, 20}, QStringLiteral("Next"), 4, arial);
    prevBtn = pushButton(this, "prevBtn", {552, 557, 80, 20}, QStringLiteral("Previous"), 5,
                         {.family = Family::System, .disabled = true});
    doneBtn = pushButton(this, "doneBtn", {18, 557, 80, 20}, QStringLiteral("Skip"), 6,
                         {.family = Family::System, .hidden = true, .disabled = true});
    dontChk = checkBox(this, "dontChk", {110, 557, 242, 20}, QStringLiteral("Don't show this window again"), 7,
                       {.family = Family::System, .hidden = true, .disabled = true});
    closeBtn = pushButton(this, "closeBtn", {331, 557, 80, 20}, QStringLiteral("Close"), 8,
                          {.family = Family::System, .hidden = true});
    Animator1 = new LumoCocoaAnimation(this);
    Animator1->setObjectName(QStringLiteral("Animator1"));
    Label1 = new Label(this, QRect(0, 0, 741, 47),
                       QStringLiteral("You will only need to do this setup once.\r"
                                      "After this setup you can print straight from your web browser or other app."),
                       layoutFont(QStringLiteral("System"), 15), QColor(0xFF, 0xFE, 0xFE));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Rectangle2 = rectangle(this, "Rectangle2", {0, 46, 742, 1}, 9, {.fill = QColor(0x16, 0x50, 0x7A), .border = 0});
    HTMLView = new HTMLViewer(this);
    HTMLView->setObjectName(QStringLiteral("HTMLView"));
    // Starts far to the right (x 1495), so it covers nothing until Event_Open brings it in for
    // help mode.
    place(HTMLView, 1495, 46, 744, 545);
    // The viewer asks before each load, and HTMLView_CancelLoad refuses every address but the help
    // pages.
    HTMLView->CancelLoad = [this](const QUrl &address) { return HTMLView_CancelLoad(address); };

    connect(nextBtn, &QPushButton::clicked, this, &instrWin::nextBtn_Action);
    connect(prevBtn, &QPushButton::clicked, this, &instrWin::prevBtn_Action);
    connect(doneBtn, &QPushButton::clicked, this, &instrWin::doneBtn_Action);
    connect(dontChk, &QCheckBox::toggled, this, &instrWin::dontChk_Action);
    connect(closeBtn, &QPushButton::clicked, this, &instrWin::closeBtn_Action);
    connect(Animator1, &LumoCocoaAnimation::AnimationFinished, this, &instrWin::Animator1_AnimationFinished);
    new PageClicks(this, {}, {Animator1});

    // Runs inside the constructor, so the mode is fixed from the popups' texts at creation. A
    // later popup change does not switch an open guide.
    Event_Open();
}

instrWin::~instrWin() = default;

void instrWin::Event_Open()
{
    MainWindowPort *main = MainWindowPort::current();
    // Without a main window both texts are empty, which gives carousel mode with the four-step
    // pictures.
    const QString site = main ? main->popupText(QStringLiteral("courierPop")) : QString();
    const QString app = main ? main->popupText(QStringLiteral("courierPop1")) : QString();
    m_helpMode = helpModeFor(site, app);
    if (m_helpMode) {
        HTMLView->move(0, HTMLView->y());
        // A site that chooses help mode but has no help page loads nothing, and the viewer stays
        // blank.
        if (const QString path = WebServer::helpPagePath(site); !path.isEmpty())
            HTMLView->LoadURL(WebServer::address(path).toString());
        // images stays empty in help mode, so nextBtn_Action finds no next page there and closes.
        return;
    }
    // Parks the viewer at the right edge, outside the window.
    HTMLView->move(width(), HTMLView->y());
    for (const QString &file : carouselPictures(app))
        images.append(Pictures::named(file));
    pageOn = 0;
    // carouselPictures always returns two or four names, so first() has an element. pageOn 0 shows
    // it on view0.
    view0->setBackdrop(images.first());
}

void instrWin::setWidth(int width)
{
    // dx is the change in width. Going from 742 to 1024 gives 282, which is added to each
    // stretched widget's width and to each right-hand control's x.
    const int dx = width - this->width();
    setFixedSize(width, kHeight);
    if (dx == 0)
        return;
    // The layout's anchors: these stretch with the window, the right-hand buttons move.
    for (QWidget *stretched : std::initializer_list<QWidget *>{view0, view1, bgRect, white6, Label1, Rectangle2, HTMLView})
        stretched->resize(stretched->width() + dx, stretched->height());
    for (QWidget *moved : std::initializer_list<QWidget *>{nextBtn, prevBtn, dontChk})
        moved->move(moved->x() + dx, moved->y());
    // In help mode the viewer already sits at x 0 and has stretched. While a slide runs, the
    // animator owns the canvas positions.
    if (m_helpMode || Animator1->isRunning())
        return;
    // Widened in carousel mode, the viewer and the waiting canvas would show inside the
    // window and cover the buttons: they keep waiting beyond its edges.
    if (HTMLView->x() > 0)
        HTMLView->move(width, HTMLView->y());
    Canvas *waiting = canvOn == 0 ? view1 : view0;
    // The waiting canvas stays on its side. One parked on the left goes to minus its new width;
    // one parked on the right goes to the new right edge.
    waiting->move(waiting->x() < 0 ? -waiting->width() : width, waiting->y());
}

void instrWin::Show()
{
    show();
    raise();
    activateWindow();
}

void instrWin::ShowModal()
{
    exec();
}

void instrWin::slide(bool forward)
{
    // Both buttons stay disabled until Animator1_AnimationFinished, so a click during the 0.3 s
    // slide cannot start a second one.
    nextBtn->setEnabled(false);
    prevBtn->setEnabled(false);
    Canvas *incoming;
    Canvas *outgoing;
    if (canvOn == 0) {
        incoming = view1;
        outgoing = view0;
        // The incoming canvas's badge gets the new page's 1-based number. Tag records which canvas
        // came in (1 for view1, 2 for view0) for the finish handler.
        stepLbl2->setText(QString::number(pageOn + 1));
        canvOn = 1;
        Animator1->Tag = 1;
    } else {
        incoming = view0;
        outgoing = view1;
        stepLbl1->setText(QString::number(pageOn + 1));
        canvOn = 0;
        Animator1->Tag = 2;
    }
    // Callers change pageOn before calling, so the outgoing canvas shows the page just left. Going
    // forward from index 1 to index 2 puts index 1 on the outgoing canvas and index 2 on the
    // incoming one.
    outgoing->setBackdrop(images.at(forward ? pageOn - 1 : pageOn + 1));
    incoming->setBackdrop(images.at(pageOn));
    // Going forward, the new page enters from the right and the old one leaves to the left; going
    // back, the reverse. Each canvas travels one width, so at 742 the outgoing one ends at x -742.
    incoming->move(forward ? width() : -incoming->width(), incoming->y());
    Animator1->Move(outgoing, forward ? -outgoing->width() : width(), outgoing->y());
    Animator1->Move(incoming, 0, incoming->y());
    Animator1->StartAnimation(0.3, LumoCocoaAnimation::Linear, false, {});
}

void instrWin::nextBtn_Action()
{
    // On the last page Next closes the guide, which deletes it; the button reads Done there.
    if (pageOn < images.size() - 1) {
        ++pageOn;
        slide(true);
    } else {
        close();
    }
}

void instrWin::prevBtn_Action()
{
    // On the first page Previous does nothing; the finish handler also keeps it disabled there.
    if (pageOn > 0) {
        --pageOn;
        slide(false);
    }
}

void instrWin::doneBtn_Action()
{
    close();
}

void instrWin::closeBtn_Action()
{
    close();
}

void instrWin::dontChk_Action()
{
    // Whether the marker exists is the stored choice. Checking creates an empty file, and NewOnly
    // fails instead of replacing a file that appeared in the meantime. Unchecking removes the
    // file.
    const QString marker = Paths::system(QStringLiteral("/Library/Application Support/Tolvane/set.txt"));
    QFile file(marker);
    if (dontChk->isChecked() && !file.exists())
        file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    else if (!dontChk->isChecked() && file.exists())
        file.remove();
}

void instrWin::Animator1_AnimationFinished(bool stopped)
{
    const int tag = Animator1->Tag.toInt();
    // A stopped slide leaves the buttons disabled. Only a finished slide started by slide() (tag 1
    // or 2) enables them again.
    if (!stopped && (tag == 1 || tag == 2)) {
        nextBtn->setEnabled(true);
        prevBtn->setEnabled(true);
    }
    // The button label and the first-page rule are applied after every finish, stopped or not.
    nextBtn->setText(pageOn == images.size() - 1 ? QStringLiteral("Done") : QStringLiteral("Next"));
    if (pageOn == 0)
        prevBtn->setEnabled(false);
}

bool instrWin::HTMLView_CancelLoad(const QUrl &address)
{
    // Any address outside the four help pages is refused, including links followed from a help
    // page.
    return !WebServer::isHelpPage(address);
}
