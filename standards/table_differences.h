#pragma once
// The entries in which a table pair differs from a reference pair.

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

/// The index of an entry in the stored order of a pair.
inline int PairIndex(TableDirection direction, int code) {
    return (direction == TableDirection::AnsiToEbcdic ? kAnsiToEbcdicOffset : 0) + code;
}

} // namespace standards
