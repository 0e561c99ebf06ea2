// The differences dialog's rules without widgets: the open pair against its reference, the
// texts of a row, and applying the reference whichever table is shown.

#include "document/differences_logic.h"
#include "document/code_page_reference.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// Copies both tables into one byte array, the form StorePair is given and one that QCOMPARE can
// compare. The EBCDIC to ANSI table comes first and the other starts at index 256.
QByteArray bytes(const standards::TablePair& pair) {
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

} // namespace

class TestDifferencesLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    // The document shows one table at a time. Each row starts with another one shown, since
    // applying must also reach the hidden table.
    void applyingTheReferenceReachesBothTables_data() {
        QTest::addColumn<bool>("ebcdicToAnsiShown");
        QTest::newRow("EBCDIC to ANSI shown") << true;
        QTest::newRow("ANSI to EBCDIC shown") << false;
    }

    void applyingTheReferenceReachesBothTables() {
        QFETCH(bool, ebcdicToAnsiShown);
        FixtureInstallation fixture;
        fixture.Install({{"German (273)", "CP273", 273, 819}});
        // Built for the same number and character set as the installed code page, so it equals the
        // reference the document is later compared with.
        standards::TablePair reference = standards::BuildReferencePair("ibm-273", 819).reference->pair;
        standards::TablePair wrong = reference;
        std::swap(wrong[0x4A], wrong[0xC0]);  // Ä and ä swapped in the EBCDIC to ANSI table
        wrong[256 + 0x5B] = 0x00;             // [ lost in the other
        // Stored before the start, so the document loads the wrong tables as its own and is not
        // yet modified by an edit.
        fixture.StorePair("CP273", bytes(wrong));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        if (!ebcdicToAnsiShown)
            document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        // Switching the shown table must not change either table.
        QCOMPARE(bytes(DocumentPair(*document)), bytes(wrong));

        const CodePageReference standard = ReadCodePageReference(*document, 1);
        const std::vector<standards::TableDifference> differences = DocumentDifferences(*document, standard);
        // The swap gives two differences and the lost bracket one.
        QCOMPARE(differences.size(), std::size_t(3));
        // The texts are the table, the code, the present value, the reference value and both
        // characters. At 4A the swapped table holds E4 where the reference has C4.
        const std::array<std::string, 5> first = DifferenceRowTexts(differences[0], standard);
        QCOMPARE(first[0], std::string("string 508"));
        QCOMPARE(first[1], std::string("4A"));
        QCOMPARE(first[2], std::string("E4"));
        QCOMPARE(first[3], std::string("C4"));
        QCOMPARE(QString::fromStdString(first[4]), QString("'ä' / 'Ä'"));
        // Differences of the first table come before those of the second, so index 2 is the lost
        // bracket.
        QCOMPARE(DifferenceRowTexts(differences[2], standard)[0], std::string("string 509"));

        // One entry alone brings three differences down to two. It belongs to the ANSI to EBCDIC
        // table, which is hidden in the first row.
        ApplyReferenceEntries(*document, {differences[2]});
        QVERIFY(document->IsModified());
        QCOMPARE(DocumentDifferences(*document, standard).size(), std::size_t(2));
        // The full list still contains the entry applied above, so applying an entry twice must do
        // no harm.
        ApplyReferenceEntries(*document, differences);
        QVERIFY(DocumentDifferences(*document, standard).empty());
        QCOMPARE(bytes(DocumentPair(*document)), bytes(reference));
        // Reaching the hidden table must not leave the document showing it.
        QCOMPARE(document->ShowsEbcdicToAnsi(), ebcdicToAnsiShown);
        QVERIFY(messages.Ids().empty());
    }

    void noReferenceNoDifferences() {
        FixtureInstallation fixture;
        // No reference exists for this number. The result then has no pair, and comparing against
        // it gives an empty list instead of a difference for each code.
        fixture.Install({{"Odd (9999)", "CP9", 9999, 819}});
        auto document = StartDocument();
        QVERIFY(document);
        const CodePageReference none = ReadCodePageReference(*document, 1);
        QVERIFY(!none.pair);
        QVERIFY(DocumentDifferences(*document, none).empty());
    }
};

QTEST_GUILESS_MAIN(TestDifferencesLogic)
#include "test_differences_logic.moc"
