#include "ibind/tables_store.h"

#include "ibind/store_statement.h"
#include "platform/regular_file.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

// Journal choice: a rollback journal with synchronous=EXTRA. A rollback-journal database
// opens and reads from a file or folder we may not write (an installed read-only store must
// still open code pages), where WAL needs its -shm file beside the database. EXTRA is FULL
// plus a sync of the folder whenever the journal is removed, so a commit is on disk when the
// call returns, even if the power goes right after. Writers keep the journal file between
// commits (PERSIST) and only zero its header: making and removing a file at every commit cost
// more than the syncs themselves, and a save is mostly syncs.
//
// A 0-byte file is what SQLite itself takes for a new database: it holds nothing to lose, so
// a read-write open gives it the schema like a missing file. Any other content must be a
// database holding our table (or nothing at all); everything else is refused untouched.
//
// The header says whose store it is (application_id) and of which layout (user_version). A
// store of another program, or of a newer layout than this code knows, is refused before
// anything could be written. Stores made before the header was kept carry 0 in both, so
// those are taken for ours only when their tables are exactly ours. They are brought up to
// date inside the transaction of their first write: a command that only reads leaves the
// file as it was, and a crash leaves either the old store or the new one with its write.

namespace store_sql {

std::string sqliteReason(sqlite3* db) {
    std::string reason = sqlite3_errmsg(db);
    const int code = sqlite3_errcode(db) & 0xFF;
    const int system = sqlite3_system_errno(db);
    if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_FULL) && system != 0)
        reason += std::string(" (") + std::strerror(system) + ")";
    return reason;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

} // namespace store_sql

namespace {

using store_sql::columnText;
using store_sql::sqliteReason;
using store_sql::Statement;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_values("
    " key TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE BINARY,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY(key, name)) WITHOUT ROWID";
/// The names of a key without their data: listing every stored name reads this small index
/// instead of every pair.
constexpr const char* kNameIndex = "CREATE INDEX IF NOT EXISTS store_names ON store_values(key, name)";
/// The columns of store_values in every layout so far, in their order.
constexpr const char* kColumns[] = {"key", "name", "type", "data"};

int& busyTimeoutMs() {
    static int timeout = TablesStore::kBusyTimeoutMs;
    return timeout;
}

/// A write cut off by a crash leaves a hot journal beside the store, which a read-only
/// connection cannot roll back and so refuses to read past: every code page would read as
/// missing until something wrote. A short read-write connection rolls it back first; SQLite
/// itself decides whether the journal is hot, so a journal of a write still going on is left.
void rollBackInterruptedWrite(const std::string& path) {
    if (!TablesStore::JournalMayHoldWrite(path))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs());
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

/// The two fields of the database header that name the program and the layout.
struct Header {
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
};

// Two plain pragmas: each reads its field of the header directly, where a query over the
// pragmas' table functions builds a virtual table for each at every opening.
bool readHeader(sqlite3* db, Header& header) {
    Statement id(db, "PRAGMA application_id");
    if (!id.ok() || id.step() != SQLITE_ROW)
        return false;
    header.applicationId = sqlite3_column_int64(id.get(), 0);
    Statement version(db, "PRAGMA user_version");
    if (!version.ok() || version.step() != SQLITE_ROW)
        return false;
    header.version = sqlite3_column_int64(version.get(), 0);
    return true;
}

std::string hex32(std::int64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

/// Why a store with this header must be neither read nor written; empty when it may be.
std::string headerProblem(const Header& header) {
    if (header.applicationId == TablesStore::kApplicationId) {
        if (header.version < 0 || header.version > TablesStore::kStoreVersion)
            return "a tables store of a newer version of Cartela (store version " +
                   std::to_string(static_cast<std::uint32_t>(header.version)) + "; this version knows " +
                   std::to_string(TablesStore::kStoreVersion) + ")";
        return {};
    }
    if (header.applicationId != 0)
        return "an SQLite database of another program (application id " + hex32(header.applicationId) + ")";
    // Cartela never set the layout without its own id.
    if (header.version != 0)
        return "an SQLite database of another program (application id 0, user version " +
               std::to_string(header.version) + ")";
    return {};
}

/// Whether store_values has the columns of a store, as a store made before the header was
/// kept must have.
bool hasStoreColumns(sqlite3* db) {
    Statement columns(db, "SELECT name FROM pragma_table_info('store_values')");
    if (!columns.ok())
        return false;
    for (const char* expected : kColumns)
        if (columns.step() != SQLITE_ROW || columnText(columns.get(), 0) != expected)
            return false;
    return columns.step() == SQLITE_DONE;
}

} // namespace

std::unique_ptr<TablesStore> TablesStore::Open(const std::string& path, Access access,
                                               std::string& error) {
    if (path.empty()) {
        error = "No tables store is configured (empty path).";
        return nullptr;
    }
    std::string reason;
    const FileCheck check = CheckRegularFile(path, reason);
    if (check == FileCheck::Refused) {
        error = path + ": " + reason;
        return nullptr;
    }
    // SQLite opens the journal beside the store too, and would wait on a FIFO there.
    const std::string journalPath = path + "-journal";
    if (std::string journal = RegularFileProblem(journalPath); !journal.empty()) {
        error = std::move(journal);
        return nullptr;
    }
    // SQLite makes the journal itself, never as a link: it would follow one planted there,
    // read the file it leads to as a journal and write through it.
    if (struct stat link {}; ::lstat(journalPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::string target(static_cast<size_t>(link.st_size > 0 ? link.st_size : 4096), '\0');
        const ssize_t length = ::readlink(journalPath.c_str(), target.data(), target.size());
        target.resize(length > 0 ? static_cast<size_t>(length) : 0);
        error = journalPath + ": a symbolic link" + (target.empty() ? std::string() : " to " + target) +
                ", not a journal left by an interrupted write; remove the link to open the store";
        return nullptr;
    }
    struct stat info {};
    const bool exists = check == FileCheck::Regular && ::stat(path.c_str(), &info) == 0;
    if (!exists && access == Access::ReadOnly) {
        error = path + ": no such file";
        return nullptr;
    }
    if (access == Access::ReadOnly)
        rollBackInterruptedWrite(path);

    // Without CREATE for an existing file, so that SQLite never makes a new one in its place.
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (!exists)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    auto refuse = [&](const std::string& reason) {
        error = path + ": " + reason;
        if (db && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            error += " (an interrupted write left a journal that only a writable store can roll back)";
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK)
        return refuse(db ? sqliteReason(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs());
    if (sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr) != SQLITE_OK)
        return refuse(sqliteReason(db));

    // The first read of the file: a file that is no database, or whose header promises more
    // pages than it has, fails here before anything could be written.
    int objects = 0;
    int others = 0;  // objects other than the table and its index of names
    bool hasTable = false;
    {
        Statement schema(db, "SELECT type, name FROM sqlite_schema");
        if (!schema.ok())
            return refuse(sqliteReason(db));
        while ((rc = schema.step()) == SQLITE_ROW) {
            ++objects;
            const std::string type = columnText(schema.get(), 0);
            const std::string name = columnText(schema.get(), 1);
            if (type == "table" && name == "store_values")
                hasTable = true;
            else if (type != "index" || name != "store_names")
                ++others;
        }
        if (rc != SQLITE_DONE)
            return refuse(sqliteReason(db));
    }
    Header header;
    if (!readHeader(db, header))
        return refuse(sqliteReason(db));
    if (std::string problem = headerProblem(header); !problem.empty())
        return refuse(problem);
    const bool earlier = header.applicationId == 0 && objects > 0;
    if ((!hasTable && objects > 0) || (earlier && (others > 0 || !hasStoreColumns(db))))
        return refuse("an SQLite database that holds no tables store");

    // Only now: leaving WAL mode rewrites the header of a file that may not be ours. A mode
    // the store cannot take (a read-only file opened for writing) leaves the default, which
    // is just as safe.
    if (access == Access::ReadWrite)
        sqlite3_exec(db, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);
    std::unique_ptr<TablesStore> store(new TablesStore(db, path, hasTable, access == Access::ReadOnly));
    // A new store gets its header and schema in one transaction; a store that cannot be
    // written is read as it is.
    if (!hasTable && access == Access::ReadWrite) {
        if (store->commitWrites([](std::string&) { return true; }) != 0) {
            error = store->LastError();
            return nullptr;
        }
        store->m_hasTable = true;
    }
    return store;
}

void TablesStore::SetBusyTimeout(int milliseconds) { busyTimeoutMs() = milliseconds; }

int TablesStore::BusyTimeout() { return busyTimeoutMs(); }

bool TablesStore::JournalMayHoldWrite(const std::string& path) {
    // SQLite's own test: a journal whose first byte is zero is not hot.
    const int fd = OpenRegularFile(path + "-journal").fd;
    if (fd < 0)
        return false;
    unsigned char first = 0;
    const bool holds = ::read(fd, &first, 1) == 1 && first != 0;
    ::close(fd);
    return holds;
}

TablesStore::TablesStore(sqlite3* db, std::string path, bool hasTable, bool readOnly)
    : m_db(db), m_path(std::move(path)), m_hasTable(hasTable), m_readOnly(readOnly) {}

TablesStore::~TablesStore() {
    sqlite3_finalize(m_query);
    sqlite3_close(m_db);
}

bool TablesStore::bringUpToDate(std::string& reason) {
    // Read again under the write lock: another program may have changed the header since.
    Header header;
    if (!readHeader(m_db, header)) {
        reason = sqlite3_errmsg(m_db);
        return false;
    }
    reason = headerProblem(header);
    if (!reason.empty())
        return false;
    if (header.applicationId == kApplicationId && header.version == kStoreVersion)
        return true;
    const std::string upgrade = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                "; PRAGMA user_version = " + std::to_string(kStoreVersion) + "; " + kSchema +
                                "; " + kNameIndex;
    if (sqlite3_exec(m_db, upgrade.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

int TablesStore::commitWrites(const Writes& writes) {
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqliteReason(m_db));
    std::string reason;
    bool done = bringUpToDate(reason) && writes(reason);
    if (done && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = sqliteReason(m_db);
        done = false;
    }
    if (!done) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(reason);
    }
    return 0;
}

int TablesStore::fail(const std::string& what) {
    m_lastError = m_path + ": " + what;
    return 1;
}

std::string SqliteLibraryVersion() { return sqlite3_libversion(); }
