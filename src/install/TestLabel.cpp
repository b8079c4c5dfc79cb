#include "install/TestLabel.h"

#include "admin/MainMod.h"
#include "install/ExtractionImage.h"
#include "install/InstallStatus.h"
#include "install/pdfSelect.h"
#include "install/sizeWin.h"
#include "platform/Notifier.h"
#include "platform/ShellQuote.h"
#include "port/MainWindowPort.h"
#include "settings/AppState.h"
#include "settings/LabelSize.h"
#include "settings/UtilityMod.h"
#include "widgets/LayoutFont.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace UtilityMod {
namespace {

const QLatin1String kText("Test Label");
constexpr int kStartSize = 8000;
constexpr double kMarginFactor = 0.1388888888888889;   // 10 points of an inch
const QLatin1String kExtractionMedia("tolExtrac");

QFont labelFont(int pixels)
{
    return layoutFont(QStringLiteral("System"), pixels);
}

int advance(int size)
{
    return int(QFontMetricsF(labelFont(size)).horizontalAdvance(kText));
}

int wrappedHeight(int size, int width)
{
    return QFontMetrics(labelFont(size)).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, kText).height();
}

// The first size, counting down from `from`, at which the text fits; 1 when none does.
int firstFittingSize(int from, int room, int roomHeight, int width, int &w, int &h)
{
    for (int size = from; size >= 1; --size) {
        w = advance(size);
        h = wrappedHeight(size, width);
        if (w <= room && h <= roomHeight)
            return size;
    }
    return 1;
}

} // namespace

int testLabelDpi(const QString &dpi)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+(\.\d*)?|\.\d+))"));
    const QRegularExpressionMatch m = number.match(QString(dpi).replace(u' ', u'x'));
    return m.hasMatch() ? int(m.captured(0).trimmed().toDouble()) : 0;
}

TestLabelPicture drawTestLabel(double widthInches, double heightInches, int dpi)
{
    TestLabelPicture out;
    out.margin = int(dpi * kMarginFactor);
    const double wDots = std::trunc(widthInches * dpi);
    const double hDots = std::trunc(heightInches * dpi);
    // Text never fits a picture no wider or higher than the margin; an unbounded one
    // would take the memory of the machine.
    if (!(wDots > out.margin && hDots > out.margin) || dpi <= 0) {
        out.refusal = QStringLiteral("The label size is too small to print a test label on.");
        return out;
    }
    if (wDots > kMaxLabelDots || hDots > kMaxLabelDots || wDots * hDots > double(kMaxLabelArea)) {
        out.refusal = QStringLiteral("The label size is too large to print a test label on.");
        return out;
    }
    const int W = int(wDots);
    const int H = int(hDots);
    const int room = W - out.margin;
    const int roomHeight = H - out.margin;

    // The first test measures the font's ascent, every later one the wrapped height.
    int size = kStartSize;
    int w = advance(size);
    int h = QFontMetrics(labelFont(size)).ascent();
    if (room < w || roomHeight < h) {
        // Counting down from 8000 measures thousands of sizes. Text grows in proportion
        // to its size, so the count starts a quarter above the size the proportions give
        // (further up while that size still fits) and ends at the same first fitting size.
        const double perPixelWidth = advance(1000) / 1000.0;
        const double perPixelHeight = QFontMetrics(labelFont(1000)).height() / 1000.0;
        int from = int(std::min(room / perPixelWidth, roomHeight / perPixelHeight) * 1.25) + 2;
        from = std::clamp(from, 1, kStartSize - 1);
        while (from < kStartSize - 1 && advance(from) <= room && wrappedHeight(from, W) <= roomHeight)
            from = std::min(from * 2, kStartSize - 1);
        size = firstFittingSize(from, room, roomHeight, W, w, h);
    }

    out.textSize = size;
    out.textWidth = w;
    out.textHeight = h;
    const QFont font = labelFont(size);
    out.baseline = QPoint(int((W - w) / 2.0), int((H - h) / 2.0 + QFontMetrics(font).ascent()));

    // A new picture is not painted: saved as JPEG it would come out black.
    out.image = QImage(W, H, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    QPainter g(&out.image);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.setPen(Qt::black);
    g.setFont(font);
    g.drawText(out.baseline, kText);
    return out;
}

QString testLabelCommand(const QString &queue, const QString &media, const QString &file)
{
    // Each option with a blank before and after it, so two blanks stand between them.
    const auto option = [&media](const char *name) {
        return QStringLiteral(" -o ") + Shell::quote(QLatin1String(name) + u'=' + media) + u' ';
    };
    return QStringLiteral("lpr -P ") + Shell::quote(queue) + option("com.apple.print.PageToPaperMappingMediaName")
           + option("PageSize") + option("media") + Shell::quote(file);
}

namespace {

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Each answers whether a label went to the queue.
bool printExtractionSource(const QString &queue)
{
    if (!fileExists(extractionImage) && !pdfSelect::instance()->ShowModalWithin(MainWindowPort::currentSheetParent()))
        return false;
    if (!fileExists(extractionImage)) {
        Notifier::message(QStringLiteral("No label file was selected, so no test label was printed."), MainWindowPort::currentSheetParent());
        return false;
    }
    MainMod::doSecureShell(testLabelCommand(queue, kExtractionMedia, extractionImage));
    return true;
}

bool printGeneratedLabel(const QString &queue, const QString &choice)
{
    const int index = int(SettingsRecord::toInteger(choice));
    if (index < 0 || index >= sizes.size()) {
        Notifier::message(QStringLiteral("This printer has no label sizes, so no test label was printed."),
                          MainWindowPort::currentSheetParent());
        return false;
    }
    const LabelSize &size = *sizes.at(index);
    const TestLabelPicture picture
        = drawTestLabel(size.WidthInches(), size.HeightInches(), testLabelDpi(printerVars.text(QStringLiteral("DPI"))));
    if (!picture.refusal.isEmpty()) {
        Notifier::message(picture.refusal, MainWindowPort::currentSheetParent());
        return false;
    }

    // A name of its own, made exclusively, and gone when this ends.
    QTemporaryFile file(AppState::instance()->supportLoc() + QStringLiteral("/picTmp-XXXXXX.jpg"));
    QImageWriter writer;
    if (file.open()) {
        writer.setDevice(&file);
        writer.setFormat("jpeg");
        writer.setQuality(100);
    }
    if (!file.isOpen() || !writer.write(picture.image) || !file.flush()) {
        Notifier::message(QStringLiteral("The test label could not be saved in %1.").arg(AppState::instance()->supportLoc()),
                          MainWindowPort::currentSheetParent());
        return false;
    }
    file.close();
    MainMod::doSecureShell(testLabelCommand(queue, size.InternalName(), file.fileName()));
    return true;
}

} // namespace

void PrintTestLabel(const QString &queue)
{
    reportInstallStatus(2);

    QString choice = QStringLiteral("0");
    const bool extrac = printerVars.flag(QStringLiteral("extrac"));
    if (sizes.size() > 1 && !extrac) {
        sizeWin chooser(MainWindowPort::currentSheetParent());
        chooser.cancelBtn->hide();
        chooser.ShowModalWithin(MainWindowPort::currentSheetParent());
        choice = chooser.response;
    }

    const bool printed = (extrac && choice == QLatin1String("0")) || printerVars.flag(QStringLiteral("amazSpecial"))
                             ? printExtractionSource(queue)
                             : printGeneratedLabel(queue, choice);
    // Whether a label printed is asked only when one was sent; else the pages move on as
    // after an install without a test.
    reportInstallStatus(printed ? 0 : 1);
}

} // namespace UtilityMod
