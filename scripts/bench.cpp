// The benchmark behind scripts/bench.sh: each row times our work and the floor it is
// measured against, alternately in one run, and prints both medians and their ratio.
// It expects the environment bench.sh sets up (a private cupsd in CUPS_SERVER, the fake
// administrator runner, a HOME of its own).
//
// Adding a row: append to rows() below; a row is a name, what its floor is, a goal (the
// highest ratio accepted; 0 for a row that is only shown) and the two pieces of work.
#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "app/App.h"
#include "discovery/AvailablePrinters.h"
#include "discovery/UsbDiscovery.h"
#include "guide/HTMLViewer.h"
#include "guide/HttpFetch.h"
#include "guide/PageBounds.h"
#include "install/QueueInstaller.h"
#include "maintenance/QueueList.h"
#include "maintenance/PrintQueueCommands.h"
#include "maintenance/returneddata.h"
#include "platform/Notifier.h"
#include "platform/ProcessRunner.h"
#include "platform/ShellQuote.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/UtilityMod.h"

#include "LoopbackHttpServer.h"
#include "TrialPictures.h"

#include <QDir>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableWidget>
#include <QTextBrowser>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <malloc.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

namespace {

using Work = std::function<void()>;

struct Row {
    QString name;
    QString floorName;    // the floor's work, printed beside the figures
    double goal;          // highest ratio accepted; 0: shown only
    Work ours;
    Work floor;
    Work afterEach = [] {};   // untimed tidying after each run of either side
    Work setUp = [] {};       // untimed, once before the row's runs
};

int runs = 11;
bool failed = false;

void fail(const QString &why)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(why));
    failed = true;
}

double timeMs(const Work &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs both sides alternately (the first side changes each round) and prints the row.
bool measure(const Row &row)
{
    row.setUp();
    // Reserved: the harness itself allocates nothing between the timed runs.
    std::vector<double> ours;
    std::vector<double> floor;
    ours.reserve(size_t(runs));
    floor.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        const bool oursFirst = i % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool isOurs = (side == 0) == oursFirst;
            (isOurs ? ours : floor).push_back(timeMs(isOurs ? row.ours : row.floor));
            row.afterEach();
        }
    }
    const double o = median(ours);
    const double f = median(floor);
    const double ratio = f > 0 ? o / f : 0;
    const bool ok = row.goal <= 0 || ratio <= row.goal;
    const QString goal = row.goal > 0 ? QStringLiteral("<= %1 x").arg(row.goal, 0, 'f', 1) : QStringLiteral("-");
    std::printf("%-52s %10.2f %10.2f %7.2f x  %-8s %-6s   (ms; floor: %s)\n", qPrintable(row.name), o, f, ratio,
                qPrintable(goal), row.goal > 0 ? (ok ? "met" : "MISSED") : "", qPrintable(row.floorName));
    std::fflush(stdout);
    return ok;
}

void run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {})
{
    ProcessRunner::Options options;
    options.timeoutMs = 60000;
    if (!env.isEmpty())
        options.environment = env;
    const auto r = ProcessRunner::run(program, arguments, options);
    if (!r.ok())
        fail(program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + r.output.trimmed());
}

QString deviceLines(int count, const char *scheme)
{
    QString out;
    for (int i = 0; i < count; ++i) {
        const QString serial = QStringLiteral("SN%1").arg(i, 5, 10, QLatin1Char('0'));
        out += QStringLiteral("direct %1://Argox/OS-214plus?serial=%2 \"Argox OS-214plus\" "
                              "\"Argox OS-214plus USB\" \"MFG:Argox;MDL:OS-214plus;CMD:PPLB;\" \"\"\n")
                   .arg(QLatin1String(scheme), serial);
    }
    return out;
}

void writeExecutable(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        fail(QStringLiteral("cannot write ") + path);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                        | QFile::ReadOther | QFile::ExeOther);
}

void useSizes(int count)
{
    UtilityMod::sizes.clear();
    for (int i = 0; i < count; ++i)
        // Sizes of equal dimensions share one entry: each size here has its own.
        UtilityMod::sizes.append(std::make_shared<LabelSize>(
            QStringLiteral("Label %1 x %2 mm").arg(20 + i % 80).arg(25 + i / 80), qint32(20 + i % 80),
            qint32(25 + i / 80), true));
    UtilityMod::defaultSizeIndex = 0;
}

QString ppdPath() { return *UtilityMod::PPDFilePath(UtilityMod::printerVars.text(QStringLiteral("Name"))); }

void makePPD()
{
    if (!UtilityMod::MakePPD(DriverMod::enableWriting))
        fail(QStringLiteral("MakePPD failed"));
}

// The bytes MakePPD wrote last, written again with QSaveFile.
QByteArray ppdBytes;

void readPPDBytes()
{
    QFile in(ppdPath());
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + ppdPath());
    ppdBytes = in.readAll();
}

Work saveSameBytes(const QString &work)
{
    return [work] {
        QSaveFile out(work + QStringLiteral("/floor.ppd"));
        if (!out.open(QIODevice::WriteOnly) || out.write(ppdBytes) != ppdBytes.size() || !out.commit())
            fail(QStringLiteral("QSaveFile failed"));
    };
}

// A private X server (Xvfb) for the start-up row, with a window manager where one is
// installed: the row times a program from its start to its first window mapped there.
class XDisplay
{
public:
    static QString windowManager() { return QStandardPaths::findExecutable(QStringLiteral("openbox")); }

    XDisplay() { ok = start(); }

    ~XDisplay()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        for (QProcess *process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
        }
    }

    // Waits for a program's window to be mapped (a window manager's frame counts).
    bool waitForWindow(int timeoutMs)
    {
        return waitFor(
            [](xcb_generic_event_t *event) {
                if (!event || (event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                    return false;
                return !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            },
            timeoutMs);
    }

    // Forgets the events of windows already mapped and gone.
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    QString display;
    bool ok = false;

private:
    bool start()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24")});
        if (!m_server.waitForStarted(10000)) {
            fail(QStringLiteral("Xvfb did not start: ") + m_server.errorString());
            return false;
        }
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
            m_server.waitForReadyRead(30000);
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty()) {
            fail(QStringLiteral("Xvfb gave no display"));
            return false;
        }
        display = QStringLiteral(":") + QString::fromLatin1(number);
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            fail(QStringLiteral("cannot connect to ") + display);
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        if (const QString manager = windowManager(); !manager.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            m_manager.setProcessEnvironment(env);
            m_manager.start(manager, {});
            if (!waitFor([this](xcb_generic_event_t *) { return managed(); }, 30000)) {
                fail(QStringLiteral("the window manager did not start on ") + display);
                return false;
            }
        }
        drain();
        return true;
    }

    // The window manager announces itself with this property on the root window.
    bool managed()
    {
        const xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
        if (!atom)
            return false;
        const xcb_atom_t name = atom->atom;
        std::free(const_cast<xcb_intern_atom_reply_t *>(atom));
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, name, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool set = reply && xcb_get_property_value_length(reply) > 0;
        std::free(reply);
        return set;
    }

    bool waitFor(const std::function<bool(xcb_generic_event_t *)> &done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        // Null: whether it holds already, before any event.
        if (done(nullptr))
            return true;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (clock.elapsed() < timeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool found = done(event);
                std::free(event);
                if (found)
                    return true;
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            poll(&fd, 1, int(timeoutMs - clock.elapsed()));
        }
        return false;
    }

    QProcess m_server;
    QProcess m_manager;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

std::unique_ptr<XDisplay> xDisplay;

// An ordinary help page on a loopback server: a few KB of text, a table and three small
// pictures.
struct HelpSite {
    TestSupport::LoopbackHttpServer server;
    QUrl page;

    HelpSite()
    {
        QByteArray html = "<h1>Printing from the courier's web site</h1>";
        for (int step = 1; step <= 3; ++step) {
            html += "<h2>Step " + QByteArray::number(step) + "</h2>"
                    + QByteArray("<p>Open the label in the browser, choose the Tolvane queue in the print dialog and "
                                 "set the paper to the label size; the driver cuts the label out of the page.</p>")
                          .repeated(6)
                    + "<p><img src=\"step" + QByteArray::number(step) + ".png\"></p>";
            QImage picture(320, 180, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.fillRect(20, 20, 280, 140, QColor(0x16, 0x50, 0x7a));
            painter.drawText(40, 100, QStringLiteral("Step %1").arg(step));
            painter.end();
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            server.route(QStringLiteral("/help/step%1.png").arg(step), TestSupport::LoopbackHttpServer::page(png, "image/png"));
        }
        html += "<table border=\"1\"><tr><th>Label</th><th>Size</th><th>Dots</th></tr>";
        for (int row = 0; row < 8; ++row)
            html += "<tr><td>Label " + QByteArray::number(row) + "</td><td>4 x 6 in</td><td>812 x 1218</td></tr>";
        html += "</table>";
        server.route(QStringLiteral("/help/page.html"), TestSupport::LoopbackHttpServer::page(html));
        page = QUrl(server.base() + QStringLiteral("/help/page.html"));
    }
};

// The floor of the viewer: the same fetches, the page bounded, its pictures decoded, and the
// page set once into a text browser of the same size, with no trial.
class DirectViewer : public QTextBrowser
{
public:
    void load(const QUrl &address)
    {
        QEventLoop loop;
        m_pictures.clear();
        m_page = address;
        auto *fetch = new HttpFetch(&m_network, address, HttpLimits{30000, 60000, 4 * 1024 * 1024}, {}, this);
        QObject::connect(fetch, &HttpFetch::done, this, [this, fetch, &loop](const HttpResult &result) {
            fetch->deleteLater();
            const PageBounds::Page page = PageBounds::bound(QString::fromUtf8(result.body));
            auto waiting = std::make_shared<int>(int(page.pictures.size()));
            auto arrived = std::make_shared<QHash<QUrl, QByteArray>>();
            const auto set = [this, html = page.html, arrived, &loop] {
                qint64 pixels = 0;
                for (auto it = arrived->cbegin(); it != arrived->cend(); ++it)
                    m_pictures.insert(it.key(), QPixmap::fromImage(TestSupport::decodePicture(it.value(), pixels)));
                setHtml(html);
                loop.quit();
            };
            if (*waiting == 0)
                return set();
            for (const QString &source : page.pictures) {
                const QUrl picture = m_page.resolved(QUrl(source));
                auto *get = new HttpFetch(&m_network, picture, HttpLimits{30000, 60000, 8 * 1024 * 1024}, {}, this);
                QObject::connect(get, &HttpFetch::done, this, [get, picture, waiting, arrived, set](const HttpResult &got) {
                    get->deleteLater();
                    arrived->insert(picture, got.body);
                    if (--*waiting == 0)
                        set();
                });
            }
        });
        loop.exec();
        (void)grab();
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        const auto found = m_pictures.constFind(m_page.resolved(name));
        return type == QTextDocument::ImageResource && found != m_pictures.constEnd() ? QVariant(*found) : QVariant();
    }

private:
    QNetworkAccessManager m_network;
    QUrl m_page;
    QHash<QUrl, QPixmap> m_pictures;
};

// The viewer from LoadURL to the page painted with its pictures.
void loadInViewer(HTMLViewer &viewer, const QUrl &page)
{
    QEventLoop loop;
    QObject::connect(&viewer, &HTMLViewer::pageLoaded, &loop, &QEventLoop::quit);
    QObject::connect(&viewer, &HTMLViewer::loadFailed, &loop, [&loop](const QUrl &, const QString &why) {
        fail(QStringLiteral("the help page was not shown: ") + why);
        loop.quit();
    });
    viewer.LoadURL(page.toString());
    loop.exec();
    (void)viewer.grab();
}

std::unique_ptr<HTMLViewer> helpViewer()
{
    auto viewer = std::make_unique<HTMLViewer>();
    viewer->CancelLoad = [](const QUrl &) { return false; };
    viewer->resize(744, 545);
    viewer->show();
    return viewer;
}

std::vector<Row> rows(const QString &work, const QString &bin)
{
    std::vector<Row> rows;

    // A help page in the viewer, through its layout trial, against the same fetches and the page
    // set directly. The viewer keeps its trial program from page to page: the first page of a
    // viewer also waits for the program's start, shown in the row after.
    const auto site = std::make_shared<HelpSite>();
    const auto kept = std::shared_ptr<HTMLViewer>(helpViewer());
    const auto direct = std::make_shared<DirectViewer>();
    direct->resize(744, 545);
    direct->show();
    rows.push_back({QStringLiteral("help page with 3 pictures, through its trial"),
                    QStringLiteral("the same fetches, the page set directly"), 1.3,
                    [=] { loadInViewer(*kept, site->page); }, [=] { direct->load(site->page); }, [] {},
                    [=] { loadInViewer(*kept, site->page); }});
    rows.push_back({QStringLiteral("help page, a new viewer (its trial program starting)"),
                    QStringLiteral("the same in a new text browser"), 0,
                    [=] { loadInViewer(*helpViewer(), site->page); },
                    [=] {
                        DirectViewer fresh;
                        fresh.resize(744, 545);
                        fresh.show();
                        fresh.load(site->page);
                    }});

    // Start to the first window, offscreen: the utility against a bare Qt program.
    QProcessEnvironment startEnv = QProcessEnvironment::systemEnvironment();
    startEnv.insert(QStringLiteral("TOLVANE_AUTOQUIT_MS"), QStringLiteral("1"));
    startEnv.insert(QStringLiteral("TOLVANE_ROOT"), work + QStringLiteral("/start-root"));
    rows.push_back({QStringLiteral("start to the first window, offscreen"),
                    QStringLiteral("a bare Qt window with one label"), 0,
                    [=] { run(bin + QStringLiteral("/TolvaneUtility"), {}, startEnv); },
                    [=] { run(bin + QStringLiteral("/bench-window"), {}, startEnv); }});

    // Start to the first window mapped on an X server, as a user sees it: the utility against
    // a bare Qt program. Each program is ended once its window is there.
    const QString manager = XDisplay::windowManager();
    auto started = std::make_shared<QProcess>();
    const auto untilMapped = [=](const QString &program) -> Work {
        return [=] {
            QProcessEnvironment env = startEnv;
            env.insert(QStringLiteral("TOLVANE_AUTOQUIT_MS"), QStringLiteral("60000"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), xDisplay ? xDisplay->display : QString());
            started->setProcessEnvironment(env);
            started->start(program, {});
            if (!xDisplay || !xDisplay->ok || !xDisplay->waitForWindow(60000))
                fail(program + QStringLiteral(" mapped no window"));
        };
    };
    const QString mapped = manager.isEmpty() ? QStringLiteral("start to the first window mapped, Xvfb")
                                             : QStringLiteral("start to the first window mapped, Xvfb + %1")
                                                   .arg(QFileInfo(manager).fileName());
    const Work endStarted = [=] {
        started->terminate();
        if (!started->waitForFinished(10000))
            started->kill();
        started->waitForFinished(10000);
        if (xDisplay)
            xDisplay->drain();
    };
    rows.push_back({mapped, QStringLiteral("a bare Qt window with one label"), 1.3,
                    untilMapped(bin + QStringLiteral("/TolvaneUtility")),
                    untilMapped(bin + QStringLiteral("/bench-window")), endStarted,
                    [] { xDisplay = std::make_unique<XDisplay>(); }});
    // How much of that is the libraries alone: the bare window loading every library the
    // utility loads, against the bare window.
    rows.push_back({QStringLiteral("mapped: the bare window with the utility's libraries"),
                    QStringLiteral("a bare Qt window with one label"), 0,
                    untilMapped(bin + QStringLiteral("/bench-window-linked")),
                    untilMapped(bin + QStringLiteral("/bench-window")), endStarted,
                    [] {
                        if (!xDisplay)
                            xDisplay = std::make_unique<XDisplay>();
                    }});

    // The start to a usable window (past the prompt's OK, the wizard's first page shown) with
    // 100 queues and their PPD files, against one cupsGetDests plus the same start with no PPD
    // file: the stale PPDs' check asks the scheduler once, however many queues there are. Each
    // root is started once beforehand, so the runs time every start after the first.
    {
        const int count = 100;
        const QString withQueues = work + QStringLiteral("/start-queues");
        const QString withNone = work + QStringLiteral("/start-none");
        const auto startIn = [=](const QString &root) -> Work {
            return [=] {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("TOLVANE_ROOT"), root);
                ProcessRunner::Options options;
                options.timeoutMs = 120000;
                options.environment = env;
                const auto r = ProcessRunner::run(bin + QStringLiteral("/bench-start"), {}, options);
                if (!r.ok() || !r.output.contains(QLatin1String("page=0 tab=0 panel=0")))
                    fail(QStringLiteral("the start in ") + root + QStringLiteral(" did not reach the wizard: ")
                         + r.output.trimmed());
            };
        };
        rows.push_back({QStringLiteral("start to a usable window, %1 queues").arg(count),
                        QStringLiteral("one cupsGetDests + the start with no PPD file"), 1.3, startIn(withQueues),
                        [=] {
                            cups_dest_t *dests = nullptr;
                            cupsFreeDests(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests), dests);
                            startIn(withNone)();
                        },
                        [] {},
                        [=] {
                            const QString folder = withQueues + QStringLiteral("/Library/Printers/Tolvane/PPDS");
                            QDir().mkpath(folder);
                            QDir().mkpath(withNone);
                            for (int i = 0; i < count; ++i) {
                                const QString queue = QStringLiteral("BenchStart%1").arg(i, 3, 10, QChar(u'0'));
                                QFile file(folder + u'/' + queue + QStringLiteral(".PPD"));
                                if (!file.open(QIODevice::WriteOnly)
                                    || file.write("*QuasiSet0: \"Name=" + queue.toUtf8() + ";\"\r") < 0)
                                    fail(QStringLiteral("could not write ") + file.fileName());
                                run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-v"),
                                                                QStringLiteral("file:///dev/null"), QStringLiteral("-E")});
                            }
                            startIn(withQueues)();
                            startIn(withNone)();
                            if (QDir(folder).entryList(QDir::Files).size() != count)
                                fail(QStringLiteral("the start removed PPD files of live queues"));
                        }});
    }

    // Creating a queue: MakePPD and Installprinter (fake runner) against lpadmin alone.
    rows.push_back({QStringLiteral("create a queue (MakePPD + Installprinter)"),
                    QStringLiteral("lpadmin -P with the same PPD"), 1.3,
                    [] {
                        makePPD();
                        if (!UtilityMod::Installprinter(UtilityMod::kUsb, false))
                            fail(QStringLiteral("Installprinter failed"));
                    },
                    [=] {
                        run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("BenchFloor"),
                                                        QStringLiteral("-v"), QStringLiteral("capture:/x"),
                                                        QStringLiteral("-P"), ppdPath()});
                    },
                    [] {
                        for (const char *queue : {"BenchQueue", "BenchFloor"})
                            ProcessRunner::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QLatin1String(queue)});
                    },
                    [] {
                        useSizes(1);
                        makePPD();
                    }});

    // USB discovery: both backends through GetAvailableUSBPrinters, against running them.
    for (const int lines : {1, 10, 100, 1000}) {
        const QString tusb = work + QStringLiteral("/tusb-%1").arg(lines);
        const QString usb = work + QStringLiteral("/usb-%1").arg(lines);
        writeExecutable(tusb + QStringLiteral(".txt"), deviceLines(lines, "tusb").toUtf8());
        writeExecutable(usb + QStringLiteral(".txt"), deviceLines(lines, "usb").toUtf8());
        writeExecutable(tusb, "#!/bin/sh\nexec cat " + Shell::quote(tusb + QStringLiteral(".txt")).toUtf8() + '\n');
        writeExecutable(usb, "#!/bin/sh\nexec cat " + Shell::quote(usb + QStringLiteral(".txt")).toUtf8() + '\n');
        UtilityMod::UsbBackends backends{tusb, usb, 10000};
        rows.push_back({QStringLiteral("USB discovery, %1 device lines").arg(lines),
                        QStringLiteral("running both backends"), 1.2,
                        [=] {
                            UtilityMod::GetAvailableUSBPrinters(backends);
                            if (UtilityMod::AvailablePrinters->Count() != lines)
                                fail(QStringLiteral("USB discovery found %1 of %2")
                                         .arg(UtilityMod::AvailablePrinters->Count())
                                         .arg(lines));
                        },
                        [=] {
                            run(tusb, {});
                            run(usb, {});
                        }});
    }

    // The PPD writer against writing the same bytes.
    for (const int count : {1, 10, 100, 1000, 3000}) {
        rows.push_back({QStringLiteral("PPD with %1 label sizes").arg(count),
                        QStringLiteral("QSaveFile writing the same bytes"), count == 1000 ? 3.0 : 0,
                        makePPD, saveSameBytes(work), [] {},
                        [=] {
                            useSizes(count);
                            makePPD();
                            readPPDBytes();
                        }});
    }

    // The listing parse grows linearly: 8000 lines against eight times 1000 lines. The eight
    // dictionaries live to the end like the one, so both sides hold as many devices at once.
    const QString tusb1000 = deviceLines(1000, "tusb");
    const QString usb1000 = deviceLines(1000, "usb");
    const QString tusb8000 = deviceLines(8000, "tusb");
    const QString usb8000 = deviceLines(8000, "usb");
    rows.push_back({QStringLiteral("backend listing parse, 8000 lines vs 8 x 1000"),
                    QStringLiteral("8 parses of 1000 lines"), 1.5,
                    [=] {
                        UtilityMod::PrinterDictionary printers;
                        UtilityMod::ReadUSBListings(tusb8000, usb8000, printers);
                    },
                    [=] {
                        std::array<UtilityMod::PrinterDictionary, 8> printers;
                        for (UtilityMod::PrinterDictionary &some : printers)
                            UtilityMod::ReadUSBListings(tusb1000, usb1000, some);
                    }});

    // The Maintenance queue list against the one question it asks the scheduler, put plainly
    // with libcups (CUPS-Get-Printers for every queue's name and description), plus reading
    // the PPD folder: the window waits for it whenever the tab is shown or refreshed.
    for (const int count : {10, 100}) {
        rows.push_back({QStringLiteral("Maintenance queue list, %1 queues").arg(count),
                        QStringLiteral("one CUPS-Get-Printers + reading the PPD folder"), count == 100 ? 2.0 : 0,
                        [=] {
                            int listed = 0;
                            for (const QueueList::Row &row : QueueList::installedQueues())
                                listed += row.queue.startsWith(QLatin1String("BenchList")) ? 1 : 0;
                            if (listed != count)
                                fail(QStringLiteral("the queue list holds %1 of %2 queues").arg(listed).arg(count));
                        },
                        [] {
                            ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
                            static const char *const wanted[] = {"printer-name", "printer-info"};
                            ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                                          nullptr, wanted);
                            ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
                            QDir(UtilityMod::PPDFolder())
                                .entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
                        },
                        [] {},
                        [=] {
                            for (int i = 0; i < count; ++i) {
                                const QString queue = QStringLiteral("BenchList%1").arg(i, 3, 10, QChar(u'0'));
                                const QString ppd = UtilityMod::PPDFolder() + u'/' + queue + QStringLiteral(".PPD");
                                if (QFileInfo::exists(ppd))
                                    continue;
                                QFile file(ppd);
                                if (!file.open(QIODevice::WriteOnly)
                                    || file.write("*QuasiSet0: \"Name=" + queue.toUtf8() + ";\"\r") < 0)
                                    fail(QStringLiteral("could not write ") + ppd);
                                run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-D"),
                                                                QStringLiteral("Desk ") + queue, QStringLiteral("-v"),
                                                                QStringLiteral("file:///dev/null"), QStringLiteral("-E")});
                            }
                        }});
    }

    // The print queue window's reading (lpq in one runner call, the queue's state asked of
    // the scheduler in-process) against lpq -P alone. The jobs are put in through libcups:
    // a thousand lp processes would take minutes.
    for (const int jobs : {10, 100, 1000}) {
        const QString queue = QStringLiteral("BenchJobs%1").arg(jobs);
        const Work window = [=] {
            returneddata *shown = returneddata::instance();
            shown->check(queue, queue);
            if (shown->queuelist->rowCount() != jobs)
                fail(QStringLiteral("the print queue window lists %1 of %2 jobs")
                         .arg(shown->queuelist->rowCount())
                         .arg(jobs));
        };
        rows.push_back({QStringLiteral("print queue window, %1 jobs").arg(jobs), QStringLiteral("lpq -P alone"),
                        jobs == 10 ? 1.5 : jobs == 1000 ? 1.3 : 0, window,
                        [=] { run(QStringLiteral("lpq"), {QStringLiteral("-P"), queue}); },
                        [] {},
                        [=] {
                            run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-v"),
                                                            QStringLiteral("file:///dev/null"), QStringLiteral("-E")});
                            run(QStringLiteral("cupsdisable"), {queue});
                            const QString job = work + QStringLiteral("/job.txt");
                            QFile file(job);
                            if (!file.open(QIODevice::WriteOnly) || file.write("x\n") != 2)
                                fail(QStringLiteral("could not write ") + job);
                            file.close();
                            for (int i = 0; i < jobs; ++i)
                                if (cupsPrintFile(queue.toUtf8().constData(), job.toUtf8().constData(), "x", 0,
                                                  nullptr) == 0) {
                                    fail(QStringLiteral("job %1 on %2: %3")
                                             .arg(i)
                                             .arg(queue, QString::fromUtf8(cupsLastErrorString())));
                                    break;
                                }
                        }});
        // The same reading beside the same two pieces of work without the runner (lpq, then
        // one libcups Get-Printer-Attributes for the queue): what the window adds to them.
        if (jobs != 100)
            rows.push_back({QStringLiteral("print queue window, %1 jobs, beside both").arg(jobs),
                            QStringLiteral("lpq -P, then one Get-Printer-Attributes"), 0, window, [=] {
                                run(QStringLiteral("lpq"), {QStringLiteral("-P"), queue});
                                char uri[HTTP_MAX_URI];
                                httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                                                 ippPort(), "/printers/%s", queue.toUtf8().constData());
                                ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
                                ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
                                static const char *const wanted[] = {"printer-name", "printer-state",
                                                                     "printer-state-change-time",
                                                                     "printer-state-message", "printer-state-reasons"};
                                ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 5,
                                              nullptr, wanted);
                                ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
                            }});
        // Beside lpq as the window runs it, through the administrator runner (a second process
        // start): what the window itself adds.
        if (jobs == 10)
            rows.push_back({QStringLiteral("print queue window, %1 jobs, beside the runner").arg(jobs),
                            QStringLiteral("lpq -P through the administrator runner"), 0, window,
                            [=] { MainMod::doSecureShellString(PrintQueueCommands::commandLine(PrintQueueCommands::Action::ListJobs, queue)); }});
    }

    // A command through the shipped administrator runner against sudo running the same line in
    // a shell: what the runner adds to each administrator command (the name and password
    // checks, the marker, the watch on root's side). As root only, where sudo asks nothing and
    // the runner checks root's password against a shadow file of ours.
    if (getuid() == 0) {
        const QString password = QStringLiteral("bench-password");
        const QString shadow = work + QStringLiteral("/shadow");
        ProcessRunner::Options hash;
        hash.input = password.toUtf8() + '\n';
        const auto made = ProcessRunner::run(
            QStringLiteral("perl"),
            {QStringLiteral("-e"), QStringLiteral("my $p = <STDIN>; chomp $p; print crypt($p, '$6$benchsalt$');")}, hash);
        QFile file(shadow);
        if (!made.ok() || !file.open(QIODevice::WriteOnly) || file.write("root:" + made.output.toUtf8() + ":19000::::::\n") < 0)
            fail(QStringLiteral("could not write ") + shadow);
        file.close();
        ProcessRunner::Options options;
        options.timeoutMs = 60000;
        options.input = password.toUtf8() + '\n';
        options.environment = QProcessEnvironment::systemEnvironment();
        options.environment->insert(QStringLiteral("TOLVANE_RUNNER_SHADOW"), shadow);
        const QString runner = qEnvironmentVariable("TOLVANE_RESOURCES") + QStringLiteral("/secureShA");
        rows.push_back({QStringLiteral("a command through the shipped runner, as root"),
                        QStringLiteral("sudo running the line in a shell"), 0,
                        [=] {
                            const auto r = ProcessRunner::run(runner, {QStringLiteral("true"), QStringLiteral("root"),
                                                                       QStringLiteral("60000")},
                                                              options);
                            if (!r.ok())
                                fail(QStringLiteral("the shipped runner: ") + r.output.trimmed());
                        },
                        [] {
                            run(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("root"),
                                                         QStringLiteral("--"), QStringLiteral("/bin/sh"),
                                                         QStringLiteral("-c"), QStringLiteral("true")});
                        }});
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    // glibc gives freed memory back to the kernel past thresholds that move as the program
    // runs, so whether a row's freed work is given back would depend on the binary's layout.
    // Pinned at the highest values that policy reaches, both sides reuse their pages alike.
    // The bench's own setting: the application leaves the allocator as it is.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    App app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype runsAt = args.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0 && runsAt + 1 < args.size())
        runs = std::max(10, args.at(runsAt + 1).toInt());
    const QString only = args.contains(QStringLiteral("--only")) ? args.at(args.indexOf(QStringLiteral("--only")) + 1)
                                                                 : QString();

    QTemporaryDir work;
    QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    qputenv("TOLVANE_ROOT", work.path().toLocal8Bit());
    QDir().mkpath(work.path() + QStringLiteral("/Library/Printers/Tolvane/PPDS"));
    QDir().mkpath(work.path() + QStringLiteral("/Library/Application Support/Tolvane"));
    QDir().mkpath(work.path() + QStringLiteral("/Library/Printers/Tolvane/Filters"));
    QDir().mkpath(work.path() + QStringLiteral("/start-root"));

    // The state after start-up, with the fixture credentials held.
    app.Event_Open();
    UtilityMod::SetPrintSetDefaults();
    writeExecutable(work.path() + QStringLiteral("/Library/Printers/Tolvane/Filters/") + UtilityMod::rasterName,
                    "#!/bin/sh\nexec cat\n");
    const passwd *pw = getpwuid(getuid());
    app.userName = app.currentUser = QString::fromLocal8Bit(pw ? pw->pw_name : "root");
    app.userPass = qEnvironmentVariable("TOLVANE_FAKE_PASSWORD", QStringLiteral("fixture-password"));
    Notifier::setHandler([](const Notifier::Shown &shown) {
        fail(QStringLiteral("message: ") + shown.text);
        return 0;
    });
    UtilityMod::printerVars.set(QStringLiteral("Connection"), "USB");
    UtilityMod::printerVars.set(QStringLiteral("Address"), "Capture");
    UtilityMod::printerVars.set(QStringLiteral("Location"), "Bench");
    UtilityMod::printerVars.set(QStringLiteral("Name"), "BenchQueue");
    UtilityMod::printerVars.set(QStringLiteral("Backend"), "capture:/x");

    std::printf("%-52s %10s %10s %9s  %-8s\n", "work (median of runs, ms)", "ours", "floor", "ratio", "goal");
    bool allMet = true;
    for (const Row &row : rows(work.path(), QCoreApplication::applicationDirPath())) {
        if (!only.isEmpty() && !row.name.contains(only, Qt::CaseInsensitive))
            continue;
        allMet = measure(row) && allMet;
    }
    std::printf("runs per side: %d\n", runs);
    if (failed)
        return 2;
    return allMet ? 0 : 1;
}
