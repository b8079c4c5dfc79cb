#include "guide/LayoutTrial.h"

#include "pagetrial/TrialProtocol.h"
#include "platform/Paths.h"

#include <QFile>

#include <csignal>
#include <utility>

#include <unistd.h>

namespace {

const QString kTooLong = QStringLiteral("it takes too long to lay out");
const QString kEnded = QStringLiteral("it needs more memory or processor time than a help page may take");

// Why a page was refused when the program itself failed.
QString programFault(const QString &program, const char *what)
{
    return QStringLiteral("the program that lays pages out, %1, %2").arg(program, QLatin1String(what));
}

constexpr qint64 kMaxAnswerLine = 256;
constexpr int kWatchMs = 20;
// The program's own start (Qt and the fonts), before a trial's budget counts: a warm start
// takes a fraction of a second.
constexpr int kStartMs = 5000;

// The processor time a process has used, all its threads, in milliseconds; -1 when it
// cannot be read.
qint64 processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold spaces: state, ppid, ... utime, stime.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / std::max(ticksPerSecond, 1L);
}

} // namespace

LayoutTrial::LayoutTrial(const TrialBudget &budget, QObject *parent)
    : QObject(parent)
    , m_budget(budget)
{
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &LayoutTrial::check);
}

LayoutTrial::~LayoutTrial()
{
    m_active = false;
    // Killed ones not yet reaped too: none outlives the viewer.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

void LayoutTrial::prepare()
{
    if (!m_process)
        start();
}

void LayoutTrial::start()
{
    m_ready = false;
    m_laid = false;
    m_pixelsDue = QImage();
    m_unanswered.clear();
    m_startClock.start();
    m_process = new QProcess(this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &LayoutTrial::readAnswers);
    connect(m_process, &QProcess::finished, this, &LayoutTrial::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended();
    });
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int seconds = (m_budget.processorMs + 999) / 1000 + 1;
    m_process->start(Paths::resource(QLatin1String(TrialProtocol::kProgram)),
                     {QString::number(m_budget.addressSpace), QString::number(seconds)});
}

void LayoutTrial::stop()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    m_ready = false;
    m_laid = false;
    m_pixelsDue = QImage();
    m_unanswered.clear();
    process->disconnect(this);
    // Reaped from the event loop: killing does not wait here.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        process->kill();
}

void LayoutTrial::begin(const PageLayout &layout, const QUrl &address, const QString &html)
{
    abandon();
    if (!m_process)
        start();
    m_active = true;
    m_finished = false;
    m_laid = false;
    m_clock.invalidate();
    m_processorStart = -1;
    if (m_ready) {
        m_clock.start();
        m_processorStart = processorMs(m_process->processId());
    }
    m_watch.start();
    const QSize size = layout.viewport.expandedTo(QSize(1, 1));
    send("page " + QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height()) + ' '
             + QByteArray::number(layout.margin, 'g', 17) + ' ' + QByteArray::number(layout.wrapMode),
         {layout.font.toString().toUtf8(), layout.styleSheet.toUtf8(), address.toEncoded(), html.toUtf8()},
         {Asked::Page, {}, {}});
}

void LayoutTrial::addPicture(const QUrl &address, const QByteArray &bytes, int uses, const PictureReader::Bounds &bounds)
{
    if (!m_active || m_finished)
        return;
    send("picture " + QByteArray::number(uses) + ' ' + QByteArray::number(bounds.side) + ' '
             + QByteArray::number(bounds.pixels) + ' ' + QByteArray::number(bounds.pagePixels) + ' '
             + QByteArray::number(bounds.jpegScans),
         {address.toEncoded(), bytes}, {Asked::Picture, address, bounds});
}

void LayoutTrial::finish(const QString &note)
{
    if (!m_active || m_finished)
        return;
    m_finished = true;
    send("lay", {note.toUtf8()}, {Asked::Lay, {}, {}});
}

void LayoutTrial::abandon()
{
    if (!m_active)
        return;
    m_active = false;
    m_watch.stop();
    // A program still at work on the page would make the next one wait for it.
    if (!m_unanswered.isEmpty()) {
        stop();
        start();
    }
}

void LayoutTrial::send(const QByteArray &request, std::initializer_list<QByteArray> parts, const Asked &asked)
{
    if (!m_process)
        return;
    QByteArray line = request;
    for (const QByteArray &part : parts)
        line += ' ' + QByteArray::number(part.size());
    m_process->write(line + '\n');
    for (const QByteArray &part : parts)
        m_process->write(part);
    m_unanswered.append(asked);
}

void LayoutTrial::readAnswers()
{
    while (m_process) {
        if (!m_pixelsDue.isNull()) {
            if (!takePixels())
                return;
            continue;
        }
        if (!m_process->canReadLine()) {
            if (m_process->bytesAvailable() > kMaxAnswerLine)
                outOfTurn();
            return;
        }
        const QByteArray line = m_process->readLine().trimmed();
        if (line == "ready" && !m_ready) {
            m_ready = true;
            if (m_active) {
                m_clock.start();
                m_processorStart = processorMs(m_process->processId());
            }
            continue;
        }
        const QList<QByteArray> words = line.split(' ');
        const QByteArray &verb = words.first();
        const Asked asked = m_unanswered.value(0);
        const QSize size(words.value(1).toInt(), words.value(2).toInt());
        const QImage::Format format = PictureReader::formatNumbered(words.value(3).toInt());
        const int colors = words.value(4).toInt();
        const bool inTurn = !m_unanswered.isEmpty()
                            && (asked.kind == Asked::Page ? verb == "set"
                                : asked.kind == Asked::Lay ? (verb == "laid" && !m_laid) || verb == "shown"
                                                           : verb == "undecodable"
                                                                 || (verb == "decoded" && words.size() == 5
                                                                     && PictureReader::fits(size, asked.bounds, 0)
                                                                     && colors >= 0 && colors == PictureReader::colorsSent(format)));
        // Out of turn: not the program this speaks to, or not what it was asked.
        if (!m_ready || !inTurn) {
            outOfTurn();
            return;
        }
        // A page is laid out first, then painted: its request is answered with the painting.
        if (verb == "laid") {
            m_laid = true;
            if (m_active && m_unanswered.size() == 1)
                Q_EMIT laidOut();
            continue;
        }
        // Its pixels follow; the request is answered once they are in.
        if (verb == "decoded") {
            m_pixelsDue = QImage(size, format);
            if (m_pixelsDue.isNull())
                return fail(kEnded);
            m_pixelsDue.setColorCount(colors);
            continue;
        }
        m_unanswered.removeFirst();
        if (asked.kind == Asked::Picture && m_active)
            Q_EMIT pictureDecoded(asked.address, QImage());
        if (asked.kind == Asked::Page && m_active)
            Q_EMIT pageRead();
        if (verb != "shown" || !m_active || !m_finished || !m_unanswered.isEmpty())
            continue;
        m_active = false;
        m_watch.stop();
        bool ok = false;
        const qint64 used = words.value(1).toLongLong(&ok);
        if (!ok || used > m_budget.processorMs || m_clock.elapsed() > m_budget.wallMs)
            Q_EMIT refused(kTooLong);
        else
            Q_EMIT passed();
        return;
    }
}

bool LayoutTrial::takePixels()
{
    // Within the picture's bounds: readAnswers checked its size, format and colours.
    const qint64 table = qint64(m_pixelsDue.colorCount()) * qint64(sizeof(QRgb));
    if (m_process->bytesAvailable() < table + m_pixelsDue.sizeInBytes())
        return false;
    QImage picture = std::exchange(m_pixelsDue, QImage());
    const Asked asked = m_unanswered.takeFirst();
    // The bytes go straight into the picture: its table, then its rows as QImage holds them.
    QList<QRgb> colors(picture.colorCount());
    m_process->read(reinterpret_cast<char *>(colors.data()), table);
    picture.setColorTable(colors);
    m_process->read(reinterpret_cast<char *>(picture.bits()), picture.sizeInBytes());
    if (m_active)
        Q_EMIT pictureDecoded(asked.address, picture);
    return true;
}

void LayoutTrial::check()
{
    if (!m_active || !m_process)
        return;
    if (!m_ready) {
        if (m_startClock.elapsed() > kStartMs)
            fail(programFault(m_process->program(), "does not start"));
        return;
    }
    if (m_processorStart >= 0) {
        const qint64 now = processorMs(m_process->processId());
        if (now >= 0 && now - m_processorStart > m_budget.processorMs)
            return fail(kTooLong);
    }
    // Whatever the page's pictures still do.
    if (m_clock.isValid() && m_clock.elapsed() > m_budget.wallMs)
        fail(kTooLong);
}

void LayoutTrial::outOfTurn()
{
    // Between pages nothing is on trial: the page shown stays, and the next starts a new program.
    if (m_active)
        fail(programFault(m_process->program(), "answered out of turn"));
    else
        stop();
}

void LayoutTrial::fail(const QString &why)
{
    m_active = false;
    m_watch.stop();
    stop();
    // Started again at once, so the next page finds it ready.
    start();
    Q_EMIT refused(why);
}

void LayoutTrial::ended()
{
    if (!m_process)
        return;
    const bool failedToStart = m_process->error() == QProcess::FailedToStart;
    const bool crashed = m_process->exitStatus() == QProcess::CrashExit;
    // A crashed process's exit code is the signal that ended it.
    const int signal = m_process->exitCode();
    const QString program = m_process->program();
    stop();
    if (!m_active)
        return;
    m_active = false;
    m_watch.stop();
    // The limits end it so: the kernel's processor limit, a kill at its hard limit or for
    // memory, an allocation that failed.
    const bool limited = crashed && (signal == SIGXCPU || signal == SIGKILL || signal == SIGABRT);
    Q_EMIT refused(failedToStart ? programFault(program, "cannot be started")
                   : limited     ? kEnded
                                 : programFault(program, "ended unexpectedly"));
}
