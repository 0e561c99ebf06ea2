// The installation's operations on their own: what each one does to the files and what it
// hands back to be told, with no message shown.

#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"

#include "ibind/tables_store.h"
#include "installation/code_page_reference.h"
#include "installation/installation.h"
#include "installation/installation_lock.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using installation::Installation;
using installation::PairBytes;
using installation::Problem;
using installation::Result;
using installation::SaveOutcome;

// Registers the list type with Qt's meta-type system. The _data functions carry a
// std::vector<Problem> through QTest::addColumn and QFETCH, and both refuse to compile for a type
// that is not declared here.
Q_DECLARE_METATYPE(std::vector<Problem>)

namespace {

// The two code pages nearly all the tests start from. Their order counts: "A (37)" is number 1
// with repository R1, "B (273)" number 2 with R2, and the tests use these numbers and names as
// literals. B also spells out its number and character set, which writeReferenceChoice expects to
// read back as "273" and "1252".
const std::vector<FixtureCodePage> kPages = {{"A (37)", "R1"}, {"B (273)", "R2", 273, 1252}};

// Gives the variable-length form of a pair. Unlike the fixed-size Pair it can be empty, and
// savePair uses the empty value for "no other pair was found".
PairBytes bytesOf(const QByteArray& bytes) { return PairBytes(bytes.begin(), bytes.end()); }

// Gives the fixed 512-byte form. The array starts zeroed and the copy stops at the shorter of the
// input and 512, so a 300-byte input would fill 300 bytes and leave 212 zeros, and a longer one
// would be cut instead of running past the array.
installation::Pair pairOf(const QByteArray& bytes) {
    installation::Pair pair{};
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), 512), pair.begin());
    return pair;
}

// Builds the object straight from the fixture's paths, without going through ReadSettings, so a
// failure there does not spread to the other tests. Each call makes a new Installation; a test
// that checks what an object remembers between two calls must keep one in a variable.
Installation installationOf(const FixtureInstallation& fixture) {
    return Installation(installation::Settings{fixture.RelationsPath(), fixture.TablesPath(), "ENG"});
}

// Replaces the whole file, which is how a test turns a valid store into a text file. The QFile
// closes when the function returns, so the text is on disk for the next call. A failing QVERIFY
// leaves this helper and not the test that called it, though the test still counts as failed.
void writeText(const std::string& path, const QByteArray& text) {
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

/// The file's bytes; empty when it cannot be read.
QByteArray contentOf(const std::string& path) {
    // A missing file and an empty one give the same result here. The tests on an absent store
    // therefore also check QFile::exists, so that a store created by mistake with no content would
    // still be noticed.
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// What opening the store at `path` for writing says about it.
std::string openProblem(const std::string& path) {
    std::string error;
    // The returned store is dropped at once, which closes it again; what matters is the text left
    // in the error argument. Taking the expected reason from the store itself keeps the tests
    // independent of its exact wording.
    TablesStore::Open(path, TablesStore::Access::ReadWrite, error);
    return error;
}

/// The names of the pairs the store at `path` holds, in order; "unreadable" when it cannot
/// be read.
QStringList storedNames(const std::string& path) {
    std::string error;
    const std::unique_ptr<TablesStore> store = TablesStore::Open(path, TablesStore::Access::ReadOnly, error);
    std::vector<std::string> names;
    // Failing to open and failing to list the names both end in the one word "unreadable". Rows
    // can then expect it like any other list of names, as the deletion from a text file does.
    if (!store || !store->ValueNames(kCodePageStoreKey, names))
        return {"unreadable"};
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

/// Another program's hold on the installation's lock: a descriptor of its own, which this
/// process's locks wait for as for any other program's.
class ForeignLock {
public:
    // flock locks belong to the open file description and not to the process. A second open of the
    // same path therefore conflicts with the locks the installation takes, even though both are
    // made by this test program.
    explicit ForeignLock(const std::string& relationsPath) {
        // O_CREAT makes the lock file when the installation has not made it yet, so the hold can
        // be set up before the first operation runs.
        m_fd = ::open(InstallationLock::LockPath(relationsPath.c_str()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes the attempt return at once. When the lock is already taken, m_held stays
        // false and the constructor does not hang; changeAsOne needs exactly this, since it tries
        // the lock while the installation holds it.
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor gives up the lock, because no other descriptor shares its open file
    // description. Resetting the owning pointer is thus enough to let go of the installation.
    ~ForeignLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Read in two directions: the "locked" rows require true to be sure their setup worked, and
    // changeAsOne expects false as proof that the installation has the lock.
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace

// Runs each operation against files of its own. Qt Test pairs a slot with the one named like it
// plus _data and runs it once per row. A test builds its FixtureInstallation, sets up the
// situation the row names, and takes copies of the files where they must stay unchanged. Only then
// does it create the MessageRecorder and call the operation. The recorder must stay empty, because
// operations hand problems back in a Result and do not show them.
class TestInstallation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each row, also after one that failed halfway. The busy timeout is
    // static and the "locked" rows cut it to 100, so without the reset the rows that follow would
    // run with the short wait.
    void cleanup() { TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs); }
    void readSettings_data();
    void readSettings();
    void listCodePages_data();
    void listCodePages();
    void readPair_data();
    void readPair();
    void readPairsTakeTheFirstStoredOfEachName();
    void checkStore_data();
    void checkStore();
    void storedRepositories_data();
    void storedRepositories();
    void savePair_data();
    void savePair();
    void changeAsOne_data();
    void changeAsOne();
    void writeReferenceChoice_data();
    void writeReferenceChoice();
    void unwritableRelationsKeepsReference();
    void readReference_data();
    void readReference();
    void createCodePage_data();
    void createCodePage();
    void deleteCodePage_data();
    void deleteCodePage();
    void storeRepairs_data();
    void storeRepairs();
};

// The "hive" column is a label that readSettings turns into the values it writes. The problem
// columns pin the detail text as well as the message number, so the setting's name, its key and
// both lengths are part of what is checked.
void TestInstallation::readSettings_data() {
    QTest::addColumn<QString>("hive");
    QTest::addColumn<bool>("done");
    QTest::addColumn<std::vector<Problem>>("problems");
    QTest::newRow("all three") << "all" << true << std::vector<Problem>{};
    // A setting that is absent has no value to describe, so its problem comes with an empty
    // detail, while the two rows on length name the setting and say how long it is.
    QTest::newRow("no tables store") << "no tables" << false
                                     << std::vector<Problem>{{res::IDS_TABLES_NOT_CONFIGURED, ""}};
    QTest::newRow("tables path of 260 characters")
        << "long tables" << false
        << std::vector<Problem>{{res::IDS_SETTING_PATH_TOO_LONG,
                                 "XltTables under Software\\Tavex\\Orrin: 260 characters; at most 259"}};
    QTest::newRow("relations path of 300 characters")
        << "long relations" << false
        << std::vector<Problem>{{res::IDS_SETTING_PATH_TOO_LONG,
                                 "XltRelations under Software\\Tavex\\Orrin: 300 characters; at most 259"}};
}

void TestInstallation::readSettings() {
    QFETCH(QString, hive);
    QFETCH(bool, done);
    QFETCH(std::vector<Problem>, problems);
    FixtureInstallation fixture;
    std::string relations = fixture.RelationsPath();
    std::string tables = fixture.TablesPath();
    // The slash and 259 letters make 260 characters, one more than the limit of 259, so this row
    // stands right at the edge. The relations path below is built the same way: 1 + 299 = 300.
    if (hive == "long tables")
        tables = "/" + std::string(259, 't');
    if (hive == "long relations")
        relations = "/" + std::string(299, 'r');
    // The language and the relations path are written in all rows. XltTables joins them below
    // unless the row is "no tables", in which case the key is missing altogether and not present
    // with an empty value.
    std::vector<std::pair<std::string, std::string>> values = {{"Language", "ENG"}, {"XltRelations", relations}};
    if (hive != "no tables")
        values.push_back({"XltTables", tables});
    fixture.WriteHive(values);

    MessageRecorder recorder;
    installation::Settings settings;
    const Result result = installation::ReadSettings(settings);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(result.done, done);
    QCOMPARE(result.problems, problems);
    // The settings are compared only after a success; what a failed reading leaves in them is not
    // laid down here.
    if (done) {
        QCOMPARE(settings.relationsPath, fixture.RelationsPath());
        QCOMPARE(settings.tablesPath, fixture.TablesPath());
        QCOMPARE(settings.languageSuffix, std::string("ENG"));
    }
}

// The rows compare three ways of reading the same file: the listing with its problems, the name at
// a single number, and one key's value from the listed sections. They differ on purpose where a
// name or a section is missing.
void TestInstallation::listCodePages_data() {
    QTest::addColumn<QByteArray>("relations");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("repositories");
    QTest::addColumn<std::vector<Problem>>("problems");
    // ListedName of numbers 1 to 3 ("-" for none), and the numbers' CodePageNumber values.
    QTest::addColumn<QStringList>("namedAt");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("two code pages") << QByteArray::fromStdString(FixtureInstallation::RelationsText(kPages))
                                    << QStringList{"A (37)", "B (273)"} << QStringList{"R1", "R2"}
                                    << std::vector<Problem>{} << QStringList{"A (37)", "B (273)", "-"}
                                    << QStringList{"37", "273"};
    // Each missing display name is told once; the code page stays listed.
    QTest::newRow("display names missing")
        << QByteArray::fromStdString("[CodePage]\r\n2=\"B (273)\"\r\n" +
                                     FixtureInstallation::SectionText(1, kPages[0]) +
                                     FixtureInstallation::SectionText(2, kPages[1]) +
                                     FixtureInstallation::SectionText(3, {"C (500)", "R3", 500}))
        << QStringList{"Error", "B (273)", "Error"} << QStringList{"R1", "R2", "R3"}
        << std::vector<Problem>{{res::IDS_DISPLAY_NAME_MISSING, ""}, {res::IDS_DISPLAY_NAME_MISSING, ""}}
        << QStringList{"-", "B (273)", "-"} << QStringList{"37", "273", "500"};
    // Section 4 has a repository but section 3 does not exist. Counting stops there, so R4 is not
    // listed, its number is not among the values, and the gap itself is no problem to report.
    QTest::newRow("listing ends at the first section without a repository")
        << QByteArray::fromStdString(FixtureInstallation::RelationsText(kPages) + "\r\n[CodePage.4]\r\nRepository=R4\r\n")
        << QStringList{"A (37)", "B (273)"} << QStringList{"R1", "R2"} << std::vector<Problem>{}
        << QStringList{"A (37)", "B (273)", "-"} << QStringList{"37", "273"};
    // The words the readers stand in with for what is missing are names like any other.
    QTest::newRow("marker words and an empty value as names")
        << QByteArray::fromStdString("[CodePage]\r\n1=NoMore\r\n2=\r\n3=Error\r\n" +
                                     FixtureInstallation::SectionText(1, kPages[0]) +
                                     FixtureInstallation::SectionText(2, kPages[1]))
        << QStringList{"NoMore", ""} << QStringList{"R1", "R2"} << std::vector<Problem>{}
        << QStringList{"NoMore", "", "Error"} << QStringList{"37", "273"};
    // Empty content means that the test writes no relations file at all. The listing then succeeds
    // with nothing in it: an absent file counts as no code pages and not as a failure.
    QTest::newRow("no relations file") << QByteArray() << QStringList{} << QStringList{} << std::vector<Problem>{}
                                       << QStringList{"-", "-", "-"} << QStringList{};
}

void TestInstallation::listCodePages() {
    QFETCH(QByteArray, relations);
    QFETCH(QStringList, names);
    QFETCH(QStringList, repositories);
    QFETCH(std::vector<Problem>, problems);
    QFETCH(QStringList, namedAt);
    QFETCH(QStringList, numbers);
    FixtureInstallation fixture;
    if (!relations.isEmpty())
        fixture.WriteRelations(relations.toStdString());

    MessageRecorder recorder;
    std::vector<installation::CodePageEntry> codePages;
    const Installation installation = installationOf(fixture);
    const Result result = installation.ListCodePages(codePages);
    QStringList byNumber;
    // ListedName goes by the key in [CodePage] alone. In the row with marker words, key 3 is
    // "Error" but has no section, so number 3 gives that word here although the listing ends at
    // two entries. "-" stands for no value, which keeps an empty name, as at number 2 of that row,
    // distinct from a missing one.
    for (int position = 1; position <= 3; ++position)
        byNumber << QString::fromStdString(installation.ListedName(position).value_or("-"));
    QStringList numberValues;
    // The values come back as text and only for listed sections: three in the row where two
    // display names are missing, since those code pages stay listed, and none without a relations
    // file.
    for (const std::string& value : installation.ListSectionValues("CodePageNumber"))
        numberValues << QString::fromStdString(value);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    // Missing display names do not make the listing fail. Problems and success can come together,
    // so a caller has to look at both parts of the result.
    QVERIFY(result.done);
    QCOMPARE(result.problems, problems);
    QStringList listedNames, listedRepositories;
    for (const auto& entry : codePages) {
        listedNames << QString::fromStdString(entry.displayName);
        listedRepositories << QString::fromStdString(entry.repository);
    }
    QCOMPARE(listedNames, names);
    QCOMPARE(listedRepositories, repositories);
    QCOMPARE(byNumber, namedAt);
    QCOMPARE(numberValues, numbers);
}

// The failures fall into two messages. A name that is not listed, a listed name without a pair and
// a store that cannot be read are all "not found" with no detail; only a pair of the wrong length
// is reported as damaged, with its code page, file, repository and size.
void TestInstallation::readPair_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("store"); // what the store holds
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("detail"); // "<tables>" for the store's path
    QTest::newRow("stored") << "B (273)" << "pairs" << true << 0 << "";
    QTest::newRow("not listed") << "C (500)" << "pairs" << false << res::IDS_CODE_PAGE_NOT_FOUND << "";
    QTest::newRow("listed, no pair stored") << "A (37)" << "only R2" << false << res::IDS_CODE_PAGE_NOT_FOUND << "";
    QTest::newRow("300 bytes stored") << "A (37)" << "short R1" << false << res::IDS_PAIR_DAMAGED
                                      << "\"A (37)\": <tables>: the pair of \"R1\" holds 300 bytes, not 512";
    // ReadPair does not pass on why the store would not open. CheckStore is the operation that
    // does, as its rows for the same two situations show.
    QTest::newRow("store is a text file") << "A (37)" << "text" << false << res::IDS_CODE_PAGE_NOT_FOUND << "";
    QTest::newRow("no store") << "A (37)" << "none" << false << res::IDS_CODE_PAGE_NOT_FOUND << "";
}

void TestInstallation::readPair() {
    QFETCH(QString, name);
    QFETCH(QString, store);
    QFETCH(bool, done);
    QFETCH(int, message);
    QFETCH(QString, detail);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    if (store == "pairs" || store == "short R1") {
        // Only R1 is damaged in the "short R1" row; R2 is stored whole in both situations. The 300
        // bytes show up again in the detail the row expects.
        fixture.StorePair("R1", store == "pairs" ? FixtureInstallation::MakePair(1) : QByteArray(300, 'x'));
        fixture.StorePair("R2", FixtureInstallation::MakePair(2));
    } else if (store == "only R2") {
        fixture.StorePair("R2", FixtureInstallation::MakePair(2));
    } else if (store == "text") {
        writeText(fixture.TablesPath(), "R1=not a store\n");
    }
    const QByteArray storeBefore = contentOf(fixture.TablesPath());

    MessageRecorder recorder;
    // Number 7 and a pair filled with 0x55 are values no reading here would produce. If they are
    // still there after a failure, ReadPair left the caller's number and pair alone and did not
    // fill them halfway.
    installation::StoredPair read{7, "untouched", {}};
    read.pair.fill(0x55);
    const installation::Pair untouched = read.pair;
    const Result result = installationOf(fixture).ReadPair(name.toStdString(), read);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(result.done, done);
    // The expected values of a success are fixed to "B (273)": number 2, R2 and the pair of seed
    // 2. Another successful row for a different name would need columns for them.
    if (done) {
        QCOMPARE(result.problems, std::vector<Problem>{});
        QCOMPARE(PairBytes(read.pair.begin(), read.pair.end()), bytesOf(FixtureInstallation::MakePair(2)));
        QCOMPARE(read.position, 2);
        QCOMPARE(read.repository, std::string("R2"));
    } else {
        // The store's path is not known until the fixture exists, so the row carries "<tables>"
        // and the real path goes in here. Details without the placeholder stay as they are.
        const std::string expected = detail.replace("<tables>", QString::fromStdString(fixture.TablesPath())).toStdString();
        QCOMPARE(result.problems, (std::vector<Problem>{{message, expected}}));
        QCOMPARE(read.pair, untouched);
        QCOMPARE(read.position, 7);
    }
    // A reading never writes the store, nor makes one where there is none.
    QCOMPARE(QFile::exists(QString::fromStdString(fixture.TablesPath())), store != "none");
    QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
}

// Each name as ReadPair reads it, a name asked twice included: the first listed code page of
// the name whose pair is stored, past one of the same name without a pair.
void TestInstallation::readPairsTakeTheFirstStoredOfEachName() {
    FixtureInstallation fixture;
    // "A (37)" is listed at numbers 1 and 3. R1 gets no pair below while R3 does, so the name has
    // to lead to number 3: being listed first is not enough.
    fixture.WriteRelations(FixtureInstallation::RelationsText(
        {{"A (37)", "R1"}, {"B (273)", "R2"}, {"A (37)", "R3"}, {"C (500)", "R4"}}));
    fixture.StorePair("R2", FixtureInstallation::MakePair(2));
    fixture.StorePair("R3", FixtureInstallation::MakePair(3));
    // R4 holds 100 bytes in place of 512. Its reading must fail as damaged without disturbing the
    // others, and "B (273)", asked for after it, still succeeds.
    fixture.StorePair("R4", QByteArray(100, 'x'));

    MessageRecorder recorder;
    const std::vector<installation::PairReading> readings =
        installationOf(fixture).ReadPairs({"A (37)", "Z (1)", "C (500)", "A (37)", "B (273)"});
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(readings.size(), std::size_t(5));
    // Readings come back in the order of the names asked for. "A (37)" was asked first and fourth,
    // so indexes 0 and 3 must both hold the full answer; the second is not left out as a
    // duplicate.
    for (const std::size_t at : {std::size_t(0), std::size_t(3)}) {
        QVERIFY(readings[at].result.done);
        QCOMPARE(readings[at].read.position, 3);
        QCOMPARE(readings[at].read.repository, std::string("R3"));
        QCOMPARE(PairBytes(readings[at].read.pair.begin(), readings[at].read.pair.end()),
                 bytesOf(FixtureInstallation::MakePair(3)));
    }
    QCOMPARE(readings[1].result.problems, (std::vector<Problem>{{res::IDS_CODE_PAGE_NOT_FOUND, ""}}));
    // The detail has the same form as the one ReadPair gives for a single name, so a caller can
    // treat both alike.
    QCOMPARE(readings[2].result.problems,
             (std::vector<Problem>{{res::IDS_PAIR_DAMAGED,
                                    "\"C (500)\": " + fixture.TablesPath() + ": the pair of \"R4\" holds 100 bytes, not 512"}}));
    QCOMPARE(readings[4].read.position, 2);
    QVERIFY(readings[4].result.done);
}

void TestInstallation::checkStore_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("repository");
    QTest::addColumn<bool>("done");
    QTest::newRow("pair stored") << "pairs" << "R1" << true;
    // A pair that is missing is still a success: the operation answers whether the store can be
    // read, not whether the repository has tables.
    QTest::newRow("pair missing") << "pairs" << "R7" << true;
    // With an empty repository name there is no pair to look for, and the store alone is checked.
    QTest::newRow("store only") << "pairs" << "" << true;
    QTest::newRow("store is a text file") << "text" << "R1" << false;
    QTest::newRow("no store") << "none" << "R1" << false;
}

void TestInstallation::checkStore() {
    QFETCH(QString, store);
    QFETCH(QString, repository);
    QFETCH(bool, done);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    if (store == "pairs")
        fixture.StorePair("R1", FixtureInstallation::MakePair(1));
    if (store == "text")
        writeText(fixture.TablesPath(), "not a store\n");
    // Taken after the setup and compared at the end, together with the check that the file exists,
    // to show that checking neither writes the store nor creates one.
    const QByteArray before = contentOf(fixture.TablesPath());

    MessageRecorder recorder;
    const Result result = installationOf(fixture).CheckStore(repository.toStdString());
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(result.done, done);
    if (done) {
        QCOMPARE(result.problems, std::vector<Problem>{});
    } else {
        // The reason is the store's own, naming the file.
        std::string error;
        // Opens the store the same way to obtain the reason to expect. The QVERIFY also makes sure
        // that the situation really is one in which the store fails, so the comparison below
        // cannot rest on an empty text.
        QVERIFY(!TablesStore::Open(fixture.TablesPath(), TablesStore::Access::ReadOnly, error));
        QVERIFY(error.find(fixture.TablesPath()) != std::string::npos);
        QCOMPARE(result.problems, (std::vector<Problem>{{res::IDS_TABLES_UNREADABLE, error}}));
    }
    QCOMPARE(QFile::exists(QString::fromStdString(fixture.TablesPath())), store != "none");
    QCOMPARE(contentOf(fixture.TablesPath()), before);
}

// An empty "names" column marks a failure, so these rows cannot describe a readable store with no
// pairs in it. Such a row would need a column of its own for success.
void TestInstallation::storedRepositories_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("names"); // empty for a failure
    // Every stored pair counts, listed or not, in order.
    QTest::newRow("pairs") << "pairs" << QStringList{"R1", "R2", "X9"};
    QTest::newRow("store is a text file") << "text" << QStringList{};
    QTest::newRow("no store") << "none" << QStringList{};
}

void TestInstallation::storedRepositories() {
    QFETCH(QString, store);
    QFETCH(QStringList, names);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    if (store == "pairs") {
        // Stored in the reverse of the expected order, so that a list in order of storing would
        // fail. X9 has no section in the relations file and must be in the answer all the same.
        fixture.StorePair("X9", FixtureInstallation::MakePair(9));
        fixture.StorePair("R2", FixtureInstallation::MakePair(2));
        fixture.StorePair("R1", FixtureInstallation::MakePair(1));
    }
    if (store == "text")
        writeText(fixture.TablesPath(), "not a store\n");
    const QByteArray before = contentOf(fixture.TablesPath());

    MessageRecorder recorder;
    // The entry put in beforehand tells a list that was left alone from one that was cleared:
    // after a failure it must still be there, so a caller cannot take an unreadable store for an
    // empty one.
    std::vector<std::string> repositories{"untouched"};
    const Result result = installationOf(fixture).StoredRepositories(repositories);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(result.done, !names.isEmpty());
    if (result.done) {
        QStringList listed;
        for (const std::string& name : repositories)
            listed << QString::fromStdString(name);
        QCOMPARE(listed, names);
    } else {
        // Not a list of nothing stored: the store's own reason, naming the file.
        std::string error;
        QVERIFY(!TablesStore::Open(fixture.TablesPath(), TablesStore::Access::ReadOnly, error));
        QVERIFY(error.find(fixture.TablesPath()) != std::string::npos);
        QCOMPARE(result.problems, (std::vector<Problem>{{res::IDS_TABLES_UNREADABLE, error}}));
        QCOMPARE(repositories, std::vector<std::string>{"untouched"});
    }
    QCOMPARE(QFile::exists(QString::fromStdString(fixture.TablesPath())), store != "none");
    QCOMPARE(contentOf(fixture.TablesPath()), before);
}

// Each row names a situation that savePair sets up. Three pairs are in play: the one the code page
// was opened with, the one being saved, and one that another program stored in between. "stored"
// says which of them R1 holds at the end, and "position" which number is handed back. Outcomes
// travel as int, so the enum needs no meta-type.
void TestInstallation::savePair_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("stored"); // what R1 holds afterwards: opened, saved, other, none
    QTest::addColumn<int>("position");   // the code page's number afterwards
    QTest::newRow("unchanged since opened") << "unchanged" << int(SaveOutcome::Stored) << 0 << "saved" << 1;
    QTest::newRow("nothing stored to lose") << "none stored" << int(SaveOutcome::Stored) << 0 << "saved" << 1;
    // Finding another pair is neither a success nor a problem: done is false, the problem list is
    // empty, and the other program's pair is handed back so that the caller can ask whether to
    // overwrite it.
    QTest::newRow("changed by another program")
        << "changed" << int(SaveOutcome::StoredChanged) << 0 << "other" << 1;
    QTest::newRow("changed, overwriting agreed") << "overwritable" << int(SaveOutcome::Stored) << 0 << "saved" << 1;
    // The agreement covers the exact bytes the user was asked about. It was given for the pair of
    // seed 8 and the store now holds that of seed 7, so the question has to be asked again.
    QTest::newRow("changed again after the agreement")
        << "changed again" << int(SaveOutcome::StoredChanged) << 0 << "other" << 1;
    // Saving under a new repository name puts the pair into R9 and leaves R1 as it was opened. If
    // R1 was changed meanwhile, as in the next row, nothing is stored under R9 either.
    QTest::newRow("new name, unchanged") << "new name" << int(SaveOutcome::Stored) << 0 << "opened" << 1;
    QTest::newRow("new name, changed by another program")
        << "new name, changed" << int(SaveOutcome::StoredChanged) << 0 << "other" << 1;
    QTest::newRow("new name, relations file unwritable")
        << "new name, immutable" << int(SaveOutcome::Failed) << res::IDS_RELATIONS_WRITE_FAILED << "opened" << 1;
    // Another program has put "C (500)" in front, so "A (37)" is now number 2. The save still goes
    // to R1 and hands back the new number for the caller to keep.
    QTest::newRow("renumbered by another program") << "renumbered" << int(SaveOutcome::Stored) << 0 << "saved" << 2;
    QTest::newRow("deleted by another program")
        << "gone" << int(SaveOutcome::Failed) << res::IDS_CODE_PAGE_GONE << "opened" << 0;
    // Unlike a deleted code page, this one still has its name at number 1, so the number is kept
    // and the failure is that of a save with nowhere to store the pair.
    QTest::newRow("its section names no repository")
        << "no repository" << int(SaveOutcome::Failed) << res::IDS_SAVE_FAILED << "opened" << 1;
    QTest::newRow("lock held by another program")
        << "locked" << int(SaveOutcome::Failed) << res::IDS_INSTALLATION_IN_USE << "opened" << 1;
    QTest::newRow("folder at the lock's path")
        << "lock folder" << int(SaveOutcome::Failed) << res::IDS_INSTALLATION_LOCK_UNUSABLE << "opened" << 1;
    // "none" is never looked up in the map of pairs at the end of savePair: the test returns
    // before that for a text file, because no pair can be read from it.
    QTest::newRow("store is a text file")
        << "text store" << int(SaveOutcome::Failed) << res::IDS_SAVE_FAILED << "none" << 1;
}

void TestInstallation::savePair() {
    QFETCH(QString, situation);
    QFETCH(int, outcome);
    QFETCH(int, message);
    QFETCH(QString, stored);
    QFETCH(int, position);
    FixtureInstallation fixture;
    const FixtureCodePage c{"C (500)", "R3", 500, 1252};
    if (situation == "renumbered")
        fixture.WriteRelations(FixtureInstallation::RelationsText({c, kPages[0], kPages[1]}));
    else if (situation == "gone")
        fixture.WriteRelations(FixtureInstallation::RelationsText({c, kPages[1]}));
    else if (situation == "no repository")
        fixture.WriteRelations("[CodePage]\r\n1=A (37)\r\n\r\n[CodePage.1]\r\nCodePageNumber=37\r\n");
    else
        fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    const QByteArray opened = FixtureInstallation::MakePair(1);
    const QByteArray other = FixtureInstallation::MakePair(7);
    const QByteArray saved = FixtureInstallation::MakePair(9);
    // The prefix takes in both "changed" and "changed again" but not "new name, changed", which
    // begins differently and has to be listed by itself.
    if (situation.startsWith("changed") || situation == "overwritable" || situation == "new name, changed")
        fixture.StorePair("R1", other);
    else if (situation != "none stored" && situation != "text store")
        fixture.StorePair("R1", opened);
    if (situation == "text store")
        writeText(fixture.TablesPath(), "not a store\n");

    // The code page as it was opened: "A (37)", number 1, its pair under R1.
    installation::SaveRequest request;
    // What the caller knew when it opened the code page. In the moved situations the file above no
    // longer agrees with it, which is what makes SavePair look for the code page again.
    request.position = 1;
    request.displayName = "A (37)";
    request.repository = "R1";
    int askedAgain = 0;
    // Stands in for the caller's own search and is given the current listing. It returns a number
    // counted from 1, or 0 when the code page is gone. Being called is itself checked, through
    // askedAgain.
    request.findAgain = [&](const std::vector<installation::CodePageEntry>& codePages) {
        ++askedAgain;
        // A caller keeps the number its code page is still named at, with or without a section.
        if (situation == "no repository")
            return 1;
        for (std::size_t at = 0; at < codePages.size(); ++at)
            if (codePages[at].displayName == request.displayName)
                return static_cast<int>(at) + 1;
        return 0;
    };
    if (situation.startsWith("new name"))
        request.asRepository = "R9";
    const installation::PairBytes savedBytes = bytesOf(saved);
    std::copy(savedBytes.begin(), savedBytes.end(), request.pair.begin());
    // The pair the code page was opened with is what SavePair compares the store with. Seeds 1 and
    // 7 differ, so the "changed" rows hold something else than this in R1.
    request.opened = pairOf(opened);
    if (situation == "overwritable")
        request.overwritable = bytesOf(other);
    if (situation == "changed again")
        request.overwritable = bytesOf(FixtureInstallation::MakePair(8));

    std::unique_ptr<ForeignLock> foreign;
    if (situation == "locked") {
        // Shortens the wait for a lock that will not come free during the call; cleanup puts the
        // usual timeout back.
        TablesStore::SetBusyTimeout(100);
        foreign = std::make_unique<ForeignLock>(fixture.RelationsPath());
        QVERIFY(foreign->Held());
    }
    const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
    // A folder cannot be opened for writing as a file, so the lock cannot even be tried. That has
    // a message of its own, apart from the one for a lock another program holds.
    if (situation == "lock folder")
        QVERIFY(QDir().mkdir(QString::fromStdString(lockPath)));
    const std::string relationsBefore = fixture.ReadRelations();
    // Setting the attribute takes a privilege and a file system that supports it. Where either is
    // missing the row is skipped, since the write would go through and the failure it describes
    // could not occur.
    if (situation.endsWith("immutable") && !SetImmutable(fixture.RelationsPath(), true))
        QSKIP("the immutable attribute cannot be set here");

    MessageRecorder recorder;
    PairBytes found;
    Result result = Result::Done();
    // Starts at a number no row expects, so that the 0 handed back for a deleted code page must
    // have been written by the call.
    int got_position = -1;
    // Kept in a variable because the last check asks the same object for its names in use. A new
    // object would not show whether this one still holds a change the file refused.
    const Installation installation = installationOf(fixture);
    const SaveOutcome got = installation.SavePair(request, found, result, got_position);
    foreign.reset();
    // Lifted before the first comparison, because a failing QCOMPARE returns from the test at once
    // and would leave a file behind that can be neither changed nor removed.
    if (situation.endsWith("immutable"))
        SetImmutable(fixture.RelationsPath(), false);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(int(got), outcome);
    QCOMPARE(result.done, got == SaveOutcome::Stored);
    if (message == 0) {
        QCOMPARE(result.problems, std::vector<Problem>{});
    } else {
        QCOMPARE(result.problems.size(), std::size_t(1));
        QCOMPARE(result.problems[0].message, message);
        // The store's reason can be compared in full, as it is obtained again by opening the
        // store. For the folder only the path and the colon are fixed, because the rest of the
        // text is not the test's to know. The other failures carry no detail.
        if (situation == "text store")
            QCOMPARE(result.problems[0].detail, openProblem(fixture.TablesPath()));
        else if (situation == "lock folder")
            QVERIFY2(result.problems[0].detail.rfind(lockPath + ": ", 0) == 0, result.problems[0].detail.c_str());
        else
            QCOMPARE(result.problems[0].detail, std::string());
    }
    // The other program's pair is handed over only when the caller has to decide about it. In all
    // other outcomes the list of bytes must come back empty.
    QCOMPARE(found, got == SaveOutcome::StoredChanged ? bytesOf(other) : PairBytes{});
    QCOMPARE(got_position, position);
    // The code page is looked for again only when its number no longer names it.
    const bool moved = situation == "renumbered" || situation == "gone" || situation == "no repository";
    QCOMPARE(askedAgain, moved ? 1 : 0);

    if (situation == "text store") {
        QCOMPARE(contentOf(fixture.TablesPath()), QByteArray("not a store\n"));
        return;
    }
    const std::map<QString, QByteArray> pairs = {{"opened", opened}, {"saved", saved}, {"other", other}};
    // "stored" names the pair instead of holding its bytes, and at() throws on a name the map
    // lacks, so a misspelt row cannot pass unnoticed.
    QCOMPARE(fixture.StoredPair("R1"), std::optional<QByteArray>(pairs.at(stored)));
    // A new name takes the pair and the section, in that order; a refused section write
    // leaves the file as it was and the copy unused.
    const bool newNameStored = situation == "new name" || situation == "new name, immutable";
    // The copy under R9 is there in two cases: after a full success, and when the pair was stored
    // but the relations file then refused the section. It is absent when the pair was found
    // changed, because the save stops before storing.
    QCOMPARE(fixture.StoredPair("R9"), newNameStored ? std::optional<QByteArray>(saved) : std::nullopt);
    const std::string relationsNow = fixture.ReadRelations();
    if (situation == "new name")
        QVERIFY2(relationsNow.find("Repository=R9") != std::string::npos, relationsNow.c_str());
    else
        QCOMPARE(relationsNow, relationsBefore);
    // Nothing of a refused write stays behind for a later write to carry to the file.
    QCOMPARE(installation.UsedRepositoryNames().count("R9"), std::size_t(situation == "new name" ? 1 : 0));
}

// The detail "<lock>" is a mark for changeAsOne: the real text must begin with the lock file's
// path and a colon, which the row cannot know beforehand.
void TestInstallation::changeAsOne_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<std::vector<Problem>>("problems");
    QTest::newRow("lock free") << "free" << std::vector<Problem>{};
    QTest::newRow("lock held by another program")
        << "locked" << std::vector<Problem>{{res::IDS_INSTALLATION_IN_USE, ""}};
    QTest::newRow("folder at the lock's path")
        << "lock folder" << std::vector<Problem>{{res::IDS_INSTALLATION_LOCK_UNUSABLE, "<lock>"}};
}

// Checks that the change runs once the lock is held and does not run at all otherwise. "ran" is
// needed next to the result, because a refusal that still ran the change would look correct from
// outside.
void TestInstallation::changeAsOne() {
    QFETCH(QString, situation);
    QFETCH(std::vector<Problem>, problems);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
    std::unique_ptr<ForeignLock> foreign;
    if (situation == "locked") {
        TablesStore::SetBusyTimeout(100);
        foreign = std::make_unique<ForeignLock>(fixture.RelationsPath());
        QVERIFY(foreign->Held());
    }
    if (situation == "lock folder")
        QVERIFY(QDir().mkdir(QString::fromStdString(lockPath)));

    MessageRecorder recorder;
    bool ran = false;
    bool heldWhileRunning = false;
    const Result result = installationOf(fixture).ChangeAsOne([&] {
        ran = true;
        // Another program cannot have the lock while the change runs.
        ForeignLock other(fixture.RelationsPath());
        // The attempt inside the change does not wait. It could not be allowed to, as the lock is
        // not released until this function has returned.
        heldWhileRunning = !other.Held();
    });
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(result.done, problems.empty());
    QCOMPARE(ran, problems.empty());
    QCOMPARE(heldWhileRunning, problems.empty());
    QCOMPARE(result.problems.size(), problems.size());
    if (!problems.empty()) {
        QCOMPARE(result.problems[0].message, problems[0].message);
        if (problems[0].detail == "<lock>")
            QVERIFY2(result.problems[0].detail.rfind(lockPath + ": ", 0) == 0, result.problems[0].detail.c_str());
        else
            QCOMPARE(result.problems[0].detail, problems[0].detail);
    }
}

// Covers the Reference key being added, replaced and removed for code page 2. The "line" column is
// the exact text in the file, which for one row differs from the choice itself.
void TestInstallation::writeReferenceChoice_data() {
    QTest::addColumn<QString>("before"); // the Reference line already there, or empty
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("line");   // the line the file holds afterwards; empty for none
    QTest::newRow("converter") << "" << "ibm-1047" << "Reference=ibm-1047";
    QTest::newRow("code page") << "" << "B (273)" << "Reference=B (273)";
    // Reading a profile value drops blanks at its ends but keeps what stands inside quotation
    // marks. "ibm-37 " therefore has to be written as "ibm-37 " in quotes to come back with its
    // last blank.
    QTest::newRow("blank at the end is kept") << "" << "ibm-37 " << "Reference=\"ibm-37 \"";
    QTest::newRow("replaced") << "Reference=ibm-37" << "ibm-1140" << "Reference=ibm-1140";
    // An empty choice deletes the key instead of writing "Reference=" with nothing after it; the
    // test looks for the key's name and must not find it.
    QTest::newRow("removed") << "Reference=ibm-37" << "" << "";
}

void TestInstallation::writeReferenceChoice() {
    QFETCH(QString, before);
    QFETCH(QString, choice);
    QFETCH(QString, line);
    FixtureInstallation fixture;
    // The text ends within section 2, so a line added at its end belongs to code page 2, the one
    // the choice is written for.
    std::string text = FixtureInstallation::RelationsText(kPages);
    if (!before.isEmpty())
        text += before.toStdString() + "\r\n";
    fixture.WriteRelations(text);

    MessageRecorder recorder;
    const Installation installation = installationOf(fixture);
    const Result result = installation.WriteReferenceChoice(2, choice.toStdString());
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QVERIFY(result.done);
    QCOMPARE(result.problems, std::vector<Problem>{});
    const std::string written = fixture.ReadRelations();
    QCOMPARE(written.find("Reference=") == std::string::npos, line.isEmpty());
    // Requires the line to come after the header of section 2 and to end right at the line break.
    // Without the break in the search, "Reference=ibm-1047" would also match a longer value that
    // begins the same way.
    if (!line.isEmpty())
        QVERIFY2(written.find("[CodePage.2]") < written.find(line.toStdString() + "\r\n"), written.c_str());
    // Read back from the file as the next run reads it.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    // The number and character set are read along with the choice to show that writing one key
    // leaves the others of the section as they were.
    const installation::ReferenceKeys keys = installation.ReadReferenceKeys(2);
    QCOMPARE(QString::fromStdString(keys.choice), choice);
    QCOMPARE(keys.codePageNumber, std::string("273"));
    QCOMPARE(keys.baseCharSet, std::string("1252"));
}

// A refused write must leave both the file and the object's own view at the old choice. The same
// Installation is asked again afterwards, since a new one would read the file afresh and hide a
// change that was only held in memory.
void TestInstallation::unwritableRelationsKeepsReference() {
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages) + "Reference=ibm-37\r\n");
    const std::string before = fixture.ReadRelations();
    if (!SetImmutable(fixture.RelationsPath(), true))
        QSKIP("the immutable attribute cannot be set here");
    MessageRecorder recorder;
    const Installation installation = installationOf(fixture);
    const Result result = installation.WriteReferenceChoice(2, "ibm-1140");
    // Lifted ahead of the checks for the same reason as in savePair: a failed comparison leaves
    // the function immediately.
    SetImmutable(fixture.RelationsPath(), false);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QVERIFY(!result.done);
    QCOMPARE(result.problems, (std::vector<Problem>{{res::IDS_RELATIONS_WRITE_FAILED, ""}}));
    QCOMPARE(fixture.ReadRelations(), before);
    // The held copy forgets the refused change: the choice reads as the file has it.
    QCOMPARE(installation.ReadReferenceKeys(2).choice, std::string("ibm-37"));
}

// A reference can come from the code page's own number, from a converter kept in its section or
// from another code page's stored pair. The rows take one of each, then the ways in which each can
// be missing.
void TestInstallation::readReference_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("keys");    // lines added to the section of code page 1
    QTest::addColumn<int>("failure");     // ReferenceFailure
    QTest::addColumn<QString>("name");    // what it is compared with, or what is missing
    QTest::addColumn<QByteArray>("pair"); // the reference pair; empty on a failure
    // Builds the expected pair with the same function for standard pairs, so the rows check which
    // converter and character set are chosen, not the tables themselves. The bytes are copied out
    // before the result goes away; a converter that cannot be built gives an empty array, the same
    // as a failure.
    const auto standard = [](const char* converter, int baseCharSet) {
        const standards::ReferenceResult built = standards::BuildReferencePair(converter, baseCharSet);
        return built.reference ? QByteArray(reinterpret_cast<const char*>(built.reference->pair.data()), 512) : QByteArray();
    };
    const int none = static_cast<int>(ReferenceFailure::None);
    // With no Reference key, number 37 leads to the converter ibm-37. The 819 is the character set
    // of "A (37)", which the row for a kept converter uses as well.
    QTest::newRow("the number decides") << 1 << "" << none << "ibm-37" << standard("ibm-37", 819);
    QTest::newRow("a converter kept") << 1 << "Reference=ibm-1047" << none << "ibm-1047" << standard("ibm-1047", 819);
    QTest::newRow("another code page, by its stored pair")
        << 1 << "Reference=B (273)" << none << "B (273)" << FixtureInstallation::MakePair(2);
    // "Z (9)" is treated as the name of a code page, and as none is listed under it the failure is
    // that no pair is stored. "ibm-9999", by contrast, is taken for a converter and fails as one.
    QTest::newRow("a code page not listed") << 1 << "Reference=Z (9)" << static_cast<int>(ReferenceFailure::NoStoredPair)
                                            << "Z (9)" << QByteArray();
    QTest::newRow("a converter ICU lacks") << 1 << "Reference=ibm-9999" << static_cast<int>(ReferenceFailure::NoConverter)
                                           << "ibm-9999" << QByteArray();
    // The added key stands above the section's own CodePageNumber and so takes its place. Here the
    // missing part is reported under the code page's display name, not under the value "x".
    QTest::newRow("a number that is no number") << 1 << "CodePageNumber=x" << static_cast<int>(ReferenceFailure::NoNumber)
                                                << "A (37)" << QByteArray();
    QTest::newRow("no such code page") << 3 << "" << static_cast<int>(ReferenceFailure::NoCodePage) << "" << QByteArray();
}

void TestInstallation::readReference() {
    QFETCH(int, position);
    QFETCH(QString, keys);
    QFETCH(int, failure);
    QFETCH(QString, name);
    QFETCH(QByteArray, pair);
    FixtureInstallation fixture;
    fixture.Install(kPages);
    if (!keys.isEmpty()) {
        // The first key of a section wins: the added line goes right below the header.
        std::string text = fixture.ReadRelations();
        // 14 is the length of the text searched for: 12 characters of "[CodePage.1]" and 2 for the
        // line break. The insertion thus lands at the start of the line below the header.
        text.insert(text.find("[CodePage.1]\r\n") + 14, keys.toStdString() + "\r\n");
        fixture.WriteRelations(text);
    }
    MessageRecorder recorder;
    const CodePageReference reference = ReadCodePageReference(installationOf(fixture), position);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(static_cast<int>(reference.failure), failure);
    // The two fields share one column: on success the name of what is compared with, otherwise the
    // name of what could not be found.
    QCOMPARE(QString::fromStdString(failure == static_cast<int>(ReferenceFailure::None) ? reference.name : reference.missing),
             name);
    // A reference without a pair is turned into an empty array, so the failure rows also prove
    // that no pair is handed out with a failure.
    QCOMPARE(reference.pair ? QByteArray(reinterpret_cast<const char*>(reference.pair->data()), 512) : QByteArray(), pair);
}

// Rows with done set describe what must appear in both files. The others must leave no trace of
// the new code page, whatever step stopped it. A message of 0 together with a failure means that
// the caller itself said no and needs no telling.
void TestInstallation::createCodePage_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("base");   // what the repository name is made from
    QTest::addColumn<QString>("copyOf"); // the code page copied; empty for the request's pair
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("message");    // the one problem; 0 for none
    QTest::addColumn<QString>("stored"); // the repository the pair is stored under; empty for none
    QTest::addColumn<int>("pairOf");     // the MakePair seed of the pair stored
    // The repository name is made from R1. R1 and R2 are both taken, so the first one free is R3;
    // made from "CP", with nothing of that name in use, it becomes CP1 two rows on.
    QTest::newRow("a copy") << "plain" << "C" << "" << "R1" << "" << true << 0 << "R3" << 9;
    // The base is empty and the pair comes from "B (273)", so what is stored is the pair of seed 2
    // and not that of seed 9 which the request also carries.
    QTest::newRow("a copy of a stored code page, read under the lock")
        << "plain" << "C" << "" << "" << "B (273)" << true << 0 << "R3" << 2;
    QTest::newRow("a standard pair with its Reference")
        << "plain" << "C" << "ibm-1047" << "CP" << "" << true << 0 << "CP1" << 9;
    // The existing code page is "C (37)" and the new one would be "C (500)". The display names
    // differ, yet the creation is refused, because the name without its number is what must be
    // unique.
    QTest::newRow("name in use under the lock, with another number")
        << "name taken" << "C" << "" << "R1" << "" << false << res::IDS_NAME_IN_USE << "" << 0;
    QTest::newRow("an empty name") << "plain" << "" << "" << "R1" << "" << false << res::IDS_NAME_EMPTY << "" << 0;
    QTest::newRow("a name too long") << "plain" << QString(241, 'n') << "" << "R1" << "" << false
                                     << res::IDS_NAME_TOO_LONG << "" << 0;
    QTest::newRow("a control character") << "plain" << "C\tD" << "" << "R1" << "" << false
                                         << res::IDS_NAME_CONTROL_CHARACTER << "" << 0;
    QTest::newRow("host number 0") << "number 0" << "C" << "" << "R1" << "" << false
                                   << res::IDS_CODE_PAGE_NUMBER_RANGE << "" << 0;
    // 65536 is the first number that does not fit into 16 bits; the row below shows that 65535 is
    // still accepted, and the one above that 0 is not.
    QTest::newRow("host number past 16 bits") << "number 65536" << "C" << "" << "R1" << "" << false
                                              << res::IDS_CODE_PAGE_NUMBER_RANGE << "" << 0;
    QTest::newRow("host number 65535") << "number 65535" << "C" << "" << "R1" << "" << true << 0 << "R3" << 9;
    QTest::newRow("a copy of a code page not listed")
        << "plain" << "C" << "" << "" << "Z (1)" << false << res::IDS_CODE_PAGE_NOT_FOUND << "" << 0;
    QTest::newRow("a copy of a damaged pair")
        << "damaged base" << "C" << "" << "" << "B (273)" << false << res::IDS_PAIR_DAMAGED << "" << 0;
    QTest::newRow("a numbering gap") << "gap" << "C" << "" << "R1" << "" << false << res::IDS_RELATIONS_NUMBERING_GAP
                                     << "" << 0;
    QTest::newRow("a store that cannot take the pair")
        << "text store" << "C" << "" << "R1" << "" << false << res::IDS_SAVE_FAILED << "" << 0;
    QTest::newRow("an unwritable relations file")
        << "immutable" << "C" << "ibm-1047" << "R1" << "" << false << res::IDS_RELATIONS_WRITE_FAILED << "" << 0;
    QTest::newRow("lock held by another program")
        << "locked" << "C" << "" << "R1" << "" << false << res::IDS_INSTALLATION_IN_USE << "" << 0;
    QTest::newRow("the caller stops it under the lock") << "caller refuses" << "C" << "" << "" << "B (273)" << false
                                                        << 0 << "" << 0;
}

void TestInstallation::createCodePage() {
    QFETCH(QString, situation);
    QFETCH(QString, name);
    QFETCH(QString, reference);
    QFETCH(QString, base);
    QFETCH(QString, copyOf);
    QFETCH(bool, done);
    QFETCH(int, message);
    QFETCH(QString, stored);
    QFETCH(int, pairOf);
    FixtureInstallation fixture;
    std::vector<FixtureCodePage> pages = kPages;
    // Added to a copy of the shared list, so the other rows keep their two code pages. The
    // expected listing size further down follows this copy.
    if (situation == "name taken")
        pages.push_back({"C (37)", "R7"});
    fixture.Install(pages);
    std::string detail;
    if (situation == "damaged base") {
        fixture.StorePair("R2", QByteArray(300, 'x'));
        detail = "\"B (273)\": " + fixture.TablesPath() + ": the pair of \"R2\" holds 300 bytes, not 512";
    }
    if (situation == "gap") {
        // [CodePage.2] no longer counts, but its display name still stands as key 2.
        std::string text = fixture.ReadRelations();
        // Both texts replaced here are section headers, and 12 is the length of the first. Section
        // 2 stops counting while key 2 of [CodePage] remains, and a code page appended as number 2
        // would run into that leftover name.
        text.replace(text.find("[CodePage.2]"), 12, "[CodePageX.2]");
        fixture.WriteRelations(text);
        detail = fixture.RelationsPath() +
                 ": key 2 of [CodePage] stands past code page 1, the last one listed: section [CodePage.2] is "
                 "missing or has no \"Repository\"";
    }
    // Done after Install, so the relations file is complete and valid and only the store cannot
    // take the pair.
    if (situation == "text store") {
        writeText(fixture.TablesPath(), "not a store\n");
        detail = openProblem(fixture.TablesPath());
    }
    const std::string relationsBefore = fixture.ReadRelations();
    const QByteArray storeBefore = contentOf(fixture.TablesPath());

    installation::CreationRequest request;
    request.name = name.toStdString();
    request.baseCharSet = 1252;
    // The digits follow "number ", which is 7 characters long: "number 65536" gives 65536. All
    // other situations use 500. When the number is refused, the detail is that same number as
    // text.
    request.codePageNumber = situation.startsWith("number ") ? situation.mid(7).toInt() : 500;
    if (situation.startsWith("number ") && !done)
        detail = situation.mid(7).toStdString();
    request.reference = reference.toStdString();
    const PairBytes pair = bytesOf(FixtureInstallation::MakePair(9));
    std::copy(pair.begin(), pair.end(), request.pair.begin());
    request.repositoryBase = base.toStdString();
    request.copyOf = copyOf.toStdString();
    // What the caller is shown under the lock, before anything of the creation.
    int seen = -1;
    // Returning false stops the creation. The listing's size is noted first, so the test can tell
    // a callback that refused from one that was never called.
    request.beforeCreating = [&](const std::vector<installation::CodePageEntry>& codePages) {
        seen = static_cast<int>(codePages.size());
        return situation != "caller refuses";
    };

    std::unique_ptr<ForeignLock> foreign;
    if (situation == "locked") {
        TablesStore::SetBusyTimeout(100);
        foreign = std::make_unique<ForeignLock>(fixture.RelationsPath());
        QVERIFY(foreign->Held());
    }
    if (situation == "immutable" && !SetImmutable(fixture.RelationsPath(), true))
        QSKIP("the immutable attribute cannot be set here");

    MessageRecorder recorder;
    installation::CreatedCodePage created;
    // Set to a value that is no valid answer, so that a failure has to reset it to 0 itself to
    // pass.
    created.position = -1;
    const Result result = installationOf(fixture).CreateCodePage(request, created);
    if (situation == "immutable")
        SetImmutable(fixture.RelationsPath(), false);
    foreign.reset();

    QCOMPARE(recorder.Ids(), std::vector<int>());
    // Without the lock the callback is not called and -1 stays. With it, the listing is shown even
    // for a request that is refused afterwards, such as an empty name. In the "gap" row it is one
    // shorter than the pages installed, 2 - 1 = 1, because counting stops before section 2.
    QCOMPARE(seen, situation == "locked" ? -1 : static_cast<int>(pages.size()) - (situation == "gap" ? 1 : 0));
    QCOMPARE(result.done, done);
    std::vector<Problem> problems;
    if (message != 0)
        problems.push_back(Problem{message, detail});
    QCOMPARE(result.problems, problems);
    if (done) {
        // Two code pages were there, so the new one is number 3. Its display name is put together
        // from the name asked for and the number, as in "C (500)".
        QCOMPARE(created.position, 3);
        const std::string displayName = "C (" + std::to_string(request.codePageNumber) + ")";
        QCOMPARE(created.displayName, displayName);
        QCOMPARE(QString::fromStdString(created.repository), stored);
        // Builds the whole file as it should now read and compares it in full. This catches a key
        // too many or in the wrong place as well as any change to the sections that were there
        // before.
        std::vector<FixtureCodePage> after = pages;
        after.push_back({displayName, stored.toStdString(), request.codePageNumber, 1252});
        std::string text = FixtureInstallation::RelationsText(after);
        if (!reference.isEmpty())
            text += "Reference=" + reference.toStdString() + "\r\n";
        QCOMPARE(QString::fromStdString(fixture.ReadRelations()), QString::fromStdString(text));
        QCOMPARE(fixture.StoredPair(stored.toStdString()), std::optional<QByteArray>(FixtureInstallation::MakePair(pairOf)));
    } else {
        QCOMPARE(created.position, 0);
        QCOMPARE(created.repository, std::string());
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        // Nothing is left pending that a later flush could write behind the caller's back.
        QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, fixture.RelationsPath().c_str()));
        // Compared a second time after the flush above: a change that was refused but still held
        // in memory would reach the file only now, once it is writable again.
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        // With a text file in the store's place no pair can be looked up, so its bytes are
        // compared instead.
        if (situation == "text store") {
            QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
        } else {
            // The pair stored ahead of an unwritable relations file is removed again.
            QCOMPARE(fixture.StoredPair("R3"), std::optional<QByteArray>());
            // The pair of an existing code page must come through a failed creation unharmed,
            // including the removal of the copy made for the new one.
            QCOMPARE(fixture.StoredPair("R1"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        }
    }
}

// "open" is the number the caller reports as open, 0 for none. "moved" counts the code pages that
// took a lower number. An empty "listed" column stands for a refusal, after which both files must
// be the same byte for byte.
void TestInstallation::deleteCodePage_data() {
    using installation::CodePageDeletion;
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("done");
    QTest::addColumn<std::vector<Problem>>("problems"); // a detail "<store>": the store's own reason
    QTest::addColumn<int>("moved");
    QTest::addColumn<QStringList>("listed"); // "name=repository" afterwards; empty: file unchanged
    QTest::addColumn<QStringList>("stored");
    const QStringList all = {"R1", "R2", "R3"};
    QTest::newRow("middle code page, the later one moved down")
        << "three" << "B (273)" << 0 << int(CodePageDeletion::Deleted) << true << std::vector<Problem>{} << 1
        << QStringList{"A (37)=R1", "C (500)=R3"} << QStringList{"R1", "R3"};
    // Removing number 1 of three moves the other two, so 2 is expected. The open code page, number
    // 3, is not the one deleted, and its being open does not prevent it from moving.
    QTest::newRow("first code page, the open one moved down")
        << "three" << "A (37)" << 3 << int(CodePageDeletion::Deleted) << true << std::vector<Problem>{} << 2
        << QStringList{"B (273)=R2", "C (500)=R3"} << QStringList{"R2", "R3"};
    QTest::newRow("last code page refused")
        << "one" << "A (37)" << 0 << int(CodePageDeletion::RefusedLast) << false
        << std::vector<Problem>{{res::IDS_LAST_CODE_PAGE, ""}} << 0 << QStringList{} << QStringList{"R1"};
    // The name differs from the listed one only in the case of its first letter, which is enough
    // for it not to be found.
    QTest::newRow("unknown name") << "three" << "b (273)" << 0 << int(CodePageDeletion::NotFound) << false
                                  << std::vector<Problem>{{res::IDS_CODE_PAGE_NOT_FOUND, ""}} << 0 << QStringList{}
                                  << all;
    // No problem is handed back here, although the deletion fails. The outcome alone tells the
    // caller that the code page is open.
    QTest::newRow("open code page refused untold") << "three" << "B (273)" << 2 << int(CodePageDeletion::RefusedOpen)
                                                   << false << std::vector<Problem>{} << 0 << QStringList{} << all;
    QTest::newRow("relations file unwritable")
        << "immutable" << "B (273)" << 0 << int(CodePageDeletion::NotWritten) << false
        << std::vector<Problem>{{res::IDS_DELETE_NOT_WRITTEN, ""}} << 0 << QStringList{} << all;
    QTest::newRow("lock held by another program")
        << "locked" << "B (273)" << 0 << int(CodePageDeletion::NotWritten) << false
        << std::vector<Problem>{{res::IDS_INSTALLATION_IN_USE, ""}} << 0 << QStringList{} << all;
    // A deletion also clears out pairs that no section names, not just the deleted one's: "LEFT"
    // belongs to no code page and is gone afterwards together with R2.
    QTest::newRow("pair that no section names removed")
        << "left pair" << "B (273)" << 0 << int(CodePageDeletion::Deleted) << true << std::vector<Problem>{} << 1
        << QStringList{"A (37)=R1", "C (500)=R3"} << QStringList{"R1", "R3"};
    // Section 5 lies beyond the end of the listing but still names R5. Its pair is kept, because
    // what counts is whether a section names the repository and not whether the code page is
    // listed.
    QTest::newRow("pair named behind a gap kept")
        << "gap" << "B (273)" << 0 << int(CodePageDeletion::Deleted) << true << std::vector<Problem>{} << 1
        << QStringList{"A (37)=R1", "C (500)=R3"} << QStringList{"R1", "R3", "R5"};
    // Key 4 of [CodePage] is missing: C moves down, D stays where it is.
    QTest::newRow("display name missing cuts the move short")
        << "cut short" << "B (273)" << 0 << int(CodePageDeletion::CutShort) << true
        << std::vector<Problem>{{res::IDS_RELATIONS_NAME_MISSING, ""}} << 1
        << QStringList{"A (37)=R1", "C (500)=R3", "C (500)=R3", "Error=R4"} << QStringList{"R1", "R3", "R4"};
    // The relations file was already rewritten when the store refuses. The deletion therefore
    // stands as done, and the pair that could not be removed is told as a problem beside the
    // success.
    QTest::newRow("store refusing the removal")
        << "text store" << "B (273)" << 0 << int(CodePageDeletion::Deleted) << true
        << std::vector<Problem>{{res::IDS_REMOVE_TABLES_FAILED, "<store>"}} << 1
        << QStringList{"A (37)=R1", "C (500)=R3"} << QStringList{"unreadable"};
}

void TestInstallation::deleteCodePage() {
    QFETCH(QString, situation);
    QFETCH(QString, name);
    QFETCH(int, open);
    QFETCH(int, outcome);
    QFETCH(bool, done);
    QFETCH(std::vector<Problem>, problems);
    QFETCH(int, moved);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, stored);
    const FixtureCodePage c{"C (500)", "R3", 500, 1252};
    std::vector<FixtureCodePage> pages = {kPages[0], kPages[1], c};
    if (situation == "one")
        pages.resize(1);
    FixtureInstallation fixture;
    std::string text = FixtureInstallation::RelationsText(pages);
    if (situation == "gap")
        text += FixtureInstallation::SectionText(5, {"E (1047)", "R5"});
    if (situation == "cut short")
        text += FixtureInstallation::SectionText(4, {"D (1140)", "R4"});
    fixture.WriteRelations(text);
    // Seeds follow the numbers: R1 holds the pair of seed 1, R3 that of seed 3. The last check
    // uses this to see that R3 still has its own tables after its code page changed numbers.
    for (std::size_t i = 0; i < pages.size(); ++i)
        fixture.StorePair(pages[i].repository, FixtureInstallation::MakePair(static_cast<int>(i) + 1));
    if (situation == "left pair")
        fixture.StorePair("LEFT", FixtureInstallation::MakePair(8));
    if (situation == "gap")
        fixture.StorePair("R5", FixtureInstallation::MakePair(5));
    if (situation == "cut short")
        fixture.StorePair("R4", FixtureInstallation::MakePair(4));
    if (situation == "text store")
        writeText(fixture.TablesPath(), "not a store\n");
    const std::string relationsBefore = fixture.ReadRelations();
    const QByteArray storeBefore = contentOf(fixture.TablesPath());
    // Read through an object of its own before the file is locked or made unwritable, to be
    // compared with the listing the deletion passes to its callback.
    std::vector<installation::CodePageEntry> listingBefore;
    installationOf(fixture).ListCodePages(listingBefore);

    std::unique_ptr<ForeignLock> foreign;
    if (situation == "locked") {
        TablesStore::SetBusyTimeout(100);
        foreign = std::make_unique<ForeignLock>(fixture.RelationsPath());
        QVERIFY(foreign->Held());
    }
    if (situation == "immutable" && !SetImmutable(fixture.RelationsPath(), true))
        QSKIP("the immutable attribute cannot be set here");

    MessageRecorder recorder;
    installation::DeletionRequest request;
    request.displayName = name.toStdString();
    // Optional, so that a callback never called can be told from one called with an empty listing.
    std::optional<std::vector<installation::CodePageEntry>> seen;
    // Answers with the number of the open code page. The deletion is refused when this is the
    // number of the one to delete, as with 2 for "B (273)", and goes ahead for another, as with 3
    // for "A (37)".
    request.openPosition = [&](const std::vector<installation::CodePageEntry>& codePages) {
        seen = codePages;
        return open;
    };
    installation::Deletion deletion;
    const Result result = installationOf(fixture).DeleteCodePage(request, deletion);
    if (situation == "immutable")
        SetImmutable(fixture.RelationsPath(), false);
    foreign.reset();

    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(int(deletion.outcome), outcome);
    QCOMPARE(result.done, done);
    // Fills in the store's own reason where the row has "<store>". QFETCH made a local copy of the
    // row's list, so changing it here does not touch the test data.
    for (Problem& problem : problems)
        if (problem.detail == "<store>")
            problem.detail = openProblem(fixture.TablesPath());
    QCOMPARE(result.problems, problems);
    QCOMPARE(deletion.moved, moved);
    int position = 0;
    // The number expected back is the one the code page had before the deletion. With done false
    // the loop does not run and 0 is expected, also where the name was found but the deletion
    // refused.
    for (std::size_t i = 0; done && i < pages.size(); ++i)
        if (pages[i].displayName == name.toStdString())
            position = static_cast<int>(i) + 1;
    QCOMPARE(deletion.position, position);
    // The open code page is asked for on the listing as it stood before any change, and
    // not at all without the lock.
    QCOMPARE(seen.has_value(), situation != "locked");
    if (seen) {
        QCOMPARE(seen->size(), listingBefore.size());
        for (std::size_t i = 0; i < listingBefore.size(); ++i) {
            QCOMPARE((*seen)[i].displayName, listingBefore[i].displayName);
            QCOMPARE((*seen)[i].repository, listingBefore[i].repository);
        }
    }

    // No successful row expects an empty listing, since the last code page cannot be deleted,
    // which leaves the empty list free to mean "nothing changed".
    if (listed.isEmpty()) {
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
    } else {
        // Read back from the file as the next run reads it.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        std::vector<installation::CodePageEntry> after;
        installationOf(fixture).ListCodePages(after);
        QStringList got;
        for (const auto& entry : after)
            got << QString::fromStdString(entry.displayName + "=" + entry.repository);
        QCOMPARE(got, listed);
        const std::string written = fixture.ReadRelations();
        // After a full deletion the last of the moved sections has to go: with three code pages,
        // [CodePage.3] is no longer there. When the move was cut short it must still stand, so
        // that the code pages behind it, such as D at 4, remain within the listing.
        QCOMPARE(written.find("[CodePage." + std::to_string(pages.size()) + "]") == std::string::npos,
                 deletion.outcome == installation::CodePageDeletion::Deleted);
    }
    if (situation == "text store")
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
    // Compares the names of all pairs, so both a pair left over and one removed by mistake fail
    // the row. For the text file the answer is the single word "unreadable".
    QCOMPARE(storedNames(fixture.TablesPath()), stored);
    // Every pair that stays is the one stored before.
    if (stored.contains("R3"))
        QCOMPARE(fixture.StoredPair("R3"), std::optional<QByteArray>(FixtureInstallation::MakePair(3)));
}

// The columns show the order of the two writes: when the store refuses, the relations file is
// unchanged, and when the relations file refuses, R4 and R5 are already stored. A section can thus
// never name a repository whose pair was not stored first.
void TestInstallation::storeRepairs_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("message"); // 0: done
    QTest::addColumn<bool>("relationsChanged");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("both written") << "writable" << 0 << true << QStringList{"R1", "R4", "R5"};
    // Another program repaired them first: the plan finds nothing to do.
    QTest::newRow("nothing left to repair") << "no repairs" << 0 << false << QStringList{"R1"};
    QTest::newRow("store refuses") << "store immutable" << res::IDS_SAVE_FAILED << false << QStringList{"R1"};
    // The copies stay stored, unused, for the next start to write over.
    QTest::newRow("relations file refuses")
        << "relations immutable" << res::IDS_RELATIONS_WRITE_FAILED << false << QStringList{"R1", "R4", "R5"};
    QTest::newRow("lock held by another program") << "locked" << res::IDS_INSTALLATION_IN_USE << false
                                                  << QStringList{"R1"};
}

void TestInstallation::storeRepairs() {
    QFETCH(QString, situation);
    QFETCH(int, message);
    QFETCH(bool, relationsChanged);
    QFETCH(QStringList, stored);
    // Three code pages share the pair R1. The repairs give numbers 2 and 3 pairs of their own, R4
    // and R5, while number 1 keeps R1.
    const std::vector<FixtureCodePage> shared = {{"A (37)", "R1"}, {"B (37)", "R1"}, {"C (37)", "R1"}};
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(shared));
    fixture.StorePair("R1", FixtureInstallation::MakePair(1));
    const std::string relationsBefore = fixture.ReadRelations();
    const QByteArray storeBefore = contentOf(fixture.TablesPath());
    const std::vector<installation::RepositoryRepair> repairs = {
        {2, "R4", pairOf(FixtureInstallation::MakePair(4))}, {3, "R5", pairOf(FixtureInstallation::MakePair(5))}};

    std::unique_ptr<ForeignLock> foreign;
    if (situation == "locked") {
        TablesStore::SetBusyTimeout(100);
        foreign = std::make_unique<ForeignLock>(fixture.RelationsPath());
        QVERIFY(foreign->Held());
    }
    // Picks the one file to make unwritable, so that the other could still be changed. An empty
    // path means that neither is touched.
    const std::string immutable = situation == "store immutable"       ? fixture.TablesPath()
                                  : situation == "relations immutable" ? fixture.RelationsPath()
                                                                       : std::string();
    if (!immutable.empty() && !SetImmutable(immutable, true))
        QSKIP("the immutable attribute cannot be set here");
    MessageRecorder recorder;
    int listed = -1;
    // Stands in for the caller's planning. It notes the size of the listing it was given and
    // returns either both repairs or none, which must lead to a success without any write to the
    // relations file.
    const auto plan = [&](const std::vector<installation::CodePageEntry>& codePages) {
        listed = static_cast<int>(codePages.size());
        return situation == "no repairs" ? std::vector<installation::RepositoryRepair>{} : repairs;
    };
    const Result result = installationOf(fixture).StoreRepairs(plan);
    if (!immutable.empty())
        SetImmutable(immutable, false);
    foreign.reset();

    QCOMPARE(recorder.Ids(), std::vector<int>());
    // The plan is made on the listing under the lock, or not at all.
    QCOMPARE(listed, situation == "locked" ? -1 : 3);
    QCOMPARE(result.done, message == 0);
    if (message == 0) {
        QCOMPARE(result.problems, std::vector<Problem>{});
    } else {
        QCOMPARE(result.problems.size(), std::size_t(1));
        QCOMPARE(result.problems[0].message, message);
        // The store's refusal names its file somewhere in the text, and no more than that is
        // checked. For the relations file and the lock the message says enough and the detail is
        // empty.
        if (situation == "store immutable")
            QVERIFY2(result.problems[0].detail.find(fixture.TablesPath()) != std::string::npos,
                     result.problems[0].detail.c_str());
        else
            QCOMPARE(result.problems[0].detail, std::string());
    }
    // The expected text differs from the original in the repositories of sections 2 and 3 alone,
    // and the comparison of the whole file shows that names and numbers were left as they were.
    if (relationsChanged)
        QCOMPARE(fixture.ReadRelations(), FixtureInstallation::RelationsText(
                                              {shared[0], {"B (37)", "R4"}, {"C (37)", "R5"}}));
    else
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
    // Compares bytes as well as names, because a rewrite that kept the same names would not show
    // in the list checked below.
    if (situation == "store immutable" || situation == "locked")
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
    QCOMPARE(storedNames(fixture.TablesPath()), stored);
    if (stored.contains("R5"))
        QCOMPARE(fixture.StoredPair("R5"), std::optional<QByteArray>(FixtureInstallation::MakePair(5)));
}

// Runs the tests under QCoreApplication, as nothing here needs a window or a display. The moc file
// included below it is required because the Q_OBJECT class is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestInstallation)
#include "test_installation.moc"
