// The interface-link library and its components, on a small installation: which components
// are handed out, release tokens, and the pairs written through the configuration layer as
// the code-page component lists them.

#include "ibind/ibind.h"
#include "ibind/ibind_component.h"
#include "tests/common/fixture_installation.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

// Drives the interface-link library the way a program does: load the interface list, ask for
// components by name, use them and give them back with their release token. Each installation test
// first creates a FixtureInstallation, because the relative paths given to IBind_LoadInterface are
// looked up in its install folder. Pairs go in through a PCTableStore, directly or by way of the
// fixture, and come out through CXltCodePage, walked by display name from a rewind. The loaded
// list, the registered factories and the application name belong to the whole process, so a test
// that changes a factory or a name has to put it back.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

/// An About box that counts its live copies, so a test sees when the library deletes one.
class CountedAboutBox : public WithReleaseToken<PCAboutBoxDialog> {
public:
    // Shared by all tests and compared with fixed numbers, so a box left alive by one test would
    // upset the counts of the next.
    static inline int alive = 0;
    CountedAboutBox() { ++alive; }
    ~CountedAboutBox() override { --alive; }
    // Shows no window, so it can run without a GUI; releaseTokens takes the 0 as a sign that the
    // object can still be called.
    int ShowAbout(const char*, const char*, int) override { return 0; }
};

// Display name, repository name and number. Installed in this order, the pages get the pairs
// MakePair(1), MakePair(2) and MakePair(3), so "Beta (273)" is expected to hold MakePair(2).
const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}, {"Gamma (500)", "CP500", 500}};

// The repository name is appended as it is. Its own backslashes are not escaped, so DeleteValue
// has to work out where the key ends and the name begins.
std::string removalPath(const std::string& repository) { return kCodePageRemovalPrefix + repository; }

/// The component, released when the test ends.
struct CodePageHandle {
    // Queried while the handle is constructed, so the library must be loaded before a handle is
    // declared. Null when the component is not handed out, which is why tests verify it before
    // use.
    CXltCodePage* component = dynamic_cast<CXltCodePage*>(Bind_QueryInterface("CXltCodePage"));
    // Null goes back with token 0, which the library accepts. Handles are declared after the
    // fixture, so this runs while the installation still exists.
    ~CodePageHandle() { Bind_ReleaseInterface(component, component ? component->ReleaseToken() : 0); }
    CXltCodePage* operator->() const { return component; }
};

/// Every name the component gives from a rewind, `attempts` times EntryName and NextEntry.
std::vector<std::string> namesFrom(CXltCodePage& codePage, int attempts) {
    // The result always has `attempts` entries. Beyond the last code page they hold the
    // component's end text, so three pages and four attempts give three names and one end text.
    std::vector<std::string> names;
    std::string holder;
    codePage.Rewind();
    // The string given to BeginNames is the same one that each EntryName call then fills.
    codePage.BeginNames(holder);
    for (int i = 0; i < attempts; ++i) {
        codePage.EntryName(holder);
        // Copied, because the next EntryName overwrites the holder.
        names.push_back(holder);
        codePage.NextEntry();
    }
    return names;
}

/// The pair of the entry named `name`, found as the document finds it; null when not found.
QByteArray pairOf(CXltCodePage& codePage, const std::string& name, int codePageCount) {
    // Starts from a fresh rewind on each call, so it depends on no earlier position and sees
    // changes made to the store since the last walk.
    std::string holder;
    codePage.Rewind();
    codePage.BeginNames(holder);
    // One attempt more than there are pages: for three pages i runs from 0 to 3, and the last
    // attempt compares the name with the end text. An end text equal to a wanted name would
    // therefore be taken for an entry.
    for (int i = 0; i < codePageCount + 1; ++i) {
        codePage.EntryName(holder);
        if (holder == name) {
            // Filled with a marker byte, so bytes that EntryTables leaves alone do not look like
            // zeroed table data.
            QByteArray pair(512, '\x55');
            // EntryTables is told no size, so the buffer must have room for the whole pair of 512
            // bytes.
            codePage.EntryTables(reinterpret_cast<unsigned char*>(pair.data()));
            return pair;
        }
        codePage.NextEntry();
    }
    // A null array, which callers tell from a found pair with isNull().
    return {};
}

/// Runs `use` on the store of the configuration layer, as the document's store operations do.
template <typename Use> void withStore(const std::string& path, Use use) {
    // Attach, get, use, detach and release must follow in this order. A failing check inside `use`
    // returns from that lambda alone, so the store is still detached and the layer given back.
    auto* layer = dynamic_cast<PCConfigLayer*>(Bind_QueryInterface("PCConfigLayer"));
    QVERIFY(layer);
    PCTableStore* store = nullptr;
    QCOMPARE(layer->AttachStore(TableStoreId, path.c_str(), TableStoreMode), 0);
    // The store stays with the layer: it is not deleted here, and `use` must not keep the
    // reference beyond the detach.
    QCOMPARE(layer->GetStore(TableStoreId, &store), 0);
    QVERIFY(store);
    use(*store);
    QCOMPARE(layer->DetachStore(TableStoreId), 0);
    Bind_ReleaseInterface(layer, layer->ReleaseToken());
}

// Call it after the fixture is made and before a CodePageHandle is declared. The name "Orrin" is
// the one whose settings the fixture's pages are found under; with another name Rewind fails.
void startLibrary() {
    IBind_SetApplicationName("Orrin");
    IBind_SetLanguageSuffix("ENG");
    // A failure here ends this helper, not the calling test, so callers go on to check the
    // component they get.
    QVERIFY(IBind_LoadInterface(".\\cartela.ini") != 0);
}

// A file that cannot be opened gives a null array, which compares equal to the bytes of an empty
// file.
QByteArray fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path stays empty until the attribute has really been set, so a skipped test has nothing to
// undo. Declared after the fixture, the guard clears the attribute before the fixture is
// destroyed.
struct ImmutableGuard {
    std::string path;
    ~ImmutableGuard() {
        if (!path.empty())
            SetImmutable(path, false);
    }
};

} // namespace

class TestIBind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The factory gives up its raw pointer: the library deletes the object when it is released
        // with the right token.
        IBind_RegisterComponent("PCAboutBoxDialog", [] { return new CountedAboutBox(); });
    }
    // A null factory takes the registration back.
    void cleanupTestCase() { IBind_RegisterComponent("PCAboutBoxDialog", nullptr); }

    // Two results are kept apart: whether the load succeeds, and what can be had afterwards. A
    // load may succeed and still hand out nothing.
    void loadInterface_data() {
        QTest::addColumn<QString>("file");      // where the text goes, below the install folder
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("path");   // what IBind_LoadInterface is given
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("handedOut");
        const QByteArray all = "[Interfaces]\r\nCXltCodePage=1\r\nPCConfigLayer=1\r\nPCAboutBoxDialog=1\r\n";
        const QStringList every{"CXltCodePage", "PCConfigLayer", "PCAboutBoxDialog"};
        QTest::newRow("all three") << "cartela.ini" << all << QByteArray(".\\cartela.ini") << true << every;
        QTest::newRow("backslashes in a subfolder")
            << "sub/more.ini" << all << QByteArray(".\\sub\\more.ini") << true << every;
        // An empty `file` makes the test write nothing, so the install folder is left without an
        // interface list.
        QTest::newRow("missing file") << "" << QByteArray() << QByteArray(".\\cartela.ini") << false << QStringList{};
        QTest::newRow("a folder") << "" << QByteArray() << QByteArray(".\\") << false << QStringList{};
        QTest::newRow("no [Interfaces] section")
            << "cartela.ini" << QByteArray("[Components]\r\nCXltCodePage=1\r\n") << QByteArray(".\\cartela.ini")
            << false << QStringList{};
        // The section being there is enough for a successful load, in contrast to the row above.
        // The entry under [Other] does not count.
        QTest::newRow("empty [Interfaces] section")
            << "cartela.ini" << QByteArray("[Interfaces]\r\n\r\n[Other]\r\nCXltCodePage=1\r\n")
            << QByteArray(".\\cartela.ini") << true << QStringList{};
        // Both "0" and "no" leave a component out, while the entry between them still works.
        QTest::newRow("switched off")
            << "cartela.ini" << QByteArray("[Interfaces]\r\nCXltCodePage=0\r\nPCConfigLayer=1\r\nPCAboutBoxDialog=no\r\n")
            << QByteArray(".\\cartela.ini") << true << QStringList{"PCConfigLayer"};
        // Case, blanks, a comment line and bare line feeds are forgiven in the file. The query
        // afterwards still has to spell CXltCodePage exactly.
        QTest::newRow("names and section in any case, blanks")
            << "cartela.ini" << QByteArray("; components\n[ interfaces ]\n  cxltcodepage = 1 \n")
            << QByteArray(".\\cartela.ini") << true << QStringList{"CXltCodePage"};
        // A valid list is in place, so the failure comes from the empty path and not from a
        // missing file.
        QTest::newRow("empty path") << "cartela.ini" << all << QByteArray("") << false << QStringList{};
    }

    void loadInterface() {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, path);
        QFETCH(bool, loaded);
        QFETCH(QStringList, handedOut);
        FixtureInstallation fixture;
        // The fixture brings a list of its own. Unless it is removed, the "missing file" row would
        // find that one and load.
        QVERIFY(QFile::remove(fixture.Root() + "/install/cartela.ini"));
        if (!file.isEmpty()) {
            const QString target = fixture.Root() + "/install/" + file;
            // Needed for "sub/more.ini"; for the other rows the folder exists and nothing happens.
            QDir().mkpath(QFileInfo(target).absolutePath());
            // Closed at the end of this block, so the text is on disk before the library reads it.
            QFile out(target);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        IBind_SetApplicationName("Orrin");
        QCOMPARE(IBind_LoadInterface(path.constData()) != 0, loaded);

        for (const char* name : {"CXltCodePage", "PCConfigLayer", "PCAboutBoxDialog"}) {
            IBindInterface* component = Bind_QueryInterface(name);
            // Checked in both directions: a component missing from the list must not be handed
            // out, and one on it must be.
            QVERIFY2((component != nullptr) == handedOut.contains(name), name);
            Bind_ReleaseInterface(component, component ? component->ReleaseToken() : 0);
        }
        // Interface names are exact, and unknown ones are never handed out.
        for (const char* name : {"cxltcodepage", "CXltCodePage ", "Unknown", ""})
            QVERIFY2(!Bind_QueryInterface(name), name);
        // A null name is answered with null, like an unknown one.
        QVERIFY(!Bind_QueryInterface(nullptr));
        // Every box made in the loop was deleted by its release.
        QCOMPARE(CountedAboutBox::alive, 0);
    }

    void configuredButUnregisteredIsNotHandedOut() {
        FixtureInstallation fixture;
        fixture.WriteInterfaceConfig("[Interfaces]\r\nPCAboutBoxDialog=1\r\nSomethingElse=1\r\n");
        // The configuration still asks for the box, but now nothing can make one. Being listed and
        // being registered are both needed.
        IBind_RegisterComponent("PCAboutBoxDialog", nullptr);
        // Results are only collected until the factory is back. A failing QVERIFY returns at once
        // and would leave the later tests without their About box.
        const bool loaded = IBind_LoadInterface(".\\cartela.ini") != 0;
        IBindInterface* about = Bind_QueryInterface("PCAboutBoxDialog");
        IBindInterface* other = Bind_QueryInterface("SomethingElse");
        IBind_RegisterComponent("PCAboutBoxDialog", [] { return new CountedAboutBox(); });
        QVERIFY(loaded);
        QVERIFY(!about);
        QVERIFY(!other);
    }

    void reloadSeesAnEditedConfiguration() {
        FixtureInstallation fixture;
        QVERIFY(IBind_LoadInterface(".\\cartela.ini"));
        IBindInterface* first = Bind_QueryInterface("PCConfigLayer");
        QVERIFY(first);
        Bind_ReleaseInterface(first, first->ReleaseToken());
        // Same path, other content: the list now lacks PCConfigLayer, so a load that reused the
        // first reading would still hand it out.
        fixture.WriteInterfaceConfig("[Interfaces]\r\nCXltCodePage=1\r\n");
        QVERIFY(IBind_LoadInterface(".\\cartela.ini"));
        QVERIFY(!Bind_QueryInterface("PCConfigLayer"));
        // A failed load leaves nothing handed out.
        QVERIFY(QFile::remove(fixture.Root() + "/install/cartela.ini"));
        QVERIFY(!IBind_LoadInterface(".\\cartela.ini"));
        // CXltCodePage was available after the second load, so null here shows that a failed load
        // drops the earlier list instead of keeping it.
        QVERIFY(!Bind_QueryInterface("CXltCodePage"));
    }

    void releaseTokens() {
        FixtureInstallation fixture;
        QVERIFY(!Bind_QueryInterface("PCAboutBoxDialog")); // nothing before a load
        QVERIFY(IBind_LoadInterface(".\\cartela.ini"));
        IBindInterface* a = Bind_QueryInterface("PCAboutBoxDialog");
        IBindInterface* b = Bind_QueryInterface("PCAboutBoxDialog");
        IBindInterface* layer = Bind_QueryInterface("PCConfigLayer");
        IBindInterface* kept = Bind_QueryInterface("PCAboutBoxDialog");
        QVERIFY(a && b && layer && kept);
        // The boxes a, b and kept; the layer is no CountedAboutBox and is not counted.
        QCOMPARE(CountedAboutBox::alive, 3);
        Bind_ReleaseInterface(layer, layer->ReleaseToken());
        QVERIFY(a->ReleaseToken() != 0);
        // Tokens belong to single objects, not to components: these boxes come from the same query
        // and still differ.
        QVERIFY(a->ReleaseToken() != b->ReleaseToken());
        QVERIFY(a->ReleaseToken() != kept->ReleaseToken());

        // Three wrong tokens: one off, zero, and one that is valid for another live object. None
        // may delete a, so the count stays at 3.
        Bind_ReleaseInterface(a, a->ReleaseToken() + 1);
        Bind_ReleaseInterface(a, 0);
        Bind_ReleaseInterface(a, b->ReleaseToken());
        QCOMPARE(CountedAboutBox::alive, 3);
        QVERIFY(dynamic_cast<PCAboutBoxDialog*>(a)->ShowAbout("x", "y", 0) == 0); // still usable

        Bind_ReleaseInterface(a, a->ReleaseToken());
        QCOMPARE(CountedAboutBox::alive, 2);
        // Saved beforehand, because b cannot be asked for its token once it is deleted, and the
        // second release below needs it.
        const unsigned bToken = b->ReleaseToken();
        Bind_ReleaseInterface(b, bToken);
        QCOMPARE(CountedAboutBox::alive, 1);
        // Released already: the pointer is not touched again.
        Bind_ReleaseInterface(b, bToken);
        QCOMPARE(CountedAboutBox::alive, 1);
        Bind_ReleaseInterface(nullptr, 0);

        {
            // An object the library never handed out is not its to delete.
            CountedAboutBox own;
            Bind_ReleaseInterface(&own, own.ReleaseToken());
            // kept and own. Had the library deleted own, the count would be 1, and an object on
            // the stack would have been freed.
            QCOMPARE(CountedAboutBox::alive, 2);
        }

        // Objects outlive an unload and are still given back with their token.
        IBind_Unload();
        QVERIFY(!Bind_QueryInterface("PCAboutBoxDialog"));
        // Unloading stops new queries but deletes nothing: kept is still alive.
        QCOMPARE(CountedAboutBox::alive, 1);
        Bind_ReleaseInterface(kept, kept->ReleaseToken());
        QCOMPARE(CountedAboutBox::alive, 0);
    }

    void pairsWrittenThroughTheLayerAreListed() {
        FixtureInstallation fixture;
        fixture.Install(kPages); // each pair written with SetValue through PCConfigLayer
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);

        // Four attempts for three pages; the fourth name is the end text, which the comparison
        // leaves out.
        const std::vector<std::string> names = namesFrom(*codePage.component, 4);
        QCOMPARE(std::vector<std::string>(names.begin(), names.begin() + 3),
                 (std::vector<std::string>{"Alpha (37)", "Beta (273)", "Gamma (500)"}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(pairOf(*codePage.component, kPages[i].displayName, 3), FixtureInstallation::MakePair(i + 1));

        // A replaced pair is what the next opening reads.
        const QByteArray replaced = FixtureInstallation::MakePair(77);
        // The component stays alive during the write, so the next walk has to fetch the pair anew
        // and not show one it read earlier.
        withStore(fixture.TablesPath(), [&](PCTableStore& store) {
            // Stored under the repository name CP273 but read back below as "Beta (273)"; the
            // relations file connects the two.
            QCOMPARE(store.SetValue(kCodePageStoreKey, "CP273", 0, TablePairValueType,
                                    reinterpret_cast<const unsigned char*>(replaced.constData()), 512),
                     0);
        });
        QCOMPARE(pairOf(*codePage.component, "Beta (273)", 3), replaced);
        // Replacing one pair must leave its neighbours alone.
        QCOMPARE(pairOf(*codePage.component, "Alpha (37)", 3), FixtureInstallation::MakePair(1));
    }

    // A backslash also separates key and name in the removal path, so names that hold one could be
    // cut in the wrong place.
    void removalThroughTheLowerCasePath_data() {
        QTest::addColumn<std::string>("repository");
        QTest::newRow("plain name") << std::string("CP273");
        QTest::newRow("name holding a backslash") << std::string("CP\\273");
        QTest::newRow("name starting with a backslash") << std::string("\\CP273");
    }

    void removalThroughTheLowerCasePath() {
        QFETCH(std::string, repository);
        FixtureInstallation fixture;
        std::vector<FixtureCodePage> pages = kPages;
        // Changed before Install, so that the page and its stored pair carry the same repository
        // name.
        pages[1].repository = repository;
        fixture.Install(pages);
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        // The page must be there first, or finding nothing after the removal would prove nothing.
        QVERIFY(!pairOf(*codePage.component, "Beta (273)", 3).isNull());

        withStore(fixture.TablesPath(), [&](PCTableStore& store) {
            QCOMPARE(store.DeleteValue(removalPath(repository).c_str(), 0), 0);
            // Gone now: a second removal fails and says why.
            QVERIFY(store.DeleteValue(removalPath(repository).c_str(), 0) != 0);
            QVERIFY(!store.LastError().empty());
        });
        QVERIFY(pairOf(*codePage.component, "Beta (273)", 3).isNull());
        // The relations file still names all three pages, yet the walk skips the one without a
        // pair and Gamma moves up to second place.
        const std::vector<std::string> names = namesFrom(*codePage.component, 2);
        QCOMPARE(names[0], std::string("Alpha (37)"));
        QCOMPARE(names[1], std::string("Gamma (500)"));
        // The pair goes with the page and not with its position: Gamma is second now but still
        // holds MakePair(3).
        QCOMPARE(pairOf(*codePage.component, "Gamma (500)", 3), FixtureInstallation::MakePair(3));
    }

    void pageWithoutStoredPairIsNotListed() {
        FixtureInstallation fixture;
        // The relations name three pages, while pairs follow for just two of them.
        fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
        fixture.StorePair("CP037", FixtureInstallation::MakePair(1));
        fixture.StorePair("CP500", FixtureInstallation::MakePair(3));
        // A pair under a name that no code page uses is not listed either.
        fixture.StorePair("CP999", FixtureInstallation::MakePair(9));
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        const std::vector<std::string> names = namesFrom(*codePage.component, 3);
        QCOMPARE(names[0], std::string("Alpha (37)"));
        QCOMPARE(names[1], std::string("Gamma (500)"));
        // The third attempt is past the two listed pages and must give the end text, neither an
        // empty string nor the page left out.
        QVERIFY(names[2] != "Beta (273)" && !names[2].empty());
        QVERIFY(pairOf(*codePage.component, "Beta (273)", 3).isNull());
    }

    void findingByName_data() {
        QTest::addColumn<std::vector<std::string>>("displayNames");
        QTest::addColumn<std::string>("wanted");
        // The position is also the seed of the expected pair, so 3 means that MakePair(3) must
        // come back.
        QTest::addColumn<int>("found"); // 1-based, 0 for not found
        const std::vector<std::string> usual{"Alpha (37)", "Beta (273)", "Gamma (500)"};
        QTest::newRow("first") << usual << std::string("Alpha (37)") << 1;
        QTest::newRow("last") << usual << std::string("Gamma (500)") << 3;
        // Not found, although the walk reaches the text past the last entry: that text must not be
        // empty.
        QTest::newRow("empty name") << usual << std::string() << 0;
        QTest::newRow("unknown name") << usual << std::string("Delta (1)") << 0;
        QTest::newRow("differs in case") << usual << std::string("alpha (37)") << 0;
        // The counterpart of the row above: a page whose display name really is empty is found, in
        // second place.
        QTest::newRow("empty display name") << std::vector<std::string>{"Alpha (37)", ""} << std::string() << 2;
        // The name wanted is of no weight here. The row is for the last check of the test, where
        // the end text must differ even from a display name made to resemble it.
        QTest::newRow("display name like an end text")
            << std::vector<std::string>{"\x01<end of code pages>", "Beta (273)"} << std::string("Ghost") << 0;
    }

    void findingByName() {
        QFETCH(std::vector<std::string>, displayNames);
        QFETCH(std::string, wanted);
        QFETCH(int, found);
        FixtureInstallation fixture;
        std::vector<FixtureCodePage> pages;
        // Repositories CP1, CP2 and so on keep the pairs apart even when display names are odd or
        // empty.
        for (size_t i = 0; i < displayNames.size(); ++i)
            pages.push_back({displayNames[i], "CP" + std::to_string(i + 1)});
        fixture.Install(pages);
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        const int count = static_cast<int>(pages.size());

        const QByteArray pair = pairOf(*codePage.component, wanted, count);
        QCOMPARE(!pair.isNull(), found != 0);
        if (found)
            QCOMPARE(pair, FixtureInstallation::MakePair(found));

        // Past the last entry: a text that is neither empty nor any display name.
        const std::vector<std::string> names = namesFrom(*codePage.component, count + 2);
        // Two places past the end: with three pages these are names[3] and names[4], so the end
        // text must hold after a further NextEntry too.
        for (int extra : {count, count + 1}) {
            QVERIFY(!names[extra].empty());
            QVERIFY(std::find(displayNames.begin(), displayNames.end(), names[extra]) == displayNames.end());
        }
    }

    void applicationNameChoosesTheSettings() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        // Changed while the component is in use, so the name has to be looked up at each rewind
        // and not once at creation.
        IBind_SetApplicationName("Elsewhere");
        QVERIFY(codePage->Rewind() != 0);
        // pairOf ignores what Rewind returns, so this shows that a failed rewind leaves no entries
        // of the earlier walk behind.
        QVERIFY(pairOf(*codePage.component, "Alpha (37)", 3).isNull());
        IBind_SetApplicationName("Orrin");
        QCOMPARE(codePage->Rewind(), 0);
        QCOMPARE(pairOf(*codePage.component, "Alpha (37)", 3), FixtureInstallation::MakePair(1));
    }

    void rewindSeesTheFlushedRelationsFile() {
        FixtureInstallation fixture;
        fixture.Install({kPages[0], kPages[1]});
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        // Neither a relation nor a pair exists for Gamma yet.
        QVERIFY(pairOf(*codePage.component, "Gamma (500)", 2).isNull());
        // A page needs both a stored pair and a relation to be listed, so both are added while the
        // component stays open.
        fixture.StorePair("CP500", FixtureInstallation::MakePair(3));
        fixture.WriteRelations(FixtureInstallation::RelationsText(kPages)); // flushes, as the document does
        QCOMPARE(pairOf(*codePage.component, "Gamma (500)", 3), FixtureInstallation::MakePair(3));
    }

    void configLayerAttach_data() {
        QTest::addColumn<int>("storeNumber");
        QTest::addColumn<QString>("file"); // "store", "corrupt", "missing folder", "none"
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("attached");
        QTest::newRow("tables store") << TableStoreId << "store" << TableStoreMode << true;
        // The same store attaches in mode 1 as well, while mode 3 two rows below is refused.
        QTest::newRow("tables store, reading only") << TableStoreId << "store" << 1 << true;
        QTest::newRow("other store number") << 7 << "store" << TableStoreMode << false;
        QTest::newRow("unknown mode") << TableStoreId << "store" << 3 << false;
        QTest::newRow("corrupt file") << TableStoreId << "corrupt" << TableStoreMode << false;
        QTest::newRow("missing folder") << TableStoreId << "missing folder" << TableStoreMode << false;
        QTest::newRow("no path") << TableStoreId << "none" << TableStoreMode << false;
    }

    void configLayerAttach() {
        QFETCH(int, storeNumber);
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(bool, attached);
        FixtureInstallation fixture;
        fixture.Install({kPages[0]});
        std::string path = fixture.TablesPath();
        if (file == "corrupt") {
            QFile out(QString::fromStdString(path));
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write("this is no database\n");
        } else if (file == "missing folder") {
            path = QFile::encodeName(fixture.Root() + "/nowhere/tables.db").toStdString();
        }
        // Taken after the file was spoilt and from the tables path itself, so the last comparison
        // covers the corrupt file too.
        const QByteArray before = fileBytes(fixture.TablesPath());
        startLibrary();
        auto* layer = dynamic_cast<PCConfigLayer*>(Bind_QueryInterface("PCConfigLayer"));
        QVERIFY(layer);
        // Attached first, so a failing attach of the same store must drop what was attached.
        QCOMPARE(layer->AttachStore(TableStoreId, fixture.TablesPath().c_str(), TableStoreMode) == 0,
                 file != "corrupt");

        const int result = layer->AttachStore(storeNumber, file == "none" ? nullptr : path.c_str(), mode);
        // A marker that is not null, so GetStore must itself write null when nothing is attached.
        // It is compared but not followed in that case.
        PCTableStore* store = reinterpret_cast<PCTableStore*>(1);
        // In the failing rows for TableStoreId a valid store was attached just before, except with
        // the corrupt file. Null here shows that the failed attach dropped it.
        layer->GetStore(storeNumber, &store);
        QCOMPARE(result == 0, attached);
        QCOMPARE(store != nullptr, attached);
        if (!attached)
            QVERIFY(!layer->LastError().empty());
        // The message has to name the file, so a user can tell which one is damaged.
        if (file == "corrupt")
            QVERIFY2(layer->LastError().find(path) != std::string::npos, layer->LastError().c_str());
        if (attached) {
            unsigned char pair[512] = {};
            // The return value is the size of the stored pair, not a success code of 0.
            QCOMPARE(store->QueryValue(kCodePageStoreKey, "CP037", pair, 512), 512);
            QCOMPARE(layer->DetachStore(TableStoreId), 0);
            // The variable still holds the old pointer, so GetStore has to clear it after the
            // detach.
            layer->GetStore(TableStoreId, &store);
            QVERIFY(!store);
        }
        Bind_ReleaseInterface(layer, layer->ReleaseToken());
        // No attach, successful or not, may change the file's bytes.
        QCOMPARE(fileBytes(fixture.TablesPath()), before);
        // A failed attach must not create the missing folder on its way.
        QVERIFY(!QFileInfo::exists(fixture.Root() + "/nowhere"));
    }

    void readOnlyStoreStillOpensCodePages() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        ImmutableGuard guard;
        // Setting the attribute can need rights or a file system the machine lacks, so the test is
        // skipped then and not failed.
        if (!SetImmutable(fixture.TablesPath(), true))
            QSKIP("the immutable attribute cannot be set here");
        // Set after the attribute took effect, which arms the guard.
        guard.path = fixture.TablesPath();
        const QByteArray before = fileBytes(fixture.TablesPath());
        startLibrary();
        CodePageHandle codePage;
        QVERIFY(codePage.component);
        QCOMPARE(pairOf(*codePage.component, "Beta (273)", 3), FixtureInstallation::MakePair(2));

        // withStore checks that attaching succeeds, so even in the writing mode a file that cannot
        // be written opens, and the failure comes with the first write.
        withStore(fixture.TablesPath(), [&](PCTableStore& store) {
            const QByteArray pair = FixtureInstallation::MakePair(50);
            QVERIFY(store.SetValue(kCodePageStoreKey, "CP273", 0, TablePairValueType,
                                   reinterpret_cast<const unsigned char*>(pair.constData()), 512) != 0);
            QVERIFY(!store.LastError().empty());
            QVERIFY(store.DeleteValue(removalPath("CP273").c_str(), 0) != 0);
        });
        // After the refused write and removal, the pair is still the installed one.
        QCOMPARE(pairOf(*codePage.component, "Beta (273)", 3), FixtureInstallation::MakePair(2));
        QCOMPARE(fileBytes(fixture.TablesPath()), before);
    }
};

// Runs the slots in order without a GUI application, so no display is needed. The included moc
// output is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestIBind)
#include "test_ibind.moc"
