/*
 * Sends typed text or host bytes through both tables of a pair, one after the other, and describes
 * what became of each item. ReadTrialTables and MakeTrialTables gather the pair, the base set's
 * characters and the reference; TryText and TryHostBytes make the items, which run() converts with
 * the pair and, where there is one, with the reference pair. The finished Trial is then read to
 * build rows, hex dumps, plain text and table cells. An item's position in Trial::items is its
 * number in all of these, so a character without a byte keeps its place and is passed over by the
 * conversion.
 */
#include "document/test_text_logic.h"

#include "document/differences_logic.h"
#include "document/pccartela_doc.h"
#include "standards/byte_conversion.h"
#include "standards/character_names.h"

#include <unicode/utf8.h>

#include <cstdio>
#include <cstdlib>
#include <set>

using standards::TableDirection;

namespace {

constexpr int kBytesPerLine = 16;

std::string hexByte(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

std::string offsetText(std::size_t offset) {
    char text[24];
    std::snprintf(text, sizeof text, "%08zX", offset);
    return text;
}

/// The first table of a trial, then the second, as pair offsets.
int tableOffset(TrialSource source, int row) {
    // Text takes the ANSI to EBCDIC table in row 1 and the other in row 2; host bytes take them
    // the other way round.
    const bool ansiToEbcdic = (source == TrialSource::Text) == (row == 1);
    return ansiToEbcdic ? standards::kAnsiToEbcdicOffset : 0;
}

/// Runs the inputs of `items` through two tables of `pair`, filling first and second, or
/// the standard's two.
void convert(const standards::TablePair& pair, TrialSource source, std::vector<TrialItem>& items, bool standard) {
    // Packed: items without a byte are left out, so positions here can differ from positions in
    // `items`.
    std::vector<unsigned char> in;
    in.reserve(items.size());
    for (const TrialItem& item : items)
        if (item.InBaseSet())
            in.push_back(static_cast<unsigned char>(item.input));
    std::vector<unsigned char> first(in.size());
    std::vector<unsigned char> second(in.size());
    standards::ConvertBytes(pair.data() + tableOffset(source, 1), in.data(), first.data(), in.size());
    // The second table is fed with the first one's results, which makes this the way back.
    standards::ConvertBytes(pair.data() + tableOffset(source, 2), first.data(), second.data(), first.size());
    // Walks the packed results and moves on only for items that supplied a byte. If the second of
    // three items has none, first[1] belongs to the third.
    std::size_t at = 0;
    for (TrialItem& item : items) {
        if (!item.InBaseSet())
            continue;
        (standard ? item.standardFirst : item.first) = first[at];
        (standard ? item.standardSecond : item.second) = second[at];
        ++at;
    }
}

Trial run(const TrialTables& tables, TrialSource source, std::vector<TrialItem> items) {
    Trial trial;
    trial.source = source;
    convert(tables.pair, source, items, false);
    // Without a reference pair the standard fields are left unfilled; hasStandard tells readers
    // whether they may be used.
    if (tables.reference.pair) {
        trial.hasStandard = true;
        convert(*tables.reference.pair, source, items, true);
    }
    trial.items = std::move(items);
    return trial;
}

/// How a character of the base set is written in a row of text.
std::string shownCharacter(char32_t c, int byte) {
    if (c == standards::kNoCharacter)
        return "\u27E8" + hexByte(byte) + "\u27E9";
    // Tested before the abbreviations, so line breaks, tabs and spaces stay themselves in the row
    // and are not replaced by a bracketed name.
    if (c == U'\n' || c == U'\t' || c == U' ')
        return standards::Utf8(c);
    if (const std::string name = standards::ControlAbbreviation(c); !name.empty())
        return "\u27E8" + name + "\u27E9";
    return standards::Utf8(c);
}

int rowValue(const TrialItem& item, int row, bool standard) {
    if (row == 1)
        return standard ? item.standardFirst : item.first;
    return standard ? item.standardSecond : item.second;
}

// A standard row is compared with the pair's own value in the same row, so one row of an item can
// be marked and the other not. The pair's own rows ask whether the item as a whole comes back, so
// both get the same mark.
TrialMark markOf(const TrialItem& item, int row, bool standard) {
    if (!item.InBaseSet())
        return TrialMark::Outside;
    if (standard)
        return rowValue(item, row, true) != rowValue(item, row, false) ? TrialMark::Differs : TrialMark::None;
    return item.ComesBack() ? TrialMark::None : TrialMark::NotBack;
}

} // namespace

TrialTables MakeTrialTables(const standards::TablePair& pair, const standards::ByteMappings& base,
                            std::string baseCharSetName, CodePageReference reference) {
    TrialTables tables;
    tables.pair = pair;
    tables.ansiCharacters = base.characters;
    // Only a round-trip byte that has a character enters the reverse map; TryText can give no byte
    // to a character missing from it. `ansiCharacters` is copied whole, so the rows can still show
    // the characters of the other bytes.
    for (int byte = 0; byte < kTableBytes; ++byte)
        if (base.roundTrip[static_cast<std::size_t>(byte)] && base.characters[static_cast<std::size_t>(byte)] != standards::kNoCharacter)
            tables.ansiBytes.emplace(base.characters[static_cast<std::size_t>(byte)], static_cast<unsigned char>(byte));
    tables.baseCharSetName = std::move(baseCharSetName);
    tables.reference = std::move(reference);
    return tables;
}

std::optional<TrialTables> ReadTrialTables(PCCartelaDoc& document, CodePageReference* why) {
    CodePageReference reference = ReadCodePageReference(document, document.CurrentIndex());
    // Both tables are indexed by a full byte, so any other size counts as having no code page, and
    // a reference pair already read is dropped with it.
    if (document.ShownTableSize() != kTableBytes) {
        reference.failure = ReferenceFailure::NoCodePage;
        reference.pair.reset();
    }
    const installation::ReferenceKeys keys = document.GetInstallation().ReadReferenceKeys(document.CurrentIndex());
    char* end = nullptr;
    // `end` shows whether the whole text was a number: "1252x" stops at the x and is refused
    // below, as are 0 and anything over 65535.
    const long number = std::strtol(keys.baseCharSet.c_str(), &end, 10);
    std::optional<standards::ByteMappings> base;
    std::string baseName;
    if (reference.failure != ReferenceFailure::NoCodePage && !keys.baseCharSet.empty() && *end == '\0' &&
        number > 0 && number <= 65535) {
        baseName = standards::BaseCharSetConverterName(static_cast<int>(number));
        base = standards::SingleByteMappings(baseName);
        if (!base) {
            // `missing` carries the converter name that gave no single-byte mappings, so the
            // caller can name it.
            reference.failure = ReferenceFailure::NoBaseCharSet;
            reference.missing = baseName;
            reference.pair.reset();
        }
    } else if (reference.failure != ReferenceFailure::NoCodePage) {
        // Reached for an empty, malformed or out-of-range number. The condition above keeps an
        // earlier NoCodePage from being overwritten.
        reference.failure = ReferenceFailure::NoNumber;
    }
    // Only a missing base set ends the attempt. A reference that failed for another reason still
    // gives tables, with its failure kept inside them, and `why` is left untouched then.
    if (!base) {
        if (why)
            *why = std::move(reference);
        return std::nullopt;
    }
    return MakeTrialTables(DocumentPair(document), *base, std::move(baseName), std::move(reference));
}

std::vector<unsigned char> Trial::FirstBytes() const { return RowBytes(*this, 1); }

std::vector<int> Trial::NotBack() const {
    std::vector<int> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].ComesBack())
            found.push_back(static_cast<int>(i));
    return found;
}

std::vector<int> Trial::Outside() const {
    std::vector<int> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!items[i].InBaseSet())
            found.push_back(static_cast<int>(i));
    return found;
}

std::vector<int> Trial::Differing() const {
    std::vector<int> found;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].DiffersFromStandard())
            found.push_back(static_cast<int>(i));
    return found;
}

Trial TryText(const TrialTables& tables, const std::u32string& text) {
    std::vector<TrialItem> items(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Kept even when no byte is found, because the rows show such a character as typed. Its
        // `input` then stays at the default.
        items[i].typed = text[i];
        if (const auto found = tables.ansiBytes.find(text[i]); found != tables.ansiBytes.end())
            items[i].input = found->second;
    }
    return run(tables, TrialSource::Text, std::move(items));
}

Trial TryHostBytes(const TrialTables& tables, const std::vector<unsigned char>& bytes) {
    std::vector<TrialItem> items(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        items[i].input = bytes[i];
    return run(tables, TrialSource::HostBytes, std::move(items));
}

// The same test as in tableOffset: a row shows bytes exactly when its table leads from ANSI to
// EBCDIC. That is row 1 for text and row 2 for host bytes.
bool RowShowsBytes(TrialSource source, int row) { return (source == TrialSource::Text) == (row == 1); }

std::optional<TrialCell> CellOfItem(const Trial& trial, int item, int row) {
    if (item < 0 || item >= static_cast<int>(trial.items.size()) || (row != 1 && row != 2))
        return std::nullopt;
    const TrialItem& made = trial.items[static_cast<std::size_t>(item)];
    if (!made.InBaseSet())
        return std::nullopt;
    const TableDirection direction =
        tableOffset(trial.source, row) == 0 ? TableDirection::EbcdicToAnsi : TableDirection::AnsiToEbcdic;
    // The cell is the entry that was looked up, not the value found there: row 1 was entered with
    // the input, row 2 with the result of row 1.
    return TrialCell{direction, row == 1 ? made.input : made.first};
}

// Builds a row as pieces that each name their item, or -1 for offsets and spacing that belong to
// none. Asking for the standard's row of a trial without a standard gives no pieces.
std::vector<TrialPiece> TrialRow(const Trial& trial, const TrialTables& tables, int row, bool standard) {
    std::vector<TrialPiece> pieces;
    if (standard && !trial.hasStandard)
        return pieces;
    if (RowShowsBytes(trial.source, row)) {
        // Counts the bytes shown, not the items, so characters without a byte leave no gap. The
        // 17th byte starts a new line with the offset 00000010.
        std::size_t offset = 0;
        for (std::size_t i = 0; i < trial.items.size(); ++i) {
            const TrialItem& item = trial.items[i];
            if (!item.InBaseSet())
                continue;
            if (offset % kBytesPerLine == 0)
                pieces.push_back({(offset == 0 ? "" : "\n") + offsetText(offset) + "  ", -1, TrialMark::None});
            else
                pieces.push_back({" ", -1, TrialMark::None});
            pieces.push_back({hexByte(rowValue(item, row, standard)), static_cast<int>(i), markOf(item, row, standard)});
            ++offset;
        }
        return pieces;
    }
    // Unlike the byte rows, this gives a piece for every item, also for those outside the base
    // set.
    for (std::size_t i = 0; i < trial.items.size(); ++i) {
        const TrialItem& item = trial.items[i];
        // A character the base set lacks is shown as it was typed, marked.
        const std::string text = item.InBaseSet()
                                     ? shownCharacter(tables.ansiCharacters[static_cast<std::size_t>(rowValue(item, row, standard))],
                                                      rowValue(item, row, standard))
                                     : standards::Utf8(item.typed);
        pieces.push_back({text, static_cast<int>(i), markOf(item, row, standard)});
    }
    return pieces;
}

// Takes the pair's own values, not the standard's. The result is shorter than the item list when
// some characters had no byte, so its positions are not item numbers.
std::vector<unsigned char> RowBytes(const Trial& trial, int row) {
    std::vector<unsigned char> bytes;
    bytes.reserve(trial.items.size());
    for (const TrialItem& item : trial.items)
        if (item.InBaseSet())
            bytes.push_back(static_cast<unsigned char>(rowValue(item, row, false)));
    return bytes;
}

std::string RowBytesAsHex(const Trial& trial, int row) {
    std::string text;
    const std::vector<unsigned char> bytes = RowBytes(trial, row);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += hexByte(bytes[i]);
        // The last byte ends its line whether or not the line is full: 16 bytes give one line
        // break, 17 give two.
        text += (i + 1) % kBytesPerLine == 0 || i + 1 == bytes.size() ? "\n" : " ";
    }
    return text;
}

std::string RowText(const Trial& trial, const TrialTables& tables, int row) {
    std::string text;
    for (const TrialItem& item : trial.items) {
        if (!item.InBaseSet()) {
            text += standards::Utf8(item.typed);
            continue;
        }
        const char32_t c = tables.ansiCharacters[static_cast<std::size_t>(rowValue(item, row, false))];
        // A byte without a character adds nothing here, where TrialRow would write its hex value
        // in brackets.
        if (c != standards::kNoCharacter)
            text += standards::Utf8(c);
    }
    return text;
}

// Lists the given items once each by their shown form, in order of first appearance. With a limit
// of 2, the items A, B, A, C give A and B followed by an ellipsis. The indices must lie within the
// trial's items.
std::string ItemsText(const Trial& trial, const std::vector<int>& items, std::size_t limit) {
    std::string text;
    std::set<std::string> seen;
    for (const int index : items) {
        const TrialItem& item = trial.items[static_cast<std::size_t>(index)];
        std::string shown = trial.source == TrialSource::Text ? shownCharacter(item.typed, item.input)
                                                               : hexByte(item.input);
        // Spaces separate the entries, so a space itself needs a visible name.
        if (shown == " ")
            shown = "\u27E8SP\u27E9";
        if (!seen.insert(shown).second)
            continue;
        // The new form is already in the set, so this is true first at one past the limit, before
        // that form is added to the text.
        if (seen.size() > limit)
            return text + " \u2026";
        text += (text.empty() ? "" : " ") + shown;
    }
    return text;
}

HostBytesParse ParseHostBytes(const std::string& text) {
    HostBytesParse parse;
    int line = 1;
    int column = 0;
    // The first digit of an open pair, or -1 when none is waiting. Its place is remembered with it
    // for the error at the end.
    int high = -1;
    int highLine = 0;
    int highColumn = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Columns count characters, not the bytes of their UTF-8.
        if ((c & 0xC0) != 0x80)
            ++column;
        if (c == '\n') {
            ++line;
            column = 0;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0) {
            // Takes in the continuation bytes that follow, so `found` holds a whole character
            // instead of a broken piece of its UTF-8.
            std::size_t length = 1;
            while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
                ++length;
            parse.ok = false;
            parse.line = line;
            parse.column = column;
            parse.found = text.substr(i, length);
            return parse;
        }
        if (high < 0) {
            high = digit;
            highLine = line;
            highColumn = column;
        } else {
            // C and 1 give 12 * 16 + 1 = 193.
            parse.bytes.push_back(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) {
        parse.ok = false;
        parse.line = highLine;
        parse.column = highColumn;
    }
    return parse;
}

// Decodes strictly: the first ill-formed sequence fails the whole text, and what was decoded
// before it is not returned.
TextDecoding DecodeUtf8(const std::string& bytes) {
    TextDecoding decoding;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    // A leading byte order mark is skipped and does not become a character, but it still counts in
    // the reported offset.
    int32_t at = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < length) {
        // U8_NEXT moves `at` on even when the sequence is bad, so the start is kept for the
        // report. The bytes 41 FF fail at offset 1; with a byte order mark in front, at 4.
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(data, at, length, c);
        if (c < 0) {
            return {{}, false, static_cast<std::size_t>(start)};
        }
        decoding.text.push_back(static_cast<char32_t>(c));
    }
    return decoding;
}
