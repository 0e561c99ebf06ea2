#pragma once
// The tables store behind the configuration layer: one SQLite database file holding values
// keyed by (key, value name), each with a type code and its bytes. Keys compare without
// regard to ASCII letter case, value names byte for byte.

#include "ibind/ibind.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TablesStore final : public PCTableStore {
public:
    enum class Access {
        /// Reads and writes; a missing file is created with an empty store.
        ReadWrite,
        /// Reads only; a missing file is an error and nothing on disk is touched, except that
        /// the journal of a write cut off by a crash is rolled back, as any writer would.
        ReadOnly,
    };

    /// Written into every store's header (PRAGMA application_id): "CTBL", Cartela's tables.
    /// Stores made before it carry 0 there.
    static constexpr int kApplicationId = 0x4354424C;
    /// The layout of today's stores (PRAGMA user_version); stores made before it carry 0.
    static constexpr int kStoreVersion = 1;

    /// The store at `path`, or null with the reason in `error`. A file that is no database,
    /// a database that holds something other than a store, a store of another program or of
    /// a newer version is refused and left as it was. A store of an earlier version opens as
    /// it is and is brought up to date by its first write.
    static std::unique_ptr<TablesStore> Open(const std::string& path, Access access,
                                             std::string& error);
    ~TablesStore() override;
    TablesStore(const TablesStore&) = delete;
    TablesStore& operator=(const TablesStore&) = delete;

    int SetValue(const char* key, const char* valueName, unsigned reserved, unsigned type,
                 const unsigned char* data, unsigned size) override;
    int SetValues(const char* key, unsigned type, const std::vector<PCStoreValue>& values) override;
    /// The path is the key, a backslash and the value name. Leading backslashes belong to
    /// the key and the value name may hold backslashes itself, so every split is tried,
    /// the longest key first, and the first one naming a stored value is removed.
    int DeleteValue(const char* path, unsigned reserved) override;
    int QueryValue(const char* key, const char* valueName, unsigned char* data,
                   unsigned capacity) override;
    std::string LastError() const override { return m_lastError; }
    /// What the value found by the last QueryValue holds: bytes, or something no pair is.
    enum class StoredKind { Bytes, Text, Number, Null };
    StoredKind LastValueKind() const { return m_lastKind; }
    /// Reads the pair stored under `repository` into `pair512`; true when exactly 512 bytes
    /// were stored as bytes. Otherwise `pair512` is zero-filled and `problem` says what is
    /// there instead (the store's own failure, no pair, or a pair of another type or length),
    /// naming the store and the repository.
    bool QueryPair(const std::string& repository, unsigned char* pair512, std::string& problem);
    /// Forgets the last failure, so that a store kept open tells what its next call met.
    void ClearLastError() { m_lastError.clear(); }

    bool ValueNames(const std::string& key, std::vector<std::string>& names) override;
    const std::string& Path() const { return m_path; }

    /// Whether the journal beside the store at `path` may hold a write cut off by a crash,
    /// which the next connection that may write rolls back. A finished write leaves the
    /// journal behind with its header zeroed, so only a nonzero first byte counts.
    static bool JournalMayHoldWrite(const std::string& path);

    /// How long a write waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;
    /// The wait of stores opened from now on (kBusyTimeoutMs until changed); tests shorten it
    /// so that a lock which outlasts it fails quickly.
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();

private:
    TablesStore(sqlite3* db, std::string path, bool hasTable, bool readOnly);
    int fail(const std::string& what);
    /// Runs `writes` in one transaction, after bringing a store of an earlier layout up to
    /// today's in it; 0, or 1 with the reason it gave or the commit's.
    using Writes = std::function<bool(std::string& reason)>;
    int commitWrites(const Writes& writes);
    /// Within the write transaction: refuses a header that is not ours or is newer, and
    /// writes today's header, table and index into a store that lacks them.
    bool bringUpToDate(std::string& reason);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_query = nullptr; ///< QueryValue's, prepared at its first use
    std::string m_path;
    std::string m_lastError;
    /// A read-only open of an empty database finds no table; it then reads as empty.
    bool m_hasTable = false;
    bool m_readOnly = false;
    StoredKind m_lastKind = StoredKind::Bytes;
};

/// The version of the SQLite library the program runs with, "3.40.1".
std::string SqliteLibraryVersion();
