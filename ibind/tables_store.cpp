#include "ibind/tables_store.h"

#include "platform/regular_file.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

// Journal choice: a rollback journal with synchronous=EXTRA. A rollback-journal database
// opens and reads from a file or folder we may not write (an installed read-only store must
// still open code pages), where WAL needs its -shm file beside the database. EXTRA is FULL
// plus a sync of the folder whenever the journal is removed, so a commit is on disk when the
// call returns, even if the power goes right after. Writers keep the journal file between
// commits (PERSIST) and only zero its header: making and removing a file at every commit cost
// more than the syncs themselves, and a save is mostly syncs.
//
// Every write of this process is logged with the file change counter it started from, so a
// reader that keeps what it read can tell whether the file changed only by those writes.
//
// A 0-byte file is what SQLite itself takes for a new database: it holds nothing to lose, so
// a read-write open gives it the schema like a missing file. Any other content must be a
// database holding our table (or nothing at all); everything else is refused untouched.

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_values("
    " key TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE BINARY,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY(key, name)) WITHOUT ROWID";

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

constexpr const char* kUpsert = "INSERT INTO store_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                                " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type,"
                                " data = excluded.data";

bool bindAndStep(Statement& insert, const char* key, const char* name, unsigned type,
                 const unsigned char* data, unsigned size) {
    insert.bindText(1, key);
    insert.bindText(2, name);
    sqlite3_bind_int64(insert.get(), 3, type);
    if (size > 0)
        sqlite3_bind_blob(insert.get(), 4, data, static_cast<int>(size), SQLITE_STATIC);
    else
        sqlite3_bind_zeroblob(insert.get(), 4, 0);
    return insert.step() == SQLITE_DONE;
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

/// The file change counter from the database header; the caller holds a lock, so no commit
/// is half written. False where the counter says nothing: a write-ahead-log database does
/// not move it on each commit.
bool readChangeCounter(sqlite3* db, std::uint32_t& counter) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return false;
    unsigned char header[10] = {}; // bytes 18 to 27: format versions, ..., change counter
    const int rc = file->pMethods->xRead(file, header, sizeof header, 18);
    if (rc == SQLITE_IOERR_SHORT_READ) { // a new, empty database
        counter = 0;
        return true;
    }
    if (rc != SQLITE_OK || header[0] == 2 || header[1] == 2)
        return false;
    counter = (std::uint32_t{header[6]} << 24) | (std::uint32_t{header[7]} << 16) |
              (std::uint32_t{header[8]} << 8) | std::uint32_t{header[9]};
    return true;
}

struct LoggedCommit {
    bool counterKnown = false;
    std::uint32_t counterBefore = 0;
    std::vector<TablesStore::Change> changes;
};

/// The commits of this process to one database file, by its device and inode.
struct FileLog {
    std::uint64_t first = 0; ///< the position of commits.front()
    std::deque<LoggedCommit> commits;
};

/// Only the latest commits are kept; a reader further behind reads the store afresh.
constexpr std::size_t kLoggedCommits = 256;

struct ChangeLogs {
    std::mutex mutex;
    std::map<std::pair<unsigned long long, unsigned long long>, FileLog> files;
};

ChangeLogs& changeLogs() {
    static ChangeLogs logs;
    return logs;
}

/// What stat says of a file: equal only while nothing has written, replaced or changed it.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    explicit FileState(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim), changed(st.st_ctim) {}
    bool operator==(const FileState& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

/// Read-write connections kept after their store is closed, for the next opening of the
/// same file: opening one, reading its schema and setting it up costs about as much as one
/// of a commit's syncs. A connection is taken again only while the file is as its last user
/// left it, so that what a fresh opening checks still holds; SQLite itself sees any later
/// write of another program by the file's change counter.
struct KeptConnection {
    std::string path;
    sqlite3* db = nullptr;
    bool hasTable = false;
    FileState state;
};

class KeptConnections {
public:
    /// Keeps `db`, which is idle, for `path` as the file stands now; false when not kept.
    bool keep(const std::string& path, sqlite3* db, bool hasTable) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        std::lock_guard lock(m_mutex);
        dropLocked(path);
        if (m_kept.size() == kKept) {
            sqlite3_close(m_kept.front().db);
            m_kept.erase(m_kept.begin());
        }
        m_kept.push_back({path, db, hasTable, FileState(st)});
        return true;
    }
    /// The connection kept for `path` when the file, as `st` finds it, is as it was left.
    sqlite3* take(const std::string& path, const struct stat& st, bool& hasTable) {
        std::lock_guard lock(m_mutex);
        auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const KeptConnection& k) { return k.path == path; });
        if (kept == m_kept.end())
            return nullptr;
        sqlite3* db = kept->db;
        const bool same = kept->state == FileState(st);
        hasTable = kept->hasTable;
        m_kept.erase(kept);
        if (same)
            return db;
        sqlite3_close(db);
        return nullptr;
    }

private:
    void dropLocked(const std::string& path) {
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (it->path == path) {
                sqlite3_close(it->db);
                it = m_kept.erase(it);
            } else {
                ++it;
            }
        }
    }
    static constexpr std::size_t kKept = 4;
    std::mutex m_mutex;
    std::vector<KeptConnection> m_kept;
};

KeptConnections& keptConnections() {
    // Never destroyed: a store may be closed while statics are torn down. An idle connection
    // left open at exit holds no lock and no unfinished write.
    static KeptConnections* const kept = new KeptConnections;
    return *kept;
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
    if (std::string journal = RegularFileProblem(path + "-journal"); !journal.empty()) {
        error = std::move(journal);
        return nullptr;
    }
    struct stat info {};
    const bool exists = check == FileCheck::Regular && ::stat(path.c_str(), &info) == 0;
    if (!exists && access == Access::ReadOnly) {
        error = path + ": no such file";
        return nullptr;
    }
    if (exists && access == Access::ReadWrite) {
        bool hasTable = false;
        if (sqlite3* db = keptConnections().take(path, info, hasTable)) {
            sqlite3_busy_timeout(db, busyTimeoutMs());
            auto store = std::unique_ptr<TablesStore>(new TablesStore(db, path, hasTable, false));
            store->m_device = static_cast<unsigned long long>(info.st_dev);
            store->m_inode = static_cast<unsigned long long>(info.st_ino);
            return store;
        }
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
        return refuse(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs());
    if (sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr) != SQLITE_OK)
        return refuse(sqlite3_errmsg(db));
    // A mode the store cannot take (a read-only file opened for writing) leaves the default,
    // which is just as safe.
    if (access == Access::ReadWrite)
        sqlite3_exec(db, "PRAGMA journal_mode=PERSIST", nullptr, nullptr, nullptr);

    // The first read of the file: a file that is no database, or whose header promises more
    // pages than it has, fails here before anything could be written.
    int objects = 0;
    bool hasTable = false;
    {
        Statement schema(db, "SELECT type, name FROM sqlite_schema");
        if (!schema.ok())
            return refuse(sqlite3_errmsg(db));
        while ((rc = schema.step()) == SQLITE_ROW) {
            ++objects;
            if (columnText(schema.get(), 0) == "table" && columnText(schema.get(), 1) == "store_values")
                hasTable = true;
        }
        if (rc != SQLITE_DONE)
            return refuse(sqlite3_errmsg(db));
    }
    if (!hasTable && objects > 0)
        return refuse("an SQLite database that holds no tables store");
    if (!hasTable && access == Access::ReadWrite) {
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return refuse(sqlite3_errmsg(db));
        hasTable = true;
    }
    auto store = std::unique_ptr<TablesStore>(new TablesStore(db, path, hasTable, access == Access::ReadOnly));
    struct stat opened {};
    if (::stat(path.c_str(), &opened) == 0) {
        store->m_device = static_cast<unsigned long long>(opened.st_dev);
        store->m_inode = static_cast<unsigned long long>(opened.st_ino);
    }
    return store;
}

void TablesStore::SetBusyTimeout(int milliseconds) { busyTimeoutMs() = milliseconds; }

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
    // A writer's connection outside a transaction serves the next opening of the file.
    if (!m_readOnly && m_db && m_hasTable && sqlite3_get_autocommit(m_db) && keptConnections().keep(m_path, m_db, m_hasTable))
        return;
    sqlite3_close(m_db);
}

int TablesStore::commitWrites(const Writes& writes) {
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(m_db));
    LoggedCommit commit;
    commit.counterKnown = readChangeCounter(m_db, commit.counterBefore);
    std::string reason;
    bool done = writes(reason, commit.changes);
    if (done && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(m_db);
        done = false;
    }
    if (!done) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(reason);
    }
    std::lock_guard lock(changeLogs().mutex);
    FileLog& log = changeLogs().files[{m_device, m_inode}];
    log.commits.push_back(std::move(commit));
    while (log.commits.size() > kLoggedCommits) {
        log.commits.pop_front();
        ++log.first;
    }
    return 0;
}

std::uint64_t TablesStore::ChangeLogEnd() const {
    std::lock_guard lock(changeLogs().mutex);
    const FileLog& log = changeLogs().files[{m_device, m_inode}];
    return log.first + log.commits.size();
}

bool TablesStore::OwnChangesSince(std::uint64_t position, std::uint32_t counterThen,
                                  std::uint32_t counterNow, std::vector<Change>& changes) const {
    changes.clear();
    std::lock_guard lock(changeLogs().mutex);
    const FileLog& log = changeLogs().files[{m_device, m_inode}];
    if (position < log.first || position > log.first + log.commits.size())
        return false;
    // Each of them must have started where the one before left the counter; a commit that
    // changed nothing leaves the counter as it was and so reads as a foreign one, which only
    // costs a fresh read.
    std::uint32_t expected = counterThen;
    for (std::size_t i = static_cast<std::size_t>(position - log.first); i < log.commits.size(); ++i) {
        const LoggedCommit& commit = log.commits[i];
        if (!commit.counterKnown || commit.counterBefore != expected)
            return false;
        expected = commit.counterBefore + 1;
        changes.insert(changes.end(), commit.changes.begin(), commit.changes.end());
    }
    return expected == counterNow;
}

bool TablesStore::ReadChangeCounter(std::uint32_t& counter) {
    // A read transaction holds the lock under which the header is whole.
    if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    bool read = false;
    {
        Statement touch(m_db, "SELECT 1 FROM sqlite_schema LIMIT 1");
        const int rc = touch.ok() ? touch.step() : SQLITE_ERROR;
        read = (rc == SQLITE_ROW || rc == SQLITE_DONE) && readChangeCounter(m_db, counter);
    }
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    return read;
}

int TablesStore::fail(const std::string& what) {
    m_lastError = m_path + ": " + what;
    return 1;
}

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
    return commitWrites([&](std::string& reason, std::vector<Change>& changes) {
        Statement insert(m_db, kUpsert);
        if (!insert.ok() || !bindAndStep(insert, key, valueName, type, data, size)) {
            reason = sqlite3_errmsg(m_db);
            return false;
        }
        changes.push_back(Change{key, valueName, true});
        return true;
    });
}

int TablesStore::SetValues(const char* key, unsigned type, const std::vector<PCStoreValue>& values) {
    if (!key)
        return fail("a value needs a key and a name");
    if (m_readOnly)
        return fail("the store is open for reading only");
    if (!m_hasTable)
        return fail("the store has no table of values");
    if (values.empty())
        return 0;
    return commitWrites([&](std::string& reason, std::vector<Change>& changes) {
        Statement insert(m_db, kUpsert);
        if (!insert.ok()) {
            reason = sqlite3_errmsg(m_db);
            return false;
        }
        changes.reserve(values.size());
        for (const PCStoreValue& value : values) {
            if (!bindAndStep(insert, key, value.name.c_str(), type, value.data.data(),
                             static_cast<unsigned>(value.data.size()))) {
                reason = sqlite3_errmsg(m_db);
                return false;
            }
            insert.reset();
            changes.push_back(Change{key, value.name, true});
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
    for (size_t i = 1; i < whole.size(); ++i)
        if (whole[i] == '\\' && whole[i - 1] != '\\')
            splits.push_back(i);
    if (splits.empty() || !m_hasTable)
        return fail("no value at " + whole);

    // The first split that names a stored value is removed; none is a failure.
    return commitWrites([&](std::string& reason, std::vector<Change>& changes) {
            Statement remove(m_db, "DELETE FROM store_values WHERE key = ?1 AND name = ?2");
            if (!remove.ok()) {
                reason = sqlite3_errmsg(m_db);
                return false;
            }
            for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
                const std::string key = whole.substr(0, *split);
                const std::string name = whole.substr(*split + 1);
                remove.bindText(1, key);
                remove.bindText(2, name);
                if (remove.step() != SQLITE_DONE) {
                    reason = sqlite3_errmsg(m_db);
                    return false;
                }
                remove.reset();
                if (sqlite3_changes(m_db) > 0) {
                    changes.push_back(Change{key, name, false});
                    return true;
                }
            }
            reason = "no value at " + whole;
            return false;
    });
}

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
        fail(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_query);
        m_query = nullptr;
        return -1;
    }
    sqlite3_bind_text(m_query, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(m_query, 2, valueName, -1, SQLITE_TRANSIENT);
    int size = -1;
    const int rc = sqlite3_step(m_query);
    if (rc == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(m_query, 0);
        size = sqlite3_column_bytes(m_query, 0);
        if (data && blob && capacity > 0)
            std::memcpy(data, blob, std::min<size_t>(static_cast<size_t>(size), capacity));
    } else if (rc != SQLITE_DONE) {
        fail(sqlite3_errmsg(m_db));
    }
    // A reset statement holds no read lock between calls.
    sqlite3_reset(m_query);
    sqlite3_clear_bindings(m_query);
    return size;
}

bool TablesStore::ValueNames(const std::string& key, std::vector<std::string>& names) {
    names.clear();
    if (!m_hasTable)
        return true;
    Statement select(m_db, "SELECT name FROM store_values WHERE key = ?1");
    if (!select.ok()) {
        fail(sqlite3_errmsg(m_db));
        return false;
    }
    select.bindText(1, key);
    int rc;
    while ((rc = select.step()) == SQLITE_ROW)
        names.push_back(columnText(select.get(), 0));
    if (rc != SQLITE_DONE) {
        fail(sqlite3_errmsg(m_db));
        names.clear();
        return false;
    }
    return true;
}
