#pragma once
// The round-trip check of a pair: the codes of one table whose translation the other table
// does not bring back to them.

#include "standards/table_differences.h"

#include <vector>

namespace standards {

/// A code whose translation does not come back to it.
struct RoundTripFault {
    unsigned char code;
    unsigned char mapped;
    unsigned char mappedBack;
    bool operator==(const RoundTripFault&) const = default;
};

/// Every code of the table of `direction`, in ascending order, that the opposite table does
/// not map back. A code mapped to 0 is left out, and in the EBCDIC-to-ANSI table one mapped
/// to a blank or a hyphen too: many codes stand for those where ANSI has no own character.
std::vector<RoundTripFault> RoundTripFaults(const TablePair& pair, TableDirection direction);

} // namespace standards
