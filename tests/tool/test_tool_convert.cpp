// cartela-tool convert run as a user runs it, on the demo's code pages in a fixture
// installation: the bytes it makes against the stored tables and against ICU's own
// converters, through files and pipes, the round-trip report, and the runs it refuses, which
// leave every file as it was.

#include "standards/base_char_set.h"
#include "standards/table_pair.h"
#include "tests/tool/tool_process.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/fixture_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/ucnv.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// CARTELA_TOOL comes from the build and must expand to a string literal, because QStringLiteral
// takes nothing else.
const QString kTool = QStringLiteral(CARTELA_TOOL);

// Standard output stays raw bytes, since converted data can hold any value, NUL included. Standard
// error is decoded, so that it can be compared with messages written as text. A status of -1
// stands until a run fills it in.
struct Run {
    int status = -1;
    QByteArray out;
    QString err;
};

// Runs the tool with `input` on its standard input; `fileSizeLimit` > 0 limits the size of
// the files it may write (ulimit -f).
Run runTool(const QStringList& arguments, const QByteArray& input = {}, rlim_t fileSizeLimit = 0,
            const QString& folder = QString()) {
    const ToolProcess run = RunToolProcess(kTool, arguments, input, fileSizeLimit, folder);
    return {run.status, run.out, QString::fromLocal8Bit(run.err)};
}

// A file that can't be opened gives a marker text, not an empty array, so a check against empty
// content can't pass for a file that isn't there.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns void because QVERIFY and QCOMPARE leave the function with a bare return on failure. The
// QFile closes and flushes as it goes out of scope, so the data is on disk before the caller
// starts the tool.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// The byte at index i is i itself. Converting this input therefore yields the table: output
// position i holds what byte i maps to, and the output can be compared directly with one 256-byte
// half of a stored pair.
QByteArray everyByte() {
    QByteArray bytes(256, '\0');
    for (int code = 0; code < 256; ++code)
        bytes[code] = static_cast<char>(code);
    return bytes;
}

// One table of a stored pair applied to `data`, byte by byte.
QByteArray throughTable(const QByteArray& pair, bool toAnsi, const QByteArray& data) {
    // A pair holds two tables in a row: EBCDIC to ANSI from offset 0, then ANSI to EBCDIC from
    // kAnsiToEbcdicOffset.
    const int offset = toAnsi ? 0 : standards::kAnsiToEbcdicOffset;
    QByteArray out(data.size(), '\0');
    // The cast to unsigned char matters where char is signed: without it, a byte such as E9 would
    // become a negative index and read before the table.
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = pair[offset + static_cast<unsigned char>(data[i])];
    return out;
}

// ICU's own conversion between two of its converters; empty with `error` on a failure or
// a substitution (a character the target lacks).
QByteArray icuConvert(const char* to, const char* from, const QByteArray& data, QString& error) {
    // ICU calls do nothing once the status holds a failure, so the opening and callback calls can
    // follow each other unchecked, and the status is looked at afterwards.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* source = ucnv_open(from, &status);
    UConverter* target = ucnv_open(to, &status);
    // By default ICU writes a substitution character and reports success. The STOP callbacks turn
    // an unmappable character into an error status, on the way into Unicode here and on the way
    // out of it in the next call.
    ucnv_setToUCallBack(source, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Four output bytes for each input byte, plus 16: 10 bytes of input get a buffer of 56. Should
    // it still be too small, ICU reports an overflow, which ends as an error below and not as a
    // shortened result.
    QByteArray out(data.size() * 4 + 16, '\0');
    char* next = out.data();
    const char* in = data.constData();
    // With no pivot buffer passed, ICU uses an internal one, which it allows only when the flush
    // argument is true. So the whole input has to go through in this single call.
    if (U_SUCCESS(status))
        ucnv_convertEx(target, source, &next, out.data() + out.size(), &in, data.constData() + data.size(), nullptr,
                       nullptr, nullptr, nullptr, true, true, &status);
    // Both converters are closed before the status is examined, so the failure return below
    // doesn't leak them.
    ucnv_close(source);
    ucnv_close(target);
    if (U_FAILURE(status)) {
        error = QStringLiteral("ICU %1 to %2: %3").arg(from, to, u_errorName(status));
        return {};
    }
    // ICU has moved `next` just past the last byte it wrote; the distance from the start is the
    // real length.
    out.resize(next - out.data());
    return out;
}

// The result is a QString, not UTF-8 bytes; the caller calls toUtf8() on the text it has put
// together. fromUcs4 makes a surrogate pair of a code point above FFFF.
QString utf8Of(char32_t c) { return QString::fromUcs4(&c, 1); }

// The display names of the demo's relations file, in its order.
QStringList demoDisplayNames() {
    QStringList names;
    const QString text = QString::fromLatin1(contentOf(QString::fromStdString(DemoRelationsPath())));
    // Matches a line such as 1="US English (37)" and captures the part between the quotes. The
    // multiline option lets ^ and $ match at each line, and the optional \r accepts files with
    // CRLF line ends.
    const QRegularExpression key(QStringLiteral("^\\d+=\"(.*)\"\\r?$"), QRegularExpression::MultilineOption);
    // section() keeps the text before the first "[CodePage.", so numbered keys in the sections
    // that follow aren't taken for display names.
    for (auto it = key.globalMatch(text.section(QStringLiteral("[CodePage."), 0, 0)); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

} // namespace

// Qt Test calls a _data function before init() runs for its rows, so the _data functions here must
// not use m_fixture: they read the demo's own files and tables. init() and cleanup() then run
// around each row, giving every row a new installation and an empty folder.
class TestToolConvert : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureInstallation> m_fixture;
    // One path for the life of the test object. init() empties the folder behind it, and the
    // destructor removes it.
    QTemporaryDir m_files;

    QString file(const QString& name) const { return m_files.filePath(name); }
    // Hidden entries are included, so a temporary file with a leading dot would show up. QDir
    // sorts by name by default, which makes two listings comparable as lists. AllEntries leaves
    // out system files such as FIFOs, so a test that makes a FIFO has to check it separately.
    QStringList filesBeside() const { return QDir(m_files.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<FixtureInstallation>();
        // The demo's relations file is copied byte for byte, so the names the tool finds are those
        // demoDisplayNames() reads.
        m_fixture->WriteRelations(contentOf(QString::fromStdString(DemoRelationsPath())).toStdString());
        for (const DemoPage& page : DemoCodePages())
            m_fixture->StorePair(page.repository, DemoPair(page.repository));
        // Removing the folder and making it again under the same path drops whatever the row
        // before left. Tests that compare the whole listing depend on this.
        QDir(m_files.path()).removeRecursively();
        QDir().mkpath(m_files.path());
    }

    // Qt Test calls this after a failed row as well, so a check that returns early still doesn't
    // leave its installation to the next row.
    void cleanup() { m_fixture.reset(); }

    // Each demo page with a standard definition, its table the standard's: all 256 bytes both
    // ways give the stored table, and where ICU's converter of the page and the base character
    // set share a character, the bytes and the UTF-8 text are those of ICU's own conversion.
    void theDemoPagesAgainstIcu_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("ebcdic");
        QTest::addColumn<QString>("base");
        const QStringList names = demoDisplayNames();
        // Names and pages are paired by index below, so their counts must agree before the loop; a
        // page added to just one of the two lists fails here.
        QCOMPARE(names.size(), qsizetype(DemoCodePages().size()));
        for (std::size_t i = 0; i < DemoCodePages().size(); ++i) {
            const DemoPage& page = DemoCodePages()[i];
            if (page.pair != page.reference)
                continue;  // the faulty page is no standard
            QTest::newRow(qPrintable(names[qsizetype(i)]))
                << names[qsizetype(i)] << QString::fromStdString(page.repository)
                << QStringLiteral("ibm-%1").arg(page.codePageNumber)
                << QString::fromStdString(standards::BaseCharSetConverterName(page.baseCharSet));
        }
    }

    void theDemoPagesAgainstIcu() {
        QFETCH(QString, name);
        QFETCH(QString, repository);
        QFETCH(QString, ebcdic);
        QFETCH(QString, base);
        const QByteArray pair = DemoPair(repository.toStdString());
        // The identity input makes the output the table itself: bytes 0 to 255 of the pair for
        // --to-ansi, bytes 256 to 511 for --to-ebcdic.
        for (const bool toAnsi : {true, false}) {
            const Run run = runTool({"convert", name, toAnsi ? "--to-ansi" : "--to-ebcdic"}, everyByte());
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, pair.mid(toAnsi ? 0 : 256, 256));
        }

        // The characters both sets have: ICU's EBCDIC bytes of them, and the text back.
        const std::optional<standards::ByteMappings> host = standards::SingleByteMappings(ebcdic.toStdString());
        const std::optional<standards::ByteMappings> ansi = standards::SingleByteMappings(base.toStdString());
        // Both optionals must hold a value before the loop dereferences them.
        QVERIFY(host && ansi);
        QString text;
        // A character goes into the text if its EBCDIC mapping is marked as a round trip and the
        // base set has it too. Either condition missing could make a correct run fail: a one-way
        // mapping wouldn't return to the same byte, and a character outside the base set stops the
        // tool.
        for (int byte = 0; byte < 256; ++byte)
            if (host->roundTrip[byte] &&
                std::find(ansi->characters.begin(), ansi->characters.end(), host->characters[byte]) !=
                    ansi->characters.end())
                text += utf8Of(host->characters[byte]);
        // A floor on the sample: with a nearly empty text the comparisons below would pass without
        // proving much.
        QVERIFY(text.size() >= 190);
        QString error;
        const QByteArray expected = icuConvert(qPrintable(ebcdic), "UTF-8", text.toUtf8(), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const Run there = runTool({"convert", name, "--to-ebcdic", "--from-encoding", "utf-8"}, text.toUtf8());
        QCOMPARE(there.status, 0);
        // Compared as spaced hex, so a failure shows readable byte values.
        QCOMPARE(there.out.toHex(' '), expected.toHex(' '));
        // The way back starts from ICU's bytes, not from the tool's own output, so two errors that
        // cancel each other out can't go unnoticed.
        const Run back = runTool({"convert", name, "--to-ansi", "--to-encoding", "UTF-8"}, expected);
        QCOMPARE(back.status, 0);
        QCOMPARE(QString::fromUtf8(back.out), text);
    }

    // Files, standard input and output, and - for either: the same bytes by every route.
    void everyRouteGivesTheSameBytes_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("pipe to pipe") << "" << "";
        QTest::newRow("- to -") << "-" << "-";
        QTest::newRow("file to pipe") << "in.bin" << "";
        QTest::newRow("file to file") << "in.bin" << "out.bin";
        QTest::newRow("- to file") << "-" << "out.bin";
    }

    void everyRouteGivesTheSameBytes() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // 3 × 256 = 768 bytes, the count that the tool's summary line is expected to name below.
        const QByteArray data = everyByte().repeated(3);
        const QByteArray pair = DemoPair("CPFAULT");
        if (in != "-" && !in.isEmpty())
            writeFile(file(in), data);
        // An OUT that already exists shows that the run replaces the content: a tool that wrote
        // nothing would leave the older text to be found.
        if (!out.isEmpty() && out != "-")
            writeFile(file(out), "an older file");
        QStringList arguments{"convert", "Round-trip faults (37)", "--to-ebcdic"};
        // An empty cell adds no argument, "-" is passed as it is, and a name becomes a full path
        // in the test's folder.
        if (!in.isEmpty())
            arguments << (in == "-" ? in : file(in));
        if (!out.isEmpty())
            arguments << (out == "-" ? out : file(out));
        // Data is piped in just for the routes that read standard input. When IN is a file the
        // pipe is empty, so correct output can't have come from there.
        const Run run = runTool(arguments, in.isEmpty() || in == "-" ? data : QByteArray());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QByteArray expected = throughTable(pair, false, data);
        // When the bytes go to standard output, nothing else may be mixed in with them. When they
        // go to a file, standard output carries a one-line summary instead.
        if (out.isEmpty() || out == "-") {
            QCOMPARE(run.out, expected);
        } else {
            QCOMPARE(contentOf(file(out)), expected);
            QCOMPARE(QString::fromLocal8Bit(run.out),
                     QString("Round-trip faults (37): 768 bytes in, 768 bytes written to %1\n").arg(file(out)));
        }
    }

    // Started elsewhere with the installation's folder given, file names are those of the
    // folder the tool was started in.
    void relativeNamesWithTheInstallationGiven() {
        writeFile(file("in.bin"), everyByte());
        // The tool is started in m_files while -C names the test's current directory, so the two
        // bare file names could resolve to either place. The checks below settle it: out.bin must
        // appear in the first and not in the second.
        const Run run = runTool({"-C", QDir::currentPath(), "convert", "US English (37)", "--to-ansi", "in.bin", "out.bin"},
                                {}, 0, m_files.path());
        QCOMPARE(run.status, 0);
        QCOMPARE(contentOf(file("out.bin")), DemoPair("CP037").left(256));
        QVERIFY(!QFile::exists(QDir::current().filePath("out.bin")));
    }

    // Text of many blocks, its multi-byte characters cut by the ends of blocks: the bytes
    // of ICU's conversion, and the text again on the way back.
    void aLongTextStreamsThroughAndBack() {
        QString unit = QStringLiteral("Grüße, 5 € für Ärger");
        QString text;
        for (int i = 0; text.size() < 700000; ++i)
            text += unit + QString::number(i) + QLatin1Char('\n');
        const QByteArray utf8 = text.toUtf8();
        QString error;
        const QByteArray expected = icuConvert("ibm-1141", "UTF-8", utf8, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        writeFile(file("text.txt"), utf8);
        const Run there = runTool({"convert", "German Euro (1141)", "--to-ebcdic", "--from-encoding", "utf-8",
                                   file("text.txt"), file("host.bin")});
        QCOMPARE(there.status, 0);
        QVERIFY(contentOf(file("host.bin")) == expected);
        // This direction runs through pipes where the one before used files, and it again starts
        // from ICU's bytes, so it doesn't depend on the first run's result.
        const Run back = runTool({"convert", "German Euro (1141)", "--to-ansi", "--to-encoding", "utf-8", "-"},
                                 expected);
        QCOMPARE(back.status, 0);
        QVERIFY(back.out == utf8);
    }

    void aCharacterOutsideTheBaseSet_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray pair = DemoPair("CP273");
        // The expected results are built from the table: the byte for x, the substitute, the byte
        // for y. The substitute is written as given and doesn't pass through the table.
        const QByteArray x = throughTable(pair, false, "x");
        const QByteArray y = throughTable(pair, false, "y");
        // A row with status 2 is checked by its message and the untouched OUT; its expected bytes
        // aren't read.
        QTest::newRow("stops") << QStringList() << 2 << QByteArray();
        QTest::newRow("substituted") << QStringList{"--substitute", "3F"} << 0 << (x + "\x3F" + y);
        // A single hex digit is accepted. The expected byte is made with a length, because "\0"
        // taken as a C string would add nothing.
        QTest::newRow("substituted by 0") << QStringList{"--substitute", "0"} << 0 << (x + QByteArray(1, '\0') + y);
    }

    // The euro sign is no character of ISO-8859-1: named with its place, or the chosen byte.
    void aCharacterOutsideTheBaseSet() {
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QByteArray, expected);
        writeFile(file("out.bin"), "an older file");
        const Run run = runTool(QStringList{"convert", "German (273)", "--to-ebcdic", "--from-encoding", "utf-8", "-",
                                            file("out.bin")} +
                                    options,
                                "x\xE2\x82\xAC" "y");
        QCOMPARE(run.status, status);
        if (status == 0) {
            QCOMPARE(contentOf(file("out.bin")), expected);
            return;
        }
        // In the input, x is byte 0 and the euro sign fills bytes 1 to 3. The message counts bytes
        // from 0 and characters from 1, hence byte 1 but character 2.
        QCOMPARE(run.err, QString("cartela-tool: convert: standard input: the character U+20AC EURO SIGN ('€') at "
                                  "byte 1 (character 2) is not in ISO-8859-1 (the base character set 819 of German "
                                  "(273)); --substitute BYTE writes a byte in its place; %1 is left as it was\n")
                              .arg(file("out.bin")));
        QCOMPARE(contentOf(file("out.bin")), QByteArray("an older file"));
        // out.bin must be the sole entry, so a stopped run may leave no temporary file next to it.
        QCOMPARE(filesBeside(), QStringList{"out.bin"});
    }

    // ISO-8859-3 leaves A5 without a character: text out of a byte that the table makes A5
    // stops there, naming the EBCDIC byte and where it was.
    void anAnsiByteWithoutCharacterInTheBaseSet() {
        // Replaces the relations written by init() with a single entry that joins the CP037 table
        // to base set 913. The pairs stored by init() stay in place.
        m_fixture->WriteRelations(FixtureInstallation::RelationsText({{"Maltese (37)", "CP037", 37, 913}}));
        const QByteArray pair = DemoPair("CP037");
        // The first 256 bytes are the EBCDIC to ANSI half, so the index at which A5 stands is the
        // EBCDIC byte that produces it. Looking it up keeps the test free of a fixed byte value.
        const int ebcdic = int(pair.left(256).indexOf(char(0xA5)));
        QVERIFY(ebcdic >= 0);
        // The byte in question stands between two others, at offset 1, which is the place the
        // message has to name.
        const QByteArray host = QByteArray("\xC1") + char(ebcdic) + "\xC1";
        const Run run = runTool({"convert", "Maltese (37)", "--to-ansi", "--to-encoding", "utf-8"}, host);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err, QString("cartela-tool: convert: standard input: the EBCDIC byte %1 at byte 1 gives ANSI A5, "
                                  "which has no character in ibm-913 (the base character set 913 of Maltese (37))\n")
                              .arg(QString::asprintf("%02X", ebcdic)));
    }

    void roundTripReportsWhatDoesNotComeBack_data() {
        // Status 1 means that something doesn't come back, 0 that everything does. The losses are
        // listed by byte value, not by order of appearance: in the first row '0' (30) precedes 'A'
        // (41), although 'A' comes first in the input.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("report");
        // The demo's faulty page: 'A', '0', 'a' and 'é' each go to their EBCDIC neighbour.
        QTest::newRow("typed text") << QStringList{"Round-trip faults (37)", "--from-encoding", "utf-8"}
                                    << QByteArray("A0ab \xC3\xA9") << 1
                                    << "ANSI 30 '0' -> EBCDIC F1 -> ANSI 31 '1': 1 time, first at character 2\n"
                                       "ANSI 41 'A' -> EBCDIC C2 -> ANSI 42 'B': 1 time, first at character 1\n"
                                       "ANSI 61 'a' -> EBCDIC 82 -> ANSI 62 'b': 1 time, first at character 3\n"
                                       "ANSI E9 'é' -> EBCDIC 52 -> ANSI EA 'ê': 1 time, first at character 6\n"
                                       "4 of 6 characters do not come back\n";
        // Without --from-encoding, places are byte offsets from 0. In "bAAba" the A stands at 1
        // and 2 and the a at 4, while both b's return: 3 of 5 are lost.
        QTest::newRow("ANSI bytes") << QStringList{"Round-trip faults (37)"} << QByteArray("bAAba") << 1
                                    << "ANSI 41 'A' -> EBCDIC C2 -> ANSI 42 'B': 2 times, first at byte 1\n"
                                       "ANSI 61 'a' -> EBCDIC 82 -> ANSI 62 'b': 1 time, first at byte 4\n"
                                       "3 of 5 bytes do not come back\n";
        // With --ebcdic-input the trip starts on the other side: 51 becomes ANSI E9, which goes
        // back to 52. Bytes 40 and C2 return unchanged, which leaves 2 of 4.
        QTest::newRow("host bytes") << QStringList{"Round-trip faults (37)", "--ebcdic-input"}
                                    << QByteArray("\x40\x51\xC1\xC2") << 1
                                    << "EBCDIC 51 -> ANSI E9 'é' -> EBCDIC 52: 1 time, first at byte 1\n"
                                       "EBCDIC C1 -> ANSI 41 'A' -> EBCDIC C2: 1 time, first at byte 2\n"
                                       "2 of 4 bytes do not come back\n";
        QTest::newRow("a clean page") << QStringList{"US English (37)", "--ebcdic-input"} << everyByte() << 0
                                      << "all 256 bytes come back\n";
        // Empty input counts as a success even on the faulty page, since no byte was lost.
        QTest::newRow("nothing at all") << QStringList{"Round-trip faults (37)"} << QByteArray() << 0
                                        << "all 0 bytes come back\n";
    }

    void roundTripReportsWhatDoesNotComeBack() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, report);
        const Run run = runTool(QStringList{"convert", "--round-trip"} + options, input);
        // Losses are a result, not an error: the report goes to standard output, and standard
        // error stays empty even with status 1.
        QCOMPARE(run.err, QString());
        QCOMPARE(QString::fromUtf8(run.out), report);
        QCOMPARE(run.status, status);
    }

    void refusedRunsLeaveEveryFileAsItWas_data() {
        // `in` and `out` are names inside the test's folder. %in and %out in a message stand for
        // their full paths, which the test fills in.
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("IN missing") << "missing.txt" << "out.bin" << "US English (37)" << "%in: cannot be read: no such file";
        QTest::newRow("IN a folder") << "folder" << "out.bin" << "US English (37)"
                                     << "%in: cannot be read: a folder, not a regular file";
        QTest::newRow("IN unreadable") << "locked.txt" << "out.bin" << "US English (37)"
                                       << "%in: cannot be read: Permission denied";
        QTest::newRow("OUT is IN") << "in.txt" << "in.txt" << "US English (37)"
                                   << "%out: is the input %in; it would be replaced while it is read: write to another file";
        // This row and the next reach the input under another name, by a symbolic and by a hard
        // link. Comparing path strings wouldn't detect either; the tool has to recognise the same
        // file.
        QTest::newRow("OUT a link to IN") << "in.txt" << "link.txt" << "US English (37)"
                                          << "%out: is the input %in; it would be replaced while it is read: write to "
                                             "another file";
        QTest::newRow("OUT a second name of IN") << "in.txt" << "hard.txt" << "US English (37)"
                                                 << "%out: is the input %in; it would be replaced while it is read: "
                                                    "write to another file";
        QTest::newRow("OUT a folder") << "in.txt" << "folder" << "US English (37)"
                                      << "%out: cannot be written: a folder, not a regular file (- writes to standard "
                                         "output)";
        // Opening a FIFO for writing normally blocks until a reader arrives, so the run has to be
        // refused before that or it would hang.
        QTest::newRow("OUT a FIFO") << "in.txt" << "fifo" << "US English (37)"
                                    << "%out: cannot be written: a FIFO (named pipe), not a regular file (- writes to "
                                       "standard output)";
        QTest::newRow("OUT in a missing folder") << "in.txt" << "missing/out.bin" << "US English (37)"
                                                 << "%out: cannot be written: No such file or directory";
        QTest::newRow("OUT in a read-only folder") << "in.txt" << "locked/out.bin" << "US English (37)"
                                                   << "%out: cannot be written: Permission denied";
        QTest::newRow("no such code page") << "in.txt" << "out.bin" << "Klingon (1)"
                                           << "\"Klingon (1)\": no such code page in the relations file (cartela-tool "
                                              "list shows them)";
    }

    void refusedRunsLeaveEveryFileAsItWas() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, page);
        QFETCH(QString, message);
        const bool root = ::geteuid() == 0;
        // Permission bits don't stop root, so the rows that rely on them would see the run
        // succeed. They are skipped before any file is made.
        if (root && (in == "locked.txt" || out.startsWith("locked/")))
            QSKIP("root reads and writes whatever the mode says");
        writeFile(file("in.txt"), "Some text\n");
        writeFile(file("locked.txt"), "Some text\n");
        // An empty permission set denies reading even to the owner.
        QFile::setPermissions(file("locked.txt"), QFileDevice::Permissions());
        QVERIFY(QDir().mkpath(file("folder")));
        QVERIFY(QDir().mkpath(file("locked")));
        // Read and execute without write: the folder can be listed and entered, but no file can be
        // created in it.
        QFile::setPermissions(file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(QFile::link(file("in.txt"), file("link.txt")));
        // QFile::link makes a symbolic link, so the second name for the same file needs the system
        // call.
        QVERIFY(::link(QFile::encodeName(file("in.txt")).constData(), QFile::encodeName(file("hard.txt")).constData()) == 0);
        QVERIFY(::mkfifo(QFile::encodeName(file("fifo")).constData(), 0600) == 0);
        writeFile(file("out.bin"), "an older file");
        // Taken after the whole setup, so a difference after the run can come from the tool alone.
        const QStringList before = filesBeside();

        const Run run = runTool({"convert", page, "--to-ebcdic", file(in), file(out)});
        // Write permission returns before the first check, because a failing check leaves the
        // function at once. Without it, init() couldn't clear the folder for the next row if a
        // file had ended up in there.
        QFile::setPermissions(file("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, "cartela-tool: convert: " + QString(message).replace("%in", file(in)).replace("%out", file(out)) + "\n");
        QCOMPARE(filesBeside(), before);
        // filesBeside() lists the top level alone, so the contents of the two subfolders are
        // checked on their own.
        QVERIFY(QDir(file("locked")).isEmpty());
        QCOMPARE(contentOf(file("in.txt")), QByteArray("Some text\n"));
        QCOMPARE(contentOf(file("out.bin")), QByteArray("an older file"));
        QVERIFY(QFileInfo(file("folder")).isDir());
        QVERIFY(QDir(file("folder")).isEmpty());
        // A tool that replaced the FIFO by renaming a finished file over it would leave a regular
        // file under this name.
        QVERIFY(!QFileInfo(file("fifo")).isFile());
    }

    // A write that fails half-way (here at the file size limit) leaves the old OUT whole and
    // no part of the new one.
    void aWriteThatFailsLeavesTheOldOut() {
        // 256 × 8192 bytes are 2 MiB, twice the limit set below, so the output starts well and
        // fails part of the way through.
        writeFile(file("in.bin"), everyByte().repeated(8192));
        writeFile(file("out.bin"), "an older file");
        // A write beyond the limit fails with EFBIG, whose system text is "File too large". The
        // message can appear only if the process isn't ended by SIGXFSZ, the signal that comes
        // with this limit.
        const Run run = runTool({"convert", "US English (37)", "--to-ansi", file("in.bin"), file("out.bin")}, {},
                                1024 * 1024);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith("cartela-tool: convert: " + file("out.bin") + ": cannot be written: File too large"),
                 qPrintable(run.err));
        QCOMPARE(contentOf(file("out.bin")), QByteArray("an older file"));
        // The brackets around the list keep the comma inside its braces from splitting the macro's
        // arguments.
        QCOMPARE(filesBeside(), (QStringList{"in.bin", "out.bin"}));
    }

    void helpGivesBothForms() {
        const Run run = runTool({"convert", "--help"});
        QCOMPARE(run.status, 0);
        // The two usage lines must open the output exactly as written, while the options below may
        // stand anywhere after them.
        QVERIFY(run.out.startsWith("Usage: cartela-tool convert NAME --to-ebcdic|--to-ansi [IN|-] [OUT|-]\n"
                                   "       cartela-tool convert NAME --round-trip [--ebcdic-input] [IN|-]\n"));
        for (const char* option : {"--from-encoding <encoding>", "--to-encoding <encoding>", "--substitute <byte>"})
            QVERIFY2(run.out.contains(option), option);
    }

    void usageErrorsEndWithStatusTwo_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString page = QStringLiteral("US English (37)");
        // No direction and two directions get the same message: exactly one of the three modes has
        // to be given.
        QTest::newRow("no direction") << QStringList{page} << "give one of --to-ebcdic, --to-ansi and --round-trip";
        QTest::newRow("two directions") << QStringList{page, "--to-ansi", "--to-ebcdic"}
                                        << "give one of --to-ebcdic, --to-ansi and --round-trip";
        QTest::newRow("no code page") << QStringList{"--to-ansi"} << "too few arguments";
        QTest::newRow("an encoding unknown") << QStringList{page, "--to-ebcdic", "--from-encoding", "latin9"}
                                             << "--from-encoding is \"latin9\"; expected utf-8";
        QTest::newRow("UTF-8 on the EBCDIC side") << QStringList{page, "--to-ansi", "--from-encoding", "utf-8"}
                                                  << "--from-encoding is for ANSI input";
        QTest::newRow("UTF-8 out of EBCDIC") << QStringList{page, "--to-ebcdic", "--to-encoding", "utf-8"}
                                             << "--to-encoding is for ANSI output";
        QTest::newRow("substitute without UTF-8") << QStringList{page, "--to-ebcdic", "--substitute", "3F"}
                                                  << "--substitute goes with --to-ebcdic --from-encoding utf-8";
        // Hex 100 is 256, one more than a byte can hold. The other options in this row are valid,
        // so the value is the one thing left to refuse.
        QTest::newRow("substitute not a byte")
            << QStringList{page, "--to-ebcdic", "--from-encoding", "utf-8", "--substitute", "100"}
            << "--substitute is \"100\"; expected one byte in hex, 00 to FF";
        // The first name is IN, so "b" would be an OUT, which this mode doesn't have.
        QTest::newRow("round trip to a file") << QStringList{page, "--round-trip", "a", "b"}
                                              << "--round-trip writes no OUT";
        QTest::newRow("host input while converting") << QStringList{page, "--to-ansi", "--ebcdic-input"}
                                                     << "--ebcdic-input goes with --round-trip";
        // "a" and "b" fill IN and OUT, so "c" is the first argument left over. Neither file
        // exists, and the message still concerns the usage: arguments are judged before files are
        // opened.
        QTest::newRow("three files") << QStringList{page, "--to-ansi", "a", "b", "c"} << "unexpected argument \"c\"";
    }

    void usageErrorsEndWithStatusTwo() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runTool(QStringList{"convert"} + arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QByteArray());
        // Usage errors begin with "cartela-tool convert:", whereas failures of a run that was
        // called correctly begin with "cartela-tool: convert:". The check covers the start alone,
        // so more text may follow the message.
        QVERIFY2(run.err.startsWith("cartela-tool convert: " + message), qPrintable(run.err));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestToolConvert)
#include "test_tool_convert.moc"
