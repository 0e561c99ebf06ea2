// Reference pairs built from ICU's converters, the list of EBCDIC converters and the
// differences between a pair and its reference.

#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"
#include "standards/table_differences.h"

#include <QTest>

#include <set>

using namespace standards;

namespace {

/// One entry checked by hand: the table, the code, the entry, the entry's character.
struct Entry {
    // True reads `code` as an EBCDIC byte and `entry` as the ANSI byte it gives; false turns both
    // round. So {false, 0x5B, 0xBA, U'['} says that ANSI 5B gives EBCDIC BA.
    bool ebcdicToAnsi;
    int code;
    int entry;
    char32_t character;
};

} // namespace

// Lets addColumn and QFETCH carry the vector as a column type. The macro specialises a Qt template
// and has to stand at global scope, which is why the unnamed namespace is closed before it and
// opened again after it.
Q_DECLARE_METATYPE(std::vector<Entry>)

namespace {

QString hex(int value) { return QString::asprintf("%02X", value & 0xFF); }

} // namespace

class TestReferencePair : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pairsAreCompleteInversesWithKnownEntries_data();
    void pairsAreCompleteInversesWithKnownEntries();
    void leftoverControlsTakeTheByteOfTheirValue();
    void theOtherLeftoversPairInAscendingOrder();
    void euroPagesDifferFromTheirOlderPagesInTheEuroOnly_data();
    void euroPagesDifferFromTheirOlderPagesInTheEuroOnly();
    void aFallbackByteDoesNotTakeTheRoundTripBytesCounterpart();
    void missingConvertersGiveAClearResult_data();
    void missingConvertersGiveAClearResult();

    void converterListHoldsEbcdicConvertersOnly();
    void convertersAreFoundByAnyAlias_data();
    void convertersAreFoundByAnyAlias();
    void filterFindsByNumberAliasOrLanguage_data();
    void filterFindsByNumberAliasOrLanguage();

    void differencesListEveryChangedEntry();
};

void TestReferencePair::pairsAreCompleteInversesWithKnownEntries_data() {
    QTest::addColumn<QString>("converter");
    QTest::addColumn<int>("baseCharSet");
    QTest::addColumn<std::vector<Entry>>("entries");
    QTest::addColumn<int>("unmatched");
    // EBCDIC -> ANSI unless marked; characters from the published code charts.
    QTest::newRow("ibm-37") << "ibm-37" << 819
                            << std::vector<Entry>{{true, 0xC1, 0x41, U'A'}, {true, 0x40, 0x20, U' '},
                                                  {true, 0x25, 0x0A, 0x0A}, {true, 0x15, 0x85, 0x85},
                                                  {true, 0xBA, 0x5B, U'['}, {true, 0xBB, 0x5D, U']'},
                                                  {false, 0x5B, 0xBA, U'['}}
                            << 0;
    QTest::newRow("ibm-273") << "ibm-273" << 819
                             << std::vector<Entry>{{true, 0x4A, 0xC4, U'Ä'}, {true, 0xC0, 0xE4, U'ä'},
                                                   {true, 0x63, 0x5B, U'['}, {false, 0xDF, 0xA1, U'ß'}}
                             << 0;
    QTest::newRow("ibm-500") << "ibm-500" << 819
                             << std::vector<Entry>{{true, 0x4A, 0x5B, U'['}, {true, 0x5A, 0x5D, U']'},
                                                   {true, 0x4F, 0x21, U'!'}}
                             << 0;
    QTest::newRow("ibm-1047") << "ibm-1047" << 819
                              << std::vector<Entry>{{true, 0xAD, 0x5B, U'['}, {true, 0xBD, 0x5D, U']'},
                                                    {true, 0x5F, 0x5E, U'^'}, {true, 0x15, 0x85, 0x85}}
                              << 0;
    // The 27 comes from the C1 range: ICU's windows-1252 keeps 5 of the 32 controls U+0080 to
    // U+009F, at 81, 8D, 8F, 90 and 9D, and the other 27 have no byte there. On the 1252 side 26
    // printable characters of 80 to 9F and the currency sign at A4 stay over, again 27.
    QTest::newRow("ibm-1140") << "ibm-1140" << 1252
                              << std::vector<Entry>{{true, 0x9F, 0x80, U'€'}, {false, 0x80, 0x9F, U'€'},
                                                    {true, 0xC1, 0x41, U'A'}}
                              << 27;
    QTest::newRow("ibm-1148") << "ibm-1148" << 1252
                              << std::vector<Entry>{{true, 0x9F, 0x80, U'€'}, {true, 0x4A, 0x5B, U'['}}
                              << 27;
    // The euro of 1140 has no counterpart in Latin-1, nor Latin-1's currency sign in 1140.
    QTest::newRow("ibm-1140 on Latin-1 leaves a byte") << "ibm-1140" << 819
                                                       << std::vector<Entry>{{true, 0x9F, 0xA4, U'¤'},
                                                                             {true, 0x5B, 0x24, U'$'}}
                                                       << 1;
}

void TestReferencePair::pairsAreCompleteInversesWithKnownEntries() {
    QFETCH(QString, converter);
    QFETCH(int, baseCharSet);
    QFETCH(std::vector<Entry>, entries);
    QFETCH(int, unmatched);
    const ReferenceResult result = BuildReferencePair(converter.toStdString(), baseCharSet);
    // The macro returns from the test on failure, so the dereference below runs only with a
    // reference present. The text from DescribeProblem tells why there is none.
    QVERIFY2(result.reference, DescribeProblem(result).c_str());
    const ReferencePair& r = *result.reference;

    // Complete: every code has an entry, and each table hits every byte once; inverse: each
    // entry leads back to its code.
    std::set<int> ansiHit, ebcdicHit;
    // The first 256 entries turn EBCDIC into ANSI, the 256 from kAnsiToEbcdicOffset on turn ANSI
    // into EBCDIC. For ibm-37, C1 gives 41, and the entry for 41 in the second half must give C1
    // again; the second check makes the same round trip from the ANSI side.
    for (int code = 0; code < 256; ++code) {
        ansiHit.insert(r.pair[code]);
        ebcdicHit.insert(r.pair[kAnsiToEbcdicOffset + code]);
        QVERIFY2(r.pair[kAnsiToEbcdicOffset + r.pair[code]] == code, qPrintable(hex(code)));
        QVERIFY2(r.pair[r.pair[kAnsiToEbcdicOffset + code]] == code, qPrintable(hex(code)));
    }
    // A set drops duplicates, so 256 members from 256 insertions mean that no byte was hit twice
    // and none was left out.
    QCOMPARE(int(ansiHit.size()), 256);
    QCOMPARE(int(ebcdicHit.size()), 256);

    for (const Entry& e : entries) {
        const int at = (e.ebcdicToAnsi ? 0 : kAnsiToEbcdicOffset) + e.code;
        QVERIFY2(r.pair[at] == e.entry, qPrintable(QStringLiteral("%1 %2 gives %3, not %4")
                                                        .arg(e.ebcdicToAnsi ? "EBCDIC" : "ANSI", hex(e.code),
                                                             hex(r.pair[at]), hex(e.entry))));
        // The entry is a byte of the target set, so its character is read there: BA, reached from
        // ANSI 5B, must be [ in the EBCDIC characters.
        const ByteCharacters& entrySide = e.ebcdicToAnsi ? r.ansiCharacters : r.ebcdicCharacters;
        QCOMPARE(uint(entrySide[e.entry]), uint(e.character));
    }
    QCOMPARE(int(r.unmatchedEbcdic.size()), unmatched);
    QCOMPARE(r.unmatchedAnsi.size(), r.unmatchedEbcdic.size());
}

// 1140 against Latin-1: the euro at 9F has no Latin-1 byte and the currency sign at A4 no
// 1140 byte, so the two leftovers pair with each other. 1140 against 1252: each leftover C1
// control of EBCDIC takes the 1252 byte of its value where that is left over; U+0080, whose
// byte 80 is the euro's, pairs with the currency sign's byte, the one leftover beside it.
void TestReferencePair::leftoverControlsTakeTheByteOfTheirValue() {
    const ReferenceResult latin = BuildReferencePair("ibm-1140", 819);
    QVERIFY(latin.reference);
    QCOMPARE(latin.reference->unmatchedEbcdic, std::vector<unsigned char>{0x9F});
    QCOMPARE(latin.reference->unmatchedAnsi, std::vector<unsigned char>{0xA4});
    // The pair sends 9F to A4, yet the character table still holds the euro: pairing leftovers
    // leaves the characters of the sets as they are.
    QCOMPARE(uint(latin.reference->ebcdicCharacters[0x9F]), 0x20ACu);

    const ReferenceResult euro = BuildReferencePair("ibm-1140", 1252);
    QVERIFY(euro.reference);
    const ReferencePair& r = *euro.reference;
    QCOMPARE(int(r.unmatchedEbcdic.size()), 27);
    QVERIFY(std::is_sorted(r.unmatchedEbcdic.begin(), r.unmatchedEbcdic.end()));
    QVERIFY(std::is_sorted(r.unmatchedAnsi.begin(), r.unmatchedAnsi.end()));
    // Bytes left over on the EBCDIC side are expected to read as C1 controls and to give the 1252
    // byte equal to the control's value. U+0085 gives 85, though 1252 has a printable character
    // there; U+0080 is the one exception and gives A4.
    for (const unsigned char e : r.unmatchedEbcdic) {
        const char32_t c = r.ebcdicCharacters[e];
        QVERIFY2(c >= 0x80 && c <= 0x9F, qPrintable(hex(e)));
        QCOMPARE(int(r.pair[e]), c == 0x80 ? 0xA4 : int(c));
    }
    // 1252's 81, a control in ICU's definition as in EBCDIC's, pairs by its character.
    QVERIFY(std::count(r.unmatchedAnsi.begin(), r.unmatchedAnsi.end(), 0x81) == 0);
}

// Made-up sets: the leftovers that have no byte of their value pair in ascending order, also
// when one of higher value took its own byte first.
void TestReferencePair::theOtherLeftoversPairInAscendingOrder() {
    // Both sets start out with the same characters, so byte b pairs with byte b until an
    // assignment below breaks the match. Values from 0x1000 up lie outside the byte range, so none
    // of them can claim an ANSI byte by value.
    ByteMappings ebcdic{}, ansi{};
    for (int b = 0; b < 256; ++b) {
        ebcdic.characters[b] = 0x1000 + b;
        ebcdic.roundTrip[b] = true;
        ansi.characters[b] = 0x1000 + b;
        ansi.roundTrip[b] = true;
    }
    // EBCDIC 3, 4 and 7 are left over; 7 reads as U+0085, 3 as U+0084 whose ANSI byte is paired.
    ebcdic.characters[3] = 0x84;
    ebcdic.characters[4] = 0x2000;
    ebcdic.characters[7] = 0x85;
    // ANSI 0x84 goes to EBCDIC 0x84's character; 0x85, 0x10 and 0x90 are left over.
    ansi.characters[0x10] = 0x3000;
    ansi.characters[0x85] = 0x3001;
    ansi.characters[0x90] = 0x3002;
    // ANSI 3, 4 and 7 take over the characters of EBCDIC 10, 85 and 90, whose old partners were
    // changed above. Without this, those bytes would be left over on both sides as well and the
    // lists would have six members each.
    ansi.characters[3] = 0x1010;
    ansi.characters[4] = 0x1085;
    ansi.characters[7] = 0x1090;
    const ReferencePair r = PairCharacterSets(ebcdic, ansi);
    QCOMPARE(r.unmatchedEbcdic, (std::vector<unsigned char>{3, 4, 7}));
    QCOMPARE(r.unmatchedAnsi, (std::vector<unsigned char>{0x10, 0x85, 0x90}));
    // 7 takes 85 by value first. That leaves 3 and 4 against 10 and 90, which join in ascending
    // order: 3 with 10, 4 with 90.
    QCOMPARE(int(r.pair[7]), 0x85);
    QCOMPARE(int(r.pair[3]), 0x10);
    QCOMPARE(int(r.pair[4]), 0x90);
    QCOMPARE(int(r.pair[kAnsiToEbcdicOffset + 0x90]), 4);
}

// Each euro page on windows-1252 against its older page on ISO-8859-1: the euro sign and the
// C1 control U+0080 that gave way to it in 1252, two entries in each table.
void TestReferencePair::euroPagesDifferFromTheirOlderPagesInTheEuroOnly_data() {
    QTest::addColumn<int>("euroPage");
    QTest::addColumn<int>("olderPage");
    // The position is the link: 1140 + i is the euro version of older[i], so 1140 goes with 37,
    // 1141 with 273 and 1149 with 871. Reordering the list breaks the match.
    const int older[] = {37, 273, 277, 278, 280, 284, 285, 297, 500, 871};
    for (int i = 0; i < 10; ++i)
        QTest::newRow(qPrintable(QString::number(1140 + i))) << 1140 + i << older[i];
}

void TestReferencePair::euroPagesDifferFromTheirOlderPagesInTheEuroOnly() {
    QFETCH(int, euroPage);
    QFETCH(int, olderPage);
    const ReferenceResult euro = CodePageReferencePair(euroPage, 1252);
    const ReferenceResult older = CodePageReferencePair(olderPage, 819);
    QVERIFY(euro.reference && older.reference);
    const ByteCharacters& characters = euro.reference->ebcdicCharacters;
    // A character that is not found gives the end position, which the check below turns down
    // before the index is cast to a byte.
    const int euroByte = int(std::find(characters.begin(), characters.end(), U'€') - characters.begin());
    const int controlByte = int(std::find(characters.begin(), characters.end(), char32_t(0x80)) - characters.begin());
    QVERIFY(euroByte < 256 && controlByte < 256);
    // Fields are direction, code, the entry in the first pair and the entry in the second. For
    // 1140 against 37, EBCDIC 9F gives 80 in the euro pair and A4 in the older one.
    std::vector<TableDifference> expected = {
        {TableDirection::EbcdicToAnsi, static_cast<unsigned char>(euroByte), 0x80, 0xA4},
        {TableDirection::EbcdicToAnsi, static_cast<unsigned char>(controlByte), 0xA4, 0x80},
        {TableDirection::AnsiToEbcdic, 0x80, static_cast<unsigned char>(euroByte), static_cast<unsigned char>(controlByte)},
        {TableDirection::AnsiToEbcdic, 0xA4, static_cast<unsigned char>(controlByte), static_cast<unsigned char>(euroByte)},
    };
    // The comparison depends on order, and within a direction the differences come by ascending
    // code. The two EBCDIC bytes may fall either way round; on the ANSI side 80 precedes A4
    // anyway.
    if (controlByte < euroByte)
        std::swap(expected[0], expected[1]);
    const std::vector<TableDifference> found = ListDifferences(euro.reference->pair, older.reference->pair);
    QString listed;
    for (const TableDifference& d : found)
        listed += QString::asprintf(" %s%02X", d.direction == TableDirection::EbcdicToAnsi ? "E" : "A", d.code);
    QVERIFY2(found == expected, qPrintable(listed));
}

// Made-up sets: EBCDIC bytes 1 and 2 both read as 'x', 2 through a fallback; ANSI has 'x'
// at 5. Byte 2 comes first in no order but round-trip byte 1 keeps 'x'.
void TestReferencePair::aFallbackByteDoesNotTakeTheRoundTripBytesCounterpart() {
    ByteMappings ebcdic{}, ansi{};
    for (int b = 0; b < 256; ++b) {
        ebcdic.characters[b] = 0x1000 + b;
        ebcdic.roundTrip[b] = true;
        ansi.characters[b] = 0x1000 + b;
        ansi.roundTrip[b] = true;
    }
    ebcdic.characters[1] = U'x';
    ebcdic.characters[2] = U'x';
    // Both bytes read as the same character, so this flag alone decides which one may claim ANSI
    // 5. Byte 2 cannot fall back on the byte of its value either, since ANSI 78 already pairs with
    // EBCDIC 78.
    ebcdic.roundTrip[2] = false;
    ansi.characters[5] = U'x';
    const ReferencePair r = PairCharacterSets(ebcdic, ansi);
    QCOMPARE(int(r.pair[1]), 5);
    QCOMPARE(int(r.pair[kAnsiToEbcdicOffset + 5]), 1);
    // Left over: EBCDIC 2 and 5, ANSI 1 and 2, paired in order.
    QCOMPARE(r.unmatchedEbcdic, (std::vector<unsigned char>{2, 5}));
    QCOMPARE(r.unmatchedAnsi, (std::vector<unsigned char>{1, 2}));
    QCOMPARE(int(r.pair[2]), 1);
    QCOMPARE(int(r.pair[5]), 2);
}

void TestReferencePair::missingConvertersGiveAClearResult_data() {
    QTest::addColumn<QString>("converter");
    QTest::addColumn<int>("baseCharSet");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such code page") << "ibm-9999" << 819 << int(ReferenceProblem::NoEbcdicConverter)
                                       << "ICU has no EBCDIC converter ibm-9999";
    // A converter ICU does have is refused too when it is of the wrong kind: ibm-850 is not
    // EBCDIC, and ibm-930 below uses more than one byte for some characters. Both give the message
    // of an unknown name.
    QTest::newRow("not EBCDIC") << "ibm-850" << 819 << int(ReferenceProblem::NoEbcdicConverter)
                                << "ICU has no EBCDIC converter ibm-850";
    QTest::newRow("multi-byte") << "ibm-930" << 819 << int(ReferenceProblem::NoEbcdicConverter)
                                << "ICU has no EBCDIC converter ibm-930";
    QTest::newRow("no such base") << "ibm-37" << 9999 << int(ReferenceProblem::NoBaseCharSet)
                                  << "ICU has no single-byte converter ibm-9999 for the base character set";
}

void TestReferencePair::missingConvertersGiveAClearResult() {
    QFETCH(QString, converter);
    QFETCH(int, baseCharSet);
    QFETCH(int, problem);
    QFETCH(QString, message);
    const ReferenceResult result = BuildReferencePair(converter.toStdString(), baseCharSet);
    QVERIFY(!result.reference);
    QCOMPARE(int(result.problem), problem);
    QCOMPARE(QString::fromStdString(DescribeProblem(result)), message);
}

void TestReferencePair::converterListHoldsEbcdicConvertersOnly() {
    const std::vector<EbcdicConverter>& list = EbcdicConverters();
    std::set<std::string> names;
    for (const EbcdicConverter& c : list) {
        names.insert(c.name);
        const auto characters = SingleByteCharacters(c.icuName);
        QVERIFY2(characters, c.icuName.c_str());
        // Space at 40 and A at C1 mark an EBCDIC set: an ASCII-based one has @ at 40.
        QCOMPARE(uint((*characters)[0x40]), 0x20u);
        QCOMPARE(uint((*characters)[0xC1]), 0x41u);
        QVERIFY(!c.aliases.empty());
        QCOMPARE(c.aliases.front(), c.icuName);
    }
    // Equal sizes show that no two converters share a name; a duplicate would vanish in the set.
    QCOMPARE(names.size(), list.size());
    for (const char* expected : {"ibm-37", "ibm-273", "ibm-278", "ibm-500", "ibm-871", "ibm-1047", "ibm-1140",
                                 "ibm-1143", "ibm-1148", "ibm-1149", "ibm-37-s390"})
        QVERIFY2(names.count(expected), expected);
    for (const char* absent : {"ibm-850", "ISO-8859-1", "windows-1252", "ibm-930", "UTF-8"})
        QVERIFY2(!names.count(absent), absent);
    // Ordered by number: 37 before 273 before 1140.
    const auto place = [&](const char* name) {
        // Gives the position in the list, or the list's size for an unknown name. The presence
        // checks above make sure that the names asked for below exist, so the index used at the
        // end is valid.
        return std::find_if(list.begin(), list.end(), [&](const EbcdicConverter& c) { return c.name == name; }) -
               list.begin();
    };
    // Sorted as text, ibm-1140 would come before ibm-273 and that before ibm-37; these two checks
    // tell the orders apart.
    QVERIFY(place("ibm-37") < place("ibm-273"));
    QVERIFY(place("ibm-273") < place("ibm-1140"));
    QCOMPARE(list[std::size_t(place("ibm-273"))].ccsid, 273);
}

void TestReferencePair::convertersAreFoundByAnyAlias_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    QTest::newRow("short name") << "ibm-37" << "ibm-37";
    QTest::newRow("upper case") << "IBM037" << "ibm-37";
    QTest::newRow("cp alias") << "cp273" << "ibm-273";
    QTest::newRow("canonical") << "ibm-1140_P100-1997" << "ibm-1140";
    QTest::newRow("swapped line ends") << "ibm-1047-s390" << "ibm-1047-s390";
    QTest::newRow("not EBCDIC") << "windows-1252" << "";
    QTest::newRow("unknown") << "ibm-9999" << "";
    QTest::newRow("empty") << "" << "";
}

void TestReferencePair::convertersAreFoundByAnyAlias() {
    QFETCH(QString, name);
    QFETCH(QString, found);
    const EbcdicConverter* converter = FindEbcdicConverter(name.toStdString());
    // A null pointer becomes a null QString, which compares equal to the empty string of the rows.
    QCOMPARE(converter ? QString::fromStdString(converter->name) : QString(), found);
}

// An empty `absent` stands for a filter that hides nothing; the test then compares counts instead
// of looking for a missing name.
void TestReferencePair::filterFindsByNumberAliasOrLanguage_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("absent");
    QTest::newRow("number") << "273" << "ibm-273" << "ibm-37";
    QTest::newRow("language, any case") << "german" << "ibm-273" << "ibm-277";
    QTest::newRow("alias") << "ebcdic-cp-fi" << "ibm-278" << "ibm-273";
    QTest::newRow("blank") << "  " << "ibm-37" << "";
    QTest::newRow("surrounding blanks") << " Icelandic " << "ibm-871" << "ibm-37";
}

void TestReferencePair::filterFindsByNumberAliasOrLanguage() {
    QFETCH(QString, filter);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    std::set<std::string> names;
    for (const EbcdicConverter* c : FilterEbcdicConverters(filter.toStdString()))
        names.insert(c->name);
    QVERIFY(names.count(present.toStdString()));
    if (!absent.isEmpty())
        QVERIFY(!names.count(absent.toStdString()));
    else
        QCOMPARE(names.size(), EbcdicConverters().size());
}

void TestReferencePair::differencesListEveryChangedEntry() {
    const ReferenceResult result = BuildReferencePair("ibm-37", 819);
    QVERIFY(result.reference);
    const TablePair& reference = result.reference->pair;
    QVERIFY(ListDifferences(reference, reference).empty());

    // [ and ] swapped in both tables, as a tracker's table often has them.
    TablePair swapped = reference;
    // Swapping in both halves keeps the tables inverse, so this is a change that a check of the
    // inverse alone would miss.
    std::swap(swapped[0xBA], swapped[0xBB]);
    std::swap(swapped[kAnsiToEbcdicOffset + 0x5B], swapped[kAnsiToEbcdicOffset + 0x5D]);
    // In the reference BA gives 5B; after the swap it gives 5D, so the first line reads BA, 5D,
    // 5B. The EBCDIC half comes before the ANSI half, codes ascending.
    const std::vector<TableDifference> expected = {
        {TableDirection::EbcdicToAnsi, 0xBA, 0x5D, 0x5B},
        {TableDirection::EbcdicToAnsi, 0xBB, 0x5B, 0x5D},
        {TableDirection::AnsiToEbcdic, 0x5B, 0xBB, 0xBA},
        {TableDirection::AnsiToEbcdic, 0x5D, 0xBA, 0xBB},
    };
    QVERIFY(ListDifferences(swapped, reference) == expected);
}

QTEST_GUILESS_MAIN(TestReferencePair)
#include "test_reference_pair.moc"
