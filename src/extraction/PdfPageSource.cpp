/*
 * Runs a separate reader program as a child process and talks to it one line at a time. Each
 * request is one line and each answer is a line of words; an "image W H" answer is followed by the
 * picture's bytes, which are read straight into the caller's picture. ReaderProcess sends one
 * request at a time and waits in a nested event loop with a timer; the process's readyRead,
 * finished and errorOccurred signals end that wait through finish or fail. ReaderPageSource maps
 * open, pagePointSize and render onto "open", "size" and "render" requests, caches page sizes, and
 * keeps the reason for its last failure. The source may be destroyed while a request waits, so
 * every caller checks a shared alive flag before touching its own members.
 */
#include "extraction/PdfPageSource.h"

#include "platform/InputDrop.h"
#include "platform/Paths.h"

#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

const QString kUnreadable = QStringLiteral("it is not a PDF document, or it is damaged");
const QString kEnded = QStringLiteral("it needs more memory or time than a label page may take");
const QString kOutOfTurn = QStringLiteral("the PDF reader answered out of turn");
// This is the longest unfinished answer line accepted. More bytes buffered without a newline are
// taken as an answer out of turn.
constexpr qsizetype kMaxAnswerLine = 256;

// One request to the reader and its answer: a line, and after "image" the picture's bytes.
class ReaderProcess
{
public:
    explicit ReaderProcess(const PdfReaderLimits &limits) : m_limits(limits) {}

    // The shared flag is cleared first, so a waiting ask sees it once its loop returns. Then the
    // nested loop is told to exit, and the process is killed.
    ~ReaderProcess()
    {
        *m_alive = false;
        if (m_loop)
            m_loop->exit();
        stop();
    }

    // The answer's words; empty with failure() set when the reader ended, ran over its time or
    // answered out of turn. `picture` receives the pixels of an "image" answer of that size.
    QList<QByteArray> ask(const QByteArray &request, QImage *picture = nullptr)
    {
        m_failure.clear();
        // A request that arrives while another is waiting, re-entered from the nested loop, is
        // refused rather than interleaved.
        if (m_loop)
            return fail(QStringLiteral("the reader is busy"));
        // A reader that ended is not started again: the document it held is gone with it.
        if (m_started && m_process.state() == QProcess::NotRunning)
            return fail(m_ended.isEmpty() ? kEnded : m_ended);
        // The process is started by the first request, not by the constructor.
        if (!m_started && !start())
            return {};
        m_line.clear();
        m_words.clear();
        m_picture = picture;
        m_filled = 0;
        m_done = false;
        // Each request ends with a newline. open percent-encodes its path so that no character in
        // it can break the line.
        m_process.write(request + '\n');

        // This stack copy is the only thing that is safe to check after exec returns, because this
        // object may have been destroyed during the wait.
        const std::shared_ptr<bool> alive = m_alive;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        // On timeout the reader is killed and the reason is kept in m_ended, so every later
        // request fails with the same words.
        QObject::connect(&limit, &QTimer::timeout, &loop, [this] {
            fail(QStringLiteral("reading it takes too long"));
            m_ended = m_failure;
            stop();
        });
        m_loop = &loop;
        limit.start(m_limits.waitMs);
        // The answer may already be buffered. When it is complete here, the loop is never entered.
        readAnswer();
        if (!m_done) {
            const InputDrop busy;
            loop.exec();
        }
        // If the object went away during the wait, no member is touched.
        if (!*alive)
            return {};
        m_loop = nullptr;
        m_picture = nullptr;
        // Any failure returns an empty list, even if words had already been read.
        return m_failure.isEmpty() ? m_words : QList<QByteArray>();
    }

    QString failure() const { return m_failure; }

    // False once the reader is gone: a caller whose object went with it while it waited
    // must not touch that object.
    std::shared_ptr<const bool> alive() const { return m_alive; }

private:
    bool start()
    {
        m_started = true;
        // These connections are made only once, because m_started is set before them and start is
        // never called again.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] { readAnswer(); });
        QObject::connect(&m_process, &QProcess::finished, &m_process, [this] {
            // A process that finishes after a complete answer does not fail that request. The next
            // request finds it not running.
            if (!m_done)
                fail(kEnded);
        });
        QObject::connect(&m_process, &QProcess::errorOccurred, &m_process, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                fail(QStringLiteral("the PDF reader %1 cannot be started").arg(m_process.program()));
        });
        // The reader's error output goes to this program's error output, so only standard output
        // carries answers.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The limits are passed as arguments: the address space in bytes and the processor
        // seconds.
        m_process.start(Paths::resource(QStringLiteral("tolvane-pdf-pages")),
                        {QString::number(m_limits.addressSpace), QString::number(m_limits.processorSeconds)});
        // A start that fails has said so through errorOccurred.
        return m_process.waitForStarted();
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        // The process is killed and then given up to five seconds to exit.
        m_process.waitForFinished(5000);
    }

    QList<QByteArray> fail(const QString &why)
    {
        // The first reason wins. For example, after a timeout, the finished signal that follows
        // does not replace "takes too long".
        if (m_failure.isEmpty())
            m_failure = why;
        // Once the process is no longer running, its reason becomes permanent for later requests.
        if (m_ended.isEmpty() && m_process.state() == QProcess::NotRunning)
            m_ended = m_failure;
        finish();
        return {};
    }

    void finish()
    {
        m_done = true;
        if (m_loop)
            m_loop->exit();
    }

    void readAnswer()
    {
        // Lines are read until one yields words. A later call with words already set goes straight
        // on to reading pixels.
        while (!m_done && m_words.isEmpty()) {
            if (!m_process.canReadLine()) {
                // More than 256 buffered bytes with no complete line are refused.
                if (m_process.bytesAvailable() > kMaxAnswerLine)
                    fail(kOutOfTurn);
                return;
            }
            m_line = m_process.readLine();
            m_words = m_line.trimmed().split(' ');
            if (m_words.first() == "error") {
                // mid(6) drops "error " and keeps the rest. For example, "error no such page"
                // gives "no such page"; a bare "error" gives the generic reason.
                const QByteArray why = m_line.trimmed().mid(6);
                return void(fail(why.isEmpty() ? kUnreadable : QString::fromUtf8(why)));
            }
            // Any answer other than "image" ends the request with its words, such as "pages 3" or
            // "size 612 792".
            if (m_words.first() != "image")
                return finish();
            const QSize size(m_words.value(1).toInt(), m_words.value(2).toInt());
            // An image answer is accepted only when a picture was supplied and the announced size
            // matches it, so the bytes that follow fit it exactly.
            if (!m_picture || size != m_picture->size())
                return void(fail(kOutOfTurn));
        }
        // The picture's rows arrive into the picture itself: nothing else holds a copy.
        const qint64 total = qint64(m_picture->sizeInBytes());
        while (!m_done && m_filled < total) {
            const qint64 got = m_process.read(reinterpret_cast<char *>(m_picture->bits()) + m_filled, total - m_filled);
            // A read of zero or less means nothing more is buffered yet. The next readyRead
            // resumes at m_filled.
            if (got <= 0)
                return;
            m_filled += got;
        }
        if (m_filled == total)
            finish();
    }

    PdfReaderLimits m_limits;
    QProcess m_process;
    QEventLoop *m_loop = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QByteArray m_line;
    QList<QByteArray> m_words;
    QImage *m_picture = nullptr;
    qint64 m_filled = 0;
    bool m_done = false;
    bool m_started = false;
    QString m_failure;
    // Why the reader ended, given to every later request.
    QString m_ended;
};

class ReaderPageSource : public PdfPageSource
{
public:
    explicit ReaderPageSource(const PdfReaderLimits &limits) : m_reader(limits) {}

    bool open(const QString &path) override
    {
        // All state is reset, and the same reader process receives the new document.
        m_failure.clear();
        m_sizes.clear();
        m_pageCount = 0;
        const std::shared_ptr<const bool> alive = m_reader.alive();
        const QList<QByteArray> answer = m_reader.ask("open " + QUrl::toPercentEncoding(path));
        if (!*alive)
            return false;
        // At least one page is required. Otherwise the reader's reason is used, or the generic one
        // when it gave none.
        if (answer.value(0) != "pages" || answer.value(1).toInt() < 1) {
            m_failure = m_reader.failure().isEmpty() ? kUnreadable : m_reader.failure();
            return false;
        }
        m_pageCount = answer.value(1).toInt();
        return true;
    }

    int pageCount() const override { return m_pageCount; }

    QSizeF pagePointSize(int page) const override
    {
        if (page < 1 || page > m_pageCount)
            return QSizeF();
        // Only sizes the reader answered are cached, so a failed size is asked again the next
        // time.
        if (const auto known = m_sizes.constFind(page); known != m_sizes.cend())
            return *known;
        m_failure.clear();
        const std::shared_ptr<const bool> alive = m_reader.alive();
        const QList<QByteArray> answer = m_reader.ask("size " + QByteArray::number(page));
        if (!*alive)
            return QSizeF();
        if (answer.value(0) != "size") {
            m_failure = m_reader.failure();
            return QSizeF();
        }
        const QSizeF size(answer.value(1).toDouble(), answer.value(2).toDouble());
        m_sizes.insert(page, size);
        return size;
    }

    QImage render(int page, const QSize &size) override
    {
        // These requests are refused before asking the reader: a page out of range, an empty size,
        // or a side or pixel count past the bounds. The product is taken in 64 bits, so two large
        // sides cannot overflow.
        if (page < 1 || page > m_pageCount || size.isEmpty() || size.width() > kMaxPageSide
            || size.height() > kMaxPageSide || qint64(size.width()) * size.height() > kMaxPagePixels)
            return QImage();
        m_failure.clear();
        // Allocating a large picture can fail. A null picture returns at once without asking the
        // reader.
        QImage picture(size, QImage::Format_RGB32);
        if (picture.isNull())
            return QImage();
        const std::shared_ptr<const bool> alive = m_reader.alive();
        const QList<QByteArray> answer = m_reader.ask(
            "render " + QByteArray::number(page) + ' ' + QByteArray::number(size.width()) + ' '
                + QByteArray::number(size.height()),
            &picture);
        if (!*alive)
            return QImage();
        if (answer.value(0) != "image") {
            m_failure = m_reader.failure();
            return QImage();
        }
        return picture;
    }

    QString failure() const override { return m_failure; }

private:
    // These members are mutable so that the const pagePointSize can send a request and fill the
    // cache.
    mutable ReaderProcess m_reader;
    int m_pageCount = 0;
    mutable QHash<int, QSizeF> m_sizes;
    mutable QString m_failure;
};

} // namespace

std::unique_ptr<PdfPageSource> makeReaderPageSource(const PdfReaderLimits &limits)
{
    return std::make_unique<ReaderPageSource>(limits);
}
