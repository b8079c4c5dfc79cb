#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct sqlite3;

// One SQLite database file behind the C API. Values reach statements only as bound
// parameters; a QByteArray is bound and read back as a BLOB.
class SqliteDatabase
{
public:
    explicit SqliteDatabase(const QString &databaseFile);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QString DatabaseFile() const { return m_file; }

    // Opens the existing file for reading and writing; succeeds at once when already
    // open. A missing file is not created; a file that is not an SQLite database fails.
    bool Connect();
    void Close();
    bool isConnected() const { return m_db != nullptr; }
    QString errorMessage() const { return m_error; }
    // "Could Not Open Database", then a line naming the file and the cause (by
    // default the last error).
    QString openFailure(const QString &cause = {}) const;

    struct Result {
        QStringList columns;
        QList<QVariantList> rows; // a NULL is an invalid QVariant

        qsizetype column(const QString &name) const; // letter case ignored; -1 when absent
        // A column's value as text (NULL: the empty text) and as integer (NULL: 0).
        QString text(qsizetype row, qsizetype column) const;
        qint64 integer(qsizetype row, qsizetype column) const;
    };

    // Runs one statement with its parameters bound in order; none on failure.
    std::optional<Result> select(const QString &sql, const QVariantList &parameters = {});
    bool execute(const QString &sql, const QVariantList &parameters = {});

private:
    QString m_file;
    sqlite3 *m_db = nullptr;
    QString m_error;
};
