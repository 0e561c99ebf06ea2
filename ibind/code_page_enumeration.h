#pragma once
// "CXltCodePage": the code pages of the relations file whose table pair the store holds,
// in the order of the relations file.

#include "ibind/ibind_component.h"
#include "ibind/tables_store.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

/// The entries are read as the listing reaches them, and what was read is kept from one
/// rewind to the next while neither file changed: an opening near the top of a long list
/// reads little, and openings one after another read each name once. The relations file is
/// known unchanged by its profile generation, and after changes of this process up to the
/// first code page they may have touched, as the profile functions list them; the store by
/// its change counter, which only this process's own logged writes may have moved on.
class CodePageEnumeration final : public WithReleaseToken<CXltCodePage> {
public:
    /// Writes the current entry's display name (the end text when there is none); 0 on an
    /// entry, 1 when there is none.
    int BeginNames(std::string& holder) override;
    /// Starts the listing on the relations file (its cached copy, as last flushed) and the
    /// stored pairs; 0 when both can be read. What a later change of either shows in the
    /// entries not reached yet.
    int Rewind() override;
    int NextEntry() override;
    /// 0 on an entry; after the last one the end text and 1.
    int EntryName(std::string& holder) override;
    /// The stored pair, zero-filled beyond its end; 0 when exactly 512 bytes were stored.
    int EntryTables(unsigned char* pair512) override;

    /// Why the last Rewind or EntryTables fell short, for tests and diagnostics.
    const std::string& LastError() const { return m_lastError; }

    static constexpr const char* kEndText = "\x01<end of code pages>";

private:
    struct Candidate {
        std::string displayName;
        std::string repository;
    };
    enum class Stored : signed char { Unknown = -1, No = 0, Yes = 1 };

    /// Keeps the candidates that no change of the relations file since they were read can
    /// have touched.
    void followRelationsChanges(const std::string& relationsPath);
    /// Reads the relations file up to candidate `index`; false when the list ends before it.
    bool readCandidate(std::size_t index);
    /// Whether candidate `index` has a stored pair; false also when the store fails.
    bool isStored(std::size_t index);
    /// Moves to the first listed entry at or after candidate `index`, or to the end.
    void settleFrom(std::size_t index);
    /// Opens the store or checks that what is known of it still holds.
    bool syncStore(const std::string& tablesPath);
    void forgetStored();

    // The relations file, as read so far.
    std::string m_relationsPath;
    unsigned long long m_relationsGeneration = 0;
    std::vector<Candidate> m_candidates;
    bool m_candidatesComplete = false;

    // The store: kept open between rewinds, with what is known of its names.
    std::unique_ptr<TablesStore> m_store;
    std::string m_tablesPath;
    std::uint32_t m_changeCounter = 0;
    bool m_changeCounted = false; ///< m_changeCounter was read; what is known can be checked
    std::uint64_t m_logPosition = 0;
    bool m_haveAllNames = false;
    std::unordered_set<std::string> m_storedNames; ///< every stored name, when m_haveAllNames
    struct Answer {
        std::string repository;
        Stored stored = Stored::Unknown;
    };
    std::vector<Answer> m_stored; ///< the answers so far, by candidate place
    int m_singleQueries = 0;

    // The listing.
    bool m_failed = false;  ///< Rewind failed: nothing is listed
    std::size_t m_position = 0; ///< the candidate of the current entry
    bool m_atEnd = true;
    std::string m_endText = kEndText;
    std::string m_lastError;
};
