#pragma once
// The text form of a table pair in the demo installation (demo/tables/*.hex).
//
// Lines starting with '#' are comments and blank lines are skipped; the other lines are
// 32 rows of 16 two-digit hex bytes separated by blanks: 16 rows of the EBCDIC -> ANSI
// table, then 16 rows of the ANSI -> EBCDIC table, the order of a stored pair.

#include <array>
#include <string>
#include <vector>

/// A table pair with the comments of the file it came from.
struct HexTablePair {
    /// Bytes 0-255: ANSI code of each EBCDIC code; bytes 256-511: EBCDIC code of each ANSI code.
    std::array<unsigned char, 512> pair{};
    /// The comment lines in file order, without the '#' and the blanks after it.
    std::vector<std::string> comments;
};

/// Reads the file at `path`. False when it cannot be read or is not exactly 32 rows of 16
/// hex bytes; `error` then names the file and the line.
bool ReadHexTablePair(const std::string& path, HexTablePair& result, std::string& error);
