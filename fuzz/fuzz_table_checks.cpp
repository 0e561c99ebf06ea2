// The table file readers on arbitrary input: a refused file names itself and leaves the pair
// alone; an accepted one reads back the same from what its format writes.

#include "fuzz/fuzz_checks.h"

#include "exchange/binary_table.h"
#include "exchange/c_arrays.h"
#include "exchange/c_source.h"
#include "exchange/charmap_file.h"
#include "exchange/hex_table_text.h"
#include "exchange/ucm_file.h"

namespace fuzz {

namespace {

using exchange::TablePair;

// Given to each parser as the file name; a refusal must begin with "input: ".
constexpr const char* kName = "input";
// FormatUcm and the parsers must use the same set, or characters would come back as other ANSI
// codes.
constexpr int kBaseCharSet = 819;

// The numbers 0 to 4 are shared with written() and with the names in CheckTableFile; a new format
// needs its place in all three and in the loop's limit.
bool parse(int format, const std::string& text, TablePair& pair, std::string& error) {
    switch (format) {
    case 0:
        return exchange::ParseHexTableText(text, kName, pair, error);
    case 1:
        return exchange::ParseBinaryTable(text, kName, pair, error);
    case 2:
        return exchange::ParseUcm(text, kName, kBaseCharSet, pair, error);
    case 3:
        return exchange::ParseCSource(text, kName, {}, pair, error);
    default:
        return exchange::ParseCharmap(text, kName, kBaseCharSet, pair, error);
    }
}

bool written(int format, const TablePair& pair, std::string& text, std::string& error) {
    const exchange::TableSource source{"Fuzz (37)", 37, kBaseCharSet};
    switch (format) {
    case 0:
        text = exchange::FormatHexTableText(pair, source);
        return true;
    case 1:
        text = exchange::FormatBinaryTable(pair);
        return true;
    case 2:
        return exchange::FormatUcm(pair, source, text, error);
    case 3:
        text = exchange::FormatCSource(pair, source);
        return true;
    default:
        // Character maps are read, never written: the .ucm of the pair must read back instead.
        return exchange::FormatUcm(pair, source, text, error);
    }
}

} // namespace

std::string CheckTableFile(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"ttbl", "bin", "ucm", "c", "charmap"};
    for (int format = 0; format < 5; ++format) {
        const std::string what = std::string(names[format]) + ": ";
        TablePair pair;
        // A known filling shows a parser that writes before it refuses: one entry other than A5
        // makes the pair differ from `untouched`.
        pair.fill(0xA5);
        const TablePair untouched = pair;
        std::string error;
        if (!parse(format, input, pair, error)) {
            // rfind from position 0 matches only at the start, so a name further on in the message
            // does not count.
            if (error.rfind(std::string(kName) + ": ", 0) != 0)
                return what + "the refusal does not name the file: " + error;
            if (pair != untouched)
                return what + "a refused file changed the pair";
            // A proper refusal is a pass, and the same input goes on to the next format.
            continue;
        }
        if (!error.empty())
            return what + "an accepted file left an error: " + error;
        std::string text;
        if (!written(format, pair, text, error))
            return what + "an accepted pair could not be written: " + error;
        // Starts as zeros rather than as a copy of `pair`, so a parser that accepts the text but
        // fills nothing in does not pass unnoticed for other pairs.
        TablePair back{};
        // For format 4 written() gives .ucm text, so it is read back as format 2.
        if (!parse(format == 4 ? 2 : format, text, back, error))
            return what + "what was written is refused: " + error;
        if (back != pair)
            return what + "what was written reads back another pair";
    }
    return {};
}

} // namespace fuzz
