#pragma once

#include "settings/SettingsRecord.h"
#include "settings/SqliteDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One model of the catalogue. `options` holds every column of the model's row by
// column name (letter case ignored), each as text.
class PrinterModel
{
public:
    explicit PrinterModel(const QString &model)
        : Model(model)
    {
    }

    QString Model;
    QString Notes;
    SettingsRecord options;
    QString SelectNotes;
    QStringList TryLanguages;
};

using PrinterModelRef = std::shared_ptr<PrinterModel>;

namespace UtilityMod {

// The catalogue's models of the configured make, then its generic models.
extern QList<PrinterModelRef> printerModels;
// The model the current printer was set up with; null until one is chosen.
extern PrinterModelRef model;

// The catalogue database (Resources/printersDB), made at the first call, not connected.
SqliteDatabase &db();
// Replaces the catalogue database object.
void setDb(std::unique_ptr<SqliteDatabase> database);

// Rebuilds printerModels from the catalogue; shows "Could Not Open Database" when the
// catalogue cannot be opened or is not one.
void GetPrinterModels();

// The generic model names a reference model of the make gives, in order; none for
// any other model.
QStringList genericModelNames(const QString &make, const QString &referenceModel);

} // namespace UtilityMod
