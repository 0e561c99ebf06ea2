#pragma once
// C source (export only): a header with the two tables as static arrays for programs that
// embed them.

#include "exchange/table_pair.h"

#include <string>

namespace exchange {

/// `ebcdic_to_ansi` and `ansi_to_ebcdic`, 16 entries a line with the index of the first in a
/// comment, the code page named in the header comment.
std::string FormatCSource(const TablePair& pair, const TableSource& source);

} // namespace exchange
