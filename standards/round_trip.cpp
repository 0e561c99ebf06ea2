/*
 * Sends each code of one table through the pair and back through the opposite table, and collects
 * the codes that come back as another value.
 */
#include "standards/round_trip.h"

namespace standards {

std::vector<RoundTripFault> RoundTripFaults(const TablePair& pair, TableDirection direction) {
    const TableDirection opposite =
        direction == TableDirection::EbcdicToAnsi ? TableDirection::AnsiToEbcdic : TableDirection::EbcdicToAnsi;
    std::vector<RoundTripFault> faults;
    for (int code = 0; code < kTableBytes; ++code) {
        const unsigned char mapped = pair[PairIndex(direction, code)];
        if (mapped == 0 || (direction == TableDirection::EbcdicToAnsi && (mapped == 0x20 || mapped == 0x2D)))
            continue;
        // mapped is itself a code of the opposite table, so it selects the entry in that half.
        const unsigned char back = pair[PairIndex(opposite, mapped)];
        if (back != code)
            faults.push_back({static_cast<unsigned char>(code), mapped, back});
    }
    return faults;
}

} // namespace standards
