#pragma once

// Installs and test labels on the private cupsd: a temporary root with the PPD folder,
// the raster filter the PPDs name and the support folder; the fixture credentials; every
// queue a test makes is deleted afterwards.
#include "../settings/SettingsFixture.h"

#include "install/ExtractionImage.h"
#include "install/QueueInstaller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QMap>
#include <QUrl>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
        modalHooks.clear();
        for (const QString &q : queues)
            TestSupport::cups("lpadmin", {"-x", q});
        for (const QString &folder : captureFolders)
            QDir(folder).removeRecursively();
        UtilityMod::extractionImage.clear();
        SettingsFixture::TearDown();
    }

    QString supportFolder() const { return root("/Library/Application Support/Tolvane"); }

    // A printer on the capture backend, reached as a USB printer would be.
    void captureUsbPrinter(const QString &name)
    {
        setTexts({{"Connection", "USB"}, {"Address", "Capture"}, {"Location", "Bench"}});
        const QString queue = UtilityMod::queueNameFor(name);
        UtilityMod::printerVars.set("Name", name);
        UtilityMod::printerVars.set("Backend", "capture://" + captureFolder(queue));
        queues << queue;
    }

    // The capture folder of a queue's own: tests run side by side, and each must see
    // only its own jobs. The backend runs as lp.
    QString captureFolder(const QString &queue)
    {
        const QString folder = TestSupport::captureDir() + "/" + queue;
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther);
        captureFolders << folder;
        return folder;
    }

    // The jobs the queue's capture folder holds once it holds `count` (or the time is
    // up), in the order of their ids.
    static QStringList jobsOf(const QString &queue, int count = 0, int timeoutMs = 20000)
    {
        const QDir folder(TestSupport::captureDir() + "/" + queue);
        QElapsedTimer timer;
        timer.start();
        QStringList jobs;
        for (;;) {
            jobs = folder.entryList({"*.job"}, QDir::Files);
            if (jobs.size() >= count || timer.elapsed() > timeoutMs)
                break;
            QThread::msleep(100);
        }
        std::sort(jobs.begin(), jobs.end(), [](const QString &a, const QString &b) {
            return a.section('.', 0, 0).toInt() < b.section('.', 0, 0).toInt();
        });
        for (QString &job : jobs)
            job = folder.filePath(job);
        return jobs;
    }

    // The queue's line of lpstat -v / -l, or the empty text.
    static QString lpstat(const QStringList &arguments) { return TestSupport::cups("lpstat", arguments).output; }

    // The queue's attributes as the scheduler reports them (printers.conf is written
    // only a while after a change): name -> value text.
    static QMap<QString, QString> queueAttributes(const QString &queue)
    {
        const QString uri = "ipp://" + QString::fromLatin1(QUrl::toPercentEncoding(TestSupport::cupsSocket()))
                            + "/printers/" + queue;
        const QString out = TestSupport::cups("ipptool", {"-tv", uri, "get-printer-attributes.test"}).output;
        QMap<QString, QString> attributes;
        static const QRegularExpression line(R"(^\s+([a-z-]+) \([^)]*\) = (.*)$)");
        for (const QString &l : out.split(u'\n')) {
            const auto m = line.match(l);
            if (m.hasMatch())
                attributes.insert(m.captured(1), m.captured(2));
        }
        return attributes;
    }

    // Runs `answer` on the first modal window of type T that shows up, from the event
    // loop of whatever is waiting for it. The hook ends with the test: `answer` may use
    // its locals.
    template <typename T>
    static void whenModal(std::function<void(T *)> answer)
    {
        modalHooks.push_back(TestSupport::whenShownModal(
            T::staticMetaObject, [answer = std::move(answer)](QWidget *modal) { answer(static_cast<T *>(modal)); }));
    }

    static inline std::vector<TestSupport::ModalHook> modalHooks;

    TestSupport::TempRoot root;
    QStringList queues;
    QStringList captureFolders;
};
