/*
 * Runs the printer language sheet as one shared ChoiceSheet. Its open step stores "FIN" as
 * printerVars' Language, each change of the popup maps the chosen row to a language code and
 * stores it, and OK only accepts.
 */
#include "wizard/langwin.h"

#include "settings/UtilityMod.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

langwin *langwin::instance()
{
    // QPointer clears itself when the sheet is deleted, so the next call builds a fresh one.
    static QPointer<langwin> shared;
    if (!shared)
        shared = new langwin;
    return shared;
}

langwin::langwin()
    : ChoiceSheet({QStringLiteral("Select Printer Language"),
                   QStringLiteral("This model printer comes with different languages it can be programmed in.\n\n"
                                  "You need to choose the correct language from the popup below or the printer "
                                  "will not print your labels.\n\n"
                                  "If you do not know what language your printer talks please choose the default "
                                  "option, this is the most likely.\n\n"
                                  "If your printer does not print, then this option is wrong and you should ask "
                                  "who sold you the printer what it is set to."),
                   561, 130, 187, QStringLiteral("Direct Protocol / Fingerprint\rIPL\rESIM")})
{
    // The open step runs before the change handler is connected.
    Event_Open();
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &langwin::PopupMenu1_Change);
    connect(PushButton1, &QPushButton::clicked, this, &langwin::PushButton1_Action);
}

QString langwin::languageForRow(const QString &row)
{
    // Matching ignores case, so "ipl" stores "IPL" and "Esim" stores "E".
    if (row.compare(QLatin1String("IPL"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("IPL");
    if (row.compare(QLatin1String("ESIM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("E");
    // The first row, "Direct Protocol / Fingerprint", and any unknown text fall through to "FIN".
    return QStringLiteral("FIN");
}

void langwin::Event_Open()
{
    UtilityMod::printerVars.set(QStringLiteral("Language"), "FIN");
}

void langwin::PopupMenu1_Change()
{
    UtilityMod::printerVars.set(QStringLiteral("Language"), languageForRow(PopupMenu1->currentText()));
}

void langwin::PushButton1_Action()
{
    accept();
}
