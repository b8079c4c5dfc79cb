/*
 * The label-extraction window: one shared dialog, opened modally from the wizard or from
 * maintenance, holding the page editor (SelectControl1), the preview strip, the move-section
 * palette and the tool, repeat and save bars. Tool-bar controls and text fields push their values
 * into the editor canvas, while the palette and the editor talk through handlers here that keep
 * their section lists and selection in step. Controls are placed at fixed coordinates and
 * registered with anchor edges that followAnchors applies on each resize; a three-pixel band at
 * the preview's top drags the editor and preview sizes. Save snapshots the editor and controls,
 * runs ExtractionSave::compute and applies the result. Every route out of the window passes once
 * through finishClosing, which emits Closed with whether Save ran.
 */
#include "extraction/ExtracWindow.h"

#include "extraction/AreasPallette.h"
#include "extraction/PreviewControl.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"
#include "extraction/SourceFile.h"
#include "guide/instrWin.h"
#include "install/ExtractionImage.h"
#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "port/Wizard.h"
#include "port/WizardFlow.h"
#include "settings/AppState.h"
#include "settings/DecimalText.h"
#include "settings/HelperMod.h"
#include "settings/UtilityMod.h"
#include "widgets/PopupList.h"
#include "widgets/WindowLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDial>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QWindow>

using namespace WindowLayout;

namespace {

// A function-local static QPointer: it clears itself when the delete-on-close window is destroyed,
// and instance() then builds a new one.
QPointer<ExtracWindow> &shared()
{
    static QPointer<ExtracWindow> window;
    return window;
}

const QColor kBar(231, 231, 231);
const QColor kBarBorder(147, 147, 147);

// translate() returns the key itself when no translation exists. In that case the English text is
// used, so an untranslated "labelSize" shows "Label Size:".
QString localized(const char *key, const char *english)
{
    const QString text = QCoreApplication::translate("ExtracWindow", key);
    return text == QLatin1String(key) ? QString::fromLatin1(english) : text;
}

// Null when no main window exists; callers skip the flag then.
RunFlags *runFlags()
{
    MainWindowPort *main = MainWindowPort::current();
    return main ? &main->flags() : nullptr;
}

// Return or line feed applies a field; the key still reaches the field.
bool isApplyKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast runs only after the type check, so only key presses are read as QKeyEvent.
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("\n");
}

} // namespace

// ---- shared instance and openers

ExtracWindow *ExtracWindow::instance()
{
    // The window is built lazily under the main window's sheet parent, and Event_Open runs once
    // for each new window rather than on every show.
    if (!shared()) {
        MainWindowPort *main = MainWindowPort::current();
        shared() = new ExtracWindow(main ? main->sheetParent() : nullptr);
        shared()->Event_Open();
    }
    return shared();
}

ExtracWindow *ExtracWindow::existing()
{
    return shared();
}

void ExtracWindow::openFromWizard()
{
    // exec() blocks until the window closes.
    instance()->ShowModal();
}

bool ExtracWindow::openForAdjusting()
{
    ExtracWindow *window = instance();
    // Maintenance mode is set before the window is shown, so Cancel and Save leave the wizard
    // pages alone.
    window->setFromMaintenance(true);
    window->SelectControl1->editCanvas()->adjusting = true;
    window->SelectControl1->editCanvas()->update();
    window->cancelBtn->setText(AppState::cancelText());
    bool saved = false;
    // finishClosing emits Closed before exec returns, so the lambda writes the local `saved` while
    // this call still waits on ShowModal.
    connect(window, &ExtracWindow::Closed, [&saved](bool wasSaved) { saved = wasSaved; });
    window->ShowModal();
    return saved;
}

void ExtracWindow::openDocument(const QString &path)
{
    // A dropped document only reaches a window that is already open; none is created for it.
    ExtracWindow *window = existing();
    if (!window)
        return;
    // A non-empty refusal text means the file is rejected: it is shown and the editor keeps its
    // current page.
    if (const QString refusal = SourceFile::refusal(path); !refusal.isEmpty()) {
        Notifier::message(refusal, window);
        return;
    }
    window->SelectControl1->editCanvas()->setImageLocation(path);
}

std::function<QList<QRect>()> &ExtracWindow::screens()
{
    // Returned by reference, so assigning another function here changes the screens that
    // ScreenFromXY and Event_Open see.
    static std::function<QList<QRect>()> rects = [] {
        QList<QRect> all;
        for (const QScreen *screen : QGuiApplication::screens())
            all.append(screen->geometry());
        return all;
    };
    return rects;
}

int ExtracWindow::ScreenFromXY(int x, int y)
{
    const QList<QRect> all = screens()();
    for (int i = 0; i < all.size(); ++i) {
        const QRect &r = all.at(i);
        // Screens are tested in order and the first whose half-open rectangle holds the point
        // wins; -1 when none does.
        if (r.left() <= x && x < r.left() + r.width() && r.top() <= y && y < r.top() + r.height())
            return i;
    }
    return -1;
}

int ExtracWindow::openingHeight(int height, int screenHeight)
{
    // No screen under the corner: the window keeps its height.
    return screenHeight >= 0 && height + 50 < screenHeight ? height + 50 : height;
}

// ---- construction

ExtracWindow::ExtracWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    // The window is deleted after it closes, which empties the shared pointer for the next
    // instance().
    setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the main window only: the guide it opens beside itself stays usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QString());
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(palette);
    // m_laidOut records the size the fixed coordinates below are written for; followAnchors
    // measures every later resize from it.
    m_laidOut = size();
    createControls();
    connectHandlers();
    // The controls' own open steps.
    SelectControl1->editCanvas()->pdfPagesPopup = pdfPagePopup;
    // The preview canvas is handed the editor canvas, so its cards come from the editor's page.
    PreviewControl1->previewCanvas()->setSelectionCanvas(SelectControl1->editCanvas());
}

ExtracWindow::~ExtracWindow()
{
    // A window deleted without closing still clears the open flag and emits Closed; m_closed stops
    // a second run after a normal close.
    finishClosing();
}

void ExtracWindow::anchor(QWidget *w, int edges)
{
    // A second call for the same widget replaces its earlier edges.
    m_anchors.insert(w, edges);
}

void ExtracWindow::createControls()
{
    const int standard = kStandardSize;
    const RectangleStyle bar{.fill = kBar, .border = 1, .topLeft = kBarBorder, .bottomRight = kBarBorder};
    const RectangleStyle line{.fill = kBarBorder, .border = 0};
    // 12, not the standard 13: Liberation Sans is a little wider than the layout's font.
    const LabelStyle text{.size = 12};
    // Separators are 1 x 38 lines in the border colour, each anchored as given.
    const auto separator = [&](const char *name, int left, int top, int edges) {
        Rectangle *r = rectangle(this, name, {left, top, 1, 38}, -1, line);
        anchor(r, edges);
        return r;
    };
    // Left | Bottom keeps a control's x and moves it with the window's bottom edge.
    const int toolBar = Left | Bottom;

    // Tool bar.
    bgRect = rectangle(this, "bgRect", {-1, 526, 777, 38}, -1, bar);
    // Anchored to both sides, the bar widens with the window while following the bottom.
    anchor(bgRect, Left | Right | Bottom);
    lblSizeLbl = label(this, "lblSizeLbl", {9, 534, 62, 20}, localized("labelSize", "Label Size:"), -1, text);
    sizesPop = popupMenu(this, "sizesPop", {74, 535, 188, 20}, QString(), -1);
    // The rows are filled in Event_Open from UtilityMod::sizes.
    sizesPop->clear();
    seperator1 = separator("seperator1", 268, 527, toolBar);
    rotLbl = label(this, "rotLbl", {274, 534, 51, 20}, localized("rotation", "Rotation:"), -1, text);
    // A knob with four stops, a quarter turn apart.
    rotSLider = new QDial(this);
    rotSLider->setObjectName(QStringLiteral("rotSLider"));
    place(rotSLider, 330, 530, 28, 30);
    // The dial covers a full wrapping turn; rotSLider_ValueChanged snaps any value to the nearest
    // quarter.
    rotSLider->setRange(0, 359);
    rotSLider->setWrapping(true);
    rotSLider->setNotchTarget(90);
    rotSLider->setNotchesVisible(true);
    rotSLider->setSingleStep(90);
    rotSLider->setPageStep(90);
    rotSLider->setValue(0);
    seperator2 = separator("seperator2", 370, 526, toolBar);
    scaleLbl = label(this, "scaleLbl", {374, 534, 36, 20}, localized("scale", "Scale:"), -1, text);
    scaleSlider = new QSlider(Qt::Horizontal, this);
    scaleSlider->setObjectName(QStringLiteral("scaleSlider"));
    place(scaleSlider, 411, 537, 140, 23);
    // The 50..100 range matches the limits scaleFld_Apply enforces on typed values.
    scaleSlider->setRange(50, 100);
    scaleSlider->setValue(100);
    scaleSlider->setSingleStep(1);
    scaleSlider->setPageStep(20);
    scaleFld = textField(this, "scaleFld", {560, 534, 32, 22}, QStringLiteral("100"), -1,
                         {.size = standard, .align = Qt::AlignRight, .cue = QStringLiteral("100")});
    seperator3 = separator("seperator3", 599, 526, toolBar);
    pdfPageLbl = label(this, "pdfPageLbl", {612, 534, 63, 20}, localized("PDFPage", "PDF Page:"), -1, text);
    pdfPagePopup = popupMenu(this, "pdfPagePopup", {675, 534, 83, 20}, QStringLiteral("1"), -1,
                             {.family = Family::System});
    for (QWidget *w : {static_cast<QWidget *>(lblSizeLbl), static_cast<QWidget *>(sizesPop),
                       static_cast<QWidget *>(rotLbl), static_cast<QWidget *>(rotSLider),
                       static_cast<QWidget *>(scaleLbl), static_cast<QWidget *>(scaleSlider),
                       static_cast<QWidget *>(scaleFld), static_cast<QWidget *>(pdfPageLbl),
                       static_cast<QWidget *>(pdfPagePopup)})
        anchor(w, toolBar);

    // Repeat bar.
    repeatBox = rectangle(this, "repeatBox", {-1, 563, 777, 38}, -1, bar);
    anchor(repeatBox, Left | Right | Bottom);
    const QString cropTip = localized("CropHelpTag", "For removing unwanted parts of a label");
    cropLbl = label(this, "cropLbl", {2, 571, 37, 20}, localized("CropText", "Crop:"), -1,
                    {.align = Qt::AlignRight, .size = standard});
    cropLbl->setToolTip(cropTip);
    cropCheck = checkBox(this, "cropCheck", {40, 573, 22, 20}, QString(), -1);
    cropCheck->setToolTip(cropTip);
    seperator4 = separator("seperator4", 68, 563, toolBar);
    repeatBtn = pushButton(this, "repeatBtn", {80, 572, 131, 20}, localized("repeatsButtonText", "Multiple Labels"), -1);
    repeatBtn->setToolTip(localized("repeatsButtonHelpTag", "For extracting multiple labels from one sheet."));
    seperator5 = separator("seperator5", 223, 563, toolBar);
    moveBtn = pushButton(this, "moveBtn", {233, 572, 97, 20}, localized("move", "Move Section"), -1);
    moveBtn->setToolTip(localized("moveHelpTag", "Move part of the label to another location."));
    seperator6 = separator("seperator6", 340, 563, toolBar);
    for (QWidget *w : {static_cast<QWidget *>(cropLbl), static_cast<QWidget *>(cropCheck),
                       static_cast<QWidget *>(repeatBtn), static_cast<QWidget *>(moveBtn)})
        anchor(w, toolBar);

    // Save box.
    saveCanBox = rectangle(this, "saveCanBox", {774, 526, 121, 75}, -1, bar);
    cancelBtn = pushButton(this, "cancelBtn", {795, 535, 80, 20}, AppState::backText(), -1);
    saveBtn = pushButton(this, "saveBtn", {795, 571, 80, 20}, AppState::saveText(), -1);
    for (QWidget *w : {static_cast<QWidget *>(saveCanBox), static_cast<QWidget *>(cancelBtn),
                       static_cast<QWidget *>(saveBtn)})
        anchor(w, Right | Bottom);

    // Editor and preview.
    PreviewControl1 = new PreviewControl(this);
    PreviewControl1->setObjectName(QStringLiteral("PreviewControl1"));
    place(PreviewControl1, 98, 613, 796, 126);
    // The strip stays hidden and disabled until setMultipleLabels(true) shows it and makes room
    // above.
    PreviewControl1->hide();
    PreviewControl1->setEnabled(false);
    PreviewControl1->setFocusPolicy(Qt::NoFocus);
    anchor(PreviewControl1, Left | Right | Bottom);
    SelectControl1 = new SelectControl(this);
    SelectControl1->setObjectName(QStringLiteral("SelectControl1"));
    place(SelectControl1, 0, 0, 894, 527);
    // Anchored on all four sides, the editor takes all growth in both directions.
    anchor(SelectControl1, Left | Top | Right | Bottom);

    // The move popover: a popup frame holding the move box's controls.
    movePopover = new QFrame(this, Qt::Popup);
    movePopover->setObjectName(QStringLiteral("movePopover"));
    movePopover->setFrameShape(QFrame::StyledPanel);
    movePopover->resize(167, 101);
    moveLbl = new QLabel(QStringLiteral("Move Sections:"), movePopover);
    moveLbl->setObjectName(QStringLiteral("moveLbl"));
    moveLbl->setFont(WindowLayout::font(12));
    moveLbl->setGeometry(10, 6, 95, 20);
    editSectBtn = new QPushButton(QStringLiteral("Edit Sections"), movePopover);
    editSectBtn->setObjectName(QStringLiteral("editSectBtn"));
    editSectBtn->setFont(WindowLayout::font(11, Family::System));
    editSectBtn->setGeometry(20, 38, 127, 18);
    // Enabled only while moveCheck is checked, through moveCheck_Action.
    editSectBtn->setEnabled(false);
    moveCheck = new QCheckBox(movePopover);
    moveCheck->setObjectName(QStringLiteral("moveCheck"));
    moveCheck->setGeometry(97, 8, 22, 20);
    movePopCloseBtn = new QPushButton(AppState::closeText(), movePopover);
    movePopCloseBtn->setObjectName(QStringLiteral("movePopCloseBtn"));
    movePopCloseBtn->setFont(WindowLayout::font(11, Family::System));
    movePopCloseBtn->setGeometry(56, 68, 55, 18);
    for (QPushButton *b : {editSectBtn, movePopCloseBtn})
        b->setAutoDefault(false);

    AreasPallette1 = new AreasPallette(this);
    AreasPallette1->setObjectName(QStringLiteral("AreasPallette1"));
    // This spot is replaced when editSectBtn_Action shows the palette beside the narrowed editor.
    place(AreasPallette1, 907, 0, 211, 527);
    AreasPallette1->hide();
    AreasPallette1->setFocusPolicy(Qt::NoFocus);
    anchor(AreasPallette1, Top | Right | Bottom);

    // Gap panel, beside the preview.
    gapCanv = canvas(this, "gapCanv", {0, 613, 99, 126}, -1, true);
    anchor(gapCanv, Left | Bottom);
    const LabelStyle gapText{.align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true, .size = 11,
                             .family = Family::System};
    HorizGapLbl = label(gapCanv, "HorizGapLbl", {7, 613 + 13, 85, 18}, QStringLiteral("Horizontal Gap"), -1, gapText);
    HorizGapFld = textField(gapCanv, "HorizGapFld", {7, 613 + 35, 85, 22}, QString(), -1,
                            {.family = Family::System, .cue = QStringLiteral("0")});
    VertGapLbl = label(gapCanv, "VertGapLbl", {7, 613 + 67, 85, 20}, QStringLiteral("Vertical Gap"), -1, gapText);
    VertGapFld = textField(gapCanv, "VertGapFld", {7, 613 + 88, 85, 22}, QString(), -1,
                           {.family = Family::System, .cue = QStringLiteral("0")});

    // The veil and the question panel.
    repeatsBack = canvas(this, "repeatsBack", {-191, 372, 170, 179}, -1, true);
    // The veil paints half-transparent black over whatever lies under it.
    repeatsBack->onPaint = [](QPainter &g) { g.fillRect(g.window(), QColor(0, 0, 0, 128)); };
    repeatsBack->setCursor(Qt::ArrowCursor);
    // showQuestion stretches the veil over the whole window; the anchors keep it covering the
    // window after resizes.
    anchor(repeatsBack, Left | Top | Right | Bottom);
    // Kept off the visible area until showQuestion centres it.
    repeatsPopup = roundRectangle(this, "repeatsPopup", {0, -249, 192, 179}, -1,
                                  {.fill = kBar, .border = 0, .borderColour = kBar, .ovalWidth = 5, .ovalHeight = 5});
    // Page 0 asks whether there are several labels and page 1 takes the counts; the Yes button
    // switches to page 1.
    repeatsPopPage = pagePanel(repeatsPopup, "repeatsPopPage", {0, -249, 192, 179}, -1, 2);
    QWidget *ask = repeatsPopPage->widget(0);
    QWidget *count = repeatsPopPage->widget(1);
    beginPage(ask, repeatsPopPage, "repeatsPage0");
    beginPage(count, repeatsPopPage, "repeatsPage1");
    const LabelStyle question{.align = Qt::AlignHCenter | Qt::AlignTop, .wrap = true, .size = standard,
                              .family = Family::System};
    const ButtonStyle small{.size = 11, .family = Family::System};
    const int top = -249;
    Label1 = label(ask, "Label1", {10, top + 9, 172, 56}, QStringLiteral("Does your PDF have more than 1 label on it?"),
                   -1, question);
    repeatsNBtn = pushButton(ask, "repeatsNBtn", {20, top + 91, 68, 20}, QStringLiteral("No"), -1, small);
    repeatsYBtn = pushButton(ask, "repeatsYBtn", {104, top + 91, 68, 20}, QStringLiteral("Yes"), -1, small);
    Label2 = label(count, "Label2", {10, top + 8, 172, 43},
                   QStringLiteral("How many labels are there on each page of your PDF"), -1, question);
    acrLbl = label(count, "acrLbl", {42, top + 63, 51, 20}, localized("acrossText", "Across:"), -1,
                   {.align = Qt::AlignRight, .size = standard});
    accrFld = textField(count, "accrFld", {98, top + 63, 51, 22}, QStringLiteral("2"), -1,
                        {.size = standard, .align = Qt::AlignRight, .cue = QStringLiteral("2")});
    // Digits only, up to 10, with empty allowed; countOf reads the text as a 64-bit number before
    // clamping, since 10 digits can pass the int range.
    accrFld->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), accrFld));
    dwnLbl = label(count, "dwnLbl", {42, top + 97, 51, 20}, localized("downText", "Down:"), -1,
                   {.align = Qt::AlignRight, .size = standard});
    downFld = textField(count, "downFld", {98, top + 97, 51, 22}, QStringLiteral("1"), -1,
                        {.size = standard, .align = Qt::AlignRight, .cue = QStringLiteral("1")});
    downFld->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), downFld));
    repeatsPopDoneBtn = pushButton(count, "repeatsPopDoneBtn", {69, top + 141, 55, 20}, AppState::doneText(), -1, small);
    anchor(repeatsPopup, Left | Top);

    // None of the window's buttons answers Return or Escape.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Focus order.
    const QList<QWidget *> order{scaleFld, scaleSlider, sizesPop, rotSLider, pdfPagePopup, cropCheck, moveBtn,
                                 repeatBtn, cancelBtn, saveBtn, SelectControl1, repeatsYBtn, repeatsNBtn, accrFld,
                                 downFld, repeatsPopDoneBtn, VertGapFld, HorizGapFld};
    // Each widget's Tab leads to the next one in the list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

void ExtracWindow::connectHandlers()
{
    connect(cancelBtn, &QPushButton::clicked, this, &ExtracWindow::cancelBtn_Action);
    connect(saveBtn, &QPushButton::clicked, this, &ExtracWindow::saveBtn_Action);
    connect(sizesPop, &QComboBox::currentIndexChanged, this, &ExtracWindow::sizesPop_Change);
    connect(rotSLider, &QDial::valueChanged, this, &ExtracWindow::rotSLider_ValueChanged);
    connect(scaleSlider, &QSlider::valueChanged, this, &ExtracWindow::scaleSlider_ValueChanged);
    connect(pdfPagePopup, &QComboBox::currentIndexChanged, this, &ExtracWindow::pdfPagePopup_Change);
    connect(cropCheck, &QCheckBox::toggled, this, &ExtracWindow::cropCheck_Action);
    connect(repeatBtn, &QPushButton::clicked, this, &ExtracWindow::repeatBtn_Action);
    connect(repeatsYBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsYBtn_Action);
    connect(repeatsNBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsNBtn_Action);
    connect(repeatsPopDoneBtn, &QPushButton::clicked, this, &ExtracWindow::repeatsPopDoneBtn_Action);
    connect(moveBtn, &QPushButton::clicked, this, &ExtracWindow::moveBtn_Action);
    connect(movePopCloseBtn, &QPushButton::clicked, this, &ExtracWindow::movePopCloseBtn_Action);
    connect(editSectBtn, &QPushButton::clicked, this, &ExtracWindow::editSectBtn_Action);
    connect(moveCheck, &QCheckBox::toggled, this, &ExtracWindow::moveCheck_Action);

    // Fields apply on Return, line feed and focus loss.
    for (QLineEdit *field : {scaleFld, accrFld, downFld, HorizGapFld, VertGapFld})
        field->installEventFilter(this);

    // The palette's requests go through handlers here, which change the editor's section lists and
    // move step.
    connect(AreasPallette1, &AreasPallette::AddArea, this, &ExtracWindow::AreasPallette1_AddArea);
    connect(AreasPallette1, &AreasPallette::AreasDone, this, &ExtracWindow::AreasPallette1_AreasDone);
    connect(AreasPallette1, &AreasPallette::RemoveArea, this, &ExtracWindow::AreasPallette1_RemoveArea);
    connect(AreasPallette1, &AreasPallette::SelectionChanged, this, &ExtracWindow::AreasPallette1_SelectionChanged);

    SelectCanvas *editor = SelectControl1->editCanvas();
    connect(SelectControl1, &SelectControl::FileDropped, this, &ExtracWindow::SelectControl1_FileDropped);
    connect(SelectControl1, &SelectControl::AddedMoveSection, AreasPallette1, &AreasPallette::AddedArea);
    // The signal carries only an index, so the rect and point are looked up in the editor's lists.
    // An index past either list is ignored.
    connect(SelectControl1, &SelectControl::MovedMoveSection, this, [this, editor](int index) {
        if (index >= 0 && index < editor->MoveFromRects.size() && index < editor->MoveToPoints.size())
            AreasPallette1->AreasMoved(editor->MoveFromRects.at(index), editor->MoveToPoints.at(index), index);
    });
    connect(SelectControl1, &SelectControl::RemovedMoveSection, AreasPallette1, &AreasPallette::RemovedArea);
    connect(SelectControl1, &SelectControl::MoveSelectionChanged, AreasPallette1, &AreasPallette::ChangeSelection);
    // The preview draws from the editor canvas, so it repaints after every editor redraw.
    connect(SelectControl1, &SelectControl::RedrewCanvas, this, [this] { PreviewControl1->previewCanvas()->update(); });

    // The splitter band and its cursor lie over the preview's top rows; the veil keeps the
    // mouse from everything beneath it.
    PreviewControl1->setMouseTracking(true);
    PreviewControl1->installEventFilter(this);
    // Mouse events go to the child under the cursor, not to PreviewControl1, so each child is
    // filtered too. Tracking delivers button-less moves, which set the splitter cursor.
    for (QWidget *child : PreviewControl1->findChildren<QWidget *>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
    // The veil's filter swallows clicks so the controls beneath it ignore them while the question
    // is up.
    repeatsBack->installEventFilter(this);
}

// ---- opening, frame, closing

void ExtracWindow::Event_Open()
{
    MainWindowPort *main = MainWindowPort::current();
    // finishClosing clears this flag again.
    if (main)
        main->flags().extracWinOpen = true;

    // A corner on no screen gives -1, and openingHeight then keeps the height.
    const int screen = ScreenFromXY(x(), y());
    const QList<QRect> all = screens()();
    const int height = openingHeight(this->height(), screen >= 0 ? all.at(screen).height() : -1);
    if (height != this->height()) {
        resize(width(), height);
        // A hidden window's resize event can arrive late, so anchors are applied here directly;
        // the later resizeEvent finds m_laidOut already current and does nothing.
        followAnchors();
    }

    // The guide is sized from the main window's courierPop text, then both windows are placed side
    // by side before either shows.
    instrWin *guide = instrWin::instance();
    guide->setWidth(instrWin::widthFor(main ? main->popupText(QStringLiteral("courierPop")) : QString()));
    placeBesideGuide(guide);
    guide->Show();

    {
        // With signals blocked, filling the rows does not call sizesPop_Change for each row.
        // m_sizeTags stays parallel to the rows, so a row number indexes it.
        const QSignalBlocker blocker(sizesPop);
        sizesPop->clear();
        m_sizeTags.clear();
        for (const LabelSizeRef &size : UtilityMod::sizes) {
            sizesPop->addItem(size->Name);
            m_sizeTags.append(size);
        }
        sizesPop->setCurrentIndex(sizesPop->count() > 0 ? 0 : -1);
        fitListToRows(sizesPop);
    }
    // The first size is applied explicitly, since the blocked signal did not apply it.
    if (!UtilityMod::sizes.isEmpty()) {
        const LabelSizeRef &first = UtilityMod::sizes.first();
        SelectControl1->setLabelSize(first->WidthInches(), first->HeightInches(), QStringLiteral("in"));
    }

    // The last extraction image is reopened only if the file still exists; a refused file is
    // reported and not loaded.
    const QString source = UtilityMod::extractionImage;
    if (!source.isEmpty() && QFileInfo::exists(source)) {
        if (const QString refusal = SourceFile::refusal(source); !refusal.isEmpty())
            Notifier::message(refusal, this);
        else
            SelectControl1->editCanvas()->setImageLocation(source);
    }

    // The palette cuts its thumbnails from this editor's displayed page.
    AreasPallette1->selCanvas = SelectControl1->editCanvas();
}

void ExtracWindow::placeBesideGuide(QWidget *guide)
{
    // Neither window is framed yet: the main window's frame stands for theirs.
    const QWidget *owner = parentWidget();
    // The owner's frame margins stand in for the unframed windows' frames; without a native handle
    // the margins are zero.
    const QMargins frame = owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
    const QSize framing(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QScreen *screen = owner ? owner->screen() : this->screen();
    // Both sizes are padded by the frame before besideEachOther places them on the owner's screen.
    const WindowLayout::SideBySide places =
        WindowLayout::besideEachOther(screen->availableGeometry(), size() + framing, guide->size() + framing);
    // A window's position is its frame's.
    move(places.first.topLeft());
    guide->move(places.second.topLeft());
}

void ExtracWindow::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Placed before the window manager framed it, the window can pass the screen's edge by
    // a frame larger than the estimate: once framed, it moves in, once.
    if (m_framed || !windowHandle() || windowHandle()->frameMargins().isNull())
        return;
    // The flag is set before moving, so the moveEvent the correction causes does not correct
    // again.
    m_framed = true;
    const QRect kept = WindowLayout::keptWithin(frameGeometry(), screen()->availableGeometry());
    if (kept.topLeft() != frameGeometry().topLeft())
        move(kept.topLeft());
}

void ExtracWindow::ShowModal()
{
    exec();
}

void ExtracWindow::cancelBtn_Action()
{
    // From the wizard, Cancel closes the guide and returns the wizard to its what-app page; from
    // maintenance it only closes.
    if (!fromMaintenance()) {
        if (instrWin *guide = instrWin::existing())
            guide->close();
        Wizard::showPage(WizardFlow::whatAppPage);
    }
    close();
}

void ExtracWindow::finishClosing()
{
    // closeEvent, done and the destructor all reach this method; only the first call acts.
    if (m_closed)
        return;
    m_closed = true;
    movePopover->hide();
    if (RunFlags *f = runFlags())
        f->extracWinOpen = false;
    // The close box and Escape are a Cancel: only Save reports a save.
    Q_EMIT Closed(m_saved);
}

void ExtracWindow::closeEvent(QCloseEvent *event)
{
    finishClosing();
    QDialog::closeEvent(event);
}

// Escape and reject() end in done() without a close event, so finishing also runs here.
void ExtracWindow::done(int result)
{
    finishClosing();
    QDialog::done(result);
}

void ExtracWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    followAnchors();
}

void ExtracWindow::followAnchors()
{
    // The deltas are measured against the size last laid out, not the previous event's size.
    const int dx = width() - m_laidOut.width();
    const int dy = height() - m_laidOut.height();
    if (dx == 0 && dy == 0)
        return;
    m_laidOut = size();
    for (auto it = m_anchors.cbegin(); it != m_anchors.cend(); ++it) {
        QWidget *w = it.key();
        const int edges = it.value();
        QRect g = w->geometry();
        // Left and Right together stretch a widget; Right alone shifts it; Left alone leaves it in
        // place, and the same holds vertically. Example: if the window grows by 100 x 50, saveBtn
        // moves by (100, 50), bgRect widens by 100 and moves down 50, and SelectControl1 grows by
        // 100 x 50.
        if ((edges & Left) && (edges & Right))
            g.setWidth(g.width() + dx);
        else if (edges & Right)
            g.moveLeft(g.left() + dx);
        if ((edges & Top) && (edges & Bottom))
            g.setHeight(g.height() + dy);
        else if (edges & Bottom)
            g.moveTop(g.top() + dy);
        // Geometry is read fresh each time, so sizes changed by the splitter or setMultipleLabels
        // are the base for the next shift.
        w->setGeometry(g);
    }
}

// ---- splitter

bool ExtracWindow::Event_MouseDown(int, int y)
{
    const int top = PreviewControl1->y();
    // The band is the two rows just below the preview's top, with both bounds excluded; the press
    // is accepted even outside it.
    if (y > top && y < top + 3)
        resizingPreview = true;
    return true;
}

void ExtracWindow::Event_MouseDrag(int, int y)
{
    if (!resizingPreview)
        return;
    QWidget *editor = SelectControl1;
    QWidget *preview = PreviewControl1;
    const int barTop = bgRect->y();
    // A drag applies only while the editor is at least 300 high, the preview at least 126, and y
    // leaves 126 rows above the bar. Example: with bars at 526 and the editor at 0, y 350 gives a
    // 350-high editor and a 176-high preview; y 450 passes 400 and is ignored.
    if (editor->height() >= 300 && preview->height() >= 126 && y < barTop - 126) {
        editor->resize(editor->width(), y - editor->y());
        preview->setGeometry(preview->x(), y, preview->width(), barTop - y);
    }
    // These corrections restore the preview's 126 minimum, then the editor's 300 minimum, in that
    // order.
    if (preview->height() < 126) {
        preview->resize(preview->width(), 126);
        editor->resize(editor->width(), preview->y() - 1);
    }
    if (editor->height() < 300) {
        editor->resize(editor->width(), 300);
        preview->setGeometry(preview->x(), 301, preview->width(), barTop - 301);
    }
}

void ExtracWindow::Event_MouseUp(int, int)
{
    // Releasing anywhere ends the drag.
    resizingPreview = false;
}

void ExtracWindow::mousePressEvent(QMouseEvent *event)
{
    // The window's own events are already in window coordinates.
    const QPoint p = event->position().toPoint();
    if (Event_MouseDown(p.x(), p.y()))
        event->accept();
}

void ExtracWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseDrag(p.x(), p.y());
}

void ExtracWindow::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

bool ExtracWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The veil swallows clicks and the wheel, while paint and other events pass. The question
    // panel is raised above the veil, so it still gets its clicks.
    if (watched == repeatsBack) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
    if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        // A field applies when it loses focus or gets Return or line feed. false is returned so
        // the field still handles the event itself.
        if (event->type() == QEvent::FocusOut || isApplyKey(event)) {
            if (field == scaleFld)
                scaleFld_Apply();
            else if (field == accrFld)
                accrFld_Apply();
            else if (field == downFld)
                downFld_Apply();
            else if (field == HorizGapFld)
                HorizGapFld_Apply();
            else if (field == VertGapFld)
                VertGapFld_Apply();
        }
        return false;
    }
    // Preview events are mapped to window coordinates; inStrip is the distance below the preview's
    // top.
    if (widget && (widget == PreviewControl1 || PreviewControl1->isAncestorOf(widget))) {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove
            && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint inWindow = widget->mapTo(this, mouse->position().toPoint());
        const int inStrip = inWindow.y() - PreviewControl1->y();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press on rows 1..2 starts the resize and is swallowed; other presses reach the
            // preview.
            if (inStrip > 0 && inStrip < 3) {
                Event_MouseDown(inWindow.x(), inWindow.y());
                return true;
            }
            return false;
        case QEvent::MouseMove:
            // While resizing, moves drive the drag and are swallowed.
            if (resizingPreview) {
                Event_MouseDrag(inWindow.x(), inWindow.y());
                return true;
            }
            // Rows 0..2 show the split cursor; other rows get the arrow.
            PreviewControl1->setCursor(inStrip <= 2 ? Qt::SplitVCursor : Qt::ArrowCursor);
            return false;
        default:
            // The release that ends a resize is swallowed; other releases pass.
            if (resizingPreview) {
                Event_MouseUp(inWindow.x(), inWindow.y());
                return true;
            }
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Save

ExtractionSave::Editor ExtracWindow::editorState() const
{
    const SelectCanvas *c = SelectControl1->editCanvas();
    ExtractionSave::Editor e;
    e.page = c->pageSize();
    e.shown = c->shownSize();
    e.x = c->xPos;
    e.y = c->yPos;
    e.w = c->labelWid;
    e.h = c->labelHei;
    // Without a crop rectangle the whole label, starting at 0,0, is saved as the crop.
    e.crop = c->cropRect ? *c->cropRect : Rect(0, 0, c->labelWid, c->labelHei);
    e.across = c->across();
    e.down = c->down();
    e.hSpace = c->hSpace();
    e.vSpace = c->vSpace();
    // Sections are copied by value, so the snapshot is independent of later edits to the editor's
    // lists.
    for (const RectPtr &r : c->MoveFromRects)
        e.moveFrom.append(*r);
    for (const PointPtr &p : c->MoveToPoints)
        e.moveTo.append(*p);
    return e;
}

ExtractionSave::Controls ExtracWindow::controlState() const
{
    return {.rotation = rotSLider->value(),
            .scaleText = scaleFld->text(),
            .crop = cropCheck->isChecked(),
            .multipleLabels = multipleLabels(),
            .moveSections = moveCheck->isChecked()};
}

void ExtracWindow::saveBtn_Action()
{
    using namespace ExtractionSave;
    // The label was placed on the page shown, not yet on the file being read.
    if (SelectControl1->editCanvas()->reading()) {
        Notifier::message(QStringLiteral("A file is still being read: save once its page is shown."), this);
        return;
    }
    const Result result = compute(editorState(), controlState());
    // No page: a message, and nothing is stored.
    if (result.outcome == Outcome::NoPage) {
        Notifier::message(result.message, this);
        return;
    }
    // The picture location is stored before the scale check, so a bad scale still keeps the chosen
    // image for next time.
    UtilityMod::extractionImage = SelectControl1->editCanvas()->pictureLoc;
    if (result.outcome == Outcome::BadScale) {
        Notifier::message(result.message, this);
        return;
    }
    const bool maintenance = fromMaintenance();
    // Not required: the message is shown, the wizard goes to install unless in maintenance, the
    // result is applied, the guide closes and the window closes.
    if (result.outcome == Outcome::NotRequired) {
        Notifier::message(result.message, this);
        if (!maintenance)
            Wizard::showPage(WizardFlow::installPage);
        apply(result, UtilityMod::printerVars);
        m_saved = true;
        if (instrWin *guide = instrWin::existing())
            guide->close();
        close();
        return;
    }
    // The normal path applies the result, moves the wizard to the alias page and shows the save
    // notice modally before closing. m_saved is set before close() so Closed reports a save.
    apply(result, UtilityMod::printerVars);
    if (!maintenance)
        Wizard::showPage(WizardFlow::aliasPage);
    instrWin::saveNotice()->ShowModal();
    m_saved = true;
    close();
}

// ---- tool bar

void ExtracWindow::sizesPop_Change()
{
    const int row = sizesPop->currentIndex();
    // currentIndex is -1 while the rows are cleared, and such an index is ignored.
    if (row < 0 || row >= m_sizeTags.size())
        return;
    const LabelSizeRef &size = m_sizeTags.at(row);
    SelectControl1->setLabelSize(size->WidthInches(), size->HeightInches(), QStringLiteral("in"));
}

void ExtracWindow::rotSLider_ValueChanged()
{
    // Four stops only: 0, 90, 180 and 270.
    const int stop = (qRound(rotSLider->value() / 90.0) * 90) % 360;
    if (stop != rotSLider->value()) {
        // setValue emits valueChanged again with the stop, which passes the check and reaches
        // setRotation; returning here keeps setRotation to one call.
        rotSLider->setValue(stop);
        return;
    }
    SelectControl1->setRotation(stop);
}

void ExtracWindow::scaleSlider_ValueChanged()
{
    // The field follows the slider, and the editor takes the new scale.
    scaleFld->setText(QString::number(scaleSlider->value()));
    SelectControl1->setScale(scaleSlider->value());
}

void ExtracWindow::scaleFld_Apply()
{
    if (scaleFld->text().isEmpty())
        return;
    const double typed = NumberText::leadingNumber(scaleFld->text());
    // Example: "120" typed with the slider at 100 becomes "100" and leaves the slider unchanged.
    // "30" becomes "50" with a warning, and moving the slider to 50 rewrites the field and
    // rescales before the final setScale.
    if (typed != scaleSlider->value()) {
        if (typed < 50) {
            scaleFld->setText(QStringLiteral("50"));
            Notifier::message(ExtractionSave::kBelow50Message, this);
        } else if (typed > 100) {
            scaleFld->setText(QStringLiteral("100"));
        }
        scaleSlider->setValue(int(NumberText::leadingNumber(scaleFld->text())));
    }
    SelectControl1->setScale(NumberText::leadingNumber(scaleFld->text()));
}

void ExtracWindow::pdfPagePopup_Change()
{
    // Popup rows count from 0 and PDF pages from 1.
    SelectControl1->editCanvas()->setPDFPage(pdfPagePopup->currentIndex() + 1);
    showPageNumber();
}

void ExtracWindow::showPageNumber()
{
    // The editor refills the rows choosing none; the popup shows the page on display.
    const QSignalBlocker blocker(pdfPagePopup);
    const int row = SelectControl1->editCanvas()->PDFPage() - 1;
    // A page number past the rows leaves the popup as it is.
    if (row < pdfPagePopup->count())
        pdfPagePopup->setCurrentIndex(row);
}

void ExtracWindow::cropCheck_Action()
{
    SelectControl1->editCanvas()->setCrops(cropCheck->isChecked());
}

// ---- several labels per page

void ExtracWindow::showQuestion()
{
    // The veil covers the window at its current size and is raised first; the panel is raised
    // after it so it sits on top, centred.
    repeatsBack->setGeometry(0, 0, width(), height());
    repeatsBack->show();
    repeatsBack->raise();
    repeatsPopup->move((width() - repeatsPopup->width()) / 2, (height() - repeatsPopup->height()) / 2);
    repeatsPopup->show();
    repeatsPopup->raise();
}

void ExtracWindow::repeatBtn_Action()
{
    showQuestion();
}

void ExtracWindow::SelectControl1_FileDropped(const QString &extension)
{
    // A scale chosen before the page arrived was not kept by the editor; Save reads the
    // field, so the page must be shown at it.
    const double scale = NumberText::leadingNumber(scaleFld->text());
    SelectCanvas *editor = SelectControl1->editCanvas();
    // The scale is reapplied only when it is in 50..100 and differs from the editor's.
    if (scale >= 50 && scale <= 100 && scale != editor->myScale)
        SelectControl1->setScale(scale);
    showPageNumber();
    // The question appears only for PDF drops, in any letter case.
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        showQuestion();
}

void ExtracWindow::repeatsYBtn_Action()
{
    // The strip is shown as soon as Yes is pressed, before any counts are entered.
    setMultipleLabels(true);
    repeatsPopPage->setCurrentIndex(1);
}

void ExtracWindow::repeatsNBtn_Action()
{
    // No leaves the current multiple-labels setting unchanged.
    repeatsPopup->hide();
    repeatsBack->hide();
}

int ExtracWindow::countOf(QLineEdit *field, int emptyValue, int maximum)
{
    // An empty field yields emptyValue and leaves the text alone.
    if (field->text().isEmpty())
        return emptyValue;
    // Text above the maximum is written back as the maximum, and the message states both limits
    // whichever one was passed.
    const qint64 count = field->text().toLongLong();
    if (count <= maximum)
        return int(count);
    field->setText(QString::number(maximum));
    Notifier::message(QStringLiteral("A page can hold at most %1 labels across and %2 labels down.")
                          .arg(kMaxLabelsAcross)
                          .arg(kMaxLabelsDown),
                      this);
    return maximum;
}

void ExtracWindow::accrFld_Apply()
{
    // From the field itself an empty count means 1.
    SelectControl1->editCanvas()->setAcross(countOf(accrFld, 1, kMaxLabelsAcross));
}

void ExtracWindow::downFld_Apply()
{
    SelectControl1->editCanvas()->setDown(countOf(downFld, 1, kMaxLabelsDown));
}

void ExtracWindow::repeatsPopDoneBtn_Action()
{
    SelectCanvas *editor = SelectControl1->editCanvas();
    // From the Done button an empty count means 0; across and down are applied to the editor
    // before the panels hide.
    const int across = countOf(accrFld, 0, kMaxLabelsAcross);
    const int down = countOf(downFld, 0, kMaxLabelsDown);
    editor->setAcross(across);
    editor->setDown(down);
    repeatsPopup->hide();
    repeatsBack->hide();
    // The editor shows a count of 0 as 1.
    setMultipleLabels(!(std::max(across, 1) == 1 && std::max(down, 1) == 1));
}

void ExtracWindow::HorizGapFld_Apply()
{
    const QString text = HorizGapFld->text();
    // The gap is typed in millimetres and converted for the editor; an empty field means no gap.
    SelectControl1->editCanvas()->setHSpace(text.isEmpty() ? 0 : HelperMod::mmToPx(NumberText::leadingNumber(text)));
}

void ExtracWindow::VertGapFld_Apply()
{
    const QString text = VertGapFld->text();
    SelectControl1->editCanvas()->setVSpace(text.isEmpty() ? 0 : HelperMod::mmToPx(NumberText::leadingNumber(text)));
}

void ExtracWindow::setMultipleLabels(bool value)
{
    // This guard is required because each call moves the editor's height by the strip's height; a
    // repeated call would shrink or grow the editor twice.
    if (value == mmultipleLabels)
        return;
    mmultipleLabels = value;
    // The strip's height is read before any change and is the amount the editor gives up or takes
    // back.
    const int stripHeight = PreviewControl1->height();
    if (value) {
        PreviewControl1->show();
        PreviewControl1->setEnabled(true);
        gapCanv->show();
        SelectControl1->resize(SelectControl1->width(), SelectControl1->height() - stripHeight);
        // Strip and gap panel sit directly below the shortened editor.
        const int top = SelectControl1->y() + SelectControl1->height();
        PreviewControl1->move(PreviewControl1->x(), top);
        gapCanv->move(gapCanv->x(), top);
    } else {
        PreviewControl1->hide();
        gapCanv->hide();
        SelectControl1->resize(SelectControl1->width(), SelectControl1->height() + stripHeight);
        // When hidden, both panels are moved to the window's bottom, below the visible area.
        PreviewControl1->move(PreviewControl1->x(), height());
        gapCanv->move(gapCanv->x(), height());
    }
}

// ---- move sections

bool ExtracWindow::movePopoverShown() const
{
    return movePopover->isVisible();
}

void ExtracWindow::moveBtn_Action()
{
    // A second press on the button closes the popover.
    if (movePopover->isVisible()) {
        movePopover->hide();
        return;
    }
    // Above the button, centred on it.
    const QPoint at = moveBtn->mapToGlobal(QPoint((moveBtn->width() - movePopover->width()) / 2, -movePopover->height()));
    movePopover->move(at);
    movePopover->show();
}

void ExtracWindow::movePopCloseBtn_Action()
{
    movePopover->hide();
}

void ExtracWindow::redrawEditor()
{
    SelectControl1->editCanvas()->update();
}

void ExtracWindow::editSectBtn_Action()
{
    // Only a hidden palette is opened: the editor narrows by the palette's width, the palette sits
    // at its right, and it loads the current sections. Move step 0 then takes effect.
    if (AreasPallette1->isHidden()) {
        SelectCanvas *editor = SelectControl1->editCanvas();
        AreasPallette1->show();
        SelectControl1->resize(SelectControl1->width() - AreasPallette1->width(), SelectControl1->height());
        AreasPallette1->move(SelectControl1->x() + SelectControl1->width(), SelectControl1->y());
        AreasPallette1->LoadAreas(editor->MoveFromRects, editor->MoveToPoints);
        editor->setMoveStep(0);
        redrawEditor();
    }
    // The popover closes in either case.
    movePopCloseBtn_Action();
}

void ExtracWindow::moveCheck_Action()
{
    // Move sections and multiple labels exclude each other through the buttons they enable.
    repeatBtn->setEnabled(!moveCheck->isChecked());
    editSectBtn->setEnabled(moveCheck->isChecked());
}

void ExtracWindow::AreasPallette1_AddArea()
{
    // Move step 1 starts adding a section in the editor.
    SelectControl1->editCanvas()->setMoveStep(1);
    redrawEditor();
}

void ExtracWindow::AreasPallette1_AreasDone()
{
    if (!AreasPallette1->isHidden()) {
        SelectControl1->editCanvas()->setMoveStep(-1);
        // The editor takes the full window width back, and the palette moves past the right edge
        // before hiding.
        SelectControl1->resize(width(), SelectControl1->height());
        AreasPallette1->move(width(), AreasPallette1->y());
        AreasPallette1->hide();
    }
    redrawEditor();
}

void ExtracWindow::AreasPallette1_RemoveArea(int index)
{
    SelectCanvas *editor = SelectControl1->editCanvas();
    // The palette raised RemoveArea before removing its own row, so the same index is removed from
    // both editor lists, keeping them paired. An out-of-range index changes no list, but hover and
    // step are still reset.
    if (index >= 0 && index < editor->MoveFromRects.size() && index < editor->MoveToPoints.size()) {
        editor->MoveFromRects.removeAt(index);
        editor->MoveToPoints.removeAt(index);
    }
    editor->hoverMoveObject = -1;
    editor->setMoveStep(0);
    redrawEditor();
}

void ExtracWindow::AreasPallette1_SelectionChanged(int index)
{
    // The palette's row becomes the editor's highlighted section; -1 highlights none.
    SelectControl1->editCanvas()->hoverMoveObject = index;
    redrawEditor();
}
