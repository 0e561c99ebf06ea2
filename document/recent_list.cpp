/*
 * Holds a fixed number of names in memory and copies them from and to numbered keys of one profile
 * section. The constructor sets the number of slots and the other methods keep it, so an empty
 * string marks a free slot. Changes made in memory reach the profile when WriteList is called.
 */
#include "document/recent_list.h"

#include "platform/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The parameters are unsigned char because tolower is undefined for the negative
               // values a plain char can hold.
               return std::tolower(x) == std::tolower(y);
           });
}

std::string keyName(const std::string& format, int number) {
    char key[64];
    std::snprintf(key, sizeof key, format.c_str(), number);
    return key;
}

} // namespace

PCRecentList::PCRecentList(std::string profilePath, std::string section, std::string keyFormat,
                           int size, int displayLength)
    : m_profilePath(std::move(profilePath)), m_section(std::move(section)),
      m_keyFormat(std::move(keyFormat)), m_displayLength(displayLength),
      m_entries(static_cast<size_t>(std::max(size, 0))) {}

void PCRecentList::ReadList() {
    char buffer[260];
    for (int i = 0; i < Size(); ++i) {
        // Keys count from 1: with the format "file%d" slot 0 is read from file1.
        GetPrivateProfileStringA(m_section.c_str(), keyName(m_keyFormat, i + 1).c_str(), "", buffer,
                                 sizeof buffer, m_profilePath.c_str());
        m_entries[i] = buffer;
    }
}

bool PCRecentList::WriteList() const {
    const char* path = m_profilePath.c_str();
    // The profile's folder may not exist yet on a first run.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_profilePath).parent_path(), ignored);
    // A null key deletes the whole section, so keys of slots that are empty by now do not survive
    // the rewrite.
    WritePrivateProfileStringA(m_section.c_str(), nullptr, nullptr, path);
    for (int i = 0; i < Size(); ++i)
        if (!m_entries[i].empty())
            WritePrivateProfileStringA(m_section.c_str(), keyName(m_keyFormat, i + 1).c_str(),
                                       QuotedProfileValue(m_entries[i]).c_str(), path);
    return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
}

void PCRecentList::Add(const std::string& name) {
    // With no slots, end() - 1 below would point before the vector.
    if (m_entries.empty())
        return;
    auto equal = std::find_if(m_entries.begin(), m_entries.end(),
                              [&name](const std::string& entry) { return equalIgnoringCase(entry, name); });
    // The slot that `name` frees is its old one or the final one. Adding b to A, B, C shifts A
    // into slot 1 and gives b, A, C; adding D gives D, A, B.
    auto last = equal == m_entries.end() ? m_entries.end() - 1 : equal;
    std::move_backward(m_entries.begin(), last, last + 1);
    m_entries.front() = name;
}

void PCRecentList::Remove(const std::string& name) {
    RemoveUnless([&name](const std::string& entry) { return entry != name; });
}

void PCRecentList::RemoveUnless(const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> kept;
    for (const std::string& entry : m_entries)
        if (!entry.empty() && keep(entry))
            kept.push_back(entry);
    // Pads with empty entries, so the number of slots stays the same.
    kept.resize(m_entries.size());
    m_entries = std::move(kept);
}

void PCRecentList::Rename(const std::string& from, const std::string& to) {
    std::replace(m_entries.begin(), m_entries.end(), from, to);
}
