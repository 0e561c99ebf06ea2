#pragma once
// What the characters of a table look like to the user: the character itself, the short
// name of a control code, the Unicode name (from ICU), and the one-line description of a
// table entry that the status bar and the cell tool tips show. Texts are UTF-8.

#include "standards/base_char_set.h"
#include "standards/table_differences.h"

#include <string>

namespace standards {

/// How a character is written in a cell: itself, or the short name of a control code or of
/// a character that would look blank (NUL, LF, NEL, SP, NBSP, SHY), marked as a name.
struct CellCharacter {
    std::string text;
    bool isName = false;
};

/// The short name of a control code or blank-looking character, empty for any other.
std::string ControlAbbreviation(char32_t c);

/// What a cell shows for `c`: empty for kNoCharacter.
CellCharacter CellCharacterOf(char32_t c);

/// The character's name: ICU's Unicode name, the name of a control code (LINE FEED, NEXT
/// LINE), else empty (kNoCharacter, unassigned code points).
std::string CharacterName(char32_t c);

/// "U+0041"; at least four hex digits.
std::string CodePointText(char32_t c);

/// The character in UTF-8.
std::string Utf8(char32_t c);

/// The character as the description writes it: 'A' in quotes, a control code, the no-break
/// space and the soft hyphen by their short names (LF, NBSP), "(none)" for a byte without a
/// character.
std::string QuotedCharacter(char32_t c);

/// Both sides of an entry: "EBCDIC C1 'A' → ANSI 41 'A'", or "EBCDIC C1 → ANSI 41" without
/// the characters.
std::string DescribeEntrySides(TableDirection direction, int code, int entry, const ByteCharacters* ebcdic,
                               const ByteCharacters* ansi);

/// The code point and name of the entry's character, "U+0041 LATIN CAPITAL LETTER A"; empty
/// without the characters of the entry's side or for a byte without a character.
std::string DescribeEntryCharacter(TableDirection direction, int entry, const ByteCharacters* ebcdic,
                                   const ByteCharacters* ansi);

/// Both sides of an entry and the name of the entry's character, for example
/// "EBCDIC C1 'A' → ANSI 41 'A'  U+0041 LATIN CAPITAL LETTER A" in the EBCDIC-to-ANSI table
/// or "ANSI 41 'A' → EBCDIC C1 'A'  U+0041 LATIN CAPITAL LETTER A" in the other. Without the
/// characters of a side (null), only its code is written, and no name without the entry's.
std::string DescribeEntry(TableDirection direction, int code, int entry, const ByteCharacters* ebcdic,
                          const ByteCharacters* ansi);

} // namespace standards
