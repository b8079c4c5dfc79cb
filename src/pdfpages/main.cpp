// tolvane-pdf-pages: reads and renders the pages of one PDF document for the extraction
// editor, in a process of its own so that a hostile document can neither freeze nor exhaust
// the utility. It limits its own address space and processor time; the utility kills it when
// an answer takes too long.
//
// Usage: tolvane-pdf-pages <address space in bytes> <processor seconds per request>
// Requests, one line each on standard input; one answer line each on standard output:
//   open <path, percent-encoded>    pages <count>          | error <why>
//   size <page>                     size <width> <height>  (points) | error <why>
//   render <page> <width> <height>  image <width> <height>, then width x height x 4 bytes:
//                                   the page on white, 0xffRRGGBB pixels in the machine's
//                                   byte order, row after row | error <why>
// Pages are 1-based. A render past ReaderLimits' pixel or side bound is refused.
#include "pdfpages/ReaderLimits.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using ReaderLimits::kMaxPixels;
using ReaderLimits::kMaxSide;

void answer(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

QByteArray why(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound:
        return "error the file cannot be opened";
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return "error the document is protected by a password";
    default:
        return "error it is not a PDF document, or it is damaged";
    }
}

// Gives the next request `seconds` of processor time: past it the kernel ends the process.
void allowSeconds(rlim_t seconds)
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    // The time used, rounded up to whole seconds: rounding user and system time down apart
    // could leave a request up to two seconds short of its own.
    const long long usedMicros = (long long)(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000000
                                 + used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    cpu.rlim_cur = rlim_t((usedMicros + 999999) / 1000000) + seconds;
    if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max)
        cpu.rlim_cur = cpu.rlim_max;
    setrlimit(RLIMIT_CPU, &cpu);
}

// The page onto white, in place: the pixels become opaque RGB32 with no second picture.
QImage onWhite(QImage page)
{
    if (page.format() != QImage::Format_ARGB32)
        page = page.convertToFormat(QImage::Format_ARGB32);
    const int width = page.width();
    for (int y = 0; y < page.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(page.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Most of a page is blank or ink: only the edges between need blending.
            if (a == 0) {
                line[x] = 0xffffffff;
                continue;
            }
            if (a == 255)
                continue;
            const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
        }
    }
    return page.reinterpretAsFormat(QImage::Format_RGB32) ? page : QImage();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvane-pdf-pages <address space in bytes> <processor seconds>\n");
        return 2;
    }
    const rlim_t memory = std::strtoull(argv[1], nullptr, 10);
    const rlim_t seconds = std::strtoull(argv[2], nullptr, 10);
    if (memory > 0) {
        const rlimit space{memory, memory};
        setrlimit(RLIMIT_AS, &space);
    }
    QCoreApplication app(argc, argv);
    QPdfDocument document;
    bool open = false;

    std::string request;
    int c = 0;
    while (true) {
        request.clear();
        while ((c = std::getchar()) != EOF && c != '\n') {
            if (request.size() > 65536)
                return 1;
            request.push_back(char(c));
        }
        if (c == EOF && request.empty())
            return 0;
        const QList<QByteArray> words = QByteArray::fromStdString(request).split(' ');
        const QByteArray &verb = words.value(0);
        if (seconds > 0)
            allowSeconds(seconds);
        if (verb == "open" && words.size() == 2) {
            document.close();
            const QString path = QUrl::fromPercentEncoding(words.at(1));
            const QPdfDocument::Error error = document.load(path);
            open = error == QPdfDocument::Error::None && document.status() == QPdfDocument::Status::Ready;
            if (!open)
                answer(why(error));
            else if (document.pageCount() < 1)
                answer("error the document has no pages");
            else
                answer("pages " + QByteArray::number(document.pageCount()));
            continue;
        }
        const int page = words.value(1).toInt();
        if (!open || page < 1 || page > document.pageCount()) {
            answer("error there is no such page");
            continue;
        }
        if (verb == "size" && words.size() == 2) {
            const QSizeF points = document.pagePointSize(page - 1);
            answer("size " + QByteArray::number(points.width(), 'g', 17) + ' '
                   + QByteArray::number(points.height(), 'g', 17));
        } else if (verb == "render" && words.size() == 4) {
            const int w = words.at(2).toInt();
            const int h = words.at(3).toInt();
            if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || qint64(w) * h > kMaxPixels) {
                answer("error the page is too large to show");
                continue;
            }
            QPdfDocumentRenderOptions options;
            options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::None);
            const QImage picture = onWhite(document.render(page - 1, QSize(w, h), options));
            if (picture.size() != QSize(w, h)) {
                answer("error the page cannot be drawn");
                continue;
            }
            answer("image " + QByteArray::number(w) + ' ' + QByteArray::number(h));
            // Rows of 32-bit pixels follow each other with no padding: the picture goes in one write.
            std::fwrite(picture.constBits(), 1, size_t(picture.sizeInBytes()), stdout);
            std::fflush(stdout);
        } else {
            answer("error the request is not understood");
        }
    }
}
