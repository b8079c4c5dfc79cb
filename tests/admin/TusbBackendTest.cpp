#include "admin/DriverMod.h"
#include "platform/ProcessRunner.h"

#include "AdminTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

// The stand-in driver components: the tusb backend over CUPS's usb backend and the
// pass-through raster filter.
namespace {

QString tusb() { return DriverMod::sourceFolder() + "/Backend/tusb"; }

// A CUPS server-bin folder whose backend/usb is a script of the test's own.
class FakeServerBin
{
public:
    explicit FakeServerBin(const QByteArray &usbScript)
    {
        // Mode 0755 lets tusb execute the script; it lives at backend/usb under the folder later
        // given as CUPS_SERVERBIN.
        TestSupport::writeFile(dir.filePath("backend/usb"), usbScript, 0755);
    }
    ProcessRunner::Result run(const QStringList &arguments, const QString &deviceUri = {},
                              const QByteArray &input = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVERBIN", dir.path());
        // An empty deviceUri leaves DEVICE_URI as the system environment has it, which is how
        // discovery runs are made.
        if (!deviceUri.isEmpty())
            env.insert("DEVICE_URI", deviceUri);
        ProcessRunner::Options options;
        options.environment = env;
        options.input = input;
        return ProcessRunner::run(tusb(), arguments, options);
    }
    AdminTest::OpenDir dir;
};

TEST(TusbBackend, DiscoveryWithoutUsbPrintersPrintsNothing)
{
    // The machine's own usb backend; no USB printer is attached here or in CI.
    const auto r = ProcessRunner::run(tusb(), {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
}

TEST(TusbBackend, DiscoveryListsTheUsbDevicesUnderItsScheme)
{
    // The script prints a debug line, two direct usb devices, a network entry and a line on
    // standard error; the expected output keeps only the two direct lines, with only the scheme
    // changed and the rest of each line unchanged.
    FakeServerBin bin(
        "#!/bin/sh\n"
        "echo 'DEBUG: scanning usb://bus'\n"
        "echo 'direct usb://Argox/OS-214%20plus?serial=ABC123 \"Argox OS-214 plus\" \"Argox OS-214 plus\" \"MFG:Argox;MDL:OS-214 plus;\" \"\"'\n"
        "echo 'direct usb://Acme/LX?location=1400&interface=1 \"Acme LX\" \"Acme LX\" \"\" \"\"' \n"
        "echo 'network socket \"Unknown\" \"AppSocket/HP JetDirect\"'\n"
        "echo 'chatter' >&2\n");
    const auto r = bin.run({});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output,
              "direct tusb://Argox/OS-214%20plus?serial=ABC123 \"Argox OS-214 plus\" \"Argox OS-214 plus\" \"MFG:Argox;MDL:OS-214 plus;\" \"\"\n"
              "direct tusb://Acme/LX?location=1400&interface=1 \"Acme LX\" \"Acme LX\" \"\" \"\"\n");
}

TEST(TusbBackend, PrintingHandsTheJobToTheUsbBackend)
{
    // The script echoes DEVICE_URI, then each argument in brackets, then its standard input, so
    // one string shows everything tusb handed on.
    FakeServerBin bin("#!/bin/sh\nprintf 'uri=%s\\n' \"$DEVICE_URI\"; printf '[%s]' \"$@\"; echo; cat\n");
    const struct {
        QString tusbUri;
        QString usbUri;
    } cases[] = {
        {"tusb://Argox/OS-214%20plus?serial=ABC123", "usb://Argox/OS-214%20plus?serial=ABC123"},
        {"tusb://Acme/LX?location=1400&interface=1", "usb://Acme/LX?location=1400&interface=1"},
        {"tusb://Acme/LX?serial=9&waitjob=false&interface=0", "usb://Acme/LX?serial=9&interface=0"},
        {"tusb://Acme/LX?contimeout=5", "usb://Acme/LX"},
        {"tusb://Acme/LX", "usb://Acme/LX"},
    };
    for (const auto &c : cases) {
        const auto r = bin.run({"42", "alice", "Label 1", "1", "media=w144h72", "/dev/stdin"}, c.tusbUri, "^XA^XZ");
        EXPECT_EQ(r.exitCode, 0) << c.tusbUri.toStdString();
        EXPECT_EQ(r.output, "uri=" + c.usbUri + "\n[42][alice][Label 1][1][media=w144h72][/dev/stdin]\n^XA^XZ")
            << c.tusbUri.toStdString();
    }
}

TEST(TusbBackend, OtherSchemesAndWrongArgumentsAreRefused)
{
    FakeServerBin bin("#!/bin/sh\necho ran\n");
    const auto scheme = bin.run({"1", "u", "t", "1", ""}, "usb://Acme/LX");
    EXPECT_EQ(scheme.exitCode, 1);
    EXPECT_FALSE(scheme.output.contains("ran"));
    // A valid tusb URI but only two arguments: also exit 1 without starting usb.
    const auto arguments = bin.run({"1", "u"}, "tusb://Acme/LX");
    EXPECT_EQ(arguments.exitCode, 1);
    EXPECT_FALSE(arguments.output.contains("ran"));
}

TEST(TusbBackend, RunsTheUsbBackendEvenWhenOnlyRootMayExecuteIt)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to run the backend as lp, as CUPS does";
    // A usb backend of mode 0744, as Debian installs it, run by the backend as lp.
    AdminTest::OpenDir dir;
    // A copy of /bin/echo with mode 0744 can be executed only by its owner; run as lp, tusb must
    // still get "7 bob t 1 " out of it, where the empty fifth argument leaves the trailing space.
    TestSupport::writeFile(dir.filePath("backend/usb"), TestSupport::readFile("/bin/echo"), 0744);
    TestSupport::writeFile(dir.filePath("backend/tusb"), TestSupport::readFile(tusb()), 0755);
    // The backend folder gets the same permissions as the open top folder, so lp can reach the
    // files inside.
    QFile::setPermissions(dir.filePath("backend"), QFile::permissions(dir.path()));
    const auto r = ProcessRunner::run("runuser", {"-u", "lp", "--", "env", "CUPS_SERVERBIN=" + dir.path(),
                                                  "DEVICE_URI=tusb://Acme/LX?serial=1", dir.filePath("backend/tusb"),
                                                  "7", "bob", "t", "1", ""});
    EXPECT_EQ(r.output, "7 bob t 1 \n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(RasterFilter, PassesTheJobThrough)
{
    const QString filter = DriverMod::sourceFolder() + "/Filters/rastertotolvaneArP";
    ProcessRunner::Options options;
    // Twelve bytes with a NUL inside, built with an explicit length so the NUL is kept; the whole
    // 12 bytes must come back, so the filter does not stop at a NUL.
    options.input = QByteArray("raster\0bytes", 12);
    const auto fromInput = ProcessRunner::run(filter, {"1", "u", "t", "1", ""}, options);
    EXPECT_EQ(fromInput.exitCode, 0);
    EXPECT_EQ(fromInput.output.toLatin1(), QByteArray("raster\0bytes", 12));

    QTemporaryDir dir;
    TestSupport::writeFile(dir.filePath("job"), "from a file");
    // With a sixth argument the filter reads that file instead of standard input.
    const auto fromFile = ProcessRunner::run(filter, {"1", "u", "t", "1", "", dir.filePath("job")});
    EXPECT_EQ(fromFile.output, "from a file");

    // A single argument is too few, and the filter exits 1.
    EXPECT_EQ(ProcessRunner::run(filter, {"1"}).exitCode, 1);
}

} // namespace
