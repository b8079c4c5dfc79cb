#pragma once

// The import window on a record filled from a settings export through the settings
// reader, with fake USB and dnssd backends in a temporary root.
#include "../install/InstallFixture.h"

#include "Artifacts.h"
#include "discovery/UsbDiscovery.h"
#include "import/printerSelWindow.h"
#include "maintenance/QueueSettingsReader.h"
#include "platform/Modifiers.h"
#include "platform/ShellQuote.h"
#include "settings/QuasiSets.h"
#include "widgets/LumoCocoaAnimation.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class ImportFixture : public InstallFixture
{
protected:
    void SetUp() override
    {
        InstallFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
    }

    void TearDown() override
    {
        delete printerSelWindow::existing();
        QApplication::processEvents();
        UtilityMod::usbBackends() = {};
        Modifiers::setForTesting(std::nullopt);
        InstallFixture::TearDown();
    }

    // A settings export as the Maintenance tab writes it: the stored settings lines of a
    // record, an empty line, then one line per label size (name, inches wide, high).
    static QString exportText(std::initializer_list<std::pair<const char *, const char *>> changes,
                              const QStringList &sizeLines)
    {
        const SettingsRecord saved = UtilityMod::printerVars;
        UtilityMod::SetPrintSetDefaults();
        setTexts({{"Connection", "USB"}, {"Backend", "tusb://Old/Printer?serial=OLD"}, {"Name", "Old Printer"},
                  {"Location", "Back office"}, {"Make", "Argox"}, {"Model", "OS-2140"}, {"Language", "Z"},
                  {"defHeat", "12"}, {"defSpeed", "3"}, {"defEdge", "2"}});
        UtilityMod::printerVars.set("isShared", true);
        setTexts(changes);
        QString text = UtilityMod::MakeQuasiSets() + u'\r';
        for (const QString &line : sizeLines)
            text += line + u'\r';
        UtilityMod::printerVars = saved;
        return text;
    }

    // Writes the export as a .PPrf file, reads it back as the Import action does and
    // opens the window on the result.
    void importFile(const QString &text)
    {
        const QString file = root("/home/Printer.PPrf");
        TestSupport::writeFile(file, text.toUtf8());
        UtilityMod::SetPrintSetDefaults();
        ASSERT_EQ(QueueSettingsReader::getprinteroptions(QString(), QString::fromUtf8(TestSupport::readFile(file)),
                                                         true),
                  0);
        window = printerSelWindow::instance();
        window->addressCheckTimeoutMs = 3000;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void importDefault()
    {
        importFile(exportText({}, {"Shipping 4 x 6!-!4!-!6", "Small 2 x 1!-!2!-!1"}));
    }

    // The USB backends discovery runs: the driver's lists the given device lines, CUPS's none.
    void fakeUsb(const QByteArray &tusbLines)
    {
        const QString folder = root("/usr/lib/cups/backend/");
        TestSupport::writeFile(folder + "tusb.listing", tusbLines);
        TestSupport::writeFile(folder + "tusb", "#!/bin/sh\ncat " + Shell::quote(folder + "tusb.listing").toUtf8() + "\n",
                               0755);
        TestSupport::writeFile(folder + "usb", "#!/bin/sh\nexit 0\n", 0755);
        UtilityMod::usbBackends() = {folder + "tusb", folder + "usb", 1000};
    }

    // CUPS's dnssd backend, as the Bonjour listing runs it, lists these lines.
    void fakeDnssd(const QByteArray &lines)
    {
        const QString folder = root("/usr/lib/cups/backend/");
        TestSupport::writeFile(folder + "dnssd.listing", lines);
        TestSupport::writeFile(folder + "dnssd",
                               "#!/bin/sh\ncat " + Shell::quote(folder + "dnssd.listing").toUtf8() + "\n", 0755);
    }

    // Presses a button and waits until the slide it starts has ended.
    void slideWith(QPushButton *button)
    {
        QSignalSpy finished(window->Animator, &LumoCocoaAnimation::AnimationFinished);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        button->click();
        ASSERT_TRUE(finished.wait(3000)) << "no slide after " << button->objectName().toStdString();
    }

    // The page standing in the window.
    QWidget *pageInView() const
    {
        for (QWidget *p : {window->Rectangle1, window->Rectangle4, window->Rectangle6, window->Rectangle7}) {
            if (p->pos() == QPoint(0, printerSelWindow::kPageTop))
                return p;
        }
        return nullptr;
    }

    void shot(const QString &name) { TestSupport::saveGrab(window, "import-" + name); }

    static QString var(const char *key) { return UtilityMod::printerVars.text(key); }

    printerSelWindow *window = nullptr;
};
