// Making free repository names, storing tables under one, and the start-up repair of
// shared names.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// Numbers the pages from 1 and their code pages from 100: {"CP037", "CP273"} gives "Page1 (100)"
// and "Page2 (101)". Repeated repository names are kept as they are, which is how the repair tests
// build an installation with shared names.
std::vector<FixtureCodePage> pagesWith(const QStringList& repositories) {
    std::vector<FixtureCodePage> pages;
    for (int i = 0; i < repositories.size(); ++i)
        pages.push_back({"Page" + std::to_string(i + 1) + " (" + std::to_string(100 + i) + ")",
                         repositories[i].toStdString(), 100 + i});
    return pages;
}

} // namespace

// Each test fills a FixtureInstallation, puts up a MessageRecorder, starts a document and then
// compares the document's answers with the files. The fixture has to be filled first because the
// repair of shared names runs during the start, and the recorder has to exist by then for messages
// of the start to be caught. Page indexes asked of the document count from 1, list indexes in the
// tests from 0.
class TestRepositoryNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. Texts become "string <id>", so no result depends on real
    // resource strings.
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    // A made name is the part of the base before its first digit, followed by the lowest number
    // from 1 that gives a name not in use. "Latin1Ext" is cut to "Latin"; with "Latin1" taken, the
    // result is "Latin2". "1252" has nothing before its first digit, so the result is a bare
    // number.
    void makeRepositoryName_data() {
        QTest::addColumn<QStringList>("inUse");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first number free") << QStringList{"CP037"} << "CP037" << "CP1";
        QTest::newRow("skips names in use") << QStringList{"CP037", "CP1", "CP2"} << "CP037" << "CP3";
        QTest::newRow("no digit: never the name itself") << QStringList{"Latin"} << "Latin" << "Latin1";
        QTest::newRow("leading digit: bare numbers") << QStringList{"1252"} << "1252" << "1";
        QTest::newRow("leading digit, 1 in use") << QStringList{"1252", "1"} << "1252" << "2";
        QTest::newRow("letters after the digit dropped") << QStringList{"Latin1Ext", "Latin1"} << "Latin1Ext" << "Latin2";
        // The comparison is case-sensitive: "cp1" does not block "CP1".
        QTest::newRow("case counts") << QStringList{"CP037", "cp1"} << "CP037" << "CP1";
    }

    // The names in each row differ from one another, so the start has nothing to repair and the
    // listing is still the row's own when the name is made.
    void makeRepositoryName() {
        QFETCH(QStringList, inUse);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        FixtureInstallation fixture;
        fixture.Install(pagesWith(inUse));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(QString::fromStdString(document->MakeRepositoryName(base.toStdString())), expected);
    }

    // Section 3 is added with no section 2 before it. The CP1 it holds lies past the end of the
    // unbroken numbering and does not count as in use, so the answer is CP1 and not CP2.
    void nameBehindAGapCountsAsFree() {
        FixtureInstallation fixture;
        fixture.Install(pagesWith({"CP037"}));
        std::string text = FixtureInstallation::RelationsText(pagesWith({"CP037"}));
        text += "\r\n[CodePage.3]\r\nRepository=CP1\r\n";
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // Written after the start, so the gap is met when the name is made and not by the start-up
        // check.
        fixture.WriteRelations(text);
        QCOMPARE(document->MakeRepositoryName("CP037"), std::string("CP1"));
    }

    // The lengths lie around the 259 characters that survive reading. Adding "1" to 259 letters
    // makes 260, which would be read back cut to the base name itself, so the made name must be
    // shortened first. With 258 letters and a digit, the digit is replaced and the result just
    // fits.
    void longBaseNameGivesANameOfItsOwn_data() {
        QTest::addColumn<QByteArray>("base");
        QTest::newRow("259 letters") << QByteArray(259, 'L');
        QTest::newRow("260 letters") << QByteArray(260, 'L');
        QTest::newRow("300 letters") << QByteArray(300, 'L');
        QTest::newRow("258 letters, a digit") << QByteArray(258, 'L') + "7";
        // 150 characters of two bytes make 300 bytes. The limit of 259 is odd, so a plain cut
        // there falls inside a character.
        QByteArray accents;
        for (int i = 0; i < 150; ++i)
            accents += "\xC3\xA9";
        QTest::newRow("300 bytes of two-byte characters") << accents;
    }

    void longBaseNameGivesANameOfItsOwn() {
        QFETCH(QByteArray, base);
        // The relations file gives a name back cut to 259 characters; the pair is stored under
        // the name as read.
        const std::string readBack = base.left(259).toStdString();
        FixtureInstallation fixture;
        const std::vector<FixtureCodePage> pages = {{"Long (37)", base.toStdString(), 37}, {"Other (273)", "CP273", 273}};
        fixture.WriteRelations(FixtureInstallation::RelationsText(pages));
        fixture.StorePair(readBack, FixtureInstallation::MakePair(1));
        fixture.StorePair("CP273", FixtureInstallation::MakePair(2));
        MessageRecorder messages;
        {
            // The inner scope ends this document before the second start, which then knows only
            // what was written to disk.
            auto document = StartDocument();
            QVERIFY(document);
            document->CreateCodePage({"Long (37)", "Copy", 819, 500, std::nullopt});
            QCOMPARE(document->CurrentName(), std::string("Copy (500)"));
            // One changed byte tells the new pair from its base: if the save went to the base's
            // name, the check on the base's pair below would fail.
            document->SetShownEntry(0, 0xAB);
            QVERIFY(document->SaveTables());
        }
        QVERIFY(messages.Ids().empty());

        // As the next start reads it: a name of its own, and the base's pair untouched.
        auto document = StartDocument();
        QVERIFY(document);
        const std::string fresh = document->RepositoryNameAt(3);
        QVERIFY(fresh.size() <= 259);
        // A made name that was cut back to the base would show here as equal to the name of page
        // 1.
        QVERIFY(fresh != document->RepositoryNameAt(1) && fresh != document->RepositoryNameAt(2));
        QCOMPARE(document->RepositoryNameAt(1), readBack);
        QCOMPARE(fixture.StoredPair(readBack), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        const std::optional<QByteArray> copy = fixture.StoredPair(fresh);
        QVERIFY(copy);
        QCOMPARE(static_cast<unsigned char>(copy->at(0)), 0xAB);
        // Apart from the edited first byte, the new pair is the one of the page it was created
        // from.
        QCOMPARE(copy->mid(1), FixtureInstallation::MakePair(1).mid(1));
    }

    void storeTablesAsChangesOnlyItsRepositoryKey() {
        FixtureInstallation fixture;
        const auto pages = pagesWith({"CP037", "CP273", "CP500"});
        fixture.Install(pages);
        // The recent list makes the start open page 3, so the edit and the store concern a section
        // that is not the first.
        fixture.WriteRecentList({pages[2].displayName});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentIndex(), 3);
        document->SetShownEntry(0, 0xAB);
        QVERIFY(document->StoreTablesAs("CP9"));
        QVERIFY(!document->IsModified());

        std::string expected = FixtureInstallation::RelationsText(pages);
        // 16 is the length of "Repository=CP500". The whole file is compared afterwards, so a
        // change to another key or section would fail too.
        expected.replace(expected.find("Repository=CP500"), 16, "Repository=CP9");
        QCOMPARE(fixture.ReadRelations(), expected);
        const QByteArray stored = *fixture.StoredPair("CP9");
        QCOMPARE(static_cast<unsigned char>(stored[0]), 0xABu);
        // The pair under the old name stays as installed; the edit goes to CP9 alone.
        QCOMPARE(*fixture.StoredPair("CP500"), FixtureInstallation::MakePair(3));
    }

    void storeTablesAsToARefusingStoreChangesNothing() {
        FixtureInstallation fixture;
        const auto pages = pagesWith({"CP037"});
        fixture.Install(pages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0, 0xAB);
        const std::string before = fixture.ReadRelations();
        if (!SetImmutable(fixture.TablesPath(), true))
            QSKIP("the file system cannot make the store read-only here");
        const bool stored = document->StoreTablesAs("CP9");
        // Unlocked before the checks, since a failing QVERIFY or QCOMPARE returns at once and
        // would leave the store locked.
        SetImmutable(fixture.TablesPath(), false);
        QVERIFY(!stored);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
        // The edit is still pending after the refusal, so it can be saved later.
        QVERIFY(document->IsModified());
        QCOMPARE(fixture.ReadRelations(), before);
    }

    // Another program's edit took the open code page's section off the listing (its name is
    // still at its number): the pair goes under the new name, and the section points at it.
    void storeTablesAsForASectionThatLostItsRepository() {
        FixtureInstallation fixture;
        fixture.Install(pagesWith({"CP037", "CP273"}));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentIndex(), 1);
        document->SetShownEntry(0, 0xAB);
        std::string relations = fixture.ReadRelations();
        const std::size_t key = relations.find("Repository=CP037");
        QVERIFY(key != std::string::npos);
        // One changed letter leaves the section in place but without a Repository key.
        relations.replace(key, std::string("Repository=CP037").size(), "Repositori=CP037");
        fixture.WriteRelations(relations);

        QVERIFY(document->StoreTablesAs("CP9"));
        QVERIFY(messages.Ids().empty());
        QVERIFY(!document->IsModified());
        QByteArray expected = FixtureInstallation::MakePair(1);
        expected[0] = static_cast<char>(0xAB);
        QCOMPARE(fixture.StoredPair("CP9"), std::optional<QByteArray>(expected));
        QVERIFY(fixture.ReadRelations().find("Repository=CP9") != std::string::npos);
        // The next save finds the section again and stores there.
        document->SetShownEntry(1, 0xCD);
        // SaveTables takes no name: that the pair lands under CP9 shows that the section now
        // points there, while CP037 keeps its installed pair.
        QVERIFY(document->SaveTables());
        expected[1] = static_cast<char>(0xCD);
        QCOMPARE(fixture.StoredPair("CP9"), std::optional<QByteArray>(expected));
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        QVERIFY(messages.Ids().empty());
    }

    // openedLast is the page open after the start: the one repaired last, or page 1 when nothing
    // was repaired.
    void sharedNamesAreSeparatedAtStart_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("openedLast");
        QTest::newRow("all distinct") << QStringList{"CP037", "CP273", "CP500"} << QStringList{"CP037", "CP273", "CP500"} << 1;
        QTest::newRow("one pair") << QStringList{"CP037", "CP037"} << QStringList{"CP037", "CP1"} << 2;
        QTest::newRow("three alike") << QStringList{"CP037", "CP037", "CP037"} << QStringList{"CP037", "CP1", "CP2"} << 3;
        QTest::newRow("two groups") << QStringList{"CP037", "CP273", "CP037", "CP273"}
                                    << QStringList{"CP037", "CP273", "CP1", "CP2"} << 4;
        // The group of CP037 comes first, so page 4 gets CP1; then page 3 of the CP273 group gets
        // CP2. The last repair is therefore on page 3, although page 4 stands later in the list.
        QTest::newRow("groups repaired in order of first member") << QStringList{"CP037", "CP273", "CP273", "CP037"}
                                                                  << QStringList{"CP037", "CP273", "CP2", "CP1"} << 3;
        QTest::newRow("letter case differs") << QStringList{"CP037", "cp037"} << QStringList{"CP037", "cp037"} << 1;
        QTest::newRow("one code page") << QStringList{"CP037"} << QStringList{"CP037"} << 1;
    }

    void sharedNamesAreSeparatedAtStart() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, openedLast);
        FixtureInstallation fixture;
        const auto pages = pagesWith(before);
        fixture.WriteRelations(FixtureInstallation::RelationsText(pages));
        for (int i = 0; i < before.size(); ++i)
            fixture.StorePair(before[i].toStdString(), FixtureInstallation::MakePair(i + 1));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(messages.Ids().empty());

        const auto repaired = pagesWith(after);
        QCOMPARE(fixture.ReadRelations(), FixtureInstallation::RelationsText(repaired));
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(QString::fromStdString(document->RepositoryNameAt(i + 1)), after[i]);
            if (after[i] != before[i]) {
                // The copy holds what the shared name held when the check ran.
                const int owner = before.indexOf(before[i]);
                // Compared with the pair now under the shared name, not with a MakePair number,
                // because several pages were stored under that one name.
                QCOMPARE(*fixture.StoredPair(after[i].toStdString()), *fixture.StoredPair(before[owner].toStdString()));
            }
        }
        QCOMPARE(document->CurrentIndex(), openedLast);
        // The repair is already on disk after the start and does not count as an unsaved edit.
        QVERIFY(!document->IsModified());

        // A second start finds nothing left to repair.
        document.reset();
        const std::string repairedText = fixture.ReadRelations();
        QVERIFY(StartDocument());
        QCOMPARE(fixture.ReadRelations(), repairedText);
    }
};

QTEST_GUILESS_MAIN(TestRepositoryNames)
#include "test_repository_names.moc"
