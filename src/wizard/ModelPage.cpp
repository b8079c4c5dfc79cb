/*
 * Fills the model popup from the printer catalogue once the window is first shown, then turns the
 * chosen row into settings on Next. The constructor builds the controls, connects the buttons and
 * installs an event filter on the window; on the first Show the filter removes itself and queues
 * printerModelPop_Open. Each popup row carries its catalogue entry as item data, which rowModel
 * reads back for Next. Next refuses a missing entry or column, stores the entry as
 * UtilityMod::model, and passes it to ModelChoice::accept with the configured make, the device row
 * and two sheet openers, showing the page accept returns.
 */
#include "wizard/ModelPage.h"

#include "platform/Notifier.h"
#include "platform/Overrides.h"
#include "port/MainWindowPort.h"
#include "port/Wizard.h"
#include "settings/AppState.h"
#include "settings/UtilityMod.h"
#include "widgets/WindowLayout.h"
#include "wizard/ModelChoice.h"
#include "wizard/langwin.h"
#include "wizard/reswin.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace WindowLayout;

ModelPage::ModelPage(QWidget *panel)
    : QWidget(panel)
{
    beginPage(this, panel, "modelPage");

    // The popup stays empty until printerModelPop_Open runs, so a Next before then finds no row
    // and gets the no-model message.
    printerModelPop = popupMenu(this, "printerModelPop", {240, 193, 256, 20}, QString(), 0, {.size = 12});
    nextBtn5 = pushButton(this, "nextBtn5", {379, 271, 100, 20}, QStringLiteral("Next"), 1, {.cancel = true});
    StaticText13111 = label(this, "StaticText13111", {134, 107, 467, 74},
                            QStringLiteral("Please select your printer model from the list below.\n"
                                           "\n"
                                           "If your model is not listed below and you do not know what to choose "
                                           "please contact us at ")
                                + Overrides::supportAddress() + QStringLiteral(" for assistance."),
                            2, {.align = Qt::AlignHCenter, .wrap = true});
    backBtn5 = pushButton(this, "backBtn5", {257, 271, 100, 20}, QStringLiteral("Back"), 4, {.cancel = true});

    finishPage(this);
    connectHandlers();
    // The popup's open step runs as the window opens: a window that is never shown reads no
    // catalogue.
    window()->installEventFilter(this);
}

bool ModelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Show) {
        // The filter is removed before anything else, so the popup is filled only once even if the
        // window is hidden and shown again.
        window()->removeEventFilter(this);
        // From the event loop, before the start-up queued behind it: a message about the
        // catalogue must not stop the window from showing.
        QTimer::singleShot(0, this, &ModelPage::printerModelPop_Open);
    }
    return QWidget::eventFilter(watched, event);
}

void ModelPage::connectHandlers()
{
    connect(nextBtn5, &QPushButton::clicked, this, &ModelPage::nextBtn5_Action);
    connect(backBtn5, &QPushButton::clicked, this, &ModelPage::backBtn5_Action);
}

void ModelPage::printerModelPop_Open()
{
    // Clearing first keeps a second call from adding every row twice.
    printerModelPop->clear();
    // Called before the loop so the loop reads the catalogue list as this call leaves it.
    UtilityMod::GetPrinterModels();
    for (const PrinterModelRef &entry : UtilityMod::printerModels)
        printerModelPop->addItem(entry->Model, QVariant::fromValue(entry));
    // With an empty catalogue the index stays at -1, and Next then shows the no-model message.
    if (printerModelPop->count() > 0)
        printerModelPop->setCurrentIndex(0);
}

PrinterModelRef ModelPage::rowModel(int row) const
{
    // Any row without an entry, -1 included, yields an invalid QVariant and so an empty
    // PrinterModelRef.
    return printerModelPop->itemData(row).value<PrinterModelRef>();
}

void ModelPage::nextBtn5_Action()
{
    const PrinterModelRef chosen = rowModel(printerModelPop->currentIndex());
    // A row whose text is only blanks is refused just like a row with no entry.
    if (printerModelPop->currentText().trimmed().isEmpty() || !chosen) {
        Notifier::message(QString::fromLatin1(ModelChoice::kNoModelMessage), window());
        return;
    }
    // A catalogue without one of the columns copied below is refused before anything changes.
    const QString missing = ModelChoice::missingColumn(*chosen);
    if (!missing.isEmpty()) {
        Notifier::message(QStringLiteral("The printer catalogue has no column \"%1\" for this model.").arg(missing),
                          window());
        return;
    }
    // The model is stored only after both checks pass, so a refused Next leaves the earlier model
    // in place.
    UtilityMod::model = chosen;
    if (!chosen->SelectNotes.isEmpty())
        Notifier::message(chosen->SelectNotes, window());

    MainWindowPort *window = MainWindowPort::current();
    // Without a main window the model is stored, but accept does not run and the page stays.
    if (!window)
        return;
    QWidget *sheets = window->sheetParent();
    // The sheets open only if accept calls them; each lambda captures the sheet parent pointer by
    // value.
    const ModelChoice::Context context{
        AppState::instance()->driverType,
        window->printerRow(),
        [sheets] { reswin::instance()->ShowModalWithin(sheets); },
        [sheets] { langwin::instance()->ShowModalWithin(sheets); },
    };
    window->showWizardPage(ModelChoice::accept(UtilityMod::printerVars, *chosen, context));
}

void ModelPage::backBtn5_Action()
{
    Wizard::back(backBtn5);
}
