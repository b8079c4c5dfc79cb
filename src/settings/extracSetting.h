#pragma once

#include <QString>

// One extraction preset, one row of the catalogue's `extractions` table. Lengths are
// hundredths of a millimetre, the rotation degrees, the scale percent.
struct extracSetting {
    QString description;
    QString forSite;
    QString image;
    qint32 labelHeight = 0;
    qint32 labelWidth = 0;
    qint32 left = 0;
    QString name;
    qint32 rotation = 0;
    qint32 scale = 100;
    qint32 special = 0;
    qint32 top = 0;
};
