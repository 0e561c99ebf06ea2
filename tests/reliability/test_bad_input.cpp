// Broken, odd or unreachable files: each gives a clear message or the documented default and
// loses nothing. A file stays byte for byte as it was unless the operation legitimately wrote
// it, and once the cause goes the next operation works.

#include "ibind/tables_store.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>

#include <map>
#include <optional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}, {"Gamma (277)", "CP277", 277}};
constexpr int kMegabyte = 1 << 20;

/// The bytes of a file; none when there is no regular file at the path (a FIFO or a link
/// to a device is never opened).
std::optional<QByteArray> contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    const QFileInfo info(file);
    if (!info.isFile() || info.isSymLink() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), path.c_str());
    QCOMPARE(file.write(bytes), bytes.size());
}

/// Clears the immutable attribute again however the test ends, so the folder can go.
class ImmutableGuard {
public:
    ~ImmutableGuard() { Release(); }
    bool Set(const std::string& path) {
        if (!SetImmutable(path, true))
            return false;
        m_paths.push_back(path);
        return true;
    }
    void Release() {
        for (const std::string& path : m_paths)
            SetImmutable(path, false);
        m_paths.clear();
    }

private:
    std::vector<std::string> m_paths;
};

/// Opens every code page the document lists: its pair, or none when opening reported 511.
std::map<std::string, std::optional<QByteArray>> openEach(PCCartelaDoc& document) {
    std::map<std::string, std::optional<QByteArray>> opened;
    MessageRecorder recorder;
    for (int n = 1; n <= document.CodePageCount(); ++n) {
        const std::string name = document.CodePageNameAt(n);
        recorder.Clear();
        document.SwitchToCodePage(name);
        if (recorder.Count(res::IDS_CODE_PAGE_NOT_FOUND) == 0 && document.CurrentName() == name)
            opened[name] = ShownPair(document);
        else
            opened[name] = std::nullopt;
    }
    return opened;
}

std::vector<std::string> namesOf(const PCCartelaDoc& document) {
    std::vector<std::string> names;
    for (int n = 1; n <= document.CodePageCount(); ++n)
        names.push_back(document.CodePageNameAt(n));
    return names;
}

std::string lineEnds(std::string text, const char* end) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const size_t next = text.find("\r\n", pos);
        if (next == std::string::npos) {
            out += text.substr(pos);
            break;
        }
        out += text.substr(pos, next - pos) + end;
        pos = next + 2;
    }
    return out;
}

std::string mixedLineEnds(const std::string& text) {
    static const char* ends[] = {"\r\n", "\n", "\r"};
    std::string out;
    int line = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t next = text.find("\r\n", pos);
        out += text.substr(pos, next - pos) + ends[line++ % 3];
        pos = next + 2;
    }
    return out;
}

/// A store of several pages, so that cutting it leaves pages its header promises missing.
QByteArray truncatedStore(FixtureInstallation& fixture) {
    for (int i = 0; i < 40; ++i)
        fixture.StorePair("Filler" + std::to_string(i), FixtureInstallation::MakePair(100 + i));
    const QByteArray whole = *contentOf(fixture.TablesPath());
    if (whole.size() <= 4 * 4096)
        qFatal("the store to cut is too small");
    return whole.left(2 * 4096);
}

QByteArray foreignDatabase(const std::string& path) {
    QFile::remove(QString::fromStdString(path));
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('x')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return *contentOf(path);
}

/// Puts a store of the given kind at `path`: missing, empty, truncated, notdb, foreign, folder,
/// fifo, devzero (a link to /dev/zero), dangling (a link to nothing); otherid and newer keep
/// the store's pairs under another program's application id or a newer store version.
void damageStore(FixtureInstallation& fixture, const QString& kind) {
    const std::string path = fixture.TablesPath();
    const QString qpath = QString::fromStdString(path);
    if (kind == "truncated") {
        const QByteArray cut = truncatedStore(fixture);
        writeBytes(path, cut);
        return;
    }
    if (kind == "foreign") {
        foreignDatabase(path);
        return;
    }
    if (kind == "otherid" || kind == "newer") {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const char* sql = kind == "otherid" ? "PRAGMA application_id = 1397508433" : "PRAGMA user_version = 2";
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QCOMPARE(rc, SQLITE_OK);
        return;
    }
    QVERIFY(QFile::remove(qpath));
    if (kind == "empty")
        writeBytes(path, {});
    else if (kind == "notdb")
        writeBytes(path, QByteArray("This is a list of code pages, not a database.\n").repeated(100));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(qpath));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.c_str(), 0644), 0);
    else if (kind == "devzero")
        QCOMPARE(::symlink("/dev/zero", path.c_str()), 0);
    else if (kind == "dangling")
        QCOMPARE(::symlink((path + ".gone").c_str(), path.c_str()), 0);
}

bool storeOpensEmpty(const std::string& path) {
    std::string error;
    auto store = TablesStore::Open(path, TablesStore::Access::ReadOnly, error);
    std::vector<std::string> names;
    return store && store->ValueNames(kCodePageStoreKey, names) && names.empty();
}

std::string hiveText(const std::string& body) {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n" + body;
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetStringLoader([](int id) { return "string " + std::to_string(id); }); }
    void cleanup() { TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs); }

    void relationsText_data();
    void relationsText();
    void unwritableRelations_data();
    void unwritableRelations();
    void storeAtStart_data();
    void storeAtStart();
    void storeDamagedWhileOpen_data();
    void storeDamagedWhileOpen();
    void storeLockedLongerThanTheWait();
    void storeLeftMidWriteByACrash();
    void journalIsALink_data();
    void journalIsALink();
    void hive_data();
    void hive();
};

void TestBadInput::relationsText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<std::vector<int>>("startMessages");
    QTest::addColumn<QString>("extra");

    const std::string normal = FixtureInstallation::RelationsText(kPages);
    std::mt19937 random(7);
    QByteArray binary(4096, '\0');
    for (char& c : binary)
        c = static_cast<char>(random() & 0xFF);

    // A 1 MB comment whose end looks like a header, and a 1 MB value in a section that a
    // deletion moves down.
    std::string longLines = normal;
    const std::string comment = ";" + std::string(kMegabyte, 'c') + "[CodePage.3]\r\n";
    longLines.insert(longLines.find("\r\n[CodePage.1]") + 2, comment);
    const std::string beta = "Repository=CP273\r\n";
    longLines.insert(longLines.find(beta) + beta.size(), "Note=" + std::string(kMegabyte, 'n') + "\r\n");

    // The first of two sections or keys of one name is the one that counts.
    std::string duplicates = normal;
    duplicates.insert(duplicates.find(beta) + beta.size(), "Repository=CPY\r\n");
    duplicates += "\r\n[CodePage.1]\r\nRepository=CPX\r\n\r\n[codepage]\r\n1=\"Wrong (1)\"\r\n4=\"Stray (4)\"\r\n";

    const std::vector<int> none;
    QTest::newRow("empty") << QByteArray() << false << std::vector<int>{res::IDS_NO_CODE_PAGES} << "";
    QTest::newRow("binary") << binary << false << std::vector<int>{res::IDS_NO_CODE_PAGES} << "";
    QTest::newRow("CR LF") << QByteArray::fromStdString(normal) << true << none << "";
    QTest::newRow("UTF-8 byte-order mark") << QByteArray::fromStdString("\xEF\xBB\xBF" + normal) << true << none << "bom";
    QTest::newRow("LF") << QByteArray::fromStdString(lineEnds(normal, "\n")) << true << none << "lf";
    QTest::newRow("CR") << QByteArray::fromStdString(lineEnds(normal, "\r")) << true << none << "";
    QTest::newRow("mixed line ends") << QByteArray::fromStdString(mixedLineEnds(normal)) << true << none << "";
    QTest::newRow("lines of 1 MB") << QByteArray::fromStdString(longLines) << true << none << "long";
    QTest::newRow("duplicate sections") << QByteArray::fromStdString(duplicates) << true << none << "";
}

void TestBadInput::relationsText() {
    QFETCH(QByteArray, text);
    QFETCH(bool, starts);
    QFETCH(std::vector<int>, startMessages);
    QFETCH(QString, extra);

    FixtureInstallation fixture;
    fixture.Install(kPages);
    fixture.WriteRelations(text.toStdString());
    const std::string relations = fixture.RelationsPath();

    std::unique_ptr<PCCartelaDoc> document;
    {
        MessageRecorder recorder;
        document = StartDocument();
        QCOMPARE(bool(document), starts);
        QCOMPARE(recorder.Ids(), startMessages);
    }
    QCOMPARE(contentOf(relations), std::optional<QByteArray>(text));
    if (!starts)
        return;

    QCOMPARE(namesOf(*document), (std::vector<std::string>{"Alpha (37)", "Beta (273)", "Gamma (277)"}));
    auto opened = openEach(*document);
    for (size_t i = 0; i < kPages.size(); ++i)
        QCOMPARE(opened[kPages[i].displayName], std::optional<QByteArray>(FixtureInstallation::MakePair(int(i) + 1)));

    // A save writes the store only; a creation and a deletion keep the file readable.
    MessageRecorder recorder;
    document->SwitchToCodePage("Alpha (37)");
    document->SetShownEntry(0x41, 0x99);
    const QByteArray saved = ShownPair(*document);
    QVERIFY(document->SaveTables());
    QCOMPARE(contentOf(relations), std::optional<QByteArray>(text));
    document->CreateCodePage({"Alpha (37)", "New", 819, 500});
    QCOMPARE(document->CurrentName(), std::string("New (500)"));
    document->DeleteCodePage("Alpha (37)");
    QCOMPARE(recorder.Ids(), std::vector<int>());
    document.reset();

    DropProfileCache(relations.c_str());
    document = StartDocument();
    QVERIFY(document);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(namesOf(*document), (std::vector<std::string>{"Beta (273)", "Gamma (277)", "New (500)"}));
    opened = openEach(*document);
    QCOMPARE(opened["Beta (273)"], std::optional<QByteArray>(FixtureInstallation::MakePair(2)));
    QCOMPARE(opened["Gamma (277)"], std::optional<QByteArray>(FixtureInstallation::MakePair(3)));
    QCOMPARE(opened["New (500)"], std::optional<QByteArray>(saved));

    const QByteArray after = *contentOf(relations);
    if (extra == "bom")
        QVERIFY(after.startsWith("\xEF\xBB\xBF[CodePage]"));
    if (extra == "lf")
        QVERIFY2(!after.contains('\r'), after.constData());
    if (extra == "long") {
        // The comment is untouched, and the 1 MB value moved down with its section, whole.
        QVERIFY(after.contains(QByteArray::fromStdString(";" + std::string(kMegabyte, 'c') + "[CodePage.3]\r\n")));
        std::vector<char> note(2 * kMegabyte);
        const unsigned n = GetPrivateProfileStringA("CodePage.1", "Note", "", note.data(),
                                                    static_cast<unsigned>(note.size()), relations.c_str());
        QCOMPARE(n, unsigned(kMegabyte));
    }
}

void TestBadInput::unwritableRelations_data() {
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("keptJournal");
    QTest::addColumn<std::vector<int>>("messages");
    // A write the file itself refuses, or one the folder refuses: the atomic replacement
    // needs to make a file in it, and so does the installation lock, without which no change
    // goes on, even one the store could take through its kept journal.
    const std::vector<int> unlocked{res::IDS_INSTALLATION_LOCK_UNUSABLE};
    QTest::newRow("file, create") << "file" << "create" << true << std::vector<int>{res::IDS_RELATIONS_WRITE_FAILED};
    // A deletion writes the relations file first: refused, it changes nothing and says so once.
    QTest::newRow("file, delete") << "file" << "delete" << true << std::vector<int>{res::IDS_DELETE_NOT_WRITTEN};
    QTest::newRow("file, save") << "file" << "save" << true << std::vector<int>{};
    QTest::newRow("folder, create") << "folder" << "create" << true << unlocked;
    QTest::newRow("folder, delete") << "folder" << "delete" << false << unlocked;
    QTest::newRow("folder, save") << "folder" << "save" << false << unlocked;
    QTest::newRow("folder with the store's journal, delete") << "folder" << "delete" << true << unlocked;
    QTest::newRow("folder with the store's journal, save") << "folder" << "save" << true << unlocked;
}

void TestBadInput::unwritableRelations() {
    QFETCH(QString, locked);
    QFETCH(QString, operation);
    QFETCH(bool, keptJournal);
    QFETCH(std::vector<int>, messages);

    FixtureInstallation fixture;
    fixture.Install(kPages);
    const std::string relations = fixture.RelationsPath();
    auto document = StartDocument();
    QVERIFY(document);
    QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
    if (operation == "save")
        document->SetShownEntry(0, 0xAB);
    const QByteArray edited = ShownPair(*document);
    const auto relationsBefore = contentOf(relations);
    const std::string journal = fixture.TablesPath() + "-journal";
    QVERIFY(TablesStore::JournalMayHoldWrite(fixture.TablesPath()) == false);
    if (!keptJournal)
        QFile::remove(QString::fromStdString(journal));
    QCOMPARE(QFileInfo::exists(QString::fromStdString(journal)), keptJournal);
    const auto storeBefore = contentOf(fixture.TablesPath());
    const std::optional<QByteArray> deletedPair = fixture.StoredPair("CP277");

    ImmutableGuard guard;
    if (!guard.Set(locked == "file" ? relations : QFile::encodeName(fixture.Root() + "/install").toStdString()))
        QSKIP("the immutable attribute cannot be set here");
    MessageRecorder recorder;
    if (operation == "create")
        document->CreateCodePage({"Alpha (37)", "New", 819, 500});
    else if (operation == "delete")
        document->DeleteCodePage("Gamma (277)");
    else
        document->SaveTables();
    QCOMPARE(recorder.Ids(), messages);
    if (locked == "folder")
        QCOMPARE(recorder.Messages().front().detail, relations + ".lock: cannot be made: Operation not permitted");
    QCOMPARE(contentOf(relations), relationsBefore);

    // The store changes only where the operation got through to it.
    const bool storeWritable = locked == "file";
    if (operation == "delete") {
        // A deletion that the lock or the relations file refused never reaches the store.
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
        QCOMPARE(fixture.StoredPair("CP277"), deletedPair);
        QCOMPARE(document->CodePageCount(), 3);
        QCOMPARE(document->CodePageNameAt(3), std::string("Gamma (277)"));
    } else if (storeWritable && operation == "save") {
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(edited));
    } else if (storeWritable && operation == "create") {
        // The new pair is stored before the code page is listed, and taken back when the
        // relations file does not take the code page: the same pairs as before.
        QCOMPARE(fixture.StoredPair("CP1"), std::optional<QByteArray>());
        for (int i = 0; i < static_cast<int>(kPages.size()); ++i)
            QCOMPARE(fixture.StoredPair(kPages[i].repository), std::optional<QByteArray>(FixtureInstallation::MakePair(i + 1)));
    } else {
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
        if (operation == "save")
            QVERIFY(document->IsModified());
    }
    if (operation == "create")
        QCOMPARE(document->CodePageCount(), 3);

    // Once the file can be written again, the next operation brings it in line with the document.
    guard.Release();
    recorder.Clear();
    if (operation == "save" && document->IsModified())
        QVERIFY(document->SaveTables());
    document->CreateCodePage({"Alpha (37)", "Later", 1252, 37});
    QCOMPARE(recorder.Ids(), std::vector<int>());
    const std::vector<std::string> names = namesOf(*document);
    document.reset();
    DropProfileCache(relations.c_str());
    document = StartDocument();
    QVERIFY(document);
    QCOMPARE(namesOf(*document), names);
    for (const auto& [name, pair] : openEach(*document))
        QVERIFY2(pair, name.c_str());
    QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(edited));
}

void TestBadInput::storeAtStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("reason");  // after "path: " in the message's detail
    // An empty store is a store without pairs: its code pages are not found.
    QTest::newRow("missing") << "missing" << res::IDS_TABLES_UNREADABLE << "no such file";
    QTest::newRow("empty") << "empty" << res::IDS_CODE_PAGE_NOT_FOUND << "";
    QTest::newRow("truncated") << "truncated" << res::IDS_TABLES_UNREADABLE << "database disk image is malformed";
    QTest::newRow("not a database") << "notdb" << res::IDS_TABLES_UNREADABLE << "file is not a database";
    QTest::newRow("another database") << "foreign" << res::IDS_TABLES_UNREADABLE
                                      << "an SQLite database that holds no tables store";
    QTest::newRow("another program's store") << "otherid" << res::IDS_TABLES_UNREADABLE
                                             << "an SQLite database of another program (application id 0x534C4951)";
    QTest::newRow("a newer version's store")
        << "newer" << res::IDS_TABLES_UNREADABLE
        << "a tables store of a newer version of Cartela (store version 2; this version knows 1)";
    QTest::newRow("a folder") << "folder" << res::IDS_TABLES_UNREADABLE << "a folder, not a regular file";
    // Nothing waits on them, nothing reads them as a store, nothing is made through the link.
    QTest::newRow("a FIFO") << "fifo" << res::IDS_TABLES_UNREADABLE << "a FIFO (named pipe), not a regular file";
    QTest::newRow("/dev/zero") << "devzero" << res::IDS_TABLES_UNREADABLE << "a character device, not a regular file";
    QTest::newRow("a link to nothing") << "dangling" << res::IDS_TABLES_UNREADABLE
                                       << "a symbolic link to a file that does not exist";
}

void TestBadInput::storeAtStart() {
    QFETCH(QString, kind);
    QFETCH(int, message);
    QFETCH(QString, reason);
    FixtureInstallation fixture;
    fixture.Install(kPages);
    damageStore(fixture, kind);
    const std::string tables = fixture.TablesPath();
    const auto storeBefore = contentOf(tables);

    // The code pages are listed from the relations file; none of them can be opened, and
    // the start says why: the store, by its path, and what is wrong with it.
    MessageRecorder recorder;
    auto document = StartDocument();
    QVERIFY(document);
    QCOMPARE(recorder.Ids(), std::vector<int>{message});
    if (!reason.isEmpty())
        QCOMPARE(QString::fromStdString(recorder.Messages()[0].detail), QString::fromStdString(tables) + ": " + reason);
    QCOMPARE(document->CurrentName(), std::string());
    QCOMPARE(document->CodePageCount(), 3);
    for (const auto& [name, pair] : openEach(*document))
        QVERIFY2(!pair, name.c_str());
    QCOMPARE(contentOf(tables), storeBefore);
    QCOMPARE(QFileInfo::exists(QString::fromStdString(tables)), kind != "missing" && kind != "dangling");

    // With nothing open there is nothing to save, and the store stays as it was.
    recorder.Clear();
    QVERIFY(!document->SaveTables());
    QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
    QCOMPARE(contentOf(tables), storeBefore);

    // A deletion reaches the store for writing: a missing or empty file becomes an empty
    // store; anything else is refused untouched. The relations file changes all the same.
    recorder.Clear();
    document->DeleteCodePage("Gamma (277)");
    QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_REMOVE_TABLES_FAILED});
    QCOMPARE(document->CodePageCount(), 2);
    if (kind == "missing" || kind == "empty")
        QVERIFY(storeOpensEmpty(tables));
    else
        QCOMPARE(contentOf(tables), storeBefore);
    struct stat st {};
    QCOMPARE(::lstat(tables.c_str(), &st) == 0 && S_ISFIFO(st.st_mode), kind == "fifo");
    QCOMPARE(::lstat(tables.c_str(), &st) == 0 && S_ISLNK(st.st_mode), kind == "devzero" || kind == "dangling");
    QVERIFY(!QFileInfo::exists(QString::fromStdString(tables + ".gone")));
}

void TestBadInput::storeDamagedWhileOpen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saves");
    // A missing or empty file is a new store: the save makes one holding its pair.
    QTest::newRow("missing") << "missing" << true;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("truncated") << "truncated" << false;
    QTest::newRow("not a database") << "notdb" << false;
    QTest::newRow("another database") << "foreign" << false;
    QTest::newRow("another program's store") << "otherid" << false;
    QTest::newRow("a newer version's store") << "newer" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("immutable") << "immutable" << false;
}

void TestBadInput::storeDamagedWhileOpen() {
    QFETCH(QString, kind);
    QFETCH(bool, saves);
    FixtureInstallation fixture;
    fixture.Install(kPages);
    const std::string tables = fixture.TablesPath();
    auto document = StartDocument();
    QVERIFY(document);
    document->SetShownEntry(0x10, 0xEE);
    const QByteArray edited = ShownPair(*document);

    const QByteArray good = *contentOf(tables);
    ImmutableGuard guard;
    if (kind == "immutable") {
        if (!guard.Set(tables))
            QSKIP("the immutable attribute cannot be set here");
    } else {
        damageStore(fixture, kind);
    }
    const auto storeBefore = contentOf(tables);

    MessageRecorder recorder;
    TakeMessageDetail();
    QCOMPARE(document->SaveTables(), saves);
    // The recorder takes the detail with the message it belongs to.
    const std::string detail = recorder.Messages().empty() ? std::string() : recorder.Messages().front().detail;
    if (saves) {
        QCOMPARE(recorder.Ids(), std::vector<int>());
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(edited));
        QVERIFY(!document->IsModified());
        return;
    }
    // Refused: the message names the file and what is wrong with it; the file and the
    // edited tables stay as they were.
    QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
    qInfo("detail: %s", detail.c_str());
    QVERIFY2(detail.find(tables) != std::string::npos, detail.c_str());
    QVERIFY2(detail.size() > tables.size() + 4, detail.c_str());
    QCOMPARE(contentOf(tables), storeBefore);
    QVERIFY(document->IsModified());
    QCOMPARE(ShownPair(*document), edited);

    // The store put right, the same save goes through and the other pairs are still there.
    guard.Release();
    if (kind == "folder")
        QVERIFY(QDir().rmdir(QString::fromStdString(tables)));
    if (kind != "immutable")
        writeBytes(tables, good);
    QVERIFY(document->SaveTables());
    QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(edited));
    QCOMPARE(fixture.StoredPair("CP273"), std::optional<QByteArray>(FixtureInstallation::MakePair(2)));
}

void TestBadInput::storeLockedLongerThanTheWait() {
    FixtureInstallation fixture;
    fixture.Install(kPages);
    const std::string tables = fixture.TablesPath();
    auto document = StartDocument();
    QVERIFY(document);
    document->SetShownEntry(0x20, 0x77);
    const QByteArray edited = ShownPair(*document);
    const auto storeBefore = contentOf(tables);

    QProcess holder;
    holder.start(CARTELA_LOCK_HOLDER, {QString::fromStdString(tables)});
    QVERIFY(holder.waitForStarted());
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    TablesStore::SetBusyTimeout(300);
    MessageRecorder recorder;
    TakeMessageDetail();
    QVERIFY(!document->SaveTables());
    // The recorder takes the detail with the message it belongs to.
    const std::string detail = recorder.Messages().empty() ? std::string() : recorder.Messages().front().detail;
    QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_SAVE_FAILED});
    QVERIFY2(detail.find("locked") != std::string::npos, detail.c_str());
    QVERIFY(document->IsModified());
    QCOMPARE(contentOf(tables), storeBefore);

    holder.write("done\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    recorder.Clear();
    QVERIFY(document->SaveTables());
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(edited));
}

void TestBadInput::storeLeftMidWriteByACrash() {
    FixtureInstallation fixture;
    fixture.Install(kPages);
    for (int i = 0; i < 200; ++i)
        fixture.StorePair("Filler" + std::to_string(i), FixtureInstallation::MakePair(i));

    // A write that spills into the database file before its commit; copied at that moment,
    // the store and its journal are what a crash there leaves.
    const std::string tables = fixture.TablesPath();
    const std::string copy = QFile::encodeName(fixture.Root() + "/install/crashed.db").toStdString();
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(tables.c_str(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; UPDATE store_values SET data = zeroblob(512);", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    QVERIFY(QFile::copy(QString::fromStdString(tables), QString::fromStdString(copy)));
    QVERIFY(QFile::copy(QString::fromStdString(tables + "-journal"), QString::fromStdString(copy + "-journal")));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QVERIFY(TablesStore::JournalMayHoldWrite(copy));
    fixture.WriteHive({{"Language", "ENG"}, {"XltTables", copy}, {"XltRelations", fixture.RelationsPath()}});

    // The next start rolls the cut-off write back and opens every code page as it was.
    MessageRecorder recorder;
    auto document = StartDocument();
    QVERIFY(document);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    auto opened = openEach(*document);
    for (size_t i = 0; i < kPages.size(); ++i)
        QCOMPARE(opened[kPages[i].displayName], std::optional<QByteArray>(FixtureInstallation::MakePair(int(i) + 1)));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(copy + "-journal")));
}

void TestBadInput::journalIsALink_data() {
    QTest::addColumn<QByteArray>("target");  // "<none>": the link leads nowhere
    QTest::addColumn<QString>("reason");     // after "journal: "; LINK stands for its target
    const QString link = "a symbolic link to LINK, not a journal left by an interrupted write; remove the link to open the store";
    QTest::newRow("to bytes that could pass for a journal") << QByteArray("\xd9\xd5\x05\xf9 not a journal", 18) << link;
    QTest::newRow("to an empty file") << QByteArray() << link;
    QTest::newRow("to nothing") << QByteArray("<none>") << "a symbolic link to a file that does not exist";
}

// SQLite makes the journal beside the store itself and never as a link: one planted there
// would be followed, read as a journal and written through. The start names it for what it is.
void TestBadInput::journalIsALink() {
    QFETCH(QByteArray, target);
    QFETCH(QString, reason);
    FixtureInstallation fixture;
    fixture.Install(kPages);
    const std::string tables = fixture.TablesPath();
    const std::string journal = tables + "-journal";
    const std::string elsewhere = QFile::encodeName(fixture.Root() + "/elsewhere").toStdString();
    QFile::remove(QString::fromStdString(journal));
    if (target != "<none>")
        writeBytes(elsewhere, target);
    QCOMPARE(::symlink(elsewhere.c_str(), journal.c_str()), 0);
    const auto storeBefore = contentOf(tables);

    {
        MessageRecorder recorder;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(recorder.Ids(), std::vector<int>{res::IDS_TABLES_UNREADABLE});
        QCOMPARE(QString::fromStdString(recorder.Messages()[0].detail),
                 QString::fromStdString(journal + ": ") + QString(reason).replace("LINK", QString::fromStdString(elsewhere)));
    }
    struct stat st {};
    QVERIFY(::lstat(journal.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    QCOMPARE(contentOf(elsewhere), target == "<none>" ? std::nullopt : std::optional<QByteArray>(target));
    QCOMPARE(contentOf(tables), storeBefore);

    // The link gone, the store opens.
    QVERIFY(QFile::remove(QString::fromStdString(journal)));
    MessageRecorder recorder;
    auto document = StartDocument();
    QVERIFY(document);
    QCOMPARE(recorder.Ids(), std::vector<int>());
    QCOMPARE(document->CurrentName(), kPages[0].displayName);
}

void TestBadInput::hive_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<int>>("messages");
    QTest::addColumn<bool>("starts");

    const QByteArray tables = "\"XltTables\"=\"@TABLES@\"\r\n";
    const QByteArray relations = "\"XltRelations\"=\"@RELATIONS@\"\r\n";
    const QByteArray language = "\"Language\"=\"ENG\"\r\n";
    const std::vector<int> tablesMissing = {res::IDS_TABLES_NOT_CONFIGURED};
    QTest::newRow("missing") << "missing" << QByteArray() << tablesMissing << false;
    QTest::newRow("a folder in its place") << "folder" << QByteArray() << tablesMissing << false;
    QTest::newRow("broken lines around good ones")
        << "text"
        << QByteArray::fromStdString(hiveText("\"Unterminated=\"x\r\n" + tables.toStdString() + "garbage line\r\n\"Blob\"=hex:zz,\\\r\n  \"XltTables\"=\"not this\"\r\n" +
                                              relations.toStdString() + "\"Count\"=dword:xyz\r\n" + language.toStdString() + "[broken key\r\n"))
        << std::vector<int>{} << true;
    QTest::newRow("broken tables line")
        << "text" << QByteArray::fromStdString(hiveText("\"XltTables\"=\"@TABLES@\r\n" + relations.toStdString() + language.toStdString()))
        << tablesMissing << false;
    QTest::newRow("no header") << "text"
                               << "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n" + tables + relations + language
                               << tablesMissing << false;
    QTest::newRow("binary") << "text" << QByteArray("\x00\x01\x02\xFF\xFE[\x00\"=", 9).repeated(64) << tablesMissing << false;
    QTest::newRow("language not a text")
        << "text" << QByteArray::fromStdString(hiveText(tables.toStdString() + relations.toStdString() + "\"Language\"=hex:45,4e,47\r\n"))
        << std::vector<int>{res::IDS_INTERFACE_LIBRARY_FAILED} << false;
}

void TestBadInput::hive() {
    QFETCH(QString, setup);
    QFETCH(QByteArray, text);
    QFETCH(std::vector<int>, messages);
    QFETCH(bool, starts);

    FixtureInstallation fixture;
    fixture.Install(kPages);
    const std::string hive = fixture.HivePath();
    QVERIFY(QFile::remove(QString::fromStdString(hive)));
    if (setup == "folder") {
        QVERIFY(QDir().mkdir(QString::fromStdString(hive)));
    } else if (setup == "text") {
        text.replace("@TABLES@", QByteArray::fromStdString(fixture.TablesPath()));
        text.replace("@RELATIONS@", QByteArray::fromStdString(fixture.RelationsPath()));
        writeBytes(hive, text);
    }
    const auto before = contentOf(hive);

    MessageRecorder recorder;
    auto document = StartDocument();
    QCOMPARE(bool(document), starts);
    QCOMPARE(recorder.Ids(), messages);
    if (starts)
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
    document.reset();
    QCOMPARE(contentOf(hive), before);
    QCOMPARE(QFileInfo(QString::fromStdString(hive)).isDir(), setup == "folder");
    QCOMPARE(QFileInfo::exists(QString::fromStdString(hive)), setup != "missing");
}

QTEST_GUILESS_MAIN(TestBadInput)
#include "test_bad_input.moc"
