#pragma once
// The sizes of a code page's tables, for every layer from the interface link to the screen.

/// One table: an entry for each of the 256 codes.
inline constexpr int kTableBytes = 256;
/// A pair: the EBCDIC to ANSI table, then the ANSI to EBCDIC table.
inline constexpr int kPairBytes = 2 * kTableBytes;
