#pragma once
// Reading the tables out of C source: the arrays of 256 byte values that programs embed
// (ebc2asc[256], asctoebc[] ...), in any layout, with hex, decimal, octal and character
// constants and comments. Which array is which table follows from its name where the name
// says it (e2a, ebc2asc, ebcdic_to_ascii, atoe ...), else from the choice, else the first is
// EBCDIC to ANSI as in the other formats.

#include "exchange/table_pair.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct CSourceChoice {
    /// The names of the one or two arrays to read; empty: the file's only one or two.
    std::vector<std::string> arrays;
    /// Whether the first array read is the EBCDIC to ANSI table; nullopt: from the names.
    std::optional<bool> firstIsEbcdicToAnsi;
};

/// Which table a name says an array is: true for EBCDIC to ANSI, false for the other,
/// nullopt when the name does not say.
std::optional<bool> DirectionOfName(const std::string& name);

/// Reads the pair from C source text. One array gives the other table as a one-table file
/// does (PairFromFirstTable). False with `error` naming `fileName` and the reason: no array
/// of 256 values (with what was found), more than two without a choice (with their names),
/// a chosen name that is not there.
bool ParseCSource(const std::string& text, const std::string& fileName, const CSourceChoice& choice,
                  TablePair& pair, std::string& error);

} // namespace exchange
