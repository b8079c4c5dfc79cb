/*
 * Reads and adds the entries of a package kept as one database table, entries, whose rows form a
 * tree by parent id, each with a name, a folder flag and data. open checks the file and the
 * table's columns before it hands out a package. child and children look up a folder's rows, read
 * returns a file's data, and addFile inserts one file row.
 */
#include "guide/InstructionsPackage.h"

#include <QFileInfo>

InstructionsPackage::InstructionsPackage(const QString &file)
    : m_db(file)
{
}

std::unique_ptr<InstructionsPackage> InstructionsPackage::open(const QString &file)
{
    // A path that is not a regular file gives no package, and no connection is tried.
    if (!QFileInfo(file).isFile())
        return nullptr;
    std::unique_ptr<InstructionsPackage> package(new InstructionsPackage(file));
    // LIMIT 0 reads no rows: the statement fails only when the table or one of its five columns is
    // missing.
    if (!package->m_db.Connect()
        || !package->m_db.execute(QStringLiteral("SELECT id, parent, name, is_dir, data FROM entries LIMIT 0")))
        return nullptr;
    return package;
}

std::optional<InstructionsPackage::Entry> InstructionsPackage::child(qint64 folder, const QString &name)
{
    const auto found = m_db.select(QStringLiteral("SELECT id, name, is_dir FROM entries WHERE parent = ? AND name = ?"),
                                   {folder, name});
    if (!found || found->rows.isEmpty())
        return std::nullopt;
    return Entry{found->integer(0, 0), found->text(0, 1), found->integer(0, 2) != 0};
}

QList<InstructionsPackage::Entry> InstructionsPackage::children(qint64 folder)
{
    QList<Entry> entries;
    const auto found = m_db.select(QStringLiteral("SELECT id, name, is_dir FROM entries WHERE parent = ? ORDER BY id"),
                                   {folder});
    if (!found)
        return entries;
    for (qsizetype r = 0; r < found->rows.size(); ++r)
        entries.append({found->integer(r, 0), found->text(r, 1), found->integer(r, 2) != 0});
    return entries;
}

std::optional<QByteArray> InstructionsPackage::read(qint64 entry, std::optional<qint64> maxBytes)
{
    // With a cap, only the first maxBytes bytes are selected, and a negative cap counts as 0. For
    // example, a cap of 10 on a 50-byte entry gives 10 bytes.
    const auto found =
        maxBytes ? m_db.select(QStringLiteral("SELECT substr(CAST(data AS BLOB), 1, ?) FROM entries WHERE id = ? AND is_dir = 0"),
                               {std::max<qint64>(*maxBytes, 0), entry})
                 : m_db.select(QStringLiteral("SELECT data FROM entries WHERE id = ? AND is_dir = 0"), {entry});
    // A folder, or an id with no row, reads as absent.
    if (!found || found->rows.isEmpty())
        return std::nullopt;
    return found->rows.at(0).at(0).toByteArray();
}

std::optional<qint64> InstructionsPackage::addFile(qint64 folder, const QString &name, const QByteArray &data)
{
    // The insert and the read of its id share one transaction. Any failure rolls it back and gives
    // no id.
    if (!m_db.execute(QStringLiteral("BEGIN IMMEDIATE")))
        return std::nullopt;
    const bool added = m_db.execute(QStringLiteral("INSERT INTO entries (parent, name, is_dir, data) VALUES (?, ?, 0, ?)"),
                                    {folder, name, data});
    const auto id = added ? m_db.select(QStringLiteral("SELECT last_insert_rowid()")) : std::nullopt;
    if (!id || id->rows.isEmpty() || !m_db.execute(QStringLiteral("COMMIT"))) {
        m_db.execute(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    }
    return id->integer(0, 0);
}
