#pragma once
// Import and export of the open code page's pair, the same for the window and the tool.

#include "exchange/table_file.h"
#include "exchange/table_pair.h"

#include <optional>
#include <string>

class PCCartelaDoc;

namespace exchange {

/// Code page `position` as a file names it: its display name, and the host code page number
/// and base character set of its section of the relations file (0 where missing).
TableSource CodePageSource(const PCCartelaDoc& document, int position);
/// CodePageSource of the open code page.
TableSource OpenCodePageSource(const PCCartelaDoc& document);

/// The open code page's pair; nullopt while none is open.
std::optional<TablePair> OpenCodePagePair(const PCCartelaDoc& document);

/// Writes the open code page's pair, saved or not. False with `error` when none is open or
/// the file could not be written.
bool ExportOpenCodePage(const PCCartelaDoc& document, const std::string& path, TableFormat format,
                        std::string& error, const WriteChoices& choices = {});

/// Reads a file for the open code page (a .ucm through its base character set). The
/// document is not changed; ReplaceTables takes the pair in.
bool ReadForOpenCodePage(const PCCartelaDoc& document, const std::string& path, TableFormat format,
                         TablePair& pair, std::string& error, const CSourceChoice& arrays = {});

/// Replaces the open code page's tables with `pair` as one edit; false when none is open.
bool ImportIntoOpenCodePage(PCCartelaDoc& document, const TablePair& pair);

} // namespace exchange
