// What the open and delete code page dialogs list and do with the selected entry.

#include "document/code_page_list_logic.h"
#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

using Names = std::vector<std::string>;

namespace {
// The three pages are already in natural order, and the tests install them in this order. The
// first string is the name the document lists, the second the key StoredPair() takes. With no
// recent list the document starts on "A (37)", so the delete tests can remove "B (273)" without
// touching the open page.
const FixtureCodePage kA{"A (37)", "CP037", 37, 819};
const FixtureCodePage kB{"B (273)", "CP273", 273, 819};
const FixtureCodePage kC{"C (500)", "CP500", 500, 1252};
} // namespace

// Each test builds its own installation, starts a document on it and calls the list functions
// directly, with no dialog involved. Install() and WriteRecentList() have to come before
// StartDocument(), because the start decides from them which page is open. The document is
// declared after the fixture, so it is destroyed first, while the installation still exists.
class TestCodePageLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the loader is in place for all of them. It
    // builds a text from the id, for example "string 7" for 7.
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void openListsEveryCodePage() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        // Opens the middle page instead of the first. The open dialog has to list the open page
        // too, which the delete dialog leaves out.
        fixture.WriteRecentList({"B (273)"});
        auto doc = StartDocument();
        // QVERIFY leaves the test function on failure, so a failed start is never dereferenced
        // below.
        QVERIFY(doc);
        QCOMPARE(doc->CurrentName(), std::string("B (273)"));
        QCOMPARE(OpenableCodePages(*doc), (Names{"A (37)", "B (273)", "C (500)"}));
    }

    void naturalOrder_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("sorted");
        // Plain text order would put "page 10" before "page 2", because '1' is less than '2'. Here
        // each run of digits counts as one number.
        QTest::newRow("numbers by value") << QStringList{"page 10 (37)", "page 2 (37)", "page 1 (37)"}
                                          << QStringList{"page 1 (37)", "page 2 (37)", "page 10 (37)"};
        QTest::newRow("the number in brackets") << QStringList{"X (1141)", "X (273)", "X (37)"}
                                                << QStringList{"X (37)", "X (273)", "X (1141)"};
        // "A" stays before "a" and "b" before "B" only because they were given that way, so the
        // sort has to be stable.
        QTest::newRow("letter case ignored, equal ones as given")
            << QStringList{"b (1)", "A (2)", "a (2)", "B (1)"} << QStringList{"A (2)", "a (2)", "b (1)", "B (1)"};
        // By value this is 9, 9, 10. Text order would give v010, v09, v9 instead.
        QTest::newRow("leading zeros") << QStringList{"v010", "v9", "v09"} << QStringList{"v9", "v09", "v010"};
        QTest::newRow("a prefix first") << QStringList{"Latin 1", "Latin", "Lat"} << QStringList{"Lat", "Latin", "Latin 1"};
        QTest::newRow("digits before letters") << QStringList{"Ab", "A1"} << QStringList{"A1", "Ab"};
    }

    void naturalOrder() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, sorted);
        Names names;
        for (const QString& name : given)
            names.push_back(name.toStdString());
        // Sorts in place, so the names are converted before the call and back after it for the
        // comparison.
        SortNaturally(names);
        QStringList result;
        for (const std::string& name : names)
            result << QString::fromStdString(name);
        QCOMPARE(result, sorted);
    }

    void deleteListLeavesOutTheOpenOne_data() {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QStringList>("listed");
        // In natural order: letter case ignored, equal names as listed.
        QTest::newRow("first open")
            << QByteArray("A (37)") << QStringList{"a (37)", "B (273)", "C (500)"};
        // Both spellings of A remain. They are equal to the sort, so the one installed first comes
        // first.
        QTest::newRow("middle open")
            << QByteArray("B (273)") << QStringList{"A (37)", "a (37)", "C (500)"};
        // Another spelling of the open name is a code page of its own.
        QTest::newRow("other case open")
            << QByteArray("a (37)") << QStringList{"A (37)", "B (273)", "C (500)"};
    }

    void deleteListLeavesOutTheOpenOne() {
        QFETCH(QByteArray, open);
        QFETCH(QStringList, listed);
        FixtureInstallation fixture;
        // The fourth page differs from kA only in letter case and has its own key. It is installed
        // last but sorts next to "A (37)".
        fixture.Install({kA, kB, kC, {"a (37)", "CPA", 37, 819}});
        fixture.WriteRecentList({open.toStdString()});
        auto doc = StartDocument();
        QVERIFY(doc);
        // Makes sure the start took the exact spelling from the recent list. With the wrong one of
        // "A" and "a" open, the list below would be judged against the wrong page.
        QCOMPARE(doc->CurrentName(), open.toStdString());
        Names expected;
        for (const QString& name : listed)
            expected.push_back(name.toStdString());
        QCOMPARE(DeletableCodePages(*doc), expected);
    }

    void deleteAsksAndDeletesOnYes() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        auto doc = StartDocument();
        QVERIFY(doc);
        MessageRecorder messages;
        // The answer has to be queued before the call, since the question is asked and answered
        // inside DeleteSelectedCodePage().
        messages.AnswerNext(MessageAnswer::Yes);
        QVERIFY(DeleteSelectedCodePage(*doc, std::string("B (273)")));
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_CONFIRM_DELETE}));
        QCOMPARE(messages.Messages().front().icon, MessageIcon::Question);
        QCOMPARE(messages.Messages().front().buttons, MessageButtons::YesNo);
        QCOMPARE(messages.Messages().front().detail, std::string("B (273)"));  // named
        QCOMPARE(OpenableCodePages(*doc), (Names{"A (37)", "C (500)"}));
        // The page has to be gone from the stored pairs and the relations file as well as from the
        // document's list.
        QVERIFY(!fixture.StoredPair("CP273"));
        QVERIFY(fixture.ReadRelations().find("B (273)") == std::string::npos);
        QCOMPARE(doc->CurrentName(), std::string("A (37)"));
    }

    void deletedCodePageLeavesTheRecentList() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        fixture.WriteRecentList({"A (37)", "B (273)", "C (500)"});
        auto doc = StartDocument();
        QVERIFY(doc);
        MessageRecorder messages;
        messages.AnswerNext(MessageAnswer::Yes);
        QVERIFY(DeleteSelectedCodePage(*doc, std::string("B (273)")));
        QCOMPARE(doc->RecentMenuEntries(), (Names{"A (37)", "C (500)"}));
        // Written at once: a start before this run ends does not offer it either.
        PCRecentList written(fixture.ProfilePath(), "MRU", "file%d", 3, 30);
        // A second list object reads the profile while the document is still alive, so an entry
        // removed only at shutdown would still show up here.
        written.ReadList();
        QCOMPARE(written[0], std::string("A (37)"));
        QCOMPARE(written[1], std::string("C (500)"));
        // "C (500)" moves up from index 2 to 1 and the last place becomes empty, so no gap is left
        // in the middle.
        QCOMPARE(written[2], std::string());
    }

    void deleteKeepsEverythingOnNo() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        auto doc = StartDocument();
        QVERIFY(doc);
        // Taken before the call and compared as whole text, so even a rewrite that keeps all the
        // names but changes their order would be noticed.
        const std::string relations = fixture.ReadRelations();
        MessageRecorder messages;
        messages.AnswerNext(MessageAnswer::No);
        QVERIFY(!DeleteSelectedCodePage(*doc, std::string("B (273)")));
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_CONFIRM_DELETE}));
        QCOMPARE(OpenableCodePages(*doc), (Names{"A (37)", "B (273)", "C (500)"}));
        QCOMPARE(fixture.ReadRelations(), relations);
        QVERIFY(fixture.StoredPair("CP273"));
    }

    void lastCodePageIsNeverDeleted() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB});
        auto doc = StartDocument();
        QVERIFY(doc);
        MessageRecorder messages;
        messages.AnswerNext(MessageAnswer::Yes);
        QVERIFY(DeleteSelectedCodePage(*doc, std::string("B (273)")));
        // Drops the question recorded for the first deletion, so that the next check sees only
        // what the refused one reports.
        messages.Clear();
        // A Yes is waiting although no question is expected. If one were asked after all, the
        // deletion would go ahead and the checks below would fail.
        messages.AnswerNext(MessageAnswer::Yes);
        // Whether open or not, the last one stays: no question, the reason instead.
        QVERIFY(!DeleteSelectedCodePage(*doc, std::string("A (37)")));
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_LAST_CODE_PAGE}));
        QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
        messages.Clear();
        // Calls the document directly, without the selection function. The same refusal shows that
        // the document keeps the rule itself.
        doc->DeleteCodePage("A (37)");
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_LAST_CODE_PAGE}));
        QCOMPARE(OpenableCodePages(*doc), (Names{"A (37)"}));
        // With one page left there is nothing to delete and no other page to open, so these
        // commands are disabled. Creating a page stays possible and is the way out of this state.
        QVERIFY(!doc->UpdateCommand(res::ID_DELETE_CODE_PAGE).enabled);
        QVERIFY(!doc->UpdateCommand(res::ID_OPEN_CODE_PAGE).enabled);
        QVERIFY(!doc->UpdateCommand(res::ID_FILE_OPEN).enabled);
        QVERIFY(doc->UpdateCommand(res::ID_NEW_CODE_PAGE).enabled);
        QVERIFY(fixture.StoredPair("CP037"));
        QVERIFY(fixture.ReadRelations().find("A (37)") != std::string::npos);
        // The next start finds it.
        doc.reset();
        // The first document is gone by now, so the restarted one can only know the page from what
        // the installation holds.
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CodePageCount(), 1);
    }

    void nothingSelectedDoesNothing() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        auto doc = StartDocument();
        QVERIFY(doc);
        const std::string relations = fixture.ReadRelations();
        MessageRecorder messages;
        messages.AnswerNext(MessageAnswer::Yes);
        // An empty optional stands for no selected entry. Both calls return false without a
        // message, and the waiting Yes would expose a deletion that asked anyway.
        QVERIFY(!DeleteSelectedCodePage(*doc, std::nullopt));
        QVERIFY(!OpenSelectedCodePage(*doc, std::nullopt));
        QVERIFY(messages.Ids().empty());
        QCOMPARE(OpenableCodePages(*doc), (Names{"A (37)", "B (273)", "C (500)"}));
        QCOMPARE(fixture.ReadRelations(), relations);
        QCOMPARE(doc->CurrentName(), std::string("A (37)"));
    }

    void openSwitchesToTheSelectedCodePage() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        auto doc = StartDocument();
        QVERIFY(doc);
        MessageRecorder messages;
        QVERIFY(OpenSelectedCodePage(*doc, std::string("C (500)")));
        QCOMPARE(doc->CurrentName(), std::string("C (500)"));
        // The name alone is not enough: the shown tables have to change as well. kC is installed
        // third, and MakePair(3) is the pair expected for it.
        QCOMPARE(ShownPair(*doc), FixtureInstallation::MakePair(3));
        QVERIFY(messages.Ids().empty());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCodePageLists)
#include "test_code_page_lists.moc"
