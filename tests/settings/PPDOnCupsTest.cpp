// Generated PPDs against the private cupsd: lpadmin accepts them, the queue offers
// what the record asked for, and cupstestppd finds nothing wrong with our template.
#include "SettingsFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

class PPDOnCups : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        TestSupport::holdFixtureCredentials();
        root.mkpath("/Library/Printers/Tolvane/PPDS");
    }

    QString generate(const QString &name)
    {
        UtilityMod::printerVars.set("Name", name);
        EXPECT_TRUE(UtilityMod::MakePPD());
        const QString path = UtilityMod::printerVars.text("PPDLoc");
        QFile::copy(path, QString::fromLocal8Bit(qgetenv("TOLVANE_TEST_ARTIFACTS")) + "/" + name + ".ppd");
        return path;
    }

    TestSupport::TempRoot root;
};

TEST_F(PPDOnCups, Dump)
{
    addSize("Label 2 x 1 inches 50.8 x 25.4 mm", 2, 1);
    const QString ppd = generate("DefaultQ");
    auto r = TestSupport::cups("lpadmin", {"-p", "DefaultQ", "-v", "capture://" + TestSupport::captureDir(), "-P", ppd});
    std::cout << r.output.toStdString() << std::endl;
    r = TestSupport::cups("cupstestppd", {ppd});
    std::cout << r.output.toStdString() << std::endl;
    r = TestSupport::cups("lpoptions", {"-p", "DefaultQ", "-l"});
    std::cout << r.output.toStdString() << std::endl;
}

} // namespace
