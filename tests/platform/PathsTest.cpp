/*
 * Tests how Paths maps system paths, the resources folder, and group and owner names. ScopedEnv
 * sets or clears the TOLVANE_ROOT and TOLVANE_RESOURCES variables for each test and puts each one
 * back as it was.
 */
#include "platform/Paths.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets or clears an environment variable for one scope; a null value clears it, while an empty but
// non-null value sets it. m_had records whether the variable was set, since qgetenv gives an empty
// array both for an unset and for an empty variable.
struct ScopedEnv {
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

TEST(Paths, SystemPathsWithoutRoot)
{
    ScopedEnv root("TOLVANE_ROOT", QByteArray());
    const QString home = QDir::homePath();
    // The backend mapping matches backend as a whole path component, so backendX is left as given;
    // ~ alone expands to the home folder.
    struct Case { QString in, out; } cases[] = {
        {"/Library/Printers/Tolvane/PPDS", "/Library/Printers/Tolvane/PPDS"},
        {"~/Library/LaunchAgents/x.plist", home + "/Library/LaunchAgents/x.plist"},
        {"~", home},
        {"/usr/libexec/cups/backend", "/usr/lib/cups/backend"},
        {"/usr/libexec/cups/backend/tusb", "/usr/lib/cups/backend/tusb"},
        {"/usr/libexec/cups/backendX", "/usr/libexec/cups/backendX"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Paths::system(c.in), c.out) << c.in.toStdString();
}

TEST(Paths, RootPrefixGoesInFrontOfEveryForm)
{
    ScopedEnv root("TOLVANE_ROOT", "/tmp/r/");
    const QString home = QDir::homePath();
    // The root's trailing slash is not doubled: /tmp/r/ plus /Library/... gives
    // /tmp/r/Library/.... A ~ form is expanded to the home folder first and then prefixed.
    EXPECT_EQ(Paths::system("/Library/Application Support/Tolvane/"),
              "/tmp/r/Library/Application Support/Tolvane/");
    EXPECT_EQ(Paths::system("~/Library/LaunchAgents"), "/tmp/r" + home + "/Library/LaunchAgents");
    EXPECT_EQ(Paths::system("/usr/libexec/cups/backend/tusb"), "/tmp/r/usr/lib/cups/backend/tusb");
}

TEST(Paths, ResourcesFromOverrideOrBesideTheExecutable)
{
    {
        ScopedEnv res("TOLVANE_RESOURCES", "/opt/res/");
        EXPECT_EQ(Paths::resources(), "/opt/res");
        EXPECT_EQ(Paths::resource("zpl.ppd"), "/opt/res/zpl.ppd");
    }
    ScopedEnv res("TOLVANE_RESOURCES", QByteArray());
    QDir exe(QCoreApplication::applicationDirPath());
    exe.cdUp();
    // Without an override, the resources folder is Resources in the parent of the executable's
    // folder, cleaned.
    EXPECT_EQ(Paths::resources(), QDir::cleanPath(exe.filePath("Resources")));
}

TEST(Paths, GroupsMapOntoDebian)
{
    EXPECT_EQ(Paths::group("admin"), "lpadmin");
    EXPECT_EQ(Paths::group("wheel"), "root");
    EXPECT_EQ(Paths::group("staff"), "staff");
    // owner maps only the group after the colon and leaves a bare user name unchanged.
    EXPECT_EQ(Paths::owner("root:admin"), "root:lpadmin");
    EXPECT_EQ(Paths::owner("root:wheel"), "root:root");
    EXPECT_EQ(Paths::owner("alice"), "alice");
}

TEST(Paths, TempRootSetsAndRestoresThePrefix)
{
    // The root is cleared first, so the last check shows that TempRoot restored the unset state.
    ScopedEnv root("TOLVANE_ROOT", QByteArray());
    {
        TestSupport::TempRoot temp;
        EXPECT_EQ(Paths::system("/Library"), temp.path() + "/Library");
    }
    EXPECT_EQ(Paths::system("/Library"), "/Library");
}

} // namespace
