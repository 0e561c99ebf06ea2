#include "ibind/code_page_enumeration.h"

#include "platform/registry_settings.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace {

constexpr unsigned kTextCapacity = 260;
constexpr unsigned kPairBytes = 512;
/// Names asked for one by one before all names are read at once: an opening near the top
/// asks for few, one further down would ask for many.
constexpr int kSingleQueryLimit = 16;
/// Entries read from the relations file first; a walk past them reads all the others at
/// once, since each reading passes over the whole file.
constexpr unsigned kFirstRun = 32;
/// Own changes of the store that the answers kept by code page are brought up to date with.
constexpr std::size_t kFollowedChanges = 16;

/// Where the relations file holds the code pages.
constexpr const char* kListSection = "CodePage";
constexpr const char* kSectionPrefix = "CodePage.";
constexpr const char* kRepositoryKey = "Repository";

/// A text value of the application's key, or empty when missing or too long for 260 bytes.
std::string settingText(const char* valueName) {
    const std::string key = IBind_ApplicationKey();
    if (key.empty())
        return {};
    char buffer[kTextCapacity] = {};
    const unsigned length = ReadSettingString(RegistryRoot::CurrentUser, key.c_str(), valueName,
                                              buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return {};
    return std::string(buffer, length);
}

/// Store keys compare without regard to ASCII letter case.
bool sameKey(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

int CodePageEnumeration::BeginNames(std::string& holder) {
    return EntryName(holder);
}

int CodePageEnumeration::Rewind() {
    m_position = 0;
    m_atEnd = true;
    m_failed = true;
    m_endText = kEndText;
    m_lastError.clear();

    const std::string relationsPath = settingText("XltRelations");
    const std::string tablesPath = settingText("XltTables");
    if (relationsPath.empty() || tablesPath.empty()) {
        m_lastError = "The registry names no relations file or no tables store for \"" +
                      IBind_ApplicationName() + "\".";
        return 1;
    }

    // What was read of the relations file holds while its copy is the same, and up to the
    // first code page that a change of the copy may have touched.
    // The answers of the store stay: each holds for the repository name it was given for,
    // which the candidate at its place will mostly have again.
    const unsigned long long generation = ProfileGeneration(relationsPath.c_str());
    if (relationsPath != m_relationsPath || generation == 0) {
        m_candidates.clear();
        m_candidatesComplete = false;
    } else if (generation != m_relationsGeneration) {
        followRelationsChanges(relationsPath);
    }
    m_relationsPath = relationsPath;
    m_relationsGeneration = generation;
    if (!syncStore(tablesPath))
        return 1;
    m_failed = false;
    settleFrom(0);
    return 0;
}

void CodePageEnumeration::followRelationsChanges(const std::string& relationsPath) {
    std::vector<ProfileChange> changes;
    if (!ProfileChangesSince(relationsPath.c_str(), m_relationsGeneration, changes)) {
        m_candidates.clear();
        m_candidatesComplete = false;
        return;
    }
    // Candidate i is key i + 1 of [CodePage] and "Repository" of [CodePage.<i + 1>]; the list
    // ends at the first of those sections without a repository.
    std::size_t kept = m_candidates.size();
    for (const ProfileChange& change : changes) {
        if (ProfileNamesEqual(change.section, kListSection)) {
            const long long n = change.wholeSection ? 1 : ProfileNameNumber(change.key, "");
            if (n >= 1)
                kept = std::min(kept, static_cast<std::size_t>(n - 1));
        } else if (const long long n = ProfileNameNumber(change.section, kSectionPrefix);
                   n >= 1 && (change.wholeSection || ProfileNamesEqual(change.key, kRepositoryKey))) {
            kept = std::min(kept, static_cast<std::size_t>(n - 1));
            if (static_cast<std::size_t>(n) <= m_candidates.size() + 1)
                m_candidatesComplete = false;
        }
    }
    if (kept < m_candidates.size()) {
        m_candidates.resize(kept);
        m_candidatesComplete = false;
    }
}

void CodePageEnumeration::forgetStored() {
    m_haveAllNames = false;
    m_storedNames.clear();
    m_stored.clear();
    m_singleQueries = 0;
}

bool CodePageEnumeration::syncStore(const std::string& tablesPath) {
    struct stat info {};
    const bool exists = ::stat(tablesPath.c_str(), &info) == 0;
    // A journal may hold a cut-off write, which a fresh open rolls back.
    if (m_store && (tablesPath != m_tablesPath || !exists || TablesStore::JournalMayHoldWrite(tablesPath) ||
                    static_cast<unsigned long long>(info.st_dev) != m_store->Device() ||
                    static_cast<unsigned long long>(info.st_ino) != m_store->Inode()))
        m_store.reset();

    if (m_store) {
        // Unchanged but for this process's own writes, which say what they changed.
        std::uint32_t counter = 0;
        std::vector<TablesStore::Change> changes;
        const bool counted = m_store->ReadChangeCounter(counter);
        if (counted && m_changeCounted &&
            m_store->OwnChangesSince(m_logPosition, m_changeCounter, counter, changes)) {
            for (const TablesStore::Change& change : changes) {
                if (!sameKey(change.key, kCodePageStoreKey))
                    continue;
                if (m_haveAllNames) {
                    if (change.stored)
                        m_storedNames.insert(change.name);
                    else
                        m_storedNames.erase(change.name);
                }
            }
            // The answers by code page follow a few changes; after many they are asked again
            // (of the names, when they are all known).
            if (changes.size() > kFollowedChanges) {
                m_stored.clear();
            } else {
                for (const TablesStore::Change& change : changes) {
                    if (!sameKey(change.key, kCodePageStoreKey))
                        continue;
                    for (Answer& answer : m_stored)
                        if (answer.stored != Stored::Unknown && answer.repository == change.name)
                            answer.stored = change.stored ? Stored::Yes : Stored::No;
                }
            }
        } else {
            forgetStored();
        }
        m_changeCounter = counter;
        m_changeCounted = counted;
        m_logPosition = m_store->ChangeLogEnd();
        return true;
    }

    forgetStored();
    std::string error;
    m_store = TablesStore::Open(tablesPath, TablesStore::Access::ReadOnly, error);
    if (!m_store) {
        m_tablesPath.clear();
        m_lastError = error;
        return false;
    }
    m_tablesPath = tablesPath;
    m_changeCounted = m_store->ReadChangeCounter(m_changeCounter);
    m_logPosition = m_store->ChangeLogEnd();
    return true;
}

bool CodePageEnumeration::readCandidate(std::size_t index) {
    // The code pages run from [CodePage.1] up to the first section without "Repository";
    // an opening near the top reads only the first few.
    while (m_candidates.size() <= index) {
        if (m_candidatesComplete)
            return false;
        const auto first = static_cast<unsigned>(m_candidates.size() + 1);
        const unsigned run = first == 1 ? kFirstRun : ~0u;
        std::vector<std::string> repositories = GetPrivateProfileNumberedSections(
            kSectionPrefix, kRepositoryKey, "NoMore", first, run, kTextCapacity, m_relationsPath.c_str());
        if (repositories.size() < run)
            m_candidatesComplete = true;
        std::vector<std::string> names =
            GetPrivateProfileNumberedKeys(kListSection, first, static_cast<unsigned>(repositories.size()), "Error",
                                          kTextCapacity, m_relationsPath.c_str());
        // Growing by what one reading adds would move every candidate at each tail read.
        if (m_candidates.capacity() < m_candidates.size() + repositories.size())
            m_candidates.reserve(std::max(m_candidates.size() + repositories.size(), 2 * m_candidates.capacity()));
        for (std::size_t i = 0; i < repositories.size(); ++i)
            m_candidates.push_back({std::move(names[i]), std::move(repositories[i])});
    }
    return true;
}

bool CodePageEnumeration::isStored(std::size_t index) {
    const std::string& repository = m_candidates[index].repository;
    if (index < m_stored.size() && m_stored[index].stored != Stored::Unknown &&
        m_stored[index].repository == repository)
        return m_stored[index].stored == Stored::Yes;
    bool stored = false;
    if (m_haveAllNames) {
        stored = m_storedNames.count(repository) > 0;
    } else if (m_singleQueries >= kSingleQueryLimit) {
        // One query for every stored name; each code page is then one set lookup.
        std::vector<std::string> names;
        if (!m_store->ValueNames(kCodePageStoreKey, names)) {
            m_lastError = m_store->LastError();
            return false;
        }
        m_storedNames.clear();
        m_storedNames.reserve(names.size());
        for (std::string& name : names)
            m_storedNames.insert(std::move(name));
        m_haveAllNames = true;
        stored = m_storedNames.count(repository) > 0;
    } else {
        ++m_singleQueries;
        stored = m_store->QueryValue(kCodePageStoreKey, repository.c_str(), nullptr, 0) >= 0;
    }
    if (m_stored.size() <= index)
        m_stored.resize(std::max(index + 1, m_candidates.size()));
    m_stored[index] = {repository, stored ? Stored::Yes : Stored::No};
    return stored;
}

void CodePageEnumeration::settleFrom(std::size_t index) {
    for (std::size_t candidate = index;; ++candidate) {
        if (!readCandidate(candidate))
            break;
        if (isStored(candidate)) {
            m_position = candidate;
            m_atEnd = false;
            return;
        }
    }
    m_position = m_candidates.size();
    m_atEnd = true;
    // The end text must differ from every listed name, however strange the relations file
    // is; only a name that starts like it can be equal to it.
    std::unordered_set<std::string_view> alike;
    for (std::size_t candidate = 0; candidate < m_candidates.size(); ++candidate) {
        const std::string& name = m_candidates[candidate].displayName;
        if (!name.empty() && name[0] == kEndText[0] && isStored(candidate))
            alike.insert(name);
    }
    while (alike.count(m_endText))
        m_endText += '\x01';
}

int CodePageEnumeration::NextEntry() {
    if (m_failed || m_atEnd)
        return 1;
    settleFrom(m_position + 1);
    return m_atEnd ? 1 : 0;
}

int CodePageEnumeration::EntryName(std::string& holder) {
    if (m_failed || m_atEnd) {
        holder = m_endText;
        return 1;
    }
    holder = m_candidates[m_position].displayName;
    return 0;
}

int CodePageEnumeration::EntryTables(unsigned char* pair512) {
    if (!pair512)
        return 1;
    std::memset(pair512, 0, kPairBytes);
    if (m_failed || m_atEnd || !m_store)
        return 1;
    const std::string& repository = m_candidates[m_position].repository;
    m_store->ClearLastError();
    const int size = m_store->QueryValue(kCodePageStoreKey, repository.c_str(), pair512, kPairBytes);
    if (size != static_cast<int>(kPairBytes)) {
        m_lastError = !m_store->LastError().empty() ? m_store->LastError()
                      : size < 0 ? m_store->Path() + ": no pair stored under \"" + repository + "\""
                                 : m_store->Path() + ": the pair of \"" + repository + "\" holds " +
                                       std::to_string(size) + " bytes";
        return 1;
    }
    return 0;
}
