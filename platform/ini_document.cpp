/*
 * Reads INI text into sections of lines, answers lookups and edits single lines, leaving the bytes
 * of the other lines as they were. Lines are views into the copy of the text that was read or,
 * once edited, into an arena, and text() joins them again. Section 0 holds what stands before the
 * first header, so named sections start at 1. Lookups go through hash-sorted indexes that find the
 * first of several equal names; an edit that moves lines or sections must therefore drop or
 * rebuild the index concerned.
 */
#include "platform/ini_document.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Folds ASCII letters only, whatever the locale: bytes from 0x80 up must match exactly.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes off one pair of equal quotes at most. A lone quote, or a value that opens with one kind
// and closes with the other, stays as it is.
std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool equalNames(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

/// The number that `digits` spell as std::to_string would spell it: no sign, blank or
/// leading zero.
std::optional<unsigned long long> decimal(std::string_view digits) {
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    unsigned long long number = 0;
    const char* end = digits.data() + digits.size();
    // Both checks count: a number too big for the type sets the error, while "12a" stops early
    // without one. "0" and "10" pass, "010" has already been refused.
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

// A plain loop: find_first_of would search the set once for every byte.
bool hasLineBreak(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

/// What one line says.
struct Parsed {
    // Other covers blank lines, comments and broken headers: lookups pass over them, but they stay
    // in the text.
    enum class Kind { Other, Header, Key } kind = Kind::Other;
    std::string_view name;  ///< section or key name, trimmed
    std::string_view value; ///< trimmed, quotes kept
    bool hasEquals = false;
};

// The views returned point into the line, so they last only as long as its bytes do.
Parsed parse(std::string_view line) {
    // Text behind a NUL byte is not seen, as a C string reader would not see it.
    line = line.substr(0, line.find('\0'));
    Parsed parsed;
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos)
            return parsed; // a broken header is neither a section nor a key
        parsed.kind = Parsed::Kind::Header;
        // Whatever follows the first ']' is ignored: "[ A ] x" is a header named "A".
        parsed.name = trimmed(text.substr(1, close - 1));
        return parsed;
    }
    parsed.kind = Parsed::Kind::Key;
    // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c". A line without one
    // is still a key, with an empty value.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        parsed.name = text;
        return parsed;
    }
    parsed.hasEquals = true;
    parsed.name = trimmed(text.substr(0, equals));
    parsed.value = trimmed(text.substr(equals + 1));
    return parsed;
}

/// Whether a header written with this (trimmed) name reads back as the same name: no line
/// break, NUL or ']' cuts it short and no blank at either end is dropped.
bool isSectionName(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == ']'; }) &&
           trimmed(name).size() == name.size();
}

/// Whether "key=value" reads back as this key and value.
bool isKeyLine(std::string_view line, std::string_view key) {
    if (hasLineBreak(line))
        return false;
    const Parsed parsed = parse(line);
    // Comparing lengths is enough, because the parsed name is cut from the front of the line,
    // where the key stands. Key "a=b" reads back as "a", 1 character against 3, and is refused; a
    // key starting with ';' or '[' fails on the kind.
    return parsed.kind == Parsed::Kind::Key && parsed.name.size() == key.size();
}

} // namespace

// Lower-casing must agree with equalNames: names that are equal there have to hash alike, or
// lookUp would miss them.
std::size_t IniDocument::hashOf(std::string_view name) {
    // FNV-1a over the lower-cased bytes.
    std::size_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(asciiLower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

// Equal hashes are ordered by position, which is what makes lookUp return the first of several
// equal names.
void IniDocument::sortIndex(NameIndex& index) {
    std::sort(index.begin(), index.end(), [](const NameEntry& a, const NameEntry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.index < b.index;
    });
}

// Different names can share a hash, so each entry of the equal range is compared by name before it
// counts.
std::size_t IniDocument::lookUp(const NameIndex& index, std::string_view name) {
    const std::size_t hash = hashOf(name);
    auto entry = std::lower_bound(index.begin(), index.end(), hash,
                                  [](const NameEntry& e, std::size_t h) { return e.hash < h; });
    for (; entry != index.end() && entry->hash == hash; ++entry)
        if (equalNames(entry->name, name))
            return entry->index;
    return npos;
}

bool IniDocument::sameName(std::string_view a, std::string_view b) { return equalNames(trimmed(a), trimmed(b)); }

IniDocument::IniDocument() : IniDocument(std::string_view()) {}

// The text is copied first, since lines and names are views into m_read; its bytes must stay in
// place and unchanged while the document lives.
IniDocument::IniDocument(std::string_view text)
    : m_arena(std::make_unique<std::pmr::monotonic_buffer_resource>()), m_read(text.begin(), text.end()),
      m_sections(m_arena.get()), m_firstSection(m_arena.get()) {
    std::string_view rest(m_read.data(), m_read.size());
    // The mark is taken off so that a header on the first line starts with '['; text() puts it
    // back.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") {
        m_byteOrderMark = true;
        rest.remove_prefix(3);
    }
    // The lines, and where each header stands; only a line whose first non-blank character
    // is '[' needs a closer look.
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n')) + 1);
    std::vector<std::pair<std::size_t, std::string_view>> headers;
    bool lineEndSeen = false;
    while (!rest.empty()) {
        // The line ends at its first CR or LF.
        const void* lf = std::memchr(rest.data(), '\n', rest.size());
        std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data()) : rest.size();
        // A CR counts only if it comes before the LF just found. For "a\r\nb" the LF is at 2 and
        // the CR at 1, so the line is "a", its end is CrLf and the next line starts at 3.
        if (const void* cr = std::memchr(rest.data(), '\r', end))
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - rest.data());
        Line line{rest.substr(0, end), LineEnd::None};
        std::size_t next = end;
        if (end < rest.size()) {
            const bool crLf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
            line.end = crLf ? LineEnd::CrLf : rest[end] == '\r' ? LineEnd::Cr : LineEnd::Lf;
            next = end + (crLf ? 2 : 1);
            // The first line end in the text becomes the one given to added lines.
            if (!lineEndSeen)
                m_newLineEnd = line.end;
            lineEndSeen = true;
        }
        rest.remove_prefix(next);
        std::size_t first = 0;
        while (first < line.bytes.size() && isBlank(line.bytes[first]))
            ++first;
        if (first < line.bytes.size() && line.bytes[first] == '[')
            if (const Parsed parsed = parse(line.bytes); parsed.kind == Parsed::Kind::Header)
                headers.emplace_back(lines.size(), parsed.name);
        lines.push_back(line);
    }

    m_sections.reserve(headers.size() + 1);
    m_firstSection.reserve(headers.size());
    for (std::size_t h = 0; h <= headers.size(); ++h) {
        const std::size_t begin = h == 0 ? 0 : headers[h - 1].first;
        const std::size_t end = h < headers.size() ? headers[h].first : lines.size();
        Section& section = m_sections.emplace_back(m_arena.get());
        section.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                             lines.begin() + static_cast<std::ptrdiff_t>(end));
        if (h > 0) {
            section.name = headers[h - 1].second;
            section.hasHeader = true;
            m_firstSection.push_back({hashOf(section.name), h, section.name});
        }
    }
    sortIndex(m_firstSection);
}

// Each line is followed by the end it was read with, mixed ends included, so an unedited document
// gives back its input byte for byte.
std::string IniDocument::text() const {
    std::string out;
    out.reserve(m_read.size() + 64);
    if (m_byteOrderMark)
        out.append("\xEF\xBB\xBF");
    for (const Section& section : m_sections)
        for (const Line& line : section.lines) {
            out.append(line.bytes);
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
    return out;
}

// Section 0 is not in the index, so even an empty name cannot reach the lines before the first
// header.
std::size_t IniDocument::findSection(std::string_view name) const { return lookUp(m_firstSection, trimmed(name)); }

// The index of a section's keys is made at the first lookup in it and kept until dropKeys, so
// sections nobody asks about cost nothing. The result is an index into section.lines, not into the
// keys.
std::size_t IniDocument::findKey(const Section& section, std::string_view key) {
    if (!section.keysMade) {
        section.keys.reserve(section.lines.size());
        for (std::size_t i = section.hasHeader ? 1 : 0; i < section.lines.size(); ++i)
            if (const Parsed parsed = parse(section.lines[i].bytes); parsed.kind == Parsed::Kind::Key)
                section.keys.push_back({hashOf(parsed.name), i, parsed.name});
        sortIndex(section.keys);
        section.keysMade = true;
    }
    return lookUp(section.keys, trimmed(key));
}

// Needed after lines are inserted or erased, because the key entries hold line positions that are
// then out of date.
void IniDocument::dropKeys(Section& section) {
    section.keys.clear();
    section.keysMade = false;
}

// Made anew as a whole, since erasing a section shifts the index of those behind it.
void IniDocument::indexSections() {
    m_firstSection.clear();
    for (std::size_t s = 1; s < m_sections.size(); ++s)
        m_firstSection.push_back({hashOf(m_sections[s].name), s, m_sections[s].name});
    sortIndex(m_firstSection);
}

// No value means that the section or key is missing; a key without '=' gives an empty value
// instead. The view points into the document's own bytes.
std::optional<std::string_view> IniDocument::valueIn(std::size_t s, std::string_view key) const {
    if (s == npos)
        return std::nullopt;
    const std::size_t line = findKey(m_sections[s], key);
    if (line == npos)
        return std::nullopt;
    return unquoted(parse(m_sections[s].lines[line].bytes).value);
}

// Collects an unbroken run of numbered names in number order, wherever they stand. For prefix
// "Item" and first 1, the sections Item1, Item3, item2 and Item5 give those numbered 1, 2 and 3;
// the missing 4 ends the run.
std::vector<std::size_t> IniDocument::numberedSections(std::string_view prefix, unsigned long long first) const {
    // The name looked up is trimmed: blanks before the prefix do not count.
    while (!prefix.empty() && isBlank(prefix.front()))
        prefix.remove_prefix(1);
    // found[k] is the first section of number first + k; a run has fewer numbers than sections.
    std::vector<std::size_t> found(m_sections.size(), npos);
    for (std::size_t s = 1; s < m_sections.size(); ++s) {
        const std::string_view name = m_sections[s].name;
        if (name.size() <= prefix.size() || !equalNames(name.substr(0, prefix.size()), prefix))
            continue;
        const auto number = decimal(name.substr(prefix.size()));
        // The test against first comes before the subtraction, which would wrap round for a
        // smaller number. A slot already filled is kept, so the first duplicate wins as in
        // findSection.
        if (number && *number >= first && *number - first < found.size() && found[*number - first] == npos)
            found[*number - first] = s;
    }
    found.erase(std::find(found.begin(), found.end(), npos), found.end());
    return found;
}

// Reads many numbered keys in one pass over the section, without its key index. Unlike
// numberedSections a gap does not end it: keys 1 and 3 with first 1 and count 3 leave the middle
// value empty.
std::vector<std::optional<std::string_view>> IniDocument::numberedValues(std::size_t s, unsigned long long first,
                                                                         std::size_t count) const {
    std::vector<std::optional<std::string_view>> values(count);
    if (s == npos)
        return values;
    const Section& section = m_sections[s];
    for (std::size_t i = section.hasHeader ? 1 : 0; i < section.lines.size(); ++i) {
        const Parsed parsed = parse(section.lines[i].bytes);
        if (parsed.kind != Parsed::Kind::Key)
            continue;
        // Digits have no case, so a key of this number is spelled exactly so.
        const auto number = decimal(parsed.name);
        if (number && *number >= first && *number - first < count && !values[*number - first])
            values[*number - first] = unquoted(parsed.value);
    }
    return values;
}

// Each name is closed by a NUL, the last one too; with no names the list is empty.
std::string IniDocument::sectionNameList() const {
    std::string list;
    for (const std::string_view name : sectionNames()) {
        list.append(name);
        list.push_back('\0');
    }
    return list;
}

std::vector<std::string_view> IniDocument::sectionNames() const {
    std::vector<std::string_view> names;
    names.reserve(m_sections.size());
    // A section counts only when a lookup of its name leads back to it, which leaves out later
    // duplicates and keeps the order of the file.
    for (std::size_t s = 1; s < m_sections.size(); ++s)
        if (!m_sections[s].name.empty() && findSection(m_sections[s].name) == s)
            names.push_back(m_sections[s].name);
    return names;
}

std::string IniDocument::keyNameList(std::string_view name) const {
    std::string list;
    const std::size_t s = findSection(name);
    if (s == npos)
        return list;
    const Section& section = m_sections[s];
    for (std::size_t i = 1; i < section.lines.size(); ++i) {
        const Parsed parsed = parse(section.lines[i].bytes);
        // Names that a lookup would not lead to this very line are later duplicates and are left
        // out.
        if (parsed.kind != Parsed::Kind::Key || parsed.name.empty() || findKey(section, parsed.name) != i)
            continue;
        list.append(parsed.name);
        list.push_back('\0');
    }
    return list;
}

// Unlike keyNameList this keeps duplicate keys, and quotes stay on the values. Blanks around '='
// go: a line "a = 'x'" is listed as "a='x'".
std::string IniDocument::sectionLineList(std::string_view name) const {
    std::string list;
    const std::size_t s = findSection(name);
    if (s == npos)
        return list;
    for (const Line& line : m_sections[s].lines) {
        const Parsed parsed = parse(line.bytes);
        if (parsed.kind != Parsed::Kind::Key)
            continue;
        list.append(parsed.name);
        if (parsed.hasEquals)
            list.append("=").append(parsed.value);
        list.push_back('\0');
    }
    return list;
}

// The arena gives nothing back before it is destroyed, so views of bytes that an edit has replaced
// stay readable. At least one byte is asked for, even for empty input.
std::string_view IniDocument::store(std::string_view bytes) {
    char* copy = static_cast<char*>(m_arena->allocate(std::max<std::size_t>(bytes.size(), 1), 1));
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return {copy, bytes.size()};
}

// Ends an unfinished last line, or a header added behind it would run on in the same line. It
// searches backwards because section 0 may hold no lines.
void IniDocument::endLastLine() {
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (section->lines.empty())
            continue;
        if (section->lines.back().end == LineEnd::None)
            section->lines.back().end = m_newLineEnd;
        return;
    }
}

// The name must already be trimmed and have passed isSectionName. Growing m_sections may move the
// sections, so callers take their reference only afterwards, from the index returned.
std::size_t IniDocument::addSection(std::string_view name) {
    endLastLine();
    const std::string_view header = store("[" + std::string(name) + "]");
    Section& section = m_sections.emplace_back(m_arena.get());
    // The name is a view into the stored header, since the caller's bytes may not outlive the
    // call.
    section.name = header.substr(1, name.size());
    section.hasHeader = true;
    section.lines.push_back({header, m_newLineEnd});
    // The new section has the highest index: it goes behind the entries of equal hash.
    const NameEntry entry{hashOf(section.name), m_sections.size() - 1, section.name};
    m_firstSection.insert(std::upper_bound(m_firstSection.begin(), m_firstSection.end(), entry.hash,
                                           [](std::size_t h, const NameEntry& e) { return h < e.hash; }),
                          entry);
    return entry.index;
}

IniDocument::Change IniDocument::setValue(std::string_view sectionArg, std::string_view keyArg,
                                          std::string_view value) {
    const std::string_view name = trimmed(sectionArg);
    const std::string_view key = trimmed(keyArg);
    std::string line = std::string(key) + "=" + std::string(value);
    // Checked before a section is added, so a refused call leaves the document untouched.
    if (!isSectionName(name) || !isKeyLine(line, key))
        return Change::Refused;
    std::size_t s = findSection(name);
    if (s == npos)
        s = addSection(name);
    Section& section = m_sections[s];

    if (const std::size_t at = findKey(section, key); at != npos) {
        // The key keeps its spelling in the file.
        line = std::string(parse(section.lines[at].bytes).name) + "=" + std::string(value);
        // Whole lines are compared, not values: setting "a = 1" to 1 writes "a=1" and counts as a
        // change.
        if (section.lines[at].bytes == line)
            return Change::None;
        // The key index may stay: no line moves, and its name views still point to the old bytes,
        // which are kept.
        section.lines[at].bytes = store(line);
        return Change::Changed;
    }
    // After the last key line, so before the blank lines that part it from the next section.
    std::size_t at = section.lines.size();
    // In a section of header, "x=1" and a blank line, at goes from 3 to 2, between key and blank.
    // It stops at 1 at the lowest, behind the header.
    while (at > 1 && parse(section.lines[at - 1].bytes).kind != Parsed::Kind::Key)
        --at;
    // The line before may be the last of the text and lack an end; the new line would otherwise be
    // joined to it.
    if (at > 0 && section.lines[at - 1].end == LineEnd::None)
        section.lines[at - 1].end = m_newLineEnd;
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), {store(line), m_newLineEnd});
    dropKeys(section);
    return Change::Changed;
}

// Takes away only the first line of that key.
IniDocument::Change IniDocument::removeKey(std::string_view name, std::string_view key) {
    const std::size_t s = findSection(name);
    if (s == npos)
        return Change::None;
    Section& section = m_sections[s];
    const std::size_t at = findKey(section, key);
    if (at == npos)
        return Change::None;
    section.lines.erase(section.lines.begin() + static_cast<std::ptrdiff_t>(at));
    // A later duplicate of the key may now be the one that is seen.
    dropKeys(section);
    return Change::Changed;
}

IniDocument::Change IniDocument::removeSection(std::string_view name) {
    const std::size_t s = findSection(name);
    if (s == npos)
        return Change::None;
    // Header, keys and comments go together, up to the next header.
    m_sections.erase(m_sections.begin() + static_cast<std::ptrdiff_t>(s));
    // A later section of the same name is the one that is seen now.
    indexSections();
    return Change::Changed;
}

// Swaps all key lines of a section for the given ones and keeps its comments and blank lines.
// Lines are checked before anything changes: a line break or a header among them would split the
// section when read again.
IniDocument::Change IniDocument::replaceSectionLines(std::string_view sectionArg,
                                                     const std::vector<std::string_view>& lines) {
    const std::string_view name = trimmed(sectionArg);
    if (!isSectionName(name))
        return Change::Refused;
    for (std::string_view line : lines)
        if (hasLineBreak(line) || parse(line).kind == Parsed::Kind::Header)
            return Change::Refused;

    std::size_t s = findSection(name);
    const bool added = s == npos;
    if (added)
        s = addSection(name);
    Section& section = m_sections[s];
    std::pmr::vector<std::size_t> keyLines(m_arena.get());
    for (std::size_t i = 1; i < section.lines.size(); ++i)
        if (parse(section.lines[i].bytes).kind == Parsed::Kind::Key)
            keyLines.push_back(i);
    // The new lines start where the first key line stood, or right behind the header when there
    // was none.
    const std::size_t at = keyLines.empty() ? 1 : keyLines.front();

    // Unchanged when the key lines already are these lines, one after another, at `at`.
    if (!added && keyLines.size() == lines.size()) {
        bool same = true;
        // Position and bytes must both agree; a comment between two key lines already makes it a
        // change.
        for (std::size_t i = 0; same && i < lines.size(); ++i)
            same = keyLines[i] == at + i && section.lines[at + i].bytes == lines[i];
        if (same)
            return Change::None;
    }

    std::pmr::vector<Line> result(section.lines.begin(), section.lines.begin() + static_cast<std::ptrdiff_t>(at),
                                  m_arena.get());
    // There is a last element, as at is at least 1 and the header is copied along.
    if (result.back().end == LineEnd::None)
        result.back().end = m_newLineEnd;
    for (std::string_view line : lines)
        result.push_back({store(line), m_newLineEnd});
    // The lines left over follow the new block in their old order. Header, ";c", "x=1", ";d",
    // "y=2" with the new line "z=3" becomes header, ";c", "z=3", ";d". The binary search relies on
    // keyLines having been filled in ascending order.
    for (std::size_t i = at; i < section.lines.size(); ++i)
        if (!std::binary_search(keyLines.begin(), keyLines.end(), i))
            result.push_back(section.lines[i]);
    section.lines = std::move(result);
    dropKeys(section);
    return Change::Changed;
}
