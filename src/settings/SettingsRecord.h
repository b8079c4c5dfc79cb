#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <stdexcept>
#include <variant>

// Raised when a settings key is read that the record does not hold.
class KeyNotFoundException : public std::out_of_range
{
public:
    explicit KeyNotFoundException(const QString &key);
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

// A dictionary from text keys to values of three kinds (text, flag, 32-bit integer).
// Keys compare without regard to letter case; entries keep their insertion order, and
// an entry stored again in another letter case keeps its first spelling.
class SettingsRecord
{
public:
    using Value = std::variant<QString, bool, qint32>;

    // Stores a value, adding the entry or replacing its value.
    void set(const QString &key, const QString &text) { store(key, Value(text)); }
    void set(const QString &key, const char *text) { store(key, Value(QString::fromUtf8(text))); }
    void set(const QString &key, bool flag) { store(key, Value(flag)); }
    void set(const QString &key, qint32 number) { store(key, Value(number)); }
    void setValue(const QString &key, const Value &value) { store(key, value); }

    bool hasKey(const QString &key) const;
    void remove(const QString &key);
    void clear();
    qsizetype count() const { return m_entries.size(); }
    // The key at a position from 0 to count() - 1, in insertion order.
    QString key(qsizetype index) const { return m_entries.at(index).key; }
    QStringList keys() const;

    // Reads convert the stored value to the wanted kind; an absent key raises
    // KeyNotFoundException.
    const Value &value(const QString &key) const;
    QString text(const QString &key) const { return toText(value(key)); }
    bool flag(const QString &key) const { return toFlag(value(key)); }
    qint32 integer(const QString &key) const { return toInteger(value(key)); }

    // The conversions: a flag reads as "True"/"False" and 1/0; the texts "True" and
    // "False" (any letter case) read as flags and as 1/0; any other text reads as the
    // whole number at its start (0 when there is none) and as the flag false.
    static QString toText(const Value &value);
    static bool toFlag(const Value &value);
    static qint32 toInteger(const Value &value);

    bool operator==(const SettingsRecord &other) const;

private:
    struct Entry {
        QString key;
        Value value;
    };
    static QString fold(const QString &key) { return key.toCaseFolded(); }
    void store(const QString &key, const Value &value);

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // folded key -> position in m_entries
};
