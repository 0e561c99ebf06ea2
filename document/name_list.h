#pragma once
// A list of names held in one buffer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The names of a list side by side in one buffer: thousands of short names cost a few
/// allocations rather than one each, and reading them from a file does not stop for each.
class NameList {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return m_begins.size(); }
    bool empty() const { return m_begins.empty(); }
    /// The name at `index` (below size()); valid until the list next changes.
    std::string_view operator[](std::size_t index) const;
    void push_back(std::string_view name);
    void erase(std::size_t index);
    void clear();
    /// Room for `names` more names of `bytes` bytes in all.
    void reserve(std::size_t names, std::size_t bytes);
    /// Where the first name equal to `name` stands, or npos.
    std::size_t find(std::string_view name) const;

private:
    std::string m_chars;
    std::vector<std::size_t> m_begins; ///< a name ends where the next begins
};
