#pragma once

// Installs and test labels on the private cupsd: a temporary root with the PPD folder,
// the raster filter the PPDs name and the support folder; the fixture credentials; every
// queue a test makes is deleted afterwards.
#include "../settings/SettingsFixture.h"

#include "install/ExtractionImage.h"
#include "install/QueueInstaller.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <functional>

class InstallFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(TestSupport::cupsRunning());
        TestSupport::holdFixtureCredentials();
        root.mkpath("/Library/Printers/Tolvane/PPDS");
        root.mkpath("/Library/Application Support/Tolvane");
        TestSupport::writeFile(root("/Library/Printers/Tolvane/Filters/") + UtilityMod::rasterName,
                               "#!/bin/sh\nexec cat\n", 0755);
        UtilityMod::extractionImage.clear();
    }

    void TearDown() override
    {
        for (const QString &q : queues)
            TestSupport::cups("lpadmin", {"-x", q});
        UtilityMod::extractionImage.clear();
        SettingsFixture::TearDown();
    }

    QString supportFolder() const { return root("/Library/Application Support/Tolvane"); }

    // A printer on the capture backend, reached as a USB printer would be.
    void captureUsbPrinter(const QString &name)
    {
        setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Location", "Bench"}});
        UtilityMod::printerVars.set("Name", name);
        UtilityMod::printerVars.set("Backend", "capture://" + TestSupport::captureDir());
        queues << UtilityMod::queueNameFor(name);
    }

    // The queue's line of lpstat -v / -l, or the empty text.
    static QString lpstat(const QStringList &arguments) { return TestSupport::cups("lpstat", arguments).output; }

    // The block of the queue in the private cupsd's printers.conf.
    static QString printersConf(const QString &queue)
    {
        const QString text = QString::fromUtf8(TestSupport::readFile(TestSupport::cupsDir() + "/conf/printers.conf"));
        const qsizetype start = text.indexOf(QRegularExpression("<(Default)?Printer " + QRegularExpression::escape(queue) + ">"));
        if (start < 0)
            return {};
        return text.mid(start, text.indexOf("</", start) - start);
    }

    // Runs `answer` on the first modal window of type T that shows up, from the event
    // loop of whatever is waiting for it.
    template <typename T>
    static void whenModal(std::function<void(T *)> answer)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, answer] {
            auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            answer(modal);
        });
        timer->start(20);
    }

    TestSupport::TempRoot root;
    QStringList queues;
};
