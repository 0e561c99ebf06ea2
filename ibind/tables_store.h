#pragma once
// The tables store behind the configuration layer: one SQLite database file holding values
// keyed by (key, value name), each with a type code and its bytes. Keys compare without
// regard to ASCII letter case, value names byte for byte.

#include "ibind/ibind.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

class TablesStore final : public PCTableStore {
public:
    enum class Access {
        /// Reads and writes; a missing file is created with an empty store.
        ReadWrite,
        /// Reads only; a missing file is an error and nothing on disk is touched.
        ReadOnly,
    };

    /// The store at `path`, or null with the reason in `error`. A file that is no database,
    /// or a database that holds something other than a store, is refused and left as it was.
    static std::unique_ptr<TablesStore> Open(const std::string& path, Access access,
                                             std::string& error);
    ~TablesStore() override;
    TablesStore(const TablesStore&) = delete;
    TablesStore& operator=(const TablesStore&) = delete;

    int SetValue(const char* key, const char* valueName, unsigned reserved, unsigned type,
                 const unsigned char* data, unsigned size) override;
    /// The path is the key, a backslash and the value name. Leading backslashes belong to
    /// the key and the value name may hold backslashes itself, so every split is tried,
    /// the longest key first, and the first one naming a stored value is removed.
    int DeleteValue(const char* path, unsigned reserved) override;
    int QueryValue(const char* key, const char* valueName, unsigned char* data,
                   unsigned capacity) override;
    std::string LastError() const override { return m_lastError; }

    /// The names of all values under `key`, in no particular order; false on a read error.
    bool ValueNames(const std::string& key, std::vector<std::string>& names);
    const std::string& Path() const { return m_path; }

    /// How long a write waits for another connection's lock before it fails.
    static constexpr int kBusyTimeoutMs = 5000;

private:
    TablesStore(sqlite3* db, std::string path, bool hasTable, bool readOnly);
    int fail(const std::string& what);

    sqlite3* m_db = nullptr;
    std::string m_path;
    std::string m_lastError;
    /// A read-only open of an empty database finds no table; it then reads as empty.
    bool m_hasTable = false;
    bool m_readOnly = false;
};
