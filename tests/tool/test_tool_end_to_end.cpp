// cartela-tool run as a user runs it, on a fixture installation: every command with its
// output and exit status, the files it writes and reads, and the editor's document opening
// what the tool made.

#include "document/code_page_reference.h"
#include "exchange/table_file.h"
#include "ibind/tables_store.h"
#include "standards/reference_pair.h"
#include "standards/table_differences.h"
#include "tests/tool/tool_process.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/common/peer_files.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

// QStringLiteral needs a literal, so CARTELA_TOOL has to be defined for this source as a quoted
// path. Both ways of starting the tool, the helpers below and the test that builds its own
// QProcess, take the program from here.
const QString kTool = QStringLiteral(CARTELA_TOOL);

// One finished run with its output decoded to text, so that tests compare against QString
// literals. A value is built positionally in asText, so the order status, out, err must stay as it
// is.
struct Run {
    // A run that does not finish within the wait in the table-file test keeps -1. The expected
    // statuses are 0, 1 and 2, so such a run fails its status comparison instead of passing by
    // chance.
    int status = -1;
    QString out;
    QString err;
};

// Decodes both streams with the local 8-bit encoding, the one a terminal user would see them in.
// The exit status passes through unchanged.
Run asText(const ToolProcess& run) {
    return {run.status, QString::fromLocal8Bit(run.out), QString::fromLocal8Bit(run.err)};
}

// Runs the tool in the installation folder, as the editor is run there.
Run runTool(const QStringList& arguments, const QString& folder = QString()) {
    // The 0 stands where the next helper passes its limit in bytes. An empty folder, the default,
    // leaves the choice of working directory to RunToolProcess; only the test of the -C option
    // passes a folder.
    return asText(RunToolProcess(kTool, arguments, {}, 0, folder));
}

// The same with the size of the files it may write limited to `bytes` (ulimit -f).
Run runToolWithFileSizeLimit(const QStringList& arguments, rlim_t bytes) {
    return asText(RunToolProcess(kTool, arguments, {}, bytes));
}

// Every file under `root` with its modification time (to the nanosecond) and its bytes.
std::map<QString, QByteArray> filesUnder(const QString& root) {
    // Keyed by path, so two snapshots can be compared entry by entry: a changed value means a
    // rewritten file, a missing key a new or removed one.
    std::map<QString, QByteArray> files;
    // Hidden and System widen the listing to dot files and to entries such as dangling links, so a
    // stray lock or temporary file left by the tool would show up in the snapshot too.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Zero-initialised, so a failed lstat records the time 0.0 and not leftover memory. lstat
        // takes the time of a link itself, while the bytes read below are those of its target.
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        QFile file(path);
        // A file that cannot be opened still gets an entry, with a marker in place of its content.
        // Dropping it would let the comparison overlook it.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        // The value reads "seconds.nanoseconds hexbytes". The nanoseconds are not padded, so 5 s
        // and 7 ns gives "5.7"; that is enough because the values are compared for equality and
        // not ordered. The time catches a file rewritten with the same bytes.
        files[path] = QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + "." +
                      QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec)) + " " + bytes.toHex();
    }
    return files;
}

QByteArray demoPair(const char* repository) { return DemoPair(repository); }

// Builds the expected pair inside the test process, independently of the tool's run. The result is
// 512 bytes: 0 to 255 translate EBCDIC to ANSI, 256 to 511 ANSI to EBCDIC. An empty array means
// that no pair could be built, which is why tests check the size before they index into it.
QByteArray referencePair(const char* converter, int baseCharSet) {
    const standards::ReferenceResult built = standards::BuildReferencePair(converter, baseCharSet);
    if (!built.reference)
        return {};
    // This constructor copies the 512 bytes. The copy is needed because the pair belongs to the
    // local result, which is gone once the function returns.
    return QByteArray(reinterpret_cast<const char*>(built.reference->pair.data()), 512);
}

// Turns the byte array used by the fixture into the type that standards::ListDifferences takes.
standards::TablePair tablePair(const QByteArray& bytes) {
    standards::TablePair pair{};
    // Copies at most 512 bytes. Shorter input leaves the rest of the pair at the zeros it was
    // initialised with, and longer input is cut, so the copy cannot run past the array.
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), 512), pair.begin());
    return pair;
}

// Reads the whole file afresh on each call. A file that cannot be opened gives an empty array, the
// same as an empty file.
QByteArray contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Runs `sql` on the store at `path` beside the tool; the number the last statement read.
qint64 onStore(const std::string& path, const char* sql) {
    // Both handles start as null so that the clean-up at the end can run whichever step failed.
    // The value starts at -1, the answer for a failure to open or to prepare.
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    qint64 value = -1;
    // Opened without SQLITE_OPEN_CREATE, so a wrong path is an error and not a new empty database.
    // sqlite3_prepare_v2 compiles just the first statement of the text, so a caller with several
    // must pass them one at a time.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(stmt);
        value = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : rc == SQLITE_DONE ? 0 : -1;
    }
    // The statement has to go before the connection, since sqlite3_close refuses while a statement
    // is still open. Finalizing a null statement does nothing, and a connection that failed to
    // open still has to be closed.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// The values are the display name, the repository under which the pair is stored, the code page
// number and the base character set. The order in which init lists these pages gives them the
// numbers 1 to 4 that the tests rely on.
const FixtureCodePage kLatin{"Latin (37)", "CP037", 37, 819};
const FixtureCodePage kFaults{"Faults (37)", "CPFAULT", 37, 819};
const FixtureCodePage kGerman{"German (273)", "CP273", 273, 819};
// Listed in the relations file, but init stores no pair for it. It is the case behind "not stored"
// in the listing and behind the failure of check --all.
const FixtureCodePage kUnstored{"Unstored (500)", "CP500", 500, 819};

} // namespace

// Each test runs the real program as a separate process and then looks at three things: the output
// and status, the files on disk, and in some tests a document started in this process on the same
// installation. Qt Test calls init and cleanup around every data row, so each row gets an
// untouched installation. It calls a _data function before init, when m_fixture is still null, so
// those functions may use m_files but not the fixture.
class TestToolEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureInstallation> m_fixture;
    // Lives as long as the test object and is not emptied between tests or rows, unlike the
    // fixture. A file written by one row is still there for the next, so a test that needs a file
    // to be absent removes it first.
    QTemporaryDir m_files;

    QString file(const QString& name) const { return m_files.path() + "/" + name; }

    // The demo's relations file, each code page's pair stored; the text as written.
    QString installDemo() {
        // Replaces the four-page relations file that init wrote. The pairs stored by init stay in
        // the store and the demo's pairs are stored over or beside them.
        QFile demo(QString::fromStdString(DemoRelationsPath()));
        if (!demo.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromLatin1(demo.readAll());
        // The returned text equals what was written here, so a caller can apply its own edit to
        // it, write it again and later use it as the expected content of the file.
        m_fixture->WriteRelations(text.toStdString());
        for (const DemoPage& page : DemoCodePages())
            m_fixture->StorePair(page.repository, DemoPair(page.repository));
        return text;
    }

private Q_SLOTS:
    void init() {
        // A new installation for every row. Tests change relations, store, profile and hive freely
        // because nothing of it reaches the next row.
        m_fixture = std::make_unique<FixtureInstallation>();
        // Writes the relations file before any pair is stored. A page created by a test comes
        // fifth in this list, which is why later tests look for [CodePage.5] and for a page count
        // of 5.
        m_fixture->WriteRelations(FixtureInstallation::RelationsText({kLatin, kFaults, kGerman, kUnstored}));
        m_fixture->StorePair("CP037", demoPair("CP037"));
        m_fixture->StorePair("CPFAULT", demoPair("CPFAULT"));
        m_fixture->StorePair("CP273", demoPair("CP273"));
    }

    // Qt Test calls this after a failed row as well. Resetting here ends the old fixture before
    // init builds the next; with the assignment in init alone, the new one would be constructed
    // while the old one still existed.
    void cleanup() { m_fixture.reset(); }

    // Checks the same listing as text and as JSON. Both runs expect status 0, although one code
    // page has no stored pair: for list that is information and not a failure.
    void listGivesEveryCodePageAndWhetherItIsStored() {
        const Run text = runTool({"list"});
        QCOMPARE(text.status, 0);
        QCOMPARE(text.err, QString());
        // The columns are as wide as their longest entry plus two spaces. "Unstored (500)" has 14
        // characters, so the repository starts 16 characters after the name does; "CPFAULT" has 7,
        // so the state starts 9 after the repository.
        QCOMPARE(text.out, QString("  1  Latin (37)      CP037    stored\n"
                                   "  2  Faults (37)     CPFAULT  stored\n"
                                   "  3  German (273)    CP273    stored\n"
                                   "  4  Unstored (500)  CP500    not stored\n"));

        const Run json = runTool({"list", "--json"});
        QCOMPARE(json.status, 0);
        const QJsonArray pages = QJsonDocument::fromJson(json.out.toUtf8()).object().value("codePages").toArray();
        QCOMPARE(pages.size(), 4);
        // Array index 1 holds the page numbered 2, because numbers start at 1. Comparing the whole
        // object also fails on a key that is added or dropped, so a change of the JSON shape shows
        // here.
        QCOMPARE(pages[1].toObject(), (QJsonObject{{"number", 2}, {"displayName", "Faults (37)"},
                                                   {"repository", "CPFAULT"}, {"stored", true}}));
        QCOMPARE(pages[3].toObject().value("stored").toBool(), false);
    }

    // Picks rows in which the two directions mirror each other: EBCDIC C1 gives ANSI 41 in the
    // first grid, and ANSI 41 gives EBCDIC C1 in the second.
    void showPrintsTheGridOfEitherDirection() {
        const Run e2a = runTool({"show", "Latin (37)"});
        QCOMPARE(e2a.status, 0);
        const QStringList lines = e2a.out.split('\n');
        QCOMPARE(lines[0], QString("Latin (37): EBCDIC to ANSI"));
        QCOMPARE(lines[2], QString("     _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _A _B _C _D _E _F"));
        QCOMPARE(lines[3 + 0xC], QString("C_   7B 41 42 43 44 45 46 47 48 49 AD F4 F6 F2 F3 F5"));
        const Run a2e = runTool({"show", "Latin (37)", "--direction", "a2e"});
        QCOMPARE(a2e.status, 0);
        QVERIFY(a2e.out.startsWith("Latin (37): ANSI to EBCDIC\n"));
        QVERIFY(a2e.out.contains("\n4_   7C C1 C2 C3 C4 C5 C6 C7 C8 C9 D1 D2 D3 D4 D5 D6\n"));
    }

    // Covers the three statuses of check: 0 for no faults, 1 for faults found, 2 when a code page
    // could not be checked at all.
    void checkFindsTheFaultsWithItsExitStatus() {
        const Run clean = runTool({"check", "Latin (37)"});
        QCOMPARE(clean.status, 0);
        QCOMPARE(clean.out, QString("Latin (37): no round-trip faults\n"));

        const Run faulty = runTool({"check", "Faults (37)"});
        QCOMPARE(faulty.status, 1);
        // EBCDIC 51 gives ANSI E9, but this page sends E9 back to 52, so the code does not return
        // to itself. Output is printed on failure because startsWith alone would not show what
        // came instead.
        QVERIFY2(faulty.out.startsWith("Faults (37): EBCDIC 51 -> ANSI E9 -> EBCDIC 52\n"), qPrintable(faulty.out));
        // The page differs from Latin (37) in four ANSI to EBCDIC entries, and each spoils both
        // directions. For ANSI 30, stored as F1 instead of F0, EBCDIC F0 ends at F1 and ANSI 30
        // does not come back as 30. Four entries times two gives eight lines.
        QCOMPARE(faulty.out.count('\n'), 8);

        // Every code page: the one without a stored pair is a failure, named on standard error.
        const Run all = runTool({"check", "--all", "--json"});
        // The failure outranks the faults: with both present the status is 2, not 1. The report is
        // still written, so a script can read the pages that were checked.
        QCOMPARE(all.status, 2);
        QCOMPARE(all.err, QString("cartela-tool: check: \"Unstored (500)\": could not be opened; its tables are not "
                                  "in the tables store %1\n").arg(QString::fromStdString(m_fixture->TablesPath())));
        const QJsonObject report = QJsonDocument::fromJson(all.out.toUtf8()).object();
        QCOMPARE(report.value("faultCount").toInt(), 8);
        const QJsonArray pages = report.value("codePages").toArray();
        // Four pages are listed and three are reported. The page without a pair appears just on
        // standard error, so index 1 is still Faults (37).
        QCOMPARE(pages.size(), 3);
        // Codes in the JSON are numbers, not hex text. The first fault being e2a and the last a2e
        // shows that the faults of one page are ordered by direction.
        QCOMPARE(pages[1].toObject().value("faults").toArray().first().toObject(),
                 (QJsonObject{{"direction", "e2a"}, {"code", 0x51}, {"mapped", 0xE9}, {"mappedBack", 0x52}}));
        QCOMPARE(pages[1].toObject().value("faults").toArray().last().toObject().value("direction").toString(), QString("a2e"));
    }

    // A table file is checked and compared as it stands, where no installation is set up:
    // a C file of 1047 whose '|' (EBCDIC 4F) gives '!' instead.
    void checkAndDiffTakeATableFileWithoutAnInstallation() {
        const standards::ReferenceResult built = standards::BuildReferencePair("ibm-1047", 819);
        QVERIFY(built.reference);
        standards::TablePair pair = built.reference->pair;
        // Makes sure the starting value is the one the expected texts name. Were it something
        // else, the "7C in ibm-1047" below would be wrong for a reason unrelated to the tool.
        QCOMPARE(int(pair[0x4F]), 0x7C);
        // Just one direction is changed. EBCDIC 4F now gives 21, while ANSI 7C still gives 4F and
        // ANSI 21 still gives 5A; all the differences and faults expected below follow from these
        // three entries.
        pair[0x4F] = 0x21;
        // The source mixes what a C file may hold: a leading comment, decimal numbers in the first
        // array, hex without padding in the second, different line lengths and a comma after the
        // last value.
        QByteArray source = "/* from a terminal emulator */\nstatic unsigned char ebc2asc[256] = {\n";
        for (int i = 0; i < 256; ++i)
            source += QByteArray::number(pair[i]) + (i % 16 == 15 ? ",\n" : ", ");
        source += "};\nstatic unsigned char asc2ebc[256] = {\n";
        for (int i = 0; i < 256; ++i)
            source += "0x" + QByteArray::number(pair[256 + i], 16) + (i % 8 == 7 ? ",\n" : ", ");
        source += "};\n";
        // A folder with no installation in it. Being separate from m_files, it can also be checked
        // at the end for anything the tool may have created.
        QTemporaryDir nowhere;
        QFile file(nowhere.path() + "/table.c");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();

        // Starts the tool directly instead of through runTool, because these runs need their own
        // working directory and their own configuration folders.
        auto runHere = [&](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Both configuration variables point at folders that do not exist, so settings of the
            // user or the machine that runs the test cannot supply an installation through them.
            environment.insert("XDG_CONFIG_HOME", nowhere.path() + "/config");
            environment.insert("XDG_CONFIG_DIRS", nowhere.path() + "/etc");
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(nowhere.path());
            process.start(kTool, arguments);
            Run run;
            // Waits at most a minute. On a timeout the Run keeps its -1 and empty texts, so the
            // comparisons in the test fail instead of hanging.
            if (process.waitForFinished(60000)) {
                run.status = process.exitCode();
                run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
                run.err = QString::fromLocal8Bit(process.readAllStandardError());
            }
            return run;
        };
        const Run diff = runHere({"diff", "table.c", "--reference", "ibm-1047"});
        QCOMPARE(diff.err, QString());
        // A single line, because the changed entry is the one place where the file and the
        // definition differ. The file is named as it was typed, which works because the working
        // directory is its folder.
        QCOMPARE(diff.out, QString("EBCDIC 4F: 21 in table.c, 7C in ibm-1047\n"));
        QCOMPARE(diff.status, 1);
        const Run json = runHere({"diff", "table.c", "--reference", "ibm-1047", "--json"});
        QCOMPARE(json.status, 1);
        // The JSON object is compared whole, so it also fixes that a file is reported under "name"
        // and the definition under "with", the same keys as for two code pages.
        QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object(),
                 (QJsonObject{{"name", "table.c"}, {"with", "ibm-1047"},
                              {"differences", QJsonArray{QJsonObject{{"direction", "e2a"}, {"code", 0x4F}, {"value", 0x21}, {"otherValue", 0x7C}}}}}));

        const Run check = runHere({"check", "table.c"});
        QCOMPARE(check.err, QString());
        // One wrong entry gives two faults. EBCDIC 4F goes to 21, which comes back as 5A; ANSI 7C
        // goes to 4F, which now comes back as 21.
        QCOMPARE(check.out, QString("table.c: EBCDIC 4F -> ANSI 21 -> EBCDIC 5A\ntable.c: ANSI 7C -> EBCDIC 4F -> ANSI 21\n"));
        QCOMPARE(check.status, 1);
        const Run checkJson = runHere({"check", "table.c", "--json"});
        QCOMPARE(checkJson.status, 1);
        QCOMPARE(QJsonDocument::fromJson(checkJson.out.toUtf8()).object().value("faultCount").toInt(), 2);

        // The standard's own pair in a .ttbl file: nothing differs, nothing is faulty.
        QFile ttbl(nowhere.path() + "/std.ttbl");
        QVERIFY(ttbl.open(QIODevice::WriteOnly));
        // Writes 512 two-digit hex values separated by spaces, which reads as a pair and not as
        // one table of 256.
        ttbl.write(QByteArray(reinterpret_cast<const char*>(built.reference->pair.data()), 512).toHex(' '));
        ttbl.close();
        const Run same = runHere({"diff", "std.ttbl", "--reference", "ibm-1047"});
        QCOMPARE(same.out, QString("std.ttbl and ibm-1047: the same pair\n"));
        QCOMPARE(same.status, 0);
        QCOMPARE(runHere({"check", "std.ttbl"}).out, QString("std.ttbl: no round-trip faults\n"));

        // A file that cannot be read is a failure naming it; no reference, a usage error.
        const Run broken = runHere({"check", "./missing.ttbl"});
        QCOMPARE(broken.status, 2);
        // A failure met while working starts "cartela-tool: check:", with a colon after the
        // program's name. A usage error, as in the next run, starts "cartela-tool diff:" without
        // it. Both end with status 2, so the prefix is what tells them apart.
        QCOMPARE(broken.err, QString("cartela-tool: check: ./missing.ttbl: no such file\n"));
        const Run bad = runHere({"diff", "table.c"});
        QCOMPARE(bad.status, 2);
        QVERIFY2(bad.err.startsWith("cartela-tool diff: a table file is compared with a standard definition: give "
                                    "--reference ibm-NNN\n"), qPrintable(bad.err));
        // The runs above must not have created the configuration folders they were pointed at, the
        // failing runs included.
        QVERIFY(!QFileInfo::exists(nowhere.path() + "/config") && !QFileInfo::exists(nowhere.path() + "/etc"));
    }

    // An empty format means that the file's extension has to decide. The "latin.data" row passes
    // --format because its test is the option, not the extension.
    void exportNewImportAndTheEditorOpensTheResult_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("ttbl by extension") << QString() << "latin.ttbl";
        QTest::newRow("ucm by extension") << QString() << "latin.ucm";
        QTest::newRow("bin by option") << "bin" << "latin.data";
        QTest::newRow("C source by extension") << QString() << "latin.h";
    }

    // Takes Latin (37) through a file and back into a different code page. The copy starts with
    // the German pair, so finding the Latin pair in it afterwards can come just from the import.
    void exportNewImportAndTheEditorOpensTheResult() {
        QFETCH(QString, format);
        QFETCH(QString, fileName);
        // The same option goes to the export and to the import, so both ends agree on the format.
        // For rows without a format it is an empty list and adds no argument.
        const QStringList formatOption = format.isEmpty() ? QStringList() : QStringList{"--format", format};
        const Run exported = runTool(QStringList{"export", "Latin (37)", file(fileName)} + formatOption);
        QCOMPARE(exported.status, 0);
        QVERIFY(QFile::exists(file(fileName)));

        // --number replaces the base's 273, and the number becomes part of the display name. That
        // is why the page is addressed as "Copy (37)" from here on, although the command was given
        // "Copy".
        const Run created = runTool({"new", "Copy", "--copy-of", "German (273)", "--number", "37"});
        QCOMPARE(created.status, 0);
        QCOMPARE(created.out, QString("Copy (37): created as a copy of German (273), repository CP1\n"));
        // Checked before the import, so that the comparison after it is known to see a change:
        // German's pair here, Latin's pair there.
        QCOMPARE(m_fixture->StoredPair("CP1"), demoPair("CP273"));

        const Run imported = runTool(QStringList{"import", "Copy (37)", file(fileName)} + formatOption);
        QCOMPARE(imported.status, 0);
        QVERIFY2(imported.out.startsWith("Copy (37): "), qPrintable(imported.out));
        // The repository is the same CP1 as before. The import replaces the pair of the code page
        // and does not store it under another name.
        QCOMPARE(m_fixture->StoredPair("CP1"), demoPair("CP037"));

        const Run same = runTool({"diff", "Copy (37)", "--with", "Latin (37)"});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QString("Copy (37) and Latin (37): the same pair\n"));

        // The editor's start, then its code-page list, opens what the tool made.
        MessageRecorder messages;
        // The recorder above exists before the document starts, so messages shown during the start
        // are counted in the final check as well.
        auto document = StartDocument();
        QVERIFY(document);
        // The four pages that init lists and the one created by the tool.
        QCOMPARE(document->CodePageCount(), 5);
        document->SwitchToCodePage("Copy (37)");
        QCOMPARE(document->CurrentName(), std::string("Copy (37)"));
        QCOMPARE(ShownPair(*document), demoPair("CP037"));
        // Opening a page made by the tool must go without a single message, not just end with the
        // right pair.
        QCOMPARE(messages.Ids(), std::vector<int>{});
    }

    // C source with more arrays than a pair: --array picks, the names tell the tables. A
    // one-table file whose entries repeat comes in, and the import says how many do not
    // come back.
    void importPicksArraysAndCountsOneWayEntries() {
        // Both pairs are 512 bytes with the EBCDIC to ANSI half first, so left(256) and mid(256)
        // below give the two tables of a code page.
        const QByteArray latin = demoPair("CP037");
        const QByteArray german = demoPair("CP273");
        // Writes one C array in decimal. The cast to uchar matters where char is signed: without
        // it the byte F0 would be written as -16 and not as 240.
        auto array = [](const char* name, const QByteArray& table) {
            QByteArray text = QByteArray("const unsigned char ") + name + "[256] = {";
            for (const char byte : table)
                text += QByteArray::number(uchar(byte)) + ",";
            return text + "};\n";
        };
        QFile source(file("tables.c"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // The 273 tables stand in the opposite order to the 37 tables. A reader that went by
        // position would swap the two halves; the names a2e_273 and e2a_273 are what tells the
        // direction.
        source.write(array("e2a_37", latin.left(256)) + array("a2e_37", latin.mid(256)) + array("a2e_273", german.mid(256)) +
                     array("e2a_273", german.left(256)));
        source.close();
        // With four candidates and no --array the tool must not choose by itself. The message
        // lists the arrays in the order of the file.
        const Run many = runTool({"import", "Latin (37)", file("tables.c")});
        QCOMPARE(many.status, 2);
        QCOMPARE(many.err, QString("cartela-tool: import: %1: 4 arrays of 256 byte values (e2a_37, a2e_37, a2e_273, e2a_273); "
                                   "name the one or two to read (--array NAME)\n").arg(file("tables.c")));
        const Run picked = runTool({"import", "Latin (37)", file("tables.c"), "--array", "a2e_273", "--array", "e2a_273"});
        QCOMPARE(picked.err, QString());
        QCOMPARE(picked.status, 0);
        // The arrays were named a2e first on the command line as well, yet the stored pair has the
        // e2a half first. Neither the order in the file nor that of the options decides the
        // halves.
        QCOMPARE(m_fixture->StoredPair("CP037"), german);

        // One table of 256 entries in which entry i holds i modulo 128, so 80 repeats 00 and FF
        // repeats 7F. Each value is padded to two digits, as the bytes are written without
        // separators: 5 has to become "05" or the digits would run together.
        QByteArray sevenBit;
        for (int i = 0; i < 256; ++i)
            sevenBit += QByteArray::number(i & 0x7F, 16).rightJustified(2, '0');
        QFile ttbl(file("seven.ttbl"));
        QVERIFY(ttbl.open(QIODevice::WriteOnly));
        ttbl.write(sevenBit);
        ttbl.close();
        const Run oneWay = runTool({"import", "Latin (37)", file("seven.ttbl")});
        QCOMPARE(oneWay.status, 0);
        // Entries that do not come back are reported but do not make the import fail, hence status
        // 0 above and a count here.
        QVERIFY2(oneWay.out.endsWith("Latin (37): 125 entries do not translate back to their code (cartela-tool check "
                                     "lists them)\n"), qPrintable(oneWay.out));
        // check prints one line for each fault, so its line count has to equal the number that the
        // import announced.
        QCOMPARE(runTool({"check", "Latin (37)"}).out.count('\n'), 125);
    }

    void aRefusedImportChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("too few bytes") << QByteArray("00 01 02\n")
            << "FILE: line 1: the file ends after 3 bytes; expected 256 bytes (one table) or 512 (the pair)";
        // Columns count characters from 1: in "00 XY" the X is the fourth character. The message
        // quotes the whole token, not just the first wrong digit.
        QTest::newRow("non-hex token") << QByteArray("00 XY\n") << "FILE: line 1, column 4: \"XY\" is not a hex byte";
        QTest::newRow("missing file") << QByteArray("<none>") << "FILE: no such file";
    }

    void aRefusedImportChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = file("bad.ttbl");
        // The rows share one path in m_files. Without this the "missing file" row would find the
        // file that the row before it wrote.
        QFile::remove(path);
        // The QFile lives just inside this block, so its content is flushed and the file closed
        // before the tool reads it.
        if (content != "<none>") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const QString relations = QString::fromStdString(m_fixture->ReadRelations());
        const Run run = runTool({"import", "Latin (37)", path});
        QCOMPARE(run.status, 2);
        // QString(message) makes a copy because replace changes the string it is called on, and
        // the fetched one is const in spirit: it is the row's data.
        QCOMPARE(run.err, "cartela-tool: import: " + QString(message).replace("FILE", path) + "\n");
        QCOMPARE(run.out, QString());
        QCOMPARE(m_fixture->StoredPair("CP037"), demoPair("CP037"));
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()), relations);
    }

    // Compares two stored code pages as text and as JSON. Status 1 means that differences were
    // found, in the manner of the diff program; it is not an error.
    void diffListsTheDifferences() {
        const Run text = runTool({"diff", "Latin (37)", "--with", "Faults (37)"});
        QCOMPARE(text.status, 1);
        // All four lines are ANSI to EBCDIC, since the two pages share the other direction. Each
        // line gives the value of the page named first, then that of the page after --with.
        QCOMPARE(text.out, QString("ANSI 30: F0 in Latin (37), F1 in Faults (37)\n"
                                   "ANSI 41: C1 in Latin (37), C2 in Faults (37)\n"
                                   "ANSI 61: 81 in Latin (37), 82 in Faults (37)\n"
                                   "ANSI E9: 51 in Latin (37), 52 in Faults (37)\n"));
        const Run json = runTool({"diff", "Latin (37)", "--with", "Faults (37)", "--json"});
        QCOMPARE(json.status, 1);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(report.value("name").toString(), QString("Latin (37)"));
        QCOMPARE(report.value("with").toString(), QString("Faults (37)"));
        const QByteArray latin = demoPair("CP037");
        const QByteArray faults = demoPair("CPFAULT");
        // Counts the differing bytes of the two pairs here, so the number of JSON entries is
        // checked against the data and not against a figure written by hand.
        int expected = 0;
        for (int i = 0; i < 512; ++i)
            expected += latin[i] != faults[i];
        const QJsonArray differences = report.value("differences").toArray();
        QCOMPARE(differences.size(), expected);
        for (const QJsonValue& value : differences) {
            const QJsonObject d = value.toObject();
            // Turns direction and code back into a position in the 512 bytes. For a2e and code 30
            // hex this is 256 + 48 = 304, the byte where one page holds F0 and the other F1.
            const int at = (d.value("direction").toString() == "e2a" ? 0 : 256) + d.value("code").toInt();
            // The cast keeps bytes from 80 up positive where char is signed; F0 would otherwise
            // compare as -16 with the 240 of the JSON.
            QCOMPARE(d.value("value").toInt(), int(static_cast<unsigned char>(latin[at])));
            QCOMPARE(d.value("otherValue").toInt(), int(static_cast<unsigned char>(faults[at])));
        }
    }

    // Creates, refuses a duplicate and deletes again, and then checks that neither the relations
    // file nor the store keeps a trace of the page, apart from a blank line.
    void newAndDeleteKeepTheInstallationInOrder() {
        // Without --number the new page takes the number of its base, so the name to delete later
        // is "Spare (37)".
        QCOMPARE(runTool({"new", "Spare", "--copy-of", "Latin (37)"}).status, 0);
        const Run taken = runTool({"new", "Spare", "--copy-of", "Latin (37)"});
        QCOMPARE(taken.status, 2);
        // Message 519 in the language library's words.
        QCOMPARE(taken.err, QString("cartela-tool: new: Spare (37): A code page with this name already exists. Type another name.\n"));

        const Run deleted = runTool({"delete", "Spare (37)"});
        QCOMPARE(deleted.status, 0);
        QCOMPARE(deleted.out, QString("Spare (37): deleted\n"));
        QVERIFY(!runTool({"list"}).out.contains("Spare"));
        // Deleting removes the stored pair as well. A relations file without the section but with
        // the pair left in the store would pass the listing check above and fail here.
        QCOMPARE(m_fixture->StoredPair("CP1"), std::nullopt);
        // The deletion leaves the blank line that separated the removed section.
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()).trimmed().split("\r\n"),
                 QString::fromStdString(FixtureInstallation::RelationsText({kLatin, kFaults, kGerman, kUnstored})).trimmed().split("\r\n"));

        // The code page that the start opened is deleted all the same: another is opened first.
        m_fixture->WriteRecentList({"German (273)"});
        QCOMPARE(runTool({"delete", "German (273)"}).status, 0);
        QVERIFY(!runTool({"list"}).out.contains("German"));

        // The page is gone after the deletion above, so the same command now fails. A second
        // deletion is an error with status 2 and not a silent success.
        const Run missing = runTool({"delete", "German (273)"});
        QCOMPARE(missing.status, 2);
        QCOMPARE(missing.err, QString("cartela-tool: delete: \"German (273)\": no such code page in the relations file "
                                      "(cartela-tool list shows them)\n"));
    }

    // Renames and renumbers a page in one run, then clears its reference in a second one. The
    // profile is compared byte for byte in between, since the rename touches a page that is in the
    // recent list.
    void setChangesPropertiesAndLeavesTheEditorsRecentList() {
        m_fixture->WriteRecentList({"Faults (37)", "German (273)"});
        // Read as raw bytes before the tool runs, so that even a rewrite in another layout would
        // be noticed.
        QFile before(QString::fromStdString(m_fixture->ProfilePath()));
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray profileBefore = before.readAll();
        before.close();
        const Run renamed = runTool({"set", "German (273)", "--display-name", "Deutsch", "--number", "1141",
                                     "--base-char-set", "1252", "--reference", "ibm-1141"});
        QCOMPARE(renamed.err, QString());
        QCOMPARE(renamed.status, 0);
        // The confirmation starts with the name the page was addressed by and then gives the new
        // one. The new number 1141 appears in the display name too, although --display-name was
        // just "Deutsch".
        QCOMPARE(renamed.out, QString("German (273): now Deutsch (1141), number 1141, base character set 1252, "
                                      "standard definition ibm-1141\n"));
        const QString relations = QString::fromStdString(m_fixture->ReadRelations());
        // The key is still 3: the page keeps its place in the list and is not removed and added at
        // the end.
        QVERIFY2(relations.contains("3=\"Deutsch (1141)\"\r\n"), qPrintable(relations));
        QVERIFY(relations.contains("CodePageNumber=1141\r\n") && relations.contains("Reference=ibm-1141\r\n"));
        // The pair stays where it was; the listing names the new name. The recent list is the
        // editor's: the tool leaves it, and the editor drops names no longer listed.
        QVERIFY(runTool({"list"}).out.contains(QRegularExpression("3 +Deutsch \\(1141\\) +CP273 +stored")));
        QFile profile(QString::fromStdString(m_fixture->ProfilePath()));
        QVERIFY(profile.open(QIODevice::ReadOnly));
        QCOMPARE(profile.readAll(), profileBefore);

        // What is not given stays; an empty reference lets the number decide again.
        QCOMPARE(runTool({"set", "Deutsch (1141)", "--reference", ""}).status, 0);
        const QString cleared = QString::fromStdString(m_fixture->ReadRelations());
        // The empty value removes the Reference key altogether instead of leaving it empty.
        // BaseCharSet=1252 from the first run is still there, because the second run did not name
        // it.
        QVERIFY(!cleared.contains("Reference=") && cleared.contains("BaseCharSet=1252"));
    }

    // err is searched for inside the output, so a row may give the whole line or a telling part of
    // it. The page that is changed is German (273) in every row.
    void setRefusesAndChangesNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        QTest::newRow("number past int") << QStringList{"--number", "99999999999999"} << 2
                                         << "cartela-tool: set: German (273): The host code page number must be "
                                            "a whole number from 1 to 65535. Nothing was changed; give a number "
                                            "in that range. (99999999999999)\n";
        // Zero reads well as a number and is refused for its range, whereas "12a" two rows below
        // is refused because it does not read as a decimal number at all.
        QTest::newRow("number 0") << QStringList{"--number", "0"} << 2 << "from 1 to 65535";
        QTest::newRow("base set 0") << QStringList{"--base-char-set", "0"} << 2 << "base character set must be";
        QTest::newRow("not a number") << QStringList{"--number", "12a"} << 2 << "expected a decimal number";
        // No number is given here and German's is 273, yet "Latin" counts as taken while the
        // listed page is called "Latin (37)".
        QTest::newRow("name of another") << QStringList{"--display-name", "Latin"} << 2 << "already exists";
        QTest::newRow("unknown converter") << QStringList{"--reference", "ibm-99999"} << 2 << "ibm-99999";
        // --reference takes an ICU converter or a listed code page. This name is neither; the row
        // after it covers a page that names itself.
        QTest::newRow("unlisted code page") << QStringList{"--reference", "Nowhere (37)"} << 2
                                            << "does not list. Nothing was changed; choose a standard definition "
                                               "or a listed code page. (Nowhere (37))";
        QTest::newRow("itself") << QStringList{"--reference", "German (273)"} << 2 << "its own standard definition";
    }

    void setRefusesAndChangesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        // The file is compared as a whole afterwards, so a refused value must not leave some of
        // the options applied.
        const std::string before = m_fixture->ReadRelations();
        const Run run = runTool(QStringList{"set", "German (273)"} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QCOMPARE(run.out, QString());
        QCOMPARE(m_fixture->ReadRelations(), before);
    }

    // The demo installation edited by hand: lines among the keys of the last section stay
    // with it, and the new section comes after its last key.
    void creationAfterHandEditedLines_data() {
        // Each row is one replacement in the demo's relations text. The edits fall in section 21,
        // the last of the demo, because the new section 22 has to be placed after it.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("five comment lines below the header")
            << "[CodePage.21]\r\n" << "[CodePage.21]\r\n; note\r\n; note\r\n; note\r\n; note\r\n; note\r\n";
        QTest::newRow("a comment and a blank line among the keys")
            << "[CodePage.21]\r\nRepository=CPFAULT\r\n" << "[CodePage.21]\r\nRepository=CPFAULT\r\n; note\r\n\r\n";
    }

    // Predicts the complete relations file after the creation and compares it character by
    // character, so a moved or lost comment line fails the test.
    void creationAfterHandEditedLines() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QString text = installDemo();
        QVERIFY(text.contains(from));
        // replace changes text in place and returns it, so from here on text equals the edited
        // file and not the demo as shipped.
        m_fixture->WriteRelations(text.replace(from, to).toStdString());

        const Run created = runTool({"new", "Course Copy", "--copy-of", "German (273)"});
        QCOMPARE(created.err, QString());
        QCOMPARE(created.status, 0);
        const QStringList listed = runTool({"list"}).out.split('\n', Qt::SkipEmptyParts);
        // The 21 pages of the demo and the new one. The page before the new one is checked as
        // well, since its section is the one that was edited.
        QCOMPARE(listed.size(), 22);
        QCOMPARE(listed[20].simplified(), QString("21 Round-trip faults (37) CPFAULT stored"));
        QCOMPARE(listed[21].simplified(), QString("22 Course Copy (273) CP1 stored"));
        const QString lastName = "21=\"Round-trip faults (37)\"\r\n";
        QVERIFY(text.contains(lastName));
        // The first of two expected additions: the new name directly below number 21 in the list.
        // The second is the section at the end of the file, separated by a blank line.
        text.replace(lastName, lastName + "22=\"Course Copy (273)\"\r\n");
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()),
                 text + "\r\n[CodePage.22]\r\nRepository=CP1\r\nBaseCharSet=819\r\nCodePageNumber=273\r\n"
                        "IND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n");
    }

    // Refused before anything is written, with the reason; the installation stays as it was
    // and a later creation goes through where the file allows one.
    void aRefusedCreationChangesNothing_data() {
        QTest::addColumn<QString>("from");  // an edit of the demo's relations file
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("firstLine");
        // %1 takes the name as the tool shows it, quoted and with the control character as \x0A or
        // \x0D. Printed raw, a line feed would break the message over two lines.
        const QString control = "cartela-tool: new: %1: The name holds a control character, such as a line break or a tab";
        QTest::newRow("line feed in the name") << "" << "" << QByteArray("two\nlines") << control.arg("\"two\\x0Alines (273)\"");
        QTest::newRow("carriage return in the name") << "" << "" << QByteArray("two\rlines") << control.arg("\"two\\x0Dlines (273)\"");
        // The brackets keep the replacement to section 5 alone; [CodePage.15] does not contain
        // "[CodePage.5]". Page 5 loses its section while later ones remain.
        QTest::newRow("a gap in the numbering") << "[CodePage.5]" << "[CodePageX.5]" << QByteArray("Hostile")
            << "cartela-tool: new: Hostile (273): The relations file has entries past the last code page it lists";
        // 70000 can be read as a number but lies past 65535, so the message can still form the
        // name "Copy (70000)". In the last row the number does not fit an int, no name can be
        // formed, and the message names the base and its section instead.
        QTest::newRow("a base's code page number out of range")
            << "CodePageNumber=273" << "CodePageNumber=70000" << QByteArray("Copy")
            << "cartela-tool: new: Copy (70000): The host code page number is out of range: it must be from 1 to 65535.";
        QTest::newRow("a base's code page number of 0")
            << "CodePageNumber=273" << "CodePageNumber=0" << QByteArray("Copy")
            << "cartela-tool: new: Copy (0): The host code page number is out of range: it must be from 1 to 65535.";
        QTest::newRow("a code page number past the integer range")
            << "CodePageNumber=273" << "CodePageNumber=99999999999999999999" << QByteArray("Copy")
            << "cartela-tool: new: \"German (273)\": CodePageNumber \"99999999999999999999\" of [CodePage.2] is not a "
               "number from 0 to 2147483647; give --number N";
    }

    // Runs the refused creation against the demo installation. The rows either edit the relations
    // file first or pass a name that cannot be used.
    void aRefusedCreationChangesNothing() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, name);
        QFETCH(QString, firstLine);
        QString text = installDemo();
        if (!from.isEmpty()) {
            QVERIFY(text.contains(from));
            // Changes text as well as the file, so the later comparison expects the edited file
            // and not the demo.
            m_fixture->WriteRelations(text.replace(from, to).toStdString());
        }
        const QString listed = runTool({"list"}).out;

        const Run refused = runTool({"new", QString::fromUtf8(name), "--copy-of", "German (273)"});
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.out, QString());
        // Compares just as many characters as the row gives, because several rows hold the
        // beginning of a longer message.
        QCOMPARE(refused.err.section('\n', 0, 0).left(firstLine.size()), firstLine);
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()), text);
        QCOMPARE(m_fixture->StoredPair("CP1"), std::nullopt);
        // The listing before and after is compared too, which covers the state of the store as the
        // tool reports it and not just the text of the file.
        QCOMPARE(runTool({"list"}).out, listed);
        // Rows with an empty "from" failed because of the name alone, so another name must now
        // work. In the other rows the relations file itself is what the tool refuses, and it is
        // still in that state.
        if (from.isEmpty())
            QCOMPARE(runTool({"new", "Later", "--copy-of", "German (273)"}).status, 0);
    }

    // The faulty page against ibm-37, named or found from its number: exactly its documented
    // faults; a clean page: none. An alias names the same definition.
    void diffWithTheStandard_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // The four altered entries of the faulty page, with the page's value first. Three rows
        // expect this same text, so naming the definition, finding it from the number 37 and using
        // the alias IBM037 all have to report "ibm-37".
        const QString faults = "ANSI 30: F1 in Faults (37), F0 in ibm-37\n"
                               "ANSI 41: C2 in Faults (37), C1 in ibm-37\n"
                               "ANSI 61: 82 in Faults (37), 81 in ibm-37\n"
                               "ANSI E9: 52 in Faults (37), 51 in ibm-37\n";
        QTest::newRow("faulty page, --reference") << QStringList{"diff", "Faults (37)", "--reference", "ibm-37"} << 1 << faults;
        QTest::newRow("faulty page, its own standard") << QStringList{"diff", "Faults (37)"} << 1 << faults;
        QTest::newRow("faulty page, an alias") << QStringList{"diff", "Faults (37)", "--reference", "IBM037"} << 1 << faults;
        QTest::newRow("clean page, --reference") << QStringList{"diff", "Latin (37)", "--reference", "ibm-37"} << 0
            << "Latin (37) and ibm-37: the same pair\n";
        QTest::newRow("clean page, its own standard") << QStringList{"diff", "German (273)"} << 0
            << "German (273) and ibm-273: the same pair\n";
    }

    void diffWithTheStandard() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        const Run run = runTool(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
    }

    // Another definition against the page's own base character set, as JSON: every entry in
    // which the stored pair differs from that definition's pair, and nothing else.
    void diffWithTheStandardAsJson() {
        // German's own definition would be ibm-273; the option overrides it for this run. The base
        // character set stays the page's 819, so the expected pair is built with 819 below.
        const Run json = runTool({"diff", "German (273)", "--reference", "ibm-37", "--json"});
        QCOMPARE(json.status, 1);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(report.value("name").toString(), QString("German (273)"));
        QCOMPARE(report.value("with").toString(), QString("ibm-37"));
        const QByteArray german = demoPair("CP273");
        const QByteArray latin = referencePair("ibm-37", 819);
        // The loops index both arrays up to 511, so a definition that could not be built has to
        // stop the test here.
        QCOMPARE(latin.size(), 512);
        const QJsonArray differences = report.value("differences").toArray();
        // Collects the positions that the tool reported. The loop checks that the values are
        // right; the set is then needed to show that nothing is missing.
        QSet<int> listed;
        for (const QJsonValue& value : differences) {
            const QJsonObject d = value.toObject();
            const int at = (d.value("direction").toString() == "e2a" ? 0 : 256) + d.value("code").toInt();
            QCOMPARE(d.value("value").toInt(), int(static_cast<unsigned char>(german[at])));
            QCOMPARE(d.value("otherValue").toInt(), int(static_cast<unsigned char>(latin[at])));
            listed.insert(at);
        }
        // Goes over all 512 positions and asks for agreement both ways: a differing entry has to
        // be listed, and an equal one must not be.
        for (int at = 0; at < 512; ++at)
            QCOMPARE(listed.contains(at), german[at] != latin[at]);
        // EBCDIC 4A is 'Ä' in 273 and '¢' in 37.
        QVERIFY(differences.contains(QJsonObject{{"direction", "e2a"}, {"code", 0x4A}, {"value", 0xC4}, {"otherValue", 0xA2}}));

        const Run faults = runTool({"diff", "Faults (37)", "--json"});
        QCOMPARE(faults.status, 1);
        const QJsonObject own = QJsonDocument::fromJson(faults.out.toUtf8()).object();
        QCOMPARE(own.value("with").toString(), QString("ibm-37"));
        QCOMPARE(own.value("differences").toArray().first().toObject(),
                 (QJsonObject{{"direction", "a2e"}, {"code", 0x30}, {"value", 0xF1}, {"otherValue", 0xF0}}));
        // Four entries and no more: the first is a2e, so there is no e2a entry before it. check
        // reports eight faults for the same page because it follows each code there and back.
        QCOMPARE(own.value("differences").toArray().size(), 4);
    }

    // A reference picked in the editor's Differences dialog is the one a plain diff uses.
    void diffUsesTheReferenceKeptForTheCodePage_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reference");
        // Building the pair here is possible because it needs no installation; m_fixture does not
        // exist yet when the data function runs.
        QTest::newRow("a converter") << "ibm-1047" << "ibm-1047" << referencePair("ibm-1047", 819);
        QTest::newRow("another code page") << "German (273)" << "German (273)" << demoPair("CP273");
    }

    // Stores a reference the way the editor does, through a document, and then checks that a
    // separate process of the tool picks it up without any option.
    void diffUsesTheReferenceKeptForTheCodePage() {
        QFETCH(QString, choice);
        QFETCH(QString, name);
        QFETCH(QByteArray, reference);
        {
            // The braces end the document before the tool starts, so the tool meets the
            // installation as the editor leaves it after closing.
            MessageRecorder messages;
            auto document = StartDocument();
            QVERIFY(document);
            // Code page 1 is Latin (37), the first that init lists and the one compared below. Its
            // own number would lead to ibm-37, so another name in the report can come just from
            // the stored choice.
            QVERIFY(WriteReferenceChoice(*document, 1, choice.toStdString()));
        }
        const Run run = runTool({"diff", "Latin (37)", "--json"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 1);
        const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(report.value("with").toString(), name);
        const std::vector<standards::TableDifference> expected =
            standards::ListDifferences(tablePair(demoPair("CP037")), tablePair(reference));
        // Guards the comparison after it: with an empty list the test could pass without any
        // difference having been reported.
        QVERIFY(!expected.empty());
        QCOMPARE(report.value("differences").toArray().size(), qsizetype(expected.size()));
        // --reference names its definition whatever is kept.
        QCOMPARE(runTool({"diff", "Latin (37)", "--reference", "ibm-37"}).status, 0);
    }

    // An unknown converter and one that exists but is not EBCDIC get the same message. The last
    // row names no converter, so there the tool looks one up from the number 9999 and says that
    // there is no standard definition.
    void diffWithoutAStandardFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("err");
        QTest::newRow("unknown converter") << QStringList{"diff", "Latin (37)", "--reference", "ibm-9999"}
            << "cartela-tool: diff: \"Latin (37)\": ICU has no EBCDIC converter ibm-9999 (names such as ibm-37, "
               "ibm-273 or ibm-1047)\n";
        QTest::newRow("not an EBCDIC converter") << QStringList{"diff", "Latin (37)", "--reference", "ibm-850"}
            << "cartela-tool: diff: \"Latin (37)\": ICU has no EBCDIC converter ibm-850 (names such as ibm-37, "
               "ibm-273 or ibm-1047)\n";
        QTest::newRow("a number ICU has no definition of") << QStringList{"diff", "Odd (9999)"}
            << "cartela-tool: diff: \"Odd (9999)\": No standard definition: ICU has no EBCDIC converter ibm-9999\n";
    }

    void diffWithoutAStandardFails() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        // Needed by the last row and harmless to the others. The creation itself succeeds: a
        // number without a definition is accepted and matters just when a standard is asked for.
        QCOMPARE(runTool({"new", "Odd", "--copy-of", "Latin (37)", "--number", "9999"}).status, 0);
        const Run run = runTool(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, QString());
    }

    // The stored pair is the definition's against the base character set, the section is
    // written as a copy's is, and the editor opens the code page with that pair.
    void newFromAStandardDefinition_data() {
        // keptReference is what the Reference key has to hold afterwards. It is empty where the
        // number already leads to the definition, as 273 does to ibm-273, and filled where it does
        // not: 4711 says nothing of ibm-273, and 37 would give ibm-37 instead of ibm-37-s390.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<int>("baseCharSet");
        QTest::addColumn<QString>("keptReference");
        QTest::addColumn<QString>("source");  // a converter source file, or none
        // Without --base-char-set: the dialog's first entry, the first code page's 819.
        QTest::newRow("defaults") << QStringList{"--standard", "ibm-273"} << "Std (273)" << "ibm-273" << 819 << "" << "";
        QTest::newRow("an alias, a base character set") << QStringList{"--standard", "cp1140", "--base-char-set", "1252"}
            << "Std (1140)" << "ibm-1140" << 1252 << "" << "";
        QTest::newRow("a number the definition's name does not hold")
            << QStringList{"--standard", "ibm-37-s390"} << "Std (37)" << "ibm-37-s390" << 819 << "ibm-37-s390" << "";
        QTest::newRow("another number") << QStringList{"--standard", "ibm-273", "--number", "4711"} << "Std (4711)"
            << "ibm-273" << 819 << "ibm-273" << "";
        // A converter source file of ICU's or glibc's gives the pair of ICU's converter of its name.
        const QString euroSource = file("ibm-1141_P100-1997.ucm");
        const QString mapSource = file("IBM273.gz");
        // Written once, before the first row runs. They can be used by the later rows because
        // m_files is not emptied between rows, and they are closed when this function returns.
        QFile euro(euroSource), map(mapSource);
        QVERIFY(euro.open(QIODevice::WriteOnly) && map.open(QIODevice::WriteOnly));
        euro.write(IcuShapedUcm("ibm-1141", "ibm-1141_P100-1997"));
        map.write(Gzipped(GlibcShapedCharmap("ibm-273")));
        QTest::newRow("a .ucm of ICU's") << QStringList{"--standard", euroSource, "--base-char-set", "1252"}
            << "Std (1141)" << "ibm-1141" << 1252 << "" << euroSource;
        QTest::newRow("a euro page's .ucm on Latin-1") << QStringList{"--standard", euroSource} << "Std (1141)"
            << "ibm-1141" << 819 << "" << euroSource;
        QTest::newRow("a compressed character map") << QStringList{"--standard", mapSource} << "Std (273)" << "ibm-273"
            << 819 << "" << mapSource;
    }

    // Checks one creation from four sides: the tool's message, the stored pair, the section in the
    // relations file, and the document that opens the page.
    void newFromAStandardDefinition() {
        QFETCH(QStringList, options);
        QFETCH(QString, displayName);
        QFETCH(QString, definition);
        QFETCH(int, baseCharSet);
        QFETCH(QString, keptReference);
        QFETCH(QString, source);
        // Built from the definition's name even in the rows that read a converter file, so those
        // rows show that the file and ICU's converter of that name give the same pair.
        const QByteArray expected = referencePair(definition.toLatin1().constData(), baseCharSet);
        QCOMPARE(expected.size(), 512);

        const Run created = runTool(QStringList{"new", "Std"} + options);
        QCOMPARE(created.err, QString());
        QCOMPARE(created.status, 0);
        // A file is confirmed as "converter source" with its path, a converter by its resolved
        // name: the alias cp1140 is reported as ibm-1140.
        QCOMPARE(created.out, QString("%1: created from the %2 with base character set %3, repository CP1\n")
                                  .arg(displayName, source.isEmpty() ? "standard definition " + definition : "converter source " + source)
                                  .arg(baseCharSet));
        QCOMPARE(m_fixture->StoredPair("CP1"), expected);
        const QString relations = QString::fromStdString(m_fixture->ReadRelations());
        // Takes the number out of the display name: section gives "273)" from "Std (273)", and
        // chopped removes the bracket. The keys have to follow each other in exactly this order.
        QVERIFY2(relations.contains(QString("[CodePage.5]\r\nRepository=CP1\r\nBaseCharSet=%1\r\nCodePageNumber=%2\r\n")
                                        .arg(baseCharSet).arg(displayName.section('(', 1).chopped(1))),
                 qPrintable(relations));
        // The key must be absent, not empty, when the number is enough to find the definition.
        QCOMPARE(relations.contains("Reference="), !keptReference.isEmpty());

        // Compared with its own standard, the new code page has no differences.
        const Run own = runTool({"diff", displayName});
        // Runs without --reference, so it passes just if the definition can be found again from
        // what was written: through the number, or through the kept reference for pages such as
        // "Std (4711)".
        QCOMPARE(own.status, 0);
        QCOMPARE(own.out, QString("%1 and %2: the same pair\n").arg(displayName, definition));

        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CodePageCount(), 5);
        document->SwitchToCodePage(displayName.toStdString());
        QCOMPARE(QString::fromStdString(document->CurrentName()), displayName);
        QCOMPARE(ShownPair(*document), expected);
        // The new page is the fifth. The editor has to read the same choice that the tool wrote,
        // with an empty one meaning that the number decides.
        QCOMPARE(QString::fromStdString(ReadCodePageReference(*document, 5).choice), keptReference);
        QCOMPARE(messages.Ids(), std::vector<int>{});
    }

    void aRefusedStandardDefinitionChangesNothing_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("unknown converter") << QStringList{"--standard", "ibm-9999"}
            << "cartela-tool: new: ICU has no EBCDIC converter ibm-9999 (names such as ibm-37, ibm-273 or ibm-1047)";
        QTest::newRow("not an EBCDIC converter") << QStringList{"--standard", "iso-8859-1"}
            << "cartela-tool: new: ICU has no EBCDIC converter iso-8859-1 (names such as ibm-37, ibm-273 or ibm-1047)";
        // ibm-273 itself is fine here; the failure lies with the base character set, for which
        // there is no converter of number 9999.
        QTest::newRow("no base character set") << QStringList{"--standard", "ibm-273", "--base-char-set", "9999"}
            << "cartela-tool: new: ibm-273: ICU has no single-byte converter ibm-9999 for the base character set; "
               "give another --base-char-set";
        // This row has the usage form of the prefix, "cartela-tool new:" without a colon after the
        // program. The user can mend it with --number, since just the name of the definition lacks
        // one.
        QTest::newRow("no number in the name") << QStringList{"--standard", "ebcdic-xml-us"}
            << "cartela-tool new: ebcdic-xml-us has no number in its name; give --number N";
        QTest::newRow("name in use") << QStringList{"--standard", "ibm-273", "--number", "37"}
            << "cartela-tool: new: Latin (37): A code page with this name already exists. Type another name.";
    }

    void aRefusedStandardDefinitionChangesNothing() {
        QFETCH(QStringList, options);
        QFETCH(QString, firstLine);
        // The name has to clash in the "name in use" row: "Latin" with --number 37 becomes "Latin
        // (37)", which is listed. The other rows use a free name, so their refusal cannot come
        // from the name.
        const QString name = firstLine.contains("already exists") ? "Latin" : "Std";
        const QString relations = QString::fromStdString(m_fixture->ReadRelations());
        const Run run = runTool(QStringList{"new", name} + options);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.section('\n', 0, 0), firstLine);
        QCOMPARE(run.out, QString());
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()), relations);
        QCOMPARE(m_fixture->StoredPair("CP1"), std::nullopt);
        QCOMPARE(m_fixture->StoredPair("CP037"), demoPair("CP037"));
    }

    // Just the first line of standard error is given, as the usage text may follow it. The row
    // without arguments expects the usage line itself on standard error with status 2, whereas
    // --help prints to standard output with status 0.
    void usageErrorsEndWithStatusTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("no command") << QStringList() << "Usage: cartela-tool [-C FOLDER] COMMAND [ARGUMENTS] [--help]";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "cartela-tool: \"frobnicate\" is no command";
        QTest::newRow("missing name") << QStringList{"show"} << "cartela-tool show: too few arguments";
        QTest::newRow("extra argument") << QStringList{"delete", "A", "B"} << "cartela-tool delete: unexpected argument \"B\"";
        QTest::newRow("unknown option") << QStringList{"list", "--colour"} << "cartela-tool list: Unknown option 'colour'.";
        QTest::newRow("bad direction") << QStringList{"show", "Latin (37)", "--direction", "up"}
            << "cartela-tool show: --direction is \"up\"; expected e2a or a2e";
        QTest::newRow("no format") << QStringList{"export", "Latin (37)", "/tmp/x.txt"}
            << "cartela-tool export: /tmp/x.txt: the extension tells no format; give --format ttbl|ucm|bin|c";
        // The extension is recognised here, unlike .txt in the row above, but the format can just
        // be read. The advice at the end is the same for both.
        QTest::newRow("a character map is not written") << QStringList{"export", "Latin (37)", "/tmp/IBM037.gz"}
            << "cartela-tool export: /tmp/IBM037.gz: glibc character map is read, never written; give --format ttbl|ucm|bin|c";
        QTest::newRow("no such direction") << QStringList{"import", "Latin (37)", "/tmp/x.h", "--direction", "up"}
            << "cartela-tool import: --direction is \"up\"; expected e2a or a2e";
        QTest::newRow("diff takes one other") << QStringList{"diff", "Latin (37)", "--with", "German (273)", "--reference", "ibm-37"}
            << "cartela-tool diff: give --with OTHER or --reference ibm-NNN, not both";
        QTest::newRow("new needs a base") << QStringList{"new", "X"}
            << "cartela-tool new: give either --copy-of BASE or --standard ibm-NNN";
        const QString range = "\"; expected a host code page number from 1 to 65535";
        // One value that is not a number, the two nearest to the range on either side, and one too
        // large for a 32-bit int. All get the same message with the value as it was typed.
        for (const char* number : {"3x", "0", "65536", "99999999999999"})
            QTest::addRow("number %s", number) << QStringList{"new", "X", "--copy-of", "Latin (37)", "--number", number}
                                               << "cartela-tool new: --number is \"" + QString(number) + range;
    }

    void usageErrorsEndWithStatusTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        // A usage error has to be found before the installation is changed, so the relations file
        // is compared around the run here too.
        const QString relations = QString::fromStdString(m_fixture->ReadRelations());
        const Run run = runTool(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.section('\n', 0, 0), firstLine);
        QCOMPARE(run.out, QString());
        QCOMPARE(QString::fromStdString(m_fixture->ReadRelations()), relations);
    }

    void helpIsOnStandardOutput() {
        const Run overview = runTool({"--help"});
        QCOMPARE(overview.status, 0);
        // The line break, two spaces and the space after the name tie the match to the start of a
        // line in the list of commands, so "new" cannot be found inside a sentence.
        for (const char* command : {"list", "show", "export", "import", "check", "diff", "new", "delete", "convert"})
            QVERIFY2(overview.out.contains(QStringLiteral("\n  %1 ").arg(command)), command);
        const Run help = runTool({"import", "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: cartela-tool import NAME FILE [--format ttbl|ucm|bin|c|charmap] "
                                    "[--array NAME]... [--direction e2a|a2e]\n"));
        QVERIFY(help.out.contains("--format <format>"));
        const Run diff = runTool({"diff", "--help"});
        QCOMPARE(diff.status, 0);
        QVERIFY(diff.out.startsWith("Usage: cartela-tool diff NAME [--with OTHER | --reference ibm-NNN] [--json] | "
                                    "diff FILE --reference ibm-NNN [--base-char-set N] [--json]\n"));
        QVERIFY(diff.out.contains("--reference <ibm-NNN>"));
        const Run created = runTool({"new", "--help"});
        QCOMPARE(created.status, 0);
        QVERIFY(created.out.startsWith("Usage: cartela-tool new NAME (--copy-of BASE | --standard ibm-NNN|FILE) [--number N] "
                                       "[--base-char-set N]\n"));
        QVERIFY(created.out.contains("--standard <ibm-NNN|FILE>"));
    }

    // Started elsewhere, with the installation's folder given: a relative FILE names a file of
    // the folder the tool was started in.
    void theInstallationFolderMayBeGiven() {
        const Run elsewhere = runTool({"list"}, m_files.path());
        // The control case: the same command without -C in a folder that is no installation has to
        // fail. Otherwise the success below would not show that -C did anything.
        QCOMPARE(elsewhere.status, 2);
        QVERIFY2(elsewhere.err.startsWith("cartela-tool: The interface library could not be prepared"), qPrintable(elsewhere.err));

        QFile::remove(file("relative.ttbl"));
        // The working directory is m_files while -C names the installation. The message and the
        // check after it expect the file in m_files, so the relative name must not be resolved
        // against the folder given with -C.
        const Run given = runTool({"-C", m_fixture->Root() + "/install", "export", "Latin (37)", "relative.ttbl"}, m_files.path());
        QCOMPARE(given.status, 0);
        QCOMPARE(given.out, "Latin (37): written to " + file("relative.ttbl") + " (Hex table text)\n");
        QVERIFY(QFile::exists(file("relative.ttbl")));

        // A -C folder that does not exist ends the run with a message of its own, different from
        // the one for a folder without an installation.
        const Run missing = runTool({"-C", file("nowhere"), "list"});
        QCOMPARE(missing.status, 2);
        QCOMPARE(missing.err, "cartela-tool: " + file("nowhere") + ": cannot be entered (-C); expected the installation's folder\n");
    }

    // Run by root in a folder where anyone may make files, as /tmp is: another user's link
    // there leads nowhere the tool writes.
    void anExportNeverGoesThroughAnotherUsersLink() {
        // Giving a link to another user takes root, so without it, or without a user called
        // nobody, the test is skipped. The result points to storage inside the C library, which a
        // later user lookup in this process may overwrite.
        const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
        if (!nobody)
            QSKIP("needs root, to make a link of another user");
        QVERIFY(QDir().mkpath(file("shared")) && QDir().mkpath(file("kept")));
        // 01777 is writable for everyone with the sticky bit set, the mode /tmp usually has. The
        // file that the link leads to lies in another folder, "kept".
        QCOMPARE(::chmod(QFile::encodeName(file("shared")).constData(), 01777), 0);
        QFile precious(file("kept/precious.conf"));
        QVERIFY(precious.open(QIODevice::WriteOnly));
        precious.write("precious\n");
        precious.close();
        const QByteArray link = QFile::encodeName(file("shared/report.ttbl"));
        QCOMPARE(::symlink(QFile::encodeName(precious.fileName()).constData(), link.constData()), 0);
        // lchown changes the owner of the link itself. chown would follow it and give the target
        // away, and the link would still belong to root.
        QCOMPARE(::lchown(link.constData(), nobody->pw_uid, nobody->pw_gid), 0);

        const Run exported = runTool({"export", "Latin (37)", file("shared/report.ttbl")});
        QCOMPARE(exported.status, 2);
        QCOMPARE(exported.err, "cartela-tool: export: " + file("shared/report.ttbl") +
                                   QString(": could not be written: it is a symbolic link of another user (uid %1), "
                                           "which is never written through\n").arg(nobody->pw_uid));
        // Both ends are checked: the target keeps its content, and the link is still a link, so
        // the tool did not replace it by a file of its own either.
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("precious\n"));
        QVERIFY(QFileInfo(file("shared/report.ttbl")).isSymLink());
    }

    void theEditorsRecentListStaysAsItWas() {
        m_fixture->WriteRecentList({"German (273)", "Latin (37)"});
        // Reads the profile from disk on each call, so the two calls around the commands see what
        // is stored at that moment.
        const auto profile = [this] {
            QFile file(QString::fromStdString(m_fixture->ProfilePath()));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = profile();
        // Shows that the profile was read and holds the list. Without it, two failed reads would
        // compare as equal and the test would pass.
        QVERIFY(before.contains("German (273)"));
        QCOMPARE(runTool({"check", "Faults (37)"}).status, 1);
        QCOMPARE(runTool({"export", "Faults (37)", file("f.bin")}).status, 0);
        QCOMPARE(profile(), before);
    }

    // Commands that only read leave every file of the installation as it was, to its
    // modification time, the editor's profile (its recent list) included, and make none.
    void aCommandThatChangesNothingWritesNothing_data() {
        // The reading commands run twice, with and without a profile: the first shows that an
        // existing file is left alone, the second that none is made. Failing commands and those
        // with status 1 are included.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("recentList");
        for (const bool recent : {true, false}) {
            const char* profile = recent ? "with a recent list" : "without a profile";
            QTest::addRow("list, %s", profile) << QStringList{"list"} << 0 << recent;
            QTest::addRow("list --json, %s", profile) << QStringList{"list", "--json"} << 0 << recent;
            QTest::addRow("show, %s", profile) << QStringList{"show", "Faults (37)"} << 0 << recent;
            QTest::addRow("check, %s", profile) << QStringList{"check", "Faults (37)"} << 1 << recent;
            QTest::addRow("diff, %s", profile) << QStringList{"diff", "Latin (37)", "--with", "German (273)"} << 1 << recent;
            QTest::addRow("show of a missing one, %s", profile) << QStringList{"show", "Nowhere (1)"} << 2 << recent;
        }
        // "<out>" stands for a path in m_files, outside the installation, so the exported file
        // does not count as a change.
        QTest::newRow("export") << QStringList{"export", "German (273)", "<out>"} << 0 << true;
    }

    void aCommandThatChangesNothingWritesNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(bool, recentList);
        // Without a recent list the profile must not exist beforehand, or the row would not show
        // that the tool refrains from making one.
        if (recentList)
            m_fixture->WriteRecentList({"Latin (37)", "German (273)"});
        else
            QVERIFY(!QFile::exists(QString::fromStdString(m_fixture->ProfilePath())));
        arguments.replaceInStrings("<out>", file("unchanged.ttbl"));
        const auto before = filesUnder(m_fixture->Root());
        // Times of files written in the same tick as the command would compare equal.
        QTest::qWait(20);
        const Run run = runTool(arguments);
        QCOMPARE(run.status, status);
        const auto after = filesUnder(m_fixture->Root());
        // Catches files that were added or rewritten: a new path is missing from the first
        // snapshot, and a rewritten one has another time even if its bytes are the same.
        for (const auto& [path, state] : after)
            QVERIFY2(before.count(path) && before.at(path) == state, qPrintable(path + " was written"));
        // The loop goes over the files that exist afterwards and so cannot notice a deleted one.
        // Equal sizes close that gap.
        QCOMPARE(after.size(), before.size());
    }

    // A store cut short is a failure of the listing, by the store's path and SQLite's
    // reason, not a list of code pages that all read as not stored.
    void aDamagedStoreFailsTheListing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("text") << QStringList{"list"};
        QTest::newRow("json") << QStringList{"list", "--json"};
    }

    void aDamagedStoreFailsTheListing() {
        QFETCH(QStringList, arguments);
        // Makes the store large enough to be cut. Forty pairs of 512 bytes are 20480 bytes of
        // tables alone, more than the 16384 asked for below.
        for (int i = 0; i < 40; ++i)
            m_fixture->StorePair("FILLER" + std::to_string(i), FixtureInstallation::MakePair(100 + i));
        const QString tables = QString::fromStdString(m_fixture->TablesPath());
        QFile store(tables);
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray whole = store.readAll();
        store.close();
        QVERIFY(whole.size() > 4 * 4096);
        QVERIFY(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keeps the first half, with the SQLite header at its start. The file is still taken for a
        // database, and the damage shows when SQLite misses the pages behind the cut.
        store.write(whole.left(whole.size() / 2));
        store.close();

        const Run run = runTool(arguments);
        QCOMPARE(run.status, 2);
        // Nothing may reach standard output, so a listing or JSON begun before the damage was met
        // would fail the test.
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(tables + ": database disk image is malformed"), qPrintable(run.err));
    }

    // A registry path longer than the 259 characters the readers take is named as too long.
    void aTooLongStorePathIsNamedSo_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("XltTables") << "XltTables";
        QTest::newRow("XltRelations") << "XltRelations";
    }

    void aTooLongStorePathIsNamedSo() {
        QFETCH(QString, value);
        // The 300 characters alone pass the limit of 259, whatever the length of the fixture's
        // folder.
        const std::string longPath = m_fixture->Root().toStdString() + "/" + std::string(300, 'x');
        // Just the value under test gets the long path, the other keeps its good one, so the
        // message has to name the right value.
        m_fixture->WriteHive({{"Language", "ENG"},
                              {"XltTables", value == "XltTables" ? longPath : m_fixture->TablesPath()},
                              {"XltRelations", value == "XltRelations" ? longPath : m_fixture->RelationsPath()}});
        const Run run = runTool({"list"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains("too long"), qPrintable(run.err));
        // The length in the message is that of the whole path, folder included, and is therefore
        // computed and not written as 300.
        QVERIFY2(run.err.contains(value + " under Software\\Tavex\\Orrin: " +
                                  QString::number(longPath.size()) + " characters; at most 259"),
                 qPrintable(run.err));
    }

    // A file size limit (ulimit -f) makes a write fail: the tool says which file and why,
    // instead of being killed by SIGXFSZ, and the file it would have replaced stays whole.
    void aFileSizeLimitIsAWriteFailure_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("ucm") << "limited.ucm";
        QTest::newRow("c source") << "limited.h";
    }

    void aFileSizeLimitIsAWriteFailure() {
        QFETCH(QString, name);
        const QString path = file(name);
        QFile::remove(path);
        // Exports without a limit first. This gives the file that must survive, and its size, from
        // which the limit is taken.
        QCOMPARE(runTool({"export", "Latin (37)", path}).status, 0);
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray written = whole.readAll();
        whole.close();
        // Half the size of the finished file, so the second export has to run out of room partway
        // whatever the format's size is.
        const rlim_t limit = static_cast<rlim_t>(written.size() / 2);

        const Run run = runToolWithFileSizeLimit({"export", "Latin (37)", path}, limit);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(path) && run.err.contains("File too large"), qPrintable(run.err));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The content is that of the first export, complete. The failed one must neither cut the
        // file nor leave its own first half in place.
        QCOMPARE(whole.readAll(), written);
    }

    // The store's writes meet the limit too: SQLite's "disk I/O error" comes with the reason.
    void aFileSizeLimitStopsAStoreWrite() {
        const QByteArray relations = QByteArray::fromStdString(m_fixture->ReadRelations());
        const std::string tables = m_fixture->TablesPath();
        QFile store(QString::fromStdString(tables));
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray storeBefore = store.readAll();
        store.close();
        // The store is already longer than the limit, so a write to any part of it past the first
        // 4096 bytes has to fail.
        QVERIFY(storeBefore.size() > 4096);

        // The limit of 4096 bytes applies to each file the tool writes and is set for this one
        // run; the test's own process is not limited.
        const Run run = runToolWithFileSizeLimit({"new", "Big", "--copy-of", "Latin (37)", "--number", "37"}, 4096);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QString::fromStdString(tables) + ": disk I/O error (File too large)"), qPrintable(run.err));
        QCOMPARE(QByteArray::fromStdString(m_fixture->ReadRelations()), relations);
        QVERIFY(store.open(QIODevice::ReadOnly));
        // The store has to be as it was, byte for byte, and the relations file above must not list
        // a page whose pair was not stored.
        QCOMPARE(store.readAll(), storeBefore);
    }

    void storesOfOtherProgramsAndVersions_data() {
        QTest::addColumn<QString>("header");    // the statement that makes the store's header so
        QTest::addColumn<QString>("refusal");   // after "PATH: "; empty when the store is used
        // 1179856193 is 46532D41 in hex, the form in which the message gives the application id.
        QTest::newRow("another program's store")
            << "PRAGMA application_id = 1179856193" << "an SQLite database of another program (application id 0x46532D41)";
        QTest::newRow("a newer version's store")
            << "PRAGMA user_version = 5"
            << "a tables store of a newer version of Cartela (store version 5; this version knows 1)";
        // Sets both header fields to 0, the values of a database in which they were never set. The
        // empty refusal marks the row as one where the store is used.
        QTest::newRow("an earlier version's store") << "PRAGMA application_id = 0; PRAGMA user_version = 0" << "";
    }

    void storesOfOtherProgramsAndVersions() {
        QFETCH(QString, header);
        QFETCH(QString, refusal);
        const std::string store = m_fixture->TablesPath();
        // Makes the file for the import while the store is still untouched. After the header is
        // changed, the tool would refuse the export in two of the rows.
        QCOMPARE(runTool({"export", "German (273)", file("g.bin")}).status, 0);
        // onStore runs one statement at a time, so the header text is split. Each of these
        // statements returns no row, hence the expected 0.
        for (const QString& statement : header.split("; "))
            QCOMPARE(onStore(store, statement.toUtf8().constData()), qint64(0));
        // Taken after the header was changed, so the comparisons below measure what the tool does
        // and not what the test did.
        const QByteArray before = contentOf(store);

        // A command that only reads writes nothing, whatever the store.
        const Run list = runTool({"list"});
        QCOMPARE(contentOf(store), before);
        const Run import = runTool({"import", "Latin (37)", file("g.bin")});
        // The store without header values is the one that works: list reads it as it is, and the
        // import writes to it.
        if (refusal.isEmpty()) {
            QCOMPARE(list.status, 0);
            QVERIFY2(list.out.contains("Latin (37)      CP037    stored"), qPrintable(list.out));
            // The first write brings the store up to today's version.
            QCOMPARE(import.status, 0);
            QCOMPARE(m_fixture->StoredPair("CP037"), demoPair("CP273"));
            // The import has filled in both header fields on the way, although list before it left
            // the file unchanged.
            QCOMPARE(onStore(store, "PRAGMA application_id"), qint64(TablesStore::kApplicationId));
            QCOMPARE(onStore(store, "PRAGMA user_version"), qint64(TablesStore::kStoreVersion));
            return;
        }
        const QString reason = QString::fromStdString(store) + ": " + refusal;
        QCOMPARE(list.status, 2);
        QVERIFY2(list.err.endsWith("cartela-tool: list: " + reason + "\n"), qPrintable(list.err));
        QCOMPARE(import.status, 2);
        QVERIFY2(import.err.contains(reason), qPrintable(import.err));
        // The import was refused for the store's header, so not even a part of its write may have
        // reached the file.
        QCOMPARE(contentOf(store), before);
    }

    // The hive is written again without XltTables, so the relations file can be found but the
    // store cannot. The run has to stop with that reason instead of listing every page as not
    // stored.
    void aBrokenInstallationIsReported() {
        m_fixture->WriteHive({{"Language", "ENG"}, {"XltRelations", m_fixture->RelationsPath()}});
        const Run run = runTool({"list"});
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith("cartela-tool: No tables store is set up"), qPrintable(run.err));
    }
};

// Gives the test a main with a QCoreApplication and no window system, so it runs without a
// display. The .moc line below is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestToolEndToEnd)
#include "test_tool_end_to_end.moc"
