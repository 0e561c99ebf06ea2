/*
 * Builds the texts that describe a character: its short form for a cell, its name, its code point
 * and its UTF-8 bytes. controlName is the shared lookup behind the short and long names and the
 * quoting, with ICU asked just for characters it does not find. The Describe functions combine
 * these texts for a table entry, with DescribeEntry joining the results of the other two. Codes
 * and entries are masked to eight bits before they index a character set, and a null set shortens
 * the text. There is no changing state, so the calls need no order.
 */
#include "standards/character_names.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdio>

namespace standards {

namespace {

// Both members point to string literals, so a pointer into the tables stays valid for the whole
// run.
struct ControlName {
    const char* abbreviation;
    const char* name;
};

// The control codes' names of Unicode (NameAliases), which ICU's names leave out.
const ControlName kC0[32] = {
    {"NUL", "NULL"}, {"SOH", "START OF HEADING"}, {"STX", "START OF TEXT"}, {"ETX", "END OF TEXT"},
    {"EOT", "END OF TRANSMISSION"}, {"ENQ", "ENQUIRY"}, {"ACK", "ACKNOWLEDGE"}, {"BEL", "ALERT"},
    {"BS", "BACKSPACE"}, {"HT", "CHARACTER TABULATION"}, {"LF", "LINE FEED"}, {"VT", "LINE TABULATION"},
    {"FF", "FORM FEED"}, {"CR", "CARRIAGE RETURN"}, {"SO", "SHIFT OUT"}, {"SI", "SHIFT IN"},
    {"DLE", "DATA LINK ESCAPE"}, {"DC1", "DEVICE CONTROL ONE"}, {"DC2", "DEVICE CONTROL TWO"},
    {"DC3", "DEVICE CONTROL THREE"}, {"DC4", "DEVICE CONTROL FOUR"}, {"NAK", "NEGATIVE ACKNOWLEDGE"},
    {"SYN", "SYNCHRONOUS IDLE"}, {"ETB", "END OF TRANSMISSION BLOCK"}, {"CAN", "CANCEL"},
    {"EM", "END OF MEDIUM"}, {"SUB", "SUBSTITUTE"}, {"ESC", "ESCAPE"}, {"FS", "INFORMATION SEPARATOR FOUR"},
    {"GS", "INFORMATION SEPARATOR THREE"}, {"RS", "INFORMATION SEPARATOR TWO"},
    {"US", "INFORMATION SEPARATOR ONE"},
};
const ControlName kDelete = {"DEL", "DELETE"};
// The position is the code minus 0x80, so an entry added, dropped or moved would rename the codes
// after it.
const ControlName kC1[32] = {
    {"PAD", "PADDING CHARACTER"}, {"HOP", "HIGH OCTET PRESET"}, {"BPH", "BREAK PERMITTED HERE"},
    {"NBH", "NO BREAK HERE"}, {"IND", "INDEX"}, {"NEL", "NEXT LINE"}, {"SSA", "START OF SELECTED AREA"},
    {"ESA", "END OF SELECTED AREA"}, {"HTS", "CHARACTER TABULATION SET"},
    {"HTJ", "CHARACTER TABULATION WITH JUSTIFICATION"}, {"VTS", "LINE TABULATION SET"},
    {"PLD", "PARTIAL LINE FORWARD"}, {"PLU", "PARTIAL LINE BACKWARD"}, {"RI", "REVERSE LINE FEED"},
    {"SS2", "SINGLE SHIFT TWO"}, {"SS3", "SINGLE SHIFT THREE"}, {"DCS", "DEVICE CONTROL STRING"},
    {"PU1", "PRIVATE USE ONE"}, {"PU2", "PRIVATE USE TWO"}, {"STS", "SET TRANSMIT STATE"},
    {"CCH", "CANCEL CHARACTER"}, {"MW", "MESSAGE WAITING"}, {"SPA", "START OF GUARDED AREA"},
    {"EPA", "END OF GUARDED AREA"}, {"SOS", "START OF STRING"},
    {"SGC", "SINGLE GRAPHIC CHARACTER INTRODUCER"}, {"SCI", "SINGLE CHARACTER INTRODUCER"},
    {"CSI", "CONTROL SEQUENCE INTRODUCER"}, {"ST", "STRING TERMINATOR"}, {"OSC", "OPERATING SYSTEM COMMAND"},
    {"PM", "PRIVACY MESSAGE"}, {"APC", "APPLICATION PROGRAM COMMAND"},
};

// Null means that the code is not a control code. The table bounds follow from the tests: below
// 0x20 indexes kC0 directly, and 0x80 to 0x9F is shifted to 0 to 31, so 0x85 gives kC1[5], NEL.
const ControlName* controlName(char32_t c) {
    if (c < 0x20)
        return &kC0[c];
    if (c == 0x7F)
        return &kDelete;
    if (c >= 0x80 && c < 0xA0)
        return &kC1[c - 0x80];
    return nullptr;
}

std::string hexByte(int value) {
    // Two digits and the terminator need three bytes; the mask keeps a larger or negative value
    // from producing more digits.
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

/// "EBCDIC C1 'A'" or, without the characters, "EBCDIC C1".
std::string side(const char* label, int code, const ByteCharacters* characters) {
    std::string text = std::string(label) + " " + hexByte(code);
    if (characters)
        text += " " + QuotedCharacter((*characters)[code & 0xFF]);
    return text;
}

} // namespace

std::string ControlAbbreviation(char32_t c) {
    if (const ControlName* control = controlName(c))
        return control->abbreviation;
    switch (c) {
    case 0x20:
        return "SP";
    case 0xA0:
        return "NBSP";
    case 0xAD:
        return "SHY";
    default:
        return {};
    }
}

CellCharacter CellCharacterOf(char32_t c) {
    if (c == kNoCharacter)
        return {};
    // The short name is tried first, so a space becomes "SP" with isName set, while 'A' has no
    // short name and goes on as its own UTF-8 text.
    if (std::string abbreviation = ControlAbbreviation(c); !abbreviation.empty())
        return {abbreviation, true};
    return {Utf8(c), false};
}

std::string CharacterName(char32_t c) {
    if (c == kNoCharacter)
        return {};
    // This has to come before ICU, which returns no Unicode name for control codes.
    if (const ControlName* control = controlName(c))
        return control->name;
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    // A code point without a name gives length 0 and no error, so both conditions are needed. A
    // name too long for the buffer counts as a failure and gives an empty text as well.
    if (U_FAILURE(status) || length <= 0)
        return {};
    return std::string(name, static_cast<std::size_t>(length));
}

std::string CodePointText(char32_t c) {
    // Eight hex digits, the most a 32-bit value needs, take 11 bytes with "U+" and the terminator.
    // 0x41 is padded to U+0041, and 0x1F600 keeps its five digits.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Utf8(char32_t c) {
    // U8_APPEND_UNSAFE does no checking, so surrogates and values past the last code point must be
    // stopped here; they give an empty text.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    // The macro advances length by the bytes it writes: U+00E4 becomes C3 A4 and length 2.
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(c));
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

std::string QuotedCharacter(char32_t c) {
    if (c == kNoCharacter)
        return "(none)";
    // The plain space is not in the control tables, so it is written as ' ' in quotes here, unlike
    // the "SP" of ControlAbbreviation.
    if (const ControlName* control = controlName(c))
        return control->abbreviation;
    // These two look like a space or nothing between quotes.
    if (c == 0xA0 || c == 0xAD)
        return ControlAbbreviation(c);
    return "'" + Utf8(c) + "'";
}

std::string DescribeEntrySides(TableDirection direction, int code, int entry, const ByteCharacters* ebcdic,
                               const ByteCharacters* ansi) {
    const bool forward = direction == TableDirection::EbcdicToAnsi;
    // The code belongs to the side the table reads from and the entry to the other, so label and
    // character set must be swapped together.
    return side(forward ? "EBCDIC" : "ANSI", code, forward ? ebcdic : ansi) + " \u2192 " +
           side(forward ? "ANSI" : "EBCDIC", entry, forward ? ansi : ebcdic);
}

std::string DescribeEntryCharacter(TableDirection direction, int entry, const ByteCharacters* ebcdic,
                                   const ByteCharacters* ansi) {
    const ByteCharacters* entrySide = direction == TableDirection::EbcdicToAnsi ? ansi : ebcdic;
    if (!entrySide)
        return {};
    const char32_t c = (*entrySide)[entry & 0xFF];
    if (c == kNoCharacter)
        return {};
    std::string text = CodePointText(c);
    // A character without a name keeps its code point alone, with no trailing space.
    if (const std::string name = CharacterName(c); !name.empty())
        text += " " + name;
    return text;
}

std::string DescribeEntry(TableDirection direction, int code, int entry, const ByteCharacters* ebcdic,
                          const ByteCharacters* ansi) {
    std::string text = DescribeEntrySides(direction, code, entry, ebcdic, ansi);
    if (const std::string character = DescribeEntryCharacter(direction, entry, ebcdic, ansi); !character.empty())
        text += "  " + character;
    return text;
}

} // namespace standards
