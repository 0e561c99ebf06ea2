#pragma once
// The one place where cartela-tool reaches the standard definitions of IBM's code pages
// (reference pairs built from ICU's converters).

#include "exchange/table_pair.h"

#include <string>

namespace tool {

/// The reference pair of `standard` (such as ibm-37) with its ANSI side in `baseCharSet`.
/// False with `why` when there is none; the reference definitions are not part of this
/// build yet, so every request answers that they are not available.
bool ReferencePair(const std::string& standard, int baseCharSet, exchange::TablePair& pair, std::string& why);

} // namespace tool
