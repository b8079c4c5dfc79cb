#include "wizard/SourceApp.h"

#include "platform/PlatformWords.h"

namespace SourceApp {

Route choose(SettingsRecord &r, const QString &rowText)
{
    const auto holds = [&rowText](const char *part) {
        return rowText.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    if (holds(PlatformWords::kPdfViewerRow)) {
        r.set(QStringLiteral("extrac"), true);
        return Route::Extraction;
    }
    if (holds("Amazon Workspaces")) {
        r.set(QStringLiteral("forceExtrac"), true);
        r.set(QStringLiteral("extrac"), true);
        return Route::Extraction;
    }
    if (rowText.compare(QLatin1String(PlatformWords::kOtherApplicationRow), Qt::CaseInsensitive) == 0) {
        // Only the area is reset: crop, repeats and move sections of an earlier save stay,
        // without effect while extraction is off.
        r.set(QStringLiteral("extrac"), false);
        r.set(QStringLiteral("extracRot"), "0");
        r.set(QStringLiteral("extracTop"), "0");
        r.set(QStringLiteral("extracLeft"), "0");
        r.set(QStringLiteral("extracScale"), "100");
        r.set(QStringLiteral("extracWidth"), "0");
        r.set(QStringLiteral("extracHeight"), "0");
        return Route::InstallPage;
    }
    return Route::CourierPage;
}

} // namespace SourceApp
