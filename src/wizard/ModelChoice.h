#pragma once

#include "settings/PrinterModel.h"
#include "settings/SettingsRecord.h"
#include "port/WizardFlow.h"

#include <QString>

#include <functional>

// Turning the model chosen on the model page into settings.
namespace ModelChoice {

inline constexpr const char *kNoModelMessage = "You must select a printer model from the menu";

// A generic model: its name holds "Other " anywhere, in any letter case.
bool isGeneric(const QString &model);

// The language code of a catalogue language by the language table; a language the table
// does not know, the empty text included, is its own code. IPL is decided by iplLanguage.
QString languageCode(const QString &defLanguage);
bool isIPL(const QString &defLanguage);

// IPL on USB: the device's row text tells the printer's mode ("IPL": the catalogue's
// language, "ESim": "E", anything else: "FIN").
QString iplLanguage(const QString &deviceRow, const QString &defLanguage);

// The settings' backfeed code for the catalogue's defReverse: "90", "-1" and "-2" are "1".
QString reverseCode(const QString &defReverse);

// The catalogue columns Next reads, in the order it reads them.
const QStringList &columns();
// The first of those columns the model's row lacks; empty when it has them all.
QString missingColumn(const PrinterModel &model);

// What Next needs beside the model: the configured make, the chosen device's row text, and
// the two sheets, shown modally; each leaves its answer in the record.
struct Context {
    QString make;
    QString deviceRow;
    std::function<void()> askResolution;
    std::function<void()> askLanguage;
};

// Writes the model into the record in the page's order, asking through the sheets where the
// model leaves the resolution or the language open; returns the page that follows. The
// model must have every column of columns().
WizardFlow::Page accept(SettingsRecord &record, const PrinterModel &model, const Context &context);

} // namespace ModelChoice
