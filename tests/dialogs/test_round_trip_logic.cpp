// The round-trip check's columns and rows, the pair editor's live value and OK rule, and
// the two writes of a confirmed pair.

#include "document/round_trip_logic.h"
#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/dialogs/round_trip_fixture.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {
// A started document on an installation with one code page and the pair the tests are worked out
// on. The fixture is declared first and so destroyed last: the document writes its recent list
// when it goes and still finds the installation there.
struct OpenedRoundTripPage {
    FixtureInstallation fixture;
    std::unique_ptr<PCCartelaDoc> document;
    OpenedRoundTripPage() {
        fixture.Install({{"A (37)", "CP037", 37, 819}});
        // Stored before StartDocument(), which reads the pair of the code page it opens. The
        // document is null when the start fails, so the tests check it.
        fixture.StorePair("CP037", RoundTripPair());
        document = StartDocument();
    }
};
} // namespace

class TestRoundTripLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Gives each id a text of its own without loading the language library; the tests compare
        // ids.
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void columnWidths_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("table");
        QTest::newRow("300") << 300 << 60 << 120;
        QTest::newRow("299") << 299 << 59 << 119;
        // 421 / 5 is 84 and 842 / 5 is 168, both rounded down. Under 5 pixels the code column
        // vanishes first: 4 gives 0 for the code and 8 / 5 = 1 for a table.
        QTest::newRow("421") << 421 << 84 << 168;
        QTest::newRow("5") << 5 << 1 << 2;
        QTest::newRow("4") << 4 << 0 << 1;
        QTest::newRow("0") << 0 << 0 << 0;
    }

    void columnWidths() {
        QFETCH(int, width);
        QFETCH(int, code);
        QFETCH(int, table);
        QCOMPARE(RoundTripColumnWidths(width), (std::array<int, 3>{code, table, table}));
    }

    void headingsAndLabelsFollowTheDirection() {
        // The code column comes first, then the shown direction, then its opposite. The pair
        // editor's two labels follow the same order without the code.
        QCOMPARE(RoundTripHeadingIds(true),
                 (std::array<int, 3>{res::IDS_COLUMN_CODE, res::IDS_DIRECTION_EBCDIC_TO_ANSI,
                                     res::IDS_DIRECTION_ANSI_TO_EBCDIC}));
        QCOMPARE(RoundTripHeadingIds(false),
                 (std::array<int, 3>{res::IDS_COLUMN_CODE, res::IDS_DIRECTION_ANSI_TO_EBCDIC,
                                     res::IDS_DIRECTION_EBCDIC_TO_ANSI}));
        QCOMPARE(CodePairLabelIds(true), (std::array<int, 2>{res::IDS_DIRECTION_EBCDIC_TO_ANSI,
                                                             res::IDS_DIRECTION_ANSI_TO_EBCDIC}));
        QCOMPARE(CodePairLabelIds(false), (std::array<int, 2>{res::IDS_DIRECTION_ANSI_TO_EBCDIC,
                                                              res::IDS_DIRECTION_EBCDIC_TO_ANSI}));
    }

    void rowTexts() {
        QCOMPARE(RoundTripRowTexts({0x41, 0xC1, 0x7F}),
                 (std::array<std::string, 3>{"41", "C1", "7F"}));
        // Zero still prints one digit, and a leading zero is dropped: 0x0A becomes "A".
        QCOMPARE(RoundTripRowTexts({0x00, 0x0A, 0xFF}),
                 (std::array<std::string, 3>{"0", "A", "FF"}));
    }

    void liveMappedBack_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<QByteArray>("mapped");
        QTest::addColumn<QByteArray>("back");
        // The mapped text picks an entry of the opposite table: C1 gives 7F. One digit is enough,
        // and the answer has no leading zero, so 0A gives A.
        QTest::newRow("row's own byte") << true << QByteArray("C1") << QByteArray("7F");
        QTest::newRow("another byte") << true << QByteArray("42") << QByteArray("99");
        QTest::newRow("leading zero") << true << QByteArray("0A") << QByteArray("A");
        QTest::newRow("one digit") << true << QByteArray("7") << QByteArray("7");
        QTest::newRow("G") << true << QByteArray("G") << QByteArray("0");
        // No folding here: the function takes upper-case digits, and text that is not a code gives
        // 0. Turning c1 into C1 is left to the editor's field.
        QTest::newRow("lower case") << true << QByteArray("c1") << QByteArray("0");
        QTest::newRow("empty") << true << QByteArray("") << QByteArray("0");
        // Shown ANSI to EBCDIC, the opposite table is the EBCDIC-to-ANSI one.
        QTest::newRow("other direction") << false << QByteArray("41") << QByteArray("C1");
        QTest::newRow("other direction, 42") << false << QByteArray("42") << QByteArray("42");
    }

    void liveMappedBack() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(QByteArray, mapped);
        QFETCH(QByteArray, back);
        OpenedRoundTripPage page;
        QVERIFY(page.document);
        if (!ebcdicToAnsi)
            page.document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        QCOMPARE(
            QByteArray::fromStdString(LiveMappedBackText(*page.document, mapped.toStdString())),
            back);
        // The live value is a look-up and must leave the tables unchanged, since it runs while the
        // user is still typing.
        QVERIFY(!page.document->IsModified());
    }

    void acceptPair_data() {
        QTest::addColumn<QByteArray>("mapped");
        QTest::addColumn<QByteArray>("back");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both valid") << QByteArray("C1") << QByteArray("41") << true;
        QTest::newRow("one digit each") << QByteArray("0") << QByteArray("F") << true;
        QTest::newRow("mapped G") << QByteArray("G") << QByteArray("0") << false;
        QTest::newRow("back empty") << QByteArray("C1") << QByteArray("") << false;
        QTest::newRow("lower case") << QByteArray("c1") << QByteArray("41") << false;
        // " 4" has the right length, but a blank is not a hex digit. One bad text of the two
        // refuses the pair.
        QTest::newRow("blank beside digit") << QByteArray("C1") << QByteArray(" 4") << false;
    }

    void acceptPair() {
        QFETCH(QByteArray, mapped);
        QFETCH(QByteArray, back);
        QFETCH(bool, accepted);
        MessageRecorder messages;
        QCOMPARE(AcceptCodePair(mapped.toStdString(), back.toStdString()), accepted);
        if (accepted) {
            QVERIFY(messages.Ids().empty());
        } else {
            // The ids are compared first; QCOMPARE leaves the function on a mismatch, so front()
            // is not reached with an empty list.
            QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_INVALID_PAIR}));
            QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
            QCOMPARE(messages.Messages().front().buttons, MessageButtons::Ok);
        }
    }

    void pairThatComesBack() {
        OpenedRoundTripPage page;
        QVERIFY(page.document);
        PCCartelaDoc& doc = *page.document;
        // Sets the shown entry of 41 to C1 and the opposite entry of C1 to 41. The result carries
        // the cell of 41, row 4 + 1 and column 1 + 1, and comesBack is true because the way back
        // equals the code.
        const CodePairResult result = ApplyCodePair(doc, "41", "C1", "41");
        QCOMPARE(result.row, 5);
        QCOMPARE(result.column, 2);
        QVERIFY(result.comesBack);
        QCOMPARE(doc.ShownEntry(0x41), 0xC1u);
        QCOMPARE(doc.OppositeEntry(0xC1), 0x41u);
        QVERIFY(doc.IsModified());
        const std::vector<RoundTripEntry> rows = doc.BuildRoundTripList();
        QVERIFY(std::find_if(rows.begin(), rows.end(),
                             [](const RoundTripEntry& r) { return r.code == 0x41; }) == rows.end());
    }

    void oppositeWriteGoesToTheNewMappedByte() {
        OpenedRoundTripPage page;
        QVERIFY(page.document);
        PCCartelaDoc& doc = *page.document;
        // The second write is indexed by the new mapped byte: the opposite entry of 0A becomes 7F.
        // 7F is not 41, so the pair does not come back.
        const CodePairResult result = ApplyCodePair(doc, "41", "0A", "7F");
        QCOMPARE(result.row, 5);
        QCOMPARE(result.column, 2);
        QVERIFY(!result.comesBack);
        QCOMPARE(doc.ShownEntry(0x41), 0x0Au);
        QCOMPARE(doc.OppositeEntry(0x0A), 0x7Fu);
        // The opposite entry of the former mapped byte is left alone.
        QCOMPARE(doc.OppositeEntry(0xC1), 0x7Fu);
    }

    void pairInTheOtherDirection() {
        OpenedRoundTripPage page;
        QVERIFY(page.document);
        PCCartelaDoc& doc = *page.document;
        doc.OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        // ANSI C1 goes to EBCDIC 7F; EBCDIC 7F is made to go back to C1.
        const CodePairResult result = ApplyCodePair(doc, "C1", "7F", "C1");
        QCOMPARE(result.row, 13);
        QCOMPARE(result.column, 2);
        QVERIFY(result.comesBack);
        // Shown the other way, the two writes change places: the opposite entry of 7F is now a
        // shown entry, and the shown entry of C1 an opposite one.
        doc.OnCommand(res::ID_SHOW_EBCDIC_TO_ANSI);
        QCOMPARE(doc.ShownEntry(0x7F), 0xC1u);
        QCOMPARE(doc.OppositeEntry(0xC1), 0x7Fu);
    }

    void lastCellOfTheGrid() {
        OpenedRoundTripPage page;
        QVERIFY(page.document);
        // FF is 15 * 16 + 15, so row and column both reach 16, the largest cell.
        const CodePairResult result = ApplyCodePair(*page.document, "FF", "FF", "FF");
        QCOMPARE(result.row, 16);
        QCOMPARE(result.column, 16);
        QVERIFY(result.comesBack);
    }
};

QTEST_GUILESS_MAIN(TestRoundTripLogic)
#include "test_round_trip_logic.moc"
