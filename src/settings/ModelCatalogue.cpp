/*
 * Loads the printer models of the current make from the catalogue database into printerModels,
 * opening the database on first use. Each catalogue row becomes one model whose options hold every
 * column of the row. A row whose make and model match the generic table also yields copies of
 * itself under generic "Other ..." names, and these copies are appended after all catalogue
 * models. setDb replaces the database that db() hands out.
 */
#include "settings/PrinterModel.h"

#include "platform/Notifier.h"
#include "settings/AppState.h"
#include "settings/UtilityMod.h"

namespace UtilityMod {

QList<PrinterModelRef> printerModels;
PrinterModelRef model;

namespace {

// A function-local static, so db() and setDb share one owner; it stays empty until the first db()
// or setDb call.
std::unique_ptr<SqliteDatabase> &mdb()
{
    static std::unique_ptr<SqliteDatabase> database;
    return database;
}

// model, notes, selectnotes and trylang fill named fields; trylang is split on '/', so "ZPL/EPL"
// gives two languages and an empty text gives none. Then every column, those four included, is
// copied into options under its column name.
PrinterModelRef modelFromRow(const SqliteDatabase::Result &result, qsizetype row, qsizetype modelCol,
                             qsizetype notesCol, qsizetype selectNotesCol, qsizetype tryLangCol)
{
    auto entry = std::make_shared<PrinterModel>(result.text(row, modelCol));
    entry->Notes = result.text(row, notesCol);
    entry->SelectNotes = result.text(row, selectNotesCol);
    const QString tryLang = result.text(row, tryLangCol);
    if (!tryLang.isEmpty())
        entry->TryLanguages = tryLang.split(u'/');
    for (qsizetype c = 0; c < result.columns.size(); ++c) {
        entry->options.set(result.columns.at(c), result.text(row, c));
    }
    return entry;
}

} // namespace

// Opens printersDB in the resources location only when no database is held, so a database passed
// to setDb is kept.
SqliteDatabase &db()
{
    if (!mdb())
        mdb() = std::make_unique<SqliteDatabase>(reasourcesLoc() + QLatin1String("/printersDB"));
    return *mdb();
}

void setDb(std::unique_ptr<SqliteDatabase> database)
{
    mdb() = std::move(database);
}

// Matches make and reference model case-insensitively and takes the first matching row. Each
// prefix gives one name ending in the make as the caller spelled it, e.g. Intermec with PX4i gives
// three names such as "Other IPL Intermec Printer". A row with no prefixes gives one fixed name,
// and no match gives an empty list.
QStringList genericModelNames(const QString &make, const QString &referenceModel)
{
    static const struct {
        const char *make;
        const char *reference;
        QStringList prefixes;
    } table[] = {
        {"Zebra", "LP2844", {"Other EPL "}},
        {"Zebra", "LP2844-Z", {"Other ZPL "}},
        {"Argox", "A-3140", {"Other PPLA "}},
        {"Argox", "OS-2130D", {"Other PPLB "}},
        {"Argox", "A-3140Z", {"Other PPLZ "}},
        {"Intermec", "PX4i", {"Other IPL ", "Other Direct Protocol/Fingerprint ", "Other ESIM "}},
        {"SATO", "CL408e", {"Other "}},
        {"Datamax", "E-4204B", {"Other DPL "}},
        {"Datamax", "w1110", {"Other Workstation "}},
        {"Datamax", "MP Compact 4  203 dpi", {}}, // the one generic name without the make
        {"Tolvane", "Ostrel 4", {"Other "}},
        {"TEC", "B-SX4", {"Other "}},
        {"TSC", "TTP-245C", {"Other "}},
        {"Citizen", "CL-8301", {"Other "}},
        {"Monarch", "9416 203 dpi", {"Other "}},
        {"Godex", "EZ-1200", {"Other "}},
    };
    for (const auto &row : table) {
        if (make.compare(QLatin1String(row.make), Qt::CaseInsensitive) != 0
            || referenceModel.compare(QLatin1String(row.reference), Qt::CaseInsensitive) != 0)
            continue;
        if (row.prefixes.isEmpty())
            return {QStringLiteral("Other LabelPoint Printer")};
        QStringList names;
        for (const QString &prefix : row.prefixes)
            names << prefix + make + QLatin1String(" Printer");
        return names;
    }
    return {};
}

void GetPrinterModels()
{
    // Cleared before the database is opened, so a failed load leaves no models.
    printerModels.clear();
    QList<PrinterModelRef> generics;

    // The load takes milliseconds and yields to nothing: no other event (such as the
    // start-up's credential prompt) may run inside it.
    SqliteDatabase &database = db();
    // Reports through Notifier and ends the load; cause, empty unless given, is passed on to
    // openFailure.
    const auto couldNotOpen = [&database](const QString &cause = {}) {
        Notifier::message(database.openFailure(cause));
    };
    if (!database.Connect())
        return couldNotOpen();
    // The make is bound as a query parameter, not pasted into the SQL.
    const QString make = AppState::instance()->driverType;
    const auto result = database.select(QStringLiteral("SELECT * from printers WHERE make = ? ORDER BY model Asc"),
                                        {make});
    // A catalogue without the table or the columns read here is treated like one that
    // cannot be opened.
    if (!result)
        return couldNotOpen();
    // Columns are found by name, so their order in the table does not matter; a negative index
    // means the column is missing.
    const qsizetype modelCol = result->column(QStringLiteral("model"));
    const qsizetype notesCol = result->column(QStringLiteral("notes"));
    const qsizetype selectNotesCol = result->column(QStringLiteral("selectnotes"));
    const qsizetype tryLangCol = result->column(QStringLiteral("trylang"));
    if (modelCol < 0 || notesCol < 0 || selectNotesCol < 0 || tryLangCol < 0)
        return couldNotOpen(QStringLiteral("the printers table lacks a model, notes, selectnotes or trylang column"));

    // The generic copies are built anew from the same row, so they are separate objects that
    // differ from the catalogue model only in Model.
    for (qsizetype row = 0; row < result->rows.size(); ++row) {
        printerModels.append(modelFromRow(*result, row, modelCol, notesCol, selectNotesCol, tryLangCol));
        for (const QString &name : genericModelNames(make, result->text(row, modelCol))) {
            PrinterModelRef generic = modelFromRow(*result, row, modelCol, notesCol, selectNotesCol, tryLangCol);
            generic->Model = name;
            generics.append(generic);
        }
    }
    // Generic models come after all catalogue models, in the row order of their reference models.
    printerModels.append(generics);
}

} // namespace UtilityMod
