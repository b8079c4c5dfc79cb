/*
 * Wraps one SQLite connection. Connect opens the file and probes it with a read. select compiles
 * one statement, binds the parameters, steps through every row turning each cell into a QVariant,
 * and finalizes. execute is select with the rows dropped. Each failure stores SQLite's message in
 * m_error, which errorMessage and openFailure read. A successful Connect clears that message, but
 * a successful select leaves an earlier one in place. Statements need a prior Connect, and the
 * handle lives until Close or destruction.
 */
#include "settings/SqliteDatabase.h"

#include <QFile>

#include <sqlite3.h>

SqliteDatabase::SqliteDatabase(const QString &databaseFile)
    : m_file(databaseFile)
{
}

SqliteDatabase::~SqliteDatabase()
{
    Close();
}

bool SqliteDatabase::Connect()
{
    if (m_db)
        return true;
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails instead of becoming an empty database.
    // QFile::encodeName gives the path in the file system's encoding.
    const int rc = sqlite3_open_v2(QFile::encodeName(m_file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle that carries the message. That handle must be
        // closed, and closing a null handle does nothing.
        m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    // sqlite3_open_v2 reads nothing yet: without a read, any file would pass as a database.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    m_error.clear();
    return true;
}

QString SqliteDatabase::openFailure(const QString &cause) const
{
    // For file "a.db" with cause "file is not a database", the result is "Could Not Open
    // Database\na.db: file is not a database".
    return QStringLiteral("Could Not Open Database\n") + m_file + QStringLiteral(": ")
           + (cause.isEmpty() ? m_error : cause);
}

void SqliteDatabase::Close()
{
    if (m_db)
        sqlite3_close(m_db);
    // Clearing the pointer makes a second Close, and the destructor after Close, do nothing.
    m_db = nullptr;
}

std::optional<SqliteDatabase::Result> SqliteDatabase::select(const QString &sql, const QVariantList &parameters)
{
    if (!m_db) {
        m_error = QStringLiteral("the database is not connected");
        return std::nullopt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // With no tail pointer asked for, only the first statement in sql is compiled; any text after
    // it is ignored.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    // Parameter i goes to placeholder position i + 1. A Bool is bound as integer 0 or 1. Any type
    // not listed, a QString included, goes in as its toString() UTF-8 text.
    for (int i = 0; i < parameters.size(); ++i) {
        const QVariant &p = parameters.at(i);
        int rc = SQLITE_OK;
        if (p.isNull())
            rc = sqlite3_bind_null(stmt, i + 1);
        else if (p.typeId() == QMetaType::Int || p.typeId() == QMetaType::LongLong || p.typeId() == QMetaType::Bool)
            rc = sqlite3_bind_int64(stmt, i + 1, p.toLongLong());
        else if (p.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(stmt, i + 1, p.toDouble());
        else if (p.typeId() == QMetaType::QByteArray) {
            const QByteArray v = p.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes. v is destroyed at the end of this
            // block, before the statement runs.
            rc = sqlite3_bind_blob64(stmt, i + 1, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT);
        }
        else {
            const QByteArray v = p.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(stmt);
            return std::nullopt;
        }
    }

    Result result;
    // Column names are read before stepping, so a query that matches no rows still reports its
    // columns.
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        result.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            // SQLite types each cell, not each column. So one column can give a qint64 in one row
            // and a QString in another.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(qint64(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                           sqlite3_column_bytes(stmt, c)));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                                  sqlite3_column_bytes(stmt, c)));
            }
        }
        result.rows << row;
    }
    // Stepping stops at the first code other than SQLITE_ROW, and anything but SQLITE_DONE is an
    // error. Rows gathered up to that point are discarded.
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    sqlite3_finalize(stmt);
    return result;
}

bool SqliteDatabase::execute(const QString &sql, const QVariantList &parameters)
{
    // Meant for statements whose rows are not needed; it fails on the same errors select does.
    return select(sql, parameters).has_value();
}

qsizetype SqliteDatabase::Result::column(const QString &name) const
{
    // The search is linear and the first match wins, so of columns "ID" and "id", "ID" is returned
    // if it comes first.
    for (qsizetype c = 0; c < columns.size(); ++c)
        if (columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString SqliteDatabase::Result::text(qsizetype row, qsizetype column) const
{
    const QVariant &v = rows.at(row).at(column);
    // Non-NULL values convert through QVariant, so an integer cell 5 reads as "5".
    return v.isNull() ? QString() : v.toString();
}

qint64 SqliteDatabase::Result::integer(qsizetype row, qsizetype column) const
{
    const QVariant &v = rows.at(row).at(column);
    // A text cell that QVariant cannot convert, such as "abc", reads as 0.
    return v.isNull() ? 0 : v.toLongLong();
}
