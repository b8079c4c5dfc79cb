/*
 * Implements a case-insensitive dictionary that keeps insertion order. Entries sit in a list, and
 * a hash maps each case-folded key to its position in that list. Every write, lookup and removal
 * folds the key first, so "dpi" and "DPI" reach one entry. The static conversions turn any of the
 * three stored kinds into the kind asked for, so a number stored as text can still be read as an
 * integer or a flag.
 */
#include "settings/SettingsRecord.h"

#include "settings/DecimalText.h"

#include <cmath>
#include <limits>

KeyNotFoundException::KeyNotFoundException(const QString &key)
    : std::out_of_range("settings key not found: " + key.toStdString())
    , m_key(key)
{
}

// Replacing keeps the entry's position and its first spelling. set("dpi") after set("DPI") changes
// only the value, and keys() still lists "DPI".
void SettingsRecord::store(const QString &key, const Value &value)
{
    const QString folded = fold(key);
    const auto it = m_index.constFind(folded);
    if (it != m_index.constEnd()) {
        m_entries[*it].value = value;
        return;
    }
    // The size before the append is the new entry's position, so the index is written first.
    m_index.insert(folded, m_entries.size());
    m_entries.append({key, value});
}

bool SettingsRecord::hasKey(const QString &key) const
{
    return m_index.contains(fold(key));
}

void SettingsRecord::remove(const QString &key)
{
    const auto it = m_index.constFind(fold(key));
    if (it == m_index.constEnd())
        return;
    // removeAt shifts every later entry down one place. Rebuilding the whole index keeps positions
    // right, at a cost that grows with the count on each removal.
    m_entries.removeAt(*it);
    m_index.clear();
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_index.insert(fold(m_entries.at(i).key), i);
}

void SettingsRecord::clear()
{
    m_entries.clear();
    m_index.clear();
}

QStringList SettingsRecord::keys() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out << e.key;
    return out;
}

const SettingsRecord::Value &SettingsRecord::value(const QString &key) const
{
    const auto it = m_index.constFind(fold(key));
    // An absent key throws instead of returning a default, so optional keys need hasKey first.
    if (it == m_index.constEnd())
        throw KeyNotFoundException(key);
    return m_entries.at(*it).value;
}

QString SettingsRecord::toText(const Value &value)
{
    if (const auto *t = std::get_if<QString>(&value))
        return *t;
    if (const auto *f = std::get_if<bool>(&value))
        return *f ? QStringLiteral("True") : QStringLiteral("False");
    return QString::number(std::get<qint32>(value));
}

bool SettingsRecord::toFlag(const Value &value)
{
    if (const auto *t = std::get_if<QString>(&value))
        return t->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (const auto *f = std::get_if<bool>(&value))
        return *f;
    return std::get<qint32>(value) != 0;
}

qint32 SettingsRecord::toInteger(const Value &value)
{
    if (const auto *f = std::get_if<bool>(&value))
        return *f ? 1 : 0;
    if (const auto *n = std::get_if<qint32>(&value))
        return *n;
    const QString &t = std::get<QString>(value);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    // The truncation goes toward zero, so a leading -2.5 gives -2. Clamping maps 3e9 to
    // 2147483647, because converting an out-of-range double to qint32 is undefined.
    const double n = std::trunc(NumberText::leadingNumber(t));
    if (n >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (n <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(n);
}

bool SettingsRecord::operator==(const SettingsRecord &other) const
{
    // Equal counts plus every key found by its folded form make the key sets equal. Order and
    // spelling are ignored. Values compare kind and content, so text "1" differs from integer 1,
    // and flag true from text "True".
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (const Entry &e : m_entries) {
        const auto it = other.m_index.constFind(fold(e.key));
        if (it == other.m_index.constEnd() || other.m_entries.at(*it).value != e.value)
            return false;
    }
    return true;
}
