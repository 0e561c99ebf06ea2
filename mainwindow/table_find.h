#pragma once
// Edit > Find: the cells of the shown table whose entry is a hex value, or whose entry
// stands for a character in the character sets of the code page.

#include "standards/base_char_set.h"

#include <QString>

#include <optional>
#include <vector>

class PCCartelaDoc;
struct CodePageReference;

/// What is looked for: an entry value, a character, or both (a single hex digit).
struct FindQuery {
    std::optional<unsigned> value;
    std::optional<char32_t> character;
    /// How the status bar names each reading: "0A", "U+0041 'A'".
    QString valueLabel;
    QString characterLabel;
};

/// Two hex digits are a value; one other character, one in single quotes ('A'), or U+XXXX a
/// character; a single digit 0 to 9 or letter A to F (either case) is both, the value and the
/// character typed. Nothing for any other text.
std::optional<FindQuery> ParseFindQuery(const QString& text);

/// How an entry matches a query: by its value, by its character, or not.
enum class FindReading { None, Value, Character };
FindReading MatchReading(bool ebcdicToAnsi, const CodePageReference& reference, const FindQuery& query, unsigned entry);

/// Whether an entry of the shown table matches `query` in either reading.
bool EntryMatches(bool ebcdicToAnsi, const CodePageReference& reference, const FindQuery& query, unsigned entry);

/// The codes of the shown table, ascending, whose entry matches `query`. A character is
/// looked up in the set that the shown table's entries belong to: the base character set for
/// EBCDIC to ANSI, the EBCDIC code page for ANSI to EBCDIC; without that set none match.
std::vector<int> FindCodes(const PCCartelaDoc& document, const CodePageReference& reference,
                           const FindQuery& query);

/// The match to go to from `current` (an index into the matches, -1 for none yet), one on
/// (`forward`) or one back, wrapping at either end; -1 when there are no matches.
int StepMatch(int current, int count, bool forward);
