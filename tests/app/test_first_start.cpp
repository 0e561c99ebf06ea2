// The first start: a user without a registry hive gets a personal installation made from the
// shipped code pages, or the one already there; where a hive exists nothing changes; a
// failure names the path and the reason and leaves nothing behind.

#include "app/first_start.h"
#include "platform/message_box.h"
#include "platform/registry_hive.h"
#include "platform/registry_settings.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <csignal>
#include <map>
#include <optional>

#include <sys/resource.h>

// Lets a list of message ids be a column of test data, as existingHive_data adds it and QFETCH
// reads it back.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The detail that came with the last message shown, such as the path and the reason.
std::string lastDetail(const MessageRecorder& recorder) {
    return recorder.Messages().empty() ? std::string() : recorder.Messages().back().detail;
}
// The first page is the one the tests expect to be open after a start with the shipped files.
const std::vector<FixtureCodePage> kShippedPages = {{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}};

// An empty optional means the file could not be opened, which keeps it apart from an empty file.
// Tests that dereference the result directly need the file to be there.
std::optional<QByteArray> contentOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The check macros return from this helper alone: a failure is recorded, but the calling test runs
// on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// Every file and folder below `folder`, hidden ones too, with the bytes of each file.
std::map<QString, QByteArray> treeOf(const QString& folder) {
    std::map<QString, QByteArray> tree;
    // The System flag also makes Qt list links whose target does not exist, which matters for the
    // dangling link of existingHive.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Relative keys make the trees independent of where the fixture lies. The markers give
        // folders and unreadable files an entry too, so an empty folder left behind shows up in a
        // comparison.
        tree[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isDir() ? QByteArray("<folder>") : contentOf(path).value_or("<unreadable>");
    }
    return tree;
}

std::string hiveText(const std::string& value) {
    const auto read = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, value);
    return read && read->type == RegistryValue::String ? read->data : std::string("<none>");
}

// Sets an environment variable for the lifetime of the object and puts the earlier content back at
// the end. The name is kept as a pointer, so it must outlive the object; the callers pass
// literals.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentValue() { qputenv(m_name, m_old); }

private:
    const char* m_name;
    QByteArray m_old;
};

// Holds the immutable attribute on a folder until the end of the scope. The destructor clears it
// just when Set succeeded, so an object that was not used, as in most rows of
// failureLeavesNothing, does nothing.
class ImmutableFolder {
public:
    bool Set(const QString& path) {
        m_path = QFile::encodeName(path).toStdString();
        m_set = SetImmutable(m_path, true);
        return m_set;
    }
    ~ImmutableFolder() {
        if (m_set)
            SetImmutable(m_path, false);
    }

private:
    std::string m_path;
    bool m_set = false;
};

/// Files may grow only to `limit` bytes, as on a disk that fills up.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The default action of SIGXFSZ ends the process. Ignored, the signal lets the write past
        // the limit fail with an error that the code under test can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit goes up before the old signal handling returns, the reverse of the constructor, so
    // at no moment does the low limit meet the default action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

/// A fixture installation that stands for the shipped files, with no hive and an empty
/// personal data folder.
struct FirstStartFixture {
    // Members are initialised in the order of their declaration: dataHome needs the fixture's
    // root, and dataVariable needs dataHome. Destruction runs backwards, so the variable is
    // restored before the fixture goes. Reordering the members would break this.
    FirstStartFixture() : dataHome(fixture.Root() + "/data"), dataVariable("XDG_DATA_HOME", dataHome) {
        fixture.Install(kShippedPages);
        QFile::remove(QString::fromStdString(fixture.HivePath()));
        // The data folder itself exists but the "cartela" folder in it does not, so
        // treeOf(dataHome) starts out empty.
        QDir().mkpath(dataHome);
    }
    QString Shipped() const { return fixture.Root() + "/install"; }
    std::string ShippedFolder() const { return QFile::encodeName(Shipped()).toStdString(); }
    QString Personal() const { return dataHome + "/cartela"; }
    QString Hive() const { return QString::fromStdString(fixture.HivePath()); }

    FixtureInstallation fixture;
    QString dataHome;
    EnvironmentValue dataVariable;
};
} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and "_data". Each run
// builds its own FirstStartFixture, so rows do not see each other's files.
class TestFirstStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void makesPersonalInstallationAndReusesIt();
    void existingHive_data();
    void existingHive();
    void existingPersonalFolder_data();
    void existingPersonalFolder();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
};

void TestFirstStart::makesPersonalInstallationAndReusesIt() {
    FirstStartFixture f;
    // Taken before anything runs, to show after the save that the shipped files kept their bytes.
    const auto shippedBefore = treeOf(f.Shipped());
    MessageRecorder recorder;
    QVERIFY(PrepareFirstStart(f.ShippedFolder()));
    QCOMPARE(recorder.Ids(), std::vector<int>());

    // The hive's three values name the copies, which hold the shipped bytes; nothing else
    // (no temporary folder) is left in the data folder.
    const std::string personal = QFile::encodeName(f.Personal()).toStdString();
    QCOMPARE(hiveText("Language"), std::string("ENG"));
    QCOMPARE(hiveText("XltTables"), personal + "/tables.db");
    QCOMPARE(hiveText("XltRelations"), personal + "/relations.ini");
    const std::map<QString, QByteArray> expected = {
        {"cartela", "<folder>"},
        {"cartela/relations.ini", *contentOf(f.Shipped() + "/relations.ini")},
        {"cartela/tables.db", *contentOf(f.Shipped() + "/tables.db")},
    };
    QCOMPARE(treeOf(f.dataHome), expected);

    // The start goes on with the copies: code page 1 opens, and a save reaches the copy only.
    {
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(recorder.Ids(), std::vector<int>());
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(1));
        // Changes one entry so that the save has something to write; without it the later check
        // that the copy differs would fail.
        document->SetShownEntry(0x41, 0x99);
        QVERIFY(document->SaveTables());
    }
    QCOMPARE(treeOf(f.Shipped()), shippedBefore);
    // Hive and tree are read after the save, with the document already closed. The second start is
    // therefore compared with the changed store, and copying the shipped files again would be
    // noticed.
    const QByteArray hive = *contentOf(f.Hive());
    const auto installed = treeOf(f.dataHome);
    QVERIFY(installed.at("cartela/tables.db") != expected.at("cartela/tables.db"));

    // A second start finds the hive and touches nothing.
    QVERIFY(PrepareFirstStart(f.ShippedFolder()));
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(*contentOf(f.Hive()), hive);
    QCOMPARE(treeOf(f.dataHome), installed);
}

void TestFirstStart::existingHive_data() {
    QTest::addColumn<QString>("setup");
    // The messages that StartDocument is expected to show after PrepareFirstStart; an empty list
    // means that the document opens.
    QTest::addColumn<std::vector<int>>("messages");
    QTest::newRow("no tables store") << "no-tables" << std::vector<int>{res::IDS_TABLES_NOT_CONFIGURED};
    QTest::newRow("no relations file") << "no-relations" << std::vector<int>{res::IDS_NO_CODE_PAGES};
    QTest::newRow("no language") << "no-language" << std::vector<int>{res::IDS_INTERFACE_LIBRARY_FAILED};
    QTest::newRow("no interface configuration") << "no-config" << std::vector<int>{res::IDS_INTERFACE_LIBRARY_FAILED};
    QTest::newRow("no code-page component") << "no-component" << std::vector<int>{res::IDS_CODE_PAGE_COMPONENT_MISSING};
    QTest::newRow("empty hive file") << "empty" << std::vector<int>{res::IDS_TABLES_NOT_CONFIGURED};
    QTest::newRow("a folder in the hive's place") << "folder" << std::vector<int>{res::IDS_TABLES_NOT_CONFIGURED};
    QTest::newRow("a dangling link in the hive's place") << "link" << std::vector<int>{res::IDS_TABLES_NOT_CONFIGURED};
    QTest::newRow("machine hive only, complete") << "machine" << std::vector<int>{};
    QTest::newRow("machine hive only, empty") << "machine-empty" << std::vector<int>{res::IDS_TABLES_NOT_CONFIGURED};
}

// Sets up one kind of hive, runs PrepareFirstStart, which must stay silent and change nothing, and
// then starts the document to see the usual outcome. The fixture begins without a user hive, so
// each branch creates just what its row needs.
void TestFirstStart::existingHive() {
    QFETCH(QString, setup);
    QFETCH(std::vector<int>, messages);
    FirstStartFixture f;
    FixtureInstallation& fixture = f.fixture;
    const std::string relations = fixture.RelationsPath();
    const std::string tables = fixture.TablesPath();
    const std::pair<std::string, std::string> language{"Language", "ENG"}, tablesValue{"XltTables", tables},
        relationsValue{"XltRelations", relations};
    if (setup == "no-tables") {
        fixture.WriteHive({language, relationsValue});
    } else if (setup == "no-relations") {
        fixture.WriteHive({language, tablesValue});
    } else if (setup == "no-language") {
        fixture.WriteHive({tablesValue, relationsValue});
    } else if (setup == "no-config") {
        fixture.WriteHive({language, tablesValue, relationsValue});
        QVERIFY(QFile::remove(f.Shipped() + "/cartela.ini"));
    } else if (setup == "no-component") {
        fixture.WriteHive({language, tablesValue, relationsValue});
        // The configuration is present here but lists PCConfigLayer alone, which leads to a
        // different message than the removed file of "no-config".
        fixture.WriteInterfaceConfig("[Interfaces]\r\nPCConfigLayer=1\r\n");
    } else if (setup == "empty") {
        // A hive file of zero bytes still counts as existing, so no personal installation may be
        // made.
        writeBytes(f.Hive(), QByteArray());
    } else if (setup == "folder") {
        QVERIFY(QDir().mkpath(f.Hive()));
    } else if (setup == "link") {
        // An existence test that follows links reports nothing for this path, yet the row expects
        // the link to count as a hive.
        QVERIFY(QFile::link(fixture.Root() + "/nowhere.reg", f.Hive()));
    } else if (setup == "machine") {
        fixture.WriteMachineHive({language, tablesValue, relationsValue}, 1);
    } else if (setup == "machine-empty") {
        fixture.WriteMachineHive({});
    }
    // Taken after the setup, so the comparison below shows changes made by PrepareFirstStart and
    // not those of the branches above.
    const auto settingsBefore = treeOf(fixture.Root() + "/config");

    MessageRecorder recorder;
    QVERIFY(PrepareFirstStart(f.ShippedFolder()));
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(treeOf(f.dataHome), (std::map<QString, QByteArray>()));
    QCOMPARE(treeOf(fixture.Root() + "/config"), settingsBefore);

    // The start meets the hive as it always did.
    auto document = StartDocument();
    QCOMPARE(recorder.Ids(), messages);
    // Ties the two outcomes together: a document exists exactly when the row expects no message.
    QCOMPARE(bool(document), messages.empty());
    if (document)
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
}

void TestFirstStart::existingPersonalFolder_data() {
    QTest::addColumn<QString>("present");
    // The end of the expected message, after the data folder's path; empty where the start goes on
    // with the folder.
    QTest::addColumn<QString>("detail");
    QTest::newRow("both files") << "both" << "";
    QTest::newRow("no tables store") << "relations" << "/cartela: tables.db is missing";
    QTest::newRow("no relations file") << "tables" << "/cartela: relations.ini is missing";
    QTest::newRow("empty folder") << "none" << "/cartela: relations.ini and tables.db are missing";
    // A folder named tables.db must be reported like an absent file, so a plain existence test
    // would not be enough.
    QTest::newRow("a folder in the store's place") << "store-folder" << "/cartela: tables.db is missing";
    QTest::newRow("a file in the folder's place") << "file" << "/cartela: not a folder";
}

void TestFirstStart::existingPersonalFolder() {
    QFETCH(QString, present);
    QFETCH(QString, detail);
    FirstStartFixture f;
    // The user's own code pages differ from the shipped ones, so it shows which are used.
    const QByteArray relations = QByteArray::fromStdString(
        FixtureInstallation::RelationsText({{"Mine (500)", "CP037", 500}, {"Alpha (37)", "CP273", 37}}));
    // The store is the shipped one, so the relations file alone tells the installations apart: its
    // first page is "Mine (500)", which uses the tables of CP037.
    const QByteArray store = *contentOf(f.Shipped() + "/tables.db");
    if (present == "file") {
        writeBytes(f.Personal(), relations);
    } else {
        QVERIFY(QDir().mkpath(f.Personal()));
        if (present == "both" || present == "relations" || present == "store-folder")
            writeBytes(f.Personal() + "/relations.ini", relations);
        if (present == "both" || present == "tables")
            writeBytes(f.Personal() + "/tables.db", store);
        if (present == "store-folder")
            QVERIFY(QDir().mkpath(f.Personal() + "/tables.db"));
    }
    const auto before = treeOf(f.dataHome);

    MessageRecorder recorder;
    const bool goesOn = PrepareFirstStart(f.ShippedFolder());
    const QString shown = QString::fromStdString(lastDetail(recorder));
    // Checked for success and failure alike: a personal folder already there is used or refused,
    // but not completed or repaired.
    QCOMPARE(treeOf(f.dataHome), before);
    if (!detail.isEmpty()) {
        QVERIFY(!goesOn);
        QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_PERSONAL_FOLDER_INCOMPLETE});
        QCOMPARE(shown, f.dataHome + detail);
        // A hive written here would make the next start pass over the incomplete folder, since
        // PrepareFirstStart leaves things alone where a hive exists.
        QVERIFY(!QFileInfo::exists(f.Hive()));
        return;
    }
    QVERIFY(goesOn);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    const std::string personal = QFile::encodeName(f.Personal()).toStdString();
    QCOMPARE(hiveText("XltTables"), personal + "/tables.db");
    QCOMPARE(hiveText("XltRelations"), personal + "/relations.ini");
    QCOMPARE(hiveText("Language"), std::string("ENG"));
    auto document = StartDocument();
    QVERIFY(document);
    QCOMPARE(document->CurrentName(), std::string("Mine (500)"));
    // Page 1 of the store is CP037, to which the user's own relations lead as well, so name and
    // tables together show that both personal files were read.
    QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(1));
    // Closes the document first, so that anything written on closing would be seen by the
    // comparison.
    document.reset();
    QCOMPARE(treeOf(f.dataHome), before);
}

void TestFirstStart::failureLeavesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("path");  // what the message names, below the fixture's root
    QTest::newRow("data folder read-only") << "read-only" << "/data";
    // The message has to name the file that stands in the way, not the data folder that could not
    // be made below it.
    QTest::newRow("data folder under a file") << "under-file" << "/blocker";
    QTest::newRow("disk full while copying") << "full" << "/data/cartela/tables.db";
    // The hive is what fails here, yet the data folder must still end up empty, so copies made
    // before that point have to be removed again.
    QTest::newRow("hive folder read-only") << "hive-read-only" << "/config/tavex/registry.reg";
    QTest::newRow("shipped store missing") << "no-shipped-store" << "/install/tables.db";
}

void TestFirstStart::failureLeavesNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, path);
    FirstStartFixture f;
    const QString root = f.fixture.Root();
    // These three are declared after the fixture and so are destroyed before it: the variable, the
    // attribute and the limit are back to normal when the fixture goes, also on an early return.
    std::optional<EnvironmentValue> otherHome;
    ImmutableFolder immutable;
    std::optional<FileSizeLimit> limit;
    if (kind == "read-only") {
        // Setting the attribute needs special rights and a file system that supports it, so a
        // refusal skips the row and does not fail it.
        if (!immutable.Set(f.dataHome))
            QSKIP("the immutable attribute cannot be set here");
    } else if (kind == "under-file") {
        writeBytes(root + "/blocker", "not a folder");
        // Nests inside the fixture's own setting of the same variable: it saves that value and
        // restores it first. The fixture's data folder stays unused and must remain empty.
        otherHome.emplace("XDG_DATA_HOME", root + "/blocker/data");
    } else if (kind == "hive-read-only") {
        if (!immutable.Set(root + "/config/tavex"))
            QSKIP("the immutable attribute cannot be set here");
    } else if (kind == "no-shipped-store") {
        QVERIFY(QFile::remove(f.Shipped() + "/tables.db"));
    }
    // Taken after the setup, so a store removed on purpose does not count as a change.
    const auto shipped = treeOf(f.Shipped());
    const auto settings = treeOf(root + "/config");

    MessageRecorder recorder;
    bool goesOn = true;
    {
        // The relations file fits, the store does not.
        if (kind == "full") {
            // Confirms that the limit of 2048 bytes lies between the two sizes. If the fixture's
            // files changed, the row could otherwise fail at another file than the one its path
            // names.
            QVERIFY(contentOf(f.Shipped() + "/relations.ini")->size() < 2048);
            QVERIFY(contentOf(f.Shipped() + "/tables.db")->size() > 4096);
            limit.emplace(2048);
        }
        goesOn = PrepareFirstStart(f.ShippedFolder());
        // The limit holds for the whole process, so it is lifted before the output and the checks
        // that follow.
        limit.reset();
    }
    const QString shown = QString::fromStdString(lastDetail(recorder));
    qInfo("detail: %s", qPrintable(shown));
    QVERIFY(!goesOn);
    QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_FIRST_START_FAILED});
    QVERIFY2(shown.startsWith(root + path), qPrintable(shown));
    // The search for ": " begins behind the path, so a colon inside the path does not count. At
    // least three characters must follow the separator: with it at position 40, the text needs 45
    // characters or more.
    QVERIFY2(shown.indexOf(": ", root.size() + path.size()) > 0 &&
                 shown.size() > shown.indexOf(": ", root.size() + path.size()) + 4,
             qPrintable(shown));

    // Nothing half made: no personal folder, no temporary one, no hive; the shipped files
    // and the settings folder as they were.
    QCOMPARE(treeOf(f.dataHome), (std::map<QString, QByteArray>()));
    QCOMPARE(treeOf(f.Shipped()), shipped);
    QCOMPARE(treeOf(root + "/config"), settings);
    QVERIFY(!QFileInfo::exists(f.Hive()));
}

// The test needs no window system, so it runs with a main function without a GUI. The moc include
// below is needed because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFirstStart)
#include "test_first_start.moc"
