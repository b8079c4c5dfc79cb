// Proves the test harness end to end: a queue on the private cupsd receives a job
// whose bytes land in the capture folder.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The PPD defines a grayscale queue with a single 144 x 72 point page size. Every PageSize,
// PageRegion, ImageableArea and PaperDimension default names that one entry.
const char kSmallPpd[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "HARNESS.PPD"
*Manufacturer: "Test"
*Product: "(Harness)"
*ModelName: "Harness Printer"
*ShortNickName: "Harness Printer"
*NickName: "Harness Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: w144h72
*PageSize w144h72/2 x 1 in: "<</PageSize[144 72]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: w144h72
*PageRegion w144h72/2 x 1 in: "<</PageSize[144 72]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: w144h72
*ImageableArea w144h72/2 x 1 in: "0 0 144 72"
*DefaultPaperDimension: w144h72
*PaperDimension w144h72/2 x 1 in: "144 72"
)PPD";

TEST(Harness, QueuePrintsIntoTheCaptureFolder)
{
    // Every lp command below needs the private cupsd, so without it the test stops here instead of
    // piling up unrelated failures.
    ASSERT_TRUE(TestSupport::cupsRunning());
    QTemporaryDir dir;
    const QString ppd = dir.filePath("harness.ppd");
    TestSupport::writeFile(ppd, kSmallPpd);
    const QString payload = dir.filePath("payload.txt");
    // The control bytes and 0xff show that the bytes arrive unchanged. The -l option given to lpr
    // below asks CUPS to print the file raw.
    const QByteArray bytes = "harness payload \x01\x02\xff\n";
    TestSupport::writeFile(payload, bytes);

    // The jobs already in the capture folder are recorded first, so the new job can be found by
    // difference later.
    const QStringList before = TestSupport::waitForCapturedJobs(0, 0);
    // The -E option enables the queue and makes it accept jobs. The device URI points the capture
    // backend at the capture folder.
    auto r = TestSupport::cups("lpadmin", {"-p", "HarnessQ", "-v",
                                           "capture://" + TestSupport::captureDir(), "-P", ppd, "-E"});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    r = TestSupport::cups("lpstat", {"-v", "HarnessQ"});
    EXPECT_TRUE(r.output.contains("capture://")) << r.output.toStdString();

    r = TestSupport::cups("lpr", {"-P", "HarnessQ", "-l", payload});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();

    // Waits until the folder holds exactly one job more than before.
    const QStringList after = TestSupport::waitForCapturedJobs(before.size() + 1);
    ASSERT_EQ(after.size(), before.size() + 1) << "no job reached the capture backend";
    QString job;
    // The new job is the one name that was not there before.
    for (const QString &j : after)
        if (!before.contains(j))
            job = j;
    EXPECT_EQ(TestSupport::readFile(job), bytes);

    // The queue is removed, so lpstat -p on it must then fail.
    r = TestSupport::cups("lpadmin", {"-x", "HarnessQ"});
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    r = TestSupport::cups("lpstat", {"-p", "HarnessQ"});
    EXPECT_NE(r.exitCode, 0);
}

} // namespace
