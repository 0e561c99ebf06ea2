#pragma once
// The parsed text of one INI file, in the reading of the profile functions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
    /// Appends the file's bytes to `out`.
    void appendText(std::string& out) const;
    /// The file's bytes as they were read; none once a change has replaced the whole text.
    std::optional<std::string_view> readText() const {
        if (!m_readKept)
            return std::nullopt;
        return std::string_view(m_text).substr(0, m_readSize);
    }
    /// The file's bytes without a copy, while no section has changed since the text was read
    /// or built; none otherwise.
    std::optional<std::string_view> unchangedText() const;
    /// Takes the bytes as they stand for the file as read: they were just written.
    void takeAsRead() {
        m_readSize = m_text.size();
        m_readKept = true;
    }
    /// Hands over the storage of the text, for a later read to fill; the document is empty
    /// afterwards.
    std::string releaseText();

    /// The value of `key` in `section`, unquoted; empty when the section or key is missing.
    /// The view is valid until the next change.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;

    /// value(prefix + n, key) for n = first ... first + count - 1 in decimal, each handed to
    /// `take` until it returns false; read in one pass over the sections.
    void numberedValues(std::string_view prefix, std::string_view key, unsigned first, unsigned count,
                        const std::function<bool(std::optional<std::string_view>)>& take) const;
    /// How many sections the file has, the text before the first header counted as one.
    std::size_t sectionCount() const { return m_sections.size(); }
    /// value(section, n) for n = first ... first + count - 1 in decimal, each handed to `take`.
    void numberedKeyValues(std::string_view section, unsigned first, unsigned count,
                           const std::function<void(std::optional<std::string_view>)>& take) const;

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
    /// A new key line as setValue would add it to an existing section, for a caller that
    /// edits the text itself: the bytes to put at `offset` in the text as it stands. None
    /// unless setValue would add exactly that: the key is not there yet, the pair can be
    /// written, and nothing changed since the text was read or built.
    struct NewKeyLine {
        std::size_t offset = 0;
        std::string bytes;
    };
    std::optional<NewKeyLine> newKeyLine(std::string_view section, std::string_view key,
                                         std::string_view value) const;
    /// setValue for each (key, value) in turn; a pair that would be refused is left out and
    /// sets `refused`, the others are made all the same.
    Change setValues(std::string_view section,
                     const std::vector<std::pair<std::string, std::string>>& values, bool& refused);
    Change removeKey(std::string_view section, std::string_view key);
    /// Removes the section with its header line.
    Change removeSection(std::string_view section);
    /// Puts `lines` where the section's first key line stood and removes its other key
    /// lines; comments and blank lines stay. A missing section is added at the end.
    /// Refused when a line holds a line break or reads as a section header.
    Change replaceSectionLines(std::string_view section,
                               const std::vector<std::string_view>& lines);
    /// For each pair (target, source): replaceSectionLines(target, the key lines that
    /// sectionLineList(source) gives before this call). Made in one pass over the text when
    /// every target exists and none comes twice. A pair whose target name would not read
    /// back is left out and sets `refused`; the others are made all the same.
    Change copySectionLines(
        const std::vector<std::pair<std::string_view, std::string_view>>& copies, bool& refused);
    /// Appends to `out` the value a key of a list gets from the value of the one behind it;
    /// false to refuse.
    using ListValueRewrite = std::function<bool(std::string_view value, std::string& out)>;
    /// A part of the text that differs from an earlier one: one key of a section, or a whole
    /// section (added, removed, its header or too many of its lines changed).
    struct ChangedPart {
        std::string section;
        std::string key;
        bool wholeSection = false;
    };
    /// What differs between `before` and this text, by name as read: a read of any section or
    /// key not named gives what it gave in `before`. None unless both texts are unchanged
    /// since they were read or built.
    std::optional<std::vector<ChangedPart>> changesFrom(const IniDocument& before) const;

    /// Whether two section or key names are the same name to the readers.
    static bool sameName(std::string_view a, std::string_view b);
    /// The number n for which `name` (trimmed) is `prefix` followed by n in plain decimal, as
    /// the numbered readers spell their names; none for any other name.
    static std::optional<std::size_t> numberIn(std::string_view name, std::string_view prefix);

    /// Takes entry `first` out of a numbered list in one pass over the text: for each k from
    /// `first` to `last - 1`, key k of section `list` is set to rewrite(the value key k + 1
    /// reads), and section `prefix`k gets the key lines of section `prefix`(k + 1) as
    /// copySectionLines gives them; then key `last` and section `prefix``last` are removed.
    /// The text is what those calls made one after another leave. False, and nothing changed,
    /// unless every such key and section is there and unchanged since the text was read,
    /// `rewrite` takes every value and each key line it makes reads back.
    bool removeNumberedEntry(std::string_view list, std::string_view prefix, std::size_t first,
                             std::size_t last, const ListValueRewrite& rewrite);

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
    /// Case-insensitive name hashing and comparison.
    struct NameHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    /// An open-addressing table of item numbers (sections or key lines) by name; the names
    /// themselves stay in the text, so building it allocates one array.
    struct NameIndex {
        std::vector<std::uint32_t> slots; ///< item + 1; 0 is a free slot
        std::size_t used = 0;
        /// For the key index: no two key lines share a name, so the ones around the one found
        /// last may be tried before the table, as passes read keys in file order.
        bool unique = true;
        std::size_t lastFound = 0;
    };
    /// The key lines of a large section by name. Numbered keys ("1", "2" ...) are found by
    /// their number, so a section such as [CodePage] needs no hashing of its names; the
    /// table of names is made at the first lookup of another name.
    struct KeyIndex {
        /// number -> first key line of that number + 1, for numbers below the line count
        std::vector<std::uint32_t> byNumber;
        NameIndex names;
        bool hashed = false;
    };
    /// The lines of a section that has been changed.
    struct Body {
        std::vector<Line> lines;
        std::vector<Entry> entries;
    };
    struct Section {
        std::size_t nameBegin = 0, nameLength = 0;
        /// The section's bytes as read, its header line first; written back as they are
        /// while the section is unchanged.
        std::size_t textBegin = 0, textEnd = 0;
        bool hasHeader = false; ///< false only for the text before the first header
        bool removed = false;
        mutable bool firstOfName = false; ///< the one that a lookup of its name finds
        /// Lookups answered by a search for the key's bytes while the section is unsplit.
        mutable unsigned char keySearches = 0;
        /// Lines are split only when first needed: a file of many sections is read in one
        /// pass that looks for headers alone, and a small section answers a lookup by a
        /// scan of its few lines. Split, its lines and key lines are ranges of m_lines and
        /// m_entries; the first change gives the section copies of its own.
        mutable bool split = false;
        mutable std::size_t lineBegin = 0, lineCount = 0;
        mutable std::size_t entryBegin = 0, entryCount = 0;
        std::unique_ptr<Body> body;
        /// Key name to first entry, for large sections; null until needed and after a change.
        mutable std::unique_ptr<KeyIndex> keyIndex;
    };

    struct Parsed;
    static Parsed parseLine(std::string_view line);
    /// parseLine for a line that holds no NUL byte.
    static Parsed parseWithoutNul(std::string_view line);
    /// parseLine for a line of m_text, which is searched for NUL bytes only when it may hold one.
    Parsed parseStored(std::string_view line) const;
    /// Whether a header written with this (trimmed) name reads back as the same name.
    static bool isSectionName(std::string_view name);

    std::string_view lineText(const Line& line) const;
    std::string_view slice(std::size_t begin, std::size_t length) const;
    std::string_view sectionName(const Section& section) const;
    std::string_view keyName(const Entry& entry) const;
    /// Where the line after the section's header starts.
    std::size_t bodyBegin(const Section& section) const;
    /// Splits the section's text into lines and key lines, once.
    void splitSection(const Section& section) const;
    /// Appends the section's lines, and its key lines as entries, to the two tables.
    void appendSectionLines(const Section& section, std::vector<Line>& lines,
                            std::vector<Entry>& entries) const;
    std::span<const Line> linesOf(const Section& section) const;
    std::span<const Entry> entriesOf(const Section& section) const;
    Body& bodyOf(Section& section);
    /// Appends a new line's bytes to m_text.
    Line storeLine(std::string_view text, LineEnd end);
    std::optional<Entry> entryFor(const Line& line, std::size_t index) const;
    /// A key line of a section's unsplit text, as forEachUnsplitKey hands it on.
    struct UnsplitKey {
        std::string_view name;
        std::string_view value; ///< trimmed, quotes kept
        std::size_t begin = 0, end = 0, next = 0; ///< the line, its end, the next line (offsets in m_text)
    };
    /// visit(key) for each key line of the section's unsplit text, in file order, until it
    /// returns false.
    template <typename Visit>
    void forEachUnsplitKey(const Section& section, Visit&& visit) const;
    /// The value of the first key line named `key` in the section's unsplit text.
    /// For an unchanged section of a text without NUL bytes and a plain key name: the value
    /// when the key is the first line under a header "[name]" that ends right after ']'.
    bool firstLineValue(const Section& section, std::string_view key, std::string_view& value) const;
    /// `plainKey`: whether the key is a plain key name (see isPlainKeyName), as a pass of
    /// many lookups of one key works out once.
    std::optional<std::string_view> scanValue(const Section& section, std::string_view key, bool plainKey) const;
    /// For a text without NUL bytes and a plain key name that case does not change: where the
    /// first key line of that name from `from` on in the section starts, found by a search
    /// for the key's bytes; npos when there is none.
    std::size_t findKeyLine(const Section& section, std::size_t from, std::string_view key) const;
    /// Whether a value lookup of `key` in the unsplit section may search for the key's bytes.
    bool searchesKey(const Section& section, std::string_view key, bool plainKey) const;
    /// For a text without NUL bytes: sets `end` and `next` to the end of the section's last
    /// key line from `from` on and the start of the line after it; leaves them without one.
    void lastKeyLine(const Section& section, std::size_t from, std::size_t& end, std::size_t& next) const;
    /// For section `j` of this text and section `i` of `before`, which has the same header
    /// line: appends to `keys` the names of the key lines that may read otherwise; false when
    /// that is not a short list.
    bool changedKeys(const IniDocument& before, std::size_t i, std::size_t j, std::vector<std::string>& keys) const;
    /// Appends the section's text as it stands.
    void appendSection(std::string& out, const Section& section) const;
    /// The section's lines and key lines, into `lines` and `entries` (replacing what they held).
    void parseSection(const Section& section, std::vector<Line>& lines,
                      std::vector<Entry>& entries) const;
    /// Appends a section, of these lines and key lines, with `newEntries` in place of its key
    /// lines; false (and nothing appended) when those already are its key lines.
    bool appendCopied(std::string& out, const Section& target, std::span<const Line> oldLines,
                      std::span<const Entry> oldEntries, std::span<const Entry> newEntries) const;
    /// Where an unchanged section's key lines stand when they are one run of lines, each in
    /// the form "key=value" that a copy writes, ending in the file's line end.
    struct KeyBlock {
        bool plain = false;
        std::size_t begin = 0, end = 0; ///< offsets in m_text, the last line end included
    };
    KeyBlock plainKeyBlock(const Section& section) const;
    /// Appends sections with the key lines of others, each section parsed once.
    class CopyPass;
    /// Storage for a text built anew, the byte-order mark in it.
    std::string startRebuild() const;
    /// Takes `out` as the text, read afresh, keeping the line end for new lines; with
    /// `sections`, the sections a fresh read would find in it (no NUL byte in it).
    void takeRebuilt(std::string&& out, std::vector<Section>* sections = nullptr);
    void appendLineEnd(std::string& out, LineEnd end) const;

    std::size_t findSection(std::string_view name) const;
    /// findSection for a single lookup: a scan while the section index is not built.
    std::size_t findSectionOnce(std::string_view name) const;
    std::size_t findEntry(const Section& section, std::string_view key) const;
    /// The section's key index, made when first needed.
    KeyIndex& keyIndexOf(const Section& section, std::span<const Entry> entries) const;
    /// The value of a key (trimmed) in section `s`.
    std::optional<std::string_view> valueIn(std::size_t s, std::string_view key) const;
    std::optional<std::string_view> valueIn(std::size_t s, std::string_view key, bool plainKey) const;
    void buildSectionIndex() const;
    /// Registers section `s` unless a live section of its name is registered already.
    void indexSection(std::size_t s) const;
    void addSection(std::string_view name);
    /// Whether "key=value" reads back as this key and value; leaves that line in `text`.
    static bool writable(std::string_view key, std::string_view value, std::string& text);
    /// Whether a key line made of a key of `keyLength` bytes, '=' and a value reads back so.
    static bool readsBack(std::string_view line, std::size_t keyLength);
    /// setValue in section `s`, with `text` as scratch storage.
    Change setValueIn(std::size_t s, std::string_view key, std::string_view value, std::string& text);
    void rebuildEntries(Section& section);
    /// Gives the last line of the file a line end before anything is added behind it.
    void endLastLine();

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    /// Sections with more keys than this are looked up through a hash index.
    static constexpr std::size_t kLinearLookupLimit = 8;
    /// Unsplit sections up to this many bytes are scanned for a key instead of split.
    static constexpr std::size_t kScanLimit = 512;
    /// Section lookups made by a scan before the section index is built.
    static constexpr unsigned kScannedLookupLimit = 8;
    /// Key lookups in a large unsplit section made by a byte search before it is split.
    static constexpr unsigned kKeySearchLimit = 4;

    std::string m_text; ///< the file as read, followed by the text of lines written since
    std::size_t m_readSize = 0; ///< how much of m_text is the file as read
    bool m_readKept = true;     ///< m_text still begins with the file as read
    bool m_mayHoldNul = false;  ///< m_text holds a NUL byte somewhere
    bool m_byteOrderMark = false;
    LineEnd m_newLineEnd = LineEnd::CrLf; ///< the file's first line end; CR LF for a new file
    mutable std::vector<Line> m_lines;    ///< lines of split, unchanged sections
    mutable std::vector<Entry> m_entries; ///< key lines of split, unchanged sections
    std::vector<Section> m_sections;      ///< [0] is the text before the first header
    /// Section names to the first live section of each; built at the first lookup.
    mutable NameIndex m_sectionIndex;
    mutable bool m_sectionIndexBuilt = false;
    /// Lookups answered by a scan while the index was not built.
    mutable unsigned m_scannedLookups = 0;
    /// The sections found last and the one before: passes read sections in file order, maybe
    /// going back and forth between two of them, so the next lookup is tried on these and on
    /// the ones behind them before the index.
    mutable std::size_t m_lastFound = 0;
    mutable std::size_t m_foundBefore = 0;
};
