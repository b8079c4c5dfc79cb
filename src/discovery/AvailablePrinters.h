#pragma once

#include "discovery/AvailablePrinter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace UtilityMod {

// Discovered devices by key. Keys compare ignoring letter case; values come out in
// the order their keys were first stored.
class PrinterDictionary
{
public:
    bool HasKey(const QString &key) const;
    AvailablePrinterPtr Value(const QString &key) const;   // null when absent
    // Stores under the key; a value already there is replaced in its place.
    void Value(const QString &key, AvailablePrinterPtr printer);
    QList<AvailablePrinterPtr> Values() const;
    int Count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString foldedKey;
        AvailablePrinterPtr printer;
    };
    qsizetype indexOf(const QString &key) const;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index;   // folded key -> position in m_entries
};

// The devices of the latest discovery run; null until the first run. Every run
// starts by replacing it with a new, empty dictionary.
extern std::shared_ptr<PrinterDictionary> AvailablePrinters;

// Starts a discovery run: a new, empty AvailablePrinters, which it returns.
std::shared_ptr<PrinterDictionary> NewAvailablePrinters();

// The make-specific model-name mapping: for the make "Ostrel 5" the METAPACE L-42
// and L-43 models become "Ostrel 5"; other makes pass names unchanged.
QString ReplaceTolvaneNames(const QString &name);

} // namespace UtilityMod
