#pragma once
// "CXltCodePage": the code pages of the relations file whose table pair the store holds,
// in the order of the relations file.

#include "ibind/ibind_component.h"

#include <cstddef>
#include <string>
#include <vector>

class CodePageEnumeration final : public WithReleaseToken<CXltCodePage> {
public:
    /// Writes the current entry's display name (the end text when there is none); the
    /// number of entries.
    int BeginNames(std::string& holder) override;
    /// Reads the relations file (its cached copy, as last flushed) and the names of the
    /// stored pairs afresh; 0 when both could be read.
    int Rewind() override;
    int NextEntry() override;
    /// 0 on an entry; after the last one the end text and 1.
    int EntryName(std::string& holder) override;
    /// The stored pair, zero-filled beyond its end; 0 when exactly 512 bytes were stored.
    int EntryTables(unsigned char* pair512) override;

    /// Why the last Rewind or EntryTables fell short, for tests and diagnostics.
    const std::string& LastError() const { return m_lastError; }
    std::size_t EntryCount() const { return m_entries.size(); }

    static constexpr const char* kEndText = "\x01<end of code pages>";

private:
    struct Entry {
        std::string displayName;
        std::string repository;
    };
    std::vector<Entry> m_entries;
    std::size_t m_position = 0;
    std::string m_tablesPath;
    std::string m_endText = kEndText;
    std::string m_lastError;
};
