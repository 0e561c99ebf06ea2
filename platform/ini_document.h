#pragma once
// The parsed text of one INI file, in the reading of the profile functions.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// One INI file held as its lines. Every line keeps its bytes and its line end, so text that
/// no change touched is written back exactly as it was read.
///
/// Reading rules: section and key names compare without regard to ASCII case; blanks (space,
/// tab) around names and values are dropped; one pair of matching enclosing quotes is removed
/// from a value; a line whose first non-blank character is ';' is a comment; the first of
/// duplicate sections or keys wins; CR LF, LF and CR end a line; a leading UTF-8 byte-order
/// mark is skipped (and kept on writing); a line is read up to its first NUL byte.
class IniDocument {
public:
    enum class Change { None, Changed, Refused };

    IniDocument() = default;
    explicit IniDocument(std::string text);

    /// The file's bytes.
    std::string text() const;

    /// The value of `key` in `section`, unquoted; empty when the section or key is missing.
    /// The view is valid until the next change.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    /// Zero-terminated names, one after another: every section, or every key of a section,
    /// once, spelled as in the file's first occurrence. Empty names are left out, since they
    /// would end such a list early.
    std::string sectionNameList() const;
    std::string keyNameList(std::string_view section) const;
    /// Each key line of the section, zero-terminated: "key=value" with the blanks around '='
    /// dropped and quotes kept, a line without '=' as it stands.
    std::string sectionLineList(std::string_view section) const;

    /// Replaces the value of an existing key in place, or adds the key after the last key
    /// line of its section; a missing section is added at the end. Refused when the line
    /// written would not read back as this key and value (a line break, an '=' in the key).
    Change setValue(std::string_view section, std::string_view key, std::string_view value);
    Change removeKey(std::string_view section, std::string_view key);
    /// Removes the section with its header line.
    Change removeSection(std::string_view section);
    /// Puts `lines` where the section's first key line stood and removes its other key
    /// lines; comments and blank lines stay. A missing section is added at the end.
    /// Refused when a line holds a line break or reads as a section header.
    Change replaceSectionLines(std::string_view section,
                               const std::vector<std::string_view>& lines);

private:
    enum class LineEnd : unsigned char { None, CrLf, Lf, Cr };
    struct Line {
        std::size_t begin = 0; ///< offset in m_text
        std::size_t length = 0;
        LineEnd end = LineEnd::None;
    };
    /// A key line; offsets are in m_text.
    struct Entry {
        std::size_t line = 0; ///< index among the section's lines, 0 being its header
        std::size_t keyBegin = 0, keyLength = 0;
        std::size_t valueBegin = 0, valueLength = 0; ///< blanks dropped, quotes kept
        bool hasEquals = false;
    };
    /// Case-insensitive, transparent, so lookups take string views without copying.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, NameHash, NameEqual>;
    /// The lines of a section that has been changed.
    struct Body {
        std::vector<Line> lines;
        std::vector<Entry> entries;
    };
    struct Section {
        std::size_t nameBegin = 0, nameLength = 0;
        bool hasHeader = false; ///< false only for the text before the first header
        bool removed = false;
        bool firstOfName = false; ///< the one that a lookup of its name finds
        // As read, a section's lines (the header first) and key lines are ranges of m_lines
        // and m_entries, which spares a file of many sections an allocation for each; the
        // first change gives the section copies of its own.
        std::size_t lineBegin = 0, lineCount = 0;
        std::size_t entryBegin = 0, entryCount = 0;
        std::unique_ptr<Body> body;
        /// Key name to first entry, for large sections; null until needed and after a change.
        mutable std::unique_ptr<NameIndex> keyIndex;
    };
    /// Where a section's name is registered: the first live one and how many share it.
    struct SectionSlot {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    struct Parsed;
    static Parsed parseLine(std::string_view line);
    /// Whether a header written with this (trimmed) name reads back as the same name.
    static bool isSectionName(std::string_view name);

    std::string_view lineText(const Line& line) const;
    std::string_view slice(std::size_t begin, std::size_t length) const;
    std::string_view sectionName(const Section& section) const;
    std::string_view keyName(const Entry& entry) const;
    std::span<const Line> linesOf(const Section& section) const;
    std::span<const Entry> entriesOf(const Section& section) const;
    Body& bodyOf(Section& section);
    /// Appends a new line's bytes to m_text.
    Line storeLine(std::string_view text, LineEnd end);
    std::optional<Entry> entryFor(const Line& line, std::size_t index) const;

    std::size_t findSection(std::string_view name) const;
    std::size_t findEntry(const Section& section, std::string_view key) const;
    void addSection(std::string_view name);
    void rebuildEntries(Section& section);
    /// Gives the last line of the file a line end before anything is added behind it.
    void endLastLine();

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    /// Sections with more keys than this are looked up through a hash index.
    static constexpr std::size_t kLinearLookupLimit = 8;

    std::string m_text; ///< the file as read, followed by the text of lines written since
    bool m_byteOrderMark = false;
    LineEnd m_newLineEnd = LineEnd::CrLf; ///< the file's first line end; CR LF for a new file
    std::vector<Line> m_lines;            ///< every line as read, in file order
    std::vector<Entry> m_entries;         ///< every key line as read, in file order
    std::vector<Section> m_sections;      ///< [0] is the text before the first header
    std::unordered_map<std::string, SectionSlot, NameHash, NameEqual> m_sectionIndex;
    /// The section found last: passes read sections in file order, so the next lookup is
    /// tried on it and on the one behind it before the index.
    mutable std::size_t m_lastFound = 0;
};
