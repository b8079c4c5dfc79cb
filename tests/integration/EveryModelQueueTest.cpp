// Every model of the catalogue, and the record of defaults, made into queues on the private
// cupsd as the wizard and the Maintenance tab make them: the PPD of the wizard's answers, the
// same with the defaults of every range at their lowest, between and highest, and what the
// advanced settings dialog's Save makes of each, untouched and with each control changed.
// Every PPD passes cupstestppd with no FAIL (which also runs the code of each default choice
// as the raster filters do); the utility's test label (a JPEG) and a one-page PDF printed to
// a queue made from each of them reach the capture backend with no filter error; Save
// untouched writes the same bytes. Test on each model's queue ends in the question.
//
// The models are shared out among a few test cases, which CTest runs side by side; within
// one, a few queues are made again from one PPD after another and print in batches.
#include "../install/InstallFixture.h"

#include "Artifacts.h"

#include "admin/DriverMod.h"
#include "app/Window1.h"
#include "install/InstallAnswers.h"
#include "install/InstallingPage.h"
#include "install/TestLabel.h"
#include "maintenance/MaintenanceTab.h"
#include "maintenance/QueueList.h"
#include "maintenance/QueueSettingsReader.h"
#include "maintenance/advancedSettings.h"
#include "platform/Modifiers.h"
#include "widgets/GridDisplayListbox.h"
#include "widgets/SegmentedControl.h"
#include "wizard/ModelChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cups/cups.h>

#include <functional>
#include <thread>
#include <tuple>

namespace {

using UtilityMod::printerVars;

constexpr int kShards = 4;
// Queues one shard makes again for each batch of PPDs.
constexpr int kQueues = 16;
// Threads that put the requests of a batch.
constexpr int kThreads = 4;
const char kSize[] = "Label 2 x 1 inches 50.8 x 25.4 mm";

// The models of one shard; the record of defaults (no model) goes with the last.
QList<PrinterModelRef> modelsOf(int shard)
{
    UtilityMod::GetPrinterModels();
    QList<PrinterModelRef> all = UtilityMod::printerModels;
    all << nullptr;
    QList<PrinterModelRef> out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i % kShards == shard)
            out << all.at(i);
    }
    return out;
}

QString modelName(const PrinterModelRef &model)
{
    return model ? model->Model : QStringLiteral("(defaults)");
}

// The record of the wizard's answers for a model (none: the record of defaults), with one
// label size.
void answerWizard(const PrinterModelRef &model, const QString &name)
{
    UtilityMod::SetPrintSetDefaults();
    UtilityMod::sizes.clear();
    UtilityMod::defaultSizeIndex = -1;
    UtilityMod::sizes.append(std::make_shared<LabelSize>(kSize, 2, 1, false));
    printerVars.set("Connection", "USB");
    if (model)
        ModelChoice::accept(printerVars, *model, {App::instance()->driverType, QString(), {}, {}});
    printerVars.set("Name", name);
    printerVars.set("Location", "Bench");
}

// The defaults of the five ranges at their lowest (0), a whole number between (1) or their
// highest (2).
void rangesAt(int position)
{
    static const char *const ranges[][3] = {{"minHeat", "defHeat", "maxHeat"},
                                            {"minSpeed", "defSpeed", "maxSpeed"},
                                            {"minGap", "defGap", "maxGap"},
                                            {"minBarOff", "defBarOff", "maxBarOff"},
                                            {"minBlackMark", "defBlackMark", "maxBlackMark"}};
    for (const auto &range : ranges) {
        const QString low = printerVars.text(range[0]);
        const QString high = printerVars.text(range[2]);
        const QString between = QString::number((printerVars.integer(range[0]) + printerVars.integer(range[2])) / 2);
        printerVars.set(range[1], position == 0 ? low : position == 1 ? between : high);
    }
}

// A slider moved to the end of its range it is not at; false when the range is one value.
bool otherEnd(QSlider *s)
{
    if (s->minimum() == s->maximum())
        return false;
    s->setValue(s->value() == s->maximum() ? s->minimum() : s->maximum());
    return true;
}

bool otherRow(QComboBox *popup)
{
    if (popup->isHidden() || popup->count() < 2)
        return false;
    popup->setCurrentIndex(popup->currentIndex() == 0 ? popup->count() - 1 : 0);
    return true;
}

bool toggle(QCheckBox *box)
{
    box->setChecked(!box->isChecked());
    return true;
}

// Each control of the dialog changed as a user would; false where the control cannot change.
const struct {
    const char *name;
    std::function<bool(advancedSettings *)> change;
} kChanges[] = {
    {"print method", [](advancedSettings *d) { return otherRow(d->ThermalTransfer); }},
    {"darkness", [](advancedSettings *d) { return otherEnd(d->darknessSlider); }},
    {"print speed", [](advancedSettings *d) { return otherEnd(d->speedSlider); }},
    {"edge sensing",
     [](advancedSettings *d) {
         d->edgePop->setCurrentIndex(d->edgePop->currentIndex() == 3 ? 0 : 3);
         return true;
     }},
    {"label gap", [](advancedSettings *d) { return otherEnd(d->gapSlider); }},
    {"bar offset", [](advancedSettings *d) { return otherEnd(d->barOffSlider); }},
    {"cutter", [](advancedSettings *d) { return toggle(d->cutterCheck); }},
    {"cutter every 5",
     [](advancedSettings *d) {
         d->cutterCheck->setChecked(true);
         d->cutterCombo->setEditText("5");
         return true;
     }},
    {"cutter at the end of the job",
     [](advancedSettings *d) {
         d->cutterCheck->setChecked(true);
         d->cutterCombo->setCurrentIndex(1);
         return true;
     }},
    {"peeler", [](advancedSettings *d) { return toggle(d->peelCheck); }},
    {"rewinder", [](advancedSettings *d) { return toggle(d->rewinderCheck); }},
    {"peel or rewind",
     [](advancedSettings *d) {
         const int last = d->peelRewSeg->segmentCount() - 1;
         if (last < 1)
             return false;
         d->peelRewSeg->segment(last)->click();
         return true;
     }},
    {"print reverse", [](advancedSettings *d) { return otherRow(d->revPop); }},
    {"orientation", [](advancedSettings *d) { return otherRow(d->oriPop); }},
    {"dithering", [](advancedSettings *d) { return otherRow(d->ditherPop); }},
    {"dark threshold", [](advancedSettings *d) { return otherEnd(d->darkThreshSlider); }},
    {"out of paper", [](advancedSettings *d) { return toggle(d->oOPCheck); }},
    {"printer offsets",
     [](advancedSettings *d) {
         if (d->offTopFld->isHidden())
             return false;
         d->offTopFld->setText("1.5");
         d->offLeftFld->setText("-2");
         return true;
     }},
};

// --- The private cupsd, in process ------------------------------------------------------------

// Makes queue `name`, or makes it again, from a PPD, on the capture backend writing into
// `folder`; a job whose filters fail is aborted and the queue goes on.
QString putQueue(const QString &name, const QString &description, const QString &ppd, const QString &folder)
{
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    const QByteArray uri = "ipp://localhost/printers/" + name.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, ("capture://" + folder).toUtf8().constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, description.toUtf8().constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-error-policy", nullptr, "abort-job");
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippDelete(cupsDoFileRequest(CUPS_HTTP_DEFAULT, request, "/admin/", ppd.toLocal8Bit().constData()));
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? QString::fromUtf8(cupsLastErrorString()) : QString();
}

void deleteQueue(const QString &name)
{
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
    const QByteArray uri = "ipp://localhost/printers/" + name.toUtf8();
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
}

// The job's id; 0 when the scheduler refused it.
int printFile(const QString &queue, const QString &file, const QList<std::pair<QString, QString>> &options)
{
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &list);
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), file.toLocal8Bit().constData(),
                                  "table", count, list);
    cupsFreeOptions(count, list);
    return id;
}

// A job's state as the scheduler has it, 0 when it does not know the job. Asked job by job:
// a listing of every job grows with all the suite has printed.
int jobState(int id)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    const int value = state ? ippGetInteger(state, 0) : 0;
    ippDelete(response);
    return value;
}

// The states of the jobs, once none of them is waiting or printing any more.
QMap<int, int> finalStates(const QList<int> &ids)
{
    QMap<int, int> states;
    QList<int> open = ids;
    QElapsedTimer timer;
    timer.start();
    while (!open.isEmpty() && timer.elapsed() < 300000) {
        for (auto it = open.begin(); it != open.end();) {
            const int state = jobState(*it);
            states.insert(*it, state);
            it = state > IPP_JSTATE_STOPPED ? open.erase(it) : it + 1;
        }
        if (!open.isEmpty())
            QTest::qWait(50);
    }
    return states;
}

// The scheduler's error lines about each job.
QMap<int, QStringList> errorsOf(const QList<int> &jobs)
{
    QMap<int, QStringList> out;
    static const QRegularExpression job(QStringLiteral(R"(\[Job (\d+)\] )"));
    const QString log = QString::fromUtf8(TestSupport::readFile(TestSupport::cupsDir() + "/log/error_log"));
    for (const QString &line : log.split(u'\n')) {
        if (!line.startsWith(QLatin1String("E ")))
            continue;
        const auto m = job.match(line);
        if (m.hasMatch() && jobs.contains(m.captured(1).toInt()))
            out[m.captured(1).toInt()] << line;
    }
    return out;
}

// --- The table ------------------------------------------------------------------------------

class EveryModel : public InstallFixture, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
        ASSERT_TRUE(made.isValid());
    }

    void TearDown() override
    {
        for (const QString &queue : std::as_const(queues))
            deleteQueue(queue);
        queues.clear();
        Modifiers::setForTesting(std::nullopt);
        InstallFixture::TearDown();
    }

    QString queueName(int slot) const { return QStringLiteral("TvTable%1x%2").arg(GetParam()).arg(slot); }

    // The PPD just written, kept under a name of its own.
    QString keep(const QString &what)
    {
        const QString copy = made.filePath(QStringLiteral("%1.ppd").arg(ppds.size()));
        EXPECT_TRUE(QFile::copy(printerVars.text("PPDLoc"), copy)) << what.toStdString();
        ppds.append({what, copy, printerVars.text("DPI"), printerVars.text("PPDLoc")});
        return copy;
    }

    // Reads a stored PPD back as "Adjust Default Settings" does after start-up, opens the
    // dialog, lets `change` work on it (none: nothing touched) and saves; writes the PPD
    // unless the control could not change.
    bool adjust(const QString &stored, const std::function<bool(advancedSettings *)> &change)
    {
        UtilityMod::SetPrintSetDefaults();
        // The tab reads a queue's PPD where it was written, and the reader keeps that place.
        QString place = stored;
        for (const Made &m : ppds)
            if (m.file == stored)
                place = m.written;
        if (place != stored) {
            QFile::remove(place);
            EXPECT_TRUE(QFile::copy(stored, place)) << place.toStdString();
        }
        EXPECT_EQ(QueueSettingsReader::loadPPD(place), 0) << stored.toStdString();
        advancedSettings *d = advancedSettings::instance();
        const bool changed = !change || change(d);
        (changed ? d->saveBtn : d->cancelBtn)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(advancedSettings::existing(), nullptr);
        if (!changed)
            return false;
        EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        return true;
    }

    // Every PPD passes cupstestppd: one run over all of them.
    void testPPDs()
    {
        QStringList files;
        for (const Made &m : ppds)
            files << m.file;
        const auto r = TestSupport::cups("cupstestppd", QStringList{"-W", "none"} + files);
        QMap<QString, QStringList> failures;
        QString current;
        for (const QString &line : r.output.split(u'\n')) {
            for (const QString &f : files) {
                if (line.startsWith(f + ": "))
                    current = f;
            }
            if (line.contains("**FAIL**"))
                failures[current] << line.trimmed();
        }
        for (const Made &m : ppds) {
            EXPECT_TRUE(r.output.contains(m.file + ": PASS")) << m.what.toStdString();
            EXPECT_EQ(failures.value(m.file), QStringList()) << m.what.toStdString();
        }
    }

    // The utility's test label for a resolution, as a JPEG, and a one-page PDF of the label's size.
    QString labelFor(const QString &dpi)
    {
        const QString file = made.filePath("label-" + QString::number(UtilityMod::testLabelDpi(dpi)) + ".jpg");
        if (QFile::exists(file))
            return file;
        const auto picture = UtilityMod::drawTestLabel(2, 1, UtilityMod::testLabelDpi(dpi));
        EXPECT_TRUE(picture.refusal.isEmpty());
        QImageWriter writer(file, "jpeg");
        writer.setQuality(100);
        EXPECT_TRUE(writer.write(picture.image)) << writer.errorString().toStdString();
        return file;
    }
    QString pdfPage()
    {
        const QString file = made.filePath("page.pdf");
        if (QFile::exists(file))
            return file;
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QSizeF(2, 1), QPageSize::Inch));
        pdf.setPageMargins({});
        QPainter g(&pdf);
        g.setFont(QFont("Liberation Sans", 24));
        g.drawText(QRect(0, 0, pdf.width(), pdf.height()), Qt::AlignCenter, "PDF page");
        return file;
    }

    // Each PPD becomes a queue, kQueues at a time, and prints the test label and the PDF
    // page; a few threads put the requests to the scheduler side by side.
    void printEach()
    {
        const QString media = UtilityMod::sizes.isEmpty() ? QString("w144h72") : UtilityMod::sizes.first()->InternalName();
        // As the utility's test label command gives them.
        const QList<std::pair<QString, QString>> labelOptions{
            {"com.apple.print.PageToPaperMappingMediaName", media}, {"PageSize", media}, {"media", media}};
        struct Slot {
            qsizetype ppd = 0;
            QString queue, folder, label, refused, labelError, pageError;
            int labelJob = 0, pageJob = 0;
        };
        for (qsizetype first = 0; first < ppds.size(); first += kQueues) {
            QList<Slot> slots;
            for (qsizetype k = first; k < std::min(first + kQueues, ppds.size()); ++k) {
                Slot s;
                s.ppd = k;
                s.queue = queueName(int(k - first));
                s.folder = TestSupport::captureDir() + "/" + s.queue;
                s.label = labelFor(ppds.at(k).dpi);
                if (!queues.contains(s.queue)) {
                    queues << s.queue;
                    captureFolder(s.queue);
                }
                slots << s;
            }
            const QString page = pdfPage();
            std::vector<std::thread> workers;
            for (int t = 0; t < kThreads; ++t) {
                workers.emplace_back([&, t] {
                    for (qsizetype k = t; k < slots.size(); k += kThreads) {
                        Slot &s = slots[k];
                        s.refused = putQueue(s.queue, s.queue, ppds.at(s.ppd).file, s.folder);
                        s.labelJob = printFile(s.queue, s.label, labelOptions);
                        s.labelError = QString::fromUtf8(cupsLastErrorString());
                        s.pageJob = printFile(s.queue, page, {});
                        s.pageError = QString::fromUtf8(cupsLastErrorString());
                    }
                });
            }
            for (std::thread &w : workers)
                w.join();

            QList<int> ids;
            for (const Slot &s : slots)
                ids << s.labelJob << s.pageJob;
            const QMap<int, int> states = finalStates(ids);
            const QMap<int, QStringList> errors = errorsOf(ids);
            for (const Slot &s : slots) {
                const std::string what = ppds.at(s.ppd).what.toStdString();
                EXPECT_EQ(s.refused, QString()) << what;
                for (const auto &[job, kind, error] : {std::tuple{s.labelJob, "test label", s.labelError},
                                                       std::tuple{s.pageJob, "PDF page", s.pageError}}) {
                    const std::string at = what + ", " + kind;
                    ASSERT_GT(job, 0) << at << ": " << error.toStdString();
                    EXPECT_EQ(states.value(job), int(IPP_JSTATE_COMPLETED)) << at;
                    EXPECT_GT(QFileInfo(s.folder + QStringLiteral("/%1.job").arg(job)).size(), 0) << at;
                    EXPECT_EQ(errors.value(job), QStringList()) << at;
                }
            }
        }
    }

    struct Made {
        QString what;
        QString file;
        QString dpi;
        QString written;   // where MakePPD wrote it
    };

    QTemporaryDir made;
    QList<Made> ppds;
};

TEST_P(EveryModel, PPDsPassAndPrintAndAnUntouchedSaveKeepsTheirBytes)
{
    for (const PrinterModelRef &model : modelsOf(GetParam())) {
        const QString what = modelName(model);
        answerWizard(model, "Tv Table " + QString::number(GetParam()));
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting)) << what.toStdString();
        const QString installed = keep(what + ": the wizard's answers");

        QStringList bases{installed};
        for (int position = 0; position < 3; ++position) {
            answerWizard(model, "Tv Table " + QString::number(GetParam()));
            rangesAt(position);
            ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
            bases << keep(what + ": ranges at " + QStringList{"lowest", "between", "highest"}.at(position));
        }
        for (const QString &base : bases) {
            ASSERT_TRUE(adjust(base, {}));
            EXPECT_EQ(TestSupport::readFile(printerVars.text("PPDLoc")), TestSupport::readFile(base))
                << what.toStdString() << ": Save untouched changed " << base.toStdString();
        }
        for (const auto &c : kChanges) {
            if (adjust(installed, c.change))
                keep(what + ": Save with " + c.name + " changed");
        }
    }
    testPPDs();
    printEach();
}

// Test on a queue of each model ends in the question "Did the test label print?", and Yes
// goes back to the Maintenance tab.
TEST_P(EveryModel, TestEndsInTheQuestion)
{
    Window1::fillprintmenuHandler() = &QueueList::fillprintmenu;
    Window1 *window = Window1::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QStringList names;
    const QList<PrinterModelRef> models = modelsOf(GetParam());
    for (qsizetype i = 0; i < models.size(); ++i) {
        const QString name = QStringLiteral("Tv Test %1 %2").arg(GetParam()).arg(i);
        answerWizard(models.at(i), name);
        const QString queue = UtilityMod::queueNameFor(name);
        const QString folder = captureFolder(queue);
        printerVars.set("Address", "Capture");
        printerVars.set("Backend", "capture://" + folder);
        ASSERT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        queues << queue;
        ASSERT_EQ(putQueue(queue, name, printerVars.text("PPDLoc"), folder), QString());
        names << name;
    }

    window->MainTabs->setSelectedCell(Window1::kMaintenanceTab);
    MaintenanceTab *tab = window->maintenanceTab();
    InstallingPage *page = window->installingPage();
    for (qsizetype i = 0; i < models.size(); ++i) {
        const std::string what = modelName(models.at(i)).toStdString();
        const int row = tab->port->findText(names.at(i));
        ASSERT_GE(row, 0) << what;
        tab->port->setCurrentIndex(row);
        messages.emplace();
        tab->maintTestBtn->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->didPrintBtn->isVisible(); })) << what;
        EXPECT_EQ(page->checkingInstallLbl1->text(), "Did the test label print?") << what;
        EXPECT_TRUE(page->didNotPrintBtn->isVisible()) << what;
        // A model whose set-up probes languages asks the same question here.
        if (!InstallAnswers::isPlainModel(models.at(i).get()))
            TestSupport::saveGrab(window, "maintenance-test-question");
        EXPECT_EQ(messages->texts(), QStringList()) << what;
        const QDir captured(TestSupport::captureDir() + "/" + UtilityMod::queueNameFor(names.at(i)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !captured.entryList({"*.job"}, QDir::Files).isEmpty(); }, 20000))
            << what;
        page->didPrintBtn->click();
        EXPECT_EQ(window->TabPanel1->currentIndex(), Window1::kMaintenanceTab) << what;
        EXPECT_FALSE(window->flags().fromTest) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, EveryModel, ::testing::Range(0, kShards));

} // namespace
