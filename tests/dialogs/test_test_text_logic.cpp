// The test text panel's rules without widgets: text and host bytes through the tables, what
// does not come back, the standard beside, the cells behind a byte or character, the rows as
// shown, and the hex and UTF-8 input. Checked against ICU's own converters where ICU has the
// answer.

#include "document/test_text_logic.h"
#include "document/pccartela_doc.h"
#include "standards/reference_pair.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

#include <unicode/ucnv.h>

#include <algorithm>

using standards::TableDirection;
using standards::TablePair;

// Lets QTest carry a std::vector<int> as a column of test data, which it stores by meta type.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The result is used without a test, so callers must name a converter and a base set number for
// which a reference pair can be built.
TablePair standardPair(const char* converter, int baseCharSet) {
    return standards::BuildReferencePair(converter, baseCharSet).reference->pair;
}

// Builds the reference directly from ICU's tables, so a test can set any pair beside the standard
// without opening a document.
CodePageReference standardReference(const char* converter, int baseCharSet) {
    CodePageReference reference;
    reference.name = converter;
    reference.pair = standardPair(converter, baseCharSet);
    return reference;
}

// `pair` is the table under test, `reference` the standard beside it. With the default reference
// there is no standard, and TrialRow() gives no pieces for the standard's row.
TrialTables tablesOf(const TablePair& pair, const char* base, CodePageReference reference = {}) {
    return MakeTrialTables(pair, *standards::SingleByteMappings(base), base, std::move(reference));
}

TablePair demoFaultyPair() {
    const QByteArray stored = DemoPair("CPFAULT");
    TablePair pair{};
    // The stored bytes are copied in their stored order and must not be more than the pair holds.
    std::copy(stored.begin(), stored.end(), pair.begin());
    return pair;
}

// Takes plain ints so that values such as 0xC2 can be listed without a cast for each.
std::vector<unsigned char> bytesOf(std::initializer_list<int> values) {
    std::vector<unsigned char> bytes;
    for (int value : values)
        bytes.push_back(static_cast<unsigned char>(value));
    return bytes;
}

// Joins the pieces, including those that stand for no item, such as offsets, so the result is the
// row as a reader sees it.
std::string rowText(const std::vector<TrialPiece>& pieces) {
    std::string text;
    for (const TrialPiece& piece : pieces)
        text += piece.text;
    return text;
}

/// The items of a row's pieces that carry `mark`, in order.
std::vector<int> marked(const std::vector<TrialPiece>& pieces, TrialMark mark) {
    std::vector<int> items;
    for (const TrialPiece& piece : pieces)
        if (piece.mark == mark)
            items.push_back(piece.item);
    return items;
}

/// ICU's conversion of UTF-32 text to the bytes of `converter`; stops at the first character
/// it cannot convert.
std::vector<unsigned char> icuFromUnicode(const char* converter, const std::u32string& text) {
    // ICU calls do nothing once `status` holds an error. If the converter cannot be opened, the
    // first conversion fails, the loop ends, and the result is empty.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* icu = ucnv_open(converter, &status);
    // By default ICU writes a substitution character for what it cannot convert. The stop callback
    // turns that into an error, so a missing character shows as a shorter result.
    ucnv_setFromUCallBack(icu, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::vector<unsigned char> out;
    for (const char32_t c : text) {
        UChar units[2];
        int32_t length = 0;
        // Writes one unit, or a surrogate pair for a character beyond the BMP, and moves `length`
        // on. Two units are therefore enough for any character.
        U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
        char made[8];
        const int32_t count = ucnv_fromUChars(icu, made, sizeof made, units, length, &status);
        // Exactly one byte is expected per character. Anything else ends the conversion just as an
        // error does.
        if (U_FAILURE(status) || count != 1)
            break;
        out.push_back(static_cast<unsigned char>(made[0]));
    }
    ucnv_close(icu);
    return out;
}

} // namespace

class TestTestTextLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The demo's faulty page: 'A', '0', 'a' and 'é' point at their EBCDIC neighbour.
    void theDemoFaultsDoNotComeBack() {
        // The faulty pair is tried with the proper standard beside it, so marks for "does not come
        // back" and "differs from the standard" can be checked together.
        const TrialTables tables = tablesOf(demoFaultyPair(), "ISO-8859-1", standardReference("ibm-37", 819));
        const Trial trial = TryText(tables, U"A0ab é");
        QCOMPARE(trial.FirstBytes(), bytesOf({0xC2, 0xF1, 0x82, 0x82, 0x40, 0x52}));
        QCOMPARE(RowText(trial, tables, 2), std::string("B1bb \u00EA"));
        // 'A' becomes C2, and C2 is 'B' on the way back, so item 0 is listed. 'b' becomes 82 and
        // returns as 'b', so item 3 is not.
        QCOMPARE(trial.NotBack(), (std::vector<int>{0, 1, 2, 5}));
        QCOMPARE(trial.Differing(), (std::vector<int>{0, 1, 2, 5}));
        QVERIFY(trial.Outside().empty());
        QCOMPARE(ItemsText(trial, trial.NotBack()), std::string("A 0 a \u00E9"));

        // A byte goes to the ANSI to EBCDIC cell of its character, a character back to the
        // EBCDIC to ANSI cell of its byte.
        QCOMPARE(CellOfItem(trial, 0, 1), (TrialCell{TableDirection::AnsiToEbcdic, 0x41}));
        QCOMPARE(CellOfItem(trial, 5, 1), (TrialCell{TableDirection::AnsiToEbcdic, 0xE9}));
        QCOMPARE(CellOfItem(trial, 0, 2), (TrialCell{TableDirection::EbcdicToAnsi, 0xC2}));
        // The text has six characters, items 0 to 5. An item past the end has no cell.
        QCOMPARE(CellOfItem(trial, 6, 1), std::nullopt);

        // The table's row marks what does not come back, the standard's what differs.
        const std::vector<TrialPiece> bytes = TrialRow(trial, tables, 1, false);
        QCOMPARE(rowText(bytes), std::string("00000000  C2 F1 82 82 40 52"));
        QCOMPARE(marked(bytes, TrialMark::NotBack), (std::vector<int>{0, 1, 2, 5}));
        const std::vector<TrialPiece> standardBytes = TrialRow(trial, tables, 1, true);
        QCOMPARE(rowText(standardBytes), std::string("00000000  C1 F0 81 82 40 51"));
        QCOMPARE(marked(standardBytes, TrialMark::Differs), (std::vector<int>{0, 1, 2, 5}));
        // The standard brings the whole text back, while the faulty table made B1bb out of its
        // first four characters.
        QCOMPARE(rowText(TrialRow(trial, tables, 2, true)), std::string("A0ab \u00E9"));

        // Repairing the cell of 'A' takes its mark away and leaves the others.
        TrialTables repaired = tables;
        // The pair holds both directions in one array, and PairIndex() finds the place of a cell.
        // 0xC1 is the standard's value for 'A'.
        repaired.pair[standards::PairIndex(TableDirection::AnsiToEbcdic, 0x41)] = 0xC1;
        QCOMPARE(TryText(repaired, U"A0ab é").NotBack(), (std::vector<int>{1, 2, 5}));
    }

    void hostBytesGoTheOtherWay() {
        const TrialTables tables = tablesOf(demoFaultyPair(), "ISO-8859-1", standardReference("ibm-37", 819));
        const Trial trial = TryHostBytes(tables, bytesOf({0xC1, 0xC2, 0x51, 0x25, 0x15}));
        // For host bytes the rows change roles: row 1 is the text made from them, row 2 the bytes
        // that text goes back to.
        QCOMPARE(RowText(trial, tables, 1), std::string("AB\u00E9\n\u0085"));
        // EBCDIC C1 gives 'A', which the faulty table sends to C2; so does 51.
        QCOMPARE(trial.NotBack(), (std::vector<int>{0, 2}));
        // C1 and 51 come back as C2 and 52. The line ends 25 and 15 pass through LF and U+0085 and
        // return unchanged.
        QCOMPARE(RowBytesAsHex(trial, 2), std::string("C2 C2 52 25 15\n"));
        // In this direction the items are bytes, so they are listed in hex and not as characters.
        QCOMPARE(ItemsText(trial, trial.NotBack()), std::string("C1 51"));
        QCOMPARE(CellOfItem(trial, 0, 1), (TrialCell{TableDirection::EbcdicToAnsi, 0xC1}));
        QCOMPARE(CellOfItem(trial, 0, 2), (TrialCell{TableDirection::AnsiToEbcdic, 0x41}));
        // Characters are shown; line ends as line ends, control characters by name.
        QCOMPARE(rowText(TrialRow(trial, tables, 1, false)), std::string("AB\u00E9\n\u27E8NEL\u27E9"));
        // The table makes the same text as the standard, but not the same bytes back.
        QVERIFY(marked(TrialRow(trial, tables, 1, true), TrialMark::Differs).empty());
        QCOMPARE(marked(TrialRow(trial, tables, 2, true), TrialMark::Differs), (std::vector<int>{0, 2}));
    }

    // Where the table is the standard, it converts as ICU's own converter does.
    void standardTablesConvertAsIcu_data() {
        QTest::addColumn<QByteArray>("converter");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<int>("baseNumber");
        // The name and the number must mean the same base set, because one selects the character
        // mappings and the other the reference pair.
        QTest::newRow("37 on ISO-8859-1") << QByteArray("ibm-37") << QByteArray("ISO-8859-1") << 819;
        QTest::newRow("273 on ISO-8859-1") << QByteArray("ibm-273") << QByteArray("ISO-8859-1") << 819;
        QTest::newRow("1047 on ISO-8859-1") << QByteArray("ibm-1047") << QByteArray("ISO-8859-1") << 819;
        QTest::newRow("1140 on windows-1252") << QByteArray("ibm-1140") << QByteArray("windows-1252") << 1252;
        QTest::newRow("1141 on windows-1252") << QByteArray("ibm-1141") << QByteArray("windows-1252") << 1252;
    }

    void standardTablesConvertAsIcu() {
        QFETCH(QByteArray, converter);
        QFETCH(QByteArray, base);
        QFETCH(int, baseNumber);
        const TrialTables tables = tablesOf(standardPair(converter.constData(), baseNumber), base.constData());
        const standards::ByteCharacters ebcdic = *standards::SingleByteCharacters(converter.constData());

        // Every character that both sets have, ANSI to EBCDIC.
        std::u32string text;
        // Characters that the EBCDIC set lacks are left out, since ICU's converter would stop at
        // the first of them and cut its result short.
        for (const auto& [character, byte] : tables.ansiBytes)
            if (std::find(ebcdic.begin(), ebcdic.end(), character) != ebcdic.end())
                text.push_back(character);
        // Guards against a comparison of nothing: an empty text would satisfy both checks that
        // follow.
        QVERIFY(text.size() > 180);
        const Trial fromText = TryText(tables, text);
        QCOMPARE(fromText.FirstBytes(), icuFromUnicode(converter.constData(), text));
        QVERIFY(fromText.NotBack().empty());

        // All 256 bytes EBCDIC to ANSI: each byte whose character the base set has gives it.
        std::vector<unsigned char> all(256);
        for (int i = 0; i < 256; ++i)
            all[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
        const Trial fromBytes = TryHostBytes(tables, all);
        // All 256 bytes must return to themselves, including those whose character the base set
        // lacks and which the loop below skips.
        QVERIFY(fromBytes.NotBack().empty());
        int compared = 0;
        for (int i = 0; i < 256; ++i) {
            const char32_t character = ebcdic[static_cast<std::size_t>(i)];
            if (!tables.ansiBytes.count(character))
                continue;
            // `first` is the ANSI byte the table made. It is turned into its character again,
            // because ICU's list gives characters and not ANSI bytes.
            const int made = fromBytes.items[static_cast<std::size_t>(i)].first;
            QCOMPARE(tables.ansiCharacters[static_cast<std::size_t>(made)], character);
            ++compared;
        }
        QVERIFY(compared > 180);
    }

    void charactersOutsideTheBaseSetAreKept_data() {
        QTest::addColumn<QByteArray>("converter");
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<int>("baseNumber");
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::vector<int>>("outside");
        QTest::addColumn<int>("bytes");
        // The columns give the positions of the characters without a byte and the number of bytes
        // made. Of a, euro and b, item 1 is outside ISO-8859-1, and two bytes remain.
        QTest::newRow("euro, ISO-8859-1") << QByteArray("ibm-37") << QByteArray("ISO-8859-1") << 819
                                          << QStringLiteral("a\u20ACb") << std::vector<int>{1} << 2;
        // windows-1252 has the euro sign, so the same text now makes three bytes and nothing is
        // outside.
        QTest::newRow("euro, windows-1252") << QByteArray("ibm-1140") << QByteArray("windows-1252") << 1252
                                            << QStringLiteral("a\u20ACb") << std::vector<int>{} << 3;
        // The emoji takes two UTF-16 units but is one item, so its position is 1 and only x makes
        // a byte.
        QTest::newRow("beyond the BMP") << QByteArray("ibm-37") << QByteArray("ISO-8859-1") << 819
                                        << QString::fromUcs4(U"x\U0001F600") << std::vector<int>{1} << 1;
        QTest::newRow("Greek") << QByteArray("ibm-37") << QByteArray("ISO-8859-1") << 819
                               << QStringLiteral("\u03B1\u03B2") << std::vector<int>{0, 1} << 0;
    }

    void charactersOutsideTheBaseSetAreKept() {
        QFETCH(QByteArray, converter);
        QFETCH(QByteArray, base);
        QFETCH(int, baseNumber);
        QFETCH(QString, text);
        QFETCH(std::vector<int>, outside);
        QFETCH(int, bytes);
        const TrialTables tables = tablesOf(standardPair(converter.constData(), baseNumber), base.constData(),
                                            standardReference(converter.constData(), baseNumber));
        // Converted to UTF-32 so that an item is one character, whatever its length in UTF-16.
        const std::u32string typed = text.toStdU32String();
        const Trial trial = TryText(tables, typed);
        QCOMPARE(trial.Outside(), outside);
        QCOMPARE(static_cast<int>(trial.FirstBytes().size()), bytes);
        // A character without a byte is reported as outside only. It counts neither as failing to
        // come back nor as differing from the standard.
        QVERIFY(trial.NotBack().empty());
        QVERIFY(trial.Differing().empty());
        // Shown as typed, marked, in the text back; not silently dropped.
        const std::vector<TrialPiece> back = TrialRow(trial, tables, 2, false);
        QCOMPARE(marked(back, TrialMark::Outside), outside);
        QCOMPARE(QString::fromStdString(rowText(back)), text);
        // With no byte there is no table entry behind the character, so there is no cell to go to.
        for (const int item : outside)
            QCOMPARE(CellOfItem(trial, item, 1), std::nullopt);
    }

    void bytesAreLaidOutSixteenALine() {
        const TrialTables tables = tablesOf(standardPair("ibm-37", 819), "ISO-8859-1");
        std::u32string text = U"\u20AC";  // no byte: the offsets count the bytes made
        // Seventeen letters, A to Q, are one more than a line holds, so the last byte, D8, starts
        // a second line at offset 0x10.
        for (int i = 0; i < 17; ++i)
            text.push_back(U'A' + static_cast<char32_t>(i));
        const Trial trial = TryText(tables, text);
        const std::string shown = rowText(TrialRow(trial, tables, 1, false));
        QCOMPARE(shown, std::string("00000000  C1 C2 C3 C4 C5 C6 C7 C8 C9 D1 D2 D3 D4 D5 D6 D7\n"
                                    "00000010  D8"));
        // The copied form has the same line breaks but no offsets, and it ends with a line break.
        QCOMPARE(RowBytesAsHex(trial, 1), std::string("C1 C2 C3 C4 C5 C6 C7 C8 C9 D1 D2 D3 D4 D5 D6 D7\nD8\n"));
        // The pieces of the bytes name their characters, past the one without a byte.
        const std::vector<TrialPiece> pieces = TrialRow(trial, tables, 1, false);
        // Pieces such as the offset belong to no character and have a negative item. The first
        // byte belongs to item 1, as item 0 is the euro sign.
        const auto first = std::find_if(pieces.begin(), pieces.end(), [](const TrialPiece& p) { return p.item >= 0; });
        QCOMPARE(first->item, 1);
        // Without a standard there is no standard's row.
        QVERIFY(TrialRow(trial, tables, 1, true).empty());
    }

    void hostBytesFromHexText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("found");
        QTest::newRow("blanks and lines") << "C1 F0\n81\t82" << QByteArray("\xC1\xF0\x81\x82") << 0 << 0 << "";
        QTest::newRow("packed, lower case") << "c1f0" << QByteArray("\xC1\xF0") << 0 << 0 << "";
        QTest::newRow("copied hex back in") << "C1 F0\r\n81\r\n" << QByteArray("\xC1\xF0\x81") << 0 << 0 << "";
        QTest::newRow("empty") << "" << QByteArray() << 0 << 0 << "";
        // The bytes read before the fault are kept. The G stands in column 4, after C, 1 and the
        // blank.
        QTest::newRow("not a digit") << "C1 G0" << QByteArray("\xC1") << 1 << 4 << "G";
        QTest::newRow("second line") << "C1\n F0 xZ" << QByteArray("\xC1\xF0") << 2 << 5 << "x";
        // The character found is reported whole, although it takes two bytes in the UTF-8 text
        // that is parsed.
        QTest::newRow("a letter beyond ASCII") << "C1 \u00E9" << QByteArray("\xC1") << 1 << 4 << "\u00E9";
        // For a missing second digit the position is that of the lone first digit, here the F in
        // column 4, and no character is reported as found.
        QTest::newRow("half a byte at the end") << "C1 F" << QByteArray("\xC1") << 1 << 4 << "";
        // Blanks do not end a byte: C and 1 join to C1. The F in column 5 is left without a
        // partner.
        QTest::newRow("a byte split by a blank") << "C 1 F" << QByteArray("\xC1") << 1 << 5 << "";
    }

    void hostBytesFromHexText() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, found);
        const HostBytesParse parse = ParseHostBytes(text.toStdString());
        QCOMPARE(parse.ok, line == 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(parse.bytes.data()), static_cast<qsizetype>(parse.bytes.size())),
                 bytes);
        QCOMPARE(parse.line, line);
        QCOMPARE(parse.column, column);
        QCOMPARE(QString::fromStdString(parse.found), found);
    }

    void textFilesAreUtf8_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("badOffset");
        // The literal is split before the e, which is a hex digit and would otherwise be read as
        // part of the escape \x9F.
        QTest::newRow("umlauts") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e") << QStringLiteral("Gr\u00FC\u00DFe") << -1;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFok") << QStringLiteral("ok") << -1;
        QTest::newRow("beyond the BMP") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600") << -1;
        // The offset is that of the byte which starts the bad sequence: E9 announces further
        // bytes, but c is not one of them, so the fault is at 2.
        QTest::newRow("Latin-1 byte") << QByteArray("ab\xE9" "c") << QString() << 2;
        QTest::newRow("cut short") << QByteArray("ab\xC3") << QString() << 2;
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString() << 0;
        QTest::newRow("surrogate") << QByteArray("x\xED\xA0\x80") << QString() << 1;
    }

    void textFilesAreUtf8() {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(int, badOffset);
        const TextDecoding decoding = DecodeUtf8(file.toStdString());
        // badOffset is -1 for files that decode. For the others only the offset is compared, not
        // the text.
        QCOMPARE(decoding.ok, badOffset < 0);
        if (badOffset < 0)
            QCOMPARE(QString::fromStdU32String(decoding.text), text);
        else
            QCOMPARE(static_cast<int>(decoding.badOffset), badOffset);
    }

    // The document's tables as they stand: unsaved edits, the base set and the reference.
    void theOpenCodePageIsReadWithItsEdits() {
        MessageRecorder messages;
        FixtureInstallation fixture;
        // The second page has a base set number that ICU does not know. It is stored with the same
        // good pair, so its later failure comes from the number alone.
        fixture.Install({{"Euro (1140)", "CP1140", 1140, 1252}, {"Odd (9999)", "CP9", 9999, 4711}});
        const TablePair pair = standardPair("ibm-1140", 1252);
        // 512 bytes are the two tables of 256 entries, one for each direction.
        fixture.StorePair("CP1140", QByteArray(reinterpret_cast<const char*>(pair.data()), 512));
        fixture.StorePair("CP9", QByteArray(reinterpret_cast<const char*>(pair.data()), 512));
        fixture.WriteRecentList({"Euro (1140)"});
        const std::unique_ptr<PCCartelaDoc> document = StartDocument();
        QVERIFY(document);

        std::optional<TrialTables> tables = ReadTrialTables(*document);
        QVERIFY(tables);
        QCOMPARE(tables->baseCharSetName, std::string("windows-1252"));
        QVERIFY(tables->reference.pair);
        // The euro sign is 0x80 in windows-1252, and the table sends 0x80 to 0x9F. This is the
        // value before the edit.
        QCOMPARE(TryText(*tables, U"\u20AC").FirstBytes(), bytesOf({0x9F}));

        // An edit not yet saved, in the table not shown.
        document->ShowAnsiToEbcdic();
        document->SetShownEntry(0x80, 0x9E);
        // The tables are a copy made at the time of reading, so they must be read again to contain
        // the edit.
        tables = ReadTrialTables(*document);
        const Trial edited = TryText(*tables, U"\u20AC");
        QCOMPARE(edited.FirstBytes(), bytesOf({0x9E}));
        // 9E does not lead back to the euro sign, because only one direction was edited. The
        // standard has 9F, so the item is marked as differing too.
        QCOMPARE(edited.NotBack(), std::vector<int>{0});
        QCOMPARE(edited.Differing(), std::vector<int>{0});

        // A base set ICU lacks: nothing to convert with, and why.
        QVERIFY(document->OpenCodePage("Odd (9999)", false));
        CodePageReference why;
        // The second argument receives the reason when there are no tables. The missing name is
        // made from the base set's number, 4711.
        QVERIFY(!ReadTrialTables(*document, &why));
        QCOMPARE(why.failure, ReferenceFailure::NoBaseCharSet);
        QCOMPARE(why.missing, std::string("ibm-4711"));
    }
};

// A core application without a GUI is enough, as nothing tested here creates a widget.
QTEST_GUILESS_MAIN(TestTestTextLogic)
#include "test_test_text_logic.moc"
