#pragma once
// The pair of 256-byte tables of a code page, as the store keeps it and every layer passes it.

#include "platform/table_sizes.h"

#include <array>

namespace standards {

/// A table pair in the stored order: bytes 0-255 give the ANSI code of each EBCDIC code,
/// bytes 256-511 the EBCDIC code of each ANSI code.
using TablePair = std::array<unsigned char, kPairBytes>;
inline constexpr int kAnsiToEbcdicOffset = kTableBytes;

} // namespace standards
