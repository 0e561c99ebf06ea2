/*
 * Holds what the table formats share: making a pair from a character set or from one table,
 * counting differences, and text for messages. A pair is one array with EBCDIC to ANSI in the
 * first kTableBytes entries and ANSI to EBCDIC after them.
 */
#include "exchange/table_pair.h"

#include "standards/reference_pair.h"
#include "standards/round_trip.h"

namespace exchange {

bool PairFromCharacterSetFile(const standards::CharacterSetFile& file, int baseCharSet, const std::string& fileName,
                              TablePair& pair, std::string& error) {
    const standards::ReferenceResult read = standards::PairCharacterSetFile(file, baseCharSet);
    if (!read.reference) {
        error = fileName + ": cannot be read: " + standards::DescribeProblem(read);
        return false;
    }
    pair = read.reference->pair;
    return true;
}

// Inverts while copying: if C1 gives 41, pair[256 + 0x41] becomes C1. Where two codes give the
// same ANSI code, the higher one wins, and ANSI codes that no entry gives stay 0.
TablePair PairFromFirstTable(const unsigned char* ebcdicToAnsi) {
    TablePair pair{};
    for (int code = 0; code < kTableBytes; ++code) {
        pair[code] = ebcdicToAnsi[code];
        pair[kTableBytes + ebcdicToAnsi[code]] = static_cast<unsigned char>(code);
    }
    return pair;
}

int CountOneWayEntries(const TablePair& pair) {
    return static_cast<int>(standards::RoundTripFaults(pair, standards::TableDirection::EbcdicToAnsi).size() +
                            standards::RoundTripFaults(pair, standards::TableDirection::AnsiToEbcdic).size());
}

// Compares both halves, so a character moved in both directions counts in each.
int CountChangedEntries(const TablePair& before, const TablePair& after) {
    int changed = 0;
    for (int i = 0; i < kPairBytes; ++i)
        changed += before[i] != after[i];
    return changed;
}

std::string HexByte(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    // Uses the low eight bits: 0x1C1 gives C1.
    return {digits[(value >> 4) & 0xF], digits[value & 0xF]};
}

std::string QuotedForMessage(const std::string& text, std::size_t limit) {
    std::string quoted = "\"";
    // `limit` counts bytes of the input, not of the result, where a tab takes four characters as
    // \x09.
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
