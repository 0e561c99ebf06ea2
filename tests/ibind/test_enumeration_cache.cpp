// Every change of the relations file or the store, made through the library or around it,
// shows in the next listing of a component that lived through it, as in a fresh one.

#include "ibind/ibind.h"
#include "platform/profile.h"
#include "tests/common/fixture_installation.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <memory>

Q_DECLARE_METATYPE(std::string)

namespace {

// Enough code pages for changes near the top, in the middle and at the end of the list.
constexpr int kPages = 40;

// Page 20 is {"Page 20 (20)", "CP20", 20} at index 19, so page n is at index n - 1. A longer list
// begins with the same pages as a shorter one.
std::vector<FixtureCodePage> pages(int count) {
    std::vector<FixtureCodePage> result;
    for (int n = 1; n <= count; ++n)
        result.push_back({"Page " + std::to_string(n) + " (" + std::to_string(n) + ")", "CP" + std::to_string(n), n});
    return result;
}

// Holds one interface for a scope. The tests keep one across a change and create a second
// afterwards, which cannot have kept anything from before.
struct Component {
    CXltCodePage* codePage = dynamic_cast<CXltCodePage*>(Bind_QueryInterface("CXltCodePage"));
    // The release needs the token of the object itself. The condition keeps a failed query, which
    // leaves null, from being dereferenced.
    ~Component() { Bind_ReleaseInterface(codePage, codePage ? codePage->ReleaseToken() : 0); }
};

/// The names listed from a rewind up to the end text.
std::vector<std::string> listing(CXltCodePage& codePage) {
    std::vector<std::string> names;
    std::string holder;
    // The component keeps its position between calls, and an earlier listing leaves it at the end.
    codePage.Rewind();
    codePage.BeginNames(holder);
    // The bound ends a listing that would never reach its end. It is far above the 41 names used
    // here, so such a listing fails the comparison instead of hanging the test.
    for (int i = 0; i < 1000; ++i) {
        // A nonzero result marks the end, and the text then in `holder` is not taken as a name.
        if (codePage.EntryName(holder) != 0)
            break;
        names.push_back(holder);
        codePage.NextEntry();
    }
    return names;
}

/// The pair of the first entry named `name`, looked up as the document does; null when none.
QByteArray pairOf(CXltCodePage& codePage, const std::string& name) {
    std::string holder;
    codePage.Rewind();
    codePage.BeginNames(holder);
    // The search stops at the match. Looking up the first page therefore leaves the rest of the
    // list unread, which the tests use as their second starting state.
    for (int i = 0; i < 1000 && codePage.EntryName(holder) == 0; ++i) {
        if (holder == name) {
            // `EntryTables` writes through a bare pointer, so the array has its 512 bytes
            // beforehand. The call comes before `NextEntry`, while the matching entry is still the
            // current one.
            QByteArray pair(512, '\0');
            codePage.EntryTables(reinterpret_cast<unsigned char*>(pair.data()));
            return pair;
        }
        codePage.NextEntry();
    }
    return {};
}

// Pages count from 1, so a `missing` of 0 leaves none out. With 40 and 20 the result has 39 names,
// and "Page 21 (21)" follows "Page 19 (19)".
std::vector<std::string> namesWithout(int count, int missing) {
    std::vector<std::string> names;
    for (const FixtureCodePage& page : pages(count))
        if (page.codePageNumber != missing)
            names.push_back(page.displayName);
    return names;
}

/// One statement on the store through a connection of its own, as another program would.
bool execute(const std::string& tablesPath, const std::string& sql) {
    sqlite3* db = nullptr;
    // Without the create flag a wrong path fails instead of making an empty database. The
    // statement commits by itself, so the change is in the store when the function returns. A
    // statement that matches no row still counts as success.
    bool ok = sqlite3_open_v2(tablesPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite can hand out a connection even when opening fails, so it is closed in both cases;
    // closing null does nothing.
    sqlite3_close(db);
    return ok;
}

// Runs `use` on the store opened through the library's own layer, then detaches it and releases
// the layer. The change is complete and the store detached before the test lists again.
template <typename Use> void withStore(const std::string& path, Use use) {
    auto* layer = dynamic_cast<PCConfigLayer*>(Bind_QueryInterface("PCConfigLayer"));
    QVERIFY(layer);
    PCTableStore* store = nullptr;
    QCOMPARE(layer->AttachStore(TableStoreId, path.c_str(), TableStoreMode), 0);
    QCOMPARE(layer->GetStore(TableStoreId, &store), 0);
    use(*store);
    layer->DetachStore(TableStoreId);
    Bind_ReleaseInterface(layer, layer->ReleaseToken());
}

} // namespace

class TestEnumerationCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changesShowInTheNextListing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("listedWhole"); // before the change: all names read, or few
        // The two `missing` columns hold a page number, or 0 for none. `countAfter` counts the
        // pages in the relations file, not the names listed: 40 pages with page 20 missing give 39
        // names.
        QTest::addColumn<int>("missingBefore");
        QTest::addColumn<int>("missingAfter");
        QTest::addColumn<int>("countAfter");
        // Each change runs against a component that has read the whole list and against one that
        // has read just its start, since the two have different amounts to bring up to date.
        for (bool whole : {true, false}) {
            const char* how = whole ? "after a whole listing" : "after an opening near the top";
            QTest::addRow("removed through the layer, %s", how) << "layer delete" << whole << 0 << 20 << kPages;
            QTest::addRow("removed around the library, %s", how) << "outside delete" << whole << 0 << 20 << kPages;
            QTest::addRow("added around the library, %s", how) << "outside insert" << whole << 20 << 0 << kPages;
            QTest::addRow("replaced by another store file, %s", how) << "replace store" << whole << 0 << 20 << kPages;
            QTest::addRow("relations file grown, %s", how) << "grow relations" << whole << 0 << 0 << kPages + 1;
            QTest::addRow("store written through the layer twice, %s", how) << "layer rewrite" << whole << 0 << 0 << kPages;
        }
    }

    void changesShowInTheNextListing() {
        QFETCH(QString, change);
        QFETCH(bool, listedWhole);
        QFETCH(int, missingBefore);
        QFETCH(int, missingAfter);
        QFETCH(int, countAfter);
        FixtureInstallation fixture;
        std::vector<FixtureCodePage> installed = pages(kPages);
        fixture.WriteRelations(FixtureInstallation::RelationsText(installed));
        // The relations file names all 40 pages, but the missing one gets no stored pair, and that
        // alone keeps it out of the listing.
        for (const FixtureCodePage& page : installed)
            if (page.codePageNumber != missingBefore)
                fixture.StorePair(page.repository, FixtureInstallation::MakePair(page.codePageNumber));
        IBind_SetApplicationName("Orrin");
        QVERIFY(IBind_LoadInterface(".\\cartela.ini") != 0);
        // Created before the change and used again after it: this is the component that has to
        // notice.
        Component kept;
        QVERIFY(kept.codePage);
        if (listedWhole)
            QCOMPARE(listing(*kept.codePage), namesWithout(kPages, missingBefore));
        else
            QCOMPARE(pairOf(*kept.codePage, installed[0].displayName), FixtureInstallation::MakePair(1));

        const std::string tables = fixture.TablesPath();
        if (change == "layer delete") {
            withStore(tables, [](PCTableStore& store) {
                // Through the layer a value is deleted by a name made of the removal prefix and
                // "CP20"; the SQL statement in the next branch uses the plain name.
                QCOMPARE(store.DeleteValue((std::string(kCodePageRemovalPrefix) + "CP20").c_str(), 0), 0);
            });
        } else if (change == "outside delete") {
            QVERIFY(execute(tables, "DELETE FROM store_values WHERE name = 'CP20'"));
        } else if (change == "outside insert") {
            // The new row copies the key, type and pair of CP1, so page 20 appears with the tables
            // of page 1. The later checks look at other pages for their pairs.
            QVERIFY(execute(tables, "INSERT INTO store_values(key, name, type, data) "
                                    "SELECT key, 'CP20', type, data FROM store_values WHERE name = 'CP1'"));
        } else if (change == "replace store") {
            const QString copy = fixture.Root() + "/install/copy.db";
            QVERIFY(QFile::copy(QString::fromStdString(tables), copy));
            QVERIFY(execute(copy.toStdString(), "DELETE FROM store_values WHERE name = 'CP20'"));
            // The rename puts a different file under the same path, so the change comes without a
            // write to the file the component has read from.
            QVERIFY(std::rename(copy.toLocal8Bit().constData(), tables.c_str()) == 0);
        } else if (change == "grow relations") {
            // `installed` grows as well, because the last check looks up its last page.
            installed = pages(kPages + 1);
            fixture.StorePair(installed.back().repository, FixtureInstallation::MakePair(kPages + 1));
            fixture.WriteRelations(FixtureInstallation::RelationsText(installed));
        } else if (change == "layer rewrite") {
            // Two commits of this process in a row, each accounted for by its own log entry.
            withStore(tables, [](PCTableStore& store) {
                const QByteArray pair = FixtureInstallation::MakePair(99);
                const auto* data = reinterpret_cast<const unsigned char*>(pair.constData());
                QCOMPARE(store.SetValue(kCodePageStoreKey, "CP30", 0, TablePairValueType, data, 512), 0);
                // The names stay the same after this change, so the listing cannot show it. The
                // probe below reads CP31, written by this second commit.
                QCOMPARE(store.SetValues(kCodePageStoreKey, TablePairValueType,
                                         {{"CP31", std::vector<unsigned char>(data, data + 512)}}),
                         0);
            });
        }

        const std::vector<std::string> expected = namesWithout(countAfter, missingAfter);
        QCOMPARE(listing(*kept.codePage), expected);
        Component fresh;
        QCOMPARE(listing(*fresh.codePage), expected);
        // The pairs are the stored ones, read when asked for.
        const int probe = change == "layer rewrite" ? 31 : 21;
        // Page 21 comes right behind the removed or added page 20, so a position off by one would
        // return the pair of a neighbour. Page n is at index n - 1.
        const QByteArray stored = *fixture.StoredPair("CP" + std::to_string(probe));
        QCOMPARE(pairOf(*kept.codePage, installed[probe - 1].displayName), stored);
        // The last page checks the end of the list. Its pair is made from its own number, which is
        // 40, or 41 after the file has grown.
        QCOMPARE(pairOf(*kept.codePage, installed.back().displayName),
                 FixtureInstallation::MakePair(countAfter));
    }

    void changesOfThisProcessShowInTheNextListing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("listedWhole");
        for (bool whole : {true, false}) {
            const char* how = whole ? "after a whole listing" : "after an opening near the top";
            // Seven changes in two starting states give 14 rows. The text doubles as the row name
            // and as the key for the branches below.
            for (const char* change : {"rename", "unstored repository", "create by text edit", "shadowing section",
                                       "remove name", "rename early", "section without name"})
                QTest::addRow("%s, %s", change, how) << change << whole;
        }
    }

    void changesOfThisProcessShowInTheNextListing() {
        // Changes made through the profile functions.
        QFETCH(QString, change);
        QFETCH(bool, listedWhole);
        FixtureInstallation fixture;
        std::vector<FixtureCodePage> installed = pages(kPages);
        fixture.Install(installed);
        IBind_SetApplicationName("Orrin");
        QVERIFY(IBind_LoadInterface(".\\cartela.ini") != 0);
        Component kept;
        QVERIFY(kept.codePage);
        if (listedWhole)
            QCOMPARE(listing(*kept.codePage), namesWithout(kPages, 0));
        else
            QCOMPARE(pairOf(*kept.codePage, installed[0].displayName), FixtureInstallation::MakePair(1));

        const std::string relationsPath = fixture.RelationsPath();
        // Points into `relationsPath`, which must stay unchanged while the pointer is in use.
        const char* relations = relationsPath.c_str();
        // Starts as the full list; each branch then makes the one change it expects, with page n
        // at index n - 1.
        std::vector<std::string> expected = namesWithout(kPages, 0);
        if (change == "rename") {
            // The quotes belong to the value in the file and are not part of the listed name. The
            // early rename below writes its value without quotes and is listed the same way.
            QVERIFY(WritePrivateProfileStringA("CodePage", "25", "\"Renamed\"", relations));
            expected[24] = "Renamed";
        } else if (change == "rename early") {
            // Page 2 lies just behind the one entry that the short opening has read.
            QVERIFY(WritePrivateProfileStringA("CodePage", "2", "Second", relations));
            expected[1] = "Second";
        } else if (change == "unstored repository") {
            // The other case and the extra spaces must still reach the Repository key of
            // [CodePage.20]. With a repository that has no stored pair, the page drops out of the
            // list.
            QVERIFY(WritePrivateProfileStringA("codepage.20 ", " repository", "NotStored", relations));
            expected.erase(expected.begin() + 19);
        } else if (change == "remove name") {
            // A null value deletes the key. The section and its pair remain, so the page keeps its
            // place and is listed as "Error".
            QVERIFY(WritePrivateProfileStringA("CodePage", "5", nullptr, relations));
            expected[4] = "Error";
        } else if (change == "create by text edit" || change == "section without name") {
            installed = pages(kPages + 1);
            fixture.StorePair(installed.back().repository, FixtureInstallation::MakePair(kPages + 1));
            const std::string name = "\"" + installed.back().displayName + "\"";
            // The key goes to the held copy, which the text edit takes up.
            if (change == "create by text edit")
                QVERIFY(WritePrivateProfileStringA("CodePage", std::to_string(kPages + 1).c_str(), name.c_str(),
                                                   relations));
            // The function hands over the text of the file for changing in place. Returning false
            // gives up the edit, so the result is not `Written` and the test fails.
            QCOMPARE(EditPrivateProfileText(relations, [&](std::string& text) {
                         // Behind the last line end, so that the last code page stays as it was.
                         if (text.back() != '\n')
                             return false;
                         // For page 41 this appends "[CodePage.41]" and "Repository=CP41", each
                         // with its line end.
                         text += "[CodePage." + std::to_string(kPages + 1) + "]\r\nRepository=" +
                                 installed.back().repository + "\r\n";
                         return true;
                     }),
                     ProfileTextEdit::Written);
            // A section without a name in the list still counts as a code page and is listed as
            // "Error".
            expected.push_back(change == "create by text edit" ? installed.back().displayName : "Error");
        } else if (change == "shadowing section") {
            QCOMPARE(EditPrivateProfileText(relations, [&](std::string& text) {
                         // The closing bracket is part of the search, so the match is section 10
                         // itself. The new section goes in front of it, and of two sections with
                         // one name the first counts: page 10 is hidden by a repository without
                         // tables.
                         const std::size_t at = text.find("[CodePage.10]");
                         text.insert(at, "[CodePage.10]\r\nRepository=NotStored\r\n\r\n");
                         return true;
                     }),
                     ProfileTextEdit::Written);
            expected.erase(expected.begin() + 9);
        }

        QCOMPARE(listing(*kept.codePage), expected);
        Component fresh;
        QCOMPARE(listing(*fresh.codePage), expected);
        // Also covers the unnamed section: "Error" is then the last name and occurs once, so the
        // lookup finds the pair of CP41.
        QCOMPARE(pairOf(*kept.codePage, expected.back()), *fixture.StoredPair(installed.back().repository));
    }

    void pairIsReadWhenAskedFor() {
        // Between two openings another program rewrites a pair: the next opening reads it.
        FixtureInstallation fixture;
        const auto installed = pages(3);
        fixture.Install(installed);
        IBind_SetApplicationName("Orrin");
        QVERIFY(IBind_LoadInterface(".\\cartela.ini") != 0);
        Component kept;
        QCOMPARE(pairOf(*kept.codePage, installed[1].displayName), FixtureInstallation::MakePair(2));
        // Copies the pair of CP3 over that of CP2 and leaves the names alone, so a component that
        // watched just the list of names would miss it.
        QVERIFY(execute(fixture.TablesPath(),
                        "UPDATE store_values SET data = (SELECT data FROM store_values WHERE name = 'CP3') "
                        "WHERE name = 'CP2'"));
        // The same name now has to give the pair made from 3, although this component returned the
        // one made from 2 before.
        QCOMPARE(pairOf(*kept.codePage, installed[1].displayName), FixtureInstallation::MakePair(3));
    }
};

// These tests show no windows, so the core application object is enough and no display is needed.
QTEST_GUILESS_MAIN(TestEnumerationCache)
#include "test_enumeration_cache.moc"
