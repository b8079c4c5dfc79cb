/*
 * Builds and runs the Advanced Settings dialog as a single shared instance, filled from
 * UtilityMod::printerVars and written back through AdvancedSettings::save. Opening runs in a fixed
 * order: setadvanced copies the values of AdvancedSettings::fill into the controls and calls each
 * row's handler, placeRows closes up the hidden rows and sets the height, and the values are
 * snapshotted into m_opened. On Save, that snapshot and the current values both go to save. Row
 * handlers keep the value labels, the gap range, the cutter combo and the peel/rewind segments in
 * step with the controls.
 */
#include "maintenance/advancedSettings.h"

#include "platform/Notifier.h"
#include "port/MainWindowPort.h"
#include "settings/UtilityMod.h"
#include "widgets/Rectangle.h"
#include "widgets/SegmentedControl.h"
#include "widgets/Sheet.h"
#include "widgets/UpDownArrows.h"
#include "widgets/WindowLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>

using namespace WindowLayout;
namespace AS = AdvancedSettings;

namespace {

// Cleared by the finished handler as soon as the dialog closes; as a QPointer it would also go
// null once the dialog is deleted.
QPointer<advancedSettings> &shared()
{
    static QPointer<advancedSettings> dialog;
    return dialog;
}

// Left edges of Save and Cancel. resizeEvent keeps these and moves the buttons only vertically.
constexpr int kSaveLeft = 450;
constexpr int kCancelLeft = 337;

const QColor kValueGrey(98, 98, 98);

// The circular question-mark button beside a row.
class HelpButton : public QPushButton
{
public:
    // Tab focus only, so a mouse click does not take focus from the field being edited.
    explicit HelpButton(QWidget *parent)
        : QPushButton(parent)
    {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The circle's diameter is the smaller side less 6 and it is centred: a 30x30 button gets a 24
    // px circle at (3,3). The fill darkens while the button is held down.
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        const int d = std::min(width(), height()) - 6;
        const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        g.setPen(QPen(QColor(170, 170, 170), 1));
        g.setBrush(isDown() ? QColor(215, 215, 215) : QColor(252, 252, 252));
        g.drawEllipse(circle);
        QFont f = WindowLayout::font(14, Family::System, true);
        g.setFont(f);
        g.setPen(QColor(60, 60, 60));
        g.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
    }
};

// autoDefault is off so that a focused help button never becomes the button Return presses; Save
// stays the default.
HelpButton *helpButton(QWidget *parent, const char *name, const Geometry &g, int tab)
{
    auto *b = new HelpButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    place(b, g);
    b->setProperty(kTabProperty, tab);
    return b;
}

// Every slider shares the same left edge and size. The range 0..maximum and the starting value
// hold only until applyRange gives the row its range from the settings.
QSlider *slider(QWidget *parent, const char *name, int top, int maximum, int value, int tab)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, maximum);
    s->setValue(value);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTracking(true);
    s->setTickPosition(QSlider::TicksBelow);
    place(s, 156, top, 289, 23);
    s->setProperty(kTabProperty, tab);
    return s;
}

// Right-aligned in a 124 px box, so each caption ends at left + 124, next to its control.
QLabel *description(QWidget *parent, const char *name, int left, int top, const char *text, int tab,
                    bool hidden = false)
{
    return label(parent, name, {left, top, 124, 20}, QString::fromUtf8(text), tab,
                 {.align = Qt::AlignRight, .size = kStandardSize, .family = Family::System, .hidden = hidden});
}

QLabel *valueLabel(QWidget *parent, const char *name, const Geometry &g, const QString &text, int tab)
{
    return label(parent, name, g, text, tab,
                 {.size = kStandardSize, .bold = true, .family = Family::System, .colour = kValueGrey});
}

// A slider row's range, tick marks and value; the value label is set by the caller.
void applyRange(QSlider *s, const AS::SliderRange &r)
{
    s->setRange(r.minimum, r.maximum);
    // The tick interval is derived from the range and the slider's pixel width; no ticks are drawn
    // when r.ticks is 0 or less.
    s->setTickInterval(AS::tickInterval(r, s->width()));
    s->setTickPosition(r.ticks > 0 ? QSlider::TicksBelow : QSlider::NoTicks);
    // The value is set after the range because QSlider clamps to its current range: set first, a
    // value of 150 under an old maximum of 100 would come out as 100.
    s->setValue(r.value);
}

// Reads the current text of a printerVars key; this is used for the gap limits and the language.
QString settingText(const char *key)
{
    return UtilityMod::printerVars.text(QString::fromLatin1(key));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared instance

advancedSettings *advancedSettings::instance()
{
    // Built on the first call and filled from printerVars at that moment. Later calls return the
    // same dialog without refilling it until it closes.
    if (!shared()) {
        MainWindowPort *port = MainWindowPort::current();
        auto *dialog = new advancedSettings(port ? port->sheetParent() : nullptr);
        // A closed dialog is gone at once for the accessor, even before Qt deletes it.
        connect(dialog, &QDialog::finished, dialog, [dialog] {
            if (shared() == dialog)
                shared() = nullptr;
            dialog->deleteLater();
        });
        shared() = dialog;
        dialog->Event_Open();
    }
    return shared();
}

advancedSettings *advancedSettings::existing()
{
    return shared();
}

// 0 when closed by Save (Accepted), 1 for Cancel, Escape or any other rejection.
qint32 advancedSettings::ShowModal()
{
    MainWindowPort *port = MainWindowPort::current();
    advancedSettings *dialog = instance();
    attachSheet(dialog, port ? port->sheetParent() : nullptr);
    return dialog->exec() == QDialog::Accepted ? 0 : 1;
}

advancedSettings::advancedSettings(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("advancedSettings"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    // Handlers are connected only after the controls exist and their first items are chosen. The
    // setCurrentIndex calls in createControls therefore raise no handler, and do not mark the
    // orientation changed.
    createControls();
    finishPage(this);
    connectHandlers();
}

advancedSettings::~advancedSettings() = default;

// ---------------------------------------------------------------------------------------------
// Controls

void advancedSettings::createControls()
{
    const LabelStyle plain{.size = kStandardSize, .family = Family::System};
    const PopupStyle popup{.family = Family::System};

    // The white body fills the dialog; resizeEvent keeps it 2 px taller than the dialog.
    Rectangle2 = rectangle(this, "Rectangle2", {0, 0, kWidth, 609}, 0, {.fill = Qt::white, .border = 0});
    QWidget *body = Rectangle2;

    // Save is the default button (Return) and Cancel the cancel button.
    saveBtn = pushButton(body, "saveBtn", {kSaveLeft, 574, 100, 20}, QStringLiteral("Save"), 41,
                         {.family = Family::HelveticaNeue, .isDefault = true});
    offLeftFld = textField(body, "offLeftFld", {305, 530, 140, 22}, QString(), 39,
                           {.align = Qt::AlignRight, .cue = QStringLiteral("Left mm")});
    offTopFld = textField(body, "offTopFld", {156, 529, 140, 22}, QString(), 38,
                          {.align = Qt::AlignRight, .cue = QStringLiteral("Top mm")});
    offDescLbl = description(body, "offDescLbl", 20, 529, "Printer Offsets:", 37);
    cancelBtn = pushButton(body, "cancelBtn", {kCancelLeft, 574, 100, 20}, QStringLiteral("Cancel"), 40,
                           {.family = Family::HelveticaNeue, .cancel = true});
    oriDescLbl = description(body, "oriDescLbl", 20, 358, "Label Orientation:", 24);
    oriPop = popupMenu(body, "oriPop", {156, 358, 289, 20}, QString(), 25, popup);
    ditherPop = popupMenu(body, "ditherPop", {156, 390, 289, 20}, QString(), 27, popup);
    dithDescLbl = description(body, "dithDescLbl", 20, 390, "Dithering Mode:", 26);
    gapLbl = valueLabel(body, "gapLbl", {457, 192, 104, 20}, QStringLiteral("3 mm"), 11);
    // Starts with Tear, Peeler and Rewinder at 81 px each. The peel and rewinder handlers later
    // remove and re-add segments.
    peelRewSeg = new SegmentedControl(body);
    peelRewSeg->setObjectName(QStringLiteral("peelRewSeg"));
    peelRewSeg->setFont(WindowLayout::font(kStandardSize, Family::System));
    place(peelRewSeg, 209, 290, 245, 24);
    peelRewSeg->setProperty(kTabProperty, 21);
    for (const QString &caption : {AS::kTear, AS::kPeeler, AS::kRewinder})
        peelRewSeg->appendSegment(caption, 81);
    peelRewSeg->setSelectedIndex(0);
    peelRewSeg->sizeToFit();
    rewinderCheck = checkBox(body, "rewinderCheck", {114, 291, 86, 20}, QStringLiteral("Rewinder"), 20,
                             {.family = Family::System, .checked = true});
    peelCheck = checkBox(body, "peelCheck", {44, 291, 61, 20}, QStringLiteral("Peeler"), 19,
                         {.family = Family::System, .checked = true});
    cutterCheck = checkBox(body, "cutterCheck", {44, 256, 106, 20}, QStringLiteral("Cutter Every:"), 16,
                           {.family = Family::System, .checked = true});
    cutterLbl = label(body, "cutterLbl", {470, 256, 83, 20}, QStringLiteral("Labels"), 18, plain);
    cutterUpDown = new UpDownArrows(body);
    cutterUpDown->setObjectName(QStringLiteral("cutterUpDown"));
    place(cutterUpDown, 449, 255, 13, 23);
    // The two items are given as one text, with CR between them.
    cutterCombo = popupMenu(body, "cutterCombo", {156, 256, 284, 20},
                            AS::kCutterOff + u'\r' + AS::kCutterEndOfJob, 17, popup);
    // Editable so that a label count can be typed. NoInsert keeps typed text out of the item list,
    // and with no completer, typing is not auto-filled from the items.
    cutterCombo->setEditable(true);
    cutterCombo->setInsertPolicy(QComboBox::NoInsert);
    cutterCombo->setCompleter(nullptr);
    cutterCombo->setCurrentIndex(0);
    barOffLbl = valueLabel(body, "barOffLbl", {457, 224, 104, 20}, QStringLiteral("2 mm"), 14);
    barOffSlider = slider(body, "barOffSlider", 226, 100, 50, 13);
    gapSlider = slider(body, "gapSlider", 194, 100, 50, 10);
    edgePop = popupMenu(body, "edgePop", {156, 160, 289, 20},
                        QStringLiteral("Die Cut Labels On Roll\rContinuous Paper (Not Labels)\r"
                                       "See Through Reflective Sensed Labels\rBlack Mark Or Slotted Labels"),
                        8, popup);
    barOffDescLbl = description(body, "barOffDescLbl", 20, 226, "Bar Offset:", 12);
    gapDescLbl = description(body, "gapDescLbl", 20, 194, "Label Gap:", 9);
    EdgeDescLbl = description(body, "EdgeDescLbl", 20, 160, "Edge Sensing:", 7);
    darknessLbl = valueLabel(body, "darknessLbl", {457, 92, 93, 20}, QStringLiteral("50"), 4);
    darkDescLbl = description(body, "darkDescLbl", 20, 92, "Darkness:", 2);
    darknessSlider = slider(body, "darknessSlider", 94, 100, 50, 3);
    speedLbl = valueLabel(body, "speedLbl", {457, 128, 93, 20}, QStringLiteral("2\"/s"), 6);
    speedDescLbl = description(body, "speedDescLbl", 20, 128, "Print Speed:", 4);
    speedSlider = slider(body, "speedSlider", 128, 100, 50, 5);
    revPop = popupMenu(body, "revPop", {156, 326, 289, 20}, QString(), 23, popup);
    revDescLbl = description(body, "revDescLbl", 20, 326, "Print Reverse:", 22);
    // Range 0..255 with 130 to start; the canvas beside it shows the matching grey.
    darkThreshSlider = slider(body, "darkThreshSlider", 426, 255, 130, 29);
    darkThreshDescLbl = description(body, "darkThreshDescLbl", 21, 425, "Dark Threshold:", 28);
    darkThreshCanv = canvas(body, "darkThreshCanv", {492, 422, 25, 25}, 31);
    darkThreshLbl = valueLabel(body, "darkThreshLbl", {457, 424, 35, 20}, QStringLiteral("130"), 30);
    // Created hidden, with its caption hidden too. Nothing in this file shows them, so visibleRows
    // reports the row as hidden and placeRows leaves it out.
    printerSetCheck = checkBox(body, "printerSetCheck", {156, 496, 249, 20}, QString(), 36,
                               {.family = Family::System, .hidden = true});
    printerSetDescLbl = description(body, "printerSetDescLbl", 21, 495, "Use Printer Settings:", 35, true);
    ThermalTransferLbl = description(body, "ThermalTransferLbl", 20, 60, "Print Method:", 0);
    ThermalTransfer = popupMenu(body, "ThermalTransfer", {156, 60, 289, 20},
                                QStringLiteral("Direct Thermal\rThermal Transfer"), 1, popup);
    darkThreshBtn = helpButton(body, "darkThreshBtn", {520, 421, 30, 30}, 32);
    barOffBtn = helpButton(body, "barOffBtn", {520, 224, 30, 30}, 15);
    oOPDescLbl = description(body, "oOPDescLbl", 20, 460, "Check Out Of Paper:", 33);
    oOPCheck = checkBox(body, "oOPCheck", {156, 461, 249, 20}, QString(), 34, {.family = Family::System});

    // The header band lies above the body.
    Rectangle1 = rectangle(this, "Rectangle1", {0, 0, kWidth, 49}, 42, {.fill = QColor(50, 123, 188), .border = 0});
    Label1 = label(Rectangle1, "Label1", {20, 13, 526, 30}, QStringLiteral("Advanced Printer Settings"), 43,
                   {.wrap = true, .size = 18, .colour = Qt::white});
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    // Two 1 px lines at y 47 and 48, the bottom edge of the header.
    Rectangle4 = rectangle(Rectangle1, "Rectangle4", {0, 47, kWidth, 1}, 44,
                           {.fill = QColor(125, 175, 236), .border = 0});
    Rectangle3 = rectangle(Rectangle1, "Rectangle3", {0, 48, kWidth, 1}, 45,
                           {.fill = QColor(34, 86, 132), .border = 0});

    // The popups' own open handlers: their items, the second one chosen.
    oriPop->addItems({QStringLiteral("0 degrees"), QStringLiteral("180 degrees")});
    oriPop->setCurrentIndex(1);
    ditherPop->addItems({QStringLiteral("No Dither - Barcodes and Text"), QStringLiteral("Dither - Photos and Images")});
    ditherPop->setCurrentIndex(1);
    // The reverse items depend on the "Language" setting as it stands when the dialog is built.
    revPop->addItems(AS::reverseItems(settingText("Language")));
    revPop->setCurrentIndex(1);
}

void advancedSettings::connectHandlers()
{
    // Every slider reports to sliderValueChanged with itself, and that handler picks the label to
    // update.
    for (QSlider *s : {darknessSlider, speedSlider, gapSlider, barOffSlider, darkThreshSlider})
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderValueChanged(s); });
    darkThreshCanv->onPaint = [this](QPainter &g) { darkThreshCanv_Paint(g); };
    connect(edgePop, &QComboBox::currentIndexChanged, this, &advancedSettings::edgePop_Change);
    connect(cutterCheck, &QCheckBox::toggled, this, &advancedSettings::cutterCheck_Action);
    connect(cutterCombo, &QComboBox::currentTextChanged, this, &advancedSettings::cutterCombo_TextChanged);
    connect(cutterUpDown, &UpDownArrows::up, this, &advancedSettings::cutterUpDown_Up);
    connect(cutterUpDown, &UpDownArrows::down, this, &advancedSettings::cutterUpDown_Down);
    connect(peelCheck, &QCheckBox::toggled, this, &advancedSettings::peelCheck_Action);
    connect(rewinderCheck, &QCheckBox::toggled, this, &advancedSettings::rewinderCheck_Action);
    connect(peelRewSeg, &SegmentedControl::segmentClicked, this, &advancedSettings::peelRewSeg_Action);
    // Only a change made outside setadvanced's fill counts; m_filling guards the fill's own
    // setCurrentIndex.
    connect(oriPop, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            m_orientChanged = true;
    });
    connect(darkThreshBtn, &QPushButton::clicked, this, &advancedSettings::darkThreshBtn_Action);
    connect(barOffBtn, &QPushButton::clicked, this, &advancedSettings::barOffBtn_Action);
    connect(saveBtn, &QPushButton::clicked, this, &advancedSettings::saveBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &advancedSettings::cancelBtn_Action);
}

// ---------------------------------------------------------------------------------------------
// Opening

void advancedSettings::Event_Open()
{
    // The snapshot is taken after the fill and the layout, so m_opened holds what the user saw on
    // opening. Save hands both it and the current values to AS::save.
    setadvanced(*this);
    placeRows();
    m_opened = values();
}

void setadvanced(advancedSettings &d)
{
    const AS::Fill f = AS::fill(UtilityMod::printerVars);
    const AS::Values &v = f.values;
    // The setters below raise the rows' handlers, as a user's change would; where Qt raises
    // nothing (the value was already there) the handler is called all the same.
    d.peelRewSel = 0;

    d.ThermalTransfer->setVisible(v.printMethodShown);
    d.ThermalTransferLbl->setVisible(v.printMethodShown);
    if (v.printMethodShown)
        d.ThermalTransfer->setCurrentIndex(v.printMethod);

    // Each label is written after its applyRange. The setValue inside applyRange raises
    // sliderValueChanged, which writes the plain number; the fill's label text then replaces it.
    applyRange(d.darknessSlider, f.darkness);
    d.darknessLbl->setText(v.heatLabel);
    applyRange(d.speedSlider, f.speed);
    d.speedLbl->setText(f.speedLabel);

    d.edgePop->setCurrentIndex(v.edge);
    // Called directly because currentIndexChanged fires only when the index actually changes. It
    // sets the gap caption and a gap range from the stored gap keys; the applyRange just below
    // then replaces that range with the fill's.
    d.edgePop_Change();

    applyRange(d.gapSlider, f.gap);
    d.gapLbl->setText(v.gapLabel);
    applyRange(d.barOffSlider, f.barOff);
    d.barOffLbl->setText(v.barOffLabel);

    // When the cutter is off, the check handler alone resets the combo to Off.
    d.cutterCheck->setChecked(v.cutter);
    d.cutterCheck_Action();
    if (v.cutter) {
        // A custom count is not an item, so findText gives -1, no row is chosen, and the edit text
        // carries the count. isCustCut is then updated from that text.
        const int row = d.cutterCombo->findText(v.cutterText);
        d.cutterCombo->setCurrentIndex(row);
        d.cutterCombo->setEditText(v.cutterText);
        d.cutterCombo_TextChanged();
    }

    // Both handlers rebuild the segments for the stored checks before the stored caption is
    // chosen. A caption whose segment is gone falls back to the first segment.
    d.peelCheck->setChecked(v.peeler);
    d.peelCheck_Action();
    d.rewinderCheck->setChecked(v.rewinder);
    d.rewinderCheck_Action();
    d.keepSegmentChoice(v.peelRew);

    d.revPop->setCurrentIndex(v.reverse);

    d.oriPop->setVisible(v.orientShown);
    d.oriDescLbl->setVisible(v.orientShown);
    // The fill's row must not count as a user's change, and the flag is cleared whether or not the
    // row is shown.
    if (v.orientShown) {
        d.m_filling = true;
        d.oriPop->setCurrentIndex(v.orientRow);
        d.m_filling = false;
    }
    d.m_orientChanged = false;

    d.ditherPop->setCurrentIndex(v.dither);
    // The label and canvas are updated directly as well, since the slider raises nothing when the
    // value is already there, such as 130.
    d.darkThreshSlider->setValue(v.darkThreshold);
    d.sliderValueChanged(d.darkThreshSlider);
    d.oOPCheck->setChecked(v.outOfPaper);
    d.printerSetCheck->setChecked(v.usePrinterSettings);

    for (QWidget *w : {static_cast<QWidget *>(d.offDescLbl), static_cast<QWidget *>(d.offLeftFld),
                       static_cast<QWidget *>(d.offTopFld)})
        w->setVisible(v.offsetsShown);
    d.offTopFld->setText(v.offTop);
    d.offLeftFld->setText(v.offLeft);
}

std::array<bool, AS::RowCount> advancedSettings::visibleRows() const
{
    // One main control per row, in the same order as AS's rows and the rows list in placeRows.
    // isHidden is used instead of isVisible because this runs before the dialog is shown, when
    // isVisible is false for every control.
    const QWidget *main[AS::RowCount] = {ThermalTransfer, darknessSlider, speedSlider, edgePop, gapSlider,
                                          barOffSlider, cutterCombo, peelRewSeg, revPop, oriPop,
                                          ditherPop, darkThreshSlider, oOPCheck, printerSetCheck, offTopFld};
    std::array<bool, AS::RowCount> visible{};
    for (int row = 0; row < AS::RowCount; ++row)
        visible[row] = !main[row]->isHidden();
    return visible;
}

void advancedSettings::placeRows()
{
    const AS::RowLayout layout = AS::layoutRows(visibleRows());
    // The row's controls with their offsets from its main control's top.
    struct Placed {
        QWidget *w;
        int offset;
    };
    // Each row's captions and value labels sit 2 px above its main control; the other offsets line
    // up the checks, arrows, canvas and help buttons.
    const QList<QList<Placed>> rows = {
        {{ThermalTransfer, 0}, {ThermalTransferLbl, -2}},
        {{darknessSlider, 0}, {darkDescLbl, -2}, {darknessLbl, -2}},
        {{speedSlider, 0}, {speedDescLbl, -2}, {speedLbl, -2}},
        {{edgePop, 0}, {EdgeDescLbl, -2}},
        {{gapSlider, 0}, {gapDescLbl, -2}, {gapLbl, -2}},
        {{barOffSlider, 0}, {barOffDescLbl, -2}, {barOffLbl, -2}, {barOffBtn, -2}},
        {{cutterCombo, 0}, {cutterLbl, -2}, {cutterCheck, 0}, {cutterUpDown, -1}},
        {{peelRewSeg, 0}, {rewinderCheck, 1}, {peelCheck, 1}},
        {{revPop, 0}, {revDescLbl, -2}},
        {{oriPop, 0}, {oriDescLbl, -2}},
        {{ditherPop, 0}, {dithDescLbl, -2}},
        {{darkThreshSlider, 0}, {darkThreshDescLbl, -2}, {darkThreshLbl, -2}, {darkThreshCanv, -4},
         {darkThreshBtn, -6}},
        {{oOPCheck, 0}, {oOPDescLbl, -2}},
        {{printerSetCheck, 0}, {printerSetDescLbl, -2}},
        {{offTopFld, 0}, {offLeftFld, 0}, {offDescLbl, -2}},
    };
    for (int row = 0; row < AS::RowCount; ++row) {
        const int top = layout.tops[row];
        // A negative top marks a row left out of the layout; its controls stay where they are.
        if (top < 0)
            continue;
        for (const Placed &p : rows[row])
            p.w->move(p.w->x(), top + p.offset);
    }
    // The height comes from the layout, and resizeEvent then moves the buttons to the new bottom.
    resize(width(), layout.height);
}

void advancedSettings::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Stays 2 px taller than the dialog, so no edge shows below the white body.
    Rectangle2->resize(width(), height() + 2);
    const int top = height() - AS::kButtonsAboveBottom;
    saveBtn->move(kSaveLeft, top);
    cancelBtn->move(kCancelLeft, top);
}

// ---------------------------------------------------------------------------------------------
// Row handlers

void advancedSettings::sliderValueChanged(QSlider *s)
{
    // Speed shows as "3\"/s", gap and bar offset as "3 mm", darkness and threshold as the bare
    // number.
    const QString value = QString::number(s->value());
    if (s == darknessSlider)
        darknessLbl->setText(value);
    else if (s == speedSlider)
        speedLbl->setText(value + QStringLiteral("\"/s"));
    else if (s == gapSlider)
        gapLbl->setText(value + QStringLiteral(" mm"));
    else if (s == barOffSlider)
        barOffLbl->setText(value + QStringLiteral(" mm"));
    else if (s == darkThreshSlider) {
        darkThreshLbl->setText(value);
        // The canvas is repainted so its grey follows the threshold.
        darkThreshCanv->update();
    }
}

void advancedSettings::darkThreshCanv_Paint(QPainter &g)
{
    // Grey is 255 minus the value: 130 gives 125 and 0 gives white.
    const int grey = 255 - darkThreshSlider->value();
    g.fillRect(darkThreshCanv->rect(), QColor(grey, grey, grey));
}

void advancedSettings::edgePop_Change()
{
    gapDescLbl->setText(edgePop->currentIndex() == 3 ? QStringLiteral("Black Mark Length:")
                                                     : QStringLiteral("Label Gap:"));
    const QString stored = settingText("defGap");
    const AS::SliderRange range = AS::sliderRange(settingText("minGap"), settingText("maxGap"), stored);
    applyRange(gapSlider, range);
    gapLbl->setText(AS::sliderLabel(stored, range, QStringLiteral(" mm")));
}

void advancedSettings::cutterCheck_Action()
{
    // Turning the cutter off puts the combo back to Off before disabling the combo, its label and
    // its arrows.
    const bool on = cutterCheck->isChecked();
    if (!on) {
        cutterCombo->setCurrentIndex(0);
        cutterCombo->setEditText(AS::kCutterOff);
        cutterCombo_TextChanged();
    }
    cutterCombo->setEnabled(on);
    cutterLbl->setEnabled(on);
    cutterUpDown->setEnabled(on);
}

void advancedSettings::cutterCombo_TextChanged()
{
    // isCustCut follows every text change, typed or set.
    isCustCut = AS::isCustomCut(cutterCombo->currentText());
}

void advancedSettings::cutterUpDown_Up()
{
    cutterCombo->setEditText(AS::cutterUp(cutterCombo->currentText()));
}

void advancedSettings::cutterUpDown_Down()
{
    // When cutterDown gives no text, the combo goes back to its Off row.
    if (const auto text = AS::cutterDown(cutterCombo->currentText())) {
        cutterCombo->setEditText(*text);
        return;
    }
    cutterCombo->setCurrentIndex(0);
    cutterCombo->setEditText(AS::kCutterOff);
}

void advancedSettings::keepSegmentChoice(const QString &caption)
{
    // Selects the segment whose caption matches, or the first segment when none does. For example,
    // unchecking Peeler while Peeler is chosen selects the first segment.
    int index = 0;
    for (int i = 0; i < peelRewSeg->segmentCount(); ++i) {
        if (peelRewSeg->caption(i) == caption)
            index = i;
    }
    peelRewSeg->setSelectedIndex(index);
    peelRewSel = index;
}

void advancedSettings::peelCheck_Action()
{
    // The caption is taken before the segments change, so the choice follows the caption and not
    // its index.
    const QString chosen = peelRewSeg->caption(peelRewSeg->selectedIndex());
    // The rewinder is taken out and put back after the new peeler, keeping the order Peeler before
    // Rewinder. This relies on the rewinder being segment 1 while there is no peeler.
    if (peelCheck->isChecked() && !peel) {
        if (Rew)
            peelRewSeg->removeSegment(1);
        peelRewSeg->appendSegment(AS::kPeeler, 50);
        if (Rew)
            peelRewSeg->appendSegment(AS::kRewinder, 70);
        peelRewSeg->setSegmentWidth(0, 50);
        peel = true;
    } else if (!peelCheck->isChecked() && peel) {
        // The peeler, when present, is always segment 1.
        peelRewSeg->removeSegment(1);
        peel = false;
    }
    peelRewSeg->sizeToFit();
    keepSegmentChoice(chosen);
}

void advancedSettings::rewinderCheck_Action()
{
    const QString chosen = peelRewSeg->caption(peelRewSeg->selectedIndex());
    if (rewinderCheck->isChecked() && !Rew) {
        peelRewSeg->appendSegment(AS::kRewinder, 70);
        peelRewSeg->setSegmentWidth(0, 50);
        Rew = true;
    } else if (!rewinderCheck->isChecked() && Rew) {
        // The rewinder is segment 2 behind a peeler, otherwise segment 1.
        peelRewSeg->removeSegment(peel ? 2 : 1);
        Rew = false;
    }
    peelRewSeg->sizeToFit();
    keepSegmentChoice(chosen);
}

void advancedSettings::peelRewSeg_Action(int index)
{
    // Keeps the clicked index; values() reads its caption at Save.
    peelRewSel = index;
}

// An informational box with a single Ok button; no setting changes.
void advancedSettings::darkThreshBtn_Action()
{
    Notifier::dialog(QStringLiteral("Dark Threshold"),
                     QStringLiteral("This setting adjusts the point at which grey is turned to black when printing as "
                                    "Thermal printers can only print black and white and not grey."),
                     {QStringLiteral("Ok")}, this);
}

void advancedSettings::barOffBtn_Action()
{
    Notifier::dialog(QStringLiteral("Bar Offset"), QStringLiteral("This adjusts the ."), {QStringLiteral("Ok")}, this);
}

// ---------------------------------------------------------------------------------------------
// Save and Cancel

AS::Values advancedSettings::values() const
{
    // Reads the dialog as it stands. Each popup's index is raised to 0 when none is chosen (-1).
    AS::Values v;
    v.printMethodShown = !ThermalTransfer->isHidden();
    v.printMethod = std::max(ThermalTransfer->currentIndex(), 0);
    v.heatLabel = darknessLbl->text();
    v.speed = speedSlider->value();
    v.edge = std::max(edgePop->currentIndex(), 0);
    v.gapLabel = gapLbl->text();
    v.barOffLabel = barOffLbl->text();
    v.cutter = cutterCheck->isChecked();
    v.cutterText = cutterCombo->currentText();
    v.peeler = peelCheck->isChecked();
    v.rewinder = rewinderCheck->isChecked();
    // The caption of the last chosen segment, which is what the stored setting keeps.
    v.peelRew = peelRewSeg->caption(peelRewSel);
    v.reverse = std::max(revPop->currentIndex(), 0);
    v.orientShown = !oriPop->isHidden();
    v.orientRow = std::max(oriPop->currentIndex(), 0);
    v.orientChanged = m_orientChanged;
    v.dither = std::max(ditherPop->currentIndex(), 0);
    v.darkThreshold = darkThreshSlider->value();
    v.outOfPaper = oOPCheck->isChecked();
    v.usePrinterSettings = printerSetCheck->isChecked();
    v.offsetsShown = !offTopFld->isHidden();
    v.offTop = offTopFld->text();
    v.offLeft = offLeftFld->text();
    return v;
}

void advancedSettings::saveBtn_Action()
{
    // The settings are written before the dialog closes; the finished handler then drops and
    // deletes it.
    AS::save(values(), m_opened, UtilityMod::printerVars);
    done(QDialog::Accepted);
}

void advancedSettings::cancelBtn_Action()
{
    done(QDialog::Rejected);
}

// Escape and the window's own close go through Cancel, so they close the same way, as Rejected.
void advancedSettings::reject()
{
    cancelBtn_Action();
}
