#pragma once

#include <QString>

class QPixmap;

// The named pictures of the Resources folder. Each accessor reads its file on first use
// and returns the same picture object for the rest of the run, so a backdrop can be
// compared with a picture by identity. A file that cannot be read gives null (no
// picture) and is tried again at the next call; callers must cope with null.
namespace Pictures {

// The picture of that file name in the Resources folder, loaded once; null while the
// file cannot be read.
const QPixmap *named(const QString &fileName);

const QPixmap *authPassIcon();
const QPixmap *exclaim();
const QPixmap *tick();
const QPixmap *paused();
const QPixmap *resume();
const QPixmap *cross();
const QPixmap *Add();
const QPixmap *AddOn();
const QPixmap *Maintenance();
const QPixmap *MaintenanceOn();
const QPixmap *authTick();
const QPixmap *extracPrinSet();
const QPixmap *custStep1();
const QPixmap *custStep2();
const QPixmap *custStep3();
const QPixmap *custStep4();
const QPixmap *custStepPre();
const QPixmap *extractionExample();
const QPixmap *scaleSet();
const QPixmap *amazon();
const QPixmap *amazon_workspaces();
const QPixmap *dpd();
const QPixmap *ebay();
const QPixmap *fedex();
const QPixmap *ups();
const QPixmap *usps();
const QPixmap *previewIco();
const QPixmap *previewIcoOn();
const QPixmap *updateIcon();

} // namespace Pictures
