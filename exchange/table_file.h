#pragma once
// Reading and writing table files in each format: the format from a name or an extension,
// the checks every file gets before its reader sees it, and the atomic write.

#include "exchange/c_arrays.h"
#include "exchange/table_pair.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

enum class TableFormat { HexText, Ucm, Binary, CSource, Charmap };

/// The formats, in the order they are offered.
const std::vector<TableFormat>& AllFormats();
/// The short name the command line uses: ttbl, ucm, bin, c, charmap.
std::string FormatName(TableFormat format);
/// The format of a short name; nullopt when there is none.
std::optional<TableFormat> FormatFromName(const std::string& name);
/// The extension files of the format get, without the dot: ttbl, ucm, bin, h, charmap.
std::string FormatExtension(TableFormat format);
/// The format that the file name's extension stands for (.ttbl, .ucm, .bin, .h, .c or
/// .charmap); a compressed file's (.gz) is that of the name without it, and a charmap
/// where that has no extension, as glibc names its maps (IBM037.gz). Nullopt for any other.
std::optional<TableFormat> FormatFromFileName(const std::string& path);
/// What the format is, for a file dialog's filter and for help texts.
std::string FormatDescription(TableFormat format);
/// Every format can be read; glibc's character maps are not written.
bool CanRead(TableFormat format);
bool CanWrite(TableFormat format);

/// Reads the file at `path` in `format`, uncompressing it first when it is gzip data. The
/// ANSI side of a .ucm file or a character map goes through `target`'s base character set;
/// `arrays` picks the arrays of C source. False with `error` naming the file, the line and
/// the column where they apply; `pair` is then unchanged.
bool ReadTableFile(const std::string& path, TableFormat format, const TableSource& target, TablePair& pair,
                   std::string& error, const CSourceChoice& arrays = {});

/// What a written file may be asked for beyond its format.
struct WriteChoices {
    /// A .ucm's converter (<code_set_name>); empty: the file's name, as ICU's makeconv expects.
    std::string converterName;
    /// C source named .c: static arrays alone, instead of the definitions with a header of
    /// the same name (.h) beside them that declares them.
    bool staticArrays = false;
};

/// Writes the pair in `format`, replacing the file at `path` atomically (and, for a .c
/// file with a header, that header first). False with `error` naming the file and the
/// reason; a file not written is then unchanged.
bool WriteTableFile(const std::string& path, TableFormat format, const TablePair& pair, const TableSource& source,
                    std::string& error, const WriteChoices& choices = {});

} // namespace exchange
