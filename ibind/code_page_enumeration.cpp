/*
 * Lists the code pages that both the relations file and the tables store know, and walks them with
 * a single position. Rewind builds the list and leaves the store open; NextEntry moves the
 * position, and the other calls read at it. Before a successful Rewind the list is empty, so every
 * read reports the end. The calls return 0 for success and 1 for the end or a failure.
 */
#include "ibind/code_page_enumeration.h"

#include "platform/profile.h"
#include "platform/registry_settings.h"
#include "platform/table_sizes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr unsigned kTextCapacity = 260;

/// A text value of the application's key, or empty when missing or too long for 260 bytes.
std::string settingText(const char* valueName) {
    const std::string key = IBind_ApplicationKey();
    if (key.empty())
        return {};
    char buffer[kTextCapacity] = {};
    const unsigned length = ReadSettingString(RegistryRoot::CurrentUser, key.c_str(), valueName,
                                              buffer, sizeof buffer);
    // The longest text accepted is 259 bytes; a longer one is dropped whole, as a shortened path
    // could name another file.
    if (length == 0 || length >= sizeof buffer)
        return {};
    return std::string(buffer, length);
}

} // namespace

int CodePageEnumeration::BeginNames(std::string& holder) {
    // Reads at the current position without going back to the first entry, so Rewind has to come
    // first.
    return EntryName(holder);
}

// The old listing is dropped before anything can fail, so a failed Rewind leaves an empty list and
// no store.
int CodePageEnumeration::Rewind() {
    m_entries.clear();
    m_position = 0;
    m_endText = kEndText;
    m_lastError.clear();
    m_store.reset();

    const std::string relationsPath = settingText("XltRelations");
    const std::string tablesPath = settingText("XltTables");
    if (relationsPath.empty() || tablesPath.empty()) {
        m_lastError = "The registry names no relations file or no tables store for \"" +
                      IBind_ApplicationName() + "\".";
        return 1;
    }
    std::string error;
    m_store = TablesStore::Open(tablesPath, TablesStore::Access::ReadOnly, error);
    std::vector<std::string> storedNames;
    if (!m_store || !m_store->ValueNames(kCodePageStoreKey, storedNames)) {
        // The reason is in the store when it opened and in the local text when it did not, and
        // must be copied before the reset destroys the store.
        m_lastError = m_store ? m_store->LastError() : error;
        m_store.reset();
        return 1;
    }

    // The code pages run from [CodePage.1] up to the first section without "Repository".
    const char* path = relationsPath.c_str();
    std::vector<std::string> repositories =
        GetPrivateProfileNumberedSections("CodePage.", "Repository", "NoMore", 1, ~0u, kTextCapacity, path);
    // Asking for as many names as there are sections keeps both lists in step: index 0 in each
    // belongs to number 1.
    std::vector<std::string> names = GetPrivateProfileNumberedKeys(
        "CodePage", 1, static_cast<unsigned>(repositories.size()), "Error", kTextCapacity, path);
    for (std::size_t i = 0; i < repositories.size(); ++i)
        if (std::binary_search(storedNames.begin(), storedNames.end(), repositories[i]))
            m_entries.push_back({std::move(names[i]), std::move(repositories[i])});

    // The end text must differ from every listed name, however strange the relations file is.
    while (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.displayName == m_endText; }))
        m_endText += '\x01';
    return 0;
}

int CodePageEnumeration::NextEntry() {
    if (m_position >= m_entries.size())
        return 1;
    ++m_position;
    // With two entries the first call returns 0 and the second returns 1, leaving the position at
    // the end, where further calls keep it.
    return m_position < m_entries.size() ? 0 : 1;
}

int CodePageEnumeration::EntryName(std::string& holder) {
    if (m_position >= m_entries.size()) {
        holder = m_endText;
        return 1;
    }
    holder = m_entries[m_position].displayName;
    return 0;
}

int CodePageEnumeration::EntryTables(unsigned char* pair512) {
    if (!pair512)
        return 1;
    // Cleared before the position is checked, so at the end of the list the caller gets zeros and
    // not the previous entry's pair.
    std::memset(pair512, 0, kPairBytes);
    if (m_position >= m_entries.size() || !m_store)
        return 1;
    if (m_store->QueryPair(m_entries[m_position].repository, pair512, m_lastError))
        return 0;
    return 1;
}
