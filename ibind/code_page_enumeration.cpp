#include "ibind/code_page_enumeration.h"

#include "app/registry_settings.h"
#include "ibind/tables_store.h"
#include "platform/profile.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

constexpr unsigned kTextCapacity = 260;
constexpr unsigned kPairBytes = 512;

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

std::string profileText(const std::string& section, const std::string& key, const char* fallback,
                        const std::string& path) {
    char buffer[kTextCapacity] = {};
    const unsigned length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, buffer,
                                                     sizeof buffer, path.c_str());
    return std::string(buffer, std::min<unsigned>(length, kTextCapacity - 1));
}

} // namespace

int CodePageEnumeration::BeginNames(std::string& holder) {
    EntryName(holder);
    return static_cast<int>(m_entries.size());
}

int CodePageEnumeration::Rewind() {
    m_entries.clear();
    m_position = 0;
    m_endText = kEndText;
    m_lastError.clear();

    const std::string relationsPath = settingText("XltRelations");
    m_tablesPath = settingText("XltTables");
    if (relationsPath.empty() || m_tablesPath.empty()) {
        m_lastError = "The registry names no relations file or no tables store for \"" +
                      IBind_ApplicationName() + "\".";
        return 1;
    }

    // One query for every stored name; each code page is then one set lookup.
    std::unordered_set<std::string> stored;
    {
        std::string error;
        auto store = TablesStore::Open(m_tablesPath, TablesStore::Access::ReadOnly, error);
        std::vector<std::string> names;
        if (!store) {
            m_lastError = error;
            return 1;
        }
        if (!store->ValueNames(kCodePageStoreKey, names)) {
            m_lastError = store->LastError();
            return 1;
        }
        stored.reserve(names.size());
        for (std::string& name : names)
            stored.insert(std::move(name));
    }

    // The code pages run from [CodePage.1] up to the first section without "Repository".
    for (int number = 1;; ++number) {
        const std::string numberText = std::to_string(number);
        std::string repository = profileText("CodePage." + numberText, "Repository", "NoMore", relationsPath);
        if (repository == "NoMore")
            break;
        if (stored.count(repository) == 0)
            continue;
        m_entries.push_back({profileText("CodePage", numberText, "Error", relationsPath), std::move(repository)});
    }

    // The end text must differ from every name, however strange the relations file is.
    std::unordered_set<std::string_view> names;
    names.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        names.insert(entry.displayName);
    while (names.count(m_endText))
        m_endText += '\x01';
    return 0;
}

int CodePageEnumeration::NextEntry() {
    if (m_position < m_entries.size())
        ++m_position;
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
    std::memset(pair512, 0, kPairBytes);
    if (m_position >= m_entries.size())
        return 1;
    std::string error;
    auto store = TablesStore::Open(m_tablesPath, TablesStore::Access::ReadOnly, error);
    if (!store) {
        m_lastError = error;
        return 1;
    }
    const int size = store->QueryValue(kCodePageStoreKey, m_entries[m_position].repository.c_str(),
                                       pair512, kPairBytes);
    if (size != static_cast<int>(kPairBytes)) {
        m_lastError = !store->LastError().empty() ? store->LastError()
                      : size < 0 ? store->Path() + ": no pair stored under \"" +
                                     m_entries[m_position].repository + "\""
                               : store->Path() + ": the pair of \"" + m_entries[m_position].repository +
                                     "\" holds " + std::to_string(size) + " bytes";
        return 1;
    }
    return 0;
}
