#include "platform/ini_document.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A plain loop: find_first_of looks up each character in the set with a call of its own.
bool hasLineBreak(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

/// The end of the line from `p` (its first CR or LF, or `limit`) and its first '=' (or null),
/// in one look at its bytes: the key lines of a section are short, and a search call for the
/// line end and one for '=' cost more than the bytes. `textEnd` bounds what may be read;
/// reading on past `limit` keeps a section's last line off the byte loop.
std::pair<const char*, const char*> scanLine(const char* p, const char* limit, const char* textEnd) {
    const char* equals = nullptr;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i eq = _mm_set1_epi8('=');
    for (; p < limit && textEnd - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, eq)));
        if (ends)
            marks &= (1u << __builtin_ctz(ends)) - 1;
        if (marks && !equals)
            equals = p + __builtin_ctz(marks);
        if (ends) {
            const char* end = std::min(p + __builtin_ctz(ends), limit);
            return {end, equals && equals < end ? equals : nullptr};
        }
    }
    if (p >= limit)
        return {limit, equals && equals < limit ? equals : nullptr};
#endif
    for (; p < limit && *p != '\n' && *p != '\r'; ++p)
        if (*p == '=' && !equals)
            equals = p;
    return {p, equals};
}

/// Where the line that starts at `pos` ends, and where the next one starts.
std::pair<std::size_t, std::size_t> lineBounds(const char* data, std::size_t pos, std::size_t size) {
    // memchr goes through many bytes at a time; a CR before the LF ends the line there,
    // alone or as part of CR LF.
    const auto* lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    const std::size_t limit = lf ? static_cast<std::size_t>(lf - data) : size;
    if (const auto* cr = static_cast<const char*>(std::memchr(data + pos, '\r', limit - pos))) {
        const std::size_t end = static_cast<std::size_t>(cr - data);
        return {end, end + 1 == limit && lf ? end + 2 : end + 1};
    }
    return {limit, lf ? limit + 1 : limit};
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

/// Whether a line that begins with `key` and '=' is a key line of that name: the name is
/// trimmed, holds no '=', line end or NUL, and does not begin as a comment or a header.
bool isPlainKeyName(std::string_view key) {
    if (key.empty() || key.front() == ';' || key.front() == '[' || isBlank(key.front()) || isBlank(key.back()))
        return false;
    return std::none_of(key.begin(), key.end(), [](char c) { return c == '=' || isLineEnd(c) || c == '\0'; });
}

/// Names compare without regard to case: a name without letters is spelled one way only.
bool hasLetter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

/// The number a key name spells in plain decimal ("0", "17", not "017" or "+1"), or kNone.
std::size_t keyNumber(std::string_view name) {
    if (name.empty() || name.size() > 9 || (name[0] == '0' && name.size() > 1))
        return kNone;
    std::size_t number = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return kNone;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

// Open addressing with linear probing over item numbers; `nameOf(item)` gives an item's name
// and `hashOf(name)` its hash, so the table holds nothing but the numbers.

template <typename Index, typename NameOf, typename HashOf, typename Equal>
std::size_t indexFind(const Index& index, std::string_view name, NameOf nameOf, HashOf hashOf,
                      Equal equal) {
    if (index.slots.empty())
        return kNone;
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        const std::uint32_t item = index.slots[i];
        if (item == 0)
            return kNone;
        if (equal(nameOf(item - 1), name))
            return item - 1;
    }
}

template <typename Index, typename NameOf, typename HashOf>
void indexPlace(Index& index, std::size_t item, NameOf nameOf, HashOf hashOf) {
    const std::size_t mask = index.slots.size() - 1;
    std::size_t i = hashOf(nameOf(item)) & mask;
    while (index.slots[i] != 0)
        i = (i + 1) & mask;
    index.slots[i] = static_cast<std::uint32_t>(item + 1);
}

template <typename Index, typename NameOf, typename HashOf>
void indexReserve(Index& index, std::size_t items, NameOf nameOf, HashOf hashOf) {
    std::size_t capacity = 16;
    while (capacity < 2 * items)
        capacity *= 2;
    if (capacity <= index.slots.size())
        return;
    std::vector<std::uint32_t> old(capacity, 0);
    old.swap(index.slots);
    for (std::uint32_t item : old)
        if (item != 0)
            indexPlace(index, item - 1, nameOf, hashOf);
}

/// Adds the item unless an item of the same name is there; true when added.
template <typename Index, typename NameOf, typename HashOf, typename Equal>
bool indexInsert(Index& index, std::size_t item, NameOf nameOf, HashOf hashOf, Equal equal) {
    indexReserve(index, index.used + 1, nameOf, hashOf);
    const std::string_view name = nameOf(item);
    const std::size_t mask = index.slots.size() - 1;
    for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        const std::uint32_t other = index.slots[i];
        if (other == 0) {
            index.slots[i] = static_cast<std::uint32_t>(item + 1);
            ++index.used;
            return true;
        }
        if (equal(nameOf(other - 1), name))
            return false;
    }
}

/// Makes the slot of `item` hold `replacement` (an item of the same name) or, with kNone,
/// frees it, moving later items of its probe run back so that they stay reachable.
template <typename Index, typename NameOf, typename HashOf>
void indexReplace(Index& index, std::size_t item, std::size_t replacement, NameOf nameOf,
                  HashOf hashOf) {
    if (index.slots.empty())
        return;
    const std::size_t mask = index.slots.size() - 1;
    std::size_t i = hashOf(nameOf(item)) & mask;
    while (index.slots[i] != item + 1) {
        if (index.slots[i] == 0)
            return;
        i = (i + 1) & mask;
    }
    if (replacement != kNone) {
        index.slots[i] = static_cast<std::uint32_t>(replacement + 1);
        return;
    }
    index.slots[i] = 0;
    --index.used;
    for (std::size_t j = (i + 1) & mask; index.slots[j] != 0; j = (j + 1) & mask) {
        const std::size_t home = hashOf(nameOf(index.slots[j] - 1)) & mask;
        // The item at j may move to i unless its home lies cyclically in (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!stays) {
            index.slots[i] = index.slots[j];
            index.slots[j] = 0;
            i = j;
        }
    }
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
    if (std::memcmp(a.data(), b.data(), a.size()) == 0)
        return true;
    // From the end: numbered names such as CodePage.17 differ there.
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool IniDocument::sameName(std::string_view a, std::string_view b) {
    return NameEqual()(trimmed(a), trimmed(b));
}

std::optional<std::size_t> IniDocument::numberIn(std::string_view name, std::string_view prefix) {
    name = trimmed(name);
    if (name.size() <= prefix.size() || !NameEqual()(name.substr(0, prefix.size()), prefix))
        return std::nullopt;
    const std::size_t number = keyNumber(name.substr(prefix.size()));
    if (number == kNone)
        return std::nullopt;
    return number;
}

namespace {

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    constexpr std::size_t kBlock = 256;
    std::size_t i = 0;
    while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0)
        i += kBlock;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

/// The length of the longest common end of `a` and `b`, at most `limit`.
std::size_t commonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = std::min({a.size(), b.size(), limit});
    constexpr std::size_t kBlock = 256;
    std::size_t i = 0;
    while (i + kBlock <= n &&
           std::memcmp(a.data() + a.size() - i - kBlock, b.data() + b.size() - i - kBlock, kBlock) == 0)
        i += kBlock;
    while (i < n && a[a.size() - i - 1] == b[b.size() - i - 1])
        ++i;
    return i;
}

/// Whether a line of the section text `text` begins at `pos`; past the section's end comes a
/// header or the end of the file, never the LF of a CR LF.
bool lineStartsAt(std::string_view text, std::size_t pos) {
    return pos == 0 || text[pos - 1] == '\n' ||
           (text[pos - 1] == '\r' && (pos == text.size() || text[pos] != '\n'));
}

/// Key lines of one section that differ, listed one by one up to this many.
constexpr std::size_t kChangedKeysListed = 16;

} // namespace

bool IniDocument::changedKeys(const IniDocument& before, std::size_t i, std::size_t j,
                              std::vector<std::string>& keys) const {
    const Section& oldSection = before.m_sections[i];
    const Section& newSection = m_sections[j];
    const std::string_view oldText =
        std::string_view(before.m_text).substr(oldSection.textBegin, oldSection.textEnd - oldSection.textBegin);
    const std::string_view newText =
        std::string_view(m_text).substr(newSection.textBegin, newSection.textEnd - newSection.textBegin);
    const std::size_t header = before.bodyBegin(oldSection) - oldSection.textBegin;
    if (bodyBegin(newSection) - newSection.textBegin != header)
        return false;
    const std::size_t prefix = commonPrefix(oldText, newText);
    if (prefix < header)
        return false;
    const std::size_t suffix = commonSuffix(oldText, newText, std::min(oldText.size(), newText.size()) - prefix);
    // The lines before the one that holds the last common byte, and those from the first line
    // that starts inside the common end, are the same lines in both texts.
    std::size_t from = prefix;
    if (from > header) {
        --from;
        while (from > header && !lineStartsAt(oldText, from))
            --from;
    }
    auto collect = [&](const IniDocument& document, const Section& section, std::string_view text) {
        std::size_t to = text.size() - suffix;
        if (to < text.size())
            for (++to; to < text.size() && !lineStartsAt(text, to);)
                ++to;
        const char* data = document.m_text.data();
        for (std::size_t pos = section.textBegin + from; pos < section.textBegin + to;) {
            const auto [end, next] = lineBounds(data, pos, section.textEnd);
            const Parsed parsed = document.parseStored(document.slice(pos, end - pos));
            if (parsed.kind == Parsed::Kind::Header || keys.size() == kChangedKeysListed)
                return false;
            if (parsed.kind == Parsed::Kind::Key)
                keys.emplace_back(document.slice(pos + parsed.nameBegin, parsed.nameLength));
            pos = next;
        }
        return true;
    };
    return collect(before, oldSection, oldText) && collect(*this, newSection, newText);
}

std::optional<std::vector<IniDocument::ChangedPart>> IniDocument::changesFrom(const IniDocument& before) const {
    if (!unchangedText() || !before.unchangedText())
        return std::nullopt;
    auto bytes = [](const IniDocument& document, std::size_t s) {
        const Section& section = document.m_sections[s];
        return std::string_view(document.m_text).substr(section.textBegin, section.textEnd - section.textBegin);
    };
    // Section boundaries follow from the bytes alone, so a section whose bytes are the same
    // reads the same; a name is read from the first section of that name, so a section added
    // or removed in front of another of its name is named too. The text before the first
    // header is not read by name.
    std::vector<ChangedPart> changed;
    auto note = [&changed](const IniDocument& document, std::size_t s) {
        changed.push_back({std::string(document.sectionName(document.m_sections[s])), {}, true});
    };
    const std::size_t oldCount = before.m_sections.size(), newCount = m_sections.size();
    constexpr std::size_t kResyncWindow = 4;
    std::size_t i = 1, j = 1;
    std::vector<std::string> keys;
    while (i < oldCount && j < newCount) {
        if (bytes(before, i) == bytes(*this, j)) {
            ++i;
            ++j;
            continue;
        }
        // A few sections added or removed here, or this one rewritten.
        std::size_t added = 0, removed = 0;
        for (std::size_t d = 1; d <= kResyncWindow && added == 0 && removed == 0; ++d) {
            if (j + d < newCount && bytes(before, i) == bytes(*this, j + d))
                added = d;
            else if (i + d < oldCount && bytes(before, i + d) == bytes(*this, j))
                removed = d;
        }
        if (added > 0) {
            for (; added > 0; --added)
                note(*this, j++);
        } else if (removed > 0) {
            for (; removed > 0; --removed)
                note(before, i++);
        } else {
            keys.clear();
            if (changedKeys(before, i, j, keys)) {
                // Same header line, so the same name.
                for (std::string& key : keys)
                    changed.push_back({std::string(sectionName(m_sections[j])), std::move(key), false});
            } else {
                note(before, i);
                note(*this, j);
            }
            ++i;
            ++j;
        }
    }
    for (; i < oldCount; ++i)
        note(before, i);
    for (; j < newCount; ++j)
        note(*this, j);
    return changed;
}

IniDocument::Parsed IniDocument::parseLine(std::string_view line) {
    // Text behind a NUL byte is not seen, as a C string reader would not see it.
    if (std::size_t nul = line.find('\0'); nul != std::string_view::npos)
        line = line.substr(0, nul);
    return parseWithoutNul(line);
}

IniDocument::Parsed IniDocument::parseStored(std::string_view line) const {
    return m_mayHoldNul ? parseLine(line) : parseWithoutNul(line);
}

IniDocument::Parsed IniDocument::parseWithoutNul(std::string_view line) {
    Parsed parsed;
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

IniDocument::IniDocument(std::string text)
    : m_text(std::move(text)), m_readSize(m_text.size()),
      m_mayHoldNul(std::memchr(m_text.data(), '\0', m_text.size()) != nullptr) {
    std::size_t start = 0;
    if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        m_byteOrderMark = true;
        start = 3;
    }
    const char* data = m_text.data();
    const std::size_t size = m_text.size();
    for (std::size_t i = start; i < size; ++i) {
        if (isLineEnd(data[i])) {
            m_newLineEnd = data[i] == '\n'                          ? LineEnd::Lf
                           : (i + 1 < size && data[i + 1] == '\n') ? LineEnd::CrLf
                                                                   : LineEnd::Cr;
            break;
        }
    }

    // Only headers are looked for here: a header is a line whose first non-blank character is
    // '[' and that holds a ']' before its end and before any NUL byte.
    // Growing the table of a large file costs more than counting what goes into it.
    std::size_t brackets = 0;
    for (const char* p = data + start; p < data + size; ++brackets) {
        p = static_cast<const char*>(std::memchr(p, '[', static_cast<std::size_t>(data + size - p)));
        if (!p)
            break;
        ++p;
    }
    m_sections.reserve(brackets + 1);
    m_sections.emplace_back();
    m_sections.back().textBegin = start;
    const void* found = start < size ? std::memchr(data + start, '[', size - start) : nullptr;
    for (; found; found = std::memchr(static_cast<const char*>(found) + 1, '[',
                                      size - (static_cast<const char*>(found) - data) - 1)) {
        const std::size_t open = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        std::size_t lineStart = open;
        while (lineStart > start && isBlank(data[lineStart - 1]))
            --lineStart;
        if (lineStart > start && !isLineEnd(data[lineStart - 1]))
            continue;
        std::size_t close = open + 1;
        while (close < size && data[close] != ']' && data[close] != '\0' && !isLineEnd(data[close]))
            ++close;
        if (close == size || data[close] != ']')
            continue;
        const std::string_view name = trimmed(std::string_view(data + open + 1, close - open - 1));
        m_sections.back().textEnd = lineStart;
        Section section;
        section.hasHeader = true;
        section.nameBegin = static_cast<std::size_t>(name.data() - data);
        section.nameLength = name.size();
        section.textBegin = lineStart;
        m_sections.push_back(std::move(section));
    }
    m_sections.back().textEnd = size;
}

std::string IniDocument::text() const {
    std::string out;
    appendText(out);
    return out;
}

std::string IniDocument::releaseText() {
    std::string text = std::move(m_text);
    *this = IniDocument();
    return text;
}

std::optional<std::string_view> IniDocument::unchangedText() const {
    // Lines stored for a change that was then refused lie behind the text as read.
    if (m_text.size() != m_readSize)
        return std::nullopt;
    for (const Section& section : m_sections)
        if (section.body || section.removed)
            return std::nullopt;
    return std::string_view(m_text);
}

void IniDocument::appendText(std::string& out) const {
    out.reserve(out.size() + m_text.size());
    if (m_byteOrderMark)
        out.append("\xEF\xBB\xBF");
    // Unchanged sections that follow one another in the text go over in one piece.
    std::size_t runBegin = 0, runEnd = 0;
    auto appendRun = [&] {
        out.append(m_text, runBegin, runEnd - runBegin);
        runBegin = runEnd;
    };
    for (const Section& section : m_sections) {
        if (section.removed)
            continue;
        if (section.body) {
            appendRun();
            appendSection(out, section);
            continue;
        }
        if (section.textBegin != runEnd) {
            appendRun();
            runBegin = section.textBegin;
        }
        runEnd = section.textEnd;
    }
    appendRun();
}

void IniDocument::appendLineEnd(std::string& out, LineEnd end) const {
    switch (end) {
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

void IniDocument::appendSection(std::string& out, const Section& section) const {
    if (!section.body) {
        // Unchanged: its bytes as read.
        out.append(m_text, section.textBegin, section.textEnd - section.textBegin);
        return;
    }
    for (const Line& line : section.body->lines) {
        out.append(lineText(line));
        appendLineEnd(out, line.end);
    }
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

std::size_t IniDocument::bodyBegin(const Section& section) const {
    // The header line goes on at least to the end of the name.
    return lineBounds(m_text.data(), section.nameBegin + section.nameLength, section.textEnd).second;
}

std::string_view IniDocument::keyName(const Entry& entry) const {
    return slice(entry.keyBegin, entry.keyLength);
}

void IniDocument::parseSection(const Section& section, std::vector<Line>& lines,
                               std::vector<Entry>& entries) const {
    lines.clear();
    entries.clear();
    if (section.body || section.split) {
        const auto splitLines = linesOf(section);
        const auto splitEntries = entriesOf(section);
        lines.assign(splitLines.begin(), splitLines.end());
        entries.assign(splitEntries.begin(), splitEntries.end());
        return;
    }
    appendSectionLines(section, lines, entries);
}

void IniDocument::appendSectionLines(const Section& section, std::vector<Line>& lines,
                                     std::vector<Entry>& entries) const {
    const char* data = m_text.data();
    std::size_t index = 0;
    for (std::size_t pos = section.textBegin; pos < section.textEnd; ++index) {
        const auto [end, next] = lineBounds(data, pos, section.textEnd);
        Line line{pos, end - pos, LineEnd::None};
        if (end < next)
            line.end = next - end == 2 ? LineEnd::CrLf : data[end] == '\r' ? LineEnd::Cr : LineEnd::Lf;
        // The header line is no key line, and key lines before the first header belong to
        // no section.
        if (index > 0 && section.hasHeader) {
            const Parsed parsed = parseStored(lineText(line));
            if (parsed.kind == Parsed::Kind::Key)
                entries.push_back(Entry{index, pos + parsed.nameBegin, parsed.nameLength,
                                        pos + parsed.valueBegin, parsed.valueLength,
                                        parsed.hasEquals});
        }
        lines.push_back(line);
        pos = next;
    }
}

void IniDocument::splitSection(const Section& section) const {
    if (section.split || section.body)
        return;
    const char* data = m_text.data();
    if (section.textEnd - section.textBegin > kScanLimit) {
        // Room for a large section's lines at once: growing the tables step by step would
        // copy them over and over.
        std::size_t lineEnds = 1;
        for (const char* p = data + section.textBegin; p < data + section.textEnd; ++lineEnds) {
            p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(data + section.textEnd - p)));
            if (!p)
                break;
            ++p;
        }
        auto makeRoom = [](auto& table, std::size_t more) {
            if (table.capacity() < table.size() + more)
                table.reserve(std::max(2 * table.capacity(), table.size() + more));
        };
        makeRoom(m_lines, lineEnds);
        makeRoom(m_entries, lineEnds);
    }
    section.lineBegin = m_lines.size();
    section.entryBegin = m_entries.size();
    appendSectionLines(section, m_lines, m_entries);
    section.lineCount = m_lines.size() - section.lineBegin;
    section.entryCount = m_entries.size() - section.entryBegin;
    section.split = true;
}

std::span<const IniDocument::Line> IniDocument::linesOf(const Section& section) const {
    if (section.body)
        return section.body->lines;
    splitSection(section);
    return std::span<const Line>(m_lines).subspan(section.lineBegin, section.lineCount);
}

std::span<const IniDocument::Entry> IniDocument::entriesOf(const Section& section) const {
    if (section.body)
        return section.body->entries;
    splitSection(section);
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
    m_mayHoldNul = m_mayHoldNul || text.find('\0') != std::string_view::npos;
    m_text.append(text);
    return line;
}

std::optional<IniDocument::Entry> IniDocument::entryFor(const Line& line, std::size_t index) const {
    Parsed parsed = parseStored(lineText(line));
    if (parsed.kind != Parsed::Kind::Key)
        return std::nullopt;
    return Entry{index,
                 line.begin + parsed.nameBegin,
                 parsed.nameLength,
                 line.begin + parsed.valueBegin,
                 parsed.valueLength,
                 parsed.hasEquals};
}

template <typename Visit>
void IniDocument::forEachUnsplitKey(const Section& section, Visit&& visit) const {
    const char* data = m_text.data();
    std::size_t pos = bodyBegin(section);
    while (pos < section.textEnd) {
        const auto [end, next] = lineBounds(data, pos, section.textEnd);
        const Parsed parsed = parseStored(slice(pos, end - pos));
        if (parsed.kind == Parsed::Kind::Key &&
            !visit(UnsplitKey{slice(pos + parsed.nameBegin, parsed.nameLength),
                              slice(pos + parsed.valueBegin, parsed.valueLength), pos, end, next}))
            return;
        pos = next;
    }
}

bool IniDocument::firstLineValue(const Section& section, std::string_view key, std::string_view& value) const {
    const char* data = m_text.data();
    const std::size_t end = section.textEnd;
    std::size_t p = section.nameBegin + section.nameLength;
    if (!section.hasHeader || p + 1 >= end || data[p] != ']' || !isLineEnd(data[p + 1]))
        return false;
    p += data[p + 1] == '\r' && p + 2 < end && data[p + 2] == '\n' ? 3 : 2;
    if (end - p <= key.size() || data[p + key.size()] != '=' || std::memcmp(data + p, key.data(), key.size()) != 0)
        return false;
    const std::size_t valueBegin = p + key.size() + 1;
    std::size_t valueEnd = valueBegin;
    while (valueEnd < end && !isLineEnd(data[valueEnd]))
        ++valueEnd;
    value = unquoted(trimmed(slice(valueBegin, valueEnd - valueBegin)));
    return true;
}

std::optional<std::string_view> IniDocument::scanValue(const Section& section, std::string_view key,
                                                       bool plainKey) const {
    // Mostly the key is the first line under the header, both as this program writes them:
    // then one comparison finds it, where the walk below parses every line it passes.
    if (std::string_view value; !m_mayHoldNul && plainKey && firstLineValue(section, key, value))
        return value;
    const NameEqual equal;
    // The first key line of the name is the one that counts.
    std::optional<std::string_view> found;
    forEachUnsplitKey(section, [&](const UnsplitKey& line) {
        if (!equal(line.name, key))
            return true;
        found = unquoted(line.value);
        return false;
    });
    return found;
}

void IniDocument::indexSection(std::size_t s) const {
    auto nameOf = [this](std::size_t item) { return sectionName(m_sections[item]); };
    m_sections[s].firstOfName = indexInsert(m_sectionIndex, s, nameOf, NameHash(), NameEqual());
}

void IniDocument::buildSectionIndex() const {
    m_sectionIndexBuilt = true;
    auto nameOf = [this](std::size_t item) { return sectionName(m_sections[item]); };
    indexReserve(m_sectionIndex, m_sections.size(), nameOf, NameHash());
    for (std::size_t s = 1; s < m_sections.size(); ++s)
        if (m_sections[s].hasHeader && !m_sections[s].removed)
            indexSection(s);
}

std::size_t IniDocument::findSection(std::string_view name) const {
    if (!m_sectionIndexBuilt) {
        // A few lookups in a fresh copy cost less as scans than the index would; a pass of
        // many soon has it built.
        if (m_scannedLookups < kScannedLookupLimit) {
            ++m_scannedLookups;
            return findSectionOnce(name);
        }
        buildSectionIndex();
    }
    name = trimmed(name);
    const NameEqual equal;
    auto found = [this](std::size_t s) {
        if (s != m_lastFound) {
            m_foundBefore = m_lastFound;
            m_lastFound = s;
        }
        return s;
    };
    for (std::size_t candidate : {m_lastFound + 1, m_lastFound, m_foundBefore + 1, m_foundBefore}) {
        if (candidate < m_sections.size() && m_sections[candidate].firstOfName &&
            equal(sectionName(m_sections[candidate]), name))
            return found(candidate);
    }
    auto nameOf = [this](std::size_t item) { return sectionName(m_sections[item]); };
    const std::size_t s = indexFind(m_sectionIndex, name, nameOf, NameHash(), equal);
    if (s == npos)
        return npos;
    return found(s);
}

IniDocument::KeyIndex& IniDocument::keyIndexOf(const Section& section,
                                                std::span<const Entry> entries) const {
    if (!section.keyIndex) {
        section.keyIndex = std::make_unique<KeyIndex>();
        std::vector<std::uint32_t>& byNumber = section.keyIndex->byNumber;
        byNumber.assign(entries.size(), 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t number = keyNumber(keyName(entries[i]));
            if (number < byNumber.size() && byNumber[number] == 0)
                byNumber[number] = static_cast<std::uint32_t>(i + 1);
        }
    }
    return *section.keyIndex;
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
    KeyIndex& keys = keyIndexOf(section, entries);
    // Every key line of a number below the table's size is in it, the first of each number.
    if (const std::size_t number = keyNumber(key); number < keys.byNumber.size())
        return keys.byNumber[number] == 0 ? npos : keys.byNumber[number] - 1;

    auto nameOf = [&](std::size_t item) { return keyName(entries[item]); };
    NameIndex& index = keys.names;
    if (!keys.hashed) {
        keys.hashed = true;
        indexReserve(index, entries.size(), nameOf, NameHash());
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!indexInsert(index, i, nameOf, NameHash(), equal))
                index.unique = false;
    }
    if (index.unique) {
        // Also one further on and one back: a pass may read a key and write the one before.
        for (std::size_t candidate :
             {index.lastFound + 1, index.lastFound, index.lastFound + 2, index.lastFound - 1})
            if (candidate < entries.size() && equal(keyName(entries[candidate]), key))
                return index.lastFound = candidate;
    }
    const std::size_t e = indexFind(index, key, nameOf, NameHash(), equal);
    if (e != npos)
        index.lastFound = e;
    return e;
}

std::optional<std::string_view> IniDocument::value(std::string_view section,
                                                   std::string_view key) const {
    std::size_t s = findSection(section);
    if (s == npos)
        return std::nullopt;
    return valueIn(s, trimmed(key));
}

std::optional<std::string_view> IniDocument::valueIn(std::size_t s, std::string_view key) const {
    key = trimmed(key);
    return valueIn(s, key, isPlainKeyName(key));
}

std::optional<std::string_view> IniDocument::valueIn(std::size_t s, std::string_view key, bool plainKey) const {
    const Section& found = m_sections[s];
    if (!found.body && !found.split && found.textEnd - found.textBegin <= kScanLimit)
        return scanValue(found, key, plainKey);
    // A few lookups by number in a large list cost less as byte searches than splitting it.
    if (searchesKey(found, key, plainKey)) {
        ++found.keySearches;
        const char* data = m_text.data();
        const std::size_t line =
            findKeyLine(found, bodyBegin(found), key);
        if (line == npos)
            return std::nullopt;
        const std::size_t end = lineBounds(data, line, found.textEnd).first;
        const Parsed parsed = parseWithoutNul(slice(line, end - line));
        return unquoted(slice(line + parsed.valueBegin, parsed.valueLength));
    }
    std::size_t e = findEntry(found, key);
    if (e == npos)
        return std::nullopt;
    const Entry& entry = entriesOf(found)[e];
    return unquoted(slice(entry.valueBegin, entry.valueLength));
}

std::size_t IniDocument::findSectionOnce(std::string_view name) const {
    if (m_sectionIndexBuilt)
        return findSection(name);
    // One lookup does not pay for the index: the first live section of the name is the one.
    name = trimmed(name);
    const NameEqual equal;
    for (std::size_t s = 1; s < m_sections.size(); ++s)
        if (m_sections[s].hasHeader && !m_sections[s].removed && equal(sectionName(m_sections[s]), name))
            return s;
    return npos;
}

void IniDocument::numberedValues(std::string_view prefix, std::string_view key, unsigned first,
                                 unsigned count,
                                 const std::function<bool(std::optional<std::string_view>)>& take) const {
    key = trimmed(key);
    const bool plainKey = isPlainKeyName(key);
    const NameEqual equal;
    // One pass in file order: the first section of a number is the one that counts, and in a
    // file whose sections come in order each is handed on as it is met, so that a short run
    // reads only the sections it takes. Sections met before their turn wait here.
    const unsigned long long end = static_cast<unsigned long long>(first) + count;
    unsigned long long next = first;
    std::map<unsigned long long, std::optional<std::string_view>> early;
    for (std::size_t s = 1; s < m_sections.size() && next < end; ++s) {
        const Section& section = m_sections[s];
        if (!section.hasHeader || section.removed || section.nameLength <= prefix.size())
            continue;
        const std::string_view name = sectionName(section);
        if (!equal(name.substr(0, prefix.size()), prefix))
            continue;
        const std::size_t number = keyNumber(name.substr(prefix.size()));
        if (number == kNone || number < next || number >= end)
            continue;
        if (number > next) {
            early.try_emplace(number, valueIn(s, key, plainKey));
            continue;
        }
        if (!take(valueIn(s, key, plainKey)))
            return;
        for (++next; !early.empty() && early.begin()->first == next; ++next) {
            const std::optional<std::string_view> value = early.begin()->second;
            early.erase(early.begin());
            if (!take(value))
                return;
        }
    }
    if (next < end)
        take(std::nullopt);
}

void IniDocument::numberedKeyValues(std::string_view section, unsigned first, unsigned count,
                                    const std::function<void(std::optional<std::string_view>)>& take) const {
    const std::size_t s = findSectionOnce(section);
    if (s == npos) {
        for (unsigned i = 0; i < count; ++i)
            take(std::nullopt);
        return;
    }
    const Section& found = m_sections[s];
    if (found.body || found.split || count <= kLinearLookupLimit) {
        for (unsigned i = 0; i < count; ++i)
            take(valueIn(s, std::to_string(static_cast<unsigned long long>(first) + i)));
        return;
    }
    // Read as it stands, in one pass that stops when every number asked for is found:
    // splitting a large section for one reading would cost more than the reading.
    std::vector<std::optional<std::string_view>> values(count);
    unsigned missing = count;
    forEachUnsplitKey(found, [&](const UnsplitKey& line) {
        const std::size_t number = keyNumber(line.name);
        if (number != kNone && number >= first && number - first < count && !values[number - first]) {
            values[number - first] = unquoted(line.value);
            --missing;
        }
        return missing > 0;
    });
    for (const auto& value : values)
        take(value);
}

std::string IniDocument::sectionNameList() const {
    if (!m_sectionIndexBuilt)
        buildSectionIndex();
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
    section.textBegin = section.textEnd = m_text.size();
    m_sections.push_back(std::move(section));
    if (m_sectionIndexBuilt)
        indexSection(m_sections.size() - 1);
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
    // "[name]" reads back as this name unless a line break, a NUL or a ']' cuts it short or
    // blanks at either end are dropped.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '\n' || c == '\r' || c == '\0' || c == ']'; }) &&
           trimmed(name).size() == name.size();
}

IniDocument::Change IniDocument::setValue(std::string_view sectionArg, std::string_view keyArg,
                                          std::string_view value) {
    const std::string_view name = trimmed(sectionArg);
    if (!isSectionName(name))
        return Change::Refused;
    std::string text;
    if (!writable(trimmed(keyArg), value, text))
        return Change::Refused;
    std::size_t s = findSection(name);
    if (s == npos) {
        addSection(name);
        s = m_sections.size() - 1;
    }
    return setValueIn(s, trimmed(keyArg), value, text);
}

std::size_t IniDocument::findKeyLine(const Section& section, std::size_t from, std::string_view key) const {
    const char* data = m_text.data();
    for (std::size_t pos = from; pos < section.textEnd;) {
        const void* hit = ::memmem(data + pos, section.textEnd - pos, key.data(), key.size());
        if (!hit)
            return npos;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        std::size_t lineStart = at;
        while (lineStart > from && isBlank(data[lineStart - 1]))
            --lineStart;
        std::size_t after = at + key.size();
        while (after < section.textEnd && isBlank(data[after]))
            ++after;
        if ((lineStart == from || isLineEnd(data[lineStart - 1])) &&
            (after == section.textEnd || data[after] == '=' || isLineEnd(data[after])))
            return lineStart;
        pos = at + 1;
    }
    return npos;
}

bool IniDocument::searchesKey(const Section& section, std::string_view key, bool plainKey) const {
    return !m_mayHoldNul && !section.body && !section.split && section.keySearches < kKeySearchLimit && plainKey &&
           !hasLetter(key);
}

void IniDocument::lastKeyLine(const Section& section, std::size_t from, std::size_t& end, std::size_t& next) const {
    const char* data = m_text.data();
    // Each step takes one line, its line end (CR LF, LF or CR, none at the very end) first.
    for (std::size_t lineNext = section.textEnd; lineNext > from;) {
        std::size_t contentEnd = lineNext;
        if (data[contentEnd - 1] == '\n') {
            --contentEnd;
            if (contentEnd > from && data[contentEnd - 1] == '\r')
                --contentEnd;
        } else if (data[contentEnd - 1] == '\r') {
            --contentEnd;
        }
        std::size_t lineStart = contentEnd;
        while (lineStart > from && !isLineEnd(data[lineStart - 1]))
            --lineStart;
        if (parseWithoutNul(slice(lineStart, contentEnd - lineStart)).kind == Parsed::Kind::Key) {
            end = contentEnd;
            next = lineNext;
            return;
        }
        lineNext = lineStart;
    }
}

std::optional<IniDocument::NewKeyLine> IniDocument::newKeyLine(std::string_view sectionArg,
                                                              std::string_view keyArg,
                                                              std::string_view value) const {
    const std::string_view name = trimmed(sectionArg);
    const std::string_view key = trimmed(keyArg);
    std::string text;
    if (!unchangedText() || !isSectionName(name) || !writable(key, value, text))
        return std::nullopt;
    const std::size_t s = findSectionOnce(name);
    if (s == npos)
        return std::nullopt;
    const Section& section = m_sections[s];
    // Behind the last key line, or behind the header when there is none, as setValueIn puts it.
    const char* data = m_text.data();
    // Plain variables: the walker below updates them, and clang captures no structured binding.
    std::size_t end = 0, next = 0;
    std::tie(end, next) = lineBounds(data, section.textBegin, section.textEnd);
    bool present = false;
    // A key without letters is spelled one way only, and a large list need not be parsed line
    // by line to look for it.
    if (!m_mayHoldNul && isPlainKeyName(key) && !hasLetter(key)) {
        const std::size_t from = bodyBegin(section);
        present = findKeyLine(section, from, key) != npos;
        if (!present)
            lastKeyLine(section, from, end, next);
    } else {
        const NameEqual equal;
        forEachUnsplitKey(section, [&](const UnsplitKey& line) {
            present = equal(line.name, key);
            end = line.end;
            next = line.next;
            return !present;
        });
    }
    if (present)
        return std::nullopt;
    NewKeyLine line;
    line.offset = next;
    // The line before it gets a line end when it has none (the last line of the file).
    if (end == next)
        appendLineEnd(line.bytes, m_newLineEnd);
    line.bytes.append(text);
    appendLineEnd(line.bytes, m_newLineEnd);
    return line;
}

IniDocument::Change IniDocument::setValues(
    std::string_view sectionArg, const std::vector<std::pair<std::string, std::string>>& values,
    bool& refused) {
    refused = false;
    const std::string_view name = trimmed(sectionArg);
    if (!isSectionName(name)) {
        refused = !values.empty();
        return Change::None;
    }
    std::string text;
    bool changed = false;
    // One lookup for them all: writing keys adds no section, so it stays where it is.
    std::size_t s = npos;
    for (const auto& [keyArg, value] : values) {
        const std::string_view key = trimmed(keyArg);
        if (!writable(key, value, text)) {
            refused = true;
            continue;
        }
        if (s == npos) {
            s = findSectionOnce(name);
            if (s == npos) {
                addSection(name);
                s = m_sections.size() - 1;
            }
        }
        changed = setValueIn(s, key, value, text) == Change::Changed || changed;
    }
    return changed ? Change::Changed : Change::None;
}

bool IniDocument::writable(std::string_view key, std::string_view value, std::string& text) {
    text.assign(key).append("=").append(value);
    return readsBack(text, key.size());
}

bool IniDocument::readsBack(std::string_view line, std::size_t keyLength) {
    if (hasLineBreak(line))
        return false;
    const Parsed parsed = parseLine(line);
    return parsed.kind == Parsed::Kind::Key && parsed.nameLength == keyLength;
}

IniDocument::Change IniDocument::setValueIn(std::size_t s, std::string_view key,
                                            std::string_view value, std::string& text) {
    Section& section = m_sections[s];
    if (std::size_t e = findEntry(section, key); e != npos) {
        const Entry found = entriesOf(section)[e];
        // The key keeps its spelling in the file.
        text.assign(keyName(found)).append("=").append(value);
        const Line old = linesOf(section)[found.line];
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
    if (section.keyIndex) {
        const std::size_t added = body.entries.size() - 1;
        std::vector<std::uint32_t>& byNumber = section.keyIndex->byNumber;
        if (const std::size_t number = keyNumber(key); number < byNumber.size() && byNumber[number] == 0)
            byNumber[number] = static_cast<std::uint32_t>(added + 1);
        auto nameOf = [&](std::size_t item) { return keyName(section.body->entries[item]); };
        if (section.keyIndex->hashed &&
            !indexInsert(section.keyIndex->names, added, nameOf, NameHash(), NameEqual()))
            section.keyIndex->names.unique = false;
    }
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
    // A later section of the same name is the one that is seen now.
    const NameEqual equal;
    std::size_t next = s + 1;
    while (next < m_sections.size() &&
           (m_sections[next].removed || !m_sections[next].hasHeader ||
            !equal(sectionName(m_sections[next]), sectionName(section))))
        ++next;
    auto nameOf = [this](std::size_t item) { return sectionName(m_sections[item]); };
    if (next < m_sections.size()) {
        m_sections[next].firstOfName = true;
        indexReplace(m_sectionIndex, s, next, nameOf, NameHash());
    } else {
        indexReplace(m_sectionIndex, s, kNone, nameOf, NameHash());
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

bool IniDocument::appendCopied(std::string& out, const Section& target,
                               std::span<const Line> oldLines, std::span<const Entry> oldEntries,
                               std::span<const Entry> newEntries) const {
    const std::size_t at =
        oldEntries.empty() ? (target.hasHeader ? 1 : 0) : oldEntries.front().line;
    auto lineOf = [this](const Entry& entry, std::string& line) {
        line.assign(keyName(entry));
        if (entry.hasEquals) {
            line.push_back('=');
            line.append(slice(entry.valueBegin, entry.valueLength));
        }
    };

    // Unchanged when the key lines already are these lines, one after another, at `at`.
    std::string line;
    if (oldEntries.size() == newEntries.size()) {
        bool same = true;
        for (std::size_t i = 0; same && i < newEntries.size(); ++i) {
            lineOf(newEntries[i], line);
            same = oldEntries[i].line == at + i && lineText(oldLines[at + i]) == line;
        }
        if (same)
            return false;
    }

    // As replaceSectionLines puts them: what stands before the first key line, the new key
    // lines, then the lines other than key lines behind it.
    for (std::size_t i = 0; i < at; ++i) {
        out.append(lineText(oldLines[i]));
        appendLineEnd(out, i + 1 == at && oldLines[i].end == LineEnd::None ? m_newLineEnd
                                                                             : oldLines[i].end);
    }
    for (const Entry& entry : newEntries) {
        out.append(keyName(entry));
        if (entry.hasEquals) {
            out.push_back('=');
            out.append(slice(entry.valueBegin, entry.valueLength));
        }
        appendLineEnd(out, m_newLineEnd);
    }
    std::size_t nextEntry = 0;
    for (std::size_t i = at; i < oldLines.size(); ++i) {
        while (nextEntry < oldEntries.size() && oldEntries[nextEntry].line < i)
            ++nextEntry;
        if (nextEntry < oldEntries.size() && oldEntries[nextEntry].line == i)
            continue;
        out.append(lineText(oldLines[i]));
        appendLineEnd(out, oldLines[i].end);
    }
    return true;
}

namespace {

/// Storage a rebuilt text gave up, for the next one: fresh memory for a large file costs
/// more than the copying.
std::string& rebuildSpare() {
    thread_local std::string spare;
    return spare;
}

} // namespace

std::string IniDocument::startRebuild() const {
    std::string out = std::move(rebuildSpare());
    out.clear();
    out.reserve(m_text.size() + m_text.size() / 8);
    if (m_byteOrderMark)
        out.append("\xEF\xBB\xBF");
    return out;
}

void IniDocument::takeRebuilt(std::string&& out, std::vector<Section>* sections) {
    // The new text read afresh is what the changes made one by one would leave.
    const LineEnd newLineEnd = m_newLineEnd;
    std::string old = std::move(m_text);
    if (sections) {
        // Without NUL bytes and byte-order mark as before, and sections as the caller found them.
        const bool byteOrderMark = m_byteOrderMark;
        *this = IniDocument();
        m_text = std::move(out);
        m_readSize = m_text.size();
        m_byteOrderMark = byteOrderMark;
        m_sections = std::move(*sections);
    } else {
        *this = IniDocument(std::move(out));
    }
    m_newLineEnd = newLineEnd;
    m_readKept = false;
    rebuildSpare() = std::move(old);
}

namespace {

/// How a line reads for a copy: no key line, a key line as a copy writes it ("key=value",
/// no blanks at either end or around the first '='), or another key line. Only for lines
/// without NUL bytes; `equals` is the line's first '=', or null.
enum class LineForm { Other, WrittenKey, Key };
LineForm lineForm(std::string_view line, const char* equals) {
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    // Blank lines, comments and lines in brackets, whole or broken headers, hold no key.
    if (first == line.size() || line[first] == ';' || line[first] == '[')
        return LineForm::Other;
    if (first > 0 || !equals)
        return LineForm::Key;
    const std::size_t at = static_cast<std::size_t>(equals - line.data());
    if (at > 0 && isBlank(line[at - 1]))
        return LineForm::Key;
    if (at + 1 < line.size() && (isBlank(line[at + 1]) || isBlank(line.back())))
        return LineForm::Key;
    return LineForm::WrittenKey;
}

} // namespace

IniDocument::KeyBlock IniDocument::plainKeyBlock(const Section& section) const {
    KeyBlock block;
    if (!section.hasHeader || section.body)
        return block;
    const char* data = m_text.data();
    const char* const limit = data + section.textEnd;
    enum { Before, Keys, After } at = Before;
    for (std::size_t pos = lineBounds(data, section.textBegin, section.textEnd).second; pos < section.textEnd;) {
        const auto [p, equals] = scanLine(data + pos, limit, data + m_text.size());
        const std::size_t end = static_cast<std::size_t>(p - data);
        LineEnd lineEnd = LineEnd::None;
        std::size_t next = end;
        if (p < limit) {
            const bool crLf = *p == '\r' && p + 1 < limit && p[1] == '\n';
            lineEnd = crLf ? LineEnd::CrLf : *p == '\r' ? LineEnd::Cr : LineEnd::Lf;
            next = end + (crLf ? 2 : 1);
        }
        const std::string_view line = slice(pos, end - pos);
        LineForm form;
        if (m_mayHoldNul) {
            const Parsed parsed = parseStored(line);
            const bool written = parsed.nameBegin == 0 && parsed.hasEquals &&
                                 parsed.valueBegin == parsed.nameLength + 1 &&
                                 parsed.valueBegin + parsed.valueLength == line.size();
            form = parsed.kind != Parsed::Kind::Key ? LineForm::Other
                   : written                       ? LineForm::WrittenKey
                                                   : LineForm::Key;
        } else {
            form = lineForm(line, equals);
        }
        if (form != LineForm::Other) {
            if (at == After || form != LineForm::WrittenKey || lineEnd != m_newLineEnd)
                return block;
            if (at == Before)
                block.begin = pos;
            at = Keys;
            block.end = next;
        } else if (at == Keys) {
            at = After;
        }
        pos = next;
    }
    block.plain = at != Before;
    return block;
}

class IniDocument::CopyPass {
public:
    explicit CopyPass(const IniDocument& doc) : m_doc(doc) {}

    /// Appends section `t` with the key lines of section `source` (npos: none) in place of
    /// its own; true when that changed it.
    bool append(std::string& out, std::size_t t, std::size_t source) {
        const Section& target = m_doc.m_sections[t];
        // Both sections in the form a copy writes: the source's key lines go over as bytes.
        if (source != npos) {
            const KeyBlock targetBlock = m_blockOf == t ? m_block : m_doc.plainKeyBlock(target);
            if (targetBlock.plain) {
                m_block = m_doc.plainKeyBlock(m_doc.m_sections[source]);
                m_blockOf = source;
                if (m_block.plain) {
                    const std::string_view keys = m_doc.slice(m_block.begin, m_block.end - m_block.begin);
                    if (m_doc.slice(targetBlock.begin, targetBlock.end - targetBlock.begin) == keys) {
                        m_doc.appendSection(out, target);
                        return false;
                    }
                    out.append(m_doc.m_text, target.textBegin, targetBlock.begin - target.textBegin);
                    out.append(keys);
                    out.append(m_doc.m_text, targetBlock.end, target.textEnd - targetBlock.end);
                    return true;
                }
            }
        }

        // Mostly a target's source is the next section, the next target, so its parse serves twice.
        if (m_parsedSource == t) {
            m_targetLines.swap(m_sourceLines);
            m_targetEntries.swap(m_sourceEntries);
        } else {
            m_doc.parseSection(target, m_targetLines, m_targetEntries);
        }
        m_parsedSource = source;
        if (source == t) {
            m_sourceLines = m_targetLines;
            m_sourceEntries = m_targetEntries;
        } else if (source != npos) {
            m_doc.parseSection(m_doc.m_sections[source], m_sourceLines, m_sourceEntries);
        } else {
            m_sourceLines.clear();
            m_sourceEntries.clear();
        }
        if (m_doc.appendCopied(out, target, m_targetLines, m_targetEntries, m_sourceEntries))
            return true;
        m_doc.appendSection(out, target);
        return false;
    }

private:
    const IniDocument& m_doc;
    std::vector<Line> m_targetLines, m_sourceLines;
    std::vector<Entry> m_targetEntries, m_sourceEntries;
    std::size_t m_parsedSource = npos;
    KeyBlock m_block;
    std::size_t m_blockOf = npos;
};

IniDocument::Change IniDocument::copySectionLines(
    const std::vector<std::pair<std::string_view, std::string_view>>& copies, bool& refused) {
    refused = false;
    bool oneByOne = false;
    std::vector<std::size_t> sourceOf(m_sections.size(), npos);
    std::vector<bool> isTarget(m_sections.size(), false);
    for (const auto& [targetName, sourceName] : copies) {
        const std::string_view name = trimmed(targetName);
        if (!isSectionName(name)) {
            refused = true;
            continue;
        }
        const std::size_t t = findSection(name);
        if (t == npos || isTarget[t]) {
            oneByOne = true;
            break;
        }
        isTarget[t] = true;
        sourceOf[t] = findSection(sourceName);
    }

    if (oneByOne) {
        // A target to add, or one written twice: every source read first, then one by one.
        std::vector<std::string> lists;
        lists.reserve(copies.size());
        for (const auto& copy : copies)
            lists.push_back(sectionLineList(copy.second));
        bool changed = false;
        refused = false;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            std::vector<std::string_view> lines;
            for (std::size_t begin = 0; begin < lists[i].size();) {
                const std::size_t end = lists[i].find('\0', begin);
                lines.push_back(std::string_view(lists[i]).substr(begin, end - begin));
                begin = end + 1;
            }
            const Change change = replaceSectionLines(copies[i].first, lines);
            changed = changed || change == Change::Changed;
            refused = refused || change == Change::Refused;
        }
        return changed ? Change::Changed : Change::None;
    }

    std::string out = startRebuild();
    bool changed = false;
    CopyPass pass(*this);
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.removed)
            continue;
        if (!isTarget[s]) {
            appendSection(out, section);
            continue;
        }
        changed = pass.append(out, s, sourceOf[s]) || changed;
    }
    if (changed)
        takeRebuilt(std::move(out));
    else
        rebuildSpare() = std::move(out);
    return changed ? Change::Changed : Change::None;
}

bool IniDocument::removeNumberedEntry(std::string_view list, std::string_view prefix, std::size_t first,
                                      std::size_t last, const ListValueRewrite& rewrite) {
    if (first == 0 || last < first || !rewrite)
        return false;
    list = trimmed(list);
    const std::size_t count = last - first + 1;

    // The sections in one walk, the first live one of each name as a lookup finds it.
    const NameEqual equal;
    std::size_t listSection = npos;
    std::vector<std::size_t> numbered(count, npos);
    for (std::size_t s = 1; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.removed || !section.hasHeader)
            continue;
        const std::string_view name = sectionName(section);
        if (listSection == npos && equal(name, list)) {
            listSection = s;
            continue;
        }
        if (name.size() <= prefix.size() || !equal(name.substr(0, prefix.size()), prefix))
            continue;
        const std::size_t number = keyNumber(name.substr(prefix.size()));
        if (number >= first && number <= last && numbered[number - first] == npos)
            numbered[number - first] = s;
    }
    if (listSection == npos || m_sections[listSection].body)
        return false;
    for (std::size_t s : numbered)
        if (s == npos || m_sections[s].body)
            return false;

    // The list's key lines by number, the first of each number as a lookup finds it.
    std::vector<std::optional<UnsplitKey>> found(count);
    const Section& listed = m_sections[listSection];
    forEachUnsplitKey(listed, [&](const UnsplitKey& line) {
        const std::size_t number = keyNumber(line.name);
        if (number >= first && number <= last && !found[number - first])
            found[number - first] = line;
        return true;
    });
    std::vector<UnsplitKey> keys;
    keys.reserve(count);
    for (const std::optional<UnsplitKey>& key : found) {
        if (!key)
            return false;
        keys.push_back(*key);
    }

    // Each key line made before anything changes, so that a refused one changes nothing; all
    // of them in one string.
    std::string made;
    made.reserve(listed.textEnd - listed.textBegin + 16 * count);
    std::vector<std::size_t> madeAt(count, 0);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        madeAt[i] = made.size();
        made.append(std::to_string(first + i));
        made.push_back('=');
        // Behind a key of digits and '=', any value reads back but for a line break in it.
        const std::size_t valueAt = made.size();
        if (!rewrite(unquoted(keys[i + 1].value), made) || hasLineBreak(std::string_view(made).substr(valueAt)))
            return false;
    }
    madeAt[count - 1] = made.size();
    // The list's lines in file order: each replaced line keeps its line end; the last goes.
    struct Edit {
        const UnsplitKey* line;
        std::string_view text;
        bool removed;
    };
    std::vector<Edit> edits;
    edits.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t end = i + 1 < count ? madeAt[i + 1] : made.size();
        edits.push_back({&keys[i], std::string_view(made).substr(madeAt[i], end - madeAt[i]), i + 1 == count});
    }
    auto inFileOrder = [](const Edit& a, const Edit& b) { return a.line->begin < b.line->begin; };
    if (!std::is_sorted(edits.begin(), edits.end(), inFileOrder))
        std::sort(edits.begin(), edits.end(), inFileOrder);

    std::vector<std::size_t> sourceOf(m_sections.size(), npos);
    std::vector<bool> isTarget(m_sections.size(), false);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        isTarget[numbered[i]] = true;
        sourceOf[numbered[i]] = numbered[i + 1];
    }
    std::string out = startRebuild();
    CopyPass pass(*this);
    // The sections of the new text, as a fresh read would find them: every way a section is
    // appended below copies its header line as it stood and ends each line it writes.
    std::vector<Section> rebuilt;
    rebuilt.reserve(m_sections.size());
    bool sectionsKnown = !m_mayHoldNul;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.removed || s == numbered.back())
            continue;
        if (section.body)
            sectionsKnown = false;
        if (!rebuilt.empty()) {
            // The one before ends in a line end, so that this header line starts a line; only
            // the text before the first header may be empty.
            Section& before = rebuilt.back();
            if (out.size() > before.textBegin ? !isLineEnd(out.back()) : before.hasHeader)
                sectionsKnown = false;
            before.textEnd = out.size();
        }
        Section& kept = rebuilt.emplace_back();
        kept.hasHeader = section.hasHeader;
        kept.textBegin = out.size();
        if (section.hasHeader) {
            kept.nameBegin = kept.textBegin + (section.nameBegin - section.textBegin);
            kept.nameLength = section.nameLength;
        }
        if (isTarget[s]) {
            pass.append(out, s, sourceOf[s]);
        } else if (s == listSection) {
            std::size_t at = section.textBegin;
            for (const Edit& edit : edits) {
                out.append(m_text, at, edit.line->begin - at);
                if (!edit.removed) {
                    out.append(edit.text);
                    out.append(m_text, edit.line->end, edit.line->next - edit.line->end);
                }
                at = edit.line->next;
            }
            out.append(m_text, at, section.textEnd - at);
        } else {
            appendSection(out, section);
        }
    }
    if (!rebuilt.empty())
        rebuilt.back().textEnd = out.size();
    sectionsKnown = sectionsKnown && made.find('\0') == std::string::npos;
    takeRebuilt(std::move(out), sectionsKnown ? &rebuilt : nullptr);
    return true;
}
