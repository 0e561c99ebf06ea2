/*
 * Reads a single-byte character map line by line and hands what it gathered on to be made into a
 * table pair. ParseCharmap moves from the header through the CHARMAP section to END, and the
 * header may change the comment and escape characters that later lines are read with. Mapping
 * lines go through codePoint and byteSequence into a CharacterSetFile that records both
 * directions. The caller's pair is not touched until the whole section has been accepted, so a
 * syntax error leaves it as it was.
 */
#include "exchange/charmap_file.h"

#include "platform/hex_entry.h"
#include "exchange/table_pair.h"
#include "standards/reference_pair.h"

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

namespace exchange {

namespace {

using standards::kNoCharacter;

// CR counts as a blank because getline takes off the LF alone; files with CR LF line ends read the
// same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trimmed(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// <U0041> as a code point; nullopt for anything else (a symbolic name such as <NUL>).
std::optional<char32_t> codePoint(const std::string& symbol) {
    // Four characters are the shortest form that has a digit, as in <U1>; <U> is turned away here.
    if (symbol.size() < 4 || symbol.compare(0, 2, "<U") != 0 || symbol.back() != '>')
        return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = 2; i + 1 < symbol.size(); ++i) {
        const int digit = HexDigitValue(symbol[i]);
        // Testing the value before it grows keeps the multiplication within 32 bits however many
        // digits follow. The last digit's result is tested after the loop.
        if (digit < 0 || value > 0x10FFFF)
            return std::nullopt;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value <= 0x10FFFF ? std::optional<char32_t>(value) : std::nullopt;
}

// The bytes of "/x41", "/d65" or "/101" (escape character `escape`); empty when malformed.
std::string byteSequence(const std::string& text, char escape) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        // Each byte needs its own escape character with something after it. Two bytes in a row,
        // such as /xC1/xC2, come back as two characters, which the caller refuses by their count.
        if (text[i] != escape || i + 1 == text.size())
            return {};
        ++i;
        // Without x or d the digits are octal: /101 runs through 1 and 8 to 65, the same byte as
        // /x41 and /d65.
        int base = 8;
        std::size_t most = 3;
        if (text[i] == 'x' || text[i] == 'X') {
            base = 16;
            most = 2;
            ++i;
        } else if (text[i] == 'd' || text[i] == 'D') {
            base = 10;
            ++i;
        }
        unsigned value = 0;
        std::size_t digits = 0;
        while (digits < most && i < text.size()) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0 || digit >= base)
                break;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            ++digits;
            ++i;
        }
        // Three octal or decimal digits can exceed a byte: /777 is 511. No digits at all, as in a
        // bare /x, is malformed too.
        if (digits == 0 || value > 255)
            return {};
        bytes += static_cast<char>(value);
    }
    return bytes;
}

} // namespace

bool ParseCharmap(const std::string& text, const std::string& fileName, int baseCharSet, TablePair& result,
                  std::string& error) {
    if (text.empty()) {
        error = fileName + ": the file is empty; expected a character map with a CHARMAP section";
        return false;
    }
    // These hold until the header sets others.
    char comment = '%';
    char escape = '/';
    enum class Part { Header, Charmap, End } part = Part::Header;
    standards::CharacterSetFile file;
    // Bytes that no line of the map names keep kNoCharacter and no round trip.
    file.bytes.characters.fill(kNoCharacter);
    file.bytes.roundTrip.fill(false);
    // The line that gave each byte its character, for the message about a duplicate. Lines count
    // from 1, so 0 means not yet given.
    std::array<int, kTableBytes> byteLine{};
    int lineNumber = 0;
    std::istringstream lines(text);
    std::string line;
    while (part != Part::End && std::getline(lines, line)) {
        ++lineNumber;
        const std::string where = fileName + ": line " + std::to_string(lineNumber) + ": ";
        const std::string content = trimmed(line);
        if (content.empty() || content.front() == comment)
            continue;
        std::istringstream fields(content);
        std::string first;
        fields >> first;
        if (part == Part::Header) {
            std::string value;
            fields >> value;
            if (first == "CHARMAP") {
                part = Part::Charmap;
            } else if (first == "<comment_char>" || first == "<escape_char>") {
                if (value.size() != 1) {
                    error = where + first + " is \"" + value + "\"; expected one character";
                    return false;
                }
                (first == "<comment_char>" ? comment : escape) = value[0];
            } else if (first == "<mb_cur_max>" && value != "1") {
                error = where + "<mb_cur_max> is \"" + value + "\"; only single-byte character sets (1) are read";
                return false;
            } else if (first.empty() || first.front() != '<' || first.back() != '>') {
                error = where + QuotedForMessage(first) + " is no header line; expected <key> value lines, then CHARMAP";
                return false;
            }
            // Header keys not handled above are skipped as long as they stand in angle brackets.
            continue;
        }
        if (first == "END") {
            part = Part::End;
            continue;
        }
        // <U0041> /xC1 NAME, or a range <U0041>..<U0043> /xC1 whose bytes count up.
        std::string bytesText;
        fields >> bytesText;
        // Without dots find returns npos, so substr takes the whole symbol and `high` becomes the
        // same as `low`.
        const std::size_t dots = first.find("..");
        const std::optional<char32_t> low = codePoint(first.substr(0, dots));
        const std::optional<char32_t> high = dots == std::string::npos ? low : codePoint(first.substr(dots + 2));
        if (!low || !high || *high < *low) {
            error = where + QuotedForMessage(first, 40) + " is no character; expected <Uxxxx> (symbolic names are not read)";
            return false;
        }
        const std::string bytes = byteSequence(bytesText, escape);
        if (bytes.size() != 1) {
            error = where + QuotedForMessage(bytesText) +
                    (bytes.empty() ? std::string(" is no byte; expected one such as ") + escape + "xC1"
                                   : "; only single-byte character sets are read");
            return false;
        }
        // Through unsigned char, since a plain char may be signed and make C1 a negative index.
        const int firstByte = static_cast<unsigned char>(bytes[0]);
        if (firstByte + static_cast<int>(*high - *low) > 255) {
            error = where + "the range runs past byte FF";
            return false;
        }
        // <U0041>..<U0043> /xC1 gives C1 the character 41, C2 42 and C3 43. The checks above
        // ensure that the range is not reversed and that b stays within 0 to 255.
        for (char32_t c = *low; c <= *high; ++c) {
            const int b = firstByte + static_cast<int>(c - *low);
            if (byteLine[b] != 0) {
                error = where + "byte " + HexByte(b) + " has a character already on line " + std::to_string(byteLine[b]);
                return false;
            }
            byteLine[b] = lineNumber;
            file.bytes.characters[b] = c;
            // Of two bytes of one character, the first is the one it converts back to.
            file.bytes.roundTrip[b] = file.byteOfCharacter.emplace(c, b).second;
        }
    }
    // Reaching the end of the text without END may mean a file cut short, so the bytes read so far
    // are not used.
    if (part != Part::End) {
        error = fileName + ": line " + std::to_string(lineNumber) + ": the file ends " +
                (part == Part::Header ? "before CHARMAP" : "without END CHARMAP") +
                "; expected a CHARMAP section of <Uxxxx> /xNN lines ending in END CHARMAP";
        return false;
    }
    return PairFromCharacterSetFile(file, baseCharSet, fileName, result, error);
}

} // namespace exchange
