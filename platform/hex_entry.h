#pragma once
// The one rule by which hexadecimal byte text is checked, read and written.
// The table view's editor, the go to code dialog and the round-trip dialogs all use it,
// so the same text is accepted everywhere.

#include <QString>

#include <string>

/// True when the first one or two characters are hex digits (0-9, upper-case A-F).
/// Characters after the second are not examined; entry fields never hold more than two.
bool IsValidHexEntry(const std::string& text);
bool IsValidHexEntry(const QString& text);
inline bool IsValidHexEntry(const char* text) { return IsValidHexEntry(std::string(text)); }

/// The byte value of a text that IsValidHexEntry accepted: two characters are a high and
/// a low digit, any other length is read from its first character alone.
int ParseHexEntry(std::string text);
int ParseHexEntry(const QString& text);
inline int ParseHexEntry(const char* text) { return ParseHexEntry(std::string(text)); }

/// The value of one hex digit of either case in file text, -1 for any other character.
int HexDigitValue(char c);

/// "%X" of value & 0xFF: upper case, no leading zero, no prefix.
std::string FormatHexByte(unsigned value);
QString FormatHexByteQString(unsigned value);
