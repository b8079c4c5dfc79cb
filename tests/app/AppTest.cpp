/*
 * Tests application-wide behaviour: the report and end step for an exception that escapes an
 * event-loop callback, the open-document event that takes PDF paths for extraction, the settings
 * Event_Open prepares, the support folder made through the administrator runner, default captions,
 * the printer-settings file type and the picture cache. UnhandledError swaps the end step for a
 * counter in SetUp and removes it in TearDown, so a test can count ends and keep running while
 * CapturedMessages collects what was shown. Tests that set App's credentials or
 * UtilityMod::extractionImage clear them before returning, since both outlive a single test.
 */
#include "WindowFixture.h"

#include "QtPrint.h"
#include "TestSupport.h"

#include "admin/MainMod.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "widgets/Pictures.h"
#include "install/ExtractionImage.h"
#include "settings/UtilityMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

#include <sys/stat.h>

namespace {

// An error class of the application's own, as a handler would throw it.
class LabelTooSmall : public std::runtime_error
{
public:
    LabelTooSmall()
        : std::runtime_error("label too small")
    {
    }
};

class UnhandledError : public ::testing::Test
{
protected:
    // Each call to the end hook adds one, so ended tells how many escaped exceptions reached the
    // end step.
    void SetUp() override { App::setUnhandledErrorEnd([this] { ++ended; }); }
    void TearDown() override { App::setUnhandledErrorEnd(nullptr); }

    // Lets the exception leave a handler that the event loop runs.
    template <typename E>
    void throwFromAHandler()
    {
        // The zero-delay timer fires only while events are processed, so without the processEvents
        // calls below the throw would not happen before the checks.
        QTimer::singleShot(0, [] { throw E(); });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TestSupport::CapturedMessages messages;
    int ended = 0;
};

TEST_F(UnhandledError, ShowsTheClassAnEmptyLineAndTheStackThenEnds)
{
    throwFromAHandler<LabelTooSmall>();
    // One message per escaped exception: its demangled class name, including the anonymous
    // namespace, then an empty line, then stack frames that are never blank.
    ASSERT_EQ(messages.texts().size(), 1);
    const QStringList lines = messages.texts().first().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), "(anonymous namespace)::LabelTooSmall");
    EXPECT_EQ(lines[1].toStdString(), "");
    for (qsizetype i = 2; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].trimmed().isEmpty()) << "frame " << i;
    EXPECT_EQ(ended, 1);

    // A library exception is named the same way, and the count reaching 2 shows that each escaped
    // exception ends once.
    throwFromAHandler<std::bad_alloc>();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[1].startsWith(QLatin1String("std::bad_alloc\n\n")));
    EXPECT_EQ(ended, 2);
}

TEST_F(UnhandledError, WithoutAnErrorNothingIsShownAndItIsNotHandled)
{
    // With no error the handler shows nothing and returns false.
    EXPECT_FALSE(App::instance()->Event_UnhandledException(nullptr));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST(AppDocuments, OnlyAnExistingPdfBecomesTheExtractionSource)
{
    QTemporaryDir dir;
    // Every file holds the same PDF header, so only the name and the item's type decide: a .pdf
    // ending in any letter case with a name before it is taken; ".pdf" alone, "label.p df", a
    // missing file and a folder named folder.pdf are not.
    for (const char *name : {"label.PDF", "label.pdf", "label.Pdf", "label.txt", ".pdf", "label.p df"})
        TestSupport::writeFile(dir.filePath(QString::fromLatin1(name)), "%PDF-1.4\n");
    QDir(dir.path()).mkdir(QStringLiteral("folder.pdf"));
    const struct {
        const char *name;
        bool taken;
    } cases[] = {
        {"label.PDF", true}, {"label.pdf", true},   {"label.Pdf", true},  {"label.txt", false},
        {".pdf", false},     {"label.p df", false}, {"missing.pdf", false}, {"folder.pdf", false},
    };
    for (const auto &c : cases) {
        // Cleared before each case, so a path left by the case before cannot make it pass.
        UtilityMod::extractionImage.clear();
        App::instance()->Event_OpenDocument(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_EQ(!UtilityMod::extractionImage.isEmpty(), c.taken) << c.name;
    }
    UtilityMod::extractionImage.clear();
    App::instance()->Event_OpenDocument(QString());
    EXPECT_TRUE(UtilityMod::extractionImage.isEmpty());
}

using AppDocumentsWithWindow = MainWindowTest;

TEST_F(AppDocumentsWithWindow, APdfReachesTheExtractionWindowOnlyWhileItIsOpen)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    TestSupport::writeFile(pdf, "%PDF-1.4\n");
    QStringList handed;
    // The handler captures handed by reference, which is why it is removed before the test
    // returns.
    App::setExtractionDocumentHandler([&](const QString &path) { handed << path; });

    // While extracWinOpen is false the path is only stored in extractionImage; once it is true,
    // the same path goes to the handler.
    App::instance()->Event_OpenDocument(pdf);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(UtilityMod::extractionImage, pdf);

    window->extracWinOpen = true;
    App::instance()->Event_OpenDocument(pdf);
    EXPECT_EQ(handed, QStringList({pdf}));

    App::setExtractionDocumentHandler(nullptr);
    UtilityMod::extractionImage.clear();
}

TEST(AppOpen, PreparesTheGlobalSettings)
{
    const TestSupport::TempRoot root;
    App *app = App::instance();
    app->Event_Open();
    // The line end is a single carriage return (character 13), and spe is a double quote.
    EXPECT_EQ(UtilityMod::eol, QString(QChar(13)));
    EXPECT_EQ(UtilityMod::spe, QStringLiteral("\""));
    EXPECT_EQ(app->driverType, QStringLiteral("Argox"));
    EXPECT_EQ(UtilityMod::rasterName, QStringLiteral("rastertotolvaneArP"));

    const struct {
        const char *locale;
        qint32 comma;
    } locales[] = {{"de_DE", 1}, {"fr_FR", 1}, {"en_US", 0}, {"C", 0}};
    for (const auto &l : locales)
        EXPECT_EQ(App::decimalCommaFlag(QLocale(QString::fromLatin1(l.locale))), l.comma) << l.locale;
}

TEST(AppSupportFolder, IsMadeWithAdministratorRightsOnlyWhenMissing)
{
    const TestSupport::TempRoot root;
    TestSupport::holdFixtureCredentials();
    App *app = App::instance();
    app->Event_Open();
    const QString folder = root("/Library/Application Support/Tolvane");
    // The folder is checked as absent first, so the supportLoc() call below has to create it.
    ASSERT_FALSE(QFileInfo::exists(folder));

    EXPECT_EQ(app->supportLoc(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits, so the
    // folder must be exactly 0755 with no special bit.
    EXPECT_EQ(st.st_mode & 07777, 0755u);

    // Present: no command runs (a runner that fails would leave it all the same).
    {
        const ScopedEnvironment broken("TOLVANE_ADMIN_RUNNER", QByteArray("/bin/false"));
        EXPECT_EQ(app->supportLoc(), folder);
    }
    // The credentials held above are cleared, so later tests start without them.
    app->userName.reset();
    app->userPass.reset();
}

TEST(AppCaptions, AreTheEnglishDefaults)
{
    EXPECT_EQ(App::backText(), QStringLiteral("Back"));
    EXPECT_EQ(App::cancelText(), QStringLiteral("Cancel"));
    EXPECT_EQ(App::closeText(), QStringLiteral("Close"));
    EXPECT_EQ(App::doneText(), QStringLiteral("Done"));
    EXPECT_EQ(App::saveText(), QStringLiteral("Save"));
}

TEST(FileTypesTest, ThePrinterSettingsTypeIsOneObjectThatReadsAsItsName)
{
    // Each call returns the same object, and the name filter turns each ;-separated extension into
    // a *-prefixed pattern separated by spaces.
    FileType &type = FileTypes::PrinterPrefs();
    EXPECT_EQ(&type, &FileTypes::PrinterPrefs());
    EXPECT_EQ(type.Extensions, QStringLiteral(".PPrf;.pprf;.PPRF"));
    EXPECT_EQ(type.text(), QStringLiteral("Printer Prefs"));
    EXPECT_TRUE(type.registered());
    EXPECT_EQ(type.nameFilter(), QStringLiteral("Printer Prefs (*.PPrf *.pprf *.PPRF)"));
}

TEST(PicturesTest, APictureIsReadOnceAndAMissingOneIsTriedAgain)
{
    const QPixmap *tick = Pictures::tick();
    ASSERT_NE(tick, nullptr);
    // The second call returns the same pointer, so the picture is read once and kept.
    EXPECT_EQ(Pictures::tick(), tick);
    EXPECT_EQ(tick->size(), QSize(25, 25));

    QTemporaryDir resources;
    // Resources are pointed at an empty temporary folder for this scope, so the picture cannot be
    // found at first.
    const ScopedEnvironment moved("TOLVANE_RESOURCES", resources.path().toUtf8());
    const QString name = QStringLiteral("picture-made-later.png");
    // A missing picture gives nullptr and is not remembered as missing: once the file is saved the
    // next call finds it, and later calls return that same pointer.
    EXPECT_EQ(Pictures::named(name), nullptr);
    EXPECT_EQ(Pictures::named(name), nullptr);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(resources.filePath(name)));
    const QPixmap *later = Pictures::named(name);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(Pictures::named(name), later);
    // Held: the file may go, the picture stays.
    QFile::remove(resources.filePath(name));
    EXPECT_EQ(Pictures::named(name), later);
}

TEST(PicturesTest, EveryNamedPictureIsAmongTheResources)
{
    using Accessor = const QPixmap *(*)();
    const Accessor accessors[] = {
        Pictures::authPassIcon, Pictures::exclaim,       Pictures::tick,        Pictures::paused,
        Pictures::resume,       Pictures::cross,         Pictures::Add,         Pictures::AddOn,
        Pictures::Maintenance,  Pictures::MaintenanceOn, Pictures::authTick,    Pictures::extracPrinSet,
        Pictures::custStep1,    Pictures::custStep2,     Pictures::custStep3,   Pictures::custStep4,
        Pictures::custStepPre,  Pictures::extractionExample, Pictures::scaleSet, Pictures::amazon,
        Pictures::amazon_workspaces, Pictures::dpd,      Pictures::ebay,        Pictures::fedex,
        Pictures::ups,          Pictures::usps,          Pictures::previewIco,  Pictures::previewIcoOn,
        Pictures::updateIcon,
    };
    int index = 0;
    for (Accessor picture : accessors)
        EXPECT_NE(picture(), nullptr) << "accessor " << index++;
}

} // namespace
