/*
 * Writes translation tables as commented hex text and reads them back. Both writers share
 * appendBlock, and both parsers share readHexBytes, which collects bytes up to a limit and reports
 * the position of the first token it can't take. The parsers then judge the number of bytes, and
 * copy into the caller's table or pair once that number fits. What the writers add around the
 * bytes is blanks and # comments, which the reader skips.
 */
#include "exchange/hex_table_text.h"

#include "platform/hex_entry.h"

#include <vector>

namespace exchange {

namespace {

constexpr int kColumns = 16;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A line break within a title would end its # comment, and the rest of the title would be read as
// hex bytes.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// The heading's columns stand over the bytes: three characters and then " _0" put the label at the
// same place as the first byte after four blanks. The byte for code C1 is in row C_, column _1,
// which is table[12 * 16 + 1].
void appendBlock(std::string& out, const unsigned char* table, const std::string& title) {
    out += "# ";
    out += title;
    out += "\n#  ";
    for (int column = 0; column < kColumns; ++column)
        out += " _" + std::string(1, "0123456789ABCDEF"[column]);
    out += '\n';
    for (int row = 0; row < kColumns; ++row) {
        out += "    ";
        for (int column = 0; column < kColumns; ++column) {
            out += HexByte(table[row * kColumns + column]);
            out += column + 1 < kColumns ? " " : "";
        }
        out += "  # ";
        out += "0123456789ABCDEF"[row];
        out += "_\n";
    }
}

// The bytes of `text`, at most `limit`; false with `error` at the first token that is no
// hex byte or lies past the limit.
bool readHexBytes(const std::string& text, const std::string& fileName, std::size_t limit,
                  const std::string& expected, std::vector<unsigned char>& bytes, int& lastByteLine,
                  std::string& error) {
    bytes.clear();
    bytes.reserve(kPairBytes);
    // Lines and columns count from 1. `lastByteLine` stays 0 until a byte is read, so callers use
    // it in messages just when there are bytes.
    int line = 1;
    lastByteLine = 0;
    // A UTF-8 byte order mark, as some editors write, is no part of the first line.
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Set after the byte order mark, so that the first visible character is column 1.
    std::size_t lineStart = i;
    while (i < text.size()) {
        const char c = text[i];
        // Lines end with LF, CR LF or a CR alone, as editors on any system save them.
        if (c == '\n' || c == '\r') {
            // CR LF is stepped over as one line end; taken one by one, the two would count as two
            // lines and put later messages off.
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            ++line;
            lineStart = i;
            continue;
        }
        if (isBlank(c)) {
            ++i;
            continue;
        }
        // Stops at the line end without taking it, so that the branch above counts the line.
        if (c == '#') {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }
        // Two hex digits make a byte, with or without blanks before the next one, as the COBOL
        // runtime's reader takes them.
        const std::size_t start = i;
        const std::string where = fileName + ": line " + std::to_string(line) + ", column " +
                                  std::to_string(start - lineStart + 1) + ": ";
        const int high = HexDigitValue(c);
        // Both digits must be adjacent: "C1C2" is two bytes, while "C 1" fails at the C. A lone
        // digit at the end of the text gets -1 and fails as well.
        const int low = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
            // The message quotes one or two characters: 4G is shown whole, but a 4 before a blank
            // or # is shown alone.
            std::size_t end = start + 1;
            if (end < text.size() && !isBlank(text[end]) && text[end] != '#')
                ++end;
            error = where + QuotedForMessage(text.substr(start, end - start)) + " is not a hex byte";
            return false;
        }
        // Tested when a further byte turns up, not when the limit is reached, so blanks and
        // comments after the last byte are accepted.
        if (bytes.size() == limit) {
            error = where + "a byte after the " + std::to_string(limit) + "th; expected " + expected;
            return false;
        }
        i += 2;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
        lastByteLine = line;
    }

    return true;
}

} // namespace

std::string FormatHexTableText(const TablePair& pair, const TableSource& source) {
    std::string out;
    out += "# Translation tables of the code page " + oneLine(source.displayName) + "\n";
    out += "# Host code page " + std::to_string(source.codePageNumber) + ", base character set " +
           std::to_string(source.baseCharSet) + "\n";
    out += "# 256 bytes EBCDIC to ANSI, then 256 bytes ANSI to EBCDIC; row and column give the code.\n";
    out += "\n";
    appendBlock(out, pair.data(), "EBCDIC to ANSI");
    out += "\n";
    appendBlock(out, pair.data() + kTableBytes, "ANSI to EBCDIC");
    return out;
}

bool ParseHexTableText(const std::string& text, const std::string& fileName, TablePair& pair,
                       std::string& error) {
    std::vector<unsigned char> bytes;
    int lastByteLine = 0;
    if (!readHexBytes(text, fileName, kPairBytes, "256 bytes (one table) or 512 (the pair)", bytes,
                      lastByteLine, error))
        return false;
    if (bytes.empty()) {
        error = fileName + ": " + (text.empty() ? "the file is empty" : "the file holds no hex bytes") +
                "; expected 256 bytes (one table) or 512 (the pair)";
        return false;
    }
    // A count between the two sizes, such as 300, is an error rather than a first table with
    // something left over.
    if (bytes.size() == kPairBytes) {
        std::copy(bytes.begin(), bytes.end(), pair.begin());
        return true;
    }
    if (bytes.size() != kTableBytes) {
        error = fileName + ": line " + std::to_string(lastByteLine) + ": the file ends after " +
                std::to_string(bytes.size()) + " bytes; expected 256 bytes (one table) or 512 (the pair)";
        return false;
    }
    // One table alone is taken as EBCDIC to ANSI, and the other direction is derived from it.
    pair = PairFromFirstTable(bytes.data());
    return true;
}

std::string FormatHexTable(const unsigned char* table, const std::string& title) {
    std::string out;
    appendBlock(out, table, oneLine(title));
    return out;
}

bool ParseHexTable(const std::string& text, const std::string& sourceName,
                   std::array<unsigned char, kTableBytes>& table, std::string& error) {
    std::vector<unsigned char> bytes;
    int lastByteLine = 0;
    // With the limit at one table, a full pair fails at its 257th byte instead of being cut to its
    // first half.
    if (!readHexBytes(text, sourceName, kTableBytes, "256 bytes (one table)", bytes, lastByteLine, error))
        return false;
    if (bytes.size() != kTableBytes) {
        error = sourceName + ": " +
                (bytes.empty() ? std::string("no hex bytes")
                               : "line " + std::to_string(lastByteLine) + ": the text ends after " +
                                     std::to_string(bytes.size()) + " bytes") +
                "; expected 256 bytes (one table)";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), table.begin());
    return true;
}

} // namespace exchange
