#pragma once
// glibc's character maps (/usr/share/i18n/charmaps, POSIX localedef format): <Uxxxx> /xNN
// lines between CHARMAP and END CHARMAP, the comment and escape characters as the header
// sets them. A single-byte EBCDIC map becomes a pair by the rule of the standard definitions.

#include "exchange/table_pair.h"

#include <string>

namespace exchange {

/// Reads `text` (already uncompressed) with the ANSI side in `baseCharSet`. False with
/// `error` naming `fileName`, the line and the reason; `pair` is then unchanged.
bool ParseCharmap(const std::string& text, const std::string& fileName, int baseCharSet, TablePair& pair,
                  std::string& error);

} // namespace exchange
