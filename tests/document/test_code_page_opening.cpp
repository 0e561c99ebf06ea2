// Opening, saving and switching code pages, and what happens to unsaved changes.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// Takes a document through opening, editing, saving, switching and closing on an installation of
// three code pages, and checks what is shown, what is stored and which questions were asked.
// Answers are queued with AnswerNext before the call that asks, and the recorder keeps the
// messages for comparison afterwards. Each test gets its own installation and recorder, because
// saves, relations and the recent list outlive a document. The order of the pages matters: the
// pair of the page at place n is expected to equal MakePair(n), counted from 1, and a first start
// opens Alpha.
const std::vector<FixtureCodePage> kThreePages = {
    {"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}, {"Gamma (500)", "CP500", 500}};

// Counts the notifications a document sends to an attached view, so that a test can tell that a
// switch refreshed it.
class CountingView : public PCDocumentView {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

} // namespace

class TestCodePageOpening : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureInstallation> fixture;
    std::unique_ptr<MessageRecorder> messages;

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    // Runs before each test function and each data row. The installation has to be in place before
    // a test calls StartDocument.
    void init() {
        fixture = std::make_unique<FixtureInstallation>();
        fixture->Install(kThreePages);
        messages = std::make_unique<MessageRecorder>();
    }

    // Undoes init in reverse order. Documents are locals of the test functions and are already
    // destroyed here, so their recent list is written while the installation still exists.
    void cleanup() {
        messages.reset();
        fixture.reset();
    }

    void openingLoadsThePairByDisplayName() {
        auto document = StartDocument();
        QVERIFY(document);
        CountingView view;
        document->AddView(&view);
        document->SwitchToCodePage("Gamma (500)");
        QCOMPARE(document->CurrentName(), std::string("Gamma (500)"));
        // Places count from 1, so the third installed page has index 3.
        QCOMPARE(document->CurrentIndex(), 3);
        QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(3));
        QCOMPARE(RecentEntry(*document, 0), std::string("Gamma (500)"));
        // The number of updates is left open; only the absence of a notification fails.
        QVERIFY(view.updates >= 1);
        QVERIFY(messages->Ids().empty());
    }

    void openingKeepsTheShownDirection() {
        auto document = StartDocument();
        QVERIFY(document);
        document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        document->SwitchToCodePage("Beta (273)");
        QVERIFY(!document->ShowsEbcdicToAnsi());
        // With ANSI to EBCDIC shown, entry 0 is byte 256 of the pair.
        QCOMPARE(document->ShownEntry(0), static_cast<unsigned char>(FixtureInstallation::MakePair(2)[256]));
    }

    void reopeningWithChanges_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("No drops the changes") << false;
        QTest::newRow("Yes saves them first") << true;
    }

    // Opening the page that is already open still counts as a switch: it asks about the changes
    // and reads the pair from the store again. After No the entry is back to the stored value;
    // after Yes the reload returns the 99 just saved.
    void reopeningWithChanges() {
        QFETCH(bool, save);
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        document->SetShownEntry(0x41, 0x99);
        // Drops what was recorded so far, so that the list compared below holds only the messages
        // of the second switch.
        messages->Clear();
        messages->AnswerNext(save ? MessageAnswer::Yes : MessageAnswer::No);
        document->SwitchToCodePage("Beta (273)");
        QCOMPARE(messages->Ids(), std::vector<int>{res::IDS_SAVE_CHANGES});
        QCOMPARE(messages->Messages().front().icon, MessageIcon::Question);
        QCOMPARE(messages->Messages().front().buttons, MessageButtons::YesNoCancel);
        QCOMPARE(document->ShownEntry(0x41), save ? 0x99u : static_cast<unsigned char>(FixtureInstallation::MakePair(2)[0x41]));
        QVERIFY(!document->IsModified());
        // The stored byte equals 99 exactly when the user chose to save.
        QCOMPARE(fixture->StoredPair("CP273")->at(0x41) == static_cast<char>(0x99), save);
    }

    // Cancel is given twice, once to a switch and once to closing. Both must leave name, tables,
    // modified flag, store and recent list untouched.
    void cancelLeavesEverythingAsItWas() {
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        document->SetShownEntry(0x41, 0x99);
        const std::optional<QByteArray> stored = fixture->StoredPair("CP273");
        messages->Clear();
        messages->AnswerNext(MessageAnswer::Cancel);
        document->SwitchToCodePage("Alpha (37)");
        messages->AnswerNext(MessageAnswer::Cancel);
        QVERIFY(!document->CanCloseFrame());
        QCOMPARE(messages->Ids(), (std::vector<int>{res::IDS_SAVE_CHANGES, res::IDS_SAVE_CHANGES}));
        QCOMPARE(document->CurrentName(), std::string("Beta (273)"));
        QCOMPARE(document->ShownEntry(0x41), 0x99u);
        QVERIFY(document->IsModified());
        QCOMPARE(fixture->StoredPair("CP273"), stored);
        // The refused page must not have entered the recent list.
        QCOMPARE(document->RecentMenuEntries().front(), std::string("Beta (273)"));
    }

    void unknownNameKeepsTheTablesAndClearsTheFlag() {
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Alpha (37)");
        document->SetShownEntry(3, 0x77);
        messages->Clear();
        messages->AnswerNext(MessageAnswer::No);
        document->SwitchToCodePage("Nowhere (1)");
        // The question about the changes comes before the failure to find the name, so the user
        // has already answered No when the switch fails.
        QCOMPARE(messages->Ids(), (std::vector<int>{res::IDS_SAVE_CHANGES, res::IDS_CODE_PAGE_NOT_FOUND}));
        QCOMPARE(document->ShownEntry(3), 0x77u);
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        QCOMPARE(document->CurrentIndex(), 1);
        // The edited 77 is still shown, but after the No it no longer counts as unsaved. Closing
        // therefore asks nothing, and the count of questions stays at 1.
        QVERIFY(!document->IsModified());
        QVERIFY(document->CanCloseFrame());
        QCOMPARE(messages->Count(res::IDS_SAVE_CHANGES), 1);
    }

    // A first start puts only Alpha on the recent list, so the third command points at an empty
    // slot. It is reported like an unknown name.
    void emptyRecentEntryIsNotFound() {
        auto document = StartDocument();
        QVERIFY(document);
        messages->Clear();
        document->OnCommand(res::ID_FILE_MRU_FILE3);
        QCOMPARE(messages->Ids(), std::vector<int>{res::IDS_CODE_PAGE_NOT_FOUND});
    }

    void recentCommandsSwitchToTheirEntry() {
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        document->SwitchToCodePage("Gamma (500)");
        // Newest first: Alpha from the start, then Beta, then Gamma.
        QCOMPARE(document->RecentMenuEntries(),
                 (std::vector<std::string>{"Gamma (500)", "Beta (273)", "Alpha (37)"}));
        // The second entry is Beta. Opening it moves it to the front instead of listing it twice.
        document->OnCommand(res::ID_FILE_MRU_FILE2);
        QCOMPARE(document->CurrentName(), std::string("Beta (273)"));
        QCOMPARE(document->RecentMenuEntries(),
                 (std::vector<std::string>{"Beta (273)", "Gamma (500)", "Alpha (37)"}));
    }

    // The user's edit is C3 = 44 on Beta's pair; the other program stored C1 = 42 meanwhile.
    static QByteArray namedPair(const QString& which) {
        // A name not tested below, such as "opened", gives Beta's pair as installed.
        QByteArray pair = FixtureInstallation::MakePair(2);
        if (which == "mine")
            pair[0xC3] = char(0x44);
        else if (which == "theirs")
            pair[0xC1] = char(0x42);
        else if (which == "gamma")
            pair = FixtureInstallation::MakePair(3);
        return pair;
    }

    // Each row combines a way of saving with the state of the store and the user's answer. Yes
    // goes on with the user's tables, No drops them for the stored ones, and Cancel keeps them
    // unsaved; after No and Cancel the save, switch or close counts as not done.
    void saveAfterAnotherProgramStoredThePair_data() {
        QTest::addColumn<QString>("path");          // save, switch, close, store as
        QTest::addColumn<bool>("otherStores");      // another program stores C1 = 42 before the save
        QTest::addColumn<int>("answer");            // to the question about the other program's tables
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("result");           // the save's, the close's, or "switched"
        QTest::addColumn<QString>("stored");        // what the store holds for Beta afterwards
        QTest::addColumn<QString>("storedAs");      // ... under the store-as name, "" for none
        QTest::addColumn<QString>("tables");        // what the document holds afterwards
        QTest::addColumn<bool>("modified");
        const int yes = int(MessageAnswer::Yes);
        const int no = int(MessageAnswer::No);
        const int cancel = int(MessageAnswer::Cancel);
        // No question is expected here. Cancel is queued all the same, so that an unexpected
        // question would make the save fail instead of passing unnoticed.
        QTest::newRow("store unchanged: saves") << "save" << false << cancel << false << true << "mine" << "" << "mine" << false;
        QTest::newRow("Yes overwrites theirs") << "save" << true << yes << true << true << "mine" << "" << "mine" << false;
        QTest::newRow("No loads theirs") << "save" << true << no << true << false << "theirs" << "" << "theirs" << false;
        QTest::newRow("Cancel keeps editing") << "save" << true << cancel << true << false << "theirs" << "" << "mine" << true;
        QTest::newRow("switch, store unchanged") << "switch" << false << cancel << false << true << "mine" << "" << "gamma" << false;
        QTest::newRow("switch, Yes overwrites and switches") << "switch" << true << yes << true << true << "mine" << "" << "gamma" << false;
        // The switch is given up although the edits are gone: the document stays on Beta with the
        // other program's tables.
        QTest::newRow("switch, No loads theirs and stays") << "switch" << true << no << true << false << "theirs" << "" << "theirs" << false;
        QTest::newRow("switch, Cancel stays with the edits") << "switch" << true << cancel << true << false << "theirs" << "" << "mine" << true;
        // Allowing the close does not empty the document, so it still holds the user's tables.
        QTest::newRow("close, Yes overwrites and closes") << "close" << true << yes << true << true << "mine" << "" << "mine" << false;
        QTest::newRow("close, No loads theirs and stays open") << "close" << true << no << true << false << "theirs" << "" << "theirs" << false;
        QTest::newRow("close, Cancel stays open") << "close" << true << cancel << true << false << "theirs" << "" << "mine" << true;
        QTest::newRow("store as, store unchanged") << "store as" << false << cancel << false << true << "opened" << "mine" << "mine" << false;
        // Storing under a new name leaves the other program's pair in CP273 even after Yes; only
        // CP9 receives the user's tables.
        QTest::newRow("store as, Yes") << "store as" << true << yes << true << true << "theirs" << "mine" << "mine" << false;
        QTest::newRow("store as, No loads theirs") << "store as" << true << no << true << false << "theirs" << "" << "theirs" << false;
        QTest::newRow("store as, Cancel") << "store as" << true << cancel << true << false << "theirs" << "" << "mine" << true;
    }

    // Edits Beta, lets the other program store if the row says so, runs one of the four paths and
    // compares document, store and relations with the row.
    void saveAfterAnotherProgramStoredThePair() {
        QFETCH(QString, path);
        QFETCH(bool, otherStores);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, result);
        QFETCH(QString, stored);
        QFETCH(QString, storedAs);
        QFETCH(QString, tables);
        QFETCH(bool, modified);
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        // The user's entry C3 and the other program's C1 differ, so each pair can be told from the
        // other and from the one installed.
        document->SetShownEntry(0xC3, 0x44);
        if (otherStores)
            fixture->StorePair("CP273", namedPair("theirs"));
        messages->Clear();
        // Answers are used in the order they are queued. Switching and closing first ask whether
        // to save, and only that save can lead to the second question, so the Yes must precede the
        // row's answer.
        if (path == "switch" || path == "close")
            messages->AnswerNext(MessageAnswer::Yes);  // save the changes first
        messages->AnswerNext(static_cast<MessageAnswer>(answer));

        bool outcome = false;
        if (path == "save") {
            outcome = document->SaveTables();
        } else if (path == "switch") {
            document->SwitchToCodePage("Gamma (500)");
            // The outcome of a switch is read from the current name, which stays Beta when the
            // switch is given up.
            outcome = document->CurrentName() == "Gamma (500)";
        } else if (path == "close") {
            outcome = document->CanCloseFrame();
        } else {
            outcome = document->StoreTablesAs("CP9");
        }

        // Counted by id, because switching and closing also record the question about unsaved
        // changes.
        QCOMPARE(messages->Count(res::IDS_STORED_TABLES_CHANGED), asked ? 1 : 0);
        for (const RecordedMessage& message : messages->Messages())
            if (message.id == res::IDS_STORED_TABLES_CHANGED) {
                QCOMPARE(message.detail, std::string("\"Beta (273)\""));
                QCOMPARE(message.icon, MessageIcon::Question);
                QCOMPARE(message.buttons, MessageButtons::YesNoCancel);
            }
        QCOMPARE(outcome, result);
        QCOMPARE(*fixture->StoredPair("CP273"), namedPair(stored));
        // An empty optional means that nothing at all is stored under CP9, which is not the same
        // as an empty pair.
        QCOMPARE(fixture->StoredPair("CP9"), storedAs.isEmpty() ? std::optional<QByteArray>()
                                                                : std::optional<QByteArray>(namedPair(storedAs)));
        // A successful store-as also points the code page's relation at the new name; a refused
        // one must leave the relations alone.
        const bool relationsMoved = fixture->ReadRelations().find("Repository=CP9") != std::string::npos;
        QCOMPARE(relationsMoved, !storedAs.isEmpty());
        QCOMPARE(ShownPair(*document), namedPair(tables));
        QCOMPARE(document->IsModified(), modified);

        // After the overwrite or the reload the document knows the stored pair: the next save
        // asks only when the user cancelled and the other program's pair is still there.
        if (document->CurrentName() == "Beta (273)") {
            // Rows that ended on Gamma skip this. Where no question comes, the queued Cancel stays
            // unused and goes away with the recorder in cleanup.
            messages->Clear();
            messages->AnswerNext(MessageAnswer::Cancel);
            document->SaveTables();
            QCOMPARE(messages->Count(res::IDS_STORED_TABLES_CHANGED), modified ? 1 : 0);
        }
    }

    // A Yes holds only for the stored pair the user was asked about. When the store changes again
    // before the write, the save must ask once more, and the Cancel given then leaves the newest
    // pair in place.
    void aChangeWhileTheQuestionIsUpIsAskedAbout() {
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        document->SetShownEntry(0xC3, 0x44);
        fixture->StorePair("CP273", namedPair("theirs"));
        // The other program stores once more while the user reads the question.
        int questions = 0;
        // Replaces the recorder's handler, because the store has to change between the question
        // and its answer. Returning Yes to the first question sends the save on to find
        // MakePair(9), a pair that belongs to none of the installed pages.
        const MessageHandler previous = SetMessageHandler([&](int id, MessageIcon, MessageButtons) {
            TakeMessageDetail();
            if (id != res::IDS_STORED_TABLES_CHANGED)
                return MessageAnswer::Ok;
            if (++questions == 1)
                fixture->StorePair("CP273", FixtureInstallation::MakePair(9));
            return questions == 1 ? MessageAnswer::Yes : MessageAnswer::Cancel;
        });
        const bool saved = document->SaveTables();
        // Put back before the checks: a failed QVERIFY leaves the function at once, and the
        // handler refers to the local counter.
        SetMessageHandler(previous);
        QVERIFY(!saved);
        QCOMPARE(questions, 2);
        QCOMPARE(*fixture->StoredPair("CP273"), FixtureInstallation::MakePair(9));
        QVERIFY(document->IsModified());
    }

    void savedEditsAreReadByTheNextStart() {
        {
            auto document = StartDocument();
            QVERIFY(document);
            document->SwitchToCodePage("Gamma (500)");
            document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
            document->SetShownEntry(0x41, 0xC1);
            QVERIFY(document->SaveTables());
        }
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CurrentName(), std::string("Gamma (500)"));
        // The new document starts with EBCDIC to ANSI shown, so the edited ANSI to EBCDIC entry is
        // found on the opposite side.
        QCOMPARE(restarted->OppositeEntry(0x41), 0xC1u);
    }

    void saveToARefusingStoreKeepsTheChanges() {
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        document->SetShownEntry(0x10, 0xEE);
        // Where the file system does not support this, the save would succeed and the test would
        // prove nothing, so it is skipped.
        if (!SetImmutable(fixture->TablesPath(), true))
            QSKIP("the file system cannot make the store read-only here");
        messages->Clear();
        const bool saved = document->SaveTables();
        // Made writable again before the checks, since a failing one returns at once and would
        // leave a read-only file for cleanup.
        SetImmutable(fixture->TablesPath(), false);
        QVERIFY(!saved);
        QCOMPARE(messages->Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
        QCOMPARE(messages->Messages().front().icon, MessageIcon::Error);
        QVERIFY(document->IsModified());
        QCOMPARE(*fixture->StoredPair("CP273"), FixtureInstallation::MakePair(2));
    }

    // The relation is removed while the page is open, so the save has no name to store under. It
    // must fail and keep the changes instead of falling back to a pair called "Error".
    void saveNeverWritesUnderTheDefaultName() {
        // A section without "Repository" for the open code page.
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("Beta (273)");
        std::string text = fixture->ReadRelations();
        // "Repository=CP273" is 16 characters long. Only the key is renamed, so the section itself
        // stays.
        text.replace(text.find("Repository=CP273"), 16, "Unrelated=CP273");
        fixture->WriteRelations(text);
        document->SetShownEntry(1, 2);
        messages->Clear();
        QVERIFY(!document->SaveTables());
        QCOMPARE(messages->Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
        QVERIFY(!fixture->StoredPair("Error"));
        QVERIFY(document->IsModified());
    }

    // OnNewDocument is not called here, so no code page is open and the save has no target. It
    // reports the failure and stores nothing.
    void saveWithoutAnOpenCodePageIsRefused() {
        PCCartelaDoc document;
        QVERIFY(!document.SaveTables());
        QCOMPARE(messages->Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
        QVERIFY(!fixture->StoredPair("Error"));
    }

    void closing_data() {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<bool>("mayClose");
        QTest::addColumn<bool>("stored");
        QTest::newRow("No drops the changes") << false << false << true << false;
        QTest::newRow("Yes saves") << true << false << true << true;
        QTest::newRow("Yes with a failing save stays open") << true << true << false << false;
    }

    // Works on Alpha, the page opened by the start, hence CP037 below. A failed save must veto the
    // close, or the edits would be lost with the document.
    void closing() {
        QFETCH(bool, answerYes);
        QFETCH(bool, storeRefuses);
        QFETCH(bool, mayClose);
        QFETCH(bool, stored);
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0x30, 0x99);
        if (storeRefuses && !SetImmutable(fixture->TablesPath(), true))
            QSKIP("the file system cannot make the store read-only here");
        messages->AnswerNext(answerYes ? MessageAnswer::Yes : MessageAnswer::No);
        const bool closes = document->CanCloseFrame();
        // Lifted before the comparisons, so that a failing row does not leave the store locked.
        if (storeRefuses)
            SetImmutable(fixture->TablesPath(), false);
        QCOMPARE(closes, mayClose);
        // The flag is cleared exactly when the close is allowed, both after a save and after
        // dropping the changes.
        QCOMPARE(document->IsModified(), !mayClose);
        QCOMPARE(fixture->StoredPair("CP037")->at(0x30) == static_cast<char>(0x99), stored);
    }

    void destructionWritesTheRecentList() {
        {
            auto document = StartDocument();
            QVERIFY(document);
            document->SwitchToCodePage("Gamma (500)");
        }
        // A separate list reads the profile anew, so what it holds must have been written by the
        // document's destructor. The third entry is empty because only Alpha and Gamma were
        // opened.
        PCRecentList list(fixture->ProfilePath(), "MRU", "file%d", 3, 30);
        list.ReadList();
        QCOMPARE(list[0], std::string("Gamma (500)"));
        QCOMPARE(list[1], std::string("Alpha (37)"));
        QCOMPARE(list[2], std::string());
    }
};

// No GUI is needed, as questions go to the installed message handler instead of a window.
QTEST_GUILESS_MAIN(TestCodePageOpening)
#include "test_code_page_opening.moc"
