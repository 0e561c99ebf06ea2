#pragma once
// ICU's .ucm text for a single-byte code page: the header ICU's makeconv needs and a
// CHARMAP of <Uxxxx> \xNN |n lines. The EBCDIC side is the byte; the ANSI side is mapped to
// Unicode through the code page's base character set. |0 marks a byte whose translation
// comes back to it, |3 a byte whose ANSI code goes elsewhere (to Unicode only), |1 an ANSI
// code whose EBCDIC code does not come back to it (from Unicode only).

#include "exchange/table_pair.h"

#include <string>

namespace exchange {

/// <code_set_name> is `converterName` (else one made from the display name), <icu:charsetFamily>
/// EBCDIC. False with `error` when the base character set has no ICU converter, or an ANSI
/// code of it has no character of its own.
bool FormatUcm(const TablePair& pair, const TableSource& source, std::string& text, std::string& error,
               const std::string& converterName = {});

/// Reads a single-byte .ucm, what FormatUcm writes or ICU's own, with the ANSI side through
/// `baseCharSet` (standards::PairCharacterSetFile). A multi-byte table, a sequence of bytes
/// or characters, or a byte or character mapped twice is an error naming `fileName` and the
/// line.
bool ParseUcm(const std::string& text, const std::string& fileName, int baseCharSet, TablePair& pair,
              std::string& error);

} // namespace exchange
