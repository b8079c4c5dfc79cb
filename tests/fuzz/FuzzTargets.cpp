#include "FuzzTargets.h"

#include "DocumentShape.h"
#include "LoopbackHttpServer.h"
#include "ThreadTime.h"
#include "TrialPictures.h"

#include "discovery/AvailablePrinters.h"
#include "discovery/BonjourDiscovery.h"
#include "discovery/SharedPrinterQuery.h"
#include "discovery/UsbDiscovery.h"
#include "guide/HTMLViewer.h"
#include "guide/LayoutTrial.h"
#include "guide/PageBounds.h"
#include "guide/WebInstructions.h"
#include "maintenance/MaintenanceRules.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/QueueStatus.h"
#include "maintenance/SettingsExport.h"
#include "platform/Notifier.h"
#include "settings/HelperMod.h"
#include "settings/LabelSize.h"
#include "settings/PPDWriter.h"
#include "settings/QuasiSets.h"
#include "settings/UtilityMod.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QPixmap>
#include <QTextDocument>

#include <cmath>
#include <cstdlib>

namespace FuzzTargets {
namespace {

// Every size read back lies within the label limit and its keyword's numbers fit.
QString checkSizes()
{
    const qint32 maxPoints = HelperMod::mmToPx(LabelSize::kMaxMM);
    for (const LabelSizeRef &size : std::as_const(UtilityMod::sizes)) {
        const qint32 w = HelperMod::InchesToPx(size->WidthInches());
        const qint32 h = HelperMod::InchesToPx(size->HeightInches());
        if (w < 0 || h < 0 || w > maxPoints || h > maxPoints)
            return QStringLiteral("size %1 out of range: %2 x %3 points").arg(size->Name).arg(w).arg(h);
    }
    const qint32 index = UtilityMod::defaultSizeIndex;
    if (index < -1 || index >= UtilityMod::sizes.size())
        return QStringLiteral("default size index %1 outside the %2 sizes").arg(index).arg(UtilityMod::sizes.size());
    return {};
}

// A record the writer accepts reads back as the same texts.
QString checkRoundTrip()
{
    SettingsRecord record = UtilityMod::printerVars;
    record.remove(QString());
    if (!QuasiSets::problem(record).isEmpty())
        return {};
    SettingsRecord back;
    QuasiSets::read(QuasiSets::make(record), back);
    back.remove(QString());
    if (back.count() != record.count())
        return QStringLiteral("round trip kept %1 of %2 settings").arg(back.count()).arg(record.count());
    for (qsizetype i = 0; i < record.count(); ++i)
        if (back.text(record.key(i)) != record.text(record.key(i)))
            return QStringLiteral("setting %1 changed in the round trip").arg(record.key(i));
    return {};
}

void startState()
{
    UtilityMod::eol = QStringLiteral("\r");
    UtilityMod::spe = QStringLiteral("\"");
    // The reader merges into the record the utility holds, which always has its defaults.
    UtilityMod::SetDriverType();
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = -1;
}

// Counts the messages told to the user while it lives.
class CountedMessages
{
public:
    CountedMessages()
    {
        Notifier::setHandler([this](const Notifier::Shown &) { return ++count, 0; });
    }
    ~CountedMessages() { Notifier::setHandler(nullptr); }
    CountedMessages(const CountedMessages &) = delete;
    CountedMessages &operator=(const CountedMessages &) = delete;

    int count = 0;
};

// The named settings of a record, in order. The empty piece after a chunk's last ";" reads
// as a setting without a name, which no writer writes: where it stands is no setting's.
QList<std::pair<QString, QString>> namedSettings(const SettingsRecord &record)
{
    QList<std::pair<QString, QString>> pairs;
    for (qsizetype i = 0; i < record.count(); ++i)
        if (!record.key(i).isEmpty())
            pairs.append({record.key(i), record.text(record.key(i))});
    return pairs;
}

QString run(const QByteArray &data, bool fromSettingsFile)
{
    Notifier::setHandler([](const Notifier::Shown &) { return 0; });
    startState();
    // An empty text would mean "read the queue's PPD" to the reader.
    const QString text = QString::fromUtf8(data);
    if (text.isEmpty())
        return {};
    QueueSettingsReader::getprinteroptions(QString(), text, fromSettingsFile);
    QString broken = checkSizes();
    if (broken.isEmpty())
        broken = checkRoundTrip();
    Notifier::setHandler(nullptr);
    return broken;
}

} // namespace

QString settingsReader(const QByteArray &data)
{
    return run(data, false);
}

QString sizeLines(const QByteArray &data)
{
    return run(data, true);
}

QString settingsFile(const QByteArray &data)
{
    const CountedMessages messages;
    startState();
    if (SettingsExport::importSettings(QStringLiteral("fuzz.PPrf"), data) != 0)
        return {};
    if (messages.count != 0)
        return QStringLiteral("an import that was taken told the user something");
    const SettingsRecord record = UtilityMod::printerVars;
    const QList<LabelSizeRef> sizes = UtilityMod::sizes;
    const QByteArray exported = SettingsExport::exportText().toUtf8();

    // Into a state holding something else.
    UtilityMod::printerVars.set(QStringLiteral("Location"), QStringLiteral("earlier"));
    UtilityMod::sizes = {std::make_shared<LabelSize>(QStringLiteral("earlier"), 2.0, 1.0, false)};
    UtilityMod::defaultSizeIndex = 0;
    if (const auto problem = SettingsExport::importProblem(QStringLiteral("fuzz.PPrf"), exported))
        return QStringLiteral("the export of a file taken is refused: ") + *problem;
    if (SettingsExport::importSettings(QStringLiteral("fuzz.PPrf"), exported) != 0)
        return QStringLiteral("the export of a file taken is not loaded");
    // The file holds texts: a flag or number of the defaults comes back as its text.
    const auto before = namedSettings(record);
    const auto back = namedSettings(UtilityMod::printerVars);
    if (back.size() != before.size())
        return QStringLiteral("round trip kept %1 of %2 settings").arg(back.size()).arg(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        if (back.at(i) != before.at(i))
            return QStringLiteral("setting %1 changed in the round trip").arg(before.at(i).first);
    if (UtilityMod::sizes.size() != sizes.size())
        return QStringLiteral("round trip kept %1 of %2 sizes").arg(UtilityMod::sizes.size()).arg(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const LabelSize &a = *sizes.at(i);
        const LabelSize &b = *UtilityMod::sizes.at(i);
        if (a.Name != b.Name || a.WidthInches() != b.WidthInches() || a.HeightInches() != b.HeightInches())
            return QStringLiteral("size %1 changed in the round trip").arg(a.Name);
    }
    if (UtilityMod::defaultSizeIndex != -1)
        return QStringLiteral("an import chose a default size");
    if (SettingsExport::exportText().toUtf8() != exported)
        return QStringLiteral("the second export differs from the first");
    return checkSizes();
}

namespace {

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Every entry of the dictionary is whole: stored under its key, with a name and location
// of one line.
QString checkDevices(const UtilityMod::PrinterDictionary &printers)
{
    for (const UtilityMod::AvailablePrinterPtr &printer : printers.Values()) {
        if (!printer)
            return QStringLiteral("a device without an entry");
        if (hasLineBreak(printer->Name) || hasLineBreak(printer->Location))
            return QStringLiteral("device %1 has a name or location of more than one line").arg(printer->Name);
    }
    return {};
}

} // namespace

QString queueReplies(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    const qsizetype end = text.indexOf(u'\n');
    const QString queue = end < 0 ? text : text.left(end);
    const QString reply = end < 0 ? QString() : text.mid(end + 1);

    if (const auto lpq = QueueStatus::readLpq(reply, queue)) {
        if (lpq->headings.size() != 5)
            return QStringLiteral("%1 column headings").arg(lpq->headings.size());
        if (hasLineBreak(lpq->statusLine))
            return QStringLiteral("a status line of more than one line");
        for (const QStringList &job : lpq->jobs) {
            if (job.size() != 5)
                return QStringLiteral("a job row of %1 cells").arg(job.size());
            for (const QString &cell : job)
                if (hasLineBreak(cell))
                    return QStringLiteral("a job cell of more than one line");
        }
    } else if (!reply.isEmpty()) {
        return QStringLiteral("no lpq report for a reply");
    }

    const QString info = Maintenance::printerInfo(reply);
    if (info.size() > reply.size())
        return QStringLiteral("a description longer than the output");
    return {};
}

QString deviceListings(const QByteArray &data)
{
    const qsizetype nul = data.indexOf('\0');
    const QString tusb = QString::fromUtf8(nul < 0 ? data : data.left(nul));
    const QString usb = nul < 0 ? QString() : QString::fromUtf8(data.mid(nul + 1));

    UtilityMod::PrinterDictionary usbPrinters;
    UtilityMod::ReadUSBListings(tusb, usb, usbPrinters);
    if (QString broken = checkDevices(usbPrinters); !broken.isEmpty())
        return broken;

    UtilityMod::PrinterDictionary bonjour;
    UtilityMod::ReadBonjourListing(QString::fromUtf8(data), bonjour);
    if (QString broken = checkDevices(bonjour); !broken.isEmpty())
        return broken;
    // A Bonjour line is any line that names "dnssd:"; its URI's scheme is checked where a
    // row is installed, not here.
    for (const UtilityMod::AvailablePrinterPtr &printer : bonjour.Values()) {
        if (hasControl(printer->Name) || hasControl(printer->Location))
            return QStringLiteral("a dnssd name or location with a control character");
    }
    return {};
}

QString sharedPrinterAnswer(const QByteArray &data)
{
    for (const QString &host : {QStringLiteral("192.0.2.7"), QStringLiteral("[2001:db8::7]")}) {
        for (const int room : {UtilityMod::kMaxBrevanPrintersPerRun, 2}) {
            UtilityMod::PrinterDictionary printers;
            int added = -1;
            const bool read = UtilityMod::ParseBrevanPrinters(data, host, 6632, printers, room, &added);
            if (!read && printers.Count() != 0)
                return QStringLiteral("a refused answer added %1 devices").arg(printers.Count());
            if (read && added != printers.Count())
                return QStringLiteral("%1 devices added, %2 told").arg(printers.Count()).arg(added);
            if (printers.Count() > std::min(room, UtilityMod::kMaxBrevanEntriesPerAnswer))
                return QStringLiteral("%1 devices from one answer").arg(printers.Count());
            const QString prefix = QStringLiteral("socket://") + host + QStringLiteral(":6632/");
            for (const UtilityMod::AvailablePrinterPtr &printer : printers.Values()) {
                if (!printer->BrevanBackend.startsWith(prefix))
                    return QStringLiteral("a shared device on %1").arg(printer->BrevanBackend);
                if (hasControl(printer->Name) || hasControl(printer->Location))
                    return QStringLiteral("a shared device name or location with a control character");
            }
            if (QString broken = checkDevices(printers); !broken.isEmpty())
                return broken;
        }
    }
    return {};
}

QString instructionsJson(const QByteArray &data)
{
    const QString folder = QStringLiteral("fuzz");
    const auto guide = WebInstructions::readGuide(data, folder);
    if (const QString *error = std::get_if<QString>(&guide)) {
        if (!error->startsWith(QStringLiteral("main.json of fuzz: ")))
            return QStringLiteral("an error that does not name the guide: ") + *error;
        return {};
    }
    if (data.size() > WebInstructions::kMaxGuideBytes)
        return QStringLiteral("a guide of %1 bytes").arg(data.size());
    const QList<WebInstructions::Step> &steps = std::get<WebInstructions::Guide>(guide).steps;
    if (steps.size() > WebInstructions::kMaxSteps)
        return QStringLiteral("a guide of %1 steps").arg(steps.size());
    // A picture is stored under its two names in the guide's folder: neither may lead out.
    for (const WebInstructions::Step &step : steps) {
        const std::optional<QStringList> names = WebInstructions::pictureNames(step.image);
        if (!names)
            continue;
        if (names->size() != 2)
            return QStringLiteral("picture %1 gives %2 names").arg(step.image).arg(names->size());
        for (const QString &name : *names) {
            if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
                return QStringLiteral("picture %1 leads out of its folder").arg(step.image);
        }
    }
    return {};
}

namespace {

// The settings file the import reads, in the export's form, of the fuzzed settings and sizes.
QByteArray settingsFileOf(const QByteArray &data)
{
    const QList<QByteArray> lines = data.split('\n');
    QByteArray file;
    qsizetype i = 0;
    for (int n = 0; i < lines.size() && !lines.at(i).isEmpty(); ++i, ++n)
        file += "*QuasiSet" + QByteArray::number(n) + ": \"" + lines.at(i) + ";\"\r";
    file += "\r\r";
    for (++i; i < lines.size(); ++i)
        file += lines.at(i) + '\r';
    return file;
}

// The first line of the bytes longer than a PPD line may be; empty when none is.
QByteArray longLine(const QByteArray &bytes)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (i - start > QuasiSets::kMaxLineBytes)
            return bytes.sliced(start, i - start);
        start = i + 1;
    }
    return {};
}

// The first option of the PPD that offers a choice twice (choice names are matched without
// letter case, as PPD readers look them up) or whose default is none of its choices.
QString optionChoicesFault(const QByteArray &ppd)
{
    QString option;   // the option of the open *OpenUI group
    QStringList choices;
    QString defaultChoice;
    // CR and LF both end a line (the template's lines end in LF, the filled-in ones in CR).
    for (const QByteArray &bytes : QByteArray(ppd).replace('\r', '\n').split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (line.startsWith(QLatin1String("*OpenUI *"))) {
            option = line.mid(9).section(u'/', 0, 0).section(u':', 0, 0);
            choices.clear();
            defaultChoice.clear();
        } else if (line.startsWith(QLatin1String("*CloseUI"))) {
            if (!option.isEmpty() && !defaultChoice.isEmpty() && !choices.contains(defaultChoice, Qt::CaseInsensitive))
                return QStringLiteral("option %1 defaults to %2, which it does not offer").arg(option, defaultChoice);
            option.clear();
        } else if (!option.isEmpty() && line.startsWith(QLatin1String("*Default") + option + u':')) {
            defaultChoice = line.section(u':', 1).trimmed();
        } else if (!option.isEmpty() && line.startsWith(u'*' + option + u' ')) {
            const QString choice = line.mid(option.size() + 2).section(u'/', 0, 0).section(u':', 0, 0);
            if (choices.contains(choice, Qt::CaseInsensitive))
                return QStringLiteral("option %1 offers choice %2 twice").arg(option, choice);
            choices << choice;
        }
    }
    return {};
}

// What Qt's rich text reads of the cutter's page, measured against the bounds.
// The root the PPDs are written under, emptied for each input; TOLVANE_ROOT points at it
// while the writer runs.
class PpdRoot
{
public:
    PpdRoot()
        : m_previous(qgetenv("TOLVANE_ROOT"))
        , m_had(qEnvironmentVariableIsSet("TOLVANE_ROOT"))
    {
        static QTemporaryDir dir;
        qputenv("TOLVANE_ROOT", dir.path().toLocal8Bit());
        QDir(UtilityMod::PPDFolder()).removeRecursively();
        QDir().mkpath(UtilityMod::PPDFolder());
    }
    ~PpdRoot()
    {
        if (m_had)
            qputenv("TOLVANE_ROOT", m_previous);
        else
            qunsetenv("TOLVANE_ROOT");
    }

private:
    QByteArray m_previous;
    bool m_had;
};

} // namespace

QString ppdWriter(const QByteArray &data)
{
    CountedMessages messages;
    startState();
    if (SettingsExport::importSettings(QStringLiteral("fuzz.PPrf"), settingsFileOf(data)) != 0)
        return {};
    if (!x_zpl::loaded) {
        QFile file(QStringLiteral(TOLVANE_FUZZ_PPD_TEMPLATE));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("the PPD template cannot be read");
        x_zpl::permaText = QString::fromUtf8(file.readAll());
        x_zpl::loaded = true;
    }

    const PpdRoot root;
    const SettingsRecord record = UtilityMod::printerVars;
    messages.count = 0;
    if (!UtilityMod::MakePPD([](const QString &) {})) {
        if (messages.count == 0)
            return QStringLiteral("the writer refused the record without telling why");
        if (!QDir(UtilityMod::PPDFolder()).isEmpty())
            return QStringLiteral("a refused record left a file in the PPD folder");
        return {};
    }
    if (messages.count != 0)
        return QStringLiteral("a PPD written told the user something");
    QFile ppd(UtilityMod::printerVars.text(QStringLiteral("PPDLoc")));
    if (!ppd.open(QIODevice::ReadOnly))
        return QStringLiteral("no PPD at the path the writer stored");
    const QByteArray bytes = ppd.readAll();
    if (const QByteArray line = longLine(bytes); !line.isEmpty())
        return QStringLiteral("a PPD line of %1 bytes: %2").arg(line.size()).arg(QString::fromUtf8(line.left(80)));
    if (const QString fault = optionChoicesFault(bytes); !fault.isEmpty())
        return fault;
    SettingsRecord back;
    QuasiSets::read(QString::fromUtf8(bytes), back);
    const auto before = namedSettings(record);
    const auto after = namedSettings(back);
    if (after.size() != before.size())
        return QStringLiteral("the PPD stores %1 of %2 settings").arg(after.size()).arg(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        if (after.at(i) != before.at(i))
            return QStringLiteral("setting %1 changed in the PPD").arg(before.at(i).first);
    return {};
}

// The viewer kept from input to input, as the guide keeps it from page to page: its trial
// program starts once.
struct ServedViewer {
    TestSupport::LoopbackHttpServer server;
    HTMLViewer viewer;

    ServedViewer()
    {
        viewer.CancelLoad = [](const QUrl &) { return false; };
        // Not shown: a window left at the end would outlive the application that ends it.
        viewer.resize(600, 400);
    }
};

// Why the viewer refuses a page that runs over its trial's budget or limits.
const QStringList kTrialBounds = {QStringLiteral("it takes too long to lay out"),
                                  QStringLiteral("it needs more memory or processor time than a help page may take")};

// The page loaded by the viewer from a server in this process, with `picture` served at
// every address of the page's host that it shows a picture from: shown, or refused for its
// trial's time or memory, and a picture shown is the picture its bytes decode to, within the
// page's pixels.
QString servedPage(const QByteArray &html, const QByteArray &picture)
{
    static ServedViewer *served = [] {
        // Gone before the application, when that outlives this (libFuzzer's does); else left
        // to the end of the process.
        std::atexit([] {
            if (QCoreApplication::instance())
                delete served;
        });
        return new ServedViewer;
    }();
    const QUrl address(served->server.base() + QStringLiteral("/help/page.html"));
    served->server.route(address.path(), TestSupport::LoopbackHttpServer::page(html));
    QHash<QUrl, int> uses;
    for (const QString &source : PageBounds::bound(QString::fromUtf8(html)).pictures) {
        const QUrl at = address.resolved(QUrl(source));
        if (at.scheme() == address.scheme() && at.host() == address.host() && at.port() == address.port()) {
            served->server.route(at.path(), TestSupport::LoopbackHttpServer::page(picture, "image/png"));
            ++uses[at.adjusted(QUrl::RemoveFragment)];
        }
    }
    HTMLViewer &viewer = served->viewer;
    bool shown = false;
    bool over = false;
    QString why;
    QObject context;
    QObject::connect(&viewer, &HTMLViewer::pageLoaded, &context, [&] { shown = over = true; });
    QObject::connect(&viewer, &HTMLViewer::loadFailed, &context, [&](const QUrl &, const QString &failure) {
        why = failure;
        over = true;
    });
    viewer.LoadURL(address.toString());
    const QDeadlineTimer deadline(30000);
    while (!over && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!over)
        return QStringLiteral("the page was neither shown nor refused within 30 s");
    // A page may be refused for the time or memory it takes, not because the trial program
    // broke down over a picture (an answer the viewer does not take, a crash).
    if (!shown)
        return kTrialBounds.contains(why) ? QString() : QStringLiteral("the page was refused: %1").arg(why);
    qint64 unused = 0;
    const QImage decoded = TestSupport::decodePicture(picture, unused);
    const QImage expected = QPixmap::fromImage(decoded).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 pixels = 0;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        const QVariant resource = viewer.document()->resource(QTextDocument::ImageResource, it.key());
        const QImage image = resource.value<QImage>();
        if (image.isNull() || image.cacheKey() == HTMLViewer::notShown().cacheKey())
            continue;
        if (decoded.isNull())
            return QStringLiteral("a picture shown that does not decode here");
        if (image.convertToFormat(QImage::Format_ARGB32) != expected)
            return QStringLiteral("a picture shown with other pixels than its bytes decode to");
        pixels += qint64(it.value()) * image.width() * image.height();
    }
    if (pixels > PageBounds::kMaxPagePixels)
        return QStringLiteral("%1 pixels of pictures shown").arg(pixels);
    return {};
}

QString htmlPage(const QByteArray &input)
{
    // The page, then after a null byte the picture it shows.
    const qsizetype end = input.indexOf('\0');
    const QByteArray data = end < 0 ? input : input.left(end);
    const QByteArray picture = end < 0 ? QByteArray() : input.mid(end + 1);
    const PageBounds::Page page = PageBounds::bound(QString::fromUtf8(data));
    if (page.pictures.size() > PageBounds::kMaxPictures)
        return QStringLiteral("%1 pictures passed on").arg(page.pictures.size());
    for (const QString &source : page.pictures)
        if (source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            return QStringLiteral("a picture given in the page passed on");
    if (page.cut != page.html.endsWith(PageBounds::cutNoteHtml()))
        return QStringLiteral("the note does not say whether the page was cut");
    // Set, laid out and painted by the viewer itself, so its pictures come only from what it
    // fetched (none here) and never from a file or the address.
    HTMLViewer viewer;
    viewer.resize(600, 400);
    viewer.show();
    const auto setLaidOutPainted = [&] {
        const qint64 before = threadProcessorMs();
        viewer.setHtml(page.html);
        (void)viewer.document()->documentLayout()->documentSize();
        (void)viewer.grab();
        return threadProcessorMs() - before;
    };
    qint64 took = setLaidOutPainted();
    // The first page of a script loads its fallback fonts (a cold font cache can cost seconds),
    // once per process: a slow first setting is timed again.
    if (took > 4 * TrialBudget().processorMs)
        took = setLaidOutPainted();
    const qreal height = viewer.document()->documentLayout()->documentSize().height();
    // The viewer refuses a page its trial takes longer over; four times that here, where the
    // sanitizers slow down the utility's own code and the corpus runs beside the other tests
    // (the shapes this catches cost minutes).
    if (took > 4 * TrialBudget().processorMs)
        return QStringLiteral("%1 ms of processor time to set, lay out and paint").arg(took);
    if (!(height > 0 && std::isfinite(height)))
        return QStringLiteral("laid out %1 high").arg(height);
    const QTextDocument &document = *viewer.document();
    const DocumentShape shape = shapeOf(document);
    if (shape.tableDepth > PageBounds::kMaxTableDepth)
        return QStringLiteral("tables %1 deep").arg(shape.tableDepth);
    if (shape.largestSpan > PageBounds::kMaxSpan)
        return QStringLiteral("a cell spanning %1").arg(shape.largestSpan);
    if (shape.spanCells > PageBounds::kMaxSpanCells)
        return QStringLiteral("spans adding %1 grid cells").arg(shape.spanCells);
    if (shape.widestTable > PageBounds::kMaxColumns)
        return QStringLiteral("a table %1 columns wide").arg(shape.widestTable);
    if (shape.cells > PageBounds::kMaxCells)
        return QStringLiteral("%1 table cells laid out").arg(shape.cells);
    if (shape.longestList > PageBounds::kMaxListItems)
        return QStringLiteral("a list of %1 items").arg(shape.longestList);
    if (!shape.fontSet.isEmpty())
        return QStringLiteral("a font set by the page: %1").arg(shape.fontSet);
    if (shape.pictures > PageBounds::kMaxPictures)
        return QStringLiteral("%1 pictures in the document").arg(shape.pictures);
    if (!shape.dataPicture.isEmpty())
        return QStringLiteral("a picture given in the page: %1").arg(shape.dataPicture.left(80));
    // Each character of text, a break every kMaxWord of them, a block per tag, and the note.
    const qint64 most = PageBounds::kMaxText + PageBounds::kMaxText / PageBounds::kMaxWord + PageBounds::kMaxElements
                        + PageBounds::cutNoteHtml().size() + 2;
    if (document.characterCount() > most)
        return QStringLiteral("%1 characters laid out").arg(document.characterCount());
    return servedPage(data, picture);
}

} // namespace FuzzTargets
