/*
 * Joins the open code page to the table file reader and writer. An export takes the pair from the
 * document, adds the name and numbers of its code page and hands both to WriteTableFile. An import
 * takes two calls: ReadForOpenCodePage fills a pair and leaves the document alone, then
 * ImportIntoOpenCodePage puts that pair in.
 */
#include "document/document_exchange.h"

#include "document/pccartela_doc.h"

#include <cstdlib>

namespace exchange {

namespace {

// Text without leading digits gives 0, and "37x" gives 37.
int number(const std::string& value) { return static_cast<int>(std::strtol(value.c_str(), nullptr, 10)); }

} // namespace

TableSource CodePageSource(const PCCartelaDoc& document, int position) {
    TableSource source;
    source.displayName = document.CodePageNameAt(position);
    // Positions start at 1; below that there is no section to read, so both numbers keep their
    // defaults.
    if (position < 1)
        return source;
    const installation::ReferenceKeys keys = document.GetInstallation().ReadReferenceKeys(position);
    source.codePageNumber = number(keys.codePageNumber);
    source.baseCharSet = number(keys.baseCharSet);
    return source;
}

TableSource OpenCodePageSource(const PCCartelaDoc& document) {
    TableSource source = CodePageSource(document, document.CurrentIndex());
    // The document's own name replaces the listed one, which is empty when the current index is 0.
    source.displayName = document.CurrentName();
    return source;
}

std::optional<TablePair> OpenCodePagePair(const PCCartelaDoc& document) { return document.TablePair(); }

bool ExportOpenCodePage(const PCCartelaDoc& document, const std::string& path, TableFormat format,
                        std::string& error, const WriteChoices& choices) {
    const std::optional<TablePair> pair = OpenCodePagePair(document);
    if (!pair) {
        error = path + ": not written: no code page is open";
        return false;
    }
    return WriteTableFile(path, format, *pair, OpenCodePageSource(document), error, choices);
}

bool ReadForOpenCodePage(const PCCartelaDoc& document, const std::string& path, TableFormat format,
                         TablePair& pair, std::string& error, const CSourceChoice& arrays) {
    return ReadTableFile(path, format, OpenCodePageSource(document), pair, error, arrays);
}

bool ImportIntoOpenCodePage(PCCartelaDoc& document, const TablePair& pair) {
    return document.ReplaceTables(pair);
}

} // namespace exchange
