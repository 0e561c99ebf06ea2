// Creating a code page: the relations file text afterwards, the copied tables, the openings.

#include "document/pccartela_doc.h"
#include "document/standard_code_page.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/reference_pair.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The fields run display name, repository, code page number, character set. The display name ends
// in the number in brackets, the same form the creation gives to new names. Both entries use 819,
// so a row asking for 1252 or 0 shows that the requested set is written and not the base's.
const FixtureCodePage kLatin{"Latin (37)", "CP037", 37, 819};
const FixtureCodePage kGerman{"German (273)", "CP273", 273, 819};

// Gives only the key lines of a section, without its header; the display name stays empty because
// it belongs to the [CodePage] list. The arguments take the character set before the number, the
// reverse of FixtureCodePage, so keyLines("CP037", 819, 37) describes number 37.
std::string keyLines(const std::string& repository, int charSet, int number) {
    return FixtureInstallation::KeyLines({"", repository, number, charSet});
}

} // namespace

// Each test writes its own relations file and table store, starts a document on them and asks it
// for a new code page. It then compares the file text byte for byte, the stored pairs, the
// recorded message ids and the document's state. The fixture has to be filled before
// StartDocument, because the document reads its list at the start; tests that write the file later
// do so to play another program.
class TestCodePageCreation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test function. Each string becomes its id as text,
    // so no string resources are needed, and the tests compare message ids instead of wording.
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    // Each row holds the whole file before and after, so a lost blank line or a moved comment
    // fails as well. In the request the character set comes before the number: "Latin
    // (37)|Test|1252|500" must give "Test (500)" with CodePageNumber 500 and BaseCharSet 1252.
    void relationsTextAfterCreation_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("request");   // base|name|charset|number
        QTest::addColumn<QString>("after");

        // Reused as the start of several later rows, which append their own text behind the fifth
        // key line.
        const std::string one = FixtureInstallation::RelationsText({kLatin});
        QTest::newRow("one code page: header after its fifth line")
            << QString::fromStdString(one) << "Latin (37)|Test|1252|500"
            << QString::fromStdString(FixtureInstallation::RelationsText({kLatin, {"Test (500)", "CP1", 500, 1252}}));

        // The new section is the third, yet its repository is CP1: the repository name does not
        // follow the position in the list.
        QTest::newRow("the example: two code pages")
            << QString::fromStdString(FixtureInstallation::RelationsText({kLatin, kGerman})) << "Latin (37)|Test|1252|500"
            << QString::fromStdString(FixtureInstallation::RelationsText({kLatin, kGerman, {"Test (500)", "CP1", 500, 1252}}));

        // The new section must land between the last key line of [CodePage.1] and the blank line
        // before [Other], not at the end of the file. A character set of 0 is written like any
        // other value.
        QTest::newRow("other sections follow")
            << QString::fromStdString(one + "\r\n[Other]\r\nKey=Value\r\n; note\r\n") << "Latin (37)|Copy|0|37"
            << QString::fromStdString(FixtureInstallation::RelationsText({kLatin, {"Copy (37)", "CP1", 37, 0}}) +
                                      "\r\n[Other]\r\nKey=Value\r\n; note\r\n");

        // The header [CodePage.10] begins with the same characters as [CodePage.1 and stands
        // before it, so a search that leaves out the closing bracket would stop at the wrong
        // section. Its six keys would then put a new section, placed five lines further down,
        // among foreign keys.
        const std::string decoy = "[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[CodePage.10]\r\nStray=1\r\nA=1\r\nB=1\r\nC=1\r\nD=1\r\nE=1\r\n\r\n[CodePage.1]\r\n" +
                                  keyLines("CP037", 819, 37);
        QTest::newRow("search passes over [CodePage.10]")
            << QString::fromStdString(decoy) << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n[CodePage.10]\r\nStray=1\r\nA=1\r\nB=1\r\nC=1\r\nD=1\r\nE=1\r\n\r\n[CodePage.1]\r\n" +
                                      keyLines("CP037", 819, 37) + "\r\n[CodePage.2]\r\n" + keyLines("CP1", 819, 37));

        // The header line goes on after its bracket, so comparing the whole line with
        // "[CodePage.1]" would miss it. The [Tail] section shows that the new section still goes
        // in directly behind the keys.
        const std::string commented = "[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[CodePage.1] ; the first\r\n" + keyLines("CP037", 819, 37) + "\r\n[Tail]\r\nX=1\r\n";
        QTest::newRow("comment behind the header's bracket")
            << QString::fromStdString(commented) << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n[CodePage.1] ; the first\r\n" + keyLines("CP037", 819, 37) +
                                      "\r\n[CodePage.2]\r\n" + keyLines("CP1", 819, 37) + "\r\n[Tail]\r\nX=1\r\n");

        // The comment line is 5002 characters long, so a reader with a smaller line buffer would
        // break it into pieces. It stands directly behind the last key and is no key itself, so it
        // ends up behind the new section.
        const std::string longLine = "; " + std::string(5000, '#');
        QTest::newRow("long lines stay whole")
            << QString::fromStdString(one + longLine + "\r\n") << "Latin (37)|Long|819|37"
            << QString::fromStdString(FixtureInstallation::RelationsText({kLatin, {"Long (37)", "CP1", 37, 819}}) + longLine + "\r\n");

        // An indented header is a section all the same, but the text search does not find it,
        // so name and section go in through the profile functions.
        const std::string indented = "[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n  [CodePage.1]\r\n" + keyLines("CP037", 819, 37);
        // The expected text has no blank line before [CodePage.2], unlike the other rows: the
        // profile functions append a section at the end of the file without one. This difference
        // shows which of the two ways was taken.
        QTest::newRow("indented header")
            << QString::fromStdString(indented) << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n  [CodePage.1]\r\n" +
                                      keyLines("CP037", 819, 37) + "[CodePage.2]\r\n" + keyLines("CP1", 819, 37));

        // The reference kept for the last code page stays with it, not with the new one.
        QTest::newRow("a sixth key stays with its section")
            << QString::fromStdString(one + "Reference=ibm-1047\r\n") << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n[CodePage.1]\r\n" +
                                      keyLines("CP037", 819, 37) + "Reference=ibm-1047\r\n\r\n[CodePage.2]\r\n" +
                                      keyLines("CP1", 819, 37));

        // The new section goes after the last key line of the previous one, whatever lines
        // stand among its keys; they all stay with it.
        const std::string notes = "; note\r\n; note\r\n; note\r\n; note\r\n; note\r\n";
        // There are as many notes as key lines, five each. Counting five lines from the header
        // would therefore put the new section between the notes and the keys, and [CodePage.1]
        // would lose all its keys.
        QTest::newRow("comment lines before the keys")
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[CodePage.1]\r\n" + notes + keyLines("CP037", 819, 37))
            << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n[CodePage.1]\r\n" + notes +
                                      keyLines("CP037", 819, 37) + "\r\n[CodePage.2]\r\n" + keyLines("CP1", 819, 37));
        // The comment and the blank line stand between the second and the third key. Ending the
        // section at its first blank line would leave CodePageNumber and the two IND$FILE keys to
        // the new section.
        const std::string among = "[CodePage.1]\r\nRepository=CP037\r\nBaseCharSet=819\r\n; note\r\n\r\nCodePageNumber=37\r\n"
                                  "IND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n";
        // The insertion point is behind IND$FILEDefault, the last key, and before the blank line
        // that leads to [Tail].
        QTest::newRow("a comment and a blank line among the keys")
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n" + among + "\r\n[Tail]\r\nX=1\r\n")
            << "Latin (37)|New|819|37"
            << QString::fromStdString("[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"New (37)\"\r\n\r\n" + among +
                                      "\r\n[CodePage.2]\r\n" + keyLines("CP1", 819, 37) + "\r\n[Tail]\r\nX=1\r\n");

        // The new lines must take over the bare line feed from the file, or it would end up with
        // mixed line ends. The old name stays without quotes as it was found, while the new one is
        // written with them.
        QTest::newRow("LF line ends are kept")
            << "[CodePage]\n1=Latin (37)\n\n[CodePage.1]\nRepository=CP037\nBaseCharSet=819\nCodePageNumber=37\nIND$FILEName=IND$File\nIND$FILEDefault=53\n"
            << "Latin (37)|Unix|819|37"
            << "[CodePage]\n1=Latin (37)\n2=\"Unix (37)\"\n\n[CodePage.1]\nRepository=CP037\nBaseCharSet=819\nCodePageNumber=37\nIND$FILEName=IND$File\nIND$FILEDefault=53\n"
               "\n[CodePage.2]\nRepository=CP1\nBaseCharSet=819\nCodePageNumber=37\nIND$FILEName=IND$File\nIND$FILEDefault=53\n";
    }

    // Runs one row through a copy of "Latin (37)" and then checks that the new code page is listed
    // last, open, stored and unmodified.
    void relationsTextAfterCreation() {
        QFETCH(QString, before);
        QFETCH(QString, request);
        QFETCH(QString, after);
        FixtureInstallation fixture;
        fixture.WriteRelations(before.toStdString());
        // The two pairs come from different seeds, so finding MakePair(1) under CP1 proves that
        // the tables were taken from the requested base. Both are stored for each row, even where
        // the file lists only the first.
        fixture.StorePair("CP037", FixtureInstallation::MakePair(1));
        fixture.StorePair("CP273", FixtureInstallation::MakePair(2));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // Splits into base, name, character set and number, the order of the first four fields of
        // NewCodePageRequest.
        const QStringList parts = request.split('|');
        document->CreateCodePage({parts[0].toStdString(), parts[1].toStdString(), parts[2].toInt(), parts[3].toInt()});
        QVERIFY(messages.Ids().empty());
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()), after);

        // The display name is put together from name and number: "Test" and "500" give "Test
        // (500)".
        const std::string created = parts[1].toStdString() + " (" + parts[3].toStdString() + ")";
        // Positions count from 1, so the position equal to the count is the last code page, where
        // a new one must stand.
        QCOMPARE(document->CodePageNameAt(document->CodePageCount()), created);
        QCOMPARE(document->CurrentName(), created);
        QCOMPARE(document->CurrentIndex(), document->CodePageCount());
        QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(1));
        QCOMPARE(*fixture.StoredPair("CP1"), FixtureInstallation::MakePair(1));
        // The newest entry of the recent list is at 0. The code page that was open before the
        // creation, "Latin (37)", must have moved to 1.
        QCOMPARE(RecentEntry(*document, 0), created);
        QCOMPARE(RecentEntry(*document, 1), std::string("Latin (37)"));
        QVERIFY(!document->IsModified());
    }

    // Whatever the file holds past the listed code pages keeps its entries: the new code page
    // would take a number that one of them uses, so nothing is created.
    void gapInTheNumberingChangesNothing_data() {
        // The list is read in pairs, search text and replacement; an empty replacement deletes the
        // text found.
        QTest::addColumn<QStringList>("edits");  // what is replaced, by what, in turn
        QTest::newRow("a header renamed") << QStringList{"[CodePage.2]", "[CodePageX.2]"};
        QTest::newRow("a section without its repository") << QStringList{"Repository=CP273", "Repositry=CP273"};
        // Removes the name line and the section of number 2, so the file still has 1 and 3 and the
        // free number lies in the middle.
        QTest::newRow("name and section gone, the next ones left")
            << QStringList{"2=\"German (273)\"\r\n", "", QString::fromStdString(FixtureInstallation::SectionText(2, kGerman)), ""};
    }

    // Damages the second of three code pages and checks that a creation is refused with the file,
    // the store and the document left as they were.
    void gapInTheNumberingChangesNothing() {
        QFETCH(QStringList, edits);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman, {"Third (500)", "CP500", 500, 819}});
        QString text = QString::fromStdString(fixture.ReadRelations());
        // Two entries make one step, so four entries give i = 0 and i = 2. Checking first that the
        // text is there keeps an edit without a match from leaving the file whole and testing
        // nothing.
        for (int i = 0; i + 1 < edits.size(); i += 2) {
            QVERIFY(text.contains(edits[i]));
            text.replace(edits[i], edits[i + 1]);
        }
        fixture.WriteRelations(text.toStdString());
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The list ends at the first number that is incomplete, so "Third (500)" is not counted
        // although its name and section are intact. Going by this count, a new code page would
        // become number 2.
        QCOMPARE(document->CodePageCount(), 1);
        // Drops whatever the start recorded, so that the ids below come from the creation alone.
        messages.Clear();
        const std::string before = fixture.ReadRelations();

        QVERIFY(!document->CreateCodePage({"Latin (37)", "Hostile", 819, 37}));
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_RELATIONS_NUMBERING_GAP});
        // The detail has to name the relations file, since that is where the user must look for
        // the gap.
        QVERIFY2(messages.Messages().front().detail.find(fixture.RelationsPath()) != std::string::npos,
                 messages.Messages().front().detail.c_str());
        QCOMPARE(fixture.ReadRelations(), before);
        QVERIFY(!fixture.StoredPair("CP1"));
        QCOMPARE(document->CodePageCount(), 1);
        QCOMPARE(document->CurrentName(), std::string("Latin (37)"));
    }

    // Another program took the name after this one read its list: the check runs again
    // on the list as it is when the creation begins.
    void nameTakenMeanwhileIsRefused_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("the same display name") << 37;
        // "Dup (500)" is not in the list, but the name "Dup" is, as "Dup (37)". The part before
        // the number must be free on its own.
        QTest::newRow("the same name with another number") << 500;
    }

    // The document starts with two code pages and the file gets a third behind its back, so a
    // check against the list in memory would let the name through.
    void nameTakenMeanwhileIsRefused() {
        QFETCH(int, number);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        fixture.WriteRelations(FixtureInstallation::RelationsText({kLatin, kGerman, {"Dup (37)", "CP9", 37, 819}}));
        fixture.StorePair("CP9", FixtureInstallation::MakePair(9));
        const std::string before = fixture.ReadRelations();

        QVERIFY(!document->CreateCodePage({"Latin (37)", "Dup", 819, number}));
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_NAME_IN_USE});
        QCOMPARE(fixture.ReadRelations(), before);
        QVERIFY(!fixture.StoredPair("CP1"));
        // The refusal does not undo the fresh reading of the list: the count goes from 2 to 3 with
        // the other program's code page.
        QCOMPARE(document->CodePageCount(), 3);
    }

    // A name that cannot stand on one line of the relations file is never written.
    void nameWithAControlCharacterIsRefused_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("line feed") << QByteArray("two\nlines");
        QTest::newRow("carriage return") << QByteArray("two\rlines");
        QTest::newRow("tab") << QByteArray("two\tcolumns");
        // The hexadecimal escape ends at the bracket, which is no hexadecimal digit, so the name
        // holds the single character 0x1b followed by "[0m".
        QTest::newRow("escape") << QByteArray("esc\x1b[0m");
    }

    void nameWithAControlCharacterIsRefused() {
        QFETCH(QByteArray, name);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string before = fixture.ReadRelations();
        QVERIFY(!document->CreateCodePage({"Latin (37)", name.toStdString(), 819, 37}));
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_NAME_CONTROL_CHARACTER});
        QCOMPARE(fixture.ReadRelations(), before);
        QVERIFY(!fixture.StoredPair("CP1"));
        QCOMPARE(document->CodePageCount(), 2);
    }

    // The creation's own result decides, not the count of code pages before it: another
    // program's code page, added since the list was read, takes nothing from it.
    void creationAfterAnotherProgramsChangeReportsItself_data() {
        QTest::addColumn<bool>("fromStandard");
        QTest::newRow("a copy") << false;
        QTest::newRow("a standard definition its number does not name") << true;
    }

    // Adds a third code page to the file after the start, then creates a fourth, once as a copy
    // and once from a standard definition.
    void creationAfterAnotherProgramsChangeReportsItself() {
        QFETCH(bool, fromStandard);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const FixtureCodePage other{"Other (500)", "CP500", 500, 819};
        fixture.WriteRelations(FixtureInstallation::RelationsText({kLatin, kGerman, other}));
        fixture.StorePair("CP500", FixtureInstallation::MakePair(5));

        NewCodePageRequest request{"Latin (37)", "New", 819, 37};
        // The copy request is turned into one from the definition. Name, character set and number
        // stay, as the expected text below shows.
        if (fromStandard) {
            const standards::EbcdicConverter* definition = standards::FindEbcdicConverter("ibm-37-s390");
            QVERIFY(definition);
            QVERIFY(RequestStandardDefinition(*definition, request).reference);
        }
        QVERIFY(CreateRequestedCodePage(*document, request));
        QVERIFY(messages.Ids().empty());
        // The count goes from 2 to 4 in one creation, so a success test for "one more than before"
        // would call this a failure.
        QCOMPARE(document->CodePageCount(), 4);
        QCOMPARE(document->CurrentName(), std::string("New (37)"));
        // The definition is recorded as a sixth key directly behind the five usual ones; a plain
        // copy gets no Reference line.
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()),
                 QString::fromStdString(FixtureInstallation::RelationsText({kLatin, kGerman, other, {"New (37)", "CP1", 37, 819}}) +
                                        (fromStandard ? "Reference=ibm-37-s390\r\n" : "")));
    }

    void unsavedChangesOfTheBase_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("Yes: the copy holds them") << true;
        QTest::newRow("No: the copy holds the stored tables") << false;
    }

    // Changes one entry of the open base and creates a copy of it, with the question about saving
    // answered either way.
    void unsavedChangesOfTheBase() {
        QFETCH(bool, save);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0x41, 0x99);
        // The answer has to be queued before the creation, which asks the question while it runs.
        messages.AnswerNext(save ? MessageAnswer::Yes : MessageAnswer::No);
        document->CreateCodePage({"Latin (37)", "Edited", 819, 37});
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_SAVE_CHANGES});
        QCOMPARE(document->CurrentName(), std::string("Edited (37)"));
        // By now the shown tables are those of the new code page. Comparing with save checks both
        // rows at once; the No row relies on the fixture's own entry at 0x41 being something other
        // than 0x99.
        QCOMPARE(document->ShownEntry(0x41) == 0x99u, save);
        // The cast is needed because at() returns a char: where char is signed, the stored byte
        // reads as -103 and would not equal the int 0x99, which is 153.
        QCOMPARE(fixture.StoredPair("CP1")->at(0x41) == static_cast<char>(0x99), save);
    }

    void unknownBaseChangesNothing() {
        FixtureInstallation fixture;
        fixture.Install({kLatin});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string before = fixture.ReadRelations();
        // Differs from the listed "Latin (37)" only in the case of its first letter: the base is
        // looked up by its exact name.
        document->CreateCodePage({"latin (37)", "New", 819, 37});
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_CODE_PAGE_NOT_FOUND});
        QCOMPARE(fixture.ReadRelations(), before);
        QCOMPARE(document->CodePageCount(), 1);
        QVERIFY(!fixture.StoredPair("CP1"));
    }

    void unwritableRelationsFileIsReported_data() {
        QTest::addColumn<bool>("headerAtLineStart");
        QTest::newRow("name and section in one text edit") << true;
        // An indented header is a section all the same, but the text search does not find
        // it, so the section goes in through the profile functions.
        QTest::newRow("name and section through the profile functions") << false;
    }

    // Makes the relations file read-only between the start and the creation, for both ways of
    // writing the new code page, and expects one message and no trace of it.
    void unwritableRelationsFileIsReported() {
        QFETCH(bool, headerAtLineStart);
        FixtureInstallation fixture;
        if (headerAtLineStart) {
            fixture.Install({kLatin});
        } else {
            fixture.WriteRelations("[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n  [CodePage.1]\r\n" + keyLines("CP037", 819, 37));
            fixture.StorePair("CP037", FixtureInstallation::MakePair(1));
        }
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string before = fixture.ReadRelations();
        if (!SetImmutable(fixture.RelationsPath(), true))
            QSKIP("the file system cannot make the relations file read-only here");
        document->CreateCodePage({"Latin (37)", "New", 819, 37});
        // Lifted before the checks, because a failing QCOMPARE returns from the function at once
        // and the file would stay locked when the fixture goes.
        SetImmutable(fixture.RelationsPath(), false);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_RELATIONS_WRITE_FAILED});
        QCOMPARE(fixture.ReadRelations(), before);
        QCOMPARE(document->CodePageCount(), 1);
        // Tables under CP1 would belong to no listed code page, so a failed listing must not leave
        // them in the store.
        QVERIFY(!fixture.StoredPair("CP1"));
        // Nothing is left pending that a later flush could write behind the user's back.
        QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, fixture.RelationsPath().c_str()));
        // Destroying the document must not write the refused code page either, so the file is
        // compared once more afterwards.
        document.reset();
        QCOMPARE(fixture.ReadRelations(), before);
    }

    // From a standard definition: the same relations text as a copy, a repository name made
    // from "CP", the definition's pair stored; the open tables, changed, are offered for
    // saving by the opening of the new code page and otherwise left as stored.
    void creationFromAStandardDefinition_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open tables saved") << true;
        QTest::newRow("open tables dropped") << false;
    }

    // Opens "German (273)", changes it and creates a code page from a definition, so the open
    // tables are not the source of the new ones.
    void creationFromAStandardDefinition() {
        QFETCH(bool, save);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->OpenCodePage("German (273)", true);
        document->SetShownEntry(0, 0x77);
        const standards::ReferenceResult standard = standards::BuildReferencePair("ibm-273", 1252);
        QVERIFY(standard.reference);
        // The first field names the definition here and is no listed code page. The pair in the
        // fifth field supplies the tables, so no message about an unknown base may appear.
        NewCodePageRequest request{"ibm-273", "Standard", 1252, 273, standard.reference->pair};
        messages.AnswerNext(save ? MessageAnswer::Yes : MessageAnswer::No);
        document->CreateCodePage(request);

        // Exactly one question: the creation must not ask about the changed tables a second time
        // when it opens the new code page.
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_SAVE_CHANGES});
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()),
                 QString::fromStdString(FixtureInstallation::RelationsText({kLatin, kGerman, {"Standard (273)", "CP1", 273, 1252}})));
        // Copies the 512 bytes of the pair into a QByteArray, the type in which the fixture
        // returns stored pairs.
        const QByteArray pair(reinterpret_cast<const char*>(standard.reference->pair.data()), 512);
        QCOMPARE(*fixture.StoredPair("CP1"), pair);
        QCOMPARE(document->CurrentName(), std::string("Standard (273)"));
        QCOMPARE(ShownPair(*document), pair);
        QVERIFY(!document->IsModified());
        // The expected German pair is the stored one, with byte 0 set to 0x77 only if the answer
        // was Yes.
        QByteArray german = FixtureInstallation::MakePair(2);
        if (save)
            german[0] = 0x77;
        QCOMPARE(*fixture.StoredPair("CP273"), german);
    }

    void creationWhoseStoreCannotTakeThePairListsNothing_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("fromStandard");
        QTest::newRow("not a database, from a standard") << "garbage" << true;
        QTest::newRow("a folder, from a standard") << "folder" << true;
        QTest::newRow("not a database, as a copy") << "garbage" << false;
        QTest::newRow("a folder, as a copy") << "folder" << false;
    }

    // Replaces the table store after a good start by a file that is no database or by a folder,
    // then tries the creation twice.
    void creationWhoseStoreCannotTakeThePairListsNothing() {
        QFETCH(QString, store);
        QFETCH(bool, fromStandard);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The store goes bad while the program runs.
        const QString tables = QString::fromStdString(fixture.TablesPath());
        QVERIFY(QFile::remove(tables));
        if (store == "folder") {
            QVERIFY(QDir().mkpath(tables));
        } else {
            // The file object lives only in this block, so its content is written out and closed
            // before the creation opens the store.
            QFile file(tables);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        }
        const std::string relationsBefore = fixture.ReadRelations();
        messages.Clear();
        // Without a pair in the last field the request is a copy, which needs the store for
        // reading the base as well as for writing the new tables.
        NewCodePageRequest request{"Latin (37)", "New", 819, 500, std::nullopt};
        if (fromStandard) {
            const standards::ReferenceResult standard = standards::BuildReferencePair("ibm-273", 1252);
            QVERIFY(standard.reference);
            request = {"ibm-273", "New", 1252, 273, standard.reference->pair};
        }
        // The second attempt shows that the first one left nothing behind that would let it pass
        // or silence its message: two attempts, two messages.
        for (int attempt = 0; attempt < 2; ++attempt)
            document->CreateCodePage(request);

        // Each attempt is refused; the relations file lists no code page without tables.
        QCOMPARE(messages.Ids().size(), std::size_t(2));
        for (const RecordedMessage& message : messages.Messages())
            QVERIFY(message.id == res::IDS_SAVE_FAILED || message.id == res::IDS_CODE_PAGE_NOT_FOUND);
        // Only the rows from a standard must name the store's path in the detail; for a copy the
        // text is left open.
        if (fromStandard)
            QVERIFY2(QString::fromStdString(messages.Messages().front().detail).contains(tables),
                     messages.Messages().front().detail.c_str());
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(document->CodePageCount(), 2);
    }

    // Creates two code pages, saves a change in the second and starts again, to show that list,
    // open code page and tables all come back from disk.
    void createdCodePagesSurviveARestart() {
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        MessageRecorder messages;
        {
            auto document = StartDocument();
            QVERIFY(document);
            // The base is "German (273)" while "Latin (37)" is open, so the copy has to come from
            // the named base and not from the shown tables.
            document->CreateCodePage({"German (273)", "First", 819, 273});
            document->CreateCodePage({"Latin (37)", "Second", 1252, 37});
            // Saved explicitly before the block ends, so no question about unsaved changes is
            // recorded and the list of messages stays empty to the end.
            document->SetShownEntry(7, 0x70);
            QVERIFY(document->SaveTables());
        }
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CodePageCount(), 4);
        QCOMPARE(restarted->CodePageNameAt(3), std::string("First (273)"));
        QCOMPARE(restarted->CodePageNameAt(4), std::string("Second (37)"));
        QCOMPARE(restarted->CurrentName(), std::string("Second (37)"));
        QCOMPARE(restarted->ShownEntry(7), 0x70u);
        // The first creation must still hold the German pair; the second creation and its changed
        // entry must not have reached it.
        restarted->SwitchToCodePage("First (273)");
        QCOMPARE(ShownPair(*restarted), FixtureInstallation::MakePair(2));
        QVERIFY(messages.Ids().empty());
    }
};

// Runs the tests with a core application only, without a GUI. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCodePageCreation)
#include "test_code_page_creation.moc"
