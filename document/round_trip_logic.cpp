/*
 * Turns codes into hex text and back for the round-trip list and its pair editor. AcceptCodePair
 * and CheckCodePair test the editor's texts without changing the document, and ApplyCodePair alone
 * writes to it. ApplyCodePair parses its texts untested, so the check has to come first.
 */
#include "document/round_trip_logic.h"

#include "document/grid_cells.h"
#include "document/pccartela_doc.h"
#include "platform/hex_entry.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"

std::array<int, 3> RoundTripColumnWidths(int listWidth) {
    // A width of 333 gives 66, 133 and 133, one pixel less than the list.
    const int wide = static_cast<int>(listWidth * 0.4);
    return {listWidth / 5, wide, wide};
}

std::array<int, 3> RoundTripHeadingIds(bool showsEbcdicToAnsi) {
    const auto [shown, opposite] = CodePairLabelIds(showsEbcdicToAnsi);
    return {res::IDS_COLUMN_CODE, shown, opposite};
}

std::array<int, 2> CodePairLabelIds(bool showsEbcdicToAnsi) {
    if (showsEbcdicToAnsi)
        return {res::IDS_DIRECTION_EBCDIC_TO_ANSI, res::IDS_DIRECTION_ANSI_TO_EBCDIC};
    return {res::IDS_DIRECTION_ANSI_TO_EBCDIC, res::IDS_DIRECTION_EBCDIC_TO_ANSI};
}

std::array<std::string, 3> RoundTripRowTexts(const RoundTripEntry& row) {
    return {FormatHexByte(row.code), FormatHexByte(row.mapped), FormatHexByte(row.mappedBack)};
}

std::string LiveMappedBackText(const PCCartelaDoc& document, const std::string& mappedText) {
    if (!IsValidHexEntry(mappedText))
        return "0";
    return FormatHexByte(document.OppositeEntry(ParseHexEntry(mappedText)));
}

bool AcceptCodePair(const std::string& mappedText, const std::string& mappedBackText) {
    if (IsValidHexEntry(mappedText) && IsValidHexEntry(mappedBackText))
        return true;
    ShowMessage(res::IDS_INVALID_PAIR, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

CodePairCheck CheckCodePair(const PCCartelaDoc& document, int code, const std::string& mappedText,
                            const std::string& mappedBackText) {
    CodePairCheck check;
    check.valid = IsValidHexEntry(mappedText) && IsValidHexEntry(mappedBackText);
    // The numbers keep their defaults here, so they mean something only when `valid` is true.
    if (!check.valid)
        return check;
    check.mapped = ParseHexEntry(mappedText);
    check.mappedBack = ParseHexEntry(mappedBackText);
    check.comesBack = check.mappedBack == code;
    // Stops at the lowest other code with the mapped byte. The code itself is skipped, as its
    // present entry is the one the pair replaces.
    for (int other = 0; other < document.ShownTableSize() && check.sharedWith < 0; ++other)
        if (other != code && static_cast<int>(document.ShownEntry(other)) == check.mapped)
            check.sharedWith = other;
    return check;
}

CodePairResult ApplyCodePair(PCCartelaDoc& document, const std::string& codeText,
                             const std::string& mappedText, const std::string& mappedBackText) {
    const int code = ParseHexEntry(codeText);
    // This write comes first because the opposite table is then indexed by the entry read back
    // from here. For code 41, mapped C1 and back 41, the shown entry 41 becomes C1, the opposite
    // entry C1 becomes 41, and the code comes back.
    document.SetShownEntry(code, static_cast<unsigned>(ParseHexEntry(mappedText)));
    const int back = ParseHexEntry(mappedBackText);
    document.SetOppositeEntry(static_cast<int>(document.ShownEntry(code)),
                              static_cast<unsigned>(back));
    return {cellRow(code), cellColumn(code), back == code};
}
