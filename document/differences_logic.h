#pragma once
// The differences dialog without its widgets: the open code page's pair against its
// reference, the texts of a row, and the reference's entries applied as edits.

#include "document/code_page_reference.h"
#include "standards/table_differences.h"

#include <array>
#include <string>
#include <vector>

class PCCartelaDoc;

/// The open code page's two tables in the stored order, whichever is shown.
standards::TablePair DocumentPair(const PCCartelaDoc& document);

/// Every entry of the open code page that differs from the reference; empty without one.
std::vector<standards::TableDifference> DocumentDifferences(const PCCartelaDoc& document,
                                                            const CodePageReference& reference);

/// The five texts of a row: the table (strings 508 and 509), the code, the entry and the
/// reference's entry in two hex digits, and both characters ("'B' / 'A'").
std::array<std::string, 5> DifferenceRowTexts(const standards::TableDifference& difference,
                                              const CodePageReference& reference);

/// Writes the reference's entry of each difference into its table, as edits of the
/// document: it is then modified, and Save stores the result.
void ApplyReferenceEntries(PCCartelaDoc& document, const std::vector<standards::TableDifference>& differences);
