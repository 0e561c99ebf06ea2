/*
 * Keeps the names end to end in one string without separators, with a parallel list of start
 * offsets from which lengths are derived.
 */
#include "document/name_list.h"

std::string_view NameList::operator[](std::size_t index) const {
    const std::size_t begin = m_begins[index];
    // The last name has no successor, so it ends with the buffer.
    const std::size_t end = index + 1 < m_begins.size() ? m_begins[index + 1] : m_chars.size();
    return std::string_view(m_chars).substr(begin, end - begin);
}

void NameList::push_back(std::string_view name) {
    m_begins.push_back(m_chars.size());
    m_chars.append(name);
}

void NameList::erase(std::size_t index) {
    // The length must be taken first, as it depends on the offsets changed below. With "ab", "c",
    // "def" at 0, 2, 3, erasing index 1 leaves "abdef" and offsets 0, 2.
    const std::size_t length = (*this)[index].size();
    m_chars.erase(m_begins[index], length);
    m_begins.erase(m_begins.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < m_begins.size(); ++i)
        m_begins[i] -= length;
}

void NameList::clear() {
    m_chars.clear();
    m_begins.clear();
}

void NameList::reserve(std::size_t names, std::size_t bytes) {
    m_begins.reserve(m_begins.size() + names);
    m_chars.reserve(m_chars.size() + bytes);
}

std::size_t NameList::find(std::string_view name) const {
    for (std::size_t i = 0; i < m_begins.size(); ++i)
        if ((*this)[i] == name)
            return i;
    return npos;
}
