// The document's small operations: lookups, entries, directions, grid cells, the recent list object.

#include "document/grid_cells.h"
#include "document/pccartela_doc.h"
#include "document/recent_list.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

#include <algorithm>
#include <vector>

// Exercises the document's small operations and the helpers beside it, one behaviour per test.
// Tests that need code pages write an installation into a fixture, put a message recorder in place
// and only then start the document, which is therefore destroyed before the other two. The grid
// and recent list tests call their helpers directly, without a document. No test hands state on to
// the next except the string loader, which is set once for all of them.
class TestDocumentModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Texts become predictable from their ids, so a label can be checked as "string 508"
        // without real resources.
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void constructedDocumentIsEmpty() {
        PCCartelaDoc document;
        QCOMPARE(document.CodePageCount(), 0);
        QCOMPARE(document.ShownTableSize(), 0);
        // Positions count from 1, so 0 means that no code page is open. A failed lookup gives the
        // same value.
        QCOMPARE(document.CurrentIndex(), 0);
        QVERIFY(document.ShowsEbcdicToAnsi());
        QVERIFY(!document.IsModified());
        QVERIFY(document.CurrentName().empty());
        // Nothing outside the empty table is read or written.
        document.SetShownEntry(0, 5);
        // Reading 0 and not the 5 just passed shows that the write was dropped.
        QCOMPARE(document.ShownEntry(0), 0u);
        QVERIFY(!document.IsModified());
    }

    void findCodePageIsExactAndCaseSensitive() {
        FixtureInstallation fixture;
        fixture.Install({{"Alpha (37)", "CP037"}, {"Beta (273)", "CP273"}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // Whatever the start recorded is dropped, so that the checks below see only what the
        // lookups say.
        messages.Clear();
        QCOMPARE(document->FindCodePage("Beta (273)"), 2);
        QVERIFY(messages.Ids().empty());
        QCOMPARE(document->FindCodePage("beta (273)"), 0);
        QCOMPARE(document->FindCodePage("Beta (273) "), 0);
        // A lookup tells nothing; an opening of the name the user gave tells message 511.
        QVERIFY(messages.Ids().empty());
        document->SwitchToCodePage("beta (273)");
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_CODE_PAGE_NOT_FOUND});
        QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
        // The failed opening keeps the code page that the start opened, at position 1.
        QCOMPARE(document->CurrentIndex(), 1);
    }

    void entriesFollowTheShownDirection() {
        FixtureInstallation fixture;
        fixture.Install({{"Alpha (37)", "CP037"}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // A pair is 512 bytes, EBCDIC to ANSI first and ANSI to EBCDIC from offset 256. Code 0x10
        // is thus byte 16 in one table and byte 272 in the other. The casts below matter because
        // char may be signed, and a byte from 0x80 up would then compare as negative.
        const QByteArray pair = FixtureInstallation::MakePair(1);
        QCOMPARE(document->ShownTableSize(), 256);
        QCOMPARE(document->ShownEntry(0x10), static_cast<unsigned char>(pair[0x10]));
        QCOMPARE(document->OppositeEntry(0x10), static_cast<unsigned char>(pair[256 + 0x10]));
        QCOMPARE(document->DirectionLabel(), std::string("string 508"));

        document->ShowAnsiToEbcdic();
        QCOMPARE(document->ShownEntry(0x10), static_cast<unsigned char>(pair[256 + 0x10]));
        QCOMPARE(document->OppositeEntry(0x10), static_cast<unsigned char>(pair[0x10]));
        QCOMPARE(document->DirectionLabel(), std::string("string 509"));
        // Turning the direction swaps which half is shown and which is opposite, but changes no
        // table, so there is nothing to save.
        QVERIFY(!document->IsModified());
    }

    void setEntryKeepsLowByteAndMarksModified() {
        FixtureInstallation fixture;
        fixture.Install({{"Alpha (37)", "CP037"}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(!document->IsModified());
        // Only the low byte fits a table entry: 0x141 is stored as 0x41.
        document->SetShownEntry(0x20, 0x141);
        QCOMPARE(document->ShownEntry(0x20), 0x41u);
        QVERIFY(document->IsModified());

        // The flag is cleared so that the opposite table's setter has to raise it by itself.
        document->SetModifiedFlag(false);
        document->SetOppositeEntry(0x41, 0x1C1);
        QCOMPARE(document->OppositeEntry(0x41), 0xC1u);
        QVERIFY(document->IsModified());
    }

    // Row 0 and column 0 are the labels: the high nibble picks the row, the low the column.
    void gridCellsPlaceCodesByNibble_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::newRow("first cell") << 1 << 1 << 0x00;
        QTest::newRow("end of first row") << 1 << 16 << 0x0F;
        QTest::newRow("start of second row") << 2 << 1 << 0x10;
        // 0xA3 has high nibble 10 and low nibble 3. With the label row and column added, that is
        // row 11, column 4. Swapping the two would give 0x3A.
        QTest::newRow("row and column differ") << 11 << 4 << 0xA3;
        QTest::newRow("last cell") << 16 << 16 << 0xFF;
    }

    void gridCellsPlaceCodesByNibble() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, code);
        QCOMPARE(cellCode(row, column), code);
        QCOMPARE(cellRow(code), row);
        QCOMPARE(cellColumn(code), column);
    }

    void gridCellsCoverEveryCodeOnce() {
        std::vector<int> seen(256, 0);
        for (int row = 1; row <= 16; ++row)
            for (int column = 1; column <= 16; ++column) {
                const int code = cellCode(row, column);
                // A failed check leaves the test at once, so an out-of-range code never indexes
                // the 256 counters.
                QVERIFY2(code >= 0 && code < 256, qPrintable(QString::number(code)));
                ++seen[static_cast<std::size_t>(code)];
                QCOMPARE(cellRow(code), row);
                QCOMPARE(cellColumn(code), column);
            }
        // There are as many cells as codes, so a code hit twice would leave another at 0 and the
        // count of ones below 256.
        QCOMPARE(std::count(seen.begin(), seen.end(), 1), 256);
    }

    void recentListMovesNamesToTheFront_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("middle entry") << QStringList{"A", "B", "C"} << "B" << QStringList{"B", "A", "C"};
        // The list holds three names, so D at the front pushes out C.
        QTest::newRow("new name drops the last") << QStringList{"B", "A", "C"} << "D" << QStringList{"D", "B", "A"};
        QTest::newRow("first stays first") << QStringList{"A", "B", "C"} << "A" << QStringList{"A", "B", "C"};
        QTest::newRow("with an empty entry") << QStringList{"A", "B", ""} << "B" << QStringList{"B", "A", ""};
        QTest::newRow("fills the empty entry") << QStringList{"B", "A", ""} << "C" << QStringList{"C", "B", "A"};
        // The match ignores case, but the spelling just opened replaces the old one.
        QTest::newRow("letter case ignored") << QStringList{"Alpha", "Beta", "Gamma"} << "GAMMA"
                                             << QStringList{"GAMMA", "Alpha", "Beta"};
    }

    void recentListMovesNamesToTheFront() {
        QFETCH(QStringList, before);
        QFETCH(QString, opened);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/profile.ini").toStdString();
        {
            PCRecentList list(path, "MRU", "file%d", 3, 30);
            // Add puts a name at the front, so the names go in from last to first: C, B, A gives
            // the list A, B, C. Empty strings stand for unused entries and are not added.
            for (auto it = before.crbegin(); it != before.crend(); ++it)
                if (!it->isEmpty())
                    list.Add(it->toStdString());
            list.Add(opened.toStdString());
            QVERIFY(list.WriteList());
        }
        // A second object reads the file, so the result can't come from the first one's memory.
        PCRecentList reread(path, "MRU", "file%d", 3, 30);
        reread.ReadList();
        QStringList actual;
        // Size counts unused entries too: two names in a list of three still give three strings,
        // the last one empty.
        for (int i = 0; i < reread.Size(); ++i)
            actual << QString::fromStdString(reread[i]);
        QCOMPARE(actual, after);
    }

    void recentListKeepsNamesExactly() {
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/profile.ini").toStdString();
        // Windows profile reading strips blanks around a value and a pair of enclosing quotes.
        // Each of these names would come back changed if it were written as it stands.
        const std::vector<std::string> names = {" Lead (37)", "Tail (273) ", "\"Quoted\""};
        {
            PCRecentList list(path, "MRU", "file%d", 3, 30);
            for (auto it = names.crbegin(); it != names.crend(); ++it)
                list.Add(*it);
            QVERIFY(list.WriteList());
        }
        PCRecentList reread(path, "MRU", "file%d", 3, 30);
        reread.ReadList();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(reread[i], names[static_cast<std::size_t>(i)]);
    }

    void recentListIsWrittenUnderItsKeys() {
        QTemporaryDir dir;
        // The subfolder doesn't exist yet, so WriteList has to create it before it can write the
        // file.
        const std::string path = (dir.path() + "/tavex/cartela.ini").toStdString();
        PCRecentList list(path, "MRU", "file%d", 3, 30);
        list.Add("First (37)");
        list.Add("Second (273)");
        QVERIFY(list.WriteList());
        char value[64] = {};
        // Keys are numbered from 1 with the latest name first, so the second name added is under
        // file1.
        GetPrivateProfileStringA("MRU", "file1", "", value, sizeof value, path.c_str());
        QCOMPARE(std::string(value), std::string("Second (273)"));
        GetPrivateProfileStringA("MRU", "file2", "", value, sizeof value, path.c_str());
        QCOMPARE(std::string(value), std::string("First (37)"));
        // The default "none" tells a missing key from an empty one: an unused entry must write no
        // key at all.
        GetPrivateProfileStringA("MRU", "file3", "none", value, sizeof value, path.c_str());
        QCOMPARE(std::string(value), std::string("none"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentModel)
#include "test_document_model.moc"
