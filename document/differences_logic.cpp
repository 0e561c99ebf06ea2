/*
 * Compares the open code page's tables with a reference pair, turns differences into row texts and
 * writes reference entries back. The document knows its tables only as the shown and the opposite
 * one, while pairs and differences go by direction; isShown translates between the two for both
 * reading and writing.
 */
#include "document/differences_logic.h"

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/character_names.h"

#include <cstdio>

using standards::TableDirection;

namespace {

// The mask keeps the value to two digits, which fit the buffer with their terminator: 10 gives
// "0A".
std::string hexByte(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

bool isShown(const PCCartelaDoc& document, TableDirection direction) {
    return document.ShowsEbcdicToAnsi() == (direction == TableDirection::EbcdicToAnsi);
}

} // namespace

standards::TablePair DocumentPair(const PCCartelaDoc& document) {
    standards::TablePair pair{};
    for (const TableDirection direction : {TableDirection::EbcdicToAnsi, TableDirection::AnsiToEbcdic})
        for (int code = 0; code < 256; ++code)
            pair[standards::PairIndex(direction, code)] = static_cast<unsigned char>(
                isShown(document, direction) ? document.ShownEntry(code) : document.OppositeEntry(code));
    return pair;
}

std::vector<standards::TableDifference> DocumentDifferences(const PCCartelaDoc& document,
                                                            const CodePageReference& reference) {
    // DocumentPair reads 256 codes from each table without checking, so the size has to be tested
    // before it is called.
    if (!reference.pair || document.ShownTableSize() != 256)
        return {};
    return standards::ListDifferences(DocumentPair(document), *reference.pair);
}

std::array<std::string, 5> DifferenceRowTexts(const standards::TableDifference& difference,
                                              const CodePageReference& reference) {
    const bool forward = difference.direction == TableDirection::EbcdicToAnsi;
    std::string characters;
    // An entry belongs to the character set its table maps to. In the EBCDIC to ANSI table, code
    // C1 with entry 41 is therefore looked up among the ANSI characters. Where those are unknown,
    // the last text stays empty.
    const auto& entrySide = forward ? reference.ansiCharacters : reference.ebcdicCharacters;
    if (entrySide)
        characters = standards::QuotedCharacter((*entrySide)[difference.entry]) + " / " +
                     standards::QuotedCharacter((*entrySide)[difference.referenceEntry]);
    return {LoadString(forward ? res::IDS_DIRECTION_EBCDIC_TO_ANSI : res::IDS_DIRECTION_ANSI_TO_EBCDIC),
            hexByte(difference.code), hexByte(difference.entry), hexByte(difference.referenceEntry), characters};
}

void ApplyReferenceEntries(PCCartelaDoc& document, const std::vector<standards::TableDifference>& differences) {
    for (const standards::TableDifference& difference : differences) {
        // Chosen for each difference, so one list may hold both directions and the table not on
        // screen is edited as well.
        if (isShown(document, difference.direction))
            document.SetShownEntry(difference.code, difference.referenceEntry);
        else
            document.SetOppositeEntry(difference.code, difference.referenceEntry);
    }
}
