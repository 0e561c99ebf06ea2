#pragma once
// Binary table file: the pair as 512 raw bytes, or 256 bytes of the EBCDIC to ANSI table
// from which the other is built (PairFromFirstTable).

#include "exchange/table_pair.h"

#include <string>

namespace exchange {

std::string FormatBinaryTable(const TablePair& pair);

/// False with `error` naming `fileName` when `data` is neither 512 nor 256 bytes.
bool ParseBinaryTable(const std::string& data, const std::string& fileName, TablePair& pair,
                      std::string& error);

} // namespace exchange
