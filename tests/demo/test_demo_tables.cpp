// The demo installation: its shipped table pairs against the system's iconv, their round
// trips, the relations file that lists them, the store tool, and the built installation as
// the program's components see it.

#include "demo/hex_table_file.h"
#include "ibind/ibind.h"
#include "ibind/tables_store.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kDemoSource = QStringLiteral(CARTELA_DEMO_SOURCE_DIR);
const QString kStoreTool = QStringLiteral(CARTELA_DEMO_STORE_TOOL);

struct ShippedPage {
    const char* repository;
    const char* displayName;
    int codePageNumber;
    int baseCharSet;
    const char* ebcdicCharset;
    const char* ansiCharset;
    bool faulty;
};

// The code pages the demo ships, in relations-file order.
const ShippedPage kPages[] = {
    {"CP037", "US English (37)", 37, 819, "IBM037", "ISO-8859-1", false},
    {"CP273", "German (273)", 273, 819, "IBM273", "ISO-8859-1", false},
    {"CP277", "Danish/Norwegian (277)", 277, 819, "IBM277", "ISO-8859-1", false},
    {"CP278", "Finnish/Swedish (278)", 278, 819, "IBM278", "ISO-8859-1", false},
    {"CP280", "Italian (280)", 280, 819, "IBM280", "ISO-8859-1", false},
    {"CP284", "Spanish (284)", 284, 819, "IBM284", "ISO-8859-1", false},
    {"CP285", "UK English (285)", 285, 819, "IBM285", "ISO-8859-1", false},
    {"CP297", "French (297)", 297, 819, "IBM297", "ISO-8859-1", false},
    {"CP500", "International (500)", 500, 819, "IBM500", "ISO-8859-1", false},
    {"CP871", "Icelandic (871)", 871, 819, "IBM871", "ISO-8859-1", false},
    {"CP1047", "Latin-1 Open Systems (1047)", 1047, 819, "IBM1047", "ISO-8859-1", false},
    {"CP1140", "US English Euro (1140)", 1140, 1252, "IBM1140", "CP1252", false},
    {"CP1141", "German Euro (1141)", 1141, 1252, "IBM1141", "CP1252", false},
    {"CP1142", "Danish/Norwegian Euro (1142)", 1142, 1252, "IBM1142", "CP1252", false},
    {"CP1143", "Finnish/Swedish Euro (1143)", 1143, 1252, "IBM1143", "CP1252", false},
    {"CP1144", "Italian Euro (1144)", 1144, 1252, "IBM1144", "CP1252", false},
    {"CP1145", "Spanish Euro (1145)", 1145, 1252, "IBM1145", "CP1252", false},
    {"CP1146", "UK English Euro (1146)", 1146, 1252, "IBM1146", "CP1252", false},
    {"CP1147", "French Euro (1147)", 1147, 1252, "IBM1147", "CP1252", false},
    {"CP1148", "International Euro (1148)", 1148, 1252, "IBM1148", "CP1252", false},
    {"CPFAULT", "Round-trip faults (37)", 37, 819, "IBM037", "ISO-8859-1", true},
};
constexpr const char* kFaultBase = "CP037";

/// A deliberate fault of the faulty page, as its header records it.
struct RecordedFault {
    int ansi;
    int ebcdic;       // what the ANSI -> EBCDIC table holds
    int iconvEbcdic;  // what iconv gives
};

std::vector<RecordedFault> recordedFaults(const HexTablePair& tables) {
    std::vector<RecordedFault> faults;
    for (const std::string& comment : tables.comments) {
        unsigned ansi = 0, ebcdic = 0, iconvEbcdic = 0;
        if (std::sscanf(comment.c_str(), "fault: ANSI %x -> EBCDIC %x, iconv gives %x", &ansi,
                        &ebcdic, &iconvEbcdic) == 3 &&
            ansi < 256 && ebcdic < 256 && iconvEbcdic < 256)
            faults.push_back({int(ansi), int(ebcdic), int(iconvEbcdic)});
    }
    return faults;
}

/// One iconv(3) conversion descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    /// The single byte iconv makes of `code`, or nothing when it cannot convert it.
    std::optional<int> convert(int code) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {static_cast<char>(code)};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            sizeof out - outLeft != 1)
            return std::nullopt;
        return static_cast<unsigned char>(out[0]);
    }

private:
    iconv_t m_cd;
};

QString hex(int code) { return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(); }

std::string tablePath(const std::string& repository) {
    return QFile::encodeName(kDemoSource + "/tables/" + QString::fromStdString(repository) + ".hex")
        .toStdString();
}

std::string relationsValue(const std::string& path, const std::string& section, const char* key,
                           const char* fallback) {
    char buffer[260] = {};
    GetPrivateProfileStringA(section.c_str(), key, fallback, buffer, sizeof buffer, path.c_str());
    return buffer;
}

/// Points the settings folders and the current folder at an installation for one test.
class InstallationScope {
public:
    InstallationScope(const QString& installation, const QString& home, const QString& machine)
        : m_oldHome(qgetenv("XDG_CONFIG_HOME")), m_oldDirs(qgetenv("XDG_CONFIG_DIRS")),
          m_oldCurrent(QDir::currentPath()) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(machine));
        m_entered = QDir::setCurrent(installation);
        IBind_Unload();
    }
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
    if (!store) {
        error = QString::fromStdString(openError);
        return pairs;
    }
    for (const std::string& repository : repositories) {
        unsigned char data[600];
        const int size = store->QueryValue(kCodePageStoreKey, repository.c_str(), data, sizeof data);
        pairs[repository] = size < 0 ? QByteArray()
                                     : QByteArray(reinterpret_cast<const char*>(data),
                                                  std::min<int>(size, sizeof data));
    }
    return pairs;
}

QByteArray bytes(const HexTablePair& tables) {
    return QByteArray(reinterpret_cast<const char*>(tables.pair.data()), tables.pair.size());
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(text);
}

/// Runs the store tool; empty when it succeeded, otherwise what it said.
QString runStoreTool(const QString& installation, const QString& hive, const QStringList& files) {
    QProcess tool;
    tool.start(kStoreTool, QStringList{"--installation", installation, "--hive", hive} + files);
    if (!tool.waitForFinished(60000))
        return QStringLiteral("the store tool did not finish");
    if (tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return QString();
    const QString message = QString::fromLocal8Bit(tool.readAllStandardError());
    return message.isEmpty() ? QStringLiteral("the store tool failed silently") : message;
}

} // namespace

class TestDemoTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void tablesMatchIconv_data();
    void tablesMatchIconv();
    void pairsRoundTrip_data();
    void pairsRoundTrip();
    void faultyPageIsItsBaseWithTheRecordedFaults();

    void relationsListEveryPage();
    void relationsKeepTheLayoutCreationRelies();
    void everyTableFileIsListed();

    void hexReaderRefusesBrokenFiles_data();
    void hexReaderRefusesBrokenFiles();
    void storeToolFillsStoreAndHive();
    void storeToolChangesNothingOnABrokenFile();

    void shippedInstallationListsEveryPage();

private:
    std::map<std::string, HexTablePair> m_tables;
};

void TestDemoTables::initTestCase() {
    for (const ShippedPage& page : kPages) {
        std::string error;
        HexTablePair tables;
        QVERIFY2(ReadHexTablePair(tablePath(page.repository), tables, error), error.c_str());
        m_tables[page.repository] = tables;
    }
}

void TestDemoTables::tablesMatchIconv_data() {
    QTest::addColumn<int>("page");
    for (int i = 0; i < int(std::size(kPages)); ++i)
        QTest::newRow(kPages[i].repository) << i;
}

// Every code that iconv converts is mapped as iconv maps it; the codes it cannot convert
// are paired in ascending order. The faulty page is checked against its faults instead.
void TestDemoTables::tablesMatchIconv() {
    QFETCH(int, page);
    const ShippedPage& p = kPages[page];
    const HexTablePair& tables = m_tables.at(p.repository);
    Converter toAnsi(p.ansiCharset, p.ebcdicCharset);
    Converter toEbcdic(p.ebcdicCharset, p.ansiCharset);
    if (!toAnsi.ok() || !toEbcdic.ok())
        QSKIP(qPrintable(QStringLiteral("iconv lacks %1 or %2").arg(p.ebcdicCharset, p.ansiCharset)));

    std::map<int, int> faults;  // ANSI code -> recorded EBCDIC code
    for (const RecordedFault& f : recordedFaults(tables))
        faults[f.ansi] = f.ebcdic;
    QCOMPARE(faults.empty(), !p.faulty);

    std::vector<int> leftEbcdic, leftAnsi, pairedAnsi, pairedEbcdic;
    for (int code = 0; code < 256; ++code) {
        if (const auto a = toAnsi.convert(code)) {
            QVERIFY2(tables.pair[code] == *a,
                     qPrintable(QStringLiteral("EBCDIC %1 -> ANSI %2, iconv gives %3")
                                    .arg(hex(code), hex(tables.pair[code]), hex(*a))));
        } else {
            leftEbcdic.push_back(code);
            pairedAnsi.push_back(tables.pair[code]);
        }
        const int stored = tables.pair[256 + code];
        if (const auto e = toEbcdic.convert(code)) {
            const int expected = faults.count(code) ? faults[code] : *e;
            QVERIFY2(stored == expected,
                     qPrintable(QStringLiteral("ANSI %1 -> EBCDIC %2, iconv gives %3")
                                    .arg(hex(code), hex(stored), hex(*e))));
        } else {
            leftAnsi.push_back(code);
            pairedEbcdic.push_back(stored);
        }
    }
    QCOMPARE(pairedAnsi, leftAnsi);
    QCOMPARE(pairedEbcdic, leftEbcdic);
}

void TestDemoTables::pairsRoundTrip_data() { tablesMatchIconv_data(); }

// The codes whose translation does not come back, in both directions: none but the faulty
// page's recorded ones.
void TestDemoTables::pairsRoundTrip() {
    QFETCH(int, page);
    const ShippedPage& p = kPages[page];
    const HexTablePair& tables = m_tables.at(p.repository);
    std::set<int> failingEbcdic, failingAnsi;
    for (int code = 0; code < 256; ++code) {
        if (tables.pair[256 + tables.pair[code]] != code)
            failingEbcdic.insert(code);
        if (tables.pair[tables.pair[256 + code]] != code)
            failingAnsi.insert(code);
    }
    std::set<int> expectedEbcdic, expectedAnsi;
    for (const RecordedFault& f : recordedFaults(tables)) {
        expectedEbcdic.insert(f.iconvEbcdic);
        expectedAnsi.insert(f.ansi);
    }
    QCOMPARE(failingEbcdic, expectedEbcdic);
    QCOMPARE(failingAnsi, expectedAnsi);
    if (p.faulty)
        QVERIFY(expectedAnsi.size() >= 3);
}

void TestDemoTables::faultyPageIsItsBaseWithTheRecordedFaults() {
    const HexTablePair& base = m_tables.at(kFaultBase);
    const HexTablePair& faulty = m_tables.at("CPFAULT");
    const std::vector<RecordedFault> faults = recordedFaults(faulty);
    QVERIFY(!faults.empty());
    std::array<unsigned char, 512> expected = base.pair;
    for (const RecordedFault& f : faults) {
        QCOMPARE(int(base.pair[256 + f.ansi]), f.iconvEbcdic);
        QVERIFY(f.ebcdic != f.iconvEbcdic);
        expected[256 + f.ansi] = static_cast<unsigned char>(f.ebcdic);
    }
    QVERIFY(faulty.pair == expected);
}

// Read the way the program reads it: the count runs up to the first section without a
// "Repository" key.
void TestDemoTables::relationsListEveryPage() {
    const std::string path = QFile::encodeName(kDemoSource + "/relations.ini").toStdString();
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    int count = 0;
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
    QCOMPARE(text.count("\n"), text.count("\r\n"));
    QCOMPARE(text.count("\r"), text.count("\r\n"));
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);

    const int pages = int(std::size(kPages));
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
    QCOMPARE(at, lines.size());
}

void TestDemoTables::everyTableFileIsListed() {
    std::set<std::string> listed;
    for (const ShippedPage& p : kPages)
        listed.insert(std::string(p.repository) + ".hex");
    std::set<std::string> shipped;
    for (const QString& name : QDir(kDemoSource + "/tables").entryList({"*.hex"}, QDir::Files))
        shipped.insert(name.toStdString());
    QCOMPARE(shipped, listed);
}

void TestDemoTables::hexReaderRefusesBrokenFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("where");
    QByteArray row = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n";
    QTest::newRow("31 rows") << row.repeated(31) << "31 rows";
    QTest::newRow("33 rows") << "# header\n" + row.repeated(33) << "line 34";
    QTest::newRow("15 bytes") << row.repeated(4) + "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E\n" +
                                     row.repeated(27)
                              << "line 5: 15 bytes";
    QTest::newRow("17 bytes") << row + row.trimmed() + " 10\n" + row.repeated(30) << "line 2";
    QTest::newRow("not hex") << row.repeated(2) + QByteArray(row).replace("0A", "G0") + row.repeated(29)
                             << "line 3: \"G0\"";
    QTest::newRow("one digit") << QByteArray(row).replace("0F", "F") + row.repeated(31) << "line 1";
}

void TestDemoTables::hexReaderRefusesBrokenFiles() {
    QFETCH(QByteArray, text);
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.hex");
    writeText(path, text);
    HexTablePair tables;
    tables.pair.fill(0x5A);
    std::string error;
    QVERIFY(!ReadHexTablePair(QFile::encodeName(path).toStdString(), tables, error));
    QVERIFY2(QString::fromStdString(error).contains(where), error.c_str());
    QVERIFY2(QString::fromStdString(error).contains("broken.hex"), error.c_str());
    QCOMPARE(int(tables.pair[0]), 0x5A);

    std::string missing;
    QVERIFY(!ReadHexTablePair(QFile::encodeName(dir.filePath("none.hex")).toStdString(), tables,
                              missing));
    QVERIFY2(QString::fromStdString(missing).contains("none.hex"), missing.c_str());
}

// The tool stores each file under its base name and keeps values it was not given, such as
// a code page made in the demo.
void TestDemoTables::storeToolFillsStoreAndHive() {
    QTemporaryDir dir;
    const QString installation = dir.filePath("installation");
    QVERIFY(QDir().mkpath(installation));
    const QString hive = dir.filePath("home/tavex/registry.reg");
    const std::string store = QFile::encodeName(installation + "/tables.db").toStdString();

    QString failure = runStoreTool(installation, hive, {kDemoSource + "/tables/CPFAULT.hex"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runStoreTool(installation, hive,
                           {kDemoSource + "/tables/CP037.hex", kDemoSource + "/tables/CP1140.hex"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QString error;
    const auto pairs = storedPairs(store, {"CP037", "CP1140", "CPFAULT", "CP273"}, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pairs.at("CP037"), bytes(m_tables.at("CP037")));
    QCOMPARE(pairs.at("CP1140"), bytes(m_tables.at("CP1140")));
    QCOMPARE(pairs.at("CPFAULT"), bytes(m_tables.at("CPFAULT")));
    QCOMPARE(pairs.at("CP273"), QByteArray());

    QFile hiveFile(hive);
    QVERIFY(hiveFile.open(QIODevice::ReadOnly));
    const QByteArray hiveText = hiveFile.readAll();
    QVERIFY2(hiveText.contains("\"Language\"=\"ENG\""), hiveText.constData());
    QVERIFY2(hiveText.contains("\"XltTables\"=\"" + QFile::encodeName(installation) + "/tables.db\""),
             hiveText.constData());
    QVERIFY2(hiveText.contains("\"XltRelations\"=\"" + QFile::encodeName(installation) +
                               "/relations.ini\""),
             hiveText.constData());
}

// Every file is read before the store is opened: a broken one leaves no store and no hive.
void TestDemoTables::storeToolChangesNothingOnABrokenFile() {
    QTemporaryDir dir;
    const QString installation = dir.filePath("installation");
    QVERIFY(QDir().mkpath(installation));
    writeText(dir.filePath("CPBROKEN.hex"), "00 01\n");
    const QString hive = dir.filePath("home/tavex/registry.reg");

    const QString message = runStoreTool(
        installation, hive, {kDemoSource + "/tables/CP037.hex", dir.filePath("CPBROKEN.hex")});
    QVERIFY2(message.contains("CPBROKEN.hex line 1"), qPrintable(message));
    QVERIFY(!QFile::exists(installation + "/tables.db"));
    QVERIFY(!QFile::exists(hive));
}

// The shipped files made into an installation by the store tool, as the build does; made
// afresh so that edits saved in the build's demo installation do not count.
void TestDemoTables::shippedInstallationListsEveryPage() {
    QTemporaryDir dir;
    const QString installation = dir.filePath("installation");
    const QString home = dir.filePath("home");
    const QString machine = dir.filePath("machine");
    QVERIFY(QDir().mkpath(installation) && QDir().mkpath(machine));
    for (const char* file : {"relations.ini", "cartela.ini"})
        QVERIFY(QFile::copy(kDemoSource + "/" + file, installation + "/" + file));
    QStringList files;
    std::vector<std::string> repositories;
    for (const ShippedPage& p : kPages) {
        files << kDemoSource + "/tables/" + p.repository + ".hex";
        repositories.push_back(p.repository);
    }
    const QString failure = runStoreTool(installation, home + "/tavex/registry.reg", files);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QString error;
    const auto pairs = storedPairs(QFile::encodeName(installation + "/tables.db").toStdString(),
                                   repositories, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const ShippedPage& p : kPages)
        QVERIFY2(pairs.at(p.repository) == bytes(m_tables.at(p.repository)), p.repository);

    // As the code-page component enumerates it through the hive: every page under its
    // display name with its shipped pair, then a text that is no display name.
    InstallationScope scope(installation, home, machine);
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
    for (std::size_t i = 0; i <= std::size(kPages); ++i) {
        name.clear();
        codePages->EntryName(name);
        if (!displayNames.count(name) || listed.count(name))
            break;
        unsigned char pair[512];
        codePages->EntryTables(pair);
        listed[name] = QByteArray(reinterpret_cast<const char*>(pair), sizeof pair);
        codePages->NextEntry();
    }
    Bind_ReleaseInterface(codePages, codePages->ReleaseToken());

    QCOMPARE(listed.size(), std::size(kPages));
    QVERIFY2(!name.empty() && !displayNames.count(name), name.c_str());
    for (const ShippedPage& p : kPages) {
        const auto found = listed.find(p.displayName);
        QVERIFY2(found != listed.end(), p.displayName);
        QVERIFY2(found->second == bytes(m_tables.at(p.repository)), p.displayName);
    }
}

QTEST_GUILESS_MAIN(TestDemoTables)
#include "test_demo_tables.moc"
