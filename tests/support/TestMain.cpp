#include "app/App.h"

#include <gtest/gtest.h>

namespace {

void setDefault(const char *name, const QByteArray &value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

} // namespace

int main(int argc, char **argv)
{
    // Tests talk to the private cupsd of the build tree, run windows offscreen and
    // never reach sudo: the fake runner stands in for the administrator runner.
    const QByteArray cupsd = TOLVANE_TEST_CUPSD_DIR;
    setDefault("TOLVANE_TEST_CUPSD", cupsd);
    setDefault("CUPS_SERVER", cupsd + "/cups.sock");
    setDefault("TOLVANE_TEST_SUPPORT", TOLVANE_TEST_SUPPORT_DIR);
    setDefault("TOLVANE_TEST_ARTIFACTS", TOLVANE_TEST_ARTIFACTS_DIR);
    setDefault("TOLVANE_RESOURCES", TOLVANE_TEST_RESOURCES_DIR);
    setDefault("TOLVANE_ADMIN_RUNNER", TOLVANE_TEST_SUPPORT_DIR "/fake-secureShA");
    setDefault("TOLVANE_BINARY", TOLVANE_TEST_BINARY);
    setDefault("TOLVANE_TEST_AVAHI", TOLVANE_TEST_AVAHI_DIR);
    qputenv("HOME", TOLVANE_TEST_HOME_DIR);
    qputenv("LC_ALL", "C");
    setDefault("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    return RUN_ALL_TESTS();
}
