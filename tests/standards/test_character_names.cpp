// What the characters of a table look like: cell texts, names, and the description of an
// entry that the status bar and tool tips show.

#include "standards/character_names.h"
#include "standards/reference_pair.h"

#include <QTest>

using namespace standards;

// Checks the three ways a character is put into words: a short text for a table cell, its full
// name, and a line that describes one table entry. The line joins the codes on both sides, the
// characters they stand for, and the name of the entry's character. For it the tests build a
// reference pair first, since that supplies both the entries and the characters of the two sides.
class TestCharacterNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellTexts_data();
    void cellTexts();
    void names_data();
    void names();
    void entryDescriptions_data();
    void entryDescriptions();
    void descriptionWithoutCharacters();
};

// The flag separates a character shown as itself from one that has an abbreviation in its place:
// "A" is the character, "NUL" stands for one that cannot be seen.
void TestCharacterNames::cellTexts_data() {
    QTest::addColumn<uint>("character");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isName");
    QTest::newRow("letter") << 0x41u << "A" << false;
    QTest::newRow("umlaut") << 0xC4u << "Ä" << false;
    QTest::newRow("euro") << 0x20ACu << "€" << false;
    QTest::newRow("NUL") << 0x00u << "NUL" << true;
    QTest::newRow("LF") << 0x0Au << "LF" << true;
    QTest::newRow("DEL") << 0x7Fu << "DEL" << true;
    QTest::newRow("NEL") << 0x85u << "NEL" << true;
    QTest::newRow("APC") << 0x9Fu << "APC" << true;
    QTest::newRow("space") << 0x20u << "SP" << true;
    QTest::newRow("no-break space") << 0xA0u << "NBSP" << true;
    QTest::newRow("soft hyphen") << 0xADu << "SHY" << true;
    // An empty text is not an abbreviation, so the flag is false here.
    QTest::newRow("no character") << uint(kNoCharacter) << "" << false;
}

void TestCharacterNames::cellTexts() {
    QFETCH(uint, character);
    QFETCH(QString, text);
    QFETCH(bool, isName);
    const CellCharacter cell = CellCharacterOf(character);
    QCOMPARE(QString::fromStdString(cell.text), text);
    QCOMPARE(cell.isName, isName);
}

void TestCharacterNames::names_data() {
    QTest::addColumn<uint>("character");
    QTest::addColumn<QString>("name");
    QTest::newRow("letter") << 0x41u << "LATIN CAPITAL LETTER A";
    QTest::newRow("euro") << 0x20ACu << "EURO SIGN";
    // Unicode gives control characters no name of their own, so their customary names are expected
    // here.
    QTest::newRow("control") << 0x0Au << "LINE FEED";
    QTest::newRow("C1 control") << 0x85u << "NEXT LINE";
    QTest::newRow("overline") << 0x203Eu << "OVERLINE";
    // A code point without a character gives an empty name, the same as the value for no
    // character.
    QTest::newRow("unassigned") << 0x0378u << "";
    QTest::newRow("no character") << uint(kNoCharacter) << "";
}

void TestCharacterNames::names() {
    QFETCH(uint, character);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(CharacterName(character)), name);
}

// The left side is the code looked up, the right side the entry found there. The code point and
// the name at the end belong to the entry.
void TestCharacterNames::entryDescriptions_data() {
    QTest::addColumn<QString>("converter");
    QTest::addColumn<int>("baseCharSet");
    QTest::addColumn<bool>("ebcdicToAnsi");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "ibm-37" << 819 << true << 0xC1
                            << "EBCDIC C1 'A' → ANSI 41 'A'  U+0041 LATIN CAPITAL LETTER A";
    QTest::newRow("other table") << "ibm-37" << 819 << false << 0x41
                                 << "ANSI 41 'A' → EBCDIC C1 'A'  U+0041 LATIN CAPITAL LETTER A";
    QTest::newRow("control") << "ibm-37" << 819 << true << 0x25 << "EBCDIC 25 LF → ANSI 0A LF  U+000A LINE FEED";
    QTest::newRow("euro") << "ibm-1140" << 1252 << true << 0x9F << "EBCDIC 9F '€' → ANSI 80 '€'  U+20AC EURO SIGN";
    QTest::newRow("no-break space") << "ibm-37" << 819 << true << 0x41 << "EBCDIC 41 NBSP → ANSI A0 NBSP  U+00A0 NO-BREAK SPACE";
    // A plain space stands in quotes here, although its cell text is "SP". The no-break space
    // keeps its abbreviation, as it would look just the same in quotes.
    QTest::newRow("space") << "ibm-37" << 819 << true << 0x40 << "EBCDIC 40 ' ' → ANSI 20 ' '  U+0020 SPACE";
    QTest::newRow("umlaut") << "ibm-273" << 819 << true << 0x4A
                            << "EBCDIC 4A 'Ä' → ANSI C4 'Ä'  U+00C4 LATIN CAPITAL LETTER A WITH DIAERESIS";
}

void TestCharacterNames::entryDescriptions() {
    QFETCH(QString, converter);
    QFETCH(int, baseCharSet);
    QFETCH(bool, ebcdicToAnsi);
    QFETCH(int, code);
    QFETCH(QString, text);
    const ReferenceResult result = BuildReferencePair(converter.toStdString(), baseCharSet);
    QVERIFY(result.reference);
    const ReferencePair& r = *result.reference;
    const TableDirection direction = ebcdicToAnsi ? TableDirection::EbcdicToAnsi : TableDirection::AnsiToEbcdic;
    // The entry comes from the reference itself, so these rows describe correct entries; code C1
    // in the EBCDIC table of ibm-37 gives 41.
    const int entry = r.pair[PairIndex(direction, code)];
    QCOMPARE(QString::fromStdString(DescribeEntry(direction, code, entry, &r.ebcdicCharacters, &r.ansiCharacters)),
             text);
}

// A wrong entry is described as it stands: the name is the entry's character's. Without a
// reference only the codes remain.
void TestCharacterNames::descriptionWithoutCharacters() {
    const ReferenceResult result = BuildReferencePair("ibm-37", 819);
    QVERIFY(result.reference);
    const ReferencePair& r = *result.reference;
    // The correct entry for C1 is 41. With 42 in its place the two sides show different
    // characters, 'A' and 'B', which lets a reader see the mistake.
    QCOMPARE(QString::fromStdString(
                 DescribeEntry(TableDirection::EbcdicToAnsi, 0xC1, 0x42, &r.ebcdicCharacters, &r.ansiCharacters)),
             QString("EBCDIC C1 'A' → ANSI 42 'B'  U+0042 LATIN CAPITAL LETTER B"));
    // With null for both character lists the quoted characters, the code point and the name all
    // drop out.
    QCOMPARE(QString::fromStdString(DescribeEntry(TableDirection::AnsiToEbcdic, 0x41, 0xC1, nullptr, nullptr)),
             QString("ANSI 41 → EBCDIC C1"));
}

QTEST_GUILESS_MAIN(TestCharacterNames)
#include "test_character_names.moc"
