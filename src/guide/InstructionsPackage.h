#pragma once

#include "settings/SqliteDatabase.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The web set-up instructions package "helper.tolva": one SQLite file holding a folder
// tree. Each entry has a parent (0 for the top level), a name that is a key within its
// parent (never a path), whether it is a folder, and a file's bytes. A folder lists its
// entries in the order they were added.
class InstructionsPackage
{
public:
    static constexpr const char *kSchema =
        "CREATE TABLE entries (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name TEXT NOT NULL, "
        "is_dir INTEGER NOT NULL, data BLOB, UNIQUE (parent, name))";
    static constexpr qint64 kRoot = 0;

    struct Entry {
        qint64 id = 0;
        QString name;
        bool isDir = false;
    };

    // The package in that file; none when the file is missing or holds no package.
    static std::unique_ptr<InstructionsPackage> open(const QString &file);

    QString file() const { return m_db.DatabaseFile(); }

    std::optional<Entry> child(qint64 folder, const QString &name);
    QList<Entry> children(qint64 folder);
    // A file's bytes, only the first maxBytes of them when given; none when it cannot be read.
    std::optional<QByteArray> read(qint64 entry, std::optional<qint64> maxBytes = std::nullopt);
    // Adds a file to a folder in one transaction; none when it could not be written (a name
    // already taken included).
    std::optional<qint64> addFile(qint64 folder, const QString &name, const QByteArray &data);

private:
    explicit InstructionsPackage(const QString &file);
    SqliteDatabase m_db;
};
