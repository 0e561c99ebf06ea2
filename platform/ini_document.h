#pragma once
// The parsed text of one INI file, in the reading of the profile functions.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One INI file held as its lines, read in one pass and changed in memory. Every line keeps
/// its bytes and its line end, so text that no change touched is written back as it was read.
///
/// Reading rules: section and key names compare without regard to ASCII case; blanks (space,
/// tab) around names and values are dropped; one pair of matching enclosing quotes is removed
/// from a value; a line whose first non-blank character is ';' is a comment; the first of
/// duplicate sections or keys wins; CR LF, LF and CR end a line; a leading UTF-8 byte-order
/// mark is skipped (and kept on writing); a line is read up to its first NUL byte.
class IniDocument {
public:
    enum class Change { None, Changed, Refused };

    IniDocument();
    explicit IniDocument(std::string_view text);
    /// Moved whole: the lines keep pointing into the same storage.
    IniDocument(IniDocument&&) noexcept = default;
    /// Not assigned: the containers would move into another arena than their own.
    IniDocument& operator=(IniDocument&&) = delete;

    /// The file's bytes.
    std::string text() const;
    /// The file's bytes as they were read.
    std::string_view readText() const { return std::string_view(m_read.data(), m_read.size()); }

    /// The value of `key` in `section`, unquoted; none when the section or key is missing.
    /// The view is valid while the document lives.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const {
        return valueIn(findSection(section), key);
    }
    /// The same in two steps, for reading many keys of one section: which section `name`
    /// (trimmed) finds (npos when none), and the value of `key` in it.
    std::size_t findSection(std::string_view name) const;
    std::optional<std::string_view> valueIn(std::size_t section, std::string_view key) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// For the numbered readers, each in one walk: the sections that `prefix` followed by
    /// first, first + 1 ... in decimal find, up to the first number that finds none;
    std::vector<std::size_t> numberedSections(std::string_view prefix, unsigned long long first) const;
    /// and the values of keys first ... first + count - 1 of a section (none when missing).
    std::vector<std::optional<std::string_view>> numberedValues(std::size_t section, unsigned long long first,
                                                                std::size_t count) const;

    /// Zero-terminated names, one after another: every section, or every key of a section,
    /// once, spelled as in the file's first occurrence. Empty names are left out, since they
    /// would end such a list early.
    std::string sectionNameList() const;
    /// The same names, one view each, valid while the document lives and is not changed.
    std::vector<std::string_view> sectionNames() const;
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
    Change replaceSectionLines(std::string_view section, const std::vector<std::string_view>& lines);

    /// Whether two section or key names are the same name to the readers.
    static bool sameName(std::string_view a, std::string_view b);

private:
    enum class LineEnd : unsigned char { None, CrLf, Lf, Cr };
    struct Line {
        std::string_view bytes; ///< without the line end; in m_read or the arena
        LineEnd end = LineEnd::None;
    };
    /// Name to the first item of that name: entries sorted by the hash of the lower-cased
    /// name and then by index, so that a lookup is a binary search and, of equal names, the
    /// first one found is the first one in the file. The names are views into the lines.
    struct NameEntry {
        std::size_t hash;
        std::size_t index;
        std::string_view name;
    };
    using NameIndex = std::pmr::vector<NameEntry>;
    static std::size_t hashOf(std::string_view name);
    static void sortIndex(NameIndex& index);
    static std::size_t lookUp(const NameIndex& index, std::string_view name);
    struct Section {
        explicit Section(std::pmr::memory_resource* arena) : lines(arena), keys(arena) {}
        std::string_view name;  ///< trimmed; empty for the text before the first header
        bool hasHeader = false; ///< false only for the text before the first header
        std::pmr::vector<Line> lines; ///< the header line first, when there is one
        /// Key name to the index of its first key line. Made at the first lookup in the
        /// section, so that reading a file costs no more than finding its headers, and
        /// dropped whenever a key line comes, goes or moves.
        mutable NameIndex keys;
        mutable bool keysMade = false;
    };

    /// The index in the section's lines of the key line that `key` (trimmed) finds; npos
    /// when there is none.
    static std::size_t findKey(const Section& section, std::string_view key);
    /// Drops the key map of a section whose key lines came, went or moved.
    static void dropKeys(Section& section);
    /// Rebuilds the map of section names after a section went.
    void indexSections();
    /// Stores the bytes of a new line for the life of the document.
    std::string_view store(std::string_view bytes);
    /// Gives the last line of the file a line end before anything is added behind it.
    void endLastLine();
    /// Adds an empty section at the end; its index.
    std::size_t addSection(std::string_view name);

    /// Where the lines, sections and maps live, and the bytes of lines written since the file
    /// was read: a file of many sections is read and changed with few allocations, and all of
    /// it goes at once with the document.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> m_arena;
    std::vector<char> m_read;           ///< the file as read; never changed, so views stay valid
    bool m_byteOrderMark = false;
    LineEnd m_newLineEnd = LineEnd::CrLf; ///< the file's first line end; CR LF for a new file
    std::pmr::vector<Section> m_sections; ///< [0] is the text before the first header
    NameIndex m_firstSection;             ///< section name to the first section of that name
};
