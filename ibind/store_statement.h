#pragma once
// The SQLite pieces both halves of the tables store use: the opening and header checks
// (tables_store.cpp) and the value operations (tables_store_values.cpp).

#include <sqlite3.h>

#include <string>

namespace store_sql {

/// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt* get() const { return m_stmt; }
    void bindText(int index, const std::string& text) {
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(m_stmt); }
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

/// SQLite's message, and for a failed read or write what the system said, which SQLite's
/// "disk I/O error" leaves out (a full disk, a file size limit, a device gone).
std::string sqliteReason(sqlite3* db);

std::string columnText(sqlite3_stmt* stmt, int column);

} // namespace store_sql
