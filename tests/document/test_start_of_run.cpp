// The start of a run: each failure shows its message and stops the start there.

#include "document/pccartela_doc.h"
#include "ibind/ibind.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {
// Checks what a start does with broken settings, with an outdated recent list and with a sound
// installation. The fixture first installs the code pages, then a test may overwrite the settings,
// the interface configuration or the recent list, and only after that does the document start,
// since the start is what reads them. A refused start is judged by its message and by what the
// document had loaded until then. A successful one is judged by the page it opens and by the
// recent list found in the profile afterwards.
const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}};
}

class TestStartOfRun : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void startFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("icon");
        // Tells how far the start got: false means it stopped before the code page list was
        // loaded, true that the list was there and a later step failed.
        QTest::addColumn<bool>("listsRead");
        QTest::newRow("no tables store") << "no-tables" << res::IDS_TABLES_NOT_CONFIGURED << int(MessageIcon::Error) << false;
        // A path the readers cannot take is named as too long, not as missing.
        QTest::newRow("tables path too long") << "long-tables" << res::IDS_SETTING_PATH_TOO_LONG << int(MessageIcon::Error) << false;
        QTest::newRow("relations path too long") << "long-relations" << res::IDS_SETTING_PATH_TOO_LONG << int(MessageIcon::Error) << false;
        QTest::newRow("no code pages") << "no-relations" << res::IDS_NO_CODE_PAGES << int(MessageIcon::Error) << false;
        // The same message as for a missing interface configuration, but with another icon, so the
        // icon tells the two cases apart.
        QTest::newRow("no language") << "no-language" << res::IDS_INTERFACE_LIBRARY_FAILED << int(MessageIcon::None) << true;
        // One character more than the longest language that languageOf29CharactersIsAccepted lets
        // through.
        QTest::newRow("language of 30 characters") << "long-language" << res::IDS_INTERFACE_LIBRARY_FAILED << int(MessageIcon::None) << true;
        QTest::newRow("no interface configuration") << "no-config" << res::IDS_INTERFACE_LIBRARY_FAILED << int(MessageIcon::Error) << true;
        QTest::newRow("no code-page component") << "no-component" << res::IDS_CODE_PAGE_COMPONENT_MISSING << int(MessageIcon::Error) << true;
    }

    void startFailures() {
        QFETCH(QString, setup);
        QFETCH(int, message);
        QFETCH(int, icon);
        QFETCH(bool, listsRead);
        FixtureInstallation fixture;
        // Shared names would be repaired by a start that got as far as the check.
        fixture.Install({{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP037", 273}});
        const std::string relations = fixture.RelationsPath();
        const std::string tables = fixture.TablesPath();
        // Each setup spoils one thing and keeps the rest valid, so the expected message can have
        // no other cause. WriteHive takes the whole set of settings, which is why a setting is
        // removed by leaving it out and the others are repeated.
        if (setup == "no-tables")
            fixture.WriteHive({{"Language", "ENG"}, {"XltRelations", relations}});
        else if (setup == "long-tables")
            fixture.WriteHive({{"Language", "ENG"}, {"XltTables", std::string(260, 't')}, {"XltRelations", relations}});
        else if (setup == "long-relations")
            fixture.WriteHive({{"Language", "ENG"}, {"XltTables", tables}, {"XltRelations", std::string(260, 'r')}});
        else if (setup == "no-relations")
            fixture.WriteHive({{"Language", "ENG"}, {"XltTables", tables}});
        else if (setup == "no-language")
            fixture.WriteHive({{"XltTables", tables}, {"XltRelations", relations}});
        else if (setup == "long-language")
            fixture.WriteHive({{"Language", std::string(30, 'L')}, {"XltTables", tables}, {"XltRelations", relations}});
        else if (setup == "no-config")
            QVERIFY(QFile::remove(fixture.Root() + "/install/cartela.ini"));
        else if (setup == "no-component")
            fixture.WriteInterfaceConfig("[Interfaces]\r\nPCConfigLayer=1\r\n");
        // Taken after the setup, so a difference found later can come only from the start itself.
        const std::string before = fixture.ReadRelations();

        MessageRecorder messages;
        PCCartelaDoc document;
        // OnNewDocument is called directly so that the document can still be examined after it has
        // refused to start.
        QVERIFY(!document.OnNewDocument());
        // Comparing the whole list also proves that no second message follows the first failure.
        QCOMPARE(messages.Ids(), std::vector<int>{message});
        QCOMPARE(int(messages.Messages().front().icon), icon);
        QCOMPARE(document.CodePageCount() > 0, listsRead);
        QCOMPARE(document.ShownTableSize(), 0);
        // Both pages share the file CP037, so unchanged relations show that the start stopped
        // before the step that would give them separate files.
        QCOMPARE(fixture.ReadRelations(), before);
    }

    void languageOf29CharactersIsAccepted() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        // Install has already written settings of its own, so this has to come after it to take
        // effect.
        fixture.WriteHive({{"Language", std::string(29, 'L')}, {"XltTables", fixture.TablesPath()},
                           {"XltRelations", fixture.RelationsPath()}});
        MessageRecorder messages;
        QVERIFY(StartDocument());
        QVERIFY(messages.Ids().empty());
    }

    void firstRunOpensTheFirstCodePageSilently() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(messages.Ids().empty());
        // No recent list was written, so the start falls back to position 1. The label 508 belongs
        // to the EBCDIC to ANSI direction.
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        QCOMPARE(document->CurrentIndex(), 1);
        QCOMPARE(document->DirectionLabel(), std::string("string 508"));
    }

    void startOpensTheMostRecentCodePage() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        // The first name is the most recent one. Beta is at position 2, so opening it proves that
        // the list and not the installation order decided.
        fixture.WriteRecentList({"Beta (273)", "Alpha (37)"});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentName(), std::string("Beta (273)"));
        QVERIFY(document->ShowsEbcdicToAnsi());
        QVERIFY(!document->IsModified());
        // Beta was installed second, and its pair is MakePair(2): the tables must belong to the
        // name that is shown.
        QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(2));
    }

    void recentNameThatNoLongerExistsIsDropped_data() {
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("only entry") << QStringList{"Gone (1)"} << "Alpha (37)" << QStringList{"Alpha (37)"};
        QTest::newRow("first of two")
            << QStringList{"Gone (1)", "Beta (273)"} << "Beta (273)" << QStringList{"Beta (273)"};
        // The missing name is dropped although it is not the one to open, and the names around it
        // keep their order.
        QTest::newRow("in the middle") << QStringList{"Beta (273)", "Gone (1)", "Alpha (37)"}
                                       << "Beta (273)" << QStringList{"Beta (273)", "Alpha (37)"};
        // The list ignores letter case when it moves names, but the lookup of a code page does
        // not, so "beta (273)" counts as gone and the first page opens.
        QTest::newRow("other letter case") << QStringList{"beta (273)"} << "Alpha (37)"
                                           << QStringList{"Alpha (37)"};
    }

    void recentNameThatNoLongerExistsIsDropped() {
        QFETCH(QStringList, recent);
        QFETCH(QString, opened);
        QFETCH(QStringList, kept);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        std::vector<std::string> names;
        for (const QString& name : recent)
            names.push_back(name.toStdString());
        fixture.WriteRecentList(names);
        // The recorder exists before the start so that a message about the dropped name would be
        // caught; the start is expected to pass over it silently.
        MessageRecorder messages;
        {
            auto document = StartDocument();
            QVERIFY(document);
            QVERIFY(messages.Ids().empty());
            QCOMPARE(document->CurrentName(), opened.toStdString());
            // The menu holds the used entries alone, unlike the list object, whose free places
            // read as empty strings.
            QStringList menu;
            for (const std::string& entry : document->RecentMenuEntries())
                menu << QString::fromStdString(entry);
            QCOMPARE(menu, kept);
        }
        // Read after the block has destroyed the document, so this is the profile as a finished
        // run leaves it.
        PCRecentList written(fixture.ProfilePath(), "MRU", "file%d", 3, 30);
        written.ReadList();
        QCOMPARE(QString::fromStdString(written[0]), kept.front());
        // With one name kept the second place must be empty. Qt treats a null QString and an empty
        // one as equal, so QString() matches it.
        QCOMPARE(QString::fromStdString(written[1]), kept.size() > 1 ? kept[1] : QString());
    }

    void endOfRunLeavesFilesForTheNextStart() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // Destroying the document ends the run, and it has to happen before the profile is read
        // and the second start is tried.
        document.reset();
        // The recent list reached the profile and a new start works on the same files.
        PCRecentList list(fixture.ProfilePath(), "MRU", "file%d", 3, 30);
        list.ReadList();
        // The page opened by default enters the recent list too, although no one picked it.
        QCOMPARE(list[0], std::string("Alpha (37)"));
        QVERIFY(StartDocument());
    }
};

QTEST_GUILESS_MAIN(TestStartOfRun)
#include "test_start_of_run.moc"
