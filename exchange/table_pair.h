#pragma once
// What every table file format shares: the pair as it crosses a boundary, what a file says
// about the code page it came from, and the making of a pair from one table.

#include "standards/table_pair.h"

namespace standards {
struct CharacterSetFile;
}

#include <string>

namespace exchange {

/// Bytes 0-255: ANSI code of each EBCDIC code; 256-511: EBCDIC code of each ANSI code.
using TablePair = standards::TablePair;
static_assert(std::tuple_size_v<TablePair> == kPairBytes);

/// The code page a pair belongs to, for the header of a written file and for reading the
/// ANSI side of a .ucm file.
struct TableSource {
    std::string displayName;
    int codePageNumber = 0;
    int baseCharSet = 0;
};

/// The pair whose first table is `ebcdicToAnsi` and whose second is built from it as GnuCOBOL
/// builds it from a one-table file: each ANSI code gets the EBCDIC code that gives it, the
/// higher one where two do, and 00 where none does. For a permutation that is its inverse.
TablePair PairFromFirstTable(const unsigned char* ebcdicToAnsi);

/// The pair of a character set file read by a format's parser, paired as a standard
/// definition is (standards::PairCharacterSetFile); false with `error` naming `fileName`
/// when it cannot be paired.
bool PairFromCharacterSetFile(const standards::CharacterSetFile& file, int baseCharSet, const std::string& fileName,
                              TablePair& pair, std::string& error);

/// How many entries the round-trip check lists in both tables together
/// (standards::RoundTripFaults). 0 for a pair of inverse tables.
int CountOneWayEntries(const TablePair& pair);

/// How many of the 512 entries differ.
int CountChangedEntries(const TablePair& before, const TablePair& after);

/// Two upper-case hex digits.
std::string HexByte(unsigned value);

/// `text` as a message may quote it: printable ASCII as it stands, other bytes as \xNN, at
/// most `limit` characters of the original.
std::string QuotedForMessage(const std::string& text, std::size_t limit = 20);

} // namespace exchange
