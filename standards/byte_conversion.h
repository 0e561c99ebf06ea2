#pragma once
// Data through one table of a pair: the single path every conversion takes.

#include "platform/table_sizes.h"

#include <cstddef>

namespace standards {

/// Writes table[in[i]] to out[i] for each of the count bytes; in and out may be the same buffer.
void ConvertBytes(const unsigned char (&table)[kTableBytes], const unsigned char* in,
                  unsigned char* out, std::size_t count);

/// The same for a table given by its first byte (one half of a TablePair, say).
void ConvertBytes(const unsigned char* table, const unsigned char* in, unsigned char* out,
                  std::size_t count);

} // namespace standards
