// The table file formats: every readable format reads back what it wrote for every demo
// pair, ICU's makeconv builds from the .ucm a converter that translates as the pair does, the
// C source holds the pair, and every malformed file gets its exact message and nothing else.

#include "exchange/hex_table_text.h"
#include "exchange/table_file.h"
#include "standards/base_char_set.h"
#include "tests/common/demo_code_pages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/ucnv.h>

#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace exchange;

// QTest columns hold their values as QVariant, and this makes the enum usable there. It belongs at
// global scope, ahead of the test class.
Q_DECLARE_METATYPE(exchange::TableFormat)

namespace {

// Keeps a pair together with the settings it is written under, because WriteTableFile and
// ReadTableFile want both.
struct DemoTable {
    TableSource source;
    TablePair pair{};
};

// Every demo page with the pair its build stores and the settings of its relations file.
std::vector<DemoTable> demoTables() {
    std::vector<DemoTable> tables;
    // The inner braces fill TableSource in the order display name, code page number, base
    // character set. The repository's name serves as the display name and so turns up in failure
    // messages.
    for (const DemoPage& page : DemoCodePages())
        tables.push_back({{page.repository, page.codePageNumber, page.baseCharSet}, page.pair});
    return tables;
}

// Copies as many bytes as DemoPair returns, so that must not be more than a TablePair holds.
// Entries beyond the copied bytes stay zero.
TablePair demoPair(const QString& repository) {
    const QByteArray bytes = DemoPair(repository.toStdString());
    TablePair pair{};
    std::copy(bytes.begin(), bytes.end(), pair.begin());
    return pair;
}

// A failed open ends this helper but not the test that called it. The file is closed on return, so
// the next step of the test sees the complete contents.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray hexText(int count, int step = 1) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number((i * step) & 0xFF, 16).rightJustified(2, '0') + ((i + 1) % 16 ? " " : "\n");
    return text;
}

QByteArray identityPairText() { return hexText(256) + hexText(256); }

// Puts the CHARMAP frame round the given lines. Header and charmap must bring their own final
// newline, or the keyword after them would be joined to their last line.
QByteArray ucmWithCharmap(const QByteArray& header, const QByteArray& charmap) {
    return header + "CHARMAP\n" + charmap + "END CHARMAP\n";
}

QByteArray identityCharmap(int skip = -1) {
    QByteArray lines;
    // For 65 the line is <U0041> \x41 |0. toUpper() is there for the hex digits but also turns the
    // x of the escape into X, so the last replace() puts the small x back.
    for (int i = 0; i < 256; ++i)
        if (i != skip)
            lines += QStringLiteral("<U%1> \\x%2 |0\n").arg(i, 4, 16, QLatin1Char('0')).arg(i, 2, 16, QLatin1Char('0')).toUpper().toLatin1().replace("\\X", "\\x");
    return lines;
}

// GnuCOBOL's reader of .ttbl files as libcob 3.2 has it (cob_load_collation), for the files
// Cartela writes: lines as fgets gives them, blanks skipped, "#" where a byte would start
// ends the line, two hex digits a byte; 256 bytes complete the second table over zeros.
bool readAsGnuCobol(const QByteArray& text, QByteArray& pair) {
    QByteArray table;
    // Splitting at the newline alone leaves the CR of a CR LF file at the end of the line, where
    // it counts as a blank and is skipped.
    for (const QByteArray& line : text.split('\n')) {
        int i = 0;
        auto skipBlanks = [&] {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
        };
        skipBlanks();
        // "#" is looked for only here, where a byte may start. A "#" in the place of a second
        // digit is no comment and makes the pair of characters below invalid.
        while (i < line.size() && line[i] != '#') {
            // At the end of a line mid() returns fewer than two characters, so a lone last digit
            // fails the size test and digits[1] is not read.
            const QByteArray digits = line.mid(i, 2);
            const bool hex = digits.size() == 2 && std::isxdigit(static_cast<unsigned char>(digits[0])) &&
                             std::isxdigit(static_cast<unsigned char>(digits[1]));
            // The second condition refuses a 513th byte, even one that is valid hex.
            if (!hex || table.size() == 512)
                return false;
            table += char(digits.toInt(nullptr, 16));
            i += 2;
            skipBlanks();
        }
    }
    if (table.size() == 256) {
        QByteArray second(256, '\0');
        // Codes are taken in ascending order, so of two that give the same character the later one
        // stays. If both 41 and C1 give 41, entry 41 of the second table becomes C1. Characters
        // that no code gives keep 00.
        for (int e = 0; e < 256; ++e)
            second[uchar(table[e])] = char(e);
        table += second;
    }
    // The bytes are handed over even when their number is wrong, and then the result is false.
    // Callers must look at the return value before they use the pair.
    pair = table;
    return table.size() == 512;
}

const QByteArray kUcmHeader = "<code_set_name> \"x\"\n<mb_cur_max> 1\n<mb_cur_min> 1\n<uconv_class> \"SBCS\"\n<subchar> \\x3F\n";

} // namespace

// The tests need no set-up from one another: those that touch files make their own QTemporaryDir,
// which is removed when the test function returns. Slots ending in _data supply the rows of the
// slot with the same name.
class TestTableFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Takes its rows from AllFormats(), so a new format that can be both read and written is
    // tested without a change here. A format that lacks one of the two gets no row.
    void roundTripOfEveryDemoPair_data() {
        QTest::addColumn<TableFormat>("format");
        for (TableFormat format : AllFormats())
            if (CanRead(format) && CanWrite(format))
                QTest::newRow(FormatName(format).c_str()) << format;
    }

    void roundTripOfEveryDemoPair() {
        QFETCH(TableFormat, format);
        QTemporaryDir dir;
        const std::vector<DemoTable> pages = demoTables();
        // Guards the loop below, which would pass without checking a thing if the list of demo
        // pages came back empty or short.
        QVERIFY(pages.size() >= 21);
        for (const DemoTable& page : pages) {
            const TablePair& pair = page.pair;
            // The path is the same for all pages of a format, so from the second page on the write
            // also has to replace an existing file.
            const std::string path = (dir.path() + "/table." + QString::fromStdString(FormatExtension(format))).toStdString();
            std::string error;
            QVERIFY2(WriteTableFile(path, format, pair, page.source, error), error.c_str());
            TablePair back{};
            // A round trip fails here for one page among many, so the page's name goes in front of
            // the reader's message.
            QVERIFY2(ReadTableFile(path, format, page.source, back, error), (page.source.displayName + ": " + error).c_str());
            QVERIFY2(back == pair, page.source.displayName.c_str());
        }
    }

    // What Cartela writes, GnuCOBOL's reader reads to the same pair.
    void writtenHexTextReadsInGnuCobolToThePair() {
        // The check uses a separate reading routine and not the program's own parser. A mistake
        // shared by writer and parser would survive the round-trip test but not this one.
        for (const DemoTable& page : demoTables()) {
            QByteArray byGnuCobol;
            QVERIFY(readAsGnuCobol(QByteArray::fromStdString(FormatHexTableText(page.pair, page.source)), byGnuCobol));
            QCOMPARE(byGnuCobol, QByteArray(reinterpret_cast<const char*>(page.pair.data()), kPairBytes));
        }
    }

    void hexTextIsTwoCommentedBlocksNamingTheCodePage() {
        const TablePair pair = demoTables().front().pair;
        const std::string text = FormatHexTableText(pair, {"US English (37)", 37, 819});
        QVERIFY(text.starts_with("# Translation tables of the code page US English (37)\n"
                                 "# Host code page 37, base character set 819\n"));
        // Picks the lines that start with blanks, two capital hex digits and a space, which leaves
        // out the comment lines. Two tables of 16 lines make the 32 expected next.
        const QStringList dataLines = QString::fromStdString(text).split('\n').filter(QRegularExpression("^\\s+[0-9A-F]{2} "));
        QCOMPARE(dataLines.size(), 32);
        // Cuts the line at its first "#" and counts what is left, so numbers in the trailing
        // comment do not pass for bytes.
        for (const QString& line : dataLines)
            QCOMPARE(line.section('#', 0, 0).split(' ', Qt::SkipEmptyParts).size(), 16);
        QVERIFY(QString::fromStdString(text).contains("# EBCDIC to ANSI") && QString::fromStdString(text).contains("# ANSI to EBCDIC"));
    }

    // One table, as Copy Table writes it: 16 lines of 16 bytes that the reader takes back,
    // and the reader takes exactly 256 bytes, naming where the text is wrong.
    void oneTableBlockReadsBackAndOnlyIn256Bytes() {
        std::array<unsigned char, kTableBytes> table{};
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<unsigned char>((i * 5 + 3) & 0xFF);  // need not be a permutation
        // Multiplying by 5 and adding 3 still gives every value once, since 5 is odd. This copy
        // breaks that: entry 7 loses 26 and takes 2B from entry 8, so 2B occurs twice. The block
        // must carry such a table unchanged.
        table[7] = table[8];
        const std::string text = exchange::FormatHexTable(table.data(), "EBCDIC to ANSI - X (37)");
        int byteLines = 0;
        // Adds 1 for a line with exactly 16 bytes and 0 for any other, comment lines aside. A line
        // of the wrong length thus lowers the total, and the comparison with 16 fails.
        for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts))
            if (!line.startsWith('#'))
                byteLines += line.section('#', 0, 0).split(' ', Qt::SkipEmptyParts).size() == 16;
        QCOMPARE(byteLines, 16);
        std::array<unsigned char, kTableBytes> read{};
        std::string error;
        QVERIFY2(exchange::ParseHexTable(text, "clipboard", read, error), error.c_str());
        QVERIFY(read == table);

        struct Case {
            std::string text;
            const char* says;
        };
        // The first text is cut 3 characters before the last trailing comment, which removes one
        // blank and the two digits of byte 256. The second has one byte too many. In the third,
        // "4G" starts at column 4, as columns count from 1.
        const Case cases[] = {{text.substr(0, text.rfind("  #") - 3), "the text ends after 255 bytes"},
                              {text + "00", "a byte after the 256th"},
                              {"41 4G", "line 1, column 4: \"4G\" is not a hex byte"},
                              {"# nothing\n", "no hex bytes"}};
        for (const Case& c : cases) {
            std::array<unsigned char, kTableBytes> untouched{};
            // Marks the output array, so the check at the end of the loop can tell a parser that
            // stored some bytes before it found the error.
            untouched.fill(0xEE);
            // Without this the message of the case before could satisfy the search below, even if
            // the parser reported nothing this time.
            error.clear();
            QVERIFY(!exchange::ParseHexTable(c.text, "clipboard", untouched, error));
            QVERIFY2(error.find("clipboard") == 0 && error.find(c.says) != std::string::npos, error.c_str());
            QVERIFY(std::all_of(untouched.begin(), untouched.end(), [](unsigned char b) { return b == 0xEE; }));
        }
    }

    void cSourceHoldsThePairInTwoArrays() {
        for (const DemoTable& page : demoTables()) {
            const TablePair& pair = page.pair;
            QTemporaryDir dir;
            const std::string path = (dir.path() + "/tables.h").toStdString();
            std::string error;
            // The display name contains the characters that end a C comment. Written out
            // unchanged, they would close the heading comment early and leave the rest of the name
            // as code.
            QVERIFY2(WriteTableFile(path, TableFormat::CSource, pair, {"a */ name", 37, 819}, error), error.c_str());
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(file.readAll());
            QVERIFY(text.contains("static const unsigned char ebcdic_to_ansi[256] = {"));
            QVERIFY(text.contains("static const unsigned char ansi_to_ebcdic[256] = {"));
            // The name cannot end the comment early; the only "*/" are the comments' own ends.
            QVERIFY(text.contains("a * / name"));
            QStringList values;
            // Only constants with 0x in front are collected, so the two-digit numbers in the line
            // comments are left out. The values come in file order, first the EBCDIC to ANSI array
            // and then the other, which is also the order of the pair.
            for (const QRegularExpressionMatch& m : QRegularExpression("0x([0-9A-F]{2})[, ]").globalMatch(text))
                values << m.captured(1);
            QCOMPARE(values.size(), 512);
            for (int i = 0; i < 512; ++i)
                QCOMPARE(values[i].toInt(nullptr, 16), int(pair[i]));
            // One index comment at the end of each line of 16 values, 16 lines for each of the two
            // arrays.
            QCOMPARE(text.count(QRegularExpression("/\\* [0-9A-F]{2} \\*/\n")), 32);
        }
    }

    // A .c file defines the arrays and the header beside it declares them: another source of
    // the program includes the header, and the program links and sees the pair. The C compiler
    // of the build machine builds it; the source reads back to the pair.
    void cSourceFileLinksIntoAProgram() {
        const QString compiler = QStandardPaths::findExecutable("cc");
        if (compiler.isEmpty())
            QSKIP("no C compiler (cc) is installed");
        // This page has round-trip faults, so its tables are not inverses. A mix-up of the arrays,
        // or one derived from the other, would show in the printed bytes.
        const TablePair pair = demoPair("CPFAULT");
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/tables.c").toStdString();
        std::string error;
        QVERIFY2(WriteTableFile(path, TableFormat::CSource, pair, {"Faults (37)", 37, 819}, error), error.c_str());
        // The header was not asked for by name: writing a CSource file with the extension .c puts
        // it beside the source.
        QFile header(dir.path() + "/tables.h");
        QVERIFY(header.open(QIODevice::ReadOnly));
        QVERIFY(header.readAll().contains("extern const unsigned char ebcdic_to_ansi[256];"));
        // The program prints both arrays as one run of 1024 hex digits without separators, the
        // form that toHex().toUpper() gives for the pair below.
        writeBytes(dir.path() + "/main.c",
                   "#include <stdio.h>\n#include \"tables.h\"\nint main(void) {\n"
                   "  for (int i = 0; i < 256; ++i) printf(\"%02X\", ebcdic_to_ansi[i]);\n"
                   "  for (int i = 0; i < 256; ++i) printf(\"%02X\", ansi_to_ebcdic[i]);\n  return 0;\n}\n");
        QProcess build;
        // The compiler gets bare file names, so it has to start in the temporary folder; the
        // program is written there too.
        build.setWorkingDirectory(dir.path());
        // With -Werror a mere warning fails the build, for instance one about a definition that
        // does not agree with its declaration in the header.
        build.start(compiler, {"-Wall", "-Werror", "-o", "program", "main.c", "tables.c"});
        QVERIFY(build.waitForFinished(60000));
        QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
        QProcess program;
        program.start(dir.path() + "/program", QStringList());
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.readAllStandardOutput(), QByteArray(reinterpret_cast<const char*>(pair.data()), kPairBytes).toHex().toUpper());

        // The written source is read back as well. The empty source settings will do, because the
        // arrays hold the byte values themselves.
        TablePair back{};
        QVERIFY2(ReadTableFile(path, TableFormat::CSource, {}, back, error), error.c_str());
        QVERIFY(back == pair);
        // With static arrays asked for, the .c file stands alone.
        QVERIFY(QFile::remove(dir.path() + "/tables.h"));
        QVERIFY2(WriteTableFile(path, TableFormat::CSource, pair, {"Faults (37)", 37, 819}, error, {{}, true}), error.c_str());
        QVERIFY(!QFile::exists(dir.path() + "/tables.h"));
        QFile alone(QString::fromStdString(path));
        QVERIFY(alone.open(QIODevice::ReadOnly));
        QVERIFY(alone.readAll().contains("static const unsigned char ansi_to_ebcdic[256] = {"));
    }

    // ICU's own tool builds a converter from the written file; it then converts every byte to
    // the character of its ANSI code, and every ANSI character back to its EBCDIC code.
    void makeconvBuildsAConverterThatTranslatesAsThePairDoes_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("ibm-37") << "CP037";
        QTest::newRow("with round-trip faults") << "CPFAULT";
    }

    // Checks the written .ucm through ICU itself: write the file, compile it, load the result and
    // convert all 256 codes in both directions. The program's own .ucm reader takes no part.
    void makeconvBuildsAConverterThatTranslatesAsThePairDoes() {
        QFETCH(QString, file);
        const QString makeconv = QStandardPaths::findExecutable("makeconv");
        if (makeconv.isEmpty())
            QSKIP("makeconv (icu-devtools) is not installed");
        // Both rows use the same name, number and base character set, so the pair is the only
        // difference between them.
        const DemoTable page{{"US English (37)", 37, 819}, demoPair(file)};
        const TablePair& pair = page.pair;
        QTemporaryDir dir;
        // The code set name in the file is taken from this base name, as the check of the text
        // below shows, and ucnv_openPackage asks for the same name. Rename all of them together.
        const QString ucm = dir.path() + "/cartela37.ucm";
        std::string error;
        QVERIFY2(WriteTableFile(ucm.toStdString(), TableFormat::Ucm, pair, page.source, error), error.c_str());

        QProcess process;
        process.start(makeconv, {"-d", dir.path(), ucm});
        QVERIFY(process.waitForFinished(30000));
        // Named after its file and of the EBCDIC family, the file gets no warning.
        QCOMPARE(process.readAllStandardError() + process.readAllStandardOutput(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFile::exists(dir.path() + "/cartela37.cnv"));
        QFile written(ucm);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("\n<code_set_name>               \"cartela37\"\n"));
        QVERIFY(text.contains("\n<icu:charsetFamily>           \"EBCDIC\"\n"));

        UErrorCode status = U_ZERO_ERROR;
        // The slash at the end makes ICU take the path for a folder of single converter files and
        // not for the name of a data package.
        const QByteArray package = QFile::encodeName(dir.path() + "/");
        // The pointer carries ucnv_close as its deleter, so the converter is closed on every way
        // out, including the early return of a failing QCOMPARE.
        std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
            ucnv_openPackage(package.constData(), "cartela37", &status), &ucnv_close);
        QVERIFY2(U_SUCCESS(status) && converter, u_errorName(status));
        // Gives the character for each ANSI byte. With base character set 819, this is the link
        // between the byte values of the pair and the Unicode values that ICU returns.
        const auto latin1 = standards::SingleByteCharacters("ISO-8859-1");
        QVERIFY(latin1);
        int oneWay = 0;
        for (int e = 0; e < 256; ++e) {
            const char byte = static_cast<char>(e);
            // Room for one character and the terminating NUL, so this call does not end in the
            // warning about a missing terminator.
            UChar unicode[2] = {};
            // ICU functions do nothing when they are handed a status that already says failure, so
            // it is reset before each call.
            status = U_ZERO_ERROR;
            QCOMPARE(ucnv_toUChars(converter.get(), unicode, 2, &byte, 1, &status), 1);
            QVERIFY(U_SUCCESS(status));
            // The first table gives an ANSI byte for e, and Latin-1 turns that byte into a
            // character. The built converter must reach the same character directly from e.
            QCOMPARE(char32_t(unicode[0]), (*latin1)[pair[e]]);
        }
        // |1 lines are ICU's fallbacks from Unicode, used once fallbacks are on.
        ucnv_setFallback(converter.get(), true);
        for (int a = 0; a < 256; ++a) {
            const UChar unicode = static_cast<UChar>((*latin1)[a]);
            // There is room for the byte but not for a NUL after it. ICU then reports
            // U_STRING_NOT_TERMINATED_WARNING, which is expected here and no failure.
            char byte = 0;
            status = U_ZERO_ERROR;
            QCOMPARE(ucnv_fromUChars(converter.get(), &byte, 1, &unicode, 1, &status), 1);
            QVERIFY(U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING);
            QCOMPARE(static_cast<unsigned char>(byte), pair[256 + a]);
            // Counts the ANSI codes that do not come back: a goes to its EBCDIC code through the
            // second table, and the first table then gives something other than a.
            oneWay += pair[pair[256 + a]] != a;
        }
        // Makes sure the rows are what they claim to be. Without one-way entries in CPFAULT the
        // fallback lines would go untested, and the row would pass all the same.
        QCOMPARE(oneWay > 0, file == "CPFAULT");
    }

    // GnuCOBOL's reader (cob_load_collation, libcob 3.2; the 3.1 of Debian 12 has none):
    // after blanks, two hex digits make a byte and blanks before the next are optional; "#"
    // where a byte could start ends the line; 256 bytes give the second table by
    // a2e[e2a[e]] = e for e ascending over zeros; 512 give both. Each row is a file and the
    // 512 bytes that reader gives.
    void hexTextReadsAsGnuCobolReadsIt_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("pair");
        QByteArray identity;
        for (int i = 0; i < 256; ++i)
            identity += char(i);
        QByteArray unseparated;
        // 32 rows of 16 bytes. The modulo starts the second table over: row 16 begins at 256 % 256
        // = 0 again.
        for (int row = 0; row < 32; ++row)
            unseparated += identity.mid(row * 16 % 256, 16).toHex().toUpper() + "\n";
        QTest::newRow("unseparated") << unseparated << identity + identity;
        QByteArray paired;
        // Two bytes to a group and eight groups to a line, since the line ends after the group
        // that starts at 14, 30 and so on.
        for (int i = 0; i < 512; i += 2)
            paired += identity.mid(i % 256, 2).toHex() + (i % 16 == 14 ? "\n" : " ");
        QTest::newRow("in pairs, lower case") << paired << identity + identity;
        // Puts a comment behind every line of the first table and a line with nothing but "#"
        // between the tables. Neither may count as a byte.
        QTest::newRow("separated, comments after bytes")
            << "# EBCDIC to ASCII\n" + hexText(256).replace("\n", "  # row\n") + "#\n" + hexText(256) << identity + identity;
        // Here replace() changes unseparated itself, so this row has to come after the one that
        // uses the text as it was. It puts "#" straight behind the last digit of the first line of
        // each table, with no blank between.
        QTest::newRow("comment right after a byte") << unseparated.replace("0F\n", "0F#x\n") << identity + identity;

        // The first half of a table whose entries repeat, as a 7-bit table maps the upper half.
        QByteArray sevenBit;
        // The codes 80 to FF repeat the values of 00 to 7F: C1 gives 41, just as 41 does.
        for (int i = 0; i < 256; ++i)
            sevenBit += char(i & 0x7F);
        QByteArray built(256, '\0');
        for (int e = 0; e < 256; ++e)
            built[uchar(sevenBit[e])] = char(e);  // the later code wins; 80-FF stay 00
        QTest::newRow("one table that is no permutation") << sevenBit.toHex(' ') << sevenBit + built;
    }

    // Checks the row twice. First the model of the other program's reader must give the expected
    // bytes, which tests the row itself, and then ParseHexTableText must give the same.
    void hexTextReadsAsGnuCobolReadsIt() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, pair);
        QByteArray byGnuCobol;
        QVERIFY(readAsGnuCobol(content, byGnuCobol));
        QCOMPARE(byGnuCobol.toHex(' '), pair.toHex(' '));
        TablePair read{};
        std::string error;
        QVERIFY2(ParseHexTableText(content.toStdString(), "t.ttbl", read, error), error.c_str());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), kPairBytes).toHex(' '), pair.toHex(' '));
    }

    // What the import reports besides the changed entries: the entries of a one-table file
    // whose translation does not come back, as many as the round-trip check lists.
    void oneWayEntriesAreCountedAsTheRoundTripCheckListsThem() {
        // A one-table file in which two codes share each value, so half of them cannot come back.
        // The parser completes the second table, and the higher code wins there.
        QByteArray sevenBit;
        for (int i = 0; i < 256; ++i)
            sevenBit += char(i & 0x7F);
        TablePair pair{};
        std::string error;
        // Example of a lost entry: 41 goes to 41, but the second table sends 41 to C1. The entry
        // C1 itself also goes to 41 and does come back.
        QVERIFY(ParseHexTableText(sevenBit.toHex(' ').toStdString(), "t", pair, error));
        // 01-7F lose their place in the second table to 80-FF; the check passes over the
        // entries 20 and 2D of the first table and over every entry 00, so the 80-FF that
        // the second table leaves at 00 are not among them.
        QCOMPARE(CountOneWayEntries(pair), 127 - 2);
        // An ordinary page counts zero, and the page made with faults counts a known number above
        // zero. Together the two lines catch a count that is stuck at nothing and one that reports
        // too much.
        QCOMPARE(CountOneWayEntries(demoTables().front().pair), 0);
        QCOMPARE(CountOneWayEntries(demoPair("CPFAULT")), 8);
    }

    // A euro page's .ucm, built by makeconv, converts every byte to Unicode as ICU's own
    // converter of the page does, but for the C1 control U+0080 that gave its ANSI byte to the
    // euro sign: the pair gives it the currency sign's byte A4, and the file says so.
    void euroPageUcmAgreesWithIcusConverter_data() {
        QTest::addColumn<int>("page");
        // One row for each of the nine pages 1140 to 1148. The number is used for the demo page's
        // name, for the settings of the written file and for the name of ICU's converter.
        for (int page = 1140; page <= 1148; ++page)
            QTest::addRow("%d", page) << page;
    }

    void euroPageUcmAgreesWithIcusConverter() {
        QFETCH(int, page);
        const QString makeconv = QStandardPaths::findExecutable("makeconv");
        if (makeconv.isEmpty())
            QSKIP("makeconv (icu-devtools) is not installed");
        const TablePair pair = demoPair(QStringLiteral("CP%1").arg(page));
        QTemporaryDir dir;
        const QString ucm = dir.path() + "/euro.ucm";
        std::string error;
        // The base character set is 1252 because that is where the euro sign has a byte, 80.
        // Latin-1 has none for it.
        QVERIFY2(WriteTableFile(ucm.toStdString(), TableFormat::Ucm, pair, {"Euro", page, 1252}, error), error.c_str());
        QProcess process;
        process.start(makeconv, {"-d", dir.path(), ucm});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        const auto built = standards::SingleByteMappingsInPackage(QFile::encodeName(dir.path() + "/").toStdString(), "euro");
        const auto icu = standards::SingleByteMappings(QStringLiteral("ibm-%1").arg(page).toStdString());
        QVERIFY(built && icu);
        QStringList differing;
        // Collects all differences before anything is compared, so a failure shows the complete
        // list. An entry gives the EBCDIC code, then ICU's character, then the character of the
        // built converter.
        for (int e = 0; e < 256; ++e)
            if (built->characters[e] != icu->characters[e])
                differing << QString::asprintf("%02X U+%04X U+%04X", e, uint(icu->characters[e]), uint(built->characters[e]));
        // Exactly one difference is allowed, and its content is fixed too: at EBCDIC 20 ICU has
        // U+0080 and the built converter U+00A4. A second difference fails the test, and so does
        // the absence of this one.
        QCOMPARE(differing, QStringList{"20 U+0080 U+00A4"});
        TablePair back{};
        QVERIFY2(ReadTableFile(ucm.toStdString(), TableFormat::Ucm, {"Euro", page, 1252}, back, error), error.c_str());
        QVERIFY(back == pair);

        // Edited where the controls stand: ANSI 82 sent to 'A', EBCDIC 20 to 82; both read back.
        TablePair edited = pair;
        edited[256 + 0x82] = 0xC1;
        edited[0x20] = 0x82;
        QVERIFY2(WriteTableFile(ucm.toStdString(), TableFormat::Ucm, edited, {"Euro", page, 1252}, error), error.c_str());
        QVERIFY2(ReadTableFile(ucm.toStdString(), TableFormat::Ucm, {"Euro", page, 1252}, back, error), error.c_str());
        QVERIFY(back == edited);
    }

    void oneTableIsCompletedWithItsInverse_data() {
        QTest::addColumn<TableFormat>("format");
        QTest::newRow("ttbl") << TableFormat::HexText;
        QTest::newRow("bin") << TableFormat::Binary;
    }

    // Writes one table, raw or as hex text, and expects a full pair. The path has no extension, so
    // the format comes from the row.
    void oneTableIsCompletedWithItsInverse() {
        QFETCH(TableFormat, format);
        QTemporaryDir dir;
        const QString path = dir.path() + "/one";
        QByteArray table;
        for (int i = 0; i < 256; ++i)
            table += char((i * 7 + 3) & 0xFF);  // a permutation: 7 is odd
        writeBytes(path, format == TableFormat::Binary ? table : table.toHex(' '));
        TablePair pair{};
        std::string error;
        // The source settings are left empty: both formats hold plain byte values, and no
        // character set is needed to read them.
        QVERIFY2(ReadTableFile(path.toStdString(), format, {}, pair, error), error.c_str());
        // Entry 00 of the file is 03, so entry 03 of the second table must be 00. As the table is
        // a permutation, this way round covers all 256 entries of the second table.
        for (int e = 0; e < 256; ++e) {
            QCOMPARE(pair[e], (unsigned char)table[e]);
            QCOMPARE(int(pair[256 + pair[e]]), e);
        }
    }

    // Each malformed file gets exactly this message (FILE stands for its path), and the
    // pair handed in is left as it was.
    void malformedFilesAreRefusedWithTheirReason_data() {
        QTest::addColumn<TableFormat>("format");
        QTest::addColumn<QByteArray>("content");  // "<dir>" makes a folder, "<none>" no file
        QTest::addColumn<QString>("message");

        // The ending that several hex text messages share, kept in one place so that the rows
        // differ only in what is wrong with the file.
        const QString counts = "expected 256 bytes (one table) or 512 (the pair)";
        QTest::newRow("ttbl too few bytes") << TableFormat::HexText << hexText(255)
            << "FILE: line 16: the file ends after 255 bytes; " + counts;
        QTest::newRow("ttbl 300 bytes") << TableFormat::HexText << hexText(300)
            << "FILE: line 19: the file ends after 300 bytes; " + counts;
        QTest::newRow("ttbl 513 bytes") << TableFormat::HexText << identityPairText() + "00\n"
            << "FILE: line 33, column 1: a byte after the 512th; " + counts;
        QTest::newRow("ttbl non-hex token") << TableFormat::HexText << QByteArray("# head\n00 01 0G 03\n")
            << "FILE: line 2, column 7: \"0G\" is not a hex byte";
        QTest::newRow("ttbl one digit") << TableFormat::HexText << QByteArray("00 1 02\n")
            << "FILE: line 1, column 4: \"1\" is not a hex byte";
        // The length is given because the data is raw bytes and not text. Bytes that cannot be
        // printed appear in the message as \x01 and \xFF.
        QTest::newRow("ttbl binary bytes") << TableFormat::HexText << QByteArray("\x01\xff\x02", 3)
            << "FILE: line 1, column 1: \"\\x01\\xFF\" is not a hex byte";
        // An empty file and a file without any bytes get different messages, as the next row with
        // comments only shows.
        QTest::newRow("ttbl empty") << TableFormat::HexText << QByteArray()
            << "FILE: the file is empty; " + counts;
        QTest::newRow("ttbl comments only") << TableFormat::HexText << QByteArray("# nothing\n\n")
            << "FILE: the file holds no hex bytes; " + counts;
        // Bytes may stand without blanks, so the run is read in steps of two: 05 is good, and "2X"
        // at column 3 is the first bad step.
        QTest::newRow("ttbl invalid byte in a run") << TableFormat::HexText
            << QByteArray("# GnuCOBOL test\n000102\n0304\n# x\n052X06\n")
            << "FILE: line 5, column 3: \"2X\" is not a hex byte";
        // The run before the blank gives three bytes. The single digit after it is refused and not
        // read as the byte 00.
        QTest::newRow("ttbl odd digit count") << TableFormat::HexText << QByteArray("000102 0\n")
            << "FILE: line 1, column 8: \"0\" is not a hex byte";
        // "#" ends the line only where a byte could start. Here it stands in the place of a second
        // digit, so the 0 before it is left alone and is an error.
        QTest::newRow("ttbl digit before a comment") << TableFormat::HexText << QByteArray("0001 0#2\n")
            << "FILE: line 1, column 6: \"0\" is not a hex byte";
        // A file with CR-only line ends counts its lines by them, and its comments end there.
        QTest::newRow("ttbl CR-only, line counted") << TableFormat::HexText << QByteArray("# head\r00 01\r0G 03\r")
            << "FILE: line 3, column 1: \"0G\" is not a hex byte";
        QTest::newRow("ttbl CR-only, comments only") << TableFormat::HexText << QByteArray("# one\r# two\r")
            << "FILE: the file holds no hex bytes; " + counts;
        // The byte order mark is not counted, so the column is 4 and not 7. The string is in two
        // pieces because C++ would otherwise read the zeros after \xBF as further digits of the
        // escape.
        QTest::newRow("ttbl BOM, column after it") << TableFormat::HexText << QByteArray("\xEF\xBB\xBF" "00 0G\n")
            << "FILE: line 1, column 4: \"0G\" is not a hex byte";
        QTest::newRow("ttbl directory") << TableFormat::HexText << QByteArray("<dir>") << "FILE: is a folder; expected a table file";
        QTest::newRow("ttbl missing") << TableFormat::HexText << QByteArray("<none>") << "FILE: no such file";

        const QString binary = "; a binary table file holds 512 bytes (the pair) or 256 (one table)";
        QTest::newRow("bin too few bytes") << TableFormat::Binary << QByteArray(255, 'a') << "FILE: 255 bytes" + binary;
        QTest::newRow("bin 300 bytes") << TableFormat::Binary << QByteArray(300, 'a') << "FILE: 300 bytes" + binary;
        QTest::newRow("bin empty") << TableFormat::Binary << QByteArray() << "FILE: the file is empty" + binary;
        QTest::newRow("bin directory") << TableFormat::Binary << QByteArray("<dir>") << "FILE: is a folder; expected a table file";
        QTest::newRow("bin missing") << TableFormat::Binary << QByteArray("<none>") << "FILE: no such file";

        // The extra header is the sixth line, after the five of kUcmHeader, and its value starts
        // at column 13, behind the 11 characters of the key and a blank.
        QTest::newRow("ucm state of a multi-byte table") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader + "<icu:state> 0-3f, 40-ff:1\n", identityCharmap())
            << "FILE: line 6, column 13: <icu:state> describes more than one state; only single-byte tables are read";
        QTest::newRow("ucm text before CHARMAP") << TableFormat::Ucm << ucmWithCharmap("hello\n", identityCharmap())
            << "FILE: line 1, column 1: \"hello\" is no header line; expected <key> value lines, then CHARMAP";
        QTest::newRow("ucm multi-byte") << TableFormat::Ucm
            << ucmWithCharmap("<mb_cur_max> 2\n", identityCharmap())
            << "FILE: line 1, column 14: <mb_cur_max> is \"2\"; only single-byte code pages (1) are read";
        QTest::newRow("ucm other class") << TableFormat::Ucm
            << ucmWithCharmap("<uconv_class> \"MBCS\"\n", identityCharmap())
            << "FILE: line 1, column 15: <uconv_class> is \"MBCS\"; only \"SBCS\" is read";
        QTest::newRow("ucm no such precision") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, identityCharmap() + "<U0100> \\x3F |5\n")
            << "FILE: line 263, column 14: \"|5\"; expected |0 (both ways), |1 (from Unicode, a fallback), |2 (to the "
               "second substitute), |3 (to Unicode only) or |4 (from Unicode only)";
        QTest::newRow("ucm beyond Unicode") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, "<U110000> \\x41 |0\n")
            << "FILE: line 7, column 1: \"<U110000>\" is beyond Unicode (U+10FFFF)";
        QTest::newRow("ucm character twice from Unicode") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, identityCharmap() + "<U0041> \\xC1 |1\n")
            << "FILE: line 263: <U0041> comes from Unicode already on line 72; expected each character once with |0, |1 or |4";
        QTest::newRow("ucm non-hex byte") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, "<U0041> \\xG1 |0\n")
            << "FILE: line 7, column 9: \"\\xG1\" is no byte; expected one such as \\xC1";
        QTest::newRow("ucm byte sequence") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, "<U0041> \\xC1\\x01 |0\n")
            << "FILE: line 7, column 15: a sequence of bytes; only single-byte code pages are read";
        // Mirrors the row in which a character comes twice from Unicode: here the byte 00 would
        // get a second character, as |3 counts for the direction to Unicode.
        QTest::newRow("ucm byte twice") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, identityCharmap() + "<U0041> \\x00 |3\n")
            << "FILE: line 263: \\x00 goes to Unicode already on line 7; expected each byte once with |0 or |3";
        QTest::newRow("ucm without END CHARMAP") << TableFormat::Ucm << kUcmHeader + "CHARMAP\n" + identityCharmap()
            << "FILE: line 262: the file ends without END CHARMAP; expected a CHARMAP of <Uxxxx> \\xNN |n lines ending in END CHARMAP";
        // A second CHARMAP is refused as text after the end, so two character maps in one file are
        // not merged or silently cut.
        QTest::newRow("ucm text after the end") << TableFormat::Ucm
            << ucmWithCharmap(kUcmHeader, identityCharmap()) + "CHARMAP\n"
            << "FILE: line 264, column 1: \"CHARMAP\" after END CHARMAP; expected nothing more";
        QTest::newRow("ucm empty") << TableFormat::Ucm << QByteArray() << "FILE: the file is empty; expected a .ucm file with a CHARMAP";
        QTest::newRow("ucm directory") << TableFormat::Ucm << QByteArray("<dir>") << "FILE: is a folder; expected a table file";
        QTest::newRow("ucm missing") << TableFormat::Ucm << QByteArray("<none>") << "FILE: no such file";
    }

    void malformedFilesAreRefusedWithTheirReason() {
        QFETCH(TableFormat, format);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.path() + "/input";
        // The two marker contents are handled here and not written: one makes a folder in place of
        // the file, and the other leaves the path empty.
        if (content == "<dir>")
            QVERIFY(QDir().mkpath(path));
        else if (content != "<none>")
            writeBytes(path, content);
        TablePair pair;
        // If the reader stored anything before it found the error, some byte would no longer be 5A
        // and the last loop would fail.
        pair.fill(0x5A);
        std::string error;
        QVERIFY(!ReadTableFile(path.toStdString(), format, {"x (37)", 37, 819}, pair, error));
        QCOMPARE(QString::fromStdString(error), QString(message).replace("FILE", path));
        for (unsigned char byte : pair)
            QCOMPARE(byte, (unsigned char)0x5A);
    }

    // Editors on other systems save with CR or CR LF line ends and a UTF-8 byte order mark.
    void textFilesReadWithAnyLineEndsAndAByteOrderMark_data() {
        QTest::addColumn<TableFormat>("format");
        QTest::addColumn<QByteArray>("content");
        const QByteArray bom = "\xEF\xBB\xBF";
        // Starts with a comment on purpose. A reader that did not end lines at CR would take the
        // whole CR-only file for one comment and find no bytes in it.
        const QByteArray ttbl = "# head\n" + identityPairText();
        const QByteArray ucm = ucmWithCharmap(kUcmHeader, identityCharmap());
        QTest::newRow("ttbl CR-only") << TableFormat::HexText << QByteArray(ttbl).replace('\n', '\r');
        QTest::newRow("ttbl CR LF") << TableFormat::HexText << QByteArray(ttbl).replace("\n", "\r\n");
        QTest::newRow("ttbl BOM") << TableFormat::HexText << bom + ttbl;
        QTest::newRow("ttbl BOM, CR-only") << TableFormat::HexText << bom + QByteArray(ttbl).replace('\n', '\r');
        // Here the mark stands directly before the first byte. In the rows above a comment follows
        // it, where leftover bytes would do less harm.
        QTest::newRow("ttbl BOM before a byte") << TableFormat::HexText << bom + identityPairText();
        QTest::newRow("ucm BOM") << TableFormat::Ucm << bom + ucm;
        QTest::newRow("ucm BOM, CR LF") << TableFormat::Ucm << bom + QByteArray(ucm).replace("\n", "\r\n");
    }

    void textFilesReadWithAnyLineEndsAndAByteOrderMark() {
        QFETCH(TableFormat, format);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.path() + "/input";
        writeBytes(path, content);
        TablePair pair;
        // The pair starts with a filling that is not the identity, so the loop at the end can only
        // pass if the reader really stored the tables.
        pair.fill(0x5A);
        std::string error;
        QVERIFY2(ReadTableFile(path.toStdString(), format, {"x (37)", 37, 819}, pair, error), error.c_str());
        for (int i = 0; i < 256; ++i)
            QVERIFY(pair[i] == i && pair[256 + i] == i);
    }

    void theUcmReaderTakesIcuSpacingAndComments() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/spaced.ucm";
        QByteArray charmap = identityCharmap();
        // Gives one entry a tab, several blanks and a trailing comment. The replaced text has to
        // match identityCharmap() exactly; otherwise nothing changes and the case goes untested.
        charmap.replace("<U0041> \\x41 |0", "<U0041>\t \\x41   |0   # A");
        // The "#" inside the quoted name must not start a comment, unlike the one behind the
        // class. The empty header passed on just lets CHARMAP follow these lines.
        writeBytes(path, "# comment\n\n<uconv_class>   \"SBCS\"  # class\n<code_set_name> \"a # b\"\n" +
                             ucmWithCharmap("", charmap));
        TablePair pair{};
        std::string error;
        QVERIFY2(ReadTableFile(path.toStdString(), TableFormat::Ucm, {"x", 37, 819}, pair, error), error.c_str());
        for (int i = 0; i < 256; ++i)
            QVERIFY(pair[i] == i && pair[256 + i] == i);
    }

    void writingReplacesTheFileOrLeavesItAsItWas() {
        QTemporaryDir dir;
        const TablePair pair = demoTables().front().pair;
        std::string error;
        // The folder exists, so this shows that a folder is told apart from a file that can be
        // replaced.
        QVERIFY(!WriteTableFile(dir.path().toStdString(), TableFormat::Binary, pair, {}, error));
        QCOMPARE(QString::fromStdString(error), dir.path() + ": is a folder; expected the name of a file to write");
        const std::string inMissingFolder = (dir.path() + "/no/such/folder/t.bin").toStdString();
        QVERIFY(!WriteTableFile(inMissingFolder, TableFormat::Binary, pair, {}, error));
        // Only the start of the message is compared; the reason that follows is left open.
        QVERIFY2(QString::fromStdString(error).startsWith(QString::fromStdString(inMissingFolder) + ": could not be written"), error.c_str());

        const QString existing = dir.path() + "/t.bin";
        writeBytes(existing, "old");
        // The base character set 4242 has no converter in ICU, and a .ucm file needs its
        // characters. The refusal has to come before the existing file is changed, which the lines
        // below check.
        QVERIFY(!WriteTableFile(existing.toStdString(), TableFormat::Ucm, pair, {"x", 37, 4242}, error));
        QCOMPARE(QString::fromStdString(error),
                 existing + ": not written: ICU has no single-byte converter for the base character set 4242 (ibm-4242)");
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
    }

    void writtenFilesNeverGoThroughAnotherUsersLink_data() {
        QTest::addColumn<bool>("linkOfOther");
        QTest::addColumn<QString>("target");  // what the link leads to
        QTest::addColumn<bool>("written");    // false: refused, nothing anywhere changed
        QTest::newRow("another user's link to a file") << true << "file" << false;
        QTest::newRow("another user's link to nothing") << true << "nothing" << false;
        QTest::newRow("own link to another user's link") << false << "link of other" << false;
        QTest::newRow("own relative link to a file") << false << "file" << true;
        QTest::newRow("own link to nothing") << false << "nothing" << true;
    }

    void writtenFilesNeverGoThroughAnotherUsersLink() {
        // In a folder where anyone may make files, as /tmp is.
        QFETCH(bool, linkOfOther);
        QFETCH(QString, target);
        QFETCH(bool, written);
        uid_t other = 0;
        // The value 0 stands for "no other user at hand". Giving a link to another user needs
        // root, so the uid of nobody is taken only when the test runs as root.
        if (const passwd* nobody = ::getpwnam("nobody"); nobody && ::geteuid() == 0)
            other = nobody->pw_uid;
        // Only the rows with a link of another user depend on root. The two with the user's own
        // links run under any account.
        if ((linkOfOther || target == "link of other") && other == 0)
            QSKIP("needs root, to make links of another user");
        // The link lies in a shared folder and the file it leads to in a separate one, so the
        // counts at the end can tell in which of the two something was left behind.
        QTemporaryDir dir;
        const QString shared = dir.path() + "/shared";
        const QString kept = dir.path() + "/kept";
        QVERIFY(QDir().mkdir(shared) && QDir().mkdir(kept));
        // Open to all for writing, with the sticky bit. The mode is set by chmod because the mode
        // given when a folder is made is cut by the process's umask.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString precious = kept + "/precious.conf";
        // Without this file the link leads nowhere, which gives the rows whose target is
        // "nothing".
        if (target != "nothing")
            writeBytes(precious, "precious\n");
        const QByteArray link = QFile::encodeName(shared + "/report.ttbl");
        // Builds a chain of two links: report.ttbl, the user's own, leads to middle, which belongs
        // to the other user and leads to the file. Looking at the owner of the first link alone
        // would not be enough.
        if (target == "link of other") {
            const QByteArray middle = QFile::encodeName(shared + "/middle");
            QCOMPARE(::symlink(QFile::encodeName(precious).constData(), middle.constData()), 0);
            // lchown changes the owner of the link itself. chown would follow it and change the
            // file it leads to.
            QCOMPARE(::lchown(middle.constData(), other, other), 0);
            QCOMPARE(::symlink("middle", link.constData()), 0);
        } else {
            // The user's own link to a file is relative, so it must be resolved from the folder of
            // the link. Resolved from the working folder, it would miss the file.
            const QByteArray to = linkOfOther || target == "nothing" ? QFile::encodeName(precious) : QByteArray("../kept/precious.conf");
            QCOMPARE(::symlink(to.constData(), link.constData()), 0);
            if (linkOfOther)
                QCOMPARE(::lchown(link.constData(), other, other), 0);
        }

        const TablePair pair = demoTables().front().pair;
        std::string error;
        const bool wrote = WriteTableFile(link.toStdString(), TableFormat::HexText, pair, demoTables().front().source, error);
        QCOMPARE(wrote, written);
        struct stat st {};
        // lstat looks at the link, where stat would follow it and report on the target. A writer
        // that put a new file in place of the link would fail the check below.
        QCOMPARE(::lstat(link.constData(), &st), 0);
        QVERIFY(S_ISLNK(st.st_mode));  // the link itself is never replaced either
        QFile file(precious);
        if (written) {
            // The user's own link is followed: the file it leads to holds the tables.
            QVERIFY2(error.empty(), error.c_str());
            // For the row with a link to nothing this open also shows that the write created the
            // missing target.
            QVERIFY(file.open(QIODevice::ReadOnly));
            TablePair back{};
            QVERIFY2(ReadTableFile(precious.toStdString(), TableFormat::HexText, {}, back, error), error.c_str());
            QVERIFY(back == pair);
            // What follows describes a refused write, so the rows that were written stop here.
            return;
        }
        const QString said = QString::fromStdString(error);
        QVERIFY2(said.startsWith(QString::fromLocal8Bit(link) + ": could not be written: "), error.c_str());
        // The message has to name the owner's uid, so that the user can see whose link stopped the
        // write.
        QVERIFY2(said.contains(QString("a symbolic link of another user (uid %1)").arg(other)), error.c_str());
        if (target == "nothing") {
            // A refused write must not have created the file that the link leads to.
            QVERIFY(!file.exists());
        } else {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("precious\n"));
        }
        // The shared folder may hold the links and nothing more: report.ttbl, plus middle in the
        // chain. Hidden files are counted so that a leftover temporary file shows up, and the
        // System filter makes QDir list links that lead nowhere.
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                 target == "link of other" ? 2 : 1);
        // The same check for the folder of the target, which holds the file alone, or nothing when
        // there was no file.
        QCOMPARE(QDir(kept).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                 target == "nothing" ? 0 : 1);
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The moc output is included after it
// because the class with Q_OBJECT lives in this .cpp file.
QTEST_GUILESS_MAIN(TestTableFormats)
#include "test_table_formats.moc"
