#pragma once

// The Maintenance tab on the private cupsd: a temporary root with the driver's folders, the
// fake administrator runner (optionally behind a wrapper that logs every command line, or
// one that refuses), a fake main window showing the Maintenance tab, and the tab itself.
#include "../install/InstallFixture.h"

#include "FakeMainWindowPort.h"
#include "ScopedEnv.h"
#include "SlowRunner.h"

#include "admin/DriverMod.h"
#include "admin/MainMod.h"
#include "maintenance/MaintenanceTab.h"
#include "maintenance/QueueList.h"
#include "platform/Modifiers.h"
#include "platform/ShellQuote.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class MaintenanceFixture : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        root.mkpath("/Library/Application Support/Tolvane/Debug");
        window.emplace();
        window->tab = MainWindowPort::kMaintenanceTab;
        window->parent.resize(736, 685);
        panel = std::make_unique<QWidget>(&window->parent);
        panel->setGeometry(0, 83, 736, 602);
        tab = new MaintenanceTab(panel.get());
        Notifier::setUrlHandler([this](const QString &url) { urls << url; });
    }

    void TearDown() override
    {
        MaintenanceTab::advancedSettingsOpener() = nullptr;
        MaintenanceTab::extractionOpener() = nullptr;
        MaintenanceTab::importOpener() = nullptr;
        Modifiers::setForTesting(std::nullopt);
        Notifier::setUrlHandler(nullptr);
        runner.reset();
        slow.reset();
        panel.reset();
        window.reset();
        InstallFixture::TearDown();
    }

    // A queue on the capture backend made as the wizard makes it (its PPD, then lpadmin),
    // in the printer language given, with one 2 x 1 inch size. Returns the queue name.
    QString installQueue(const QString &name, const QString &language = "Z")
    {
        UtilityMod::SetPrintSetDefaults();
        UtilityMod::sizes.clear();
        UtilityMod::defaultSizeIndex = -1;
        captureUsbPrinter(name);
        UtilityMod::printerVars.set("Language", language);
        addSize("Label", 2, 1);
        EXPECT_TRUE(UtilityMod::MakePPD(DriverMod::enableWriting));
        EXPECT_TRUE(UtilityMod::Installprinter(1, false)) << messages->texts().join(" | ").toStdString();
        return UtilityMod::queueNameFor(name);
    }

    // A queue CUPS knows with only a description (no PPD of CUPS's own), and a PPD file in
    // the driver's folder under the given file name.
    void plainQueue(const QString &queue, const QString &description, const QString &ppdFile = {})
    {
        queues << queue;
        const auto r = TestSupport::cups("lpadmin", {"-p", queue, "-D", description, "-v", "file:///dev/null", "-E"});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        if (!ppdFile.isEmpty())
            writePPD(ppdFile, "*QuasiSet0: \"Name=" + queue + ";Language=E;\"\r");
    }

    void writePPD(const QString &file, const QString &text)
    {
        TestSupport::writeFile(root("/Library/Printers/Tolvane/PPDS/") + file, text.toUtf8());
    }

    QString ppdPath(const QString &file) const { return root("/Library/Printers/Tolvane/PPDS/") + file; }
    QString cupsPPD(const QString &queue) const { return TestSupport::cupsDir() + "/conf/ppd/" + queue + ".ppd"; }

    // Fills the popup as entering the tab does.
    void fill() { QueueList::fillprintmenu(tab->port); }

    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < tab->port->count(); ++i)
            out << tab->port->itemText(i) + "|" + tab->port->itemData(i).toString();
        return out;
    }

    bool chooses(const QString &description)
    {
        const int at = tab->port->findText(description);
        if (at < 0)
            return false;
        tab->port->setCurrentIndex(at);
        return tab->port->currentIndex() == at;
    }

    QList<QPushButton *> actionButtons() const
    {
        return {tab->maintTestBtn,    tab->maintAdjDefBtn,  tab->maintAdjExtracBtn,    tab->maintAdjPageBtn,
                tab->maintDelBtn,     tab->maintExportBtn,  tab->maintIntNameBtn,      tab->maintQueueBtn,
                tab->pauseSaveBtn,    tab->maintResetPrinterBtn, tab->maintCalibrateBtn, tab->sendBtn,
                tab->delChunkSaveBtn};
    }

    // Every privileged command line from now on is written to a log; with `refuse`, the
    // runner refuses each one as refused credentials do.
    void logCommands(bool refuse = false) { wrapRunner(refuse ? std::optional<QString>(QString()) : std::nullopt); }

    // As logCommands(), but only lines starting with `prefix` (no quote in it) are refused.
    void refuseCommandsStartingWith(const QString &prefix) { wrapRunner(prefix); }

    // As logCommands(), and a command that starts while a hook of `slow` is armed waits until
    // the test has handed in its input, so that a user acts while it runs; commandRunning()
    // says whether one runs.
    void slowCommands() { wrapRunner(std::nullopt, true); }
    bool commandRunning() const { return slow && slow->running(); }

    // As logCommands(), but lines starting with `prefix` (no quote in it) do nothing and exit 0.
    // The commands reach the private cupsd whatever CUPS_SERVER the utility has meanwhile.
    void pretendDoneStartingWith(const QString &prefix) { wrapRunner(std::nullopt, false, prefix); }

    void wrapRunner(const std::optional<QString> &refusedPrefix, bool slowly = false,
                    const std::optional<QString> &pretendedPrefix = std::nullopt)
    {
        runner.reset();   // the wrapper runs the runner in place before it
        slow.reset();
        if (slowly)
            slow.emplace();
        logDir = std::make_unique<QTemporaryDir>();
        const QString script = logDir->filePath("runner");
        QString text = QString("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(logDir->filePath("log"));
        text += "CUPS_SERVER=" + Shell::quote(TestSupport::cupsSocket()) + "\nexport CUPS_SERVER\n";
        if (refusedPrefix)
            text += QString("case \"$1\" in '%1'*) echo '%2'; exit 0;; esac\n").arg(*refusedPrefix, MainMod::kRefusalText);
        if (pretendedPrefix)
            text += QString("case \"$1\" in '%1'*) exit 0;; esac\n").arg(*pretendedPrefix);
        text += QString("exec '%1' \"$@\"\n").arg(MainMod::runnerPath());
        TestSupport::writeFile(script, text.toUtf8(), 0755);
        runner.emplace("TOLVANE_ADMIN_RUNNER", script.toUtf8());
    }

    QStringList commandsRun() const
    {
        if (!logDir)
            return {};
        QString text = QString::fromUtf8(TestSupport::readFile(logDir->filePath("log")));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

    std::optional<FakeMainWindowPort> window;
    std::unique_ptr<QWidget> panel;
    MaintenanceTab *tab = nullptr;
    QStringList urls;
    std::unique_ptr<QTemporaryDir> logDir;
    std::optional<TestSupport::ScopedEnv> runner;
    std::optional<TestSupport::SlowRunner> slow;   // behind the logging runner
};
