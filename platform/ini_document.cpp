#include "platform/ini_document.h"

#include <algorithm>
#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

/// What one line is, with positions relative to the line's start.
struct IniDocument::Parsed {
    enum class Kind { Other, Header, Key } kind = Kind::Other;
    std::size_t nameBegin = 0, nameLength = 0;   ///< section or key name, trimmed
    std::size_t valueBegin = 0, valueLength = 0; ///< trimmed, quotes kept
    bool hasEquals = false;
};

std::size_t IniDocument::NameHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-cased bytes.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(asciiLower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool IniDocument::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size())
        return false;
    // From the end: numbered names such as CodePage.17 differ there.
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

IniDocument::Parsed IniDocument::parseLine(std::string_view line) {
    Parsed parsed;
    // Text behind a NUL byte is not seen, as a C string reader would not see it.
    if (std::size_t nul = line.find('\0'); nul != std::string_view::npos)
        line = line.substr(0, nul);
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    if (first == line.size() || line[first] == ';')
        return parsed;
    auto setName = [&](std::size_t begin, std::size_t end, std::size_t& outBegin,
                       std::size_t& outLength) {
        std::string_view part = trimmed(line.substr(begin, end - begin));
        outBegin = static_cast<std::size_t>(part.data() - line.data());
        outLength = part.size();
    };
    if (line[first] == '[') {
        std::size_t close = line.find(']', first + 1);
        if (close == std::string_view::npos)
            return parsed; // a broken header is neither a section nor a key
        parsed.kind = Parsed::Kind::Header;
        setName(first + 1, close, parsed.nameBegin, parsed.nameLength);
        return parsed;
    }
    parsed.kind = Parsed::Kind::Key;
    std::size_t equals = line.find('=', first);
    if (equals == std::string_view::npos) {
        setName(first, line.size(), parsed.nameBegin, parsed.nameLength);
        return parsed;
    }
    parsed.hasEquals = true;
    setName(first, equals, parsed.nameBegin, parsed.nameLength);
    setName(equals + 1, line.size(), parsed.valueBegin, parsed.valueLength);
    return parsed;
}

IniDocument::IniDocument(std::string text) : m_text(std::move(text)) {
    m_sections.emplace_back();
    std::size_t pos = 0;
    if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        m_byteOrderMark = true;
        pos = 3;
    }
    bool lineEndSeen = false;
    const std::size_t size = m_text.size();
    const char* data = m_text.data();
    // Growing the tables of a large file costs more than counting what goes into them.
    auto occurrences = [&](char c) {
        return static_cast<std::size_t>(std::count(m_text.begin(), m_text.end(), c));
    };
    std::size_t lineEnds = occurrences('\n');
    if (lineEnds == 0)
        lineEnds = occurrences('\r');
    m_lines.reserve(lineEnds + 1);
    m_entries.reserve(std::min(lineEnds, occurrences('=')) + 1);
    m_sectionIndex.reserve(std::min(lineEnds, occurrences('[')) + 1);
    while (pos < size) {
        std::size_t end = pos;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        Line line{pos, end - pos, LineEnd::None};
        std::size_t next = end;
        if (end < size) {
            if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') {
                line.end = LineEnd::CrLf;
                next = end + 2;
            } else {
                line.end = data[end] == '\r' ? LineEnd::Cr : LineEnd::Lf;
                next = end + 1;
            }
            if (!lineEndSeen) {
                m_newLineEnd = line.end;
                lineEndSeen = true;
            }
        }
        Parsed parsed = parseLine(lineText(line));
        if (parsed.kind == Parsed::Kind::Header) {
            Section section;
            section.hasHeader = true;
            section.nameBegin = line.begin + parsed.nameBegin;
            section.nameLength = parsed.nameLength;
            section.lineBegin = m_lines.size();
            section.entryBegin = m_entries.size();
            m_sections.push_back(std::move(section));
            auto [slot, added] = m_sectionIndex.try_emplace(
                std::string(sectionName(m_sections.back())), SectionSlot{m_sections.size() - 1, 0});
            ++slot->second.count;
            m_sections.back().firstOfName = added;
        } else if (parsed.kind == Parsed::Kind::Key && m_sections.back().hasHeader) {
            // Key lines before the first header belong to no section.
            m_entries.push_back(Entry{m_sections.back().lineCount, line.begin + parsed.nameBegin,
                                      parsed.nameLength, line.begin + parsed.valueBegin,
                                      parsed.valueLength, parsed.hasEquals});
            ++m_sections.back().entryCount;
        }
        m_lines.push_back(line);
        ++m_sections.back().lineCount;
        pos = next;
    }
}

std::string IniDocument::text() const {
    std::string out;
    out.reserve(m_text.size());
    if (m_byteOrderMark)
        out.append("\xEF\xBB\xBF");
    for (const Section& section : m_sections) {
        if (section.removed)
            continue;
        for (const Line& line : linesOf(section)) {
            out.append(lineText(line));
            switch (line.end) {
            case LineEnd::None:
                break;
            case LineEnd::CrLf:
                out.append("\r\n");
                break;
            case LineEnd::Lf:
                out.push_back('\n');
                break;
            case LineEnd::Cr:
                out.push_back('\r');
                break;
            }
        }
    }
    return out;
}

std::string_view IniDocument::slice(std::size_t begin, std::size_t length) const {
    return std::string_view(m_text).substr(begin, length);
}

std::string_view IniDocument::lineText(const Line& line) const {
    return slice(line.begin, line.length);
}

std::string_view IniDocument::sectionName(const Section& section) const {
    return slice(section.nameBegin, section.nameLength);
}

std::string_view IniDocument::keyName(const Entry& entry) const {
    return slice(entry.keyBegin, entry.keyLength);
}

std::span<const IniDocument::Line> IniDocument::linesOf(const Section& section) const {
    if (section.body)
        return section.body->lines;
    return std::span<const Line>(m_lines).subspan(section.lineBegin, section.lineCount);
}

std::span<const IniDocument::Entry> IniDocument::entriesOf(const Section& section) const {
    if (section.body)
        return section.body->entries;
    return std::span<const Entry>(m_entries).subspan(section.entryBegin, section.entryCount);
}

IniDocument::Body& IniDocument::bodyOf(Section& section) {
    if (!section.body) {
        auto lines = linesOf(section);
        auto entries = entriesOf(section);
        section.body =
            std::make_unique<Body>(Body{std::vector<Line>(lines.begin(), lines.end()),
                                        std::vector<Entry>(entries.begin(), entries.end())});
    }
    return *section.body;
}

IniDocument::Line IniDocument::storeLine(std::string_view text, LineEnd end) {
    Line line{m_text.size(), text.size(), end};
    m_text.append(text);
    return line;
}

std::optional<IniDocument::Entry> IniDocument::entryFor(const Line& line, std::size_t index) const {
    Parsed parsed = parseLine(lineText(line));
    if (parsed.kind != Parsed::Kind::Key)
        return std::nullopt;
    return Entry{index,
                 line.begin + parsed.nameBegin,
                 parsed.nameLength,
                 line.begin + parsed.valueBegin,
                 parsed.valueLength,
                 parsed.hasEquals};
}

std::size_t IniDocument::findSection(std::string_view name) const {
    name = trimmed(name);
    const NameEqual equal;
    for (std::size_t candidate : {m_lastFound + 1, m_lastFound}) {
        if (candidate < m_sections.size() && m_sections[candidate].firstOfName &&
            equal(sectionName(m_sections[candidate]), name))
            return m_lastFound = candidate;
    }
    auto it = m_sectionIndex.find(name);
    if (it == m_sectionIndex.end())
        return npos;
    return m_lastFound = it->second.first;
}

std::size_t IniDocument::findEntry(const Section& section, std::string_view key) const {
    key = trimmed(key);
    const NameEqual equal;
    const auto entries = entriesOf(section);
    if (entries.size() <= kLinearLookupLimit) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (equal(keyName(entries[i]), key))
                return i;
        return npos;
    }
    if (!section.keyIndex) {
        section.keyIndex = std::make_unique<NameIndex>();
        section.keyIndex->reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            section.keyIndex->try_emplace(std::string(keyName(entries[i])), i);
    }
    auto it = section.keyIndex->find(key);
    return it == section.keyIndex->end() ? npos : it->second;
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
    std::size_t s = findSection(section);
    if (s == npos)
        return std::nullopt;
    std::size_t e = findEntry(m_sections[s], key);
    if (e == npos)
        return std::nullopt;
    const Entry& entry = entriesOf(m_sections[s])[e];
    return unquoted(slice(entry.valueBegin, entry.valueLength));
}

std::string IniDocument::sectionNameList() const {
    std::string list;
    for (const Section& section : m_sections) {
        if (!section.firstOfName || section.nameLength == 0)
            continue;
        list.append(sectionName(section));
        list.push_back('\0');
    }
    return list;
}

std::string IniDocument::keyNameList(std::string_view name) const {
    std::string list;
    std::size_t s = findSection(name);
    if (s == npos)
        return list;
    const Section& section = m_sections[s];
    const auto entries = entriesOf(section);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string_view key = keyName(entries[i]);
        if (key.empty() || findEntry(section, key) != i)
            continue;
        list.append(key);
        list.push_back('\0');
    }
    return list;
}

std::string IniDocument::sectionLineList(std::string_view name) const {
    std::string list;
    std::size_t s = findSection(name);
    if (s == npos)
        return list;
    for (const Entry& entry : entriesOf(m_sections[s])) {
        list.append(keyName(entry));
        if (entry.hasEquals) {
            list.push_back('=');
            list.append(slice(entry.valueBegin, entry.valueLength));
        }
        list.push_back('\0');
    }
    return list;
}

void IniDocument::endLastLine() {
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (section->removed || linesOf(*section).empty())
            continue;
        if (linesOf(*section).back().end == LineEnd::None)
            bodyOf(*section).lines.back().end = m_newLineEnd;
        return;
    }
}

void IniDocument::addSection(std::string_view name) {
    endLastLine();
    Section section;
    section.hasHeader = true;
    section.body = std::make_unique<Body>();
    section.body->lines.push_back(storeLine("[" + std::string(name) + "]", m_newLineEnd));
    section.nameBegin = section.body->lines.front().begin + 1;
    section.nameLength = name.size();
    section.firstOfName = true;
    m_sections.push_back(std::move(section));
    auto [slot, added] =
        m_sectionIndex.try_emplace(std::string(name), SectionSlot{m_sections.size() - 1, 0});
    ++slot->second.count;
}

void IniDocument::rebuildEntries(Section& section) {
    Body& body = bodyOf(section);
    body.entries.clear();
    for (std::size_t i = section.hasHeader ? 1 : 0; i < body.lines.size(); ++i)
        if (auto entry = entryFor(body.lines[i], i))
            body.entries.push_back(*entry);
    section.keyIndex.reset();
}

bool IniDocument::isSectionName(std::string_view name) {
    if (hasLineBreak(name))
        return false;
    const Parsed header = parseLine("[" + std::string(name) + "]");
    return header.kind == Parsed::Kind::Header && header.nameLength == name.size();
}

IniDocument::Change IniDocument::setValue(std::string_view sectionArg, std::string_view keyArg,
                                          std::string_view value) {
    const std::string_view name = trimmed(sectionArg);
    const std::string_view key = trimmed(keyArg);
    if (!isSectionName(name) || hasLineBreak(key) || hasLineBreak(value))
        return Change::Refused;
    std::string text = std::string(key) + "=" + std::string(value);
    Parsed lineParsed = parseLine(text);
    if (lineParsed.kind != Parsed::Kind::Key || lineParsed.nameLength != key.size())
        return Change::Refused;

    std::size_t s = findSection(name);
    if (s == npos) {
        addSection(name);
        s = m_sections.size() - 1;
    }
    Section& section = m_sections[s];
    if (std::size_t e = findEntry(section, key); e != npos) {
        const Entry& found = entriesOf(section)[e];
        // The key keeps its spelling in the file.
        text = std::string(keyName(found)) + "=" + std::string(value);
        const Line& old = linesOf(section)[found.line];
        if (lineText(old) == text)
            return Change::None;
        Line replaced = storeLine(text, old.end);
        auto parsed = entryFor(replaced, found.line);
        if (!parsed)
            return Change::Refused;
        Body& body = bodyOf(section);
        body.lines[parsed->line] = replaced;
        body.entries[e] = *parsed;
        return Change::Changed;
    }
    // After the last key line, so before the blank lines that part it from the next section.
    Body& body = bodyOf(section);
    const std::size_t at =
        body.entries.empty() ? (section.hasHeader ? 1 : 0) : body.entries.back().line + 1;
    if (at > 0 && body.lines[at - 1].end == LineEnd::None)
        body.lines[at - 1].end = m_newLineEnd;
    Line line = storeLine(text, m_newLineEnd);
    body.lines.insert(body.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    body.entries.push_back(*entryFor(line, at));
    if (section.keyIndex)
        section.keyIndex->try_emplace(std::string(key), body.entries.size() - 1);
    return Change::Changed;
}

IniDocument::Change IniDocument::removeKey(std::string_view name, std::string_view key) {
    std::size_t s = findSection(name);
    if (s == npos)
        return Change::None;
    Section& section = m_sections[s];
    std::size_t e = findEntry(section, key);
    if (e == npos)
        return Change::None;
    Body& body = bodyOf(section);
    const std::size_t at = body.entries[e].line;
    body.lines.erase(body.lines.begin() + static_cast<std::ptrdiff_t>(at));
    body.entries.erase(body.entries.begin() + static_cast<std::ptrdiff_t>(e));
    for (std::size_t i = e; i < body.entries.size(); ++i)
        --body.entries[i].line;
    // A later duplicate of the key may now be the one that is seen.
    section.keyIndex.reset();
    return Change::Changed;
}

IniDocument::Change IniDocument::removeSection(std::string_view name) {
    std::size_t s = findSection(name);
    if (s == npos)
        return Change::None;
    Section& section = m_sections[s];
    section.removed = true;
    section.firstOfName = false;
    auto slot = m_sectionIndex.find(trimmed(name));
    if (--slot->second.count == 0) {
        m_sectionIndex.erase(slot);
    } else {
        const NameEqual equal;
        std::size_t next = s + 1;
        while (m_sections[next].removed ||
               !equal(sectionName(m_sections[next]), sectionName(section)))
            ++next;
        slot->second.first = next;
        m_sections[next].firstOfName = true;
    }
    return Change::Changed;
}

IniDocument::Change IniDocument::replaceSectionLines(std::string_view sectionArg,
                                                     const std::vector<std::string_view>& lines) {
    const std::string_view name = trimmed(sectionArg);
    if (!isSectionName(name))
        return Change::Refused;
    for (std::string_view line : lines)
        if (hasLineBreak(line) || parseLine(line).kind == Parsed::Kind::Header)
            return Change::Refused;

    std::size_t s = findSection(name);
    bool added = false;
    if (s == npos) {
        addSection(name);
        s = m_sections.size() - 1;
        added = true;
    }
    Section& section = m_sections[s];
    const auto oldLines = linesOf(section);
    const auto oldEntries = entriesOf(section);
    const std::size_t at =
        oldEntries.empty() ? (section.hasHeader ? 1 : 0) : oldEntries.front().line;

    // Unchanged when the key lines already are these lines, one after another, at `at`.
    if (!added && oldEntries.size() == lines.size()) {
        bool same = true;
        for (std::size_t i = 0; same && i < lines.size(); ++i)
            same = oldEntries[i].line == at + i && lineText(oldLines[at + i]) == lines[i];
        if (same)
            return Change::None;
    }

    std::vector<Line> result;
    result.reserve(oldLines.size() + lines.size());
    std::size_t nextEntry = 0;
    auto keepUnlessKey = [&](std::size_t i) {
        if (nextEntry < oldEntries.size() && oldEntries[nextEntry].line == i)
            ++nextEntry;
        else
            result.push_back(oldLines[i]);
    };
    for (std::size_t i = 0; i < at; ++i)
        keepUnlessKey(i);
    if (!result.empty() && result.back().end == LineEnd::None)
        result.back().end = m_newLineEnd;
    for (std::string_view line : lines)
        result.push_back(storeLine(line, m_newLineEnd));
    for (std::size_t i = at; i < oldLines.size(); ++i)
        keepUnlessKey(i);
    bodyOf(section).lines = std::move(result);
    rebuildEntries(section);
    return Change::Changed;
}
