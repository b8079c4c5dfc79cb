/*
 * Loads every row of the extractions table from the shared catalogue database into extracSetting
 * values. No value comes back only when the database cannot be connected. A missing result or an
 * empty table gives an empty list, so callers can tell an unreachable catalogue from one without
 * presets. Text columns are copied as text; numeric ones are read as integers and narrowed to
 * qint32.
 */
#include "settings/ExtractionPresets.h"

#include "settings/PrinterModel.h"
#include "settings/SqliteDatabase.h"

std::optional<QList<extracSetting>> UtilityMod::readExtractionPresets()
{
    SqliteDatabase &db = UtilityMod::db();
    if (!db.Connect())
        return std::nullopt;
    QList<extracSetting> presets;
    // A catalogue without the table counts as one without presets.
    const std::optional<SqliteDatabase::Result> result = db.select(QStringLiteral("SELECT * from extractions"));
    if (!result || result->rows.isEmpty())
        return presets;
    // Each column is looked up once by name, so the table's column order does not matter, and the
    // indexes are then reused for every row.
    const auto column = [&](const char *name) { return result->column(QString::fromLatin1(name)); };
    const qsizetype forSite = column("forSite"), special = column("special"), name = column("name"),
                    rotation = column("rotation"), scale = column("scale"), labelWidth = column("labelWidth"),
                    labelHeight = column("labelHeight"), top = column("top"), left = column("left"),
                    image = column("image"), description = column("description");
    for (qsizetype row = 0; row < result->rows.size(); ++row) {
        extracSetting preset;
        preset.forSite = result->text(row, forSite);
        preset.special = qint32(result->integer(row, special));
        preset.name = result->text(row, name);
        preset.rotation = qint32(result->integer(row, rotation));
        preset.scale = qint32(result->integer(row, scale));
        preset.labelWidth = qint32(result->integer(row, labelWidth));
        preset.labelHeight = qint32(result->integer(row, labelHeight));
        preset.top = qint32(result->integer(row, top));
        preset.left = qint32(result->integer(row, left));
        preset.image = result->text(row, image);
        preset.description = result->text(row, description);
        presets.append(preset);
    }
    return presets;
}
