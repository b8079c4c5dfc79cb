// tolvane-page-trial: sets and lays out a help page as the HTML viewer does, in a process
// of its own, so that a page Qt takes too long over is refused instead of freezing the
// utility. It limits its own address space and processor time; the viewer kills it when a
// page takes longer than its budget.
//
// Usage: tolvane-page-trial <address space in bytes> <processor seconds per page>
// The requests and answers are TrialProtocol.h's.
#include "pagetrial/PictureReader.h"
#include "pagetrial/TrialProtocol.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

void answer(const QByteArray &line)
{
    const QByteArray out = line + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

// "decoded", then the picture's colour table and its rows as the viewer's QImage holds them.
void sendPixels(const QImage &picture)
{
    answer("decoded " + QByteArray::number(picture.width()) + ' ' + QByteArray::number(picture.height()) + ' '
           + QByteArray::number(int(picture.format())) + ' ' + QByteArray::number(picture.colorCount()));
    const QList<QRgb> table = picture.colorTable();
    std::fwrite(table.constData(), sizeof(QRgb), size_t(table.size()), stdout);
    PictureReader::writeRows(picture, [](const void *bytes, qsizetype count) {
        std::fwrite(bytes, 1, size_t(count), stdout);
    });
    std::fflush(stdout);
}

// The request line's words; none at the end of the input or past a line's length.
QList<QByteArray> readRequest()
{
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (line.size() > 1024)
            return {};
        line.push_back(char(c));
    }
    return c == EOF ? QList<QByteArray>() : QByteArray::fromStdString(line).split(' ');
}

// The byte strings whose lengths the request gives from word `first` on; false when the
// input ends first or a length is out of bounds.
bool readBytes(const QList<QByteArray> &words, qsizetype first, QList<QByteArray> &out)
{
    out.clear();
    for (qsizetype i = first; i < words.size(); ++i) {
        bool ok = false;
        const qint64 size = words.at(i).toLongLong(&ok);
        if (!ok || size < 0 || size > TrialProtocol::kMaxBytes)
            return false;
        QByteArray bytes(size, Qt::Uninitialized);
        if (size > 0 && std::fread(bytes.data(), 1, size_t(size), stdin) != size_t(size))
            return false;
        out.append(bytes);
    }
    return true;
}

qint64 processorMs()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return qint64(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000
           + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000;
}

// Past `seconds` more of processor time the kernel ends the process: the viewer's own limit
// comes first, this one holds when the viewer does not.
void allowSeconds(rlim_t seconds)
{
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = rlim_t(processorMs() / 1000 + 1) + seconds;
    if (cpu.rlim_max != RLIM_INFINITY && cpu.rlim_cur > cpu.rlim_max)
        cpu.rlim_cur = cpu.rlim_max;
    setrlimit(RLIMIT_CPU, &cpu);
}

// The page as the viewer shows it: a text browser of the viewer's size, font and margins.
// Its pictures are given to its document as they arrive; for anything else it has the
// viewer's placeholder: nothing is read from a file or the address itself.
class TrialBrowser : public QTextBrowser
{
protected:
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        static const QImage placeholder = [] {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return blank;
        }();
        return placeholder;
    }
};

// How the viewer shows its pages.
struct Viewport {
    QSize size;
    QFont font;
    QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere;
};

// The last page goes from `browser`, so that a new size or font lays out only the next one.
void dropPage(QTextBrowser &browser)
{
    // The browser deletes its own documents; the pages are the browser's children.
    const QPointer<QTextDocument> last = browser.document();
    const bool lastPage = last->parent() == &browser;
    browser.setDocument(nullptr);
    if (lastPage)
        delete last;
}

// Shows `page` in `browser`, sized and set as the viewer is.
void showPage(QTextBrowser &browser, QTextDocument *page, const Viewport &viewport)
{
    browser.resize(viewport.size);
    browser.setFont(viewport.font);
    browser.setWordWrapMode(viewport.wrap);
    browser.setDocument(page);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvane-page-trial <address space in bytes> <processor seconds per page>\n");
        return 2;
    }
    // Gone with the utility, whatever it is doing.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlim_t memory = std::strtoull(argv[1], nullptr, 10);
    const rlim_t seconds = std::strtoull(argv[2], nullptr, 10);
    if (memory > 0) {
        const rlimit space{memory, memory};
        setrlimit(RLIMIT_AS, &space);
    }
    // A picture's pixels go through stdout: a larger pipe wakes the viewer less often for them.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A hostile picture can make a decoder warn once per scan.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);

    // One browser for every page, as the viewer is one: the widgets and the font machinery are
    // loaded before the first page, so a page pays only for itself.
    TrialBrowser browser;
    browser.setFrameShape(QFrame::NoFrame);
    browser.resize(120, 60);
    browser.show();
    browser.setHtml(QStringLiteral("<p>Aa <b>Bb</b> <i>Cc</i></p><ul><li>1</li></ul><table><tr><td>2</td></tr></table>"));
    (void)browser.document()->size();
    (void)browser.grab();
    answer("ready");

    QTextDocument *page = nullptr;
    Viewport viewport;
    qint64 startedMs = 0;
    qint64 pagePixels = 0;   // the page's pictures', each counted once per use
    QList<QByteArray> bytes;
    while (true) {
        const QList<QByteArray> words = readRequest();
        const QByteArray verb = words.value(0);
        if (verb == "page" && words.size() == 9 && readBytes(words, 5, bytes)) {
            startedMs = processorMs();
            pagePixels = 0;
            if (seconds > 0)
                allowSeconds(seconds);
            viewport.size = QSize(words.at(1).toInt(), words.at(2).toInt()).expandedTo(QSize(1, 1));
            viewport.font.fromString(QString::fromUtf8(bytes.at(0)));
            viewport.wrap = QTextOption::WrapMode(words.at(4).toInt());
            // One read and never shown (a trial given up) goes, and so does the last one shown.
            if (page != browser.document())
                delete page;
            dropPage(browser);
            page = new QTextDocument(&browser);
            page->setDefaultFont(viewport.font);
            page->setDefaultStyleSheet(QString::fromUtf8(bytes.at(1)));
            page->setDocumentMargin(words.at(3).toDouble());
            // Picture names resolve as the viewer resolves them, to the addresses they arrive for.
            page->setBaseUrl(QUrl(QString::fromUtf8(bytes.at(2))));
            // Read now, while the viewer fetches the pictures; laid out once they are in. A
            // document of its own has no layout yet: the browser's would lay it out at once.
            page->setHtml(QString::fromUtf8(bytes.at(3)));
            answer("set");
        } else if (verb == "picture" && words.size() == 8 && page && readBytes(words, 6, bytes)) {
            const PictureReader::Bounds bounds{words.at(2).toInt(), words.at(3).toLongLong(), words.at(4).toLongLong(),
                                               words.at(5).toInt()};
            const int uses = words.at(1).toInt();
            QImage picture = PictureReader::forSending(PictureReader::read(bytes.at(1), bounds, pagePixels, uses));
            if (picture.isNull()) {
                answer("undecodable");
                continue;
            }
            sendPixels(picture);
            // A pixmap, as the viewer gives its document: drawn as it is, not made again at each use.
            const QUrl address(QString::fromUtf8(bytes.at(0)));
            // The pixmap takes the picture's memory over: a page's pictures are not held twice.
            page->addResource(QTextDocument::ImageResource, address, QPixmap::fromImage(std::move(picture)));
        } else if (verb == "lay" && words.size() == 2 && page && readBytes(words, 1, bytes)) {
            if (!bytes.at(0).isEmpty()) {
                QTextCursor end(page);
                end.movePosition(QTextCursor::End);
                end.insertHtml(QString::fromUtf8(bytes.at(0)));
            }
            showPage(browser, page, viewport);
            (void)page->size();
            answer("laid");
            (void)browser.grab();
            answer("shown " + QByteArray::number(processorMs() - startedMs));
        } else {
            return words.isEmpty() && std::feof(stdin) ? 0 : 1;
        }
    }
}
