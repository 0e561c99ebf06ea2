/*
 * Builds a full table pair from its first half, counts differences between two pairs, and renders
 * bytes and text for messages. PairFromFirstTable inverts the table only after proving that no
 * entry repeats, and uses HexByte to name the repeated ones; a refused table leaves the pair as it
 * was. The functions keep no state.
 */
#include "exchange/table_pair.h"

#include <vector>

namespace exchange {

namespace {
// A message lists this many duplicated entries, then how many more there are.
constexpr std::size_t kListedDuplicates = 8;
} // namespace

bool PairFromFirstTable(const unsigned char* ebcdicToAnsi, TablePair& pair, std::string& why) {
    // Collects, for each ANSI value, the EBCDIC codes that lead to it. With 256 codes over 256
    // values, no list longer than one means each list holds exactly one code, which makes the
    // inverse complete.
    std::array<std::vector<int>, kTableBytes> codesOf;
    for (int code = 0; code < kTableBytes; ++code)
        codesOf[ebcdicToAnsi[code]].push_back(code);

    std::vector<std::string> duplicates;
    for (int entry = 0; entry < kTableBytes; ++entry) {
        const std::vector<int>& codes = codesOf[entry];
        if (codes.size() < 2)
            continue;
        std::string text = "entry " + HexByte(entry) + " at codes ";
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (i > 0)
                text += i + 1 == codes.size() ? " and " : ", ";
            text += HexByte(codes[i]);
        }
        duplicates.push_back(text);
    }
    if (!duplicates.empty()) {
        why = "256 bytes hold the EBCDIC to ANSI table only, and it gives some entries more than "
              "once, so it has no inverse for the ANSI to EBCDIC table: ";
        for (std::size_t i = 0; i < duplicates.size() && i < kListedDuplicates; ++i)
            why += (i > 0 ? "; " : "") + duplicates[i];
        if (duplicates.size() > kListedDuplicates)
            why += "; and " + std::to_string(duplicates.size() - kListedDuplicates) + " more";
        why += " (give all 512 bytes of the pair)";
        return false;
    }
    for (int code = 0; code < kTableBytes; ++code) {
        pair[code] = ebcdicToAnsi[code];
        // If code C1 holds 41, pair[0xC1] becomes 41 and pair[256 + 0x41] becomes C1.
        pair[kTableBytes + ebcdicToAnsi[code]] = static_cast<unsigned char>(code);
    }
    return true;
}

int CountChangedEntries(const TablePair& before, const TablePair& after) {
    int changed = 0;
    for (int i = 0; i < kPairBytes; ++i)
        changed += before[i] != after[i];
    return changed;
}

std::string HexByte(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    // The masks keep the low eight bits, so 0x1C1 gives "C1".
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

std::string QuotedForMessage(const std::string& text, std::size_t limit) {
    std::string quoted = "\"";
    // The limit counts input bytes, not output: one unprintable byte adds four characters.
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F)
            quoted += static_cast<char>(c);
        else
            quoted += "\\x" + HexByte(c);
    }
    if (text.size() > limit)
        quoted += "...";
    return quoted + "\"";
}

} // namespace exchange
