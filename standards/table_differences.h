#pragma once
// The entries in which a table pair differs from a reference pair, and those whose
// translation does not come back.

#include "standards/reference_pair.h"

#include <vector>

namespace standards {

enum class TableDirection { EbcdicToAnsi, AnsiToEbcdic };

struct TableDifference {
    TableDirection direction = TableDirection::EbcdicToAnsi;
    /// The code of the table: an EBCDIC code in the EBCDIC-to-ANSI table, else an ANSI code.
    unsigned char code = 0;
    unsigned char entry = 0;
    unsigned char referenceEntry = 0;
    bool operator==(const TableDifference&) const = default;
};

/// Every entry of `pair` that differs from `reference`: the EBCDIC-to-ANSI table first, each
/// table in ascending order of its codes.
std::vector<TableDifference> ListDifferences(const TablePair& pair, const TablePair& reference);

/// A code whose translation does not come back to it: the table's entry at the code
/// (mapped), and the opposite table's entry at that (mapped back).
struct RoundTripFault {
    unsigned char code = 0;
    unsigned char mapped = 0;
    unsigned char mappedBack = 0;
};

/// The round-trip check of one table of `pair`, in ascending code order: every code whose
/// mapped-back value differs from it, except where the entry is 00, and in the EBCDIC to
/// ANSI table where it is 20 or 2D (space and hyphen, which many codes may stand for).
std::vector<RoundTripFault> ListRoundTripFaults(const TablePair& pair, TableDirection direction);

/// The index of an entry in the stored order of a pair.
inline int PairIndex(TableDirection direction, int code) {
    return (direction == TableDirection::AnsiToEbcdic ? kAnsiToEbcdicOffset : 0) + code;
}

} // namespace standards
