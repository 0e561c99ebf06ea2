#pragma once
// The test text panel without its widgets: text put through the open code page's tables by
// way of its base character set, host bytes put through them the other way, what does not
// come back, and the standard definition's result beside the table's.
//
// A trial runs each item (a character typed, or a host byte) through the first table and
// what that made through the second: text goes ANSI to EBCDIC, then back; host bytes go
// EBCDIC to ANSI, then back. Both rows go through standards::ConvertBytes.

#include "document/code_page_reference.h"
#include "standards/base_char_set.h"
#include "standards/table_differences.h"
#include "standards/table_pair.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PCCartelaDoc;

/// What a trial converts with.
struct TrialTables {
    /// The open code page's pair as it stands, unsaved edits included.
    standards::TablePair pair{};
    /// The base character set's character of each ANSI byte.
    standards::ByteCharacters ansiCharacters{};
    /// The ANSI byte of each character of the base set, where the set converts the character
    /// back to that byte.
    std::map<char32_t, unsigned char> ansiBytes;
    /// ICU's name of the base set (ISO-8859-1, windows-1252, ibm-<n>).
    std::string baseCharSetName;
    /// The standard the code page is compared with; no pair when there is none.
    CodePageReference reference;
};

/// The tables of a pair over a base character set; `reference` gives the standard.
TrialTables MakeTrialTables(const standards::TablePair& pair, const standards::ByteMappings& base,
                            std::string baseCharSetName, CodePageReference reference = {});

/// The open code page's tables, its base character set and its reference, read afresh;
/// nullopt while no code page is open or ICU lacks its base character set (the reference
/// then says why).
std::optional<TrialTables> ReadTrialTables(PCCartelaDoc& document, CodePageReference* why = nullptr);

enum class TrialSource { Text, HostBytes };

/// One character typed or one host byte, and what the two tables make of it.
struct TrialItem {
    /// The character typed; kNoCharacter for a host byte.
    char32_t typed = standards::kNoCharacter;
    /// The byte into the first table: the typed character's ANSI byte, or the host byte;
    /// -1 for a character the base set lacks (which goes no further).
    int input = -1;
    int first = -1;           ///< what the first table makes of the input
    int second = -1;          ///< what the second table makes of that
    int standardFirst = -1;   ///< the same through the standard's pair, -1 without one
    int standardSecond = -1;

    bool InBaseSet() const { return input >= 0; }
    bool ComesBack() const { return input < 0 || second == input; }
    bool DiffersFromStandard() const {
        return standardFirst >= 0 && (standardFirst != first || standardSecond != second);
    }
};

struct Trial {
    TrialSource source = TrialSource::Text;
    std::vector<TrialItem> items;
    bool hasStandard = false;

    /// The bytes the first table made, in order: the EBCDIC bytes of a text, the ANSI bytes
    /// of host bytes. Characters outside the base set make none.
    std::vector<unsigned char> FirstBytes() const;
    std::vector<int> NotBack() const;   ///< items in the base set that do not come back
    std::vector<int> Outside() const;   ///< characters the base set lacks
    std::vector<int> Differing() const; ///< items whose result differs from the standard's
};

/// Puts `text` through ANSI to EBCDIC and back.
Trial TryText(const TrialTables& tables, const std::u32string& text);
/// Puts host bytes through EBCDIC to ANSI and back.
Trial TryHostBytes(const TrialTables& tables, const std::vector<unsigned char>& bytes);

/// The grid cell that made an item's byte or character in row 1 (first table) or row 2
/// (second table); nullopt where the item has none there.
struct TrialCell {
    standards::TableDirection direction;
    int code;
    bool operator==(const TrialCell&) const = default;
};
std::optional<TrialCell> CellOfItem(const Trial& trial, int item, int row);

/// Whether row 1 or 2 shows bytes (as hex) rather than characters.
bool RowShowsBytes(TrialSource source, int row);

/// How a piece of a row is marked.
enum class TrialMark {
    None,
    NotBack,    ///< the item does not come back as it went in
    Outside,    ///< a character the base set lacks, shown as typed
    Differs,    ///< the standard's result differs from the table's (in the standard's row)
};

/// A piece of a row as shown: text (UTF-8) that belongs to item `item` (-1 for offsets,
/// blanks and line ends between items).
struct TrialPiece {
    std::string text;
    int item = -1;
    TrialMark mark = TrialMark::None;
};

/// Row 1 or 2 of the table's result, or of the standard's (`standard`): bytes as a hex dump,
/// 16 a line after their offset; characters as text, a line end as a line end, control
/// characters and bytes without a character by name in angle brackets.
std::vector<TrialPiece> TrialRow(const Trial& trial, const TrialTables& tables, int row, bool standard);

/// The bytes or characters a row holds, as Copy puts them on the clipboard: a row of bytes
/// as hex pairs, 16 a line; characters as UTF-8 text. Row 1 or 2 of the table's result.
std::string RowBytesAsHex(const Trial& trial, int row);
std::string RowText(const Trial& trial, const TrialTables& tables, int row);
/// The bytes of a row: row 1 of a text are its EBCDIC bytes, row 2 of host bytes the
/// EBCDIC bytes that come back; a row of characters gives their ANSI bytes.
std::vector<unsigned char> RowBytes(const Trial& trial, int row);

/// The typed characters (text) or host bytes in hex of `items`, blank-separated, each
/// once, at most `limit` of them and "…" after.
std::string ItemsText(const Trial& trial, const std::vector<int>& items, std::size_t limit = 16);

/// Host bytes read from hex text.
struct HostBytesParse {
    std::vector<unsigned char> bytes;
    bool ok = true;
    /// Where the first fault is, 1-based, and what is there (UTF-8); with a half byte at
    /// the end, the place of its digit and an empty `found`.
    int line = 0;
    int column = 0;
    std::string found;
};

/// Pairs of hex digits, upper or lower case, with blanks, tabs and line ends anywhere
/// between the digits. With a fault, `bytes` holds those before it.
HostBytesParse ParseHostBytes(const std::string& text);

/// A text file read as UTF-8.
struct TextDecoding {
    std::u32string text;
    bool ok = true;
    /// The offset of the first byte that is not UTF-8, with a failure.
    std::size_t badOffset = 0;
};

/// Decodes UTF-8, dropping a leading byte-order mark; a byte sequence that is not UTF-8
/// fails the whole text.
TextDecoding DecodeUtf8(const std::string& bytes);
