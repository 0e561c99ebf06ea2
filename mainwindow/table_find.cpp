/*
 * Turns typed search text into a query and finds the table codes whose entries match it. The
 * parsed query goes to FindCodes, which runs the entries of the shown table through the same test
 * that MatchReading applies to a single entry. StepMatch then works on positions in the resulting
 * list, not on codes. No search state is kept between calls, so the caller holds the query and the
 * current position.
 */
#include "mainwindow/table_find.h"

#include "document/code_page_reference.h"
#include "document/pccartela_doc.h"
#include "platform/hex_entry.h"
#include "standards/character_names.h"

#include <QRegularExpression>

std::optional<FindQuery> ParseFindQuery(const QString& typed) {
    // A blank typed alone is the character looked for; around other text it is trimmed.
    const QString text = typed.trimmed().isEmpty() ? typed : typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    FindQuery query;
    const std::string latin = text.toUpper().toLatin1().toStdString();
    if (text.size() <= 2 && IsValidHexEntry(latin)) {
        // The value comes from the upper-cased copy, the character below from the text as typed:
        // "a" gives value 0A and character U+0061.
        query.value = static_cast<unsigned>(ParseHexEntry(latin));
        query.valueLabel = QString::asprintf("%02X", *query.value);
        if (text.size() == 2)
            return query;
        // "A" is as likely the letter as the value 0A: both are looked for.
    }
    static const QRegularExpression codePoint(QStringLiteral("^[Uu]\\+([0-9A-Fa-f]{4,6})$"));
    const QRegularExpressionMatch match = codePoint.match(text);
    QString character = text;
    // At least three characters are required, so two bare quotes are not stripped to nothing.
    // Quoting also forces the character reading: 'A' is too long for the hex test above.
    if (text.size() >= 3 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        character = text.mid(1, text.size() - 2);
    if (match.hasMatch()) {
        bool ok = false;
        const uint c = match.captured(1).toUInt(&ok, 16);
        // Six hex digits can exceed the last Unicode code point, as U+110000 does.
        if (!ok || c > 0x10FFFF)
            return std::nullopt;
        query.character = static_cast<char32_t>(c);
    } else {
        // Counting code points rather than UTF-16 units lets a surrogate pair pass as one
        // character.
        const QList<uint> points = character.toUcs4();
        if (points.size() != 1)
            return std::nullopt;
        query.character = static_cast<char32_t>(points.front());
    }
    query.characterLabel = QString::fromStdString(standards::CodePointText(*query.character) + " " +
                                                  standards::QuotedCharacter(*query.character));
    return query;
}

FindReading MatchReading(bool ebcdicToAnsi, const CodePageReference& reference, const FindQuery& query,
                         unsigned entry) {
    // The value is tested first, so an entry matching both ways reports Value.
    if (query.value && entry == *query.value)
        return FindReading::Value;
    const std::optional<standards::ByteCharacters>& entrySet =
        ebcdicToAnsi ? reference.ansiCharacters : reference.ebcdicCharacters;
    if (query.character && entrySet && entry < entrySet->size() && (*entrySet)[entry] == *query.character)
        return FindReading::Character;
    return FindReading::None;
}

bool EntryMatches(bool ebcdicToAnsi, const CodePageReference& reference, const FindQuery& query,
                  unsigned entry) {
    return MatchReading(ebcdicToAnsi, reference, query, entry) != FindReading::None;
}

std::vector<int> FindCodes(const PCCartelaDoc& document, const CodePageReference& reference,
                           const FindQuery& query) {
    std::vector<int> codes;
    const int size = document.ShownTableSize();
    for (int code = 0; code < size; ++code)
        if (EntryMatches(document.ShowsEbcdicToAnsi(), reference, query, document.ShownEntry(code)))
            codes.push_back(code);
    return codes;
}

int StepMatch(int current, int count, bool forward) {
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return forward ? 0 : count - 1;
    // Adding count keeps the remainder from going negative: back from 0 of 5 gives (0 + 5 - 1) % 5
    // = 4.
    return forward ? (current + 1) % count : (current + count - 1) % count;
}
