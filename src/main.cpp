#include "admin/askwin.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "extraction/ExtracWindow.h"
#include "extraction/SourceFile.h"
#include "import/printerSelWindow.h"
#include "maintenance/MaintenanceTab.h"
#include "maintenance/QueueList.h"
#include "maintenance/advancedSettings.h"
#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "port/MainWindowPort.h"
#include "port/Wizard.h"

#include <QTimer>

int main(int argc, char **argv)
{
    FileTypes::_Initialize();
    App app(argc, argv);
    MenuBar1::instance();
    // Privileged commands that find no credentials held ask for them with the prompt.
    askwin::installCredentialPrompt();
    Window1::fillprintmenuHandler() = QueueList::fillprintmenu;
    // The Maintenance tab's editors.
    MaintenanceTab::advancedSettingsOpener() = advancedSettings::ShowModal;
    MaintenanceTab::importOpener() = [] {
        if (MainWindowPort *window = MainWindowPort::current())
            printerSelWindow::showImport(window->sheetParent());
    };
    // The extraction window: the wizard's pages 10 and 18, the Maintenance tab, and PDFs
    // opened with the application while it is open.
    Wizard::setExtractionWindow(ExtracWindow::openFromWizard);
    MaintenanceTab::extractionOpener() = ExtracWindow::openForAdjusting;
    App::setExtractionDocumentHandler(ExtracWindow::openDocument);
    app.Event_Open();

    // Files named on the command line are the documents opened with the application.
    const QStringList documents = app.arguments().mid(1);
    Window1 *window = Window1::instance();
    window->show();
    // The start-up runs inside the event loop: its prompt and sheets are modal there.
    QTimer::singleShot(0, window, [&app, window, documents] {
        window->Event_Open();
        for (const QString &document : documents) {
            // A PDF named here that cannot be read is refused aloud; other files are ignored.
            const QString refusal = SourceFile::refusal(document);
            if (AppState::hasPdfExtension(document) && !refusal.isEmpty())
                Notifier::message(refusal, window);
            else
                app.Event_OpenDocument(document);
        }
    });

    if (const int ms = Overrides::autoQuitMs())
        // exit, not quit: a quit request waits for every window to agree to close.
        QTimer::singleShot(ms, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
