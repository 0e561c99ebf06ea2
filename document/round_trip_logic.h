#pragma once
// The round-trip check and its code pair editor without their widgets: the list's columns
// and rows, the live mapped-back value, the OK rule and the two writes of a confirmed pair.

#include "standards/round_trip.h"

#include <array>
#include <string>

class PCCartelaDoc;
using RoundTripEntry = standards::RoundTripFault;

/// Widths of the code, mapped and mapped-back columns for a list `listWidth` pixels wide:
/// a fifth, and four tenths twice, fractions dropped.
std::array<int, 3> RoundTripColumnWidths(int listWidth);

/// String numbers of the three headings; the two table names follow the shown direction.
std::array<int, 3> RoundTripHeadingIds(bool showsEbcdicToAnsi);

/// String numbers of the code pair editor's two labels: the shown table, then the opposite.
std::array<int, 2> CodePairLabelIds(bool showsEbcdicToAnsi);

/// The three texts of a row, each written with "%X".
std::array<std::string, 3> RoundTripRowTexts(const RoundTripEntry& row);

/// What the mapped-back field shows while the mapped text is typed: where the opposite
/// table sends a valid mapped byte, "0" for anything else.
std::string LiveMappedBackText(const PCCartelaDoc& document, const std::string& mappedText);

/// The code pair editor's OK: true when both texts are hex entries, else message 525.
bool AcceptCodePair(const std::string& mappedText, const std::string& mappedBackText);

/// What the pair in the editor would do to code `code` of the shown table.
struct CodePairCheck {
    bool valid = false;      ///< both texts are hex entries
    bool comesBack = false;  ///< the mapped byte goes back to the code
    int mapped = 0;
    int mappedBack = 0;
    /// Another code of the shown table with the same mapped byte: after the pair it no longer
    /// comes back. -1 for none.
    int sharedWith = -1;
};
CodePairCheck CheckCodePair(const PCCartelaDoc& document, int code, const std::string& mappedText,
                            const std::string& mappedBackText);

/// What a confirmed pair did: the grid cell of its code, and whether the code now comes back
/// to itself (its row then leaves the list).
struct CodePairResult {
    int row = 0;
    int column = 0;
    bool comesBack = false;
};

/// Writes a confirmed pair: the shown table's entry at the code becomes the mapped byte and
/// the opposite table's entry at that byte becomes the mapped-back byte. All three texts
/// must be hex entries.
CodePairResult ApplyCodePair(PCCartelaDoc& document, const std::string& codeText,
                             const std::string& mappedText, const std::string& mappedBackText);
