/*
 * Stores, deletes, reads and lists typed values in the store_values table of an opened store. The
 * writing methods check their arguments and the store's state first, then hand commitWrites a
 * callback: true leads to the commit, false rolls everything back and turns the callback's reason
 * into the last error. Reads run outside commitWrites and share state between calls: QueryValue
 * keeps its prepared statement in m_query and notes the stored type in m_lastKind, and QueryPair
 * combines that type, the returned size and the last error to tell why a pair is unusable.
 */
#include "ibind/tables_store.h"

#include "ibind/store_statement.h"
#include "platform/table_sizes.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The value operations of an open store; each write is one transaction of commitWrites.

namespace {

using store_sql::columnText;
using store_sql::sqliteReason;
using store_sql::Statement;

// The conflict target is the table's primary key, so a second write under the same key and name
// replaces type and data in place. The key column ignores ASCII case, so writing under "ABC"
// updates a row stored under "abc", which keeps its old spelling.
constexpr const char* kUpsert = "INSERT INTO store_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                                " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type,"
                                " data = excluded.data";

// Runs the upsert once. Key and name must not be null, since both become std::string here; the
// callers check that. A statement that is used again must be reset between calls, because SQLite
// refuses to bind to one that has been stepped.
bool bindAndStep(Statement& insert, const char* key, const char* name, unsigned type,
                 const unsigned char* data, unsigned size) {
    insert.bindText(1, key);
    insert.bindText(2, name);
    sqlite3_bind_int64(insert.get(), 3, type);
    // SQLITE_STATIC makes no copy, which is enough because the step happens before this function
    // returns. An empty value takes the zeroblob branch: binding a null pointer as a blob would
    // store NULL, which the NOT NULL data column rejects.
    if (size > 0)
        sqlite3_bind_blob(insert.get(), 4, data, static_cast<int>(size), SQLITE_STATIC);
    else
        sqlite3_bind_zeroblob(insert.get(), 4, 0);
    return insert.step() == SQLITE_DONE;
}

} // namespace

int TablesStore::SetValue(const char* key, const char* valueName, unsigned /*reserved*/,
                          unsigned type, const unsigned char* data, unsigned size) {
    if (!key || !valueName)
        return fail("a value needs a key and a name");
    if (!data && size > 0)
        return fail("no data for a value of " + std::to_string(size) + " bytes");
    if (m_readOnly)
        return fail("the store is open for reading only");
    if (!m_hasTable)
        return fail("the store has no table of values");

    // One transaction that creates or replaces.
    return commitWrites([&](std::string& reason) {
        // Lives only inside the callback, so it is finalised before commitWrites issues COMMIT or
        // ROLLBACK.
        Statement insert(m_db, kUpsert);
        if (!insert.ok() || !bindAndStep(insert, key, valueName, type, data, size)) {
            reason = sqliteReason(m_db);
            return false;
        }
        return true;
    });
}

// Writes all values under one key with one type, or none of them: a failure at the third value
// also undoes the first two. If a name occurs twice, the later entry wins.
int TablesStore::SetValues(const char* key, unsigned type, const std::vector<PCStoreValue>& values) {
    if (!key)
        return fail("a value needs a key and a name");
    if (m_readOnly)
        return fail("the store is open for reading only");
    if (!m_hasTable)
        return fail("the store has no table of values");
    // Returns before any transaction begins, so an empty list takes no write lock and leaves a
    // store of an earlier layout as it is.
    if (values.empty())
        return 0;
    return commitWrites([&](std::string& reason) {
        Statement insert(m_db, kUpsert);
        if (!insert.ok()) {
            reason = sqliteReason(m_db);
            return false;
        }
        for (const PCStoreValue& value : values) {
            if (!bindAndStep(insert, key, value.name.c_str(), type, value.data.data(),
                             static_cast<unsigned>(value.data.size()))) {
                reason = sqliteReason(m_db);
                return false;
            }
            insert.reset();
        }
        return true;
    });
}

int TablesStore::DeleteValue(const char* path, unsigned /*reserved*/) {
    if (!path)
        return fail("no value path");
    if (m_readOnly)
        return fail("the store is open for reading only");
    const std::string whole(path);
    // Split points: a backslash that follows a character other than a backslash, so the
    // leading backslashes of a key like "\\CodePage" stay in it. Latest first: longest key.
    std::vector<size_t> splits;
    // Starts at 1 so that the key is never empty. For \CodePage\a\b the splits are 9 and 11: first
    // key \CodePage\a with name b is tried, then key \CodePage with name a\b.
    for (size_t i = 1; i < whole.size(); ++i)
        if (whole[i] == '\\' && whole[i - 1] != '\\')
            splits.push_back(i);
    if (splits.empty() || !m_hasTable)
        return fail("no value at " + whole);

    // The first split that names a stored value is removed; none is a failure.
    return commitWrites([&](std::string& reason) {
            Statement remove(m_db, "DELETE FROM store_values WHERE key = ?1 AND name = ?2");
            if (!remove.ok()) {
                reason = sqliteReason(m_db);
                return false;
            }
            for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
                const std::string key = whole.substr(0, *split);
                const std::string name = whole.substr(*split + 1);
                remove.bindText(1, key);
                remove.bindText(2, name);
                if (remove.step() != SQLITE_DONE) {
                    reason = sqliteReason(m_db);
                    return false;
                }
                remove.reset();
                // A DELETE that matches nothing still ends in SQLITE_DONE, so the row count is
                // what tells a hit from a miss. Stopping at the first hit keeps shorter keys that
                // also match untouched.
                if (sqlite3_changes(m_db) > 0)
                    return true;
            }
            // Returning false also rolls back a layout upgrade made in this transaction, so a
            // failed delete leaves the file's content unchanged.
            reason = "no value at " + whole;
            return false;
    });
}

// Returns the full stored size, even when it exceeds capacity: a 600-byte value read with capacity
// 512 copies 512 bytes and returns 600. A missing value or table gives -1 without setting an
// error, while a real failure gives -1 and sets one. An earlier error is not cleared here.
int TablesStore::QueryValue(const char* key, const char* valueName, unsigned char* data,
                            unsigned capacity) {
    if (!key || !valueName) {
        fail("a value needs a key and a name");
        return -1;
    }
    if (!m_hasTable)
        return -1;
    // Prepared once: a reader that keeps the store open asks it for one value after another.
    if (!m_query && sqlite3_prepare_v2(m_db, "SELECT data FROM store_values WHERE key = ?1 AND name = ?2",
                                       -1, &m_query, nullptr) != SQLITE_OK) {
        fail(sqliteReason(m_db));
        sqlite3_finalize(m_query);
        m_query = nullptr;
        return -1;
    }
    sqlite3_bind_text(m_query, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(m_query, 2, valueName, -1, SQLITE_TRANSIENT);
    int size = -1;
    const int rc = sqlite3_step(m_query);
    // Set only once a step has run; the early returns above leave the kind of the previous query
    // in place.
    m_lastKind = StoredKind::Bytes;
    if (rc == SQLITE_ROW) {
        // A store written by hand may hold a text, a number or a null where bytes belong.
        switch (sqlite3_column_type(m_query, 0)) {
        case SQLITE_TEXT:
            m_lastKind = StoredKind::Text;
            break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            m_lastKind = StoredKind::Number;
            break;
        case SQLITE_NULL:
            m_lastKind = StoredKind::Null;
            break;
        default:
            break;
        }
        // The type is examined before this call because fetching a blob may convert the column. A
        // number is converted to text, so a stored 123 gives size 3; a null gives no pointer and
        // size 0.
        const void* blob = sqlite3_column_blob(m_query, 0);
        size = sqlite3_column_bytes(m_query, 0);
        if (data && blob && capacity > 0)
            std::memcpy(data, blob, std::min<size_t>(static_cast<size_t>(size), capacity));
    } else if (rc != SQLITE_DONE) {
        fail(sqliteReason(m_db));
    }
    // A reset statement holds no read lock between calls.
    sqlite3_reset(m_query);
    sqlite3_clear_bindings(m_query);
    return size;
}

// Fills names in byte order. A store without the table counts as a success with no names; false
// means the database failed.
bool TablesStore::ValueNames(const std::string& key, std::vector<std::string>& names) {
    names.clear();
    if (!m_hasTable)
        return true;
    Statement select(m_db, "SELECT name FROM store_values WHERE key = ?1 ORDER BY name");
    if (!select.ok()) {
        fail(sqliteReason(m_db));
        return false;
    }
    select.bindText(1, key);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW)
        names.push_back(columnText(select.get(), 0));
    if (rc != SQLITE_DONE) {
        fail(sqliteReason(m_db));
        // Drops the names read so far, so a caller never takes a partial list for the whole.
        names.clear();
        return false;
    }
    return true;
}

// The buffer must have room for kPairBytes bytes, as it is zeroed before the query and again on
// failure.
bool TablesStore::QueryPair(const std::string& repository, unsigned char* pair512, std::string& problem) {
    std::memset(pair512, 0, kPairBytes);
    // Needed because QueryValue returns -1 both for a missing value and for a failure; with the
    // old error gone, any text found afterwards comes from this query.
    ClearLastError();
    const int size = QueryValue(kCodePageStoreKey, repository.c_str(), pair512, kPairBytes);
    // Without a row the kind may be left over from an earlier query, so it is read only when a
    // value was found.
    const StoredKind kind = size < 0 ? StoredKind::Bytes : LastValueKind();
    // Size alone does not suffice: a text of exactly the right length would pass, so the type must
    // match too.
    if (size == static_cast<int>(kPairBytes) && kind == StoredKind::Bytes)
        return true;
    // QueryValue may already have copied a short value or the start of a long one, which must not
    // reach the caller.
    std::memset(pair512, 0, kPairBytes);
    const std::string where = m_path + ": the pair of \"" + repository + "\"";
    if (!m_lastError.empty())
        problem = m_lastError;
    else if (size < 0)
        problem = m_path + ": no pair stored under \"" + repository + "\"";
    else if (kind == StoredKind::Text)
        problem = where + " is a text, not 512 bytes";
    else if (kind == StoredKind::Number)
        problem = where + " is a number, not 512 bytes";
    else if (kind == StoredKind::Null)
        problem = where + " is empty (null), not 512 bytes";
    else
        problem = where + " holds " + std::to_string(size) + " bytes, not 512";
    return false;
}
