/*
 * Compares a pair entry by entry with a reference, and checks one table of a pair against its
 * opposite. Both walks take the codes 0 to 255 in ascending order and return a new list, empty
 * when nothing is found.
 */
#include "standards/table_differences.h"

namespace standards {

std::vector<TableDifference> ListDifferences(const TablePair& pair, const TablePair& reference) {
    std::vector<TableDifference> differences;
    for (const TableDirection direction : {TableDirection::EbcdicToAnsi, TableDirection::AnsiToEbcdic}) {
        for (int code = 0; code < 256; ++code) {
            const int at = PairIndex(direction, code);
            if (pair[at] != reference[at])
                differences.push_back({direction, static_cast<unsigned char>(code), pair[at], reference[at]});
        }
    }
    return differences;
}

std::vector<RoundTripFault> ListRoundTripFaults(const TablePair& pair, TableDirection direction) {
    const bool ebcdicToAnsi = direction == TableDirection::EbcdicToAnsi;
    // Both pointers lead into the caller's pair, and the halves swap with the direction: for
    // AnsiToEbcdic, shown begins at kAnsiToEbcdicOffset and opposite at byte 0.
    const unsigned char* shown = pair.data() + (ebcdicToAnsi ? 0 : kAnsiToEbcdicOffset);
    const unsigned char* opposite = pair.data() + (ebcdicToAnsi ? kAnsiToEbcdicOffset : 0);
    std::vector<RoundTripFault> faults;
    for (int code = 0; code < 256; ++code) {
        const unsigned char mapped = shown[code];
        if (mapped == 0 || (ebcdicToAnsi && (mapped == 0x20 || mapped == 0x2D)))
            continue;
        if (opposite[mapped] != code)
            faults.push_back({static_cast<unsigned char>(code), mapped, opposite[mapped]});
    }
    return faults;
}

} // namespace standards
