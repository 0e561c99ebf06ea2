// The demo installation: its stored pairs against the reference pairs from ICU, the faulty
// page's documented faults, the round trips, the relations file that lists the pages, the
// store tool, and the built installation as the program's components see it.

#include "demo/demo_pages.h"
#include "ibind/ibind.h"
#include "ibind/tables_store.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "standards/character_names.h"
#include "standards/reference_pair.h"
#include "standards/table_differences.h"

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

const QString kDemoSource = QStringLiteral(CARTELA_DEMO_SOURCE_DIR);
const QString kStoreTool = QStringLiteral(CARTELA_DEMO_STORE_TOOL);

struct ShippedPage {
    const char* repository;
    const char* displayName;
    int codePageNumber;
    int baseCharSet;
    // Set for a page that must have at least one documented fault; the others must have none.
    bool faulty;
};

// The code pages the demo ships, in relations-file order.
const ShippedPage kPages[] = {
    {"CP037", "US English (37)", 37, 819, false},
    {"CP273", "German (273)", 273, 819, false},
    {"CP277", "Danish/Norwegian (277)", 277, 819, false},
    {"CP278", "Finnish/Swedish (278)", 278, 819, false},
    {"CP280", "Italian (280)", 280, 819, false},
    {"CP284", "Spanish (284)", 284, 819, false},
    {"CP285", "UK English (285)", 285, 819, false},
    {"CP297", "French (297)", 297, 819, false},
    {"CP500", "International (500)", 500, 819, false},
    {"CP871", "Icelandic (871)", 871, 819, false},
    {"CP1047", "Latin-1 Open Systems (1047)", 1047, 819, false},
    {"CP1140", "US English Euro (1140)", 1140, 1252, false},
    {"CP1141", "German Euro (1141)", 1141, 1252, false},
    {"CP1142", "Danish/Norwegian Euro (1142)", 1142, 1252, false},
    {"CP1143", "Finnish/Swedish Euro (1143)", 1143, 1252, false},
    {"CP1144", "Italian Euro (1144)", 1144, 1252, false},
    {"CP1145", "Spanish Euro (1145)", 1145, 1252, false},
    {"CP1146", "UK English Euro (1146)", 1146, 1252, false},
    {"CP1147", "French Euro (1147)", 1147, 1252, false},
    {"CP1148", "International Euro (1148)", 1148, 1252, false},
    {"CPFAULT", "Round-trip faults (37)", 37, 819, true},
};
using standards::TablePair;

const QString kFaultsFile = kDemoSource + "/faulty-page.txt";

// Upper-case hex with at least two digits: 10 gives 0A, and pair positions above 255 take three,
// so 321 gives 141.
QString hex(int code) { return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(); }

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Returns the fallback for a missing section or key, which is how callers tell missing from
// present. The buffer takes 259 characters and the ending zero; a longer value is cut.
std::string relationsValue(const std::string& path, const std::string& section, const char* key,
                           const char* fallback) {
    char buffer[260] = {};
    GetPrivateProfileStringA(section.c_str(), key, fallback, buffer, sizeof buffer, path.c_str());
    return buffer;
}

/// Points the settings folders and the current folder at an installation for one test.
class InstallationScope {
public:
    // The old settings are saved before the body replaces them. A constructor cannot return
    // whether the folder was entered, so the test has to ask entered() before it loads anything by
    // a relative path.
    InstallationScope(const QString& installation, const QString& home, const QString& machine)
        : m_oldHome(qgetenv("XDG_CONFIG_HOME")), m_oldDirs(qgetenv("XDG_CONFIG_DIRS")),
          m_oldCurrent(QDir::currentPath()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machine));
        m_entered = QDir::setCurrent(installation);
        IBind_Unload();
    }
    // Unloads and flushes the profile cache while the installation's settings still apply, then
    // puts back folder and variables. This also runs when a failed QVERIFY returns early from the
    // test.
    ~InstallationScope() {
        IBind_Unload();
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
        QDir::setCurrent(m_oldCurrent);
        qputenv("XDG_CONFIG_HOME", m_oldHome);
        qputenv("XDG_CONFIG_DIRS", m_oldDirs);
    }
    InstallationScope(const InstallationScope&) = delete;
    InstallationScope& operator=(const InstallationScope&) = delete;
    bool entered() const { return m_entered; }

private:
    QByteArray m_oldHome;
    QByteArray m_oldDirs;
    QString m_oldCurrent;
    bool m_entered = false;
};

/// The pairs a store holds under the given repository names, empty for missing values;
/// read without writing to the store.
std::map<std::string, QByteArray> storedPairs(const std::string& storePath,
                                              const std::vector<std::string>& repositories,
                                              QString& error) {
    std::map<std::string, QByteArray> pairs;
    std::string openError;
    const auto store = TablesStore::Open(storePath, TablesStore::Access::ReadOnly, openError);
    // On a failed open the map stays empty, so callers must check error before they use at(),
    // which throws for a missing key.
    if (!store) {
        error = QString::fromStdString(openError);
        return pairs;
    }
    for (const std::string& repository : repositories) {
        // Larger than a pair, so that a value longer than 512 bytes shows as a wrong size in the
        // tests instead of passing as a cut one. The copy below is capped at the buffer in case
        // the reported size exceeds it.
        unsigned char data[600];
        const int size = store->QueryValue(kCodePageStoreKey, repository.c_str(), data, sizeof data);
        pairs[repository] = size < 0 ? QByteArray()
                                     : QByteArray(reinterpret_cast<const char*>(data),
                                                  std::min<int>(size, sizeof data));
    }
    return pairs;
}

/// The number that the pragma (application_id, user_version) reads in the store's header.
qint64 headerValue(const std::string& storePath, const char* pragma) {
    // The result stays -1 unless opening, preparing and stepping all succeed. Opening read-only
    // also keeps SQLite from creating a missing file.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    const std::string sql = std::string("PRAGMA ") + pragma;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    // Both calls run on the failure paths too: SQLite accepts null here, and a handle from a
    // failed open still has to be closed. The statement goes first, because sqlite3_close refuses
    // a connection with unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

QByteArray bytes(const TablePair& pair) {
    return QByteArray(reinterpret_cast<const char*>(pair.data()), pair.size());
}

/// The reference pair of a code page, built here from ICU as the program builds it.
TablePair referenceOf(int codePageNumber, int baseCharSet) {
    const standards::ReferenceResult result = standards::CodePageReferencePair(codePageNumber, baseCharSet);
    return result.reference ? result.reference->pair : TablePair{};
}

// Positions 0 to 255 are the EBCDIC to ANSI table, 256 to 511 the ANSI to EBCDIC one. A shorter
// value is filled up with zeros and a longer one is cut, so a test that cares about the length
// must check it on the stored bytes.
TablePair pairOf(const QByteArray& stored) {
    TablePair pair{};
    std::copy_n(stored.constData(), std::min<qsizetype>(stored.size(), 512), pair.begin());
    return pair;
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

/// Runs the store tool; empty when it succeeded, otherwise what it said.
QString runStoreTool(const QString& installation, const QString& hive, const QString& relations,
                     const QString& faults = QString()) {
    QProcess tool;
    QStringList arguments{"--installation", installation, "--hive", hive, "--relations", relations};
    if (!faults.isEmpty())
        arguments << "--faults" << faults;
    tool.start(kStoreTool, arguments);
    // This is also false when the tool could not be started, so a missing program gives the same
    // message as one still running after 60 seconds. A crash is caught by the exit status below,
    // since the exit code has a meaning after a normal exit only.
    if (!tool.waitForFinished(60000))
        return QStringLiteral("the store tool did not finish");
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return QString();
    const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
    return message.isEmpty() ? QStringLiteral("the store tool failed silently") : message;
}

} // namespace

using EntryList = std::vector<std::array<int, 2>>;
// QtTest passes data columns through the meta-type system, which must know the type. The alias is
// needed because the comma in the array's template arguments would split the macro's argument.
Q_DECLARE_METATYPE(EntryList)

class TestDemoTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void storedPairsAreTheirReferences_data();
    void storedPairsAreTheirReferences();
    void faultyPageDiffersExactlyByItsDocumentedFaults();
    void pairsRoundTrip_data();
    void pairsRoundTrip();
    void nationalPagesAgreeWithTheirEuroVariants_data();
    void nationalPagesAgreeWithTheirEuroVariants();

    void relationsListEveryPage();
    void relationsKeepTheLayoutCreationRelies();

    void faultsReaderRefusesBrokenLines_data();
    void faultsReaderRefusesBrokenLines();
    void storeToolFillsStoreAndHive();
    void storeToolChangesNothingOnABrokenSource_data();
    void storeToolChangesNothingOnABrokenSource();

    void shippedInstallationListsEveryPage();

private:
    /// The shipped sources made into an installation by the store tool, as the build does;
    /// made afresh so that edits saved in the build's demo installation do not count.
    QTemporaryDir m_dir;
    // Stored bytes by repository name, filled in initTestCase and just read by the tests, so their
    // order does not matter.
    std::map<std::string, QByteArray> m_stored;
    std::vector<DemoFault> m_faults;
};

// QtTest runs this once before the other slots and skips them if it fails, so they can rely on
// m_faults and m_stored being filled. The store tool gets the same faults file that is parsed
// here.
void TestDemoTables::initTestCase() {
    std::string error;
    QVERIFY2(ReadDemoFaults(localPath(kFaultsFile), m_faults, error), error.c_str());

    const QString installation = m_dir.filePath("installation");
    QVERIFY(QDir().mkpath(installation) && QDir().mkpath(m_dir.filePath("machine")));
    // The hive names relations.ini inside the installation, so a copy has to lie there even though
    // the tool reads the source file. cartela.ini is loaded from the same folder in
    // shippedInstallationListsEveryPage.
    for (const char* file : {"relations.ini", "cartela.ini"})
        QVERIFY(QFile::copy(kDemoSource + "/" + file, installation + "/" + file));
    const QString failure = runStoreTool(installation, m_dir.filePath("home/tavex/registry.reg"),
                                         kDemoSource + "/relations.ini", kFaultsFile);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    std::vector<std::string> repositories;
    for (const ShippedPage& p : kPages)
        repositories.push_back(p.repository);
    QString storeError;
    m_stored = storedPairs(localPath(installation + "/tables.db"), repositories, storeError);
    QVERIFY2(storeError.isEmpty(), qPrintable(storeError));
}

// One row per page, carrying its index in kPages and named after its repository;
// pairsRoundTrip_data uses the same rows.
void TestDemoTables::storedPairsAreTheirReferences_data() {
    QTest::addColumn<int>("page");
    for (int i = 0; i < int(std::size(kPages)); ++i)
        QTest::newRow(kPages[i].repository) << i;
}

// Every page holds the reference pair of its number and base character set byte for byte;
// the faulty page holds it with exactly its documented faults.
void TestDemoTables::storedPairsAreTheirReferences() {
    QFETCH(int, page);
    const ShippedPage& p = kPages[page];
    const QByteArray& stored = m_stored.at(p.repository);
    // The size comes first because the loop below reads 512 bytes without looking at the length.
    QCOMPARE(stored.size(), 512);
    TablePair expected = referenceOf(p.codePageNumber, p.baseCharSet);
    int faults = 0;
    for (const DemoFault& f : m_faults) {
        if (f.repository != p.repository)
            continue;
        // The fault replaces the reference's entry in the expected pair: ANSI 41 with entry C2
        // changes position 256 + 41 hex, where the reference for page 37 holds C1.
        expected[standards::PairIndex(f.direction, f.code)] = static_cast<unsigned char>(f.entry);
        ++faults;
    }
    // Fails in both directions: for a fault documented on a page that should have none, and for
    // the faulty page when no fault is left.
    QCOMPARE(faults > 0, p.faulty);
    for (int i = 0; i < 512; ++i)
        QVERIFY2(static_cast<unsigned char>(stored[i]) == expected[i],
                 qPrintable(QStringLiteral("%1 byte %2: %3, expected %4")
                                .arg(p.repository, hex(i), hex(static_cast<unsigned char>(stored[i])),
                                     hex(expected[i]))));
}

// The differences from the reference, as the program lists them, are the documented faults.
void TestDemoTables::faultyPageDiffersExactlyByItsDocumentedFaults() {
    const TablePair reference = referenceOf(37, 819);
    const std::vector<standards::TableDifference> differences =
        standards::ListDifferences(pairOf(m_stored.at("CPFAULT")), reference);
    std::vector<standards::TableDifference> documented;
    for (const DemoFault& f : m_faults) {
        QCOMPARE(f.repository, std::string("CPFAULT"));
        documented.push_back({f.direction, static_cast<unsigned char>(f.code), static_cast<unsigned char>(f.entry),
                              reference[standards::PairIndex(f.direction, f.code)]});
    }
    QCOMPARE(documented.size(), std::size_t(4));
    // The faults file may list its lines in another order, while the two lists are compared
    // element by element. Sorting by pair position puts EBCDIC to ANSI entries before ANSI to
    // EBCDIC ones, and orders each group by code.
    std::sort(documented.begin(), documented.end(), [](const auto& a, const auto& b) {
        return standards::PairIndex(a.direction, a.code) < standards::PairIndex(b.direction, b.code);
    });
    QVERIFY(differences == documented);
    // 'A' points at 'B', as the file says.
    const auto first = std::find_if(differences.begin(), differences.end(), [](const auto& d) { return d.code == 0x41; });
    // The search goes by code alone and takes the first match in pair order, so it relies on there
    // being no EBCDIC to ANSI difference at 41. In EBCDIC, C1 is the letter A and C2 the letter B.
    QVERIFY(first != differences.end());
    QCOMPARE(int(first->entry), 0xC2);
    QCOMPARE(int(first->referenceEntry), 0xC1);
}

void TestDemoTables::pairsRoundTrip_data() { storedPairsAreTheirReferences_data(); }

// The codes whose translation does not come back, in both directions: none but the faulty
// page's documented ones.
void TestDemoTables::pairsRoundTrip() {
    QFETCH(int, page);
    const ShippedPage& p = kPages[page];
    const TablePair pair = pairOf(m_stored.at(p.repository));
    const TablePair reference = referenceOf(p.codePageNumber, p.baseCharSet);
    std::set<int> failingEbcdic, failingAnsi;
    for (int code = 0; code < 256; ++code) {
        // A code goes through one table and its result through the other. With the ANSI 41 entry
        // changed from C1 to C2, EBCDIC C1 gives 41 and comes back as C2, while ANSI 41 gives C2
        // and comes back as 42. One wrong entry thus makes a code fail on both sides.
        if (pair[256 + pair[code]] != code)
            failingEbcdic.insert(code);
        if (pair[pair[256 + code]] != code)
            failingAnsi.insert(code);
    }
    std::set<int> expectedEbcdic, expectedAnsi;
    for (const DemoFault& f : m_faults) {
        // Expectations are added for faults in the ANSI to EBCDIC table alone; a shipped fault in
        // the other table would need its own expected codes here.
        if (f.repository != p.repository || f.direction != standards::TableDirection::AnsiToEbcdic)
            continue;
        // The reference gives the EBCDIC code whose own entry still leads to the faulty ANSI code:
        // for 41 that is C1.
        expectedEbcdic.insert(reference[256 + f.code]);
        expectedAnsi.insert(f.code);
    }
    QCOMPARE(failingEbcdic, expectedEbcdic);
    QCOMPARE(failingAnsi, expectedAnsi);
}

void TestDemoTables::nationalPagesAgreeWithTheirEuroVariants_data() {
    QTest::addColumn<QString>("national");
    QTest::addColumn<int>("euro");
    QTest::addColumn<int>("euroPosition");
    // An element is an EBCDIC code and the ISO-8859-1 byte the national page must hold there, such
    // as 71 with 5C, the backslash.
    QTest::addColumn<EntryList>("entries");
    // EBCDIC -> ANSI entries that an older table of the same page had swapped.
    QTest::newRow("Finnish/Swedish 278, 1143")
        << "CP278" << 1143 << 0x5A << EntryList{{0x71, 0x5C}, {0xE0, 0xC9}};
    QTest::newRow("Icelandic 871, 1149")
        << "CP871" << 1149 << 0x9F << EntryList{{0x4A, 0xDE}, {0xC0, 0xFE}};
}

// The stored national page and ICU's euro variant of the same page against 1252, each read
// through its own base character set, give the same character for every EBCDIC code but the one where the euro
// sign replaced the currency sign, and where the euro page's C1 controls have no place in
// 1252 and were paired among the leftovers.
void TestDemoTables::nationalPagesAgreeWithTheirEuroVariants() {
    QFETCH(QString, national);
    QFETCH(int, euro);
    QFETCH(int, euroPosition);
    QFETCH(EntryList, entries);
    const TablePair nationalPair = pairOf(m_stored.at(national.toStdString()));
    const TablePair euroPair = referenceOf(euro, 1252);
    const auto latin1 = standards::SingleByteCharacters("ISO-8859-1");
    const auto windows = standards::SingleByteCharacters("windows-1252");
    QVERIFY(latin1 && windows);
    int compared = 0;
    for (int e = 0; e < 256; ++e) {
        // The bytes cannot be compared directly, because the two pages target different character
        // sets. At 5A page 278 holds byte A4, the currency sign, and page 1143 holds byte 80,
        // which windows-1252 reads as the euro sign U+20AC.
        const char32_t nationalCharacter = (*latin1)[nationalPair[e]];
        const char32_t euroCharacter = (*windows)[euroPair[e]];
        if (e == euroPosition) {
            QCOMPARE(uint(nationalCharacter), 0xA4u);
            QCOMPARE(uint(euroCharacter), 0x20ACu);
            continue;
        }
        // A C1 control of the national page whose euro twin sits on a leftover 1252 byte.
        if (nationalCharacter >= 0x80 && nationalCharacter < 0xA0 && euroCharacter != nationalCharacter)
            continue;
        QVERIFY2(nationalCharacter == euroCharacter,
                 qPrintable(QStringLiteral("EBCDIC %1: %2 against %3").arg(hex(e), national).arg(euro)));
        ++compared;
    }
    // Guards against a test that passes by skipping. One code is the euro position, and at most 27
    // C1 controls can lack a place, since windows-1252 gives 27 of the 32 bytes from 80 to 9F to
    // printable characters. At least 228 codes must therefore have been compared.
    QVERIFY(compared >= 256 - 1 - 27);
    for (const auto& [code, entry] : entries)
        QCOMPARE(hex(nationalPair[code]), hex(entry));
}

// Read the way the program reads it: the count runs up to the first section without a
// "Repository" key.
void TestDemoTables::relationsListEveryPage() {
    const std::string path = QFile::encodeName(kDemoSource + "/relations.ini").toStdString();
    // Drops what the profile functions may have cached, so the file is read as it stands on disk.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    int count = 0;
    // Asks for CodePage.1, CodePage.2 and so on; with the 21 pages of kPages it stops at
    // CodePage.22. A gap in the numbers ends the count early, and the comparison below then fails.
    while (relationsValue(path, "CodePage." + std::to_string(count + 1), "Repository", "NoMore") !=
           "NoMore")
        ++count;
    QCOMPARE(count, int(std::size(kPages)));
    for (int n = 1; n <= count; ++n) {
        const ShippedPage& p = kPages[n - 1];
        const std::string section = "CodePage." + std::to_string(n);
        const std::string name = relationsValue(path, "CodePage", std::to_string(n).c_str(), "Error");
        const std::string number = relationsValue(path, section, "CodePageNumber", "NoMore");
        QCOMPARE(relationsValue(path, section, "Repository", "NoMore"), std::string(p.repository));
        QCOMPARE(name, std::string(p.displayName));
        QCOMPARE(number, std::to_string(p.codePageNumber));
        // The display name must end in its own code page number: for 37 the suffix has five
        // characters, and US English (37) leaves ten before it. The size test keeps the start
        // position from wrapping below zero.
        const std::string suffix = " (" + number + ")";
        QVERIFY2(name.size() > suffix.size() && name.compare(name.size() - suffix.size(),
                                                             suffix.size(), suffix) == 0,
                 name.c_str());
        QCOMPARE(relationsValue(path, section, "BaseCharSet", "NoMore"), std::to_string(p.baseCharSet));
        QCOMPARE(relationsValue(path, section, "IND$FILEName", ""), std::string("IND$File"));
        QCOMPARE(relationsValue(path, section, "IND$FILEDefault", ""), std::string("53"));
    }
}
// Creating a code page inserts the next header five lines below the last one, behind one
// empty line, in a file of CR LF lines.
void TestDemoTables::relationsKeepTheLayoutCreationRelies() {
    QFile file(kDemoSource + "/relations.ini");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.endsWith("\r\n"));
    // Together the two comparisons mean that no LF stands without a CR before it and no CR without
    // an LF after it.
    QCOMPARE(text.count("\n"), text.count("\r\n"));
    QCOMPARE(text.count("\r"), text.count("\r\n"));
    // The split leaves an empty last element behind the final LF and a CR at the end of the other
    // lines; both are taken off here.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);

    const int pages = int(std::size(kPages));
    // value() gives an empty line past the end, so a short file fails a check instead of reading
    // out of range.
    QCOMPARE(lines.value(0), QByteArray("[CodePage]"));
    for (int n = 1; n <= pages; ++n)
        QVERIFY2(lines.value(n).startsWith(QByteArray::number(n) + "=\""), lines.value(n).constData());
    int at = pages + 1;
    const QList<QByteArray> keys = {"Repository=", "BaseCharSet=", "CodePageNumber=",
                                    "IND$FILEName=", "IND$FILEDefault="};
    for (int n = 1; n <= pages; ++n) {
        QCOMPARE(lines.value(at++), QByteArray());
        QCOMPARE(lines.value(at++), "[CodePage." + QByteArray::number(n) + "]");
        for (const QByteArray& key : keys)
            QVERIFY2(lines.value(at++).startsWith(key), qPrintable(QStringLiteral("[CodePage.%1] line %2")
                                                                       .arg(n).arg(at)));
    }
    // Nothing may follow the last key line, not even an empty line: with 21 pages the file ends
    // after 22 + 21 * 7 = 169 lines.
    QCOMPARE(at, lines.size());
}

void TestDemoTables::faultsReaderRefusesBrokenLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("unknown table") << QByteArray("# faults\nCPFAULT UTF8 41 C2\n") << "line 2: \"UTF8\"";
    QTest::newRow("not hex") << QByteArray("CPFAULT ANSI 4G C2\n") << "line 1: the code";
    QTest::newRow("too long") << QByteArray("CPFAULT ANSI 41 C20\n") << "line 1: the code";
    QTest::newRow("missing entry") << QByteArray("\nCPFAULT ANSI 41\n") << "line 2: the code";
    QTest::newRow("extra field") << QByteArray("CPFAULT ANSI 41 C2 C3 # comment\n") << "line 1: \"C3\"";
}

void TestDemoTables::faultsReaderRefusesBrokenLines() {
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.txt");
    writeText(path, text);
    // Starts with one element, so that a refusal which cleared or filled the list would show in
    // its size.
    std::vector<DemoFault> faults(1);
    std::string error;
    QVERIFY(!ReadDemoFaults(localPath(path), faults, error));
    QVERIFY2(QString::fromStdString(error).contains(where), error.c_str());
    QVERIFY2(QString::fromStdString(error).contains("broken.txt"), error.c_str());
    QCOMPARE(faults.size(), std::size_t(1));

    std::string missing;
    QVERIFY(!ReadDemoFaults(localPath(dir.filePath("none.txt")), faults, missing));
    QVERIFY2(QString::fromStdString(missing).contains("none.txt"), missing.c_str());
}

// The tool stores each listed page under its repository name and keeps values it was not
// given, such as a code page made in the demo.
void TestDemoTables::storeToolFillsStoreAndHive() {
    QTemporaryDir dir;
    const QString installation = dir.filePath("installation");
    QVERIFY(QDir().mkpath(installation));
    const QString hive = dir.filePath("home/tavex/registry.reg");
    const std::string store = localPath(installation + "/tables.db");
    const QString relations = dir.filePath("relations.ini");

    // The first run stores CPMADE; the second gets a file that no longer lists it, so finding
    // CPMADE at the end shows that earlier values stay.
    writeText(relations, "[CodePage]\r\n1=\"Made (500)\"\r\n\r\n[CodePage.1]\r\nRepository=CPMADE\r\n"
                         "BaseCharSet=819\r\nCodePageNumber=500\r\n");
    QString failure = runStoreTool(installation, hive, relations);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    writeText(relations, "[CodePage]\r\n1=\"A (37)\"\r\n2=\"B (1140)\"\r\n\r\n[CodePage.1]\r\n"
                         "Repository=CPA\r\nBaseCharSet=819\r\nCodePageNumber=37\r\n\r\n[CodePage.2]\r\n"
                         "Repository=CPB\r\nBaseCharSet=1252\r\nCodePageNumber=1140\r\n");
    writeText(dir.filePath("faults.txt"), "CPB EBCDIC C1 42\n");
    failure = runStoreTool(installation, hive, relations, dir.filePath("faults.txt"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QString error;
    const auto pairs = storedPairs(store, {"CPA", "CPB", "CPMADE", "CP273"}, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pairs.at("CPA"), bytes(referenceOf(37, 819)));
    TablePair faulty = referenceOf(1140, 1252);
    faulty[0xC1] = 0x42;
    QCOMPARE(pairs.at("CPB"), bytes(faulty));
    QCOMPARE(pairs.at("CPMADE"), bytes(referenceOf(500, 819)));
    // CP273 was listed in neither run, so it must be missing: the tool stores no page it was not
    // given.
    QCOMPARE(pairs.at("CP273"), QByteArray());
    // The store the build ships, and so every first start's copy, is of today's version.
    QCOMPARE(headerValue(store, "application_id"), qint64(TablesStore::kApplicationId));
    QCOMPARE(headerValue(store, "user_version"), qint64(TablesStore::kStoreVersion));

    QFile hiveFile(hive);
    QVERIFY(hiveFile.open(QIODevice::ReadOnly));
    const QByteArray hiveText = hiveFile.readAll();
    QVERIFY2(hiveText.contains("\"Language\"=\"ENG\""), hiveText.constData());
    QVERIFY2(hiveText.contains("\"XltTables\"=\"" + QFile::encodeName(installation) + "/tables.db\""),
             hiveText.constData());
    // The hive names relations.ini in the installation, not the file given as --relations, which
    // lies one folder up in this test.
    QVERIFY2(hiveText.contains("\"XltRelations\"=\"" + QFile::encodeName(installation) +
                               "/relations.ini\""),
             hiveText.constData());
}

void TestDemoTables::storeToolChangesNothingOnABrokenSource_data() {
    QTest::addColumn<QByteArray>("relations");
    QTest::addColumn<QByteArray>("faults");
    QTest::addColumn<QString>("message");
    // A valid section put in front of a broken one shows that a good page ahead of an error is not
    // stored either.
    const QByteArray good = "[CodePage.1]\nRepository=CPA\nBaseCharSet=819\nCodePageNumber=37\n";
    QTest::newRow("no ICU converter")
        << good + "[CodePage.2]\nRepository=CPX\nBaseCharSet=819\nCodePageNumber=9999\n" << QByteArray()
        << "[CodePage.2] CPX: ICU has no EBCDIC converter ibm-9999";
    QTest::newRow("no number") << good + "[CodePage.2]\nRepository=CPX\nBaseCharSet=819\n" << QByteArray()
                               << "[CodePage.2] CPX: CodePageNumber and BaseCharSet must be numbers";
    QTest::newRow("no page") << QByteArray("[CodePage]\n") << QByteArray() << "no code page is listed";
    QTest::newRow("fault on an unlisted page") << good << QByteArray("CPZ ANSI 41 C2\n")
                                               << "CPZ: a fault names a code page";
    // ANSI 41 already gives C1 in the reference for page 37, so this line documents a fault that
    // changes no entry.
    QTest::newRow("fault that changes nothing") << good << QByteArray("CPA ANSI 41 C1\n")
                                                << "CPA: the fault at 41 is the reference's own entry";
    QTest::newRow("broken fault line") << good << QByteArray("CPA ANSI\n") << "faults.txt line 1";
}

// Every pair is built before the store is opened: a broken source leaves no store and no hive.
void TestDemoTables::storeToolChangesNothingOnABrokenSource() {
    QFETCH(QByteArray, relations);
    QFETCH(QByteArray, faults);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString installation = dir.filePath("installation");
    QVERIFY(QDir().mkpath(installation));
    writeText(dir.filePath("relations.ini"), relations);
    writeText(dir.filePath("faults.txt"), faults);
    const QString hive = dir.filePath("home/tavex/registry.reg");

    const QString said = runStoreTool(installation, hive, dir.filePath("relations.ini"), dir.filePath("faults.txt"));
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY(!QFile::exists(installation + "/tables.db"));
    QVERIFY(!QFile::exists(hive));
}

// As the code-page component enumerates the installation through the hive: every page under
// its display name with its stored pair, then a text that is no display name.
void TestDemoTables::shippedInstallationListsEveryPage() {
    const QString installation = m_dir.filePath("installation");
    // Takes the home folder in which initTestCase had the hive written and a machine folder left
    // empty, so the settings come from that one hive.
    InstallationScope scope(installation, m_dir.filePath("home"), m_dir.filePath("machine"));
    QVERIFY2(scope.entered(), qPrintable(installation));
    IBind_SetApplicationName("Orrin");
    IBind_SetLanguageSuffix("ENG");
    QVERIFY(IBind_LoadInterface(".\\cartela.ini") != 0);
    auto* codePages = dynamic_cast<CXltCodePage*>(Bind_QueryInterface("CXltCodePage"));
    QVERIFY(codePages);

    std::set<std::string> displayNames;
    for (const ShippedPage& p : kPages)
        displayNames.insert(p.displayName);
    std::map<std::string, QByteArray> listed;
    std::string name;
    codePages->Rewind();
    codePages->BeginNames(name);
    // One turn more than there are pages, to read the text that follows the last one. The bound
    // also ends the loop if the enumeration should not stop by itself.
    for (std::size_t i = 0; i <= std::size(kPages); ++i) {
        name.clear();
        codePages->EntryName(name);
        // A repeated name ends the loop as well; name then still holds a display name, and the
        // check after the loop fails.
        if (!displayNames.count(name) || listed.count(name))
            break;
        unsigned char pair[512];
        codePages->EntryTables(pair);
        listed[name] = QByteArray(reinterpret_cast<const char*>(pair), sizeof pair);
        codePages->NextEntry();
    }
    // Released before the checks, because a failing QCOMPARE or QVERIFY2 returns from the function
    // at once.
    Bind_ReleaseInterface(codePages, codePages->ReleaseToken());

    QCOMPARE(listed.size(), std::size(kPages));
    QVERIFY2(!name.empty() && !displayNames.count(name), name.c_str());
    for (const ShippedPage& p : kPages) {
        const auto found = listed.find(p.displayName);
        QVERIFY2(found != listed.end(), p.displayName);
        QVERIFY2(found->second == m_stored.at(p.repository), p.displayName);
    }
}

QTEST_GUILESS_MAIN(TestDemoTables)
#include "test_demo_tables.moc"
