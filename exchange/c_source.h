#pragma once
// C source as Cartela writes it: a header with the two tables as static arrays for programs
// that embed them, or a source file that defines them with the header that declares them,
// for programs that link them.

#include "exchange/table_pair.h"

#include <string>

namespace exchange {

enum class CSourceForm {
    StaticHeader,  ///< static arrays, for one program's own source
    Definitions,   ///< the arrays defined, including the header that declares them
    Declarations,  ///< that header: the arrays declared extern
};

/// `ebcdic_to_ansi` and `ansi_to_ebcdic`, 16 entries a line with the index of the first in a
/// comment, the code page named in the header comment. Definitions include `headerName`.
std::string FormatCSource(const TablePair& pair, const TableSource& source,
                          CSourceForm form = CSourceForm::StaticHeader, const std::string& headerName = {});

} // namespace exchange
