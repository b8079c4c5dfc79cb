/*
 * Runs the printer resolution sheet as one shared ChoiceSheet. Opening fills the popup from
 * printerVars' DPIOpts and stores the first row at once, each change stores the chosen resolution,
 * and OK refuses to close while the popup's text is empty.
 */
#include "wizard/reswin.h"

#include "platform/Notifier.h"
#include "settings/UtilityMod.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>

reswin *reswin::instance()
{
    static QPointer<reswin> shared;
    if (!shared)
        shared = new reswin;
    return shared;
}

reswin::reswin()
    : ChoiceSheet({QStringLiteral("Select Printer Resolution"),
                   QStringLiteral("This model printer comes in different resolutions. \n\n"
                                  "Please check the resolution of your model, (It should be on the serial number "
                                  "plate of the printer). \n\n"
                                  "Then choose that resolution from the popup below and click \"OK\"\n\n"
                                  "If your labels print at the wrong scale (too small or too big) please reinstall "
                                  "and choose another resolution."),
                   552, 113, 180, QString()})
{
    // The open step's own call to PopupMenu1_Change is the first store; the signal is connected
    // only afterwards.
    Event_Open();
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &reswin::PopupMenu1_Change);
    connect(PushButton1, &QPushButton::clicked, this, &reswin::PushButton1_Action);
}

QStringList reswin::rowsFor(const QString &dpiOpts)
{
    QStringList rows;
    // For "203,300" the rows are "200", "203", "300"; an empty DPIOpts gives one empty row, which
    // OK then refuses.
    for (const QString &field : dpiOpts.split(u',')) {
        // Printers sold as 200 dpi print at 203.
        if (field == QLatin1String("203"))
            rows << QStringLiteral("200");
        rows << field;
    }
    return rows;
}

QString reswin::resolutionForRow(const QString &row)
{
    return row == QLatin1String("200") ? QStringLiteral("203") : row;
}

void reswin::Event_Open()
{
    PopupMenu1->clear();
    // After the first store DPIOpts holds only the chosen resolution, so a later open offers just
    // that one (with "200" before "203").
    PopupMenu1->addItems(rowsFor(UtilityMod::printerVars.text(QStringLiteral("DPIOpts"))));
    PopupMenu1->setCurrentIndex(0);
    // Choosing the first row is a choice: the keys hold it before the sheet shows.
    PopupMenu1_Change();
}

void reswin::PopupMenu1_Change()
{
    const QString resolution = resolutionForRow(PopupMenu1->currentText());
    UtilityMod::printerVars.set(QStringLiteral("DPI"), resolution);
    UtilityMod::printerVars.set(QStringLiteral("DPIOpts"), resolution);
}

void reswin::PushButton1_Action()
{
    if (PopupMenu1->currentText().isEmpty()) {
        Notifier::message(QString::fromLatin1(kChooseMessage), this);
        return;
    }
    accept();
}
