#include "platform/hex_entry.h"

#include <cctype>
#include <cstdio>

namespace {

// Characters from 0x80 up are never digits, whatever the locale says about them.
bool isHexDigit(unsigned code) {
    if (code >= 0x80)
        return false;
    return std::isdigit(static_cast<int>(code)) != 0 || (code >= 'A' && code <= 'F');
}

int digitValue(unsigned code) {
    const bool decimal = code < 0x80 && std::isdigit(static_cast<int>(code)) != 0;
    return static_cast<int>(code) - (decimal ? 0x30 : 0x37);
}

// Text is a sequence of character codes: bytes for std::string, UTF-16 units for QString.
// A multi-byte or surrogate character starts with a code from 0x80 up and so is no digit.
template <class Code>
bool isValid(qsizetype length, Code code) {
    if (length == 0)
        return false;
    if (length == 1)
        return isHexDigit(code(0));
    return isHexDigit(code(0)) && isHexDigit(code(1));
}

template <class Code>
int parse(qsizetype length, Code code) {
    if (length == 0)
        return 0;
    if (length == 2)
        return 16 * digitValue(code(0)) + digitValue(code(1));
    return digitValue(code(0));
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsValidHexEntry(const std::string& text) {
    return isValid(static_cast<qsizetype>(text.size()),
                   [&](qsizetype i) { return static_cast<unsigned char>(text[i]); });
}

bool IsValidHexEntry(const QString& text) {
    return isValid(text.size(), [&](qsizetype i) { return unsigned(text[i].unicode()); });
}

int ParseHexEntry(std::string text) {
    return parse(static_cast<qsizetype>(text.size()),
                 [&](qsizetype i) { return unsigned(static_cast<unsigned char>(text[i])); });
}

int ParseHexEntry(const QString& text) {
    return parse(text.size(), [&](qsizetype i) { return unsigned(text[i].unicode()); });
}

std::string FormatHexByte(unsigned value) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%X", value & 0xFFu);
    return buffer;
}

QString FormatHexByteQString(unsigned value) {
    return QString::fromLatin1(FormatHexByte(value));
}
