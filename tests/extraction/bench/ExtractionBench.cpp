// Page editor benchmark: one page render plus makeImage against one repaint after a drag
// step, on a real A4 PDF, side by side in one run. Prints the times and their ratio.
#include "extraction/SelectCanvas.h"
#include "extraction/SelectControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QString writeA4(const QTemporaryDir &dir)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("bench.pdf"));
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter g(&writer);
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            writer.newPage();
        g.drawText(QPoint(60, 60), QStringLiteral("Page %1").arg(page + 1));
        for (int i = 0; i < 60; ++i)
            g.fillRect(QRect(60 + i * 7, 420, (i % 3) + 1, 120), Qt::black);
        g.drawRect(QRect(50, 400, 288, 400));
    }
    g.end();
    return path;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SelectControl control;
    control.resize(894, 527);
    control.show();
    SelectCanvas *canvas = control.editCanvas();
    control.setLabelSize(4, 6, QStringLiteral("in"));
    canvas->setImageLocation(writeA4(dir));
    if (canvas->image.isNull()) {
        std::fprintf(stderr, "bench_extraction: the PDF did not load\n");
        return 1;
    }

    constexpr int kRounds = 21;
    std::vector<double> renders;
    std::vector<double> repaints;
    QElapsedTimer timer;
    for (int i = 0; i < kRounds; ++i) {
        // Another page: open, render and makeImage.
        timer.start();
        canvas->setPDFPage(canvas->PDFPage() == 1 ? 2 : 1);
        renders.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The canvas paints into a picture of its own size: offscreen windows are not exposed,
    // so repaint() alone would paint nothing.
    QImage target(canvas->size(), QImage::Format_RGB32);
    canvas->render(&target);
    const QPoint grab(canvas->viewX() + 100, canvas->viewY() + 100);
    canvas->Event_MouseMove(grab.x(), grab.y());
    canvas->Event_MouseDown(grab.x(), grab.y());
    for (int i = 0; i < kRounds; ++i) {
        timer.start();
        canvas->Event_MouseDrag(grab.x() + i % 7, grab.y() + i % 5);
        canvas->render(&target);
        repaints.push_back(timer.nsecsElapsed() / 1e6);
    }
    canvas->Event_MouseUp(grab.x(), grab.y());

    const double render = median(renders);
    const double repaint = median(repaints);
    std::printf("%-44s %10.3f ms\n", "extraction: A4 page render + makeImage", render);
    std::printf("%-44s %10.3f ms\n", "extraction: repaint after a drag step", repaint);
    const bool met = repaint / render <= 0.1;
    std::printf("%-44s %10.3f   (goal: at most 0.1) %s\n", "extraction: repaint / render", repaint / render,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
