/*
 * Turns a pair of tables into raw file bytes and back; the length of the data alone decides
 * whether it is read as a pair or as one table.
 */
#include "exchange/binary_table.h"

#include <algorithm>

namespace exchange {

std::string FormatBinaryTable(const TablePair& pair) {
    // The explicit length keeps zero bytes in the table from ending the string.
    return std::string(reinterpret_cast<const char*>(pair.data()), pair.size());
}

bool ParseBinaryTable(const std::string& data, const std::string& fileName, TablePair& pair,
                      std::string& error) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    if (data.size() == kPairBytes) {
        std::copy(bytes, bytes + kPairBytes, pair.begin());
        return true;
    }
    if (data.size() != kTableBytes) {
        error = fileName + ": " + (data.empty() ? "the file is empty" : std::to_string(data.size()) + " bytes") +
                "; a binary table file holds 512 bytes (the pair) or 256 (one table)";
        // pair is left untouched on this path.
        return false;
    }
    pair = PairFromFirstTable(bytes);
    return true;
}

} // namespace exchange
