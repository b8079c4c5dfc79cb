// Page editor benchmark, each row against the floor of the same work in one run:
//  - a page switch on 1000 mm pages against the reader process rendering the same page from
//    the document it holds open (goal: at most 1.2x), and beside it Qt PDF in this process;
//  - the peak memory of showing a 1000 mm page against Qt PDF's own load and render in a
//    process of its own (goal: at most 1.2x); the reader's own peak is shown beside it;
//  - a 14400 pt page, time and peak memory, against Qt PDF rendering it at the bounded size;
//  - a repaint after a drag step against the render of the A4 page (goal: at most 0.1).
// Peaks are measured in child runs of this program (`--peak ours|floor FILE`), one each.
#include "extraction/EditorGeometry.h"
#include "extraction/PdfPageSource.h"
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"

#include "ProcessStatus.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRounds = 11;

QString writePdf(const QTemporaryDir &dir, const QString &name, const QPageSize &size, int pages)
{
    const QString path = QDir(dir.path()).filePath(name);
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(size);
    QPainter g(&writer);
    const QSizeF points = size.size(QPageSize::Point);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        g.drawText(QPoint(60, 60), QStringLiteral("Page %1").arg(page + 1));
        for (int i = 0; i < 60; ++i)
            g.fillRect(QRectF(60 + i * points.width() / 80, points.height() / 2, (i % 3) + 1, points.height() / 4),
                       Qt::black);
        g.drawRect(QRectF(50, 400, 288, 400));
    }
    g.end();
    return path;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Medians of both sides, run alternately.
std::pair<double, double> alternate(const std::function<void()> &ours, const std::function<void()> &floor,
                                    int rounds = kRounds)
{
    std::vector<double> o;
    std::vector<double> f;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            o.push_back(timeMs(ours));
            f.push_back(timeMs(floor));
        } else {
            f.push_back(timeMs(floor));
            o.push_back(timeMs(ours));
        }
    }
    return {median(o), median(f)};
}

bool row(const char *name, double ours, double floor, const char *unit, double goal)
{
    const double ratio = floor > 0 ? ours / floor : 0;
    const bool met = goal <= 0 || ratio <= goal;
    char goalText[32] = "-";
    if (goal > 0)
        std::snprintf(goalText, sizeof goalText, "<= %.1f x", goal);
    std::printf("%-52s %10.2f %10.2f %7.2f x  %-8s %s   (%s)\n", name, ours, floor, ratio, goalText,
                goal > 0 ? (met ? "met" : "MISSED") : "", unit);
    std::fflush(stdout);
    return met;
}

// The reader child of this process; 0 when none runs.
qint64 readerPid()
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (text.contains("(tolvane-pdf-pag") && fields.value(1).toLongLong() == getpid())
            return entry.toLongLong();
    }
    return 0;
}

QSize renderSize(const QSizeF &points)
{
    return EditorGeometry::boundedPixels(EditorGeometry::pagePixels(points), kMaxPagePixels, kMaxPageSide);
}

// One page shown, in this process alone: prints the growth of the peak resident memory over
// the memory held before, in MiB, and the reader's own peak (0 for the floor).
int peakRun(const QString &side, const QString &file)
{
    const qint64 before = TestSupport::statusBytes(getpid(), "VmRSS");
    qint64 reader = 0;
    if (side == QLatin1String("ours")) {
        SelectControl control;
        control.resize(894, 527);
        control.show();
        SelectCanvas *canvas = control.editCanvas();
        canvas->setImageLocation(file);
        if (canvas->image.isNull())
            return 1;
        QImage target(canvas->size(), QImage::Format_RGB32);
        canvas->render(&target);
        reader = TestSupport::statusBytes(readerPid(), "VmHWM");
    } else {
        QPdfDocument document;
        document.load(file);
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::None);
        const QImage page = document.render(0, renderSize(document.pagePointSize(0)), options);
        if (page.isNull())
            return 1;
    }
    const qint64 peak = TestSupport::statusBytes(getpid(), "VmHWM");
    std::printf("%.2f %.2f\n", double(peak - before) / (1 << 20), double(reader) / (1 << 20));
    return 0;
}

// Runs `--peak side file` in a process of its own: its growth and the reader's peak, in MiB.
std::pair<double, double> peakOf(const QString &side, const QString &file)
{
    std::vector<double> grown;
    std::vector<double> reader;
    for (int i = 0; i < 5; ++i) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), side, file});
        run.waitForFinished(120000);
        const QList<QByteArray> figures = run.readAllStandardOutput().trimmed().split(' ');
        if (run.exitCode() != 0 || figures.size() != 2)
            return {-1, -1};
        grown.push_back(figures.at(0).toDouble());
        reader.push_back(figures.at(1).toDouble());
    }
    return {median(grown), median(reader)};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--peak")
        return peakRun(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QTemporaryDir dir;
    const QString a4 = writePdf(dir, QStringLiteral("a4.pdf"), QPageSize(QPageSize::A4), 2);
    const QString metre =
        writePdf(dir, QStringLiteral("metre.pdf"), QPageSize(QSizeF(1000, 1000), QPageSize::Millimeter), 2);
    const QString huge =
        writePdf(dir, QStringLiteral("huge.pdf"), QPageSize(QSizeF(14400, 14400), QPageSize::Point), 1);
    bool met = true;

    std::printf("%-52s %10s %10s %9s  %-8s\n", "extraction (median)", "ours", "floor", "ratio", "goal");
    {
        // A page switch. The editor's pages come from the reader process, so its floor is the
        // same reader rendering the same page from a document it holds open; Qt PDF rendering
        // in this process is shown beside it.
        SelectControl control;
        control.resize(894, 527);
        control.show();
        SelectCanvas *canvas = control.editCanvas();
        canvas->setImageLocation(metre);
        const std::unique_ptr<PdfPageSource> reader = makeReaderPageSource();
        QPdfDocument document;
        document.load(metre);
        if (canvas->image.isNull() || !reader->open(metre) || document.pageCount() != 2) {
            std::fprintf(stderr, "bench_extraction: the 1000 mm PDF did not load\n");
            return 1;
        }
        const QSize size = renderSize(document.pagePointSize(0));
        int readerPage = 1;
        // Both sides wait on another process, so more rounds than elsewhere steady the medians.
        const auto [ours, floor] = alternate([&] { canvas->setPDFPage(canvas->PDFPage() == 1 ? 2 : 1); },
                                             [&] {
                                                 readerPage = 3 - readerPage;
                                                 if (reader->render(readerPage, size).isNull())
                                                     std::fprintf(stderr, "bench_extraction: the reader failed\n");
                                             },
                                             3 * kRounds);
        met &= row("extraction: 1000 mm page switch", ours, floor,
                   "ms; floor: the reader renders it from the open document", 1.2);
        QPdfDocumentRenderOptions options;
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::None);
        int floorPage = 0;
        const auto [again, inProcess] = alternate([&] { canvas->setPDFPage(canvas->PDFPage() == 1 ? 2 : 1); },
                                                  [&] {
                                                      floorPage = 1 - floorPage;
                                                      document.render(floorPage, size, options);
                                                  });
        row("extraction: 1000 mm page switch, beside Qt PDF", again, inProcess,
            "ms; floor: Qt PDF in this process, no reader", 0);
    }
    {
        const auto [ours, reader] = peakOf(QStringLiteral("ours"), metre);
        const auto [floor, none] = peakOf(QStringLiteral("floor"), metre);
        met &= row("extraction: 1000 mm page shown, peak memory", ours, floor, "MiB; floor: Qt PDF load + render",
                   1.2);
        row("extraction: 1000 mm page, the reader's own peak", reader, floor, "MiB; beside the floor", 0);
        const auto [hugeOurs, hugeReader] = peakOf(QStringLiteral("ours"), huge);
        const auto [hugeFloor, hugeNone] = peakOf(QStringLiteral("floor"), huge);
        row("extraction: 14400 pt page shown, peak memory", hugeOurs, hugeFloor,
            "MiB; floor: Qt PDF at the bounded size", 0);
        row("extraction: 14400 pt page, the reader's own peak", hugeReader, hugeFloor, "MiB; beside the floor", 0);
    }
    {
        // The 14400 pt page opened and shown, against Qt PDF loading it and rendering it at
        // the bounded size.
        const auto [ours, floor] = alternate(
            [&] {
                SelectControl control;
                control.resize(894, 527);
                control.editCanvas()->setImageLocation(huge);
            },
            [&] {
                QPdfDocument document;
                document.load(huge);
                QPdfDocumentRenderOptions options;
                options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::None);
                document.render(0, renderSize(document.pagePointSize(0)), options);
            });
        row("extraction: 14400 pt page shown", ours, floor, "ms; floor: Qt PDF at the bounded size", 0);
    }
    {
        SelectControl control;
        control.resize(894, 527);
        control.show();
        SelectCanvas *canvas = control.editCanvas();
        control.setLabelSize(4, 6, QStringLiteral("in"));
        canvas->setImageLocation(a4);
        std::vector<double> renders;
        std::vector<double> repaints;
        for (int i = 0; i < kRounds; ++i)
            renders.push_back(timeMs([&] { canvas->setPDFPage(canvas->PDFPage() == 1 ? 2 : 1); }));
        // The canvas paints into a picture of its own size: offscreen windows are not exposed,
        // so repaint() alone would paint nothing.
        QImage target(canvas->size(), QImage::Format_RGB32);
        canvas->render(&target);
        const QPoint grab(canvas->viewX() + 100, canvas->viewY() + 100);
        canvas->Event_MouseMove(grab.x(), grab.y());
        canvas->Event_MouseDown(grab.x(), grab.y());
        for (int i = 0; i < kRounds; ++i)
            repaints.push_back(timeMs([&] {
                canvas->Event_MouseDrag(grab.x() + i % 7, grab.y() + i % 5);
                canvas->render(&target);
            }));
        canvas->Event_MouseUp(grab.x(), grab.y());
        met &= row("extraction: repaint after a drag step", median(repaints), median(renders),
                   "ms; floor: an A4 page switch", 0.1);
    }
    return met ? 0 : 1;
}
