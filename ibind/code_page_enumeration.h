#pragma once
// "CXltCodePage": the code pages of the relations file whose table pair the store holds,
// in the order of the relations file.

#include "ibind/ibind_component.h"
#include "ibind/tables_store.h"

#include <memory>
#include <string>
#include <vector>

/// Each Rewind reads the relations file (as the profile functions hold it, as last flushed)
/// and the names of the stored pairs afresh, so a listing always shows both as they are.
class CodePageEnumeration final : public WithReleaseToken<CXltCodePage> {
public:
    /// Writes the current entry's display name (the end text when there is none); 0 on an
    /// entry, 1 when there is none.
    int BeginNames(std::string& holder) override;
    /// Starts the listing; 0 when the relations file and the store can be read.
    int Rewind() override;
    int NextEntry() override;
    /// 0 on an entry; after the last one the end text and 1.
    int EntryName(std::string& holder) override;
    /// The stored pair, zero-filled beyond its end; 0 when exactly 512 bytes were stored as
    /// bytes.
    int EntryTables(unsigned char* pair512) override;

    std::string LastError() const override { return m_lastError; }

    static constexpr const char* kEndText = "\x01<end of code pages>";

private:
    struct Entry {
        std::string displayName;
        std::string repository;
    };

    std::vector<Entry> m_entries;         ///< the listed code pages
    std::unique_ptr<TablesStore> m_store; ///< opened by Rewind, for EntryTables
    std::size_t m_position = 0;
    std::string m_endText = kEndText;
    std::string m_lastError;
};
