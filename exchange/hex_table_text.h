#pragma once
// Hex table text (.ttbl), the layout GnuCOBOL's runtime reads: 256 or 512 bytes of two hex
// digits each, with or without blanks or line ends between them, "#" where a byte could
// start a comment to the end of the line. The first 256 bytes are the EBCDIC to ANSI table,
// the optional second 256 the ANSI to EBCDIC table.

#include "exchange/table_pair.h"

#include <array>
#include <string>

namespace exchange {

/// Two commented 16 x 16 blocks, the code page named in the header comment.
std::string FormatHexTableText(const TablePair& pair, const TableSource& source);

/// Reads `text`; 256 bytes are completed as PairFromFirstTable does. False with `error` naming
/// `fileName`, the line and the column where the text is not in the format.
bool ParseHexTableText(const std::string& text, const std::string& fileName, TablePair& pair,
                       std::string& error);

/// One table as the 16 x 16 block of the hex table text, under the comment `title`.
std::string FormatHexTable(const unsigned char* table, const std::string& title);

/// Reads exactly 256 hex bytes in the hex table text's layout (blanks, line ends and
/// comments free) into `table`. False with `error` naming `sourceName` and the reason, with
/// `table` unchanged.
bool ParseHexTable(const std::string& text, const std::string& sourceName,
                   std::array<unsigned char, kTableBytes>& table, std::string& error);

} // namespace exchange
