/*
 * Keeps discovered printers in a dictionary whose keys ignore letter case. Entries stay in
 * insertion order in a list, and a hash maps each case-folded key to its index.
 * NewAvailablePrinters swaps in an empty dictionary as the global one, and ReplaceTolvaneNames
 * rewrites model names for one driver type.
 */
#include "discovery/AvailablePrinters.h"

#include "settings/AppState.h"

namespace UtilityMod {

std::shared_ptr<PrinterDictionary> AvailablePrinters;

qsizetype PrinterDictionary::indexOf(const QString &key) const
{
    return m_index.value(key.toCaseFolded(), -1);
}

bool PrinterDictionary::HasKey(const QString &key) const
{
    return indexOf(key) >= 0;
}

AvailablePrinterPtr PrinterDictionary::Value(const QString &key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : m_entries[i].printer;
}

void PrinterDictionary::Value(const QString &key, AvailablePrinterPtr printer)
{
    const QString folded = key.toCaseFolded();
    // An existing key keeps its place and only its printer changes; e.g. setting "Abc" then "ABC"
    // leaves one entry, stored under "abc".
    if (const auto at = m_index.constFind(folded); at != m_index.constEnd()) {
        m_entries[*at].printer = std::move(printer);
        return;
    }
    m_index.insert(folded, m_entries.size());
    m_entries.append({folded, std::move(printer)});
}

QList<AvailablePrinterPtr> PrinterDictionary::Values() const
{
    QList<AvailablePrinterPtr> values;
    values.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        values.append(e.printer);
    return values;
}

std::shared_ptr<PrinterDictionary> NewAvailablePrinters()
{
    // Holders of the previous dictionary keep it alive through their shared pointers.
    AvailablePrinters = std::make_shared<PrinterDictionary>();
    return AvailablePrinters;
}

QString ReplaceTolvaneNames(const QString &name)
{
    const AppState *app = AppState::instance();
    // Without an AppState, or with another driver type, the name comes back unchanged.
    if (!app || app->driverType.compare(QLatin1String("Ostrel 5"), Qt::CaseInsensitive) != 0)
        return name;
    // The DT names first: the shorter names are their prefixes.
    static const char *const models[] = {"METAPACE L-42DT", "METAPACE L-42T", "METAPACE L-42D",
                                         "METAPACE L-43DT", "METAPACE L-43T", "METAPACE L-43D"};
    QString mapped = name;
    for (const char *model : models)
        mapped.replace(QLatin1String(model), QLatin1String("Ostrel 5"), Qt::CaseInsensitive);
    return mapped;
}

} // namespace UtilityMod
