/*
 * Pulls one or two tables of 256 bytes out of C source without compiling it. ParseCSource breaks
 * the text into tokens, gathers brace groups from them, keeps those with exactly 256 byte
 * constants, and settles which is the EBCDIC to ANSI table before filling the pair. A group that
 * fails carries its reason along, so the error message can give it when no table is found. pair is
 * written only after the last check has passed.
 */
#include "exchange/c_arrays.h"

#include "platform/hex_entry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>

namespace exchange {

namespace {

// The text of a string or character literal keeps its quotes, so a brace or comma inside a literal
// never equals the bare punctuation that arrays() looks for.
struct Token {
    enum Kind { Number, Name, Punctuation, Other } kind = Other;
    std::string text;
    long long value = -1;  // a Number's value, -1 when it is no valid constant
    int line = 0;
};

// The value of a character constant's body ('A', '\n', '\x41', '\101'); -1 when unknown.
long long characterValue(const std::string& body) {
    // Without the cast, a byte above 7F would come out negative where char is signed.
    if (body.size() == 1 && body[0] != '\\')
        return static_cast<unsigned char>(body[0]);
    if (body.size() < 2 || body[0] != '\\')
        return -1;
    static const std::string simple = "abfnrtv\\'\"?";
    // Each value stands at the index of its letter in simple: n is at index 3, which gives 10.
    static const char values[] = {7, 8, 12, 10, 13, 9, 11, '\\', '\'', '"', '?'};
    if (body.size() == 2)
        if (const std::size_t at = simple.find(body[1]); at != std::string::npos)
            return values[at];
    // What is left is read as hex after \x, else as octal; \0 comes here too, since 0 is not in
    // simple. \101 gives (1*8+0)*8+1 = 65, while \777 gives 511, which arrays() reports as more
    // than a byte.
    const bool hex = body[1] == 'x';
    const std::string digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > (hex ? 2u : 3u))
        return -1;
    long long value = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= (hex ? 16 : 8))
            return -1;
        value = value * (hex ? 16 : 8) + digit;
    }
    return value;
}

// A C integer constant: 0x41, 65, 0101, with u/l suffixes; -1 when it is none.
long long integerValue(std::string text) {
    // Neither u nor l is a hex digit, so this takes nothing from the number itself: 0x41UL becomes
    // 0x41.
    while (!text.empty() && std::strchr("uUlL", text.back()))
        text.pop_back();
    if (text.empty())
        return -1;
    int base = 10;
    std::size_t start = 0;
    // A lone 0 misses both tests and is read as decimal; 0x without digits falls to octal, where
    // the x is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        start = 1;
    }
    long long value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        // The bound is tested before the multiplication, so value stays below 2^28 however many
        // digits follow.
        if (digit >= base || value > 0xFFFFFF)
            return -1;
        value = value * base + digit;
    }
    return value;
}

std::vector<Token> tokens(const std::string& text) {
    std::vector<Token> list;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // An unclosed comment runs to the end of the text. Line ends inside a comment are
            // counted, so that later tokens keep their line numbers.
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; ++i)
                line += text[i] == '\n';
            continue;
        }
        // Preprocessor lines, continued with a backslash, are no part of any array.
        if (c == '#' && lineStart) {
            while (i < text.size() && text[i] != '\n') {
                // Steps over the line end after a backslash, which would otherwise end the
                // directive and let its continuation be read as code.
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        Token token;
        token.line = line;
        const std::size_t start = i;
        if (c == '"' || c == '\'') {
            ++i;
            // A backslash takes the next character with it, so an escaped quote does not close the
            // literal. That step can carry i past the end, hence the std::min below.
            while (i < text.size() && text[i] != c && text[i] != '\n')
                i += text[i] == '\\' ? 2 : 1;
            i = std::min(i + 1, text.size());
            token.text = text.substr(start, i - start);
            if (c == '\'' && token.text.size() >= 3 && token.text.back() == '\'') {
                token.kind = Token::Number;
                token.value = characterValue(token.text.substr(1, token.text.size() - 2));
            }
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            // Numbers and names run over the same characters, so 0x41u is one token; the first
            // character decides which of the two it is.
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            token.text = text.substr(start, i - start);
            token.kind = std::isdigit(static_cast<unsigned char>(c)) ? Token::Number : Token::Name;
            if (token.kind == Token::Number)
                token.value = integerValue(token.text);
        } else {
            // Each mark is a token by itself: -1 becomes a minus and a 1, and the minus is what
            // keeps its group from being a table.
            ++i;
            token.text = std::string(1, c);
            token.kind = Token::Punctuation;
        }
        list.push_back(token);
    }
    return list;
}

struct Array {
    std::string name;  // empty for an array without one
    int line = 0;
    // In source order, with nested braces flattened. Elements that C would fill with zeros are not
    // added.
    std::vector<unsigned char> values;
    std::string fault;  // why the braces hold no array of bytes
};

std::string arrayLabel(const Array& array) {
    return array.name.empty() ? "the array at line " + std::to_string(array.line) : array.name;
}

// Every initializer and every brace group of constants alone: the values it holds, or why
// they are not bytes. The name is the one before the declaration's first "[".
std::vector<Array> arrays(const std::vector<Token>& list) {
    std::vector<Array> found;
    std::string name;
    bool afterEquals = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Token& t = list[i];
        // The first name before a bracket holds until it is cleared, so a name used inside the
        // brackets cannot replace it.
        if (t.kind == Token::Name && i + 1 < list.size() && list[i + 1].text == "[" && name.empty())
            name = t.text;
        if (t.text == ";" || t.text == "}") {
            name.clear();
            afterEquals = false;
        }
        if (t.text == "=")
            afterEquals = true;
        if (t.text != "{")
            continue;
        Array array;
        array.name = afterEquals ? name : "";
        array.line = t.line;
        // Counting depth lets a table be laid out in rows: 16 inner groups of 16 constants give
        // 256 values.
        int depth = 0;
        std::size_t j = i;
        for (; j < list.size(); ++j) {
            const Token& u = list[j];
            if (u.text == "{") {
                ++depth;
            } else if (u.text == "}") {
                if (--depth == 0)
                    break;
            } else if (u.kind == Token::Number && u.value >= 0 && u.value <= 255) {
                array.values.push_back(static_cast<unsigned char>(u.value));
            } else if (u.text != "," && array.fault.empty()) {
                array.fault = "line " + std::to_string(u.line) + ": " + QuotedForMessage(u.text) +
                              (u.kind == Token::Number && u.value > 255 ? " is more than a byte (FF)"
                                                                        : " is no byte constant");
            }
        }
        // An initializer after "=" is reported whatever it holds; other braces that hold more
        // than constants are code or a structure, searched for the arrays inside them.
        const bool isArray = afterEquals || array.fault.empty();
        if (isArray) {
            found.push_back(array);
            // j stands on the closing brace, or at the end of the list when there is none. For a
            // rejected group i stays on the opening brace, so the next rounds look at what is
            // inside.
            i = j;
        }
        // The jump passes over the closing brace that would have cleared these. In a[] = {...},
        // b[] = {...} the second array could not take its own name otherwise.
        name.clear();
        afterEquals = false;
    }
    return found;
}

} // namespace

std::optional<bool> DirectionOfName(const std::string& name) {
    std::string lower;
    for (const char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::string ebcdic = "(e|ebc|ebcdic)", ansi = "(a|asc|ascii|ansi)", to = "_?(2|to)_?";
    // The match must be bounded by a non-letter or an end of the name, so that data2e is not taken
    // for a2e. Digits and underscores count as bounds: tab_e2a matches.
    static const std::regex toAnsi("(^|[^a-z])" + ebcdic + to + ansi + "([^a-z]|$)");
    static const std::regex toEbcdic("(^|[^a-z])" + ansi + to + ebcdic + "([^a-z]|$)");
    if (std::regex_search(lower, toAnsi))
        return true;
    if (std::regex_search(lower, toEbcdic))
        return false;
    return std::nullopt;
}

bool ParseCSource(const std::string& text, const std::string& fileName, const CSourceChoice& choice,
                  TablePair& pair, std::string& error) {
    const std::vector<Array> all = arrays(tokens(text));
    // These point into all, which must stay unchanged until the function returns.
    std::vector<const Array*> tables;
    for (const Array& array : all)
        if (array.fault.empty() && array.values.size() == kTableBytes)
            tables.push_back(&array);
    auto names = [&] {
        std::string list;
        for (const Array* array : tables)
            list += (list.empty() ? "" : ", ") + arrayLabel(*array);
        return list;
    };

    std::vector<const Array*> picked;
    if (!choice.arrays.empty()) {
        for (const std::string& wanted : choice.arrays) {
            const Array* match = nullptr;
            // Of several tables with the same name the last is taken. picked follows the order of
            // choice.arrays, not that of the source, and "first" below refers to that order.
            for (const Array* array : tables)
                if (array->name == wanted)
                    match = array;
            if (!match) {
                error = fileName + ": no array of 256 byte values named " + QuotedForMessage(wanted, 60) + "; " +
                        (tables.empty() ? "the file has none" : "the file has " + names());
                return false;
            }
            picked.push_back(match);
        }
    } else if (tables.size() > 2) {
        error = fileName + ": " + std::to_string(tables.size()) + " arrays of 256 byte values (" + names() +
                "); name the one or two to read (--array NAME)";
        return false;
    } else {
        picked = tables;
    }
    if (picked.empty()) {
        std::string seen;
        // Gives each group's count or fault, so an array of 255 values shows why it was passed
        // over.
        for (const Array& array : all)
            seen += (seen.empty() ? "" : "; ") + arrayLabel(array) +
                    (array.fault.empty() ? ": " + std::to_string(array.values.size()) + " values" : ": " + array.fault);
        error = fileName + ": no array of 256 byte values" + (seen.empty() ? std::string() : " (found " + seen + ")");
        return false;
    }
    // Only named arrays can get here, since without a choice more than two tables have already
    // failed.
    if (picked.size() > 2) {
        error = fileName + ": " + std::to_string(picked.size()) + " arrays named; a pair has two tables";
        return false;
    }

    // An explicit direction settles the matter, and the names are then not consulted.
    std::optional<bool> firstIsEbcdicToAnsi = choice.firstIsEbcdicToAnsi;
    if (!firstIsEbcdicToAnsi) {
        firstIsEbcdicToAnsi = DirectionOfName(picked[0]->name);
        if (picked.size() == 2) {
            const std::optional<bool> second = DirectionOfName(picked[1]->name);
            if (firstIsEbcdicToAnsi && second && *firstIsEbcdicToAnsi == *second) {
                error = fileName + ": " + arrayLabel(*picked[0]) + " and " + arrayLabel(*picked[1]) +
                        " are both named for the " + (*second ? "EBCDIC to ANSI" : "ANSI to EBCDIC") +
                        " table; give the direction of the first (--direction e2a or a2e)";
                return false;
            }
            // One telling name is enough: with tab1 and a2e the second is ANSI to EBCDIC, so the
            // first must be EBCDIC to ANSI.
            if (!firstIsEbcdicToAnsi && second)
                firstIsEbcdicToAnsi = !*second;
        }
    }
    const bool ebcdicFirst = firstIsEbcdicToAnsi.value_or(true);
    if (picked.size() == 1) {
        pair = PairFromFirstTable(picked[0]->values.data());
        // The array was taken as the EBCDIC to ANSI half. Rotating by one table swaps the halves,
        // so the array read ends up second and the one built from it first.
        if (!ebcdicFirst)
            std::rotate(pair.begin(), pair.begin() + kTableBytes, pair.end());
        return true;
    }
    const Array* ebcdicToAnsi = ebcdicFirst ? picked[0] : picked[1];
    const Array* ansiToEbcdic = ebcdicFirst ? picked[1] : picked[0];
    // The pair holds EBCDIC to ANSI first, whichever order the source had. Both arrays passed the
    // test for exactly 256 values, so each copy fills its half and no more.
    std::copy(ebcdicToAnsi->values.begin(), ebcdicToAnsi->values.end(), pair.begin());
    std::copy(ansiToEbcdic->values.begin(), ansiToEbcdic->values.end(), pair.begin() + kTableBytes);
    return true;
}

} // namespace exchange
