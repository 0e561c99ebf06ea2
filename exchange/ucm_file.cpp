/*
 * Turns a pair of translation tables into .ucm text and reads such text back. A .ucm line joins a
 * Unicode character to an EBCDIC byte, so an ANSI code is always carried by its character in the
 * base character set. FormatUcm therefore first has ansiCharacters prove that those characters are
 * distinct, then writes one line per mapping with a mark for its direction. ParseUcm takes the
 * text line by line through header, CHARMAP and end, each line through its own LineReader, and
 * collects the mappings in a CharacterSetFile. Only when the whole text has passed does
 * PairFromCharacterSetFile make the pair from them.
 */
#include "exchange/ucm_file.h"

#include "platform/hex_entry.h"
#include "standards/base_char_set.h"
#include "exchange/table_pair.h"
#include "standards/reference_pair.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace exchange {

namespace {

using standards::ByteCharacters;
using standards::kNoCharacter;

// Pads to four digits but does not cut longer codes: 41 gives <U0041>, 1F600 gives <U1F600>. Even
// eight digits fit the buffer.
std::string unicodeName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "<U%04X>", static_cast<unsigned>(c));
    return text;
}

// ICU's converter for the base character set, with every ANSI code a character of its own.
bool ansiCharacters(int baseCharSet, ByteCharacters& characters, std::string& error) {
    const std::string converter = standards::BaseCharSetConverterName(baseCharSet);
    const std::optional<ByteCharacters> found = standards::SingleByteCharacters(converter);
    const std::string charSet = "the base character set " + std::to_string(baseCharSet) + " (" + converter + ")";
    if (!found) {
        error = "ICU has no single-byte converter for " + charSet;
        return false;
    }
    // The character is all that stands for an ANSI code in the file, so two codes that share one
    // could not be told apart when it is read back.
    std::map<char32_t, int> codeOf;
    for (int code = 0; code < kTableBytes; ++code) {
        const char32_t c = (*found)[code];
        if (c == kNoCharacter) {
            error = charSet + " has no character for ANSI code " + HexByte(code);
            return false;
        }
        // emplace keeps the entry already there, so at->second is the lower of the two codes.
        if (const auto [at, added] = codeOf.emplace(c, code); !added) {
            error = charSet + " gives ANSI codes " + HexByte(at->second) + " and " + HexByte(code) +
                    " the same character " + unicodeName(c);
            return false;
        }
    }
    // Assigned only after all 256 codes have passed, so a failure leaves the caller's array alone.
    characters = *found;
    return true;
}

// A code_set_name that ICU's tools take: letters, digits, "_" and "-".
std::string codeSetName(const std::string& displayName) {
    // A run of other characters becomes a single "_", with none at either end: "Fuzz (37)" gives
    // "Fuzz_37". An "_" in the name takes the same path, so "a__b" gives "a_b".
    std::string name;
    for (const char c : displayName) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    // A name with nothing usable in it, such as "()", still needs a value in the header.
    return name.empty() ? "cartela" : name;
}

// The carriage return counts as a blank because ParseUcm cuts lines at the line feed only; without
// it, each line of a CRLF file would end in a stray character.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of the file, read from left to right.
class LineReader {
public:
    LineReader(const std::string& line) : m_line(line) {}

    void SkipBlanks() {
        while (m_at < m_line.size() && isBlank(m_line[m_at]))
            ++m_at;
    }
    /// Blanks, then the end of the line or a comment.
    bool AtEnd() {
        // The blanks stay skipped even when the answer is false. ParseUcm relies on this to pass
        // the indentation before it looks at the first word.
        SkipBlanks();
        return m_at == m_line.size() || m_line[m_at] == '#';
    }
    // Moves on only when `text` stands exactly here; no blanks are skipped and no word end is
    // required. "CHARMAPS" would match "CHARMAP", so callers check what follows.
    bool Take(const std::string& text) {
        if (m_line.compare(m_at, text.size(), text) != 0)
            return false;
        m_at += text.size();
        return true;
    }
    /// Up to `most` hex digits; nullopt when there is none.
    std::optional<unsigned> Hex(std::size_t most) {
        // Digits past `most` are left for the next call to trip over: with 6 allowed, <U0000041>
        // stops before its last 1 and the ">" is then not found. Callers ask for 6 at most, so the
        // value cannot overflow.
        unsigned value = 0;
        std::size_t digits = 0;
        while (digits < most && m_at < m_line.size() && HexDigitValue(m_line[m_at]) >= 0) {
            value = value * 16 + static_cast<unsigned>(HexDigitValue(m_line[m_at]));
            ++m_at;
            ++digits;
        }
        return digits > 0 ? std::optional<unsigned>(value) : std::nullopt;
    }
    /// The word up to the next blank.
    std::string Word() const {
        // Only looks ahead; the position stays, so a message can quote the word and still give its
        // column.
        std::size_t end = m_at;
        while (end < m_line.size() && !isBlank(m_line[end]))
            ++end;
        return m_line.substr(m_at, end - m_at);
    }
    /// The rest of the line less a comment outside quotes and the blanks around it.
    std::string Value() const {
        // Like Word, leaves the position alone. `"a#b" # note` gives `"a#b"` with its quotes; a
        // quote that is never closed keeps everything to the end of the line.
        std::size_t end = m_at;
        bool quoted = false;
        while (end < m_line.size() && (quoted || m_line[end] != '#')) {
            quoted ^= m_line[end] == '"';
            ++end;
        }
        std::string value = m_line.substr(m_at, end - m_at);
        while (!value.empty() && isBlank(value.back()))
            value.pop_back();
        return value;
    }
    // Counted from 1 and in bytes, so a UTF-8 character of two bytes takes two columns.
    int Column() const { return static_cast<int>(m_at) + 1; }
    // Mark and Reset let a caller that has read half a token go back, so that the message quotes
    // the whole token and gives the column where it starts.
    std::size_t Mark() const { return m_at; }
    void Reset(std::size_t mark) { m_at = mark; }

private:
    // A reference, not a copy: the string must outlive the reader.
    const std::string& m_line;
    std::size_t m_at = 0;
};

std::string unquoted(const std::string& value) {
    // The length check keeps a lone quote mark from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

bool FormatUcm(const TablePair& pair, const TableSource& source, std::string& text, std::string& error,
               const std::string& converterName) {
    ByteCharacters ansi;
    if (!ansiCharacters(source.baseCharSet, ansi, error))
        return false;
    // Where the code page's own characters have the C1 control of an ANSI byte's value and not
    // the base set's character there (windows-1252's symbols at 80-9F on an EBCDIC page), the
    // byte is written as that control, as ICU's converter of the page has it; the reader takes
    // the control back to the byte of its value.
    if (const auto own = standards::SingleByteCharacters(standards::CodePageConverterName(source.codePageNumber))) {
        // Both conditions must hold. If the base set has U+20AC at 80 and the page has U+0080 but
        // no U+20AC, 80 is written as <U0080>; if the page has U+20AC too, it stays <U20AC>.
        // Without a converter for the page the base set's characters stand.
        for (int a = 0x80; a < 0x100; ++a) {
            const auto has = [&](char32_t c) { return std::find(own->begin(), own->end(), c) != own->end(); };
            if (has(static_cast<char32_t>(a)) && !has(ansi[a]))
                ansi[a] = static_cast<char32_t>(a);
        }
    }
    const unsigned char* e2a = pair.data();
    const unsigned char* a2e = pair.data() + kTableBytes;

    // The first loop gives each EBCDIC byte one line, the second adds the ANSI codes that no |0
    // line covers. Say e2a has 0A at both 15 and 25, and a2e has 25 at 0A and 15 at 85: byte 25
    // gets |0, byte 15 gets |3, and ANSI 85 gets a |1 line to 15. So each ANSI code has exactly
    // one |0 or |1 line, as ParseUcm demands of each character.
    std::vector<std::tuple<char32_t, int, int>> lines;  // Unicode, EBCDIC byte, precision
    for (int e = 0; e < kTableBytes; ++e)
        lines.emplace_back(ansi[e2a[e]], e, a2e[e2a[e]] == e ? 0 : 3);
    for (int a = 0; a < kTableBytes; ++a)
        if (e2a[a2e[a]] != a)
            lines.emplace_back(ansi[a], a2e[a], 1);
    // Orders by character, then byte, then precision, so the same pair gives the same text.
    std::sort(lines.begin(), lines.end());

    std::string name = source.displayName;
    // A line break in the name would end the comment below and leave the rest as a header line
    // that ParseUcm refuses.
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::replace(name.begin(), name.end(), '\r', ' ');
    text.clear();
    text += "# Translation tables of the code page " + name + "\n";
    text += "# Host code page " + std::to_string(source.codePageNumber) + ", base character set " +
            std::to_string(source.baseCharSet) + " (" + standards::BaseCharSetConverterName(source.baseCharSet) +
            ") for the ANSI side.\n";
    text += "# |0 both ways, |3 EBCDIC to Unicode only, |1 Unicode to EBCDIC only.\n";
    text += "<code_set_name>               \"" +
            codeSetName(converterName.empty() ? source.displayName : converterName) + "\"\n";
    // ParseUcm refuses other values for these two keys and <uconv_class>, and a <subchar> that is
    // not one byte; change both sides together.
    text += "<mb_cur_max>                  1\n";
    text += "<mb_cur_min>                  1\n";
    text += "<uconv_class>                 \"SBCS\"\n";
    text += "<subchar>                     \\x3F\n";
    text += "<icu:charsetFamily>           \"EBCDIC\"\n";
    text += "\nCHARMAP\n";
    for (const auto& [unicode, byte, precision] : lines)
        text += unicodeName(unicode) + " \\x" + HexByte(static_cast<unsigned>(byte)) + " |" +
                std::to_string(precision) + "\n";
    text += "END CHARMAP\n";
    return true;
}

// Stops at the first error. `result` is handed on only in the last statement, so a refusal before
// that leaves it as it was.
bool ParseUcm(const std::string& text, const std::string& fileName, int baseCharSet, TablePair& result,
              std::string& error) {
    if (text.empty()) {
        error = fileName + ": the file is empty; expected a .ucm file with a CHARMAP";
        return false;
    }
    // Moves forward only: Header to Charmap to End.
    enum class Part { Header, Charmap, End } part = Part::Header;
    standards::CharacterSetFile file;
    // A byte that no |0 or |3 line names keeps this mark.
    file.bytes.characters.fill(kNoCharacter);
    file.bytes.roundTrip.fill(false);
    // The line that mapped each byte or character, for the message about a second one. Lines count
    // from 1, so 0 means not mapped yet.
    std::array<int, kTableBytes> toUnicodeLine{};
    std::map<char32_t, int> fromUnicodeLine;
    bool stateSeen = false;
    int lineNumber = 0;
    // A UTF-8 byte order mark, as some editors write, is no part of the first line.
    std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Without a final line feed this goes one past the size, which ends the loop as well.
        start = end + 1;
        ++lineNumber;
        LineReader reader(line);
        if (reader.AtEnd())
            continue;
        // Takes the column when it is called, so the reader must first be put back to the token at
        // fault.
        auto fail = [&](const std::string& what) {
            error = fileName + ": line " + std::to_string(lineNumber) + ", column " +
                    std::to_string(reader.Column()) + ": " + what;
            return false;
        };

        // Blank and comment lines were passed over above, so they may still follow the end.
        if (part == Part::End)
            return fail(QuotedForMessage(reader.Word()) + " after END CHARMAP; expected nothing more");

        if (part == Part::Header) {
            if (reader.Take("CHARMAP")) {
                if (!reader.AtEnd())
                    return fail(QuotedForMessage(reader.Word()) + " after CHARMAP; expected the end of the line");
                part = Part::Charmap;
                continue;
            }
            // Cuts the word after its first ">", so `<subchar>\x3F` without a blank is read too.
            // With no ">", npos + 1 wraps to 0, the key is empty and the length check refuses it.
            const std::string key = reader.Word().substr(0, reader.Word().find('>') + 1);
            if (key.size() < 3 || key.front() != '<')
                return fail(QuotedForMessage(reader.Word()) + " is no header line; expected <key> value lines, then CHARMAP");
            reader.Take(key);
            reader.SkipBlanks();
            const std::string value = reader.Value();
            if (value.empty())
                return fail(key + " has no value");
            // The keys that say what kind of table the file is; ICU's others (<code_set_name>,
            // <char_name_mask>, <icu:charsetFamily>, <icu:alias> ...) name and describe it.
            if ((key == "<mb_cur_max>" || key == "<mb_cur_min>") && value != "1")
                return fail(key + " is " + QuotedForMessage(value) + "; only single-byte code pages (1) are read");
            if (key == "<uconv_class>" && unquoted(value) != "SBCS")
                return fail(key + " is " + QuotedForMessage(unquoted(value)) + "; only \"SBCS\" is read");
            if (key == "<subchar>" || key == "<subchar1>") {
                // Only the form is checked; the byte is not kept. `\x3F\x20` fails because the
                // second byte is still there at AtEnd.
                LineReader byte(value);
                const bool isByte = byte.Take("\\x") && byte.Hex(2) && byte.AtEnd();
                if (!isByte)
                    return fail(key + " is " + QuotedForMessage(value) + "; expected one byte such as \\x3F");
            }
            if (key == "<icu:state>") {
                // One state is one line without a colon: `0-ff` passes, `0-ff, 81:1` does not.
                if (stateSeen || value.find(':') != std::string::npos)
                    return fail("<icu:state> describes more than one state; only single-byte tables are read");
                stateSeen = true;
            }
            continue;
        }

        // CHARMAP: <Uxxxx> \xNN |n
        if (reader.Take("END CHARMAP")) {
            if (!reader.AtEnd())
                return fail(QuotedForMessage(reader.Word()) + " after END CHARMAP; expected the end of the line");
            part = Part::End;
            continue;
        }
        std::size_t mark = reader.Mark();
        const std::optional<unsigned> unicode = reader.Take("<U") ? reader.Hex(6) : std::nullopt;
        if (!unicode || !reader.Take(">")) {
            reader.Reset(mark);
            return fail(QuotedForMessage(reader.Word()) + " is no mapping; expected a line such as <U0041> \\xC1 |0, or END CHARMAP");
        }
        // Six hex digits reach FFFFFF, so the range needs a check of its own.
        if (*unicode > 0x10FFFF) {
            reader.Reset(mark);
            return fail(QuotedForMessage(reader.Word()) + " is beyond Unicode (U+10FFFF)");
        }
        if (reader.Take("<") || reader.Take("+<"))
            return fail("a sequence of characters; only one character a line is read");
        reader.SkipBlanks();
        mark = reader.Mark();
        // Two digits at most keep the value within 0-FF, so it can index the 256-entry arrays
        // below.
        const std::optional<unsigned> byte = reader.Take("\\x") ? reader.Hex(2) : std::nullopt;
        if (!byte) {
            reader.Reset(mark);
            return fail(QuotedForMessage(reader.Word()) + " is no byte; expected one such as \\xC1");
        }
        if (reader.Take("\\x"))
            return fail("a sequence of bytes; only single-byte code pages are read");
        reader.SkipBlanks();
        mark = reader.Mark();
        // Without a mark a mapping goes both ways, as for ICU.
        unsigned precision = 0;
        if (!reader.AtEnd()) {
            // One digit is read: A is 10 and refused here, while the 0 of |10 is left over and
            // refused by the check after this block.
            const std::optional<unsigned> given = reader.Take("|") ? reader.Hex(1) : std::nullopt;
            if (!given || *given > 4) {
                reader.Reset(mark);
                return fail(QuotedForMessage(reader.Word()) + "; expected |0 (both ways), |1 (from Unicode, a fallback), "
                                                              "|2 (to the second substitute), |3 (to Unicode only) or "
                                                              "|4 (from Unicode only)");
            }
            precision = *given;
        }
        if (!reader.AtEnd())
            return fail(QuotedForMessage(reader.Word()) + " after the mapping; expected the end of the line");

        const char32_t c = static_cast<char32_t>(*unicode);
        const int b = static_cast<int>(*byte);
        const std::string where = fileName + ": line " + std::to_string(lineNumber) + ": ";
        // |0 fills both directions, |3 only this one, |1 and |4 only the one below. A |2 line is
        // checked for its form and then adds nothing.
        if (precision == 0 || precision == 3) {
            if (toUnicodeLine[b] != 0) {
                error = where + "\\x" + HexByte(b) + " goes to Unicode already on line " +
                        std::to_string(toUnicodeLine[b]) + "; expected each byte once with |0 or |3";
                return false;
            }
            toUnicodeLine[b] = lineNumber;
            file.bytes.characters[b] = c;
            file.bytes.roundTrip[b] = precision == 0;
        }
        if (precision == 0 || precision == 1 || precision == 4) {
            if (const auto [at, added] = fromUnicodeLine.emplace(c, lineNumber); !added) {
                error = where + unicodeName(c) + " comes from Unicode already on line " + std::to_string(at->second) +
                        "; expected each character once with |0, |1 or |4";
                return false;
            }
            file.byteOfCharacter[c] = b;
        }
    }
    if (part != Part::End) {
        error = fileName + ": line " + std::to_string(lineNumber) + ": the file ends " +
                (part == Part::Header ? "before CHARMAP" : "without END CHARMAP") +
                "; expected a CHARMAP of <Uxxxx> \\xNN |n lines ending in END CHARMAP";
        return false;
    }
    // Whether enough bytes and characters were mapped is not checked here; that is left to the
    // pairing.
    return PairFromCharacterSetFile(file, baseCharSet, fileName, result, error);
}

} // namespace exchange
