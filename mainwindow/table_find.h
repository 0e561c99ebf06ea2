#pragma once
// Edit > Find: the cells of the shown table whose entry is a hex value, or whose entry
// stands for a character in the character sets of the code page.

#include "standards/base_char_set.h"

#include <QString>

#include <optional>
#include <vector>

class PCCartelaDoc;
struct CodePageReference;

/// What is looked for: an entry value or a character.
struct FindQuery {
    std::optional<unsigned> value;
    std::optional<char32_t> character;
    /// How the status bar names it: "41", "'A'", "U+00E4 'ä'".
    QString label;
};

/// One or two hex digits are a value; one other character, one in single quotes ('A'), or
/// U+XXXX a character. Nothing for any other text.
std::optional<FindQuery> ParseFindQuery(const QString& text);

/// Whether an entry of the shown table matches `query`.
bool EntryMatches(bool ebcdicToAnsi, const CodePageReference& reference, const FindQuery& query, unsigned entry);

/// The codes of the shown table, ascending, whose entry matches `query`. A character is
/// looked up in the set that the shown table's entries belong to: the base character set for
/// EBCDIC to ANSI, the EBCDIC code page for ANSI to EBCDIC; without that set none match.
std::vector<int> FindCodes(const PCCartelaDoc& document, const CodePageReference& reference,
                           const FindQuery& query);

/// The match to go to from `current` (an index into the matches, -1 for none yet), one on
/// (`forward`) or one back, wrapping at either end; -1 when there are no matches.
int StepMatch(int current, int count, bool forward);
