// Draws the utility's pictures into resources/: plain shapes and text of our own, at
// the sizes the windows show them. Build and run through scripts/draw-pictures.sh.

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Directory every picture is written into; main sets it before the first save, since save joins it
// to each file name.
QString g_out;

// Shared palette; the blue marks selected or highlighted states in icons, fields and dashed label
// outlines alike.
const QColor kBlue(0x32, 0x7B, 0xBC);
const QColor kDark(0x38, 0x3C, 0x40);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xD9, 0x3F, 0x3F);
const QColor kOrange(0xF0, 0xA0, 0x20);

// Sizes in pixels rather than points, so text takes the same room in these fixed-size images
// whatever the screen resolution.
QFont font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Opaque pictures get a white RGB image; the rest start fully transparent so icons can sit on any
// background.
void save(const QString &name, int w, int h, bool opaque, const std::function<void(QPainter &)> &draw)
{
    QImage image(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    {
        // The painter lives in its own scope so it has finished painting before the image is
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    const QString file = g_out + QLatin1Char('/') + name;
    // The format follows the file suffix; JPEG files get quality 90, everything else the writer's
    // default. A failed write is only reported, and the remaining pictures are still drawn.
    if (!image.save(file, nullptr, name.endsWith(QLatin1String(".jpg")) ? 90 : -1))
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
}

// The tick's three points are fractions of r, so one shape serves every size: in a 23 px box it
// runs from about (7, 13) down to (10.9, 16.9) and up to (18.2, 8.6).
void tickMark(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.26, r.top() + r.height() * 0.52);
    path.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.69);
    path.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.33);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void disc(QPainter &p, const QRectF &r, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(r);
}

// For size 30 the ring fills (2, 2, 26, 26) and both strokes run from 8 to 22 through the centre
// at 15.
void plusIcon(QPainter &p, int size, const QColor &ring, const QColor &mark)
{
    const QRectF r(2, 2, size - 4, size - 4);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    p.setPen(QPen(mark, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size / 2.0, 8), QPointF(size / 2.0, size - 8));
    p.drawLine(QPointF(8, size / 2.0), QPointF(size - 8, size / 2.0));
}

// For size 30: outer radius 13.5, inner 9.5, centre hole radius 4.5.
void gearIcon(QPainter &p, int size, const QColor &colour)
{
    const QPointF c(size / 2.0, size / 2.0);
    const qreal outer = size / 2.0 - 1.5;
    const qreal inner = outer - 4;
    QPolygonF teeth;
    const int count = 8;
    for (int i = 0; i < count * 4; ++i) {
        const qreal a = (i / qreal(count * 4)) * 2 * M_PI;
        // Of each four consecutive corners, two lie on the outer radius and two on the inner, so
        // the 32 corners form 8 flat-topped teeth.
        const qreal radius = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        teeth << QPointF(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
    }
    QPainterPath path;
    path.addPolygon(teeth);
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, size * 0.15, size * 0.15);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Subtracting the hole leaves it transparent instead of painted over.
    p.drawPath(path.subtracted(hole));
}

// A neutral logo: the courier's name on a plain rounded plate.
void nameplate(const QString &file, const QString &name)
{
    save(file, 140, 35, false, [&](QPainter &p) {
        p.setPen(QPen(QColor(0xB0, 0xB4, 0xB8), 1));
        p.setBrush(QColor(0xEE, 0xF0, 0xF2));
        // The half-pixel offset puts the 1 px border on pixel centres so it stays sharp.
        p.drawRoundedRect(QRectF(0.5, 0.5, 139, 34), 6, 6);
        p.setPen(kDark);
        // Long names shrink until they fit the plate.
        int pixels = 15;
        // Stops at 8 px even if the name is still wider than 128 px, the text rectangle's 132 px
        // less a little room.
        while (pixels > 8 && QFontMetrics(font(pixels, true)).horizontalAdvance(name) > 128)
            --pixels;
        p.setFont(font(pixels, true));
        p.drawText(QRectF(4, 0, 132, 35), Qt::AlignCenter, name);
    });
}

// A step picture of the set-up guide: a heading, a mock window and a caption.
void stepPicture(const QString &file, int w, int h, const QString &heading, const QString &caption,
                 const std::function<void(QPainter &, const QRectF &)> &inside)
{
    save(file, w, h, true, [&](QPainter &p) {
        p.fillRect(QRect(0, 0, w, h), QColor(0xF4, 0xF6, 0xF8));
        p.setPen(kDark);
        p.setFont(font(24, true));
        // The guide lays its page badge over the steps' top left corner (x 68 to 111, y 3 to 42).
        const qreal left = file.startsWith(QLatin1String("custStep")) ? 124 : 40;
        p.drawText(QRectF(left, 20, w - left - 40, 40), Qt::AlignLeft | Qt::AlignVCenter, heading);
        // For 742 x 495 the mock window is (120, 80, 502, 325) and its content area below is (140,
        // 120, 462, 265).
        const QRectF frame(120, 80, w - 240, h - 170);
        p.setPen(QPen(QColor(0xC8, 0xCC, 0xD0), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(frame, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE2, 0xE5, 0xE8));
        p.drawRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), 26), 8, 8);
        // The plain rectangle over the title bar's lower half squares off its bottom corners,
        // leaving only the top ones round.
        p.drawRect(QRectF(frame.left(), frame.top() + 13, frame.width(), 13));
        // Three 12 px discs at 18 px spacing, like a window's close, minimise and zoom buttons.
        for (int i = 0; i < 3; ++i)
            disc(p, QRectF(frame.left() + 10 + i * 18, frame.top() + 7, 12, 12),
                 i == 0 ? kRed : i == 1 ? kOrange : kGreen);
        // The callback draws the step's content below the 26 px title bar with a 20 px margin.
        inside(p, frame.adjusted(20, 40, -20, -20));
        p.setPen(kDark);
        p.setFont(font(17));
        // The caption fills the 60 px strip above the bottom margin and wraps onto more lines if
        // long.
        p.drawText(QRectF(40, h - 80, w - 80, 60), Qt::AlignCenter | Qt::TextWordWrap, caption);
    });
}

// A labelled form row: the label right-aligned in the first 150 px, then the box from 165 px to 5
// px before the row's end.
void field(QPainter &p, const QRectF &r, const QString &label, const QString &value, bool highlighted = false)
{
    p.setPen(kDark);
    p.setFont(font(14));
    p.drawText(QRectF(r.left(), r.top(), 150, r.height()), Qt::AlignRight | Qt::AlignVCenter, label);
    const QRectF box(r.left() + 165, r.top() + 2, r.width() - 170, r.height() - 4);
    // A highlighted box gets a 3 px blue border to point at the setting the step talks about.
    p.setPen(QPen(highlighted ? kBlue : QColor(0xB8, 0xBC, 0xC0), highlighted ? 3 : 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(kDark);
    p.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, value);
}

// A sheet of paper with a label on it; a dashed blue outline marks the area cut out for printing.
void labelSheet(QPainter &p, const QRectF &page, const QRectF &label, bool dashed)
{
    p.setPen(QPen(QColor(0xB8, 0xBC, 0xC0), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setPen(QPen(dashed ? kBlue : kDark, 2, dashed ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(label);
    p.setPen(kDark);
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(label.left() + 10 + i * 9, label.top() + label.height() - 40, i % 2 ? 3 : 5, 30), kDark);
    p.setFont(font(11, true));
    // The address is kept out of the bottom 50 px so it never overlaps the bars.
    p.drawText(label.adjusted(8, 8, -8, -50), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("SHIP TO:\nA. Customer\n1 High Street"));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication exists, which picks its platform on construction; no
    // display is then needed for fonts and painting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    // Creates missing parent directories too; the run still goes on if this fails, and each save
    // reports its own failure.
    QDir().mkpath(g_out);

    save(QStringLiteral("authPassIcon.png"), 70, 70, false, [](QPainter &p) {
        p.setPen(QPen(QColor(120, 120, 125), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        // The shackle's legs run from y 34 up to the arc, whose circle has centre (35, 23) and
        // radius 14, so the legs sit at x 21 and 49.
        shackle.moveTo(21, 34);
        shackle.lineTo(21, 24);
        shackle.arcTo(21, 9, 28, 28, 180, -180);
        shackle.lineTo(49, 34);
        p.drawPath(shackle);
        // The gradient spans exactly the body's height, 32 to 66.
        QLinearGradient body(0, 32, 0, 66);
        body.setColorAt(0, QColor(236, 190, 80));
        body.setColorAt(1, QColor(196, 150, 45));
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRoundedRect(QRectF(10, 32, 50, 34), 6, 6);
        p.setBrush(QColor(90, 70, 30));
        // A disc and a slot below it form the keyhole.
        p.drawEllipse(QPointF(35, 45), 4.5, 4.5);
        p.drawRect(QRectF(33.5, 46, 3, 11));
    });

    save(QStringLiteral("tick.png"), 25, 25, false, [](QPainter &p) {
        disc(p, QRectF(1, 1, 23, 23), kGreen);
        // The pen grows with the disc, 2.6 px at 23 px and 6.5 px at 61 px, so both ticks look
        // alike.
        tickMark(p, QRectF(1, 1, 23, 23), Qt::white, 2.6);
    });
    save(QStringLiteral("authTick.png"), 65, 65, false, [](QPainter &p) {
        disc(p, QRectF(2, 2, 61, 61), kGreen);
        tickMark(p, QRectF(2, 2, 61, 61), Qt::white, 6.5);
    });
    save(QStringLiteral("exclaim.png"), 25, 25, false, [](QPainter &p) {
        QPolygonF triangle({QPointF(12.5, 1.5), QPointF(24, 23), QPointF(1, 23)});
        // Stroking the filled triangle with round joins softens its corners.
        p.setPen(QPen(kOrange, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kOrange);
        p.drawPolygon(triangle);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 8.5), QPointF(12.5, 15.5));
        // A point drawn with the round-capped 2.6 px pen becomes the exclamation dot.
        p.drawPoint(QPointF(12.5, 19.5));
    });
    save(QStringLiteral("cross.png"), 26, 26, false, [](QPainter &p) {
        disc(p, QRectF(1, 1, 24, 24), kRed);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 8.5), QPointF(8.5, 17.5));
    });
    save(QStringLiteral("paused.png"), 30, 30, false, [](QPainter &p) {
        disc(p, QRectF(1, 1, 28, 28), QColor(0x60, 0x66, 0x6C));
        // Two 3.5 px bars with a 3 px gap, centred in the 30 px disc.
        p.fillRect(QRectF(10, 8.5, 3.5, 13), Qt::white);
        p.fillRect(QRectF(16.5, 8.5, 3.5, 13), Qt::white);
    });
    save(QStringLiteral("resume.png"), 30, 30, false, [](QPainter &p) {
        disc(p, QRectF(1, 1, 28, 28), kGreen);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(11.5, 8.5), QPointF(21.5, 15), QPointF(11.5, 21.5)}));
    });

    // The tab bar's icons: light on the dark bar, dark on the selected (light) cell.
    save(QStringLiteral("Add.png"), 30, 30, false,
         [](QPainter &p) { plusIcon(p, 30, QColor(0xC8, 0xCC, 0xD0), Qt::white); });
    save(QStringLiteral("AddOn.png"), 30, 30, false, [](QPainter &p) { plusIcon(p, 30, kBlue, kBlue); });
    save(QStringLiteral("Maintenance.png"), 30, 30, false,
         [](QPainter &p) { gearIcon(p, 30, QColor(0xE0, 0xE3, 0xE6)); });
    save(QStringLiteral("MaintenanceOn.png"), 30, 30, false, [](QPainter &p) { gearIcon(p, 30, kBlue); });

    save(QStringLiteral("previewIco.png"), 17, 13, false, [](QPainter &p) {
        QPainterPath eye;
        eye.moveTo(1, 6.5);
        // Each quadratic peaks halfway to its control point, so the eye reaches y 2.5 at the top
        // and 10.5 at the bottom of the 13 px image.
        eye.quadTo(8.5, -1.5, 16, 6.5);
        eye.quadTo(8.5, 14.5, 1, 6.5);
        p.setPen(QPen(kDark, 1.3));
        p.setBrush(Qt::white);
        p.drawPath(eye);
        disc(p, QRectF(6, 4, 5, 5), kDark);
    });
    // The selected variant swaps the colours: blue eye, white outline and pupil.
    save(QStringLiteral("previewIcoOn.png"), 17, 13, false, [](QPainter &p) {
        QPainterPath eye;
        eye.moveTo(1, 6.5);
        eye.quadTo(8.5, -1.5, 16, 6.5);
        eye.quadTo(8.5, 14.5, 1, 6.5);
        p.setPen(QPen(Qt::white, 1.3));
        p.setBrush(kBlue);
        p.drawPath(eye);
        disc(p, QRectF(6, 4, 5, 5), Qt::white);
    });

    save(QStringLiteral("updateIcon.png"), 254, 246, false, [](QPainter &p) {
        disc(p, QRectF(17, 13, 220, 220), kBlue);
        p.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A downward arrow into an open tray, all with round ends.
        p.drawLine(QPointF(127, 58), QPointF(127, 150));
        p.drawPolyline(QPolygonF({QPointF(87, 112), QPointF(127, 152), QPointF(167, 112)}));
        p.drawPolyline(QPolygonF({QPointF(72, 160), QPointF(72, 185), QPointF(182, 185), QPointF(182, 160)}));
    });

    // Each courier name becomes its own plate file of the same size.
    nameplate(QStringLiteral("amazon.png"), QStringLiteral("Amazon"));
    nameplate(QStringLiteral("amazon_workspaces.png"), QStringLiteral("Amazon Workspaces"));
    nameplate(QStringLiteral("dpd.png"), QStringLiteral("DPD"));
    nameplate(QStringLiteral("ebay.png"), QStringLiteral("eBay"));
    nameplate(QStringLiteral("fedex.png"), QStringLiteral("FedEx"));
    nameplate(QStringLiteral("ups.png"), QStringLiteral("UPS"));
    nameplate(QStringLiteral("usps.png"), QStringLiteral("USPS"));

    // The set-up guide's steps and the notice after a saved extraction (742 x 495).
    const auto sheetInside = [](QPainter &p, const QRectF &r) {
        // Shared by the first two steps: a 160 px page centred in the content area, its label
        // offset to the left.
        labelSheet(p, QRectF(r.center().x() - 80, r.top(), 160, r.height()),
                   QRectF(r.center().x() - 70, r.top() + 10, 100, 140), false);
    };
    stepPicture(QStringLiteral("custStepPre.jpg"), 742, 495, QStringLiteral("Open the label in Preview"),
                QStringLiteral("Open the PDF with your shipping label, then choose File > Print."), sheetInside);
    stepPicture(QStringLiteral("custStep1.jpg"), 742, 495, QStringLiteral("Print the label page"),
                QStringLiteral("Create the shipping label on the web site and click its Print button."), sheetInside);
    stepPicture(QStringLiteral("custStep2.jpg"), 742, 495, QStringLiteral("Choose the label printer"),
                QStringLiteral("In the print dialog choose the printer you have just installed."),
                [](QPainter &p, const QRectF &r) {
                    field(p, QRectF(r.left(), r.top() + 20, r.width(), 32), QStringLiteral("Printer:"),
                          QStringLiteral("My Printer"), true);
                    field(p, QRectF(r.left(), r.top() + 70, r.width(), 32), QStringLiteral("Copies:"),
                          QStringLiteral("1"));
                });
    stepPicture(QStringLiteral("custStep3.jpg"), 742, 495, QStringLiteral("Choose Extract From Page"),
                QStringLiteral("Set the paper size to \"Extract From Page\" so the label is cut from the page."),
                [](QPainter &p, const QRectF &r) {
                    field(p, QRectF(r.left(), r.top() + 20, r.width(), 32), QStringLiteral("Printer:"),
                          QStringLiteral("My Printer"));
                    field(p, QRectF(r.left(), r.top() + 70, r.width(), 32), QStringLiteral("Paper Size:"),
                          QStringLiteral("Extract From Page"), true);
                });
    stepPicture(QStringLiteral("custStep4.jpg"), 742, 495, QStringLiteral("Print"),
                QStringLiteral("Click Print: only the label is printed, at the size of your labels."),
                [](QPainter &p, const QRectF &r) {
                    // Here the label nearly fills a narrower page, showing only the label being
                    // printed.
                    labelSheet(p, QRectF(r.center().x() - 50, r.top(), 100, r.height()),
                               QRectF(r.center().x() - 45, r.top() + 5, 90, r.height() - 10), false);
                });
    stepPicture(QStringLiteral("extracPrinSet.jpg"), 742, 495, QStringLiteral("Extraction saved"),
                QStringLiteral("When you print, choose \"Extract From Page\" as the paper size in the print dialog."),
                [](QPainter &p, const QRectF &r) {
                    field(p, QRectF(r.left(), r.top() + 40, r.width(), 32), QStringLiteral("Paper Size:"),
                          QStringLiteral("Extract From Page"), true);
                });

    // The example window's pictures (775 x 540).
    stepPicture(QStringLiteral("extractionExample.jpg"), 775, 540, QStringLiteral("Extraction example"),
                QStringLiteral("The dashed rectangle is the part of the page that is printed on the label."),
                [](QPainter &p, const QRectF &r) {
                    // The dashed outline marks the cut-out area on a wider page.
                    labelSheet(p, QRectF(r.center().x() - 110, r.top(), 220, r.height()),
                               QRectF(r.center().x() - 100, r.top() + 10, 110, 160), true);
                });
    stepPicture(QStringLiteral("scaleSet.jpg"), 775, 540, QStringLiteral("Scale example"),
                QStringLiteral("A scale above 100% makes the extracted label larger on the printed label."),
                [](QPainter &p, const QRectF &r) {
                    // A small sheet on the left, an arrow, and a larger label on the right.
                    labelSheet(p, QRectF(r.left() + 40, r.top(), 160, r.height()),
                               QRectF(r.left() + 50, r.top() + 10, 80, 110), true);
                    p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    const qreal y = r.center().y();
                    // For 775 x 540 the content area is (140, 120, 495, 310), so the arrow runs
                    // from x 355 to 390 between sheets at 180 to 340 and 405 to 605.
                    p.drawLine(QPointF(r.left() + 215, y), QPointF(r.right() - 245, y));
                    p.drawPolyline(QPolygonF({QPointF(r.right() - 255, y - 8), QPointF(r.right() - 245, y),
                                              QPointF(r.right() - 255, y + 8)}));
                    labelSheet(p, QRectF(r.right() - 230, r.top(), 200, r.height()),
                               QRectF(r.right() - 225, r.top() + 5, 190, r.height() - 10), false);
                });
    // Returns 0 even when some pictures failed to save.
    return 0;
}
