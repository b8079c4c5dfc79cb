#include "guide/LayoutTrial.h"
#include "pagetrial/TrialProtocol.h"
#include "platform/Paths.h"

#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Longer than any answer here takes on a loaded machine: past it, the program counts as hung.
constexpr int kHungMs = 60000;

const QString kTooLong = QStringLiteral("it takes too long to lay out");

// The processor time a process has used, all its threads, in milliseconds.
qint64 processorMsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// The kernel shows a process's processor time in clock ticks, its user and system parts each
// rounded down: a reading is short by less than two ticks, a difference of two readings off
// by less than that again.
const qint64 kReadingSlackMs = 4 * 1000 / sysconf(_SC_CLK_TCK) + 10;

// A window large enough for a letter to cost its painting.
const QSize kLargeWindow(2000, 2000);

// `lines` lines of a capital W two thousand pixels high, of no height each: laid out in next
// to no time, each painted over the whole window.
QString paintedOver(int lines)
{
    return QStringLiteral("<p style=\"font-size:2000px; line-height:0%\">%1</p>").arg(QStringLiteral("W<br>").repeated(lines));
}

PageLayout largeLayout()
{
    PageLayout layout;
    layout.viewport = kLargeWindow;
    return layout;
}

// The trial program of the Resources folder, spoken to through its requests as the viewer's
// trial speaks to it.
class TrialProgram
{
public:
    TrialProgram()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(Paths::resource(QLatin1String(TrialProtocol::kProgram)),
                        {QString::number(2048LL * 1024 * 1024), QStringLiteral("5")});
    }
    ~TrialProgram()
    {
        m_process.kill();
        (void)m_process.waitForFinished(kHungMs);
    }

    // The next line it answers; empty when it ends or hangs first.
    QByteArray answer()
    {
        (void)QTest::qWaitFor(
            [this] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, kHungMs);
        return m_process.canReadLine() ? m_process.readLine().trimmed() : QByteArray();
    }

    void send(const QByteArray &request, std::initializer_list<QByteArray> parts)
    {
        QByteArray line = request;
        for (const QByteArray &part : parts)
            line += ' ' + QByteArray::number(part.size());
        m_process.write(line + '\n');
        for (const QByteArray &part : parts)
            m_process.write(part);
    }

    qint64 processorMs() const { return processorMsOf(m_process.processId()); }

private:
    QProcess m_process;
};

// The figure a page's "shown" gives is the processor time the program spent on that page:
// not its start, nor the pages before it, and its painting with the rest.
TEST(PageTrialProgram, APageReportsTheProcessorTimeItTookItself)
{
    TrialProgram program;
    ASSERT_EQ(program.answer(), "ready");
    const struct {
        const char *name;
        QString page;
        QSize window;
    } pages[] = {
        {"a tiny page first", "<p>Print a test label.</p>", QSize(744, 545)},
        {"a page slow to paint", paintedOver(30), kLargeWindow},
        {"a tiny page after it", "<p>Print a test label.</p>", QSize(744, 545)},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        const qint64 before = program.processorMs();
        const QByteArray request = QStringLiteral("page %1 %2 4 4").arg(p.window.width()).arg(p.window.height()).toUtf8();
        program.send(request, {QFont().toString().toUtf8(), {}, "http://localhost/help/page.html", p.page.toUtf8()});
        program.send("lay", {{}});
        ASSERT_EQ(program.answer(), "set");
        ASSERT_EQ(program.answer(), "laid");
        const QList<QByteArray> shown = program.answer().split(' ');
        const qint64 used = program.processorMs() - before;
        ASSERT_EQ(shown.size(), 2);
        ASSERT_EQ(shown.at(0), "shown");
        bool number = false;
        const qint64 reported = shown.at(1).toLongLong(&number);
        ASSERT_TRUE(number);
        EXPECT_NEAR(reported, used, kReadingSlackMs) << "the program took " << used << " ms";
    }
}

// The real program's measurement against the trial's budget: the page's painting counts.
TEST(PageTrialProgram, APageQuickToLayOutButSlowToPaintIsRefused)
{
    const struct {
        const char *name;
        QString page;
        bool passes;
    } cases[] = {
        {"one line", paintedOver(1), true},
        {"a thousand lines", paintedOver(1000), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only processor time refuses it: the clock would allow a minute.
        LayoutTrial trial({.processorMs = 1000, .wallMs = kHungMs});
        QSignalSpy laidOut(&trial, &LayoutTrial::laidOut);
        QSignalSpy passed(&trial, &LayoutTrial::passed);
        QSignalSpy refused(&trial, &LayoutTrial::refused);
        trial.begin(largeLayout(), QUrl("http://localhost/help/page.html"), c.page);
        trial.finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !passed.isEmpty() || !refused.isEmpty(); }, kHungMs));
        EXPECT_EQ(laidOut.count(), 1) << "laid out within the budget";
        EXPECT_EQ(passed.count(), c.passes ? 1 : 0);
        if (!c.passes) {
            ASSERT_EQ(refused.count(), 1);
            EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), kTooLong.toStdString());
        }
    }
}

// A stand-in that reads the page and then works on and on. At one and a half seconds of its
// processor time it answers out of turn, which ends the trial for another reason: the trial
// must have refused the page for its time before that.
const QByteArray kBusyTrial = R"(#!/bin/bash
echo ready
read -r request
echo set
ticks=$(getconf CLK_TCK)
while :; do
  for ((i = 0; i < 10000; ++i)); do :; done
  read -ra stat < /proc/$$/stat
  if (( (stat[13] + stat[14]) * 2 >= ticks * 3 )); then
    echo out of turn
    exec sleep 600
  fi
done
)";

// The page's picture is still on its way, so the page is not complete and no clock runs:
// the trial's count of the program's processor time alone must end it.
TEST(PageTrialProgram, ATrialBusyWhileAPictureIsOnItsWayIsRefusedForItsProcessorTime)
{
    QTemporaryDir resources;
    const TestSupport::ScopedEnv resourcesEnv("TOLVANE_RESOURCES", resources.path().toUtf8());
    TestSupport::writeFile(resources.filePath(QLatin1String(TrialProtocol::kProgram)), kBusyTrial, 0700);
    LayoutTrial trial({.processorMs = 1000, .wallMs = 2500});
    QSignalSpy pageRead(&trial, &LayoutTrial::pageRead);
    QSignalSpy refused(&trial, &LayoutTrial::refused);
    trial.begin(PageLayout{.viewport = QSize(744, 545)}, QUrl("http://localhost/help/page.html"), "<p>Steps</p><img src=\"slow.png\">");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pageRead.isEmpty() || !refused.isEmpty(); }, kHungMs));
    ASSERT_EQ(pageRead.count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, kHungMs));
    EXPECT_EQ(refused.at(0).at(0).toString().toStdString(), kTooLong.toStdString());
}

} // namespace
