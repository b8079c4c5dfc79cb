/*
 * Checks which folder the file dialog helper starts in: the folder of the file remembered last
 * when that folder still exists, else a proposed folder that exists, else home. The fixture points
 * HOME at a temporary folder and makes a sibling "work" folder the working directory, so home and
 * the working directory can be told apart. The remembered file is cleared before and after each
 * test, so no test sees another's choice. The second test drives the real modal dialog through a
 * zero-delay timer that fires once the dialog's own event loop runs.
 */
#include "widgets/FileDialogs.h"

#include "Artifacts.h"
#include "ScopedEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A home, a working folder elsewhere, and a folder a file is chosen in.
struct Dialogs : ::testing::Test {
    // Members are built in declaration order, so root must come first: the paths below and the
    // HOME value are all taken from it.
    QTemporaryDir root;
    QString home = root.filePath("home");
    QString work = root.filePath("work");
    QString labels = root.filePath("home/labels");
    // Declared after home, so the string it reads is already built when the environment value is
    // taken.
    TestSupport::ScopedEnv homeEnv{"HOME", home.toUtf8()};
    // Captured at construction, before SetUp moves into work, so TearDown can return to it.
    QString oldWork = QDir::currentPath();

    void SetUp() override
    {
        // labels lies under home, so this also creates home.
        ASSERT_TRUE(QDir().mkpath(labels));
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(QDir::setCurrent(work));
        // Clears the remembered file so startFolder falls back to the proposed folder or home.
        FileDialogs::forget();
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the process leaves work before root
        // deletes it.
        QDir::setCurrent(oldWork);
        FileDialogs::forget();
    }

    // Opens the real dialog, notes the folder it shows, then chooses `pick` (or cancels).
    QString openAndPick(const QString &proposed, const QString &pick, QString *shown, const char *screenshot = nullptr)
    {
        // A zero-delay timer fires only when an event loop runs, which here is the dialog's modal
        // loop started by open below, so it must be scheduled before that call.
        QTimer::singleShot(0, [=] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *shown = dialog->directory().absolutePath();
            if (screenshot)
                TestSupport::saveGrab(dialog, screenshot);
            // An empty pick cancels, and open then returns an empty string.
            if (pick.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(pick);
            static_cast<QDialog *>(dialog)->accept();
        });
        // Blocks until the timer callback accepts or rejects the dialog.
        return FileDialogs::open(nullptr, "Select your printer settings file", proposed, "All files (*)");
    }
};

TEST_F(Dialogs, StartInTheLastFolderUsedElseTheProposedOneElseHome)
{
    const struct {
        const char *why;
        QString last;       // a file chosen before, or empty
        QString proposed;   // the folder a dialog proposes
        QString expected;
    } cases[] = {
        {"nothing chosen, nothing proposed", "", "", home},
        {"a proposed folder that is missing", "", root.filePath("home/Documents"), home},
        {"a proposed folder that exists", "", labels, labels},
        {"a file chosen before", root.filePath("work/a.PPrf"), labels, work},
        {"the folder of the file chosen is gone", root.filePath("gone/a.PPrf"), labels, labels},
    };
    // Each row starts from no remembered file, so one row's choice does not reach the next.
    for (const auto &c : cases) {
        FileDialogs::forget();
        if (!c.last.isEmpty())
            FileDialogs::remember(c.last);
        // For example, with a.PPrf remembered in work, work wins over the proposed labels; with
        // its folder gone, the existing proposed labels is used.
        EXPECT_EQ(FileDialogs::startFolder(c.proposed), c.expected) << c.why;
    }
}

TEST_F(Dialogs, TheDialogOpensInHomeNotTheWorkingFolderThenWhereAFileWasChosen)
{
    // The file is created empty so that the dialog has an existing file to select.
    const QString label = QDir(labels).filePath("label.pdf");
    QFile file(label);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QString shown;
    EXPECT_EQ(openAndPick(QString(), label, &shown, "file-dialog-home"), label);
    // Showing home rather than work shows that the working directory is not used as a fallback.
    EXPECT_EQ(shown, home) << "not the working folder " << work.toStdString();

    // The proposed folder home/Documents does not exist, but the label chosen above is remembered,
    // so its folder is shown; cancelling returns an empty string.
    EXPECT_EQ(openAndPick(root.filePath("home/Documents/Printer.PPrf"), QString(), &shown), QString());
    EXPECT_EQ(shown, labels) << "the folder of the file chosen last";
}

} // namespace
