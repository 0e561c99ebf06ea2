#pragma once
// Reading and writing table files in each format: the format from a name or an extension,
// the checks every file gets before its reader sees it, and the atomic write.

#include "exchange/table_pair.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

enum class TableFormat { HexText, Ucm, Binary, CSource };

/// The formats, in the order they are offered.
const std::vector<TableFormat>& AllFormats();
/// The short name the command line uses: ttbl, ucm, bin, c.
std::string FormatName(TableFormat format);
/// The format of a short name; nullopt when there is none.
std::optional<TableFormat> FormatFromName(const std::string& name);
/// The extension files of the format get, without the dot: ttbl, ucm, bin, h.
std::string FormatExtension(TableFormat format);
/// The format that the file name's extension stands for (.ttbl, .ucm, .bin, .h or .c);
/// nullopt for any other.
std::optional<TableFormat> FormatFromFileName(const std::string& path);
/// What the format is, for a file dialog's filter and for help texts.
std::string FormatDescription(TableFormat format);
/// Every format but C source can be read back.
bool CanRead(TableFormat format);

/// Reads the file at `path` in `format`. The ANSI side of a .ucm file goes through
/// `target`'s base character set. False with `error` naming the file, the line and the
/// column where they apply; `pair` is then unchanged.
bool ReadTableFile(const std::string& path, TableFormat format, const TableSource& target, TablePair& pair,
                   std::string& error);

/// Writes the pair in `format`, replacing the file at `path` atomically. False with `error`
/// naming the file and the reason; an existing file is then unchanged.
bool WriteTableFile(const std::string& path, TableFormat format, const TablePair& pair, const TableSource& source,
                    std::string& error);

} // namespace exchange
