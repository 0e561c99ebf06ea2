// Deleting a code page: later code pages move down one number, the last ones go.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// The tests tell these pages apart by display name and repository, so no two share either one.
// Tests with row data use a prefix of this order, and the position in it gives the one-based code
// page number: kB is number 2 wherever kA stands first.
const FixtureCodePage kA{"A (37)", "CP037", 37, 819};
const FixtureCodePage kB{"B (273)", "CP273", 273, 819};
const FixtureCodePage kC{"C (500)", "CP500", 500, 1252};
const FixtureCodePage kD{"D (871)", "CP871", 871, 1252};

// What the file holds after a deletion: values that moved lose their quotes, the sections
// keep their places, and the empty line that stood before the last section stays.
std::string afterDeletion(const std::vector<FixtureCodePage>& kept, int firstMoved) {
    std::string text = "[CodePage]\r\n";
    for (size_t i = 0; i < kept.size(); ++i) {
        // i counts from zero, while firstMoved is a one-based code page number. With the second of
        // four deleted, kept is A, C, D and firstMoved is 2: A gives 1 >= 2, so it keeps its
        // quotes, while C and D give 2 and 3 and lose them. With the last of three deleted,
        // firstMoved is 3 and neither of the two kept names is marked as moved.
        const bool moved = static_cast<int>(i) + 1 >= firstMoved;
        text += std::to_string(i + 1) + "=" + (moved ? kept[i].displayName : "\"" + kept[i].displayName + "\"") + "\r\n";
    }
    for (size_t i = 0; i < kept.size(); ++i)
        text += FixtureInstallation::SectionText(static_cast<int>(i) + 1, kept[i]);
    return text + "\r\n";
}

} // namespace

// Each test builds its own FixtureInstallation, starts a document on it, deletes by display name
// and then compares what the deletion touches: the text of the relations file, the document's
// lists and current index, the stored pairs and the message ids. These must stay in step, because
// a code page's number links its name, its section and, through the Repository key, its pair.
class TestCodePageDeletion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Message texts are made from their ids, so no string resources are needed. The tests
        // compare ids and never the wording.
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void relationsTextAfterDeletion_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("deleted");
        // The three rows cover the possible positions: behind the last page nothing has to move,
        // behind the first page each kept page moves, and in the middle one page stays while two
        // move.
        QTest::newRow("the last of three") << 3 << 3;
        QTest::newRow("the first of three") << 3 << 1;
        QTest::newRow("the second of four") << 4 << 2;
    }

    void relationsTextAfterDeletion() {
        QFETCH(int, pages);
        QFETCH(int, deleted);
        std::vector<FixtureCodePage> all{kA, kB, kC, kD};
        // pages is at most 4, so this only shortens the list and never adds default-made entries.
        all.resize(pages);
        FixtureInstallation fixture;
        fixture.Install(all);
        // Keep a code page open that is not deleted.
        fixture.WriteRecentList({all[deleted == 1 ? 1 : 0].displayName});
        // The recorder has to exist before the document starts, or messages raised while the file
        // is read would be missed.
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string name = all[deleted - 1].displayName;
        const std::string repository = all[deleted - 1].repository;
        QCOMPARE(document->DeleteCodePage(name), CodePageDeletion::Deleted);
        QVERIFY(messages.Ids().empty());

        std::vector<FixtureCodePage> kept = all;
        kept.erase(kept.begin() + (deleted - 1));
        // The deleted number is also the first moved one, since the page behind it takes over that
        // number. Both texts go through QString so that a mismatch is printed.
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()), QString::fromStdString(afterDeletion(kept, deleted)));
        QCOMPARE(document->CodePageCount(), pages - 1);
        for (int i = 0; i < pages - 1; ++i) {
            QCOMPARE(document->CodePageNameAt(i + 1), kept[i].displayName);
            QCOMPARE(document->RepositoryNameAt(i + 1), kept[i].repository);
        }
        // Repository names are unique here, so no kept page still needs this pair.
        QVERIFY(!fixture.StoredPair(repository));

        // The next start reads the same code pages and tables.
        document.reset();
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CodePageCount(), pages - 1);
        for (int i = 0; i < pages - 1; ++i) {
            QCOMPARE(restarted->CodePageNameAt(i + 1), kept[i].displayName);
            // Switching by name and then reading the index proves that each name leads to its own
            // number, which comparing the names alone would not show.
            restarted->SwitchToCodePage(kept[i].displayName);
            QCOMPARE(restarted->CurrentIndex(), i + 1);
        }
        QVERIFY(messages.Ids().empty());
    }

    void movedNamesReadBackUnchanged() {
        FixtureInstallation fixture;
        // Moved names are written without quotes, and a reader of such values may trim outer
        // spaces or strip enclosing quote marks. These two names carry exactly those characters,
        // so they would come back changed if the move did not allow for them.
        const FixtureCodePage blank{" Padded (37) ", "CP1", 37};
        const FixtureCodePage quoted{"'Quoted' (1)", "CP2", 1};
        // Both awkward names stand behind B, so deleting number 2 moves them from 3 to 2 and from
        // 4 to 3.
        fixture.Install({kA, kB, blank, quoted});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->DeleteCodePage("B (273)");
        document.reset();
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CodePageNameAt(2), blank.displayName);
        QCOMPARE(restarted->CodePageNameAt(3), quoted.displayName);
        QVERIFY(messages.Ids().empty());
    }

    void sectionsMoveWhole() {
        FixtureInstallation fixture;
        std::string text = FixtureInstallation::RelationsText({kA, kB});
        // A quoted value and a value of 1000 characters, under keys of their own, show whether a
        // section is carried over as it stands or rebuilt from known keys through a buffer of
        // limited size.
        const std::string extra = "Comment=\"kept in quotes\"\r\nLong=" + std::string(1000, 'v') + "\r\n";
        text += "\r\n[CodePage.3]\r\nRepository=CP500\r\n" + extra;
        // The text found starts at the line end of key 2, so the new key becomes the last line of
        // the name list and the empty line before [CodePage.1] stays. Without that empty line,
        // find would return npos and insert would throw.
        text.insert(text.find("\r\n\r\n[CodePage.1]"), "\r\n3=\"" + std::string(400, 'N') + " (5)\"");
        fixture.WriteRelations(text);
        for (const char* repository : {"CP037", "CP273", "CP500"})
            fixture.StorePair(repository, FixtureInstallation::MakePair(1));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->DeleteCodePage("B (273)");
        const std::string after = fixture.ReadRelations();
        // Inside a section the quotes of Comment survive the move, whereas the display name
        // checked next loses its own.
        QVERIFY2(after.find("[CodePage.2]\r\nRepository=CP500\r\n" + extra) != std::string::npos, after.c_str());
        QVERIFY(after.find("2=" + std::string(400, 'N') + " (5)\r\n") != std::string::npos);
        // Sections are counted upwards until one is missing, so a leftover third section would be
        // read as a third code page at the next start.
        QVERIFY(after.find("[CodePage.3]") == std::string::npos);
        QVERIFY(messages.Ids().empty());
    }

    void missingDisplayNameAboveStopsTheMove() {
        FixtureInstallation fixture;
        std::string text = FixtureInstallation::RelationsText({kA, kB, kC});
        // The erased text is 13 characters long: 3, = and a quote, seven for the name, a closing
        // quote, then CR and LF. Section 3 stays in the file without a display name.
        text.erase(text.find("3=\"C (500)\"\r\n"), 13);
        fixture.WriteRelations(text);
        for (const auto& page : {kA, kB, kC})
            fixture.StorePair(page.repository, FixtureInstallation::MakePair(1));
        // Not the code page to delete: the open one is refused.
        fixture.WriteRecentList({kB.displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The missing name is reported at the start already, yet the document still opens.
        // Clearing the recorder afterwards leaves only what the deletion itself reports.
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_DISPLAY_NAME_MISSING});
        messages.Clear();
        document->DeleteCodePage("A (37)");
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_RELATIONS_NAME_MISSING});
        // The lists held A, B and a filler for the missing name. They lose A although the move in
        // the file stopped halfway, so two entries remain in memory while the file still has a
        // section 3.
        QCOMPARE(document->CodePageCount(), 2);
        const std::string after = fixture.ReadRelations();
        // Code page 2 moved down to 1; the last section and key stay.
        QVERIFY(after.find("1=B (273)\r\n") != std::string::npos);
        QVERIFY(after.find("[CodePage.3]") != std::string::npos);
    }

    // A move cut short must leave the open code page on the section that still holds it.
    void cutShortMoveKeepsTheOpenCodePageOnItsSection() {
        FixtureInstallation fixture;
        std::string text = FixtureInstallation::RelationsText({kA, kB, kC});
        // With name 2 gone, the very first step of the move, from 2 down to 1, already fails. In
        // the test above one step succeeded before the stop.
        text.erase(text.find("2=\"B (273)\"\r\n"), 13);
        fixture.WriteRelations(text);
        // Each repository gets a pair of its own variant, so a save that lands in the wrong one
        // can be recognised below.
        for (int i = 0; i < 3; ++i)
            fixture.StorePair(std::vector{kA, kB, kC}[i].repository, FixtureInstallation::MakePair(i + 1));
        fixture.WriteRecentList({kC.displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentName(), kC.displayName);
        QCOMPARE(document->CurrentIndex(), 3);
        messages.Clear();
        QCOMPARE(document->DeleteCodePage(kA.displayName), CodePageDeletion::CutShort);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_RELATIONS_NAME_MISSING});
        // Nothing moved: code page 3 still has [CodePage.3].
        QCOMPARE(document->CurrentIndex(), 3);
        // Saving writes to the repository of the current index. Had the index slipped to 2, the
        // changed entry would land in CP273, which is why that pair is compared with its first
        // content as well.
        document->SetShownEntry(0x61, 0x81);
        QVERIFY(document->SaveTables());
        // QByteArray::at returns char, which may be signed, so 0x81 is cast to the same type
        // before the comparison.
        QCOMPARE(fixture.StoredPair("CP500")->at(0x61), static_cast<char>(0x81));
        QCOMPARE(*fixture.StoredPair("CP273"), FixtureInstallation::MakePair(2));
    }

    // A relations file that cannot be written leaves the whole deletion undone: store, lists,
    // open code page, and nothing left pending for a later flush to carry to the disk.
    void unwritableRelationsChangeNothing() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        fixture.WriteRecentList({kC.displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentIndex(), 3);
        const std::string before = fixture.ReadRelations();
        const std::optional<QByteArray> pairBefore = fixture.StoredPair(kA.repository);
        QVERIFY(pairBefore);
        // Setting the flag depends on the file system and on the rights of the process, so a
        // refusal skips the test instead of failing it.
        if (!SetImmutable(fixture.RelationsPath(), true))
            QSKIP("the file system cannot make the relations file read-only here");
        messages.Clear();
        const CodePageDeletion result = document->DeleteCodePage(kA.displayName);
        // The flag is cleared before the first comparison of the result. A failing QCOMPARE
        // returns from the test at once and would leave the file immutable.
        SetImmutable(fixture.RelationsPath(), false);
        QCOMPARE(result, CodePageDeletion::NotWritten);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_DELETE_NOT_WRITTEN});
        QCOMPARE(fixture.ReadRelations(), before);
        QCOMPARE(fixture.StoredPair(kA.repository), pairBefore);
        QCOMPARE(document->CodePageCount(), 3);
        QCOMPARE(document->CodePageNameAt(1), kA.displayName);
        QCOMPARE(document->RepositoryNameAt(1), kA.repository);
        QCOMPARE(document->CurrentIndex(), 3);

        // The next write of the file carries no trace of the deletion.
        messages.Clear();
        document->SetShownEntry(0x61, 0x81);
        // Storing under a new name rewrites the Repository key of the open code page, number 3,
        // and so forces a write of the relations file.
        QVERIFY(document->StoreTablesAs("CP9"));
        QVERIFY(messages.Ids().empty());
        std::string expected = before;
        // Both the search text and the replaced length are 16 characters. Apart from this one
        // value the file must equal its state before the failed deletion, so a pending rename or a
        // removed section would show up.
        expected.replace(expected.find("Repository=CP500"), 16, "Repository=CP9");
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()), QString::fromStdString(expected));
    }

    // A deletion cut off between its two writes leaves its pair stored under a name that no
    // code page uses any more, as does a creation cut off before its listing: the next
    // deletion removes such pairs, but never one that a section of the file still names.
    void pairsThatNoCodePageNamesGoWithTheNextDeletion() {
        FixtureInstallation fixture;
        // [CodePage.5] stands behind a gap, so it is not read as a code page; its pair stays.
        fixture.WriteRelations(FixtureInstallation::RelationsText({kA, kB, kC}) +
                               "\r\n[CodePage.5]\r\nRepository=BEHIND\r\n");
        for (const auto& page : {kA, kB, kC})
            fixture.StorePair(page.repository, FixtureInstallation::MakePair(page.codePageNumber));
        // No section written above names CP871 or CP1, so these two play the leftovers of an
        // interrupted deletion or creation.
        for (const char* left : {"CP871", "CP1"})
            fixture.StorePair(left, FixtureInstallation::MakePair(9));
        fixture.StorePair("BEHIND", FixtureInstallation::MakePair(5));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CodePageCount(), 3);
        QCOMPARE(document->DeleteCodePage(kB.displayName), CodePageDeletion::Deleted);
        QVERIFY(messages.Ids().empty());
        // CP273 goes as the pair of the deleted page itself, the other two as leftovers.
        for (const char* gone : {"CP273", "CP871", "CP1"})
            QVERIFY2(!fixture.StoredPair(gone), gone);
        // Comparing optionals makes a missing pair a plain mismatch, where dereferencing an empty
        // one would be undefined.
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(37)));
        QCOMPARE(fixture.StoredPair("CP500"), std::optional<QByteArray>(FixtureInstallation::MakePair(500)));
        QCOMPARE(fixture.StoredPair("BEHIND"), std::optional<QByteArray>(FixtureInstallation::MakePair(5)));
    }

    // The open code page is not deleted: its number would then name another code page.
    void openCodePageIsRefused() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        fixture.WriteRecentList({kB.displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentIndex(), 2);
        const std::string before = fixture.ReadRelations();
        messages.Clear();
        QCOMPARE(document->DeleteCodePage(kB.displayName), CodePageDeletion::RefusedOpen);
        // A refusal raises no message here. The return value alone tells the caller, unlike an
        // unknown name, which is also reported by message.
        QVERIFY(messages.Ids().empty());
        QCOMPARE(fixture.ReadRelations(), before);
        QVERIFY(fixture.StoredPair(kB.repository));
        QCOMPARE(document->CodePageCount(), 3);
        QCOMPARE(document->CurrentIndex(), 2);
        QCOMPARE(document->CurrentName(), kB.displayName);
    }

    void storeRefusingTheRemovalIsReported() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // A pair that is not there cannot be removed.
        std::string text = fixture.ReadRelations();
        // Section 2 now names a repository for which no pair was stored. The document took its
        // repository names from the old text, so it has to be started again to pick up GONE.
        text.replace(text.find("Repository=CP273"), 16, "Repository=GONE");
        fixture.WriteRelations(text);
        document.reset();
        document = StartDocument();
        QVERIFY(document);
        messages.Clear();
        document->DeleteCodePage("B (273)");
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_REMOVE_TABLES_FAILED});
        // The failed removal does not bring the code page back: it is gone from the list and from
        // the file. This differs from an unwritable relations file, where the deletion is undone
        // as a whole.
        QCOMPARE(document->CodePageCount(), 1);
        QVERIFY(fixture.ReadRelations().find("B (273)") == std::string::npos);
    }

    void unknownNameChangesNothing() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string before = fixture.ReadRelations();
        // The name differs from the stored one only in the case of its first letter, so this also
        // fixes that names are matched case-sensitively.
        QCOMPARE(document->DeleteCodePage("b (273)"), CodePageDeletion::NotFound);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_CODE_PAGE_NOT_FOUND});
        QCOMPARE(fixture.ReadRelations(), before);
        QCOMPARE(document->CodePageCount(), 2);
        QVERIFY(fixture.StoredPair("CP273"));
    }

    void openCodePageFollowsTheRenumbering() {
        FixtureInstallation fixture;
        fixture.Install({kA, kB, kC});
        fixture.WriteRecentList({kC.displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentIndex(), 3);
        document->DeleteCodePage("A (37)");
        // The open page was number 3 and the page before it in the list went, so the index must
        // drop by one. Left at 3 it would point past the end of a list of two.
        QCOMPARE(document->CurrentIndex(), 2);
        document->SetShownEntry(0x61, 0x81);
        QVERIFY(document->SaveTables());
        QCOMPARE(fixture.StoredPair("CP500")->at(0x61), static_cast<char>(0x81));
        // Install stores the n-th variant for the n-th page, so CP273 still holds variant 2 if the
        // save went only to CP500.
        QCOMPARE(*fixture.StoredPair("CP273"), FixtureInstallation::MakePair(2));
        // Error is the filler that the name list shows for a missing display name. No pair may end
        // up stored under it.
        QVERIFY(!fixture.StoredPair("Error"));
    }
};

QTEST_GUILESS_MAIN(TestCodePageDeletion)
#include "test_code_page_deletion.moc"
