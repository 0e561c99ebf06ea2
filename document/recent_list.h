#pragma once
// The short list of recently opened code pages, kept in the application profile.

#include <functional>
#include <string>
#include <vector>

class PCRecentList {
public:
    PCRecentList(std::string profilePath, std::string section, std::string keyFormat, int size,
                 int displayLength);

    /// Reads the entries from the profile; missing keys read as empty entries.
    void ReadList();
    /// Rewrites the section with the entries that are not empty; false when the file was not written.
    bool WriteList() const;

    /// Moves `name` to the front: an equal entry (letter case ignored) is taken out first,
    /// otherwise the last entry drops off.
    void Add(const std::string& name);
    /// Takes out every entry equal to `name` (exactly); the later ones move up.
    void Remove(const std::string& name);
    /// Every entry equal to `from` (exactly) becomes `to`, in its place.
    void Rename(const std::string& from, const std::string& to);
    /// Keeps only the entries for which `keep` is true, in their order.
    void RemoveUnless(const std::function<bool(const std::string&)>& keep);

    int Size() const { return static_cast<int>(m_entries.size()); }
    /// Entry `index` (0-based), empty when unused.
    const std::string& operator[](int index) const { return m_entries[index]; }
    int DisplayLength() const { return m_displayLength; }

private:
    std::string m_profilePath;
    std::string m_section;
    std::string m_keyFormat;
    int m_displayLength;
    std::vector<std::string> m_entries;
};
