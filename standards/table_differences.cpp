/*
 * Compares two table pairs code by code, through PairIndex for the place in the stored order, and
 * lists the entries that differ; equal pairs give an empty list.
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

} // namespace standards
