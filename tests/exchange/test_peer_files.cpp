// The table files of other tools, in their own shapes: .ucm files laid out as ICU's own
// (every header line, fallbacks), glibc character maps plain and compressed, C arrays in the
// styles programs embed them. Each reads to the pair its peer defines, ICU's makeconv builds
// from the .ucm what the reader reads, and each malformed file gets its exact message.

#include "exchange/c_arrays.h"
#include "exchange/table_file.h"
#include "exchange/ucm_file.h"
#include "standards/base_char_set.h"
#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/peer_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace exchange;

// Lets the enum travel in a QVariant, which QTest::addColumn<TableFormat>() and QFETCH rely on.
// The macro has to stand outside any namespace and before the test class uses the type in a
// column.
Q_DECLARE_METATYPE(exchange::TableFormat)

namespace {

// Both tables as one byte array of kPairBytes bytes, copied out of the pair. The tests compare
// such arrays through toHex(' '), so a failing QCOMPARE prints readable byte values.
QByteArray pairBytes(const TablePair& pair) { return QByteArray(reinterpret_cast<const char*>(pair.data()), kPairBytes); }

// A converter for which no reference can be built gives an all-zero pair and no message. The
// failure then shows up in the caller's comparison, so look here first when the expected side is
// all zeros.
TablePair referencePair(const std::string& converter, int baseCharSet) {
    const standards::ReferenceResult built = standards::BuildReferencePair(converter, baseCharSet);
    return built.reference ? built.reference->pair : TablePair{};
}

// The spellings of a C integer constant that the generated arrays use. Character covers the whole
// byte range, because constant() turns to escapes for values that have no printable form.
enum class Literal { Hex, Decimal, Octal, Character };

// Spells one byte as C source would. The value 0x41 becomes 0x41, 65, 0101 or 'A', depending on
// the style.
QByteArray constant(int value, Literal style) {
    switch (style) {
    case Literal::Hex:
        return "0x" + QByteArray::number(value, 16).rightJustified(2, '0');
    case Literal::Decimal:
        return QByteArray::number(value);
    case Literal::Octal:
        // The leading 0 is what makes the constant octal: 64 is written 0100. Zero is taken apart
        // so that it comes out as a single 0 and not as 00.
        return value == 0 ? "0" : "0" + QByteArray::number(value, 8);
    case Literal::Character:
        // A quote or a backslash would end or distort the literal if it stood bare, so both get a
        // backslash: 0x27 becomes '\''.
        if (value == '\'' || value == '\\')
            return QByteArray("'\\") + char(value) + "'";
        // Newline has a named escape. Without this case 10 would fall through to the octal form
        // '\12', and the named form would not occur in the test data at all.
        if (value == '\n')
            return "'\\n'";
        if (value >= 0x20 && value < 0x7F)
            return QByteArray("'") + char(value) + "'";
        // Odd values take the hex escape and even ones the octal escape, so a single table puts
        // both forms before the reader: 0x81 becomes '\x81' and 0x80 becomes '\200'.
        return value % 2 ? "'\\x" + QByteArray::number(value, 16) + "'" : "'\\" + QByteArray::number(value, 8) + "'";
    }
    // The switch handles all four enumerators; this return serves a compiler that cannot see that
    // control never gets here.
    return {};
}

// `declaration` = { 256 constants }; with `perLine` a line and a comment on each.
QByteArray cArray(const QByteArray& declaration, const unsigned char* table, Literal style, int perLine = 16) {
    QByteArray text = declaration + " = {\n";
    for (int i = 0; i < 256; ++i) {
        // The last constant has no comma after it, so the list ends without a trailing comma.
        text += constant(table[i], style) + (i < 255 ? "," : "");
        // A full line closes with a comment that holds the index of its first entry: at i = 31
        // with 16 to a line it is 31 - 16 + 1 = 16. These numbers stand between the constants, so
        // a reader that failed to skip comments would count them as values.
        text += (i + 1) % perLine ? " " : QByteArray("  /* ") + QByteArray::number(i - perLine + 1) + " */\n";
    }
    // When 256 is no multiple of perLine, as with 10 or 12, the last line is left open without a
    // comment. The newline before the closing brace ends it.
    return text + "\n};\n";
}

// Built on the first call and then shared, so the many data rows that use it do not build the
// reference again. The pair is of ibm-37 against Latin-1 (819).
const TablePair& pair37() {
    static const TablePair pair = referencePair("ibm-37", 819);
    return pair;
}

// Points into the static pair of pair37(), so the pointer stays valid until the program ends. The
// first kTableBytes bytes are the EBCDIC to ANSI table, and the other table follows directly,
// where a2e37() points.
const unsigned char* e2a37() { return pair37().data(); }
const unsigned char* a2e37() { return pair37().data() + kTableBytes; }

// The pair of 37 with '|' wrong in the first table, as a tracker's table has it.
TablePair pair37WithWrongBar() {
    // Changes one entry of a copy and leaves the second table alone. ANSI 7C still goes to 4F, but
    // 4F now comes back as 21, so the two tables are no longer inverses. A reader that derived one
    // table from the other, when both are given, would not arrive at this pair.
    TablePair pair = pair37();
    pair[0x4F] = 0x21;  // '|' given as '!'
    return pair;
}

// Reads with a fixed name and code page number; the base character set is what the tests vary. The
// choice matters for C sources and can be left out for the other formats.
bool readFile(const QString& path, TableFormat format, int baseCharSet, TablePair& pair, std::string& error,
              const CSourceChoice& choice = {}) {
    return ReadTableFile(path.toStdString(), format, {"x", 37, baseCharSet}, pair, error, choice);
}

// QVERIFY returns from this helper alone, so after a failed open the calling test runs on, though
// it is already marked as failed. The QFile closes at the end of the function, which puts the
// bytes on disk before the caller reads them.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills the table, and the slot without
// that ending runs once for each row and gets its columns through QFETCH. Column names and types
// must therefore agree between the two.
class TestPeerFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every EBCDIC converter of ICU as its .ucm source, against both base character sets: the
    // file reads to the pair of the converter of that name, euro pages on Latin-1 included.
    void icuShapedUcmReadsToTheConvertersPair_data() {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<int>("baseCharSet");
        // Two rows for each converter. The base character set is part of the row's name, which
        // keeps the two apart in the output and lets one be run alone.
        for (const standards::EbcdicConverter& converter : standards::EbcdicConverters())
            for (const int base : {819, 1252})
                QTest::addRow("%s on %d", converter.name.c_str(), base) << QString::fromStdString(converter.icuName) << base;
    }

    // Works in memory: the generated text goes straight to ParseUcm, and no file is written. The
    // expected pair comes from the reference builder and not from the text, so a parser error
    // cannot hide on both sides.
    void icuShapedUcmReadsToTheConvertersPair() {
        QFETCH(QString, converter);
        QFETCH(int, baseCharSet);
        const QByteArray text = IcuShapedUcm(converter.toStdString(), converter.toStdString());
        TablePair pair{};
        std::string error;
        // On failure the parser's own message becomes the test's message.
        QVERIFY2(ParseUcm(text.toStdString(), "f.ucm", baseCharSet, pair, error), error.c_str());
        QCOMPARE(pairBytes(pair).toHex(' '), pairBytes(referencePair(converter.toStdString(), baseCharSet)).toHex(' '));
    }

    // ICU's own tool takes the file, and the converter it builds pairs as the file reads.
    void makeconvBuildsWhatTheUcmReads_data() {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<int>("baseCharSet");
        QTest::newRow("ibm-37 on Latin-1") << "ibm-37" << 819;
        QTest::newRow("euro page ibm-1141 on windows-1252") << "ibm-1141" << 1252;
        QTest::newRow("euro page ibm-1141 on Latin-1") << "ibm-1141" << 819;
        QTest::newRow("ibm-1047 on windows-1252") << "ibm-1047" << 1252;
    }

    // Takes two roads from one .ucm to a pair and compares the ends. On one, makeconv compiles the
    // file and the mappings of the built converter are paired with the base character set; on the
    // other, the reader takes the text itself.
    void makeconvBuildsWhatTheUcmReads() {
        QFETCH(QString, converter);
        QFETCH(int, baseCharSet);
        const QString makeconv = QStandardPaths::findExecutable("makeconv");
        // The tool is optional on the build machine, and without it the rows are reported as
        // skipped and not as failed.
        if (makeconv.isEmpty())
            QSKIP("makeconv (icu-devtools) is not installed");
        QTemporaryDir dir;
        const QString path = dir.path() + "/custom.ucm";
        // The code set name given here matches the file's base name, and the built converter is
        // looked up as "custom" below. Change the three together.
        writeFile(path, IcuShapedUcm(converter.toStdString(), "custom"));
        QProcess process;
        process.start(makeconv, {"-d", dir.path(), path});
        QVERIFY(process.waitForFinished(30000));
        // Any output on the error channel fails the test, so a mere warning from makeconv counts
        // as well as an error.
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        const auto built = standards::SingleByteMappingsInPackage(QFile::encodeName(dir.path() + "/").toStdString(), "custom");
        const auto base = standards::SingleByteMappings(standards::BaseCharSetConverterName(baseCharSet));
        // Both results are dereferenced in the comparison below, so a converter that did not load
        // has to stop the test here.
        QVERIFY(built && base);
        TablePair read{};
        std::string error;
        QVERIFY2(readFile(path, TableFormat::Ucm, baseCharSet, read, error), error.c_str());
        QCOMPARE(pairBytes(read).toHex(' '), pairBytes(standards::PairCharacterSets(*built, *base).pair).toHex(' '));
    }

    // glibc's layout, plain and compressed, with its own comment and escape characters or
    // others that the header sets: the pair of ICU's converter with the same characters.
    void glibcShapedCharmapReadsToThePair_data() {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<int>("baseCharSet");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<char>("comment");
        QTest::newRow("ibm-37 gzip") << "ibm-37" << 819 << true << '%';
        QTest::newRow("ibm-37 plain, # comments") << "ibm-37" << 819 << false << '#';
        QTest::newRow("ibm-273 gzip") << "ibm-273" << 819 << true << '%';
        QTest::newRow("euro page ibm-1140 on windows-1252") << "ibm-1140" << 1252 << true << '%';
    }

    // Generates the character map, writes it plain or compressed, and checks what the file name
    // tells before the contents are read.
    void glibcShapedCharmapReadsToThePair() {
        QFETCH(QString, converter);
        QFETCH(int, baseCharSet);
        QFETCH(bool, compressed);
        QFETCH(char, comment);
        QTemporaryDir dir;
        const QString path = dir.path() + (compressed ? "/IBMxxx.gz" : "/IBMxxx");
        // The escape character follows from the comment character: '%' goes with '/', so a byte
        // reads /xc1, and '#' goes with a backslash. A reader with the usual pair of characters
        // built in would fail the '#' row.
        const QByteArray text = GlibcShapedCharmap(converter.toStdString(), comment, comment == '%' ? '/' : '\\');
        writeFile(path, compressed ? Gzipped(text) : text);
        // "IBMxxx.gz" is taken for a character map, while the bare "IBMxxx" tells no format. That
        // is why the read below names the format itself and does not use this result.
        QCOMPARE(FormatFromFileName(path.toStdString()), compressed ? std::optional(TableFormat::Charmap) : std::nullopt);
        TablePair pair{};
        std::string error;
        QVERIFY2(readFile(path, TableFormat::Charmap, baseCharSet, pair, error), error.c_str());
        QCOMPARE(pairBytes(pair).toHex(' '), pairBytes(referencePair(converter.toStdString(), baseCharSet)).toHex(' '));
    }

    // Any format may come compressed; its name without .gz tells the format.
    void compressedFilesOfAnyFormatAreRead() {
        QTemporaryDir dir;
        const QString ucm = dir.path() + "/cp037.ucm.gz";
        const QString ttbl = dir.path() + "/cp037.ttbl.gz";
        writeFile(ucm, Gzipped(IcuShapedUcm("ibm-37", "cp037")));
        // All 512 bytes stand on one long line, so the hex text here has neither line ends nor
        // comments to help the reader.
        writeFile(ttbl, Gzipped(pairBytes(pair37()).toHex(' ')));
        for (const QString& path : {ucm, ttbl}) {
            const std::optional<TableFormat> format = FormatFromFileName(path.toStdString());
            // A name that tells no format makes this comparison fail and leaves the test, so the
            // dereference of format below has a value to give.
            QCOMPARE(format, path == ucm ? TableFormat::Ucm : TableFormat::HexText);
            TablePair pair{};
            std::string error;
            QVERIFY2(readFile(path, *format, 819, pair, error), error.c_str());
            QVERIFY(pair == pair37());
        }
    }

    // The maps glibc installs (package locales): the same characters as ICU's converters for
    // these pages, so the same pair.
    void installedGlibcMapsReadToIcusPair_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("converter");
        QTest::newRow("IBM037") << "IBM037.gz" << "ibm-37";
        QTest::newRow("IBM273") << "IBM273.gz" << "ibm-273";
        QTest::newRow("IBM500") << "IBM500.gz" << "ibm-500";
        QTest::newRow("IBM1047") << "IBM1047.gz" << "ibm-1047";
    }

    // Reads files that the system supplies and not generated ones, so it catches differences
    // between the real layout and the one GlibcShapedCharmap imitates.
    void installedGlibcMapsReadToIcusPair() {
        QFETCH(QString, file);
        QFETCH(QString, converter);
        const QString path = "/usr/share/i18n/charmaps/" + file;
        // The folder belongs to an optional package. A missing file skips its row alone, and the
        // other rows still run.
        if (!QFile::exists(path))
            QSKIP("glibc's character maps (package locales) are not installed");
        TablePair pair{};
        std::string error;
        QVERIFY2(readFile(path, *FormatFromFileName(path.toStdString()), 819, pair, error), error.c_str());
        QCOMPARE(pairBytes(pair).toHex(' '), pairBytes(referencePair(converter.toStdString(), 819)).toHex(' '));
    }

    // C arrays in the styles programs embed them; `arrays` and `direction` are the choice.
    void cArraysReadToTheirPair_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("arrays");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QByteArray>("pair");
        // The pair most rows expect. Its two tables are inverses, so a row with only one array can
        // expect it too: the missing table follows from the given one.
        const QByteArray full = pairBytes(pair37());
        QTest::newRow("hex, two arrays named")
            << "#include <stdio.h>\n" + cArray("static unsigned char ebc2asc[256]", e2a37(), Literal::Hex) +
                   "// the other way\n" + cArray("unsigned char asc2ebc[]", a2e37(), Literal::Hex, 8)
            << QStringList() << "" << full;
        // The ANSI to EBCDIC array comes first here, so the names have to win over the order of
        // the arrays.
        QTest::newRow("decimal, the names in the other order")
            << cArray("const unsigned char AtoE[256]", a2e37(), Literal::Decimal, 10) +
                   cArray("const unsigned char EtoA[256]", e2a37(), Literal::Decimal, 12)
            << QStringList() << "" << full;
        // The names tell nothing, so order decides: the first array is taken as EBCDIC to ANSI.
        // The element type is plain char, and values from 80 up arrive as escapes.
        QTest::newRow("character literals, unnamed order")
            << cArray("static const char table1[256]", e2a37(), Literal::Character) +
                   cArray("static const char table2[256]", a2e37(), Literal::Character)
            << QStringList() << "" << full;
        QTest::newRow("octal, one array e2a") << cArray("int ebcdic_to_ascii[256]", e2a37(), Literal::Octal)
            << QStringList() << "" << full;
        // The single array is the second table of the pair, so the first table is the one that has
        // to be derived.
        QTest::newRow("one array named for the other table") << cArray("char atoe[256]", a2e37(), Literal::Hex)
            << QStringList() << "" << full;
        // Names without a direction would make the first array EBCDIC to ANSI, as in the row with
        // table1 and table2. The given direction "a2e" turns that round.
        QTest::newRow("direction given over the order") << cArray("char t1[256]", a2e37(), Literal::Hex) +
                                                               cArray("char t2[256]", e2a37(), Literal::Hex)
            << QStringList() << "a2e" << full;
        // A 16 by 16 array with inner braces. The reader has to count the 256 values across the
        // rows, since no single row holds a table.
        QByteArray grid = "unsigned char e2a[16][16] = {\n";
        for (int row = 0; row < 16; ++row) {
            grid += "  {";
            for (int column = 0; column < 16; ++column)
                grid += constant(e2a37()[row * 16 + column], Literal::Hex) + (column < 15 ? ", " : "");
            grid += row < 15 ? "},\n" : "}\n";
        }
        QTest::newRow("rows in braces") << grid + "};\n" << QStringList() << "" << full;
        const QByteArray four = cArray("unsigned char e2a_old[256]", e2a37(), Literal::Hex) +
                                cArray("unsigned char a2e_old[256]", a2e37(), Literal::Hex) +
                                cArray("unsigned char e2a_1047[256]", pair37WithWrongBar().data(), Literal::Hex) +
                                cArray("unsigned char a2e_1047[256]", a2e37(), Literal::Hex);
        // The names are chosen with a2e first, although e2a_1047 comes first in the file. The
        // expected pair has the wrong bar in the first table and the right code in the second, so
        // both named arrays must be used, each in its place.
        QTest::newRow("four arrays, two named") << four << QStringList{"a2e_1047", "e2a_1047"} << ""
                                                << pairBytes(pair37WithWrongBar());
        QTest::newRow("four arrays, one named") << four << QStringList{"e2a_old"} << "" << full;
        // Things that resemble an array surround the real one: a string with braces and numbers, a
        // subscript on the array's name, and a struct initialiser of two values. None of them may
        // be taken for a table or upset the search.
        QTest::newRow("among code and strings")
            << "const char* title = \"{ 1, 2 }\";\nint main(void) { return ebc[0]; }\n" +
                   cArray("static const unsigned char ebc[256]", e2a37(), Literal::Hex) +
                   "struct s { int a; int b; } v = { 1, 2 };\n"
            << QStringList() << "" << full;
        // The array stands one brace level down, between other statements, so a search limited to
        // the top level of the file would miss it.
        QTest::newRow("inside a function")
            << "void setup(void) {\n  int i = 0;\n  " + cArray("static const unsigned char e2a[256]", e2a37(), Literal::Hex) +
                   "  (void)i;\n}\n"
            << QStringList() << "" << full;
    }

    void cArraysReadToTheirPair() {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, arrays);
        QFETCH(QString, direction);
        QFETCH(QByteArray, pair);
        CSourceChoice choice;
        for (const QString& name : arrays)
            choice.arrays.push_back(name.toStdString());
        // An empty direction leaves the choice at its default, so names and order decide.
        // Otherwise "e2a" gives true and "a2e" gives false.
        if (!direction.isEmpty())
            choice.firstIsEbcdicToAnsi = direction == "e2a";
        TablePair read{};
        std::string error;
        QVERIFY2(ParseCSource(source.toStdString(), "t.c", choice, read, error), error.c_str());
        QCOMPARE(pairBytes(read).toHex(' '), pair.toHex(' '));
    }

    void arrayNamesTellTheirTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("table");  // 1 EBCDIC to ANSI, 2 the other, 0 not told
        // The spellings vary in case, in the joining "2" or "to", and in having a further word
        // before or after, as tab_e2a and E2A_TABLE do.
        for (const char* name : {"e2a", "ebc2asc", "ebcdic_to_ascii", "EBCDICtoASCII", "etoa", "ebcdic_to_ansi", "tab_e2a",
                                 "E2A_TABLE"})
            QTest::newRow(name) << name << 1;
        for (const char* name : {"a2e", "asc2ebc", "ascii_to_ebcdic", "atoe", "ansi_to_ebcdic", "AtoE"})
            QTest::newRow(name) << name << 2;
        // Near misses. "potatoes" contains the letters "atoe", so a plain substring search would
        // wrongly call it ANSI to EBCDIC. The empty name gets the row title "empty", as the row
        // still needs a name of its own.
        for (const char* name : {"table", "potatoes", "seat2ace", "xlate", ""})
            QTest::newRow(name[0] ? name : "empty") << name << 0;
    }

    void arrayNamesTellTheirTable() {
        QFETCH(QString, name);
        QFETCH(int, table);
        const std::optional<bool> told = DirectionOfName(name.toStdString());
        // Folds the three possible answers into the column's codes: true becomes 1, false becomes
        // 2, and no answer becomes 0.
        QCOMPARE(told ? (*told ? 1 : 2) : 0, table);
    }

    // Each malformed file gets exactly this message (FILE stands for its path), and the pair
    // handed in is left as it was.
    void malformedPeerFilesAreRefusedWithTheirReason_data() {
        QTest::addColumn<TableFormat>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("arrays");
        QTest::addColumn<QString>("message");
        const QByteArray four = cArray("unsigned char e2a_old[256]", e2a37(), Literal::Hex) +
                                cArray("unsigned char a2e_old[256]", a2e37(), Literal::Hex) +
                                cArray("unsigned char e2a_new[256]", e2a37(), Literal::Hex) +
                                cArray("unsigned char a2e_new[256]", a2e37(), Literal::Hex);
        QTest::newRow("c four arrays") << TableFormat::CSource << four << QStringList()
            << "FILE: 4 arrays of 256 byte values (e2a_old, a2e_old, e2a_new, a2e_new); name the one or two to read (--array NAME)";
        QTest::newRow("c no such name") << TableFormat::CSource << four << QStringList{"ebc2asc"}
            << "FILE: no array of 256 byte values named \"ebc2asc\"; the file has e2a_old, a2e_old, e2a_new, a2e_new";
        QByteArray short255 = cArray("unsigned char e2a[256]", e2a37(), Literal::Hex);
        // Takes the last constant away, entry 255 with the value 9f, and leaves the comma before
        // it. The result is still a valid C list, with a trailing comma, but it holds 255 values.
        short255.replace("0x9f  /* 240 */", "/* 240 */");
        QTest::newRow("c 255 values") << TableFormat::CSource << short255 << QStringList()
            << "FILE: no array of 256 byte values (found e2a: 255 values)";
        // Three arrays with a different bad value each, to show that the message lists all of them
        // with the line each fault is on. 0x100 is 256, one more than a byte holds.
        QTest::newRow("c a value of no byte") << TableFormat::CSource
            << QByteArray("int e2a[3] = { 1, 0x100, 3 };\nint a2e[] = { 1, X, 3 };\nint z[2] = { 'ab', 2 };\n") << QStringList()
            << "FILE: no array of 256 byte values (found e2a: line 1: \"0x100\" is more than a byte (FF); a2e: line 2: \"X\" is no "
               "byte constant; z: line 3: \"'ab'\" is no byte constant)";
        // Both constants are bad, as g is no hex digit and 9 no octal digit, yet the message names
        // only the first one met in the array.
        QTest::newRow("c escapes of no value") << TableFormat::CSource
            << QByteArray("unsigned char e2a[2] = { '\\xg', '\\9' };\n") << QStringList()
            << "FILE: no array of 256 byte values (found e2a: line 1: \"'\\xg'\" is no byte constant)";
        // Both names tell the same direction, so neither array can be put in the second table, and
        // the reader asks instead of falling back on their order.
        QTest::newRow("c both named one way") << TableFormat::CSource
            << cArray("char e2a[256]", e2a37(), Literal::Hex) + cArray("char ebc2asc[256]", e2a37(), Literal::Hex) << QStringList()
            << "FILE: e2a and ebc2asc are both named for the EBCDIC to ANSI table; give the direction of the first (--direction e2a or a2e)";
        QTest::newRow("c nothing") << TableFormat::CSource << QByteArray("int main(void) { return 0; }\n") << QStringList()
            << "FILE: no array of 256 byte values";

        const QByteArray map = GlibcShapedCharmap("ibm-37");
        // replace() works in place, so the rows alter a copy and map stays whole for the rows
        // after it.
        QTest::newRow("charmap symbolic name") << TableFormat::Charmap << QByteArray(map).replace("<U0041>", "<A>") << QStringList()
            << "FILE: line 200: \"<A>\" is no character; expected <Uxxxx> (symbolic names are not read)";
        QTest::newRow("charmap two bytes") << TableFormat::Charmap << QByteArray(map).replace("/xc1", "/xc1/x41") << QStringList()
            << "FILE: line 200: \"/xc1/x41\"; only single-byte character sets are read";
        QTest::newRow("charmap no byte") << TableFormat::Charmap << QByteArray(map).replace("/xc1", "xc1") << QStringList()
            << "FILE: line 200: \"xc1\" is no byte; expected one such as /xC1";
        QTest::newRow("charmap byte twice") << TableFormat::Charmap << QByteArray(map).replace("/xc1", "/xc2") << QStringList()
            << "FILE: line 201: byte C2 has a character already on line 200";
        QTest::newRow("charmap multi-byte set") << TableFormat::Charmap << "<mb_cur_max> 2\n" + map << QStringList()
            << "FILE: line 1: <mb_cur_max> is \"2\"; only single-byte character sets (1) are read";
        QTest::newRow("charmap without end") << TableFormat::Charmap << map.left(map.indexOf("END CHARMAP")) << QStringList()
            << "FILE: line 262: the file ends without END CHARMAP; expected a CHARMAP section of <Uxxxx> /xNN lines ending in END CHARMAP";
        QByteArray damaged = Gzipped(map);
        // Flips four bits in the middle of the compressed data. The expected text is zlib's
        // message for a checksum that does not match: the stream still unpacks, and the check at
        // its end finds the damage.
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
        QTest::newRow("charmap damaged gzip") << TableFormat::Charmap << damaged << QStringList()
            << "FILE: the compressed data is damaged: incorrect data check";
        QTest::newRow("charmap cut gzip") << TableFormat::Charmap << Gzipped(map).left(100) << QStringList()
            << "FILE: the compressed data ends early";
    }

    // The file is called "input", without an extension, so the format comes from the row and
    // nothing is guessed from the name.
    void malformedPeerFilesAreRefusedWithTheirReason() {
        QFETCH(TableFormat, format);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, arrays);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.path() + "/input";
        writeFile(path, content);
        CSourceChoice choice;
        for (const QString& name : arrays)
            choice.arrays.push_back(name.toStdString());
        TablePair pair;
        // A filling that no reader would leave by chance. The loop at the end finds it in all
        // bytes, which shows that a refused file has not touched the caller's pair, not even in
        // part.
        pair.fill(0x5A);
        std::string error;
        QVERIFY(!readFile(path, format, 819, pair, error, choice));
        // Compares the whole message, so a change of wording in the reader has to be made in the
        // rows too. The path differs from run to run and is put in for FILE here.
        QCOMPARE(QString::fromStdString(error), QString(message).replace("FILE", path));
        for (unsigned char byte : pair)
            QCOMPARE(byte, (unsigned char)0x5A);
    }
};

QTEST_GUILESS_MAIN(TestPeerFiles)
#include "test_peer_files.moc"
