/*
 * Runs arbitrary bytes through the profile, registry hive and hex entry functions, and compares
 * what they give with rules stated a second time here. The Check functions return an empty string
 * when everything agrees, otherwise a message describing the difference. CheckProfileText keeps a
 * RefFile model beside the real file: it compares reads, applies the same writes to both and
 * finally parses the file again. The two file checks share one scratch folder, which
 * PrepareWorkspace creates on first use. Random decisions come from a Choices seeded with the
 * input, so an input repeats its run.
 */
#include "fuzz/fuzz_checks.h"

#include "platform/registry_settings.h"
#include "platform/hex_entry.h"
#include "platform/profile.h"
#include "platform/registry_hive.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fuzz {
namespace {

// ---------------------------------------------------------------------------------------------
// Scratch folder and small tools

std::string& workspace() {
    // Empty until PrepareWorkspace has stored the folder, so the emptiness also tells whether the
    // preparation is done. The paths below are meaningful only after that.
    static std::string folder;
    return folder;
}

std::string profilePath() { return workspace() + "/profile.ini"; }
std::string userHivePath() { return workspace() + "/config/tavex/registry.reg"; }
std::string machineHivePath() { return workspace() + "/machine/tavex/registry.reg"; }

bool writeWhole(const std::string& path, std::string_view bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // The file is closed even after a short write, and the result of fclose counts too, because
    // buffered bytes may fail to reach the disk only then.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::optional<std::string> readWhole(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string text;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    std::fclose(file);
    return text;
}

/// Bytes shown as C escapes, so a failure message can be pasted into a test.
std::string shown(std::string_view bytes, size_t limit = 120) {
    std::string out = "\"";
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > limit)
        out += "...";
    return out + "\"";
}

/// A deterministic choice of operations for one input.
class Choices {
public:
    explicit Choices(std::string_view seedText) {
        uint64_t hash = 1469598103934665603ull;
        for (char c : seedText) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
        m_state = hash;
    }
    uint64_t next() {
        // One SplitMix64 step: the state advances by a fixed odd number and the output is a
        // scrambled copy of it, so the same seed gives the same sequence.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n = 0 it returns 0 without drawing, which avoids dividing by zero but
    // is no valid index, so callers test for an empty container first.
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    uint64_t m_state;
};

// ---------------------------------------------------------------------------------------------
// A plain reading of INI text, written from the rules the profile functions promise: lines end
// at CR LF, LF or CR; a leading UTF-8 byte-order mark is skipped; a line counts up to its first
// NUL; blanks around names and values are dropped; ';' first makes a comment; "[name]" is a
// header (text behind ']' ignored); key lines before the first header belong to nothing; names
// compare without regard to ASCII case; the first of duplicate sections or keys is the one seen.

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Folds A to Z alone and independently of the locale, so a letter outside ASCII matches only its
// own bytes.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::string unquote(std::string_view value) {
    // One matching pair is removed: "a b" loses its quotes, "a' keeps them, and a single quote
    // character fails the length test.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// What one line means by itself. hasEquals keeps `key` apart from `key=`, which have the same
// empty value but are listed differently by sectionLineList.
struct RefLine {
    enum Kind { Other, Header, Key } kind = Other;
    std::string name;  ///< section or key name
    std::string value; ///< trimmed, quotes kept
    bool hasEquals = false;
};

RefLine refParseLine(std::string_view line) {
    RefLine parsed;
    line = line.substr(0, line.find('\0'));
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';')
        return parsed;
    if (t.front() == '[') {
        const size_t close = t.find(']');
        // A header without its closing bracket counts as neither header nor key, so the lines
        // after it stay in the section before.
        if (close == std::string_view::npos)
            return parsed;
        parsed.kind = RefLine::Header;
        // Position 0 holds the opening bracket, so the name has close - 1 characters: [ ab ] has
        // close = 5 and gives ab after trimming.
        parsed.name = std::string(trim(t.substr(1, close - 1)));
        return parsed;
    }
    parsed.kind = RefLine::Key;
    // The first equals sign divides the line, so a = b=c gives the name a and the value b=c. A
    // line such as =x has an empty name and is still a key line.
    const size_t equals = t.find('=');
    if (equals == std::string_view::npos) {
        parsed.name = std::string(t);
        return parsed;
    }
    parsed.hasEquals = true;
    parsed.name = std::string(trim(t.substr(0, equals)));
    parsed.value = std::string(trim(t.substr(equals + 1)));
    return parsed;
}

struct RefEntry {
    std::string key;
    std::string value; ///< quotes kept
    bool hasEquals = false;
    bool operator==(const RefEntry&) const = default;
};

struct RefSection {
    std::string name;
    std::vector<RefEntry> entries;
    bool operator==(const RefSection&) const = default;
};

// Duplicate sections stay as elements of their own, because removing the first one brings the next
// one into view.
struct RefFile {
    std::vector<RefSection> sections; ///< headed sections, in file order
};

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t pos = 0;
    // A line end at the very end adds no empty line. The text a CR LF LF b gives three lines: a,
    // an empty one, and b, since CR LF is passed in one step.
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back(text.substr(pos, end - pos));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            pos = end + 2;
        else
            pos = end + 1;
    }
    return lines;
}

RefFile refParse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    RefFile file;
    // Until the first header there is no section to attach a key to; calling back() on the empty
    // list would be undefined, so the flag also guards the push below.
    bool inSection = false;
    for (std::string_view raw : splitLines(text)) {
        RefLine line = refParseLine(raw);
        if (line.kind == RefLine::Header) {
            file.sections.push_back({line.name, {}});
            inSection = true;
        } else if (line.kind == RefLine::Key && inSection) {
            file.sections.back().entries.push_back({line.name, line.value, line.hasEquals});
        }
    }
    return file;
}

RefSection* findSection(RefFile& file, std::string_view name) {
    // The first match wins, as the rules demand for duplicates. The pointer goes into the vector
    // and may be invalid once a section is added or removed.
    name = trim(name);
    for (RefSection& section : file.sections)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

const RefSection* findSection(const RefFile& file, std::string_view name) {
    return findSection(const_cast<RefFile&>(file), name);
}

RefEntry* findEntry(RefSection& section, std::string_view key) {
    key = trim(key);
    for (RefEntry& entry : section.entries)
        if (sameName(entry.key, key))
            return &entry;
    return nullptr;
}

std::string sectionNameList(const RefFile& file) {
    std::string list;
    for (size_t i = 0; i < file.sections.size(); ++i) {
        const std::string& name = file.sections[i].name;
        // findSection returns the first section of a name, so a different address means that this
        // one is a later duplicate. Sections named A, a and B give A and B, each ended by a zero,
        // four bytes in all.
        if (name.empty() || findSection(file, name) != &file.sections[i])
            continue;
        list += name;
        list += '\0';
    }
    return list;
}

std::string keyNameList(const RefFile& file, std::string_view section) {
    std::string list;
    const RefSection* s = findSection(file, section);
    if (!s)
        return list;
    for (size_t i = 0; i < s->entries.size(); ++i) {
        const std::string& key = s->entries[i].key;
        bool first = true;
        for (size_t j = 0; j < i && first; ++j)
            first = !sameName(s->entries[j].key, key);
        if (key.empty() || !first)
            continue;
        list += key;
        list += '\0';
    }
    return list;
}

std::string sectionLineList(const RefFile& file, std::string_view section) {
    std::string list;
    const RefSection* s = findSection(file, section);
    if (!s)
        return list;
    // Unlike in the name lists, duplicates and empty names are kept, and values keep their quotes:
    // the lines a="1" and b give a="1" and b, each ended by a zero.
    for (const RefEntry& entry : s->entries) {
        list += entry.key;
        if (entry.hasEquals)
            list += "=" + entry.value;
        list += '\0';
    }
    return list;
}

/// What a read of `capacity` bytes must leave: the count and the bytes up to and including
/// the terminating zeros.
struct Expected {
    unsigned count = 0;
    std::string bytes;
};

Expected expectString(const std::string& text, unsigned capacity) {
    if (capacity == 0)
        return {};
    // One byte is reserved for the zero: hello in capacity 4 gives count 3 and the bytes hel plus
    // zero.
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    return {static_cast<unsigned>(n), text.substr(0, n) + '\0'};
}

Expected expectList(const std::string& list, unsigned capacity) {
    if (capacity == 0)
        return {};
    // The list already ends in the zero of its last name, so one more byte closes it. A list of 4
    // bytes fits a capacity of 5 and reports 4; the closing zero is not counted.
    if (list.size() + 1 <= capacity) {
        std::string bytes = list + '\0';
        if (list.empty() && capacity >= 2)
            bytes += '\0';
        return {static_cast<unsigned>(list.size()), bytes};
    }
    if (capacity < 2)
        return {0, std::string(1, '\0')};
    // A list that does not fit is cut to leave room for two zeros: A, zero, B, zero in capacity 4
    // gives count 2 and the bytes A and three zeros.
    return {capacity - 2, list.substr(0, capacity - 2) + std::string(2, '\0')};
}

/// Calls `read` with a buffer of exactly `capacity` bytes, so a write past it is caught.
template <class Read>
std::string compareRead(const char* what, const std::string& argument, unsigned capacity,
                        const Expected& expected, Read read) {
    std::unique_ptr<char[]> buffer(new char[capacity == 0 ? 1 : capacity]);
    // The fill byte stands for untouched memory, so a missing terminator shows up as a difference.
    // For capacity 0 one byte is allocated all the same, as a place to see a forbidden write.
    std::memset(buffer.get(), 0x5A, capacity == 0 ? 1 : capacity);
    const unsigned count = read(buffer.get(), capacity);
    // Compares just the bytes that are specified; what lies behind the terminating zeros is left
    // open.
    std::string got(buffer.get(), std::min<size_t>(expected.bytes.size(), capacity));
    if (count != expected.count || got != expected.bytes)
        return std::string(what) + " " + argument + " capacity " + std::to_string(capacity) + ": got " +
               std::to_string(count) + " " + shown(got) + ", expected " + std::to_string(expected.count) + " " +
               shown(expected.bytes);
    if (capacity == 0 && static_cast<unsigned char>(buffer[0]) != 0x5A)
        return std::string(what) + " " + argument + " wrote into a buffer of capacity 0";
    return {};
}

std::vector<unsigned> capacitiesFor(size_t length, Choices& choices) {
    // Chosen around the edges: for length 5 these are 6 (a text or list that just fits), 7, 260,
    // then 5 (one too small), two small sizes and a random one from 1 to 5.
    std::vector<unsigned> capacities = {static_cast<unsigned>(length + 1), static_cast<unsigned>(length + 2), 260};
    if (length > 0)
        capacities.push_back(static_cast<unsigned>(length));
    const unsigned odd[] = {0, 1, 2, 3, 4, 5, 7, 8, 16, 255};
    capacities.push_back(odd[choices.below(std::size(odd))]);
    capacities.push_back(odd[choices.below(std::size(odd))]);
    if (length > 2)
        capacities.push_back(static_cast<unsigned>(1 + choices.below(length)));
    return capacities;
}

/// A spelling of `name` that must find the same section or key: other letter case, blanks.
std::string variant(const std::string& name, Choices& choices) {
    // When the case is altered, each ASCII letter is swapped, so Name becomes nAME; added blanks
    // are ones that trim removes. Callers take the expected result from the unchanged name.
    std::string out = name;
    if (choices.chance(40))
        for (char& c : out) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
    if (choices.chance(20))
        out = " \t" + out + "\t ";
    return out;
}

/// The batch readers of numbered keys and sections against the plain reading, value by value.
std::string compareNumberedReads(const RefFile& ref, const std::string& path, const std::string& sectionName,
                                 Choices& choices) {
    const unsigned odd[] = {0, 1, 2, 5, 16, 260};
    const unsigned capacity = odd[choices.below(std::size(odd))];
    // Shortens an expected value the way the batch readers are held to: at most capacity - 1
    // bytes, and no limit for capacity 0. With capacity 5, NoMore becomes NoMo.
    auto cut = [&](std::string value) {
        if (capacity > 0 && value.size() > capacity - 1)
            value.resize(capacity - 1);
        return value;
    };
    auto valueOf = [&](const std::string& section, const std::string& key) -> std::optional<std::string> {
        if (const RefSection* found = findSection(ref, section))
            if (const RefEntry* entry = findEntry(const_cast<RefSection&>(*found), key))
                return unquote(entry->value);
        return std::nullopt;
    };

    // With first = 2 and count = 3 the keys asked for are 2, 3 and 4; the number of values must be
    // 3 even where keys are missing.
    const auto first = static_cast<unsigned>(choices.below(3));
    const auto count = static_cast<unsigned>(1 + choices.below(12));
    const std::vector<std::string> keys =
        GetPrivateProfileNumberedKeys(sectionName.c_str(), first, count, "Dflt", capacity, path.c_str());
    if (keys.size() != count)
        return "numbered keys of " + shown(sectionName) + ": " + std::to_string(keys.size()) + " values";
    for (unsigned i = 0; i < count; ++i) {
        const std::string expected = cut(valueOf(sectionName, std::to_string(first + i)).value_or("Dflt"));
        if (keys[i] != expected)
            return "numbered key " + std::to_string(first + i) + " of " + shown(sectionName) + ": " + shown(keys[i]) +
                   " instead of " + shown(expected);
    }

    // Sections named like this one with another number: its name up to its trailing digits.
    std::string prefix = sectionName;
    // Item12 is reduced to Item; a name made of digits alone leaves an empty prefix, and the
    // sections asked for are then plain numbers.
    while (!prefix.empty() && prefix.back() >= '0' && prefix.back() <= '9')
        prefix.pop_back();
    std::string key = "k";
    if (const RefSection* section = findSection(ref, sectionName); section && !section->entries.empty())
        key = section->entries[choices.below(section->entries.size())].key;
    const auto maxCount = static_cast<unsigned>(1 + choices.below(20));
    const std::vector<std::string> values = GetPrivateProfileNumberedSections(
        prefix.c_str(), key.c_str(), "NoMore", first, maxCount, capacity, path.c_str());
    std::vector<std::string> expected;
    // The end of the run is recognised after cutting both sides. With capacity 5 a stored value
    // NoMoney is cut to NoMo as well, equals the fallback and ends the run.
    const std::string fallback = cut("NoMore");
    for (unsigned n = first; expected.size() < maxCount; ++n) {
        const std::string value = cut(valueOf(prefix + std::to_string(n), key).value_or("NoMore"));
        if (value == fallback)
            break;
        expected.push_back(value);
    }
    if (values != expected)
        return "numbered sections " + shown(prefix) + " key " + shown(key) + ": " + std::to_string(values.size()) +
               " values instead of " + std::to_string(expected.size());
    return {};
}

/// Every kind of read on the file at `path` against the plain reading of its text.
std::string compareReads(const RefFile& ref, const std::string& path, Choices& choices) {
    const char* p = path.c_str();
    std::string error;
    {
        const std::string list = sectionNameList(ref);
        for (unsigned capacity : capacitiesFor(list.size(), choices)) {
            error = compareRead("section names", "", capacity, expectList(list, capacity),
                                [&](char* b, unsigned c) { return GetPrivateProfileStringA(nullptr, "k", "d", b, c, p); });
            if (!error.empty())
                return error;
        }
    }
    std::vector<std::string> sectionProbes;
    for (size_t i = 0; i < ref.sections.size() && i < 10; ++i)
        sectionProbes.push_back(ref.sections[choices.below(ref.sections.size())].name);
    sectionProbes.push_back("no such section");
    for (const std::string& sectionName : sectionProbes) {
        // The call gets the altered spelling, the expectation uses the name as found in the text,
        // so both have to lead to the same section.
        const std::string arg = variant(sectionName, choices);
        const std::string keys = keyNameList(ref, sectionName);
        for (unsigned capacity : capacitiesFor(keys.size(), choices)) {
            error = compareRead("key names of", shown(arg), capacity, expectList(keys, capacity),
                                [&](char* b, unsigned c) { return GetPrivateProfileStringA(arg.c_str(), nullptr, "d", b, c, p); });
            if (!error.empty())
                return error;
        }
        const std::string lines = sectionLineList(ref, sectionName);
        for (unsigned capacity : capacitiesFor(lines.size(), choices)) {
            error = compareRead("section", shown(arg), capacity, expectList(lines, capacity),
                                [&](char* b, unsigned c) { return GetPrivateProfileSectionA(arg.c_str(), b, c, p); });
            if (!error.empty())
                return error;
        }
        error = compareNumberedReads(ref, path, sectionName, choices);
        if (!error.empty())
            return error;
        std::vector<std::string> keyProbes;
        if (const RefSection* section = findSection(ref, sectionName))
            for (size_t i = 0; i < section->entries.size() && i < 8; ++i)
                keyProbes.push_back(section->entries[choices.below(section->entries.size())].key);
        keyProbes.push_back("no such key");
        for (const std::string& key : keyProbes) {
            const std::string keyArg = variant(key, choices);
            // A null default has to behave as an empty one: value then starts as an empty string.
            const char* fallback = choices.chance(30) ? nullptr : "Dflt";
            std::string value = fallback ? fallback : "";
            // A key that exists replaces the default even when its value is empty, and its quotes
            // are removed, unlike in the section lines above.
            if (const RefSection* section = findSection(ref, sectionName))
                if (const RefEntry* entry = findEntry(const_cast<RefSection&>(*section), key))
                    value = unquote(entry->value);
            for (unsigned capacity : capacitiesFor(value.size(), choices)) {
                error = compareRead("value", shown(arg) + " " + shown(keyArg), capacity,
                                    expectString(value, capacity), [&](char* b, unsigned c) {
                                        return GetPrivateProfileStringA(arg.c_str(), keyArg.c_str(), fallback, b, c, p);
                                    });
                if (!error.empty())
                    return error;
            }
        }
    }
    return {};
}

/// A name or value for a write, made from the input's own bytes or names.
std::string pieceOf(std::string_view text, Choices& choices, size_t maxLength) {
    // Zero bytes are left out because the result is passed on as a C string, which would end there
    // while the model kept the rest.
    std::string out;
    if (!text.empty()) {
        const size_t from = choices.below(text.size());
        const size_t length = choices.below(maxLength + 1);
        for (char c : text.substr(from, length))
            if (c != '\0')
                out += c;
    }
    return out;
}

std::string chooseSection(const RefFile& model, std::string_view text, Choices& choices) {
    if (!model.sections.empty() && choices.chance(75))
        return variant(model.sections[choices.below(model.sections.size())].name, choices);
    std::string name = pieceOf(text, choices, 12);
    // Mostly names that can be written, so writes reach the file.
    if (choices.chance(80))
        for (char& c : name)
            if (c == '\r' || c == '\n' || c == ']')
                c = '_';
    return name;
}

std::string chooseKey(const RefFile& model, const std::string& section, std::string_view text, Choices& choices) {
    if (const RefSection* s = findSection(model, section))
        if (!s->entries.empty() && choices.chance(70))
            return variant(s->entries[choices.below(s->entries.size())].key, choices);
    std::string key = pieceOf(text, choices, 10);
    // In four of five cases the characters that would split or reclassify the line are replaced.
    // The rest pass unchanged, so refusals are tested as well.
    if (choices.chance(80)) {
        for (char& c : key)
            if (c == '\r' || c == '\n' || c == '=')
                c = '_';
        const std::string_view t = trim(key);
        // As first character a semicolon would make the line a comment and a bracket a header; the
        // k in front keeps it a key line.
        if (!t.empty() && (t.front() == ';' || t.front() == '['))
            key = "k" + key;
    }
    return key;
}

std::string chooseValue(std::string_view text, Choices& choices) {
    std::string value = pieceOf(text, choices, 24);
    if (choices.chance(85))
        for (char& c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
    if (choices.chance(15))
        value = "\"" + value + "\"";
    if (choices.chance(10))
        value = "  " + value + "\t";
    return value;
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool writableHeader(std::string_view section) {
    const std::string_view s = trim(section);
    if (hasLineBreak(s))
        return false;
    // Writes the header as a line and reads it back. The name a]b would give [a]b], which reads as
    // a, so it is not writable; an empty name passes.
    const RefLine header = refParseLine("[" + std::string(s) + "]");
    return header.kind == RefLine::Header && header.name == s;
}

/// Applies one write to the file and to the model; an error when the two disagree about it.
std::string applyWrite(RefFile& model, std::string_view text, Choices& choices, const char* path, std::string& log) {
    // Out of 100 draws 55 set a key, 15 remove a key, 10 remove a section, 8 edit the text and 12
    // replace a whole section. The model has to follow the file in each case, and log collects the
    // operations for later messages.
    const size_t kind = choices.below(100);
    const std::string section = chooseSection(model, text, choices);
    if (kind < 55) {
        const std::string key = chooseKey(model, section, text, choices);
        const std::string value = chooseValue(text, choices);
        log += "set " + shown(section) + " " + shown(key) + " " + shown(value) + "; ";
        const std::string_view k = trim(key);
        const RefLine line = refParseLine(std::string(k) + "=" + value);
        // The write is expected to succeed exactly when the line, once written, reads back as the
        // same key. The key ;x would read as a comment and a=b as the key a, so both have to be
        // refused.
        const bool accepted = writableHeader(section) && !hasLineBreak(k) && !hasLineBreak(value) &&
                              line.kind == RefLine::Key && line.name == k;
        const bool result = WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path);
        if (result != accepted)
            return "write " + log + (accepted ? "was refused" : "was taken although it cannot read back");
        // A refused write must leave the file as it was, so the model is left alone too; the later
        // comparison would show a difference.
        if (!accepted)
            return {};
        // A missing section is added at the end with its trimmed name. The pointer is taken again
        // after push_back, which may move the sections.
        RefSection* s = findSection(model, section);
        if (!s) {
            model.sections.push_back({std::string(trim(section)), {}});
            s = &model.sections.back();
        }
        if (RefEntry* entry = findEntry(*s, key)) {
            // An existing key keeps its place and spelling; only the value changes, and a line
            // without an equals sign gains one.
            entry->value = std::string(trim(value));
            entry->hasEquals = true;
        } else {
            s->entries.push_back({std::string(k), std::string(trim(value)), true});
        }
    } else if (kind < 70) {
        const std::string key = chooseKey(model, section, text, choices);
        log += "remove key " + shown(section) + " " + shown(key) + "; ";
        // Removing a key that does not exist has to report success as well, so the result is
        // tested before the model is searched.
        if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, path))
            return "removal " + log + "was refused";
        if (RefSection* s = findSection(model, section))
            if (RefEntry* entry = findEntry(*s, key))
                s->entries.erase(s->entries.begin() + (entry - s->entries.data()));
    } else if (kind < 80) {
        log += "remove section " + shown(section) + "; ";
        if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path))
            return "removal " + log + "was refused";
        // The pointer difference is the index of the section. Only the first section of this name
        // goes; a later duplicate stays and is the one found from then on.
        if (RefSection* s = findSection(model, section))
            model.sections.erase(model.sections.begin() + (s - model.sections.data()));
    } else if (kind < 88) {
        // A text edit, written at once; the reads after it see the file as edited.
        std::string edited;
        const ProfileTextEdit result = EditPrivateProfileText(path, [&](std::string& current) {
            const size_t at = choices.below(current.size() + 1);
            if (choices.chance(60))
                current.insert(at, pieceOf(text, choices, 48));
            else
                current.erase(at, choices.below(48));
            edited = current;
            return true;
        });
        log += "edit the text to " + shown(edited) + "; ";
        if (result != ProfileTextEdit::Written)
            return "text edit " + log + "was not written";
        // An edit can split or join headers and keys, so the model is parsed anew rather than
        // adjusted.
        model = refParse(edited);
    } else {
        // Whole-section write: lines taken from another section or made up.
        std::vector<std::string> lines;
        // Points into model.sections and is used only while the lines are copied out, before the
        // push_back below could move the sections.
        const RefSection* from = model.sections.empty() ? nullptr : &model.sections[choices.below(model.sections.size())];
        const size_t count = choices.below(6);
        for (size_t i = 0; i < count; ++i) {
            std::string line;
            if (from && !from->entries.empty() && choices.chance(60)) {
                const RefEntry& e = from->entries[choices.below(from->entries.size())];
                line = e.key + (e.hasEquals ? "=" + e.value : "");
            } else {
                line = chooseKey(model, section, text, choices) + "=" + chooseValue(text, choices);
            }
            if (!line.empty())
                lines.push_back(line);
        }
        std::string joined;
        log += "write section " + shown(section) + " [";
        bool accepted = writableHeader(section);
        for (const std::string& line : lines) {
            joined += line;
            joined += '\0';
            log += shown(line) + " ";
            // One unacceptable line is expected to refuse the whole write. Comment lines are
            // allowed, though they leave no entry in the model.
            if (hasLineBreak(line) || refParseLine(line).kind == RefLine::Header)
                accepted = false;
        }
        log += "]; ";
        // The extra zero closes the list. Without lines it is the single character of joined, and
        // the terminator that std::string keeps behind it supplies the second zero.
        joined += '\0';
        const bool result = WritePrivateProfileSectionA(section.c_str(), joined.data(), path);
        if (result != accepted)
            return "write " + log + (accepted ? "was refused" : "was taken although it cannot read back");
        if (!accepted)
            return {};
        RefSection* s = findSection(model, section);
        if (!s) {
            model.sections.push_back({std::string(trim(section)), {}});
            s = &model.sections.back();
        }
        // The lines replace the section's content instead of being merged into it, and duplicate
        // keys among them stay.
        s->entries.clear();
        for (const std::string& line : lines) {
            const RefLine parsed = refParseLine(line);
            if (parsed.kind == RefLine::Key)
                s->entries.push_back({parsed.name, parsed.value, parsed.hasEquals});
        }
    }
    return {};
}

std::string describe(const RefFile& file) {
    std::string out;
    for (const RefSection& s : file.sections) {
        out += "[" + shown(s.name, 40) + "]";
        for (const RefEntry& e : s.entries)
            out += " " + shown(e.key, 30) + (e.hasEquals ? "=" + shown(e.value, 30) : "");
        out += "\n";
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Registry hives

std::string valueText(const RegistryValue& v) {
    return "type " + std::to_string(v.type) + " other " + std::to_string(v.otherType) + " dword " +
           std::to_string(v.dword) + " data " + shown(v.data);
}

bool sameValue(const RegistryValue& a, const RegistryValue& b) {
    return a.type == b.type && a.data == b.data && a.dword == b.dword &&
           (a.type != RegistryValue::Other || a.otherType == b.otherType);
}

/// The hive's text as lines, close enough to find the names it mentions.
std::vector<std::string> hiveLines(std::string_view bytes) {
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        // FF FE marks UTF-16 with the low byte first: 41 00 becomes A, a unit with a nonzero high
        // byte becomes a question mark, and an odd last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i + 1] == 0 ? bytes[i] : '?';
    } else {
        text = std::string(bytes);
    }
    std::vector<std::string> lines;
    for (std::string_view line : splitLines(text))
        lines.emplace_back(trim(line));
    return lines;
}

std::string checkValueShape(const std::string& what, const RegistryValue& v) {
    switch (v.type) {
    case RegistryValue::String:
        if (v.data.find('\0') != std::string::npos)
            return what + ": a text value holds a zero byte: " + valueText(v);
        break;
    case RegistryValue::Dword: {
        std::string bytes;
        // The data must hold the number with its low byte first: 0x12345678 goes with 78 56 34 12.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((v.dword >> shift) & 0xFF);
        if (v.data != bytes)
            return what + ": a number's bytes differ from its value: " + valueText(v);
        break;
    }
    case RegistryValue::Other:
        // Type 2 is the registry's expandable string, which has a type of its own in
        // RegistryValue, so it must not appear as Other.
        if (v.otherType == 2)
            return what + ": hex(2) read as Other instead of ExpandString";
        break;
    default:
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Hex entry

bool refHexDigit(unsigned code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F'); }
// Expects a code that refHexDigit accepts: the digit 7 gives 7, C gives 12. Lower-case letters are
// no hex digits under this rule.
int refDigit(unsigned code) { return code <= '9' ? static_cast<int>(code - '0') : static_cast<int>(code - 'A' + 10); }

/// The rule on a sequence of character codes: one or two leading hex digits.
template <class Codes>
std::string checkEntryRule(const std::string& what, const Codes& codes, bool valid, std::optional<int> value) {
    const size_t n = codes.size();
    // Decides on the first two codes; further ones do not change the answer. So C and C1 are
    // entries, CG is not.
    const bool expected = n >= 1 && refHexDigit(codes[0]) && (n == 1 || refHexDigit(codes[1]));
    if (valid != expected)
        return what + (expected ? " was refused" : " was accepted");
    if (!valid || !value)
        return {};
    // C1 gives 16 * 12 + 1 = 193. For a length other than 2 the expected value is that of the
    // first digit.
    const int wanted = n == 2 ? 16 * refDigit(codes[0]) + refDigit(codes[1]) : refDigit(codes[0]);
    if (*value < 0 || *value > 255 || *value != wanted)
        return what + " parsed as " + std::to_string(*value) + ", expected " + std::to_string(wanted);
    return {};
}

} // namespace

void PrepareWorkspace() {
    // Later calls return here, so the folder lasts for the whole process and its files carry over
    // from one input to the next; the checks overwrite or remove the ones they use.
    if (!workspace().empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/cartela-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    workspace() = buffer.data();
    std::filesystem::create_directories(workspace() + "/config/tavex");
    std::filesystem::create_directories(workspace() + "/machine/tavex");
    ::setenv("XDG_CONFIG_HOME", (workspace() + "/config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (workspace() + "/machine").c_str(), 1);
    // The static string behind workspace() was constructed before this registration, so it is
    // destroyed after the handler has run. The error_code overload reports a failed removal
    // through its argument, which is ignored here.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workspace(), ignored);
    });
}

// Compares the file as given, applies one to four writes to file and model, then flushes and
// compares again. The last part has two halves: the bytes on disk are parsed here and must equal
// the model, and the profile functions must agree with those bytes.
std::string CheckProfileText(const uint8_t* data, size_t size) {
    PrepareWorkspace();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = profilePath();
    if (!writeWhole(path, text))
        return "the scratch file cannot be written";
    // An outside edit: the flush makes the next read see it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());

    Choices choices(text);
    RefFile model = refParse(text);
    std::string error = compareReads(model, path, choices);
    if (!error.empty())
        return "reading " + shown(text) + ": " + error;

    std::string log;
    const size_t writes = 1 + choices.below(4);
    for (size_t i = 0; i < writes; ++i) {
        error = applyWrite(model, text, choices, path.c_str(), log);
        if (!error.empty())
            return "on " + shown(text) + ": " + error;
        // Reads between the writes: what they keep must follow the next change.
        if (choices.chance(30)) {
            error = compareReads(model, path, choices);
            if (!error.empty())
                return "reading after " + log + "on " + shown(text) + ": " + error;
        }
    }
    if (!WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str()))
        return "the flush after " + log + "failed";

    // Read with stdio, not with the profile functions, so anything they keep in memory cannot hide
    // what is on the disk.
    const std::optional<std::string> written = readWhole(path);
    if (!written)
        return "the file is gone after " + log;
    const RefFile reread = refParse(*written);
    // Order, spelling, quotes and duplicates have to agree, not just the values that lookups would
    // find.
    if (reread.sections != model.sections)
        return "after " + log + "on " + shown(text) + " the file " + shown(*written) + " reads as\n" +
               describe(reread) + "instead of\n" + describe(model);
    error = compareReads(reread, path, choices);
    if (!error.empty())
        return "reading again after " + log + "on " + shown(text) + ": " + error;
    return {};
}

// Writes the input as a hive, reads a selection of keys and names from it, checks what
// ReadSettingString reports at different buffer sizes, and finally writes the values found as a
// new hive that has to read back the same. Input that is no hive at all is no failure by itself:
// reads may then find nothing.
std::string CheckRegistryHive(const uint8_t* data, size_t size) {
    PrepareWorkspace();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Choices choices(bytes);
    if (!writeWhole(userHivePath(), bytes))
        return "the scratch hive cannot be written";
    // Sometimes the same text stands for the machine too, so its GlobalRegistry flag counts.
    const bool machineToo = choices.chance(30);
    if (machineToo) {
        if (!writeWhole(machineHivePath(), bytes))
            return "the scratch hive cannot be written";
    } else {
        // A machine hive left by an earlier input would otherwise take part in this one.
        std::remove(machineHivePath().c_str());
    }

    std::vector<std::string> names = {"XltTables", "XltRelations", "Language", "GlobalRegistry", ""};
    std::vector<std::string> keys = {kProductKey, "Software\\Tavex", "", "software\\TAVEX\\orrin\\sub"};
    for (const std::string& line : hiveLines(bytes)) {
        if (line.size() > 1 && line[0] == '"') {
            const size_t close = line.find('"', 1);
            if (close != std::string::npos && names.size() < 14)
                names.push_back(line.substr(1, close - 1));
        } else if (line.size() > 2 && line[0] == '[' && keys.size() < 8) {
            // The key is what follows the first backslash: [-ROOT\a\b] loses its minus sign and
            // the root name and gives a\b. Without a closing bracket the rest of the line is used.
            std::string key = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
            if (!key.empty() && key[0] == '-')
                key.erase(0, 1);
            const size_t slash = key.find('\\');
            keys.push_back(slash == std::string::npos ? std::string() : key.substr(slash + 1));
        }
    }

    std::vector<std::pair<std::string, RegistryValue>> found;
    for (const std::string& key : keys) {
        RegistryKeyExists(RegistryRoot::CurrentUser, key);
        RegistryKeyExists(RegistryRoot::LocalMachine, key);
        // Every name under the product's key, a few under the others.
        for (size_t i = 0; i < names.size() && (key == kProductKey || i < 6); ++i) {
            const std::string& name = names[key == kProductKey ? i : choices.below(names.size())];
            std::optional<RegistryValue> value = ReadRegistryValue(RegistryRoot::CurrentUser, key, name);
            if (!value)
                continue;
            auto what = [&] { return "value " + shown(name) + " of " + shown(key) + " in " + shown(bytes); };
            if (std::string error = checkValueShape("", *value); !error.empty())
                return what() + error;
            // Reading a value and asking for its key have to agree: a value cannot exist without
            // its key.
            if (!RegistryKeyExists(RegistryRoot::CurrentUser, key))
                return what() + ": read although its key does not exist";
            if (key == kProductKey && name.find('\0') == std::string::npos)
                found.emplace_back(name, *value);
        }
    }

    // The settings reader: a text that does not fit reports the size it needs and leaves the
    // buffer alone; anything but a text reads as nothing.
    if (!machineToo) {
        for (const std::string& name : names) {
            if (name.find('\0') != std::string::npos)
                continue;
            const std::optional<RegistryValue> value = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name);
            const bool text = value && value->type == RegistryValue::String;
            const size_t length = text ? value->data.size() : 0;
            // For a text of 5 bytes the capacities are 0, a random one from 1 to 30, 5 (one too
            // small for the zero) and 6 (exact).
            std::vector<unsigned> capacities = {0, static_cast<unsigned>(1 + choices.below(30)),
                                                static_cast<unsigned>(length), static_cast<unsigned>(length + 1)};
            for (unsigned capacity : capacities) {
                // The extra byte lies behind the capacity handed over, so the test for an
                // untouched buffer can include it.
                std::unique_ptr<char[]> buffer(new char[capacity + 1]);
                std::memset(buffer.get(), 0x5A, capacity + 1);
                const unsigned n = ReadSettingString(RegistryRoot::CurrentUser, kProductKey, name.c_str(),
                                                     capacity == 0 ? nullptr : buffer.get(), capacity);
                auto what = [&] {
                    return "setting " + shown(name) + " capacity " + std::to_string(capacity) + " in " + shown(bytes);
                };
                if (!text) {
                    if (n != 0)
                        return what() + ": a value that is no text read as " + std::to_string(n);
                    continue;
                }
                // A text of 5 bytes in capacity 5 does not fit: 6 must be reported and the buffer
                // stay untouched. In capacity 6 it fits, 5 is reported and index 5 holds the zero.
                const bool fits = capacity > 0 && length + 1 <= capacity;
                if (!fits) {
                    if (n != length + 1)
                        return what() + ": reported " + std::to_string(n) + " for a text of " + std::to_string(length);
                    for (unsigned i = 0; i <= capacity; ++i)
                        if (static_cast<unsigned char>(buffer[i]) != 0x5A)
                            return what() + ": a buffer too small was written to";
                } else if (n != length || std::memcmp(buffer.get(), value->data.data(), length) != 0 ||
                           buffer[length] != '\0') {
                    return what() + ": read " + shown(std::string_view(buffer.get(), capacity)) + " count " +
                           std::to_string(n);
                }
            }
        }
    }

    // What was read is written out as a hive of our own and must read back the same.
    if (!found.empty()) {
        if (!WriteRegistryHive(userHivePath(), RegistryRoot::CurrentUser, kProductKey, found))
            return "the values read from " + shown(bytes) + " cannot be written back";
        for (const auto& [name, value] : found) {
            const std::optional<RegistryValue> again = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name);
            if (!again || !sameValue(*again, value)) {
                // Names compare without regard to case: the last spelling written wins.
                const RegistryValue* last = nullptr;
                // Runs through the whole list without stopping, so last ends on the final
                // spelling. The comparison ignores case beyond ASCII too, unlike sameName.
                for (const auto& [otherName, otherValue] : found)
                    if (QString::fromUtf8(otherName.data(), static_cast<qsizetype>(otherName.size()))
                            .compare(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                     Qt::CaseInsensitive) == 0)
                        last = &otherValue;
                if (again && last && sameValue(*again, *last))
                    continue;
                return "value " + shown(name) + " of " + shown(bytes) + " was " + valueText(value) +
                       " and reads back as " + (again ? valueText(*again) : std::string("nothing"));
            }
        }
    }
    return {};
}

std::string CheckHexEntry(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The whole input and its first two bytes, as bytes.
    for (const std::string& entry : {text, text.substr(0, 2), text.substr(0, 1)}) {
        std::vector<unsigned> codes;
        for (char c : entry)
            codes.push_back(static_cast<unsigned char>(c));
        const bool valid = IsValidHexEntry(entry);
        // ParseHexEntry is called for accepted entries only; without a value checkEntryRule tests
        // the verdict alone.
        std::optional<int> value;
        if (valid)
            value = ParseHexEntry(entry);
        if (std::string error = checkEntryRule("bytes " + shown(entry), codes, valid, value); !error.empty())
            return error;
    }
    // The same input as UTF-16 units, as an entry field holds it.
    QString units;
    // Two bytes form one unit, low byte first: 41 00 gives A. An odd last byte is left out, and
    // unpaired surrogates can arise.
    for (size_t i = 0; i + 1 < size; i += 2)
        units.append(QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8))));
    for (const QString& entry : {units, units.left(2), QString::fromUtf8(text.data(), static_cast<qsizetype>(size))}) {
        std::vector<unsigned> codes;
        for (QChar c : entry)
            codes.push_back(c.unicode());
        const bool valid = IsValidHexEntry(entry);
        std::optional<int> value;
        if (valid)
            value = ParseHexEntry(entry);
        const QByteArray utf8 = entry.toUtf8();
        if (std::string error = checkEntryRule("text " + shown(std::string_view(utf8.constData(), utf8.size())), codes,
                                               valid, value);
            !error.empty())
            return error;
    }
    // Formatting: any number gives the text of its low byte, which reads back as that byte.
    unsigned number = 0;
    // Builds a number from up to four bytes, low byte first: 34 12 gives 0x1234. The loop below
    // then tries 0x1234, 0x34 and 0x12, which must be formatted as 34, 34 and 12.
    for (size_t i = 0; i < size && i < 4; ++i)
        number |= static_cast<unsigned>(data[i]) << (8 * i);
    for (unsigned v : {number, number & 0xFFu, number >> 8}) {
        const std::string hex = FormatHexByte(v);
        char wanted[8];
        // %X adds no leading zero, so 0x0A is expected as A, an entry of one digit.
        std::snprintf(wanted, sizeof wanted, "%X", v & 0xFFu);
        if (hex != wanted)
            return "FormatHexByte(" + std::to_string(v) + ") gave " + shown(hex);
        if (!IsValidHexEntry(hex) || ParseHexEntry(hex) != static_cast<int>(v & 0xFFu))
            return "FormatHexByte(" + std::to_string(v) + ") = " + hex + " does not read back";
        const QString qhex = FormatHexByteQString(v);
        if (qhex.toStdString() != hex || !IsValidHexEntry(qhex) || ParseHexEntry(qhex) != static_cast<int>(v & 0xFFu))
            return "FormatHexByteQString(" + std::to_string(v) + ") does not read back";
    }
    return {};
}

} // namespace fuzz
