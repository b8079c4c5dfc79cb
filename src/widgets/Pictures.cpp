/*
 * Loads picture files from the Resources folder on demand and keeps each successful load, by file
 * name, for the rest of the run. A store object owns a hash of shared pointers and is parented to
 * the application object, so the pictures go when it does. named looks in the hash first. On a
 * miss it reads the file with the format fixed by the file's extension and caches only a non-null
 * result. Each accessor below passes one fixed file name to named, so repeated calls return the
 * same pointer until the store is destroyed.
 */
#include "widgets/Pictures.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>

#include <memory>

namespace Pictures {
namespace {

// Holds the loaded pictures for as long as the application object lives: pixmaps
// must not outlive it.
class Store : public QObject
{
public:
    using QObject::QObject;
    // Shared pointers keep each QPixmap at a fixed address while the hash grows and moves its
    // values, so pointers handed out stay valid.
    QHash<QString, std::shared_ptr<QPixmap>> held;
};

// The store is made lazily on first use. The QPointer turns null when the application object
// deletes the store with its children, so the static never points at a freed store.
Store *store()
{
    static QPointer<Store> s;
    if (!s)
        s = new Store(QCoreApplication::instance());
    return s;
}

} // namespace

const QPixmap *named(const QString &fileName)
{
    Store *s = store();
    if (const auto found = s->held.constFind(fileName); found != s->held.constEnd())
        return found->get();
    // The reader is told the format and not to guess it: left to guess, Qt loads every
    // image-format plugin it has to ask each whether it reads the file.
    const QString path = Paths::resource(fileName);
    // The format comes from the lower-cased extension: "Add.PNG" and "Add.png" both read as "png".
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    auto picture = std::make_shared<QPixmap>(QPixmap::fromImage(reader.read()));
    // An unreadable or undecodable file gives a null pixmap. Nothing is cached for it, so the next
    // call reads the file again.
    if (picture->isNull())
        return nullptr;
    s->held.insert(fileName, picture);
    return picture.get();
}

// Each accessor names one file. Its extension, .png or .jpg, picks the reader used on first load.
const QPixmap *authPassIcon() { return named(QStringLiteral("authPassIcon.png")); }
const QPixmap *exclaim() { return named(QStringLiteral("exclaim.png")); }
const QPixmap *tick() { return named(QStringLiteral("tick.png")); }
const QPixmap *paused() { return named(QStringLiteral("paused.png")); }
const QPixmap *resume() { return named(QStringLiteral("resume.png")); }
const QPixmap *cross() { return named(QStringLiteral("cross.png")); }
const QPixmap *Add() { return named(QStringLiteral("Add.png")); }
const QPixmap *AddOn() { return named(QStringLiteral("AddOn.png")); }
const QPixmap *Maintenance() { return named(QStringLiteral("Maintenance.png")); }
const QPixmap *MaintenanceOn() { return named(QStringLiteral("MaintenanceOn.png")); }
const QPixmap *authTick() { return named(QStringLiteral("authTick.png")); }
const QPixmap *extracPrinSet() { return named(QStringLiteral("extracPrinSet.jpg")); }
const QPixmap *custStep1() { return named(QStringLiteral("custStep1.jpg")); }
const QPixmap *custStep2() { return named(QStringLiteral("custStep2.jpg")); }
const QPixmap *custStep3() { return named(QStringLiteral("custStep3.jpg")); }
const QPixmap *custStep4() { return named(QStringLiteral("custStep4.jpg")); }
const QPixmap *custStepPre() { return named(QStringLiteral("custStepPre.jpg")); }
const QPixmap *extractionExample() { return named(QStringLiteral("extractionExample.jpg")); }
const QPixmap *scaleSet() { return named(QStringLiteral("scaleSet.jpg")); }
const QPixmap *amazon() { return named(QStringLiteral("amazon.png")); }
const QPixmap *amazon_workspaces() { return named(QStringLiteral("amazon_workspaces.png")); }
const QPixmap *dpd() { return named(QStringLiteral("dpd.png")); }
const QPixmap *ebay() { return named(QStringLiteral("ebay.png")); }
const QPixmap *fedex() { return named(QStringLiteral("fedex.png")); }
const QPixmap *ups() { return named(QStringLiteral("ups.png")); }
const QPixmap *usps() { return named(QStringLiteral("usps.png")); }
const QPixmap *previewIco() { return named(QStringLiteral("previewIco.png")); }
const QPixmap *previewIcoOn() { return named(QStringLiteral("previewIcoOn.png")); }
const QPixmap *updateIcon() { return named(QStringLiteral("updateIcon.png")); }

} // namespace Pictures
