// The profile functions on real files in a temporary folder.

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A literal with the zeros inside it.
template <std::size_t N> QByteArray bytes(const char (&text)[N]) {
    // N counts the zero the compiler adds, so N - 1 drops it and keeps the written ones: "k=v\0\0"
    // gives five bytes, and "\0" gives a single zero.
    return QByteArray(text, N - 1);
}

// Keeps the difference between null and empty: QByteArray() becomes a null pointer, which asks for
// a removal, while QByteArray("") becomes an empty string, which is a value.
const char* arg(const QByteArray& text) {
    return text.isNull() ? nullptr : text.constData();
}

// A missing file reads as empty here, so a comparison with non-empty text also proves that the
// file exists.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The file is closed on return, so its bytes are out before the profile functions look at it. A
// failed check marks the test as failed but leaves just this helper, not the calling test.
void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

/// Overwrites the file in place, keeping its inode, as an editor without atomic save does.
void overwriteInPlace(const QString& path, const QByteArray& content) {
    // ReadWrite opens without truncating; the resize then empties the same inode.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(content), content.size());
}

/// Moves both file times an hour back, as for a file that was last edited long ago.
void ageFile(const QString& path) {
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // utimensat takes the access time first and the modification time second.
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[0].tv_sec -= 3600;
    times[1].tv_sec -= 3600;
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    // The change time cannot be moved back; let it age too, so that the file looks as one
    // left alone for a while, whose times alone could not show a later edit.
    QThread::msleep(150);
}

// Three null names with a path ask for the pending changes of that file to be written. The tests
// also rely on it as the point after which the next access sees what others did to the file.
bool flush(const QByteArray& path) {
    return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.constData());
}

/// Reads one value and checks that the result counts the bytes before the terminating zero.
QByteArray readValue(const QByteArray& path, const char* section, const char* key,
                     const char* def = "<default>", unsigned capacity = 260) {
    // The buffer is 16 bytes longer than the capacity passed on and filled with '#', so a write
    // past the capacity leaves a trace instead of damaging other memory.
    std::vector<char> buffer(capacity + 16, '#');
    unsigned n =
        GetPrivateProfileStringA(section, key, def, buffer.data(), capacity, path.constData());
    // Three rules at once: the result is below the capacity, a zero stands right behind the
    // counted bytes, and the byte at the capacity is untouched. For "abcdef" with capacity 6 that
    // means n = 5, a zero at index 5 and '#' at index 6.
    if (n >= capacity || buffer[n] != '\0' || buffer[capacity] != '#')
        return "<bad result>";
    // The length comes from the result and not from the first zero, so a zero inside the counted
    // bytes would show up in the comparison.
    return QByteArray(buffer.data(), static_cast<qsizetype>(n));
}

/// Items each followed by a zero, then the zero that ends the list.
QByteArray listOf(std::initializer_list<QByteArray> items) {
    // {"a", "bb", "c"} becomes a, 0, bb, 0, c, 0, 0: eight bytes, of which the profile functions
    // count seven. No items give a single zero, which is also what readList returns for an empty
    // list.
    QByteArray list;
    for (const QByteArray& item : items)
        list += item + '\0';
    return list + '\0';
}

/// Reads a zero-separated list (names, or a section's lines) and walks it as a caller does:
/// string after string up to the empty one that ends it. The result holds that final zero.
QByteArray readList(const QByteArray& path, const char* section, unsigned capacity,
                    unsigned* result = nullptr, bool wholeSection = false) {
    std::vector<char> buffer(capacity + 16, '#');
    // A null key asks for the key names of the section, and a null section for the section names.
    // With wholeSection the lines themselves are fetched.
    unsigned n = wholeSection
                     ? GetPrivateProfileSectionA(section, buffer.data(), capacity, path.constData())
                     : GetPrivateProfileStringA(section, nullptr, "<default>", buffer.data(),
                                                capacity, path.constData());
    // The count is handed out separately because the walk below does not depend on it; a test can
    // compare both.
    if (result)
        *result = n;
    // The error texts returned here end in '>' and not in a zero, so they cannot equal a list
    // built by listOf.
    if (buffer[capacity] != '#')
        return "<overrun>";
    // Each round skips one string and its zero. For One, 0, two, 0, 0 the index goes 0, 4, 8 and
    // stops there, as the byte at 8 is zero; nine bytes are returned.
    unsigned end = 0;
    while (end < capacity && buffer[end] != '\0') {
        while (end < capacity && buffer[end] != '\0')
            ++end;
        ++end;
    }
    // Without an empty string inside the capacity, a caller walking the list would run out of its
    // buffer.
    if (end >= capacity)
        return "<no end>";
    return QByteArray(buffer.data(), static_cast<qsizetype>(end + 1));
}

} // namespace

// Checks the profile functions through their results, through the bytes in the file and through a
// fresh parse. A change is first made in memory and goes to the disk with a flush, so most tests
// run in the order write, flush, compare. Tests of outside edits change the file behind the cached
// copy and then check which text wins.
class ProfileTest : public QObject {
    Q_OBJECT

private:
    // Made anew for each test and each data row, so the fixed file names used below never meet a
    // file of an earlier row.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString filePath(const QString& name) const { return m_dir->filePath(name); }
    // The profile functions take the path as bytes in the file system's encoding, while the Qt
    // helpers take the QString from filePath().
    QByteArray localPath(const QString& name) const { return QFile::encodeName(filePath(name)); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    // The cache outlives a single test, as it belongs to the process. It is dropped before the
    // folder goes, so that no parsed copy is left for a path that no longer exists.
    void cleanup() {
        DropProfileCache(nullptr);
        m_dir.reset();
    }

    // Qt Test calls a slot ending in _data once to fill the table, then runs its namesake for each
    // row, with init() and cleanup() around every run.
    void readsValue_data();
    void readsValue();
    void cutsToCapacityMinusOne_data();
    void cutsToCapacityMinusOne();
    void toleratesNoBuffer();
    void listsNamesEndingInTwoZeros_data();
    void listsNamesEndingInTwoZeros();
    void listsSectionNamesWhole();
    void readsSectionLines_data();
    void readsSectionLines();
    void writesIntoText_data();
    void writesIntoText();
    void refusesWritesThatWouldNotReadBack_data();
    void refusesWritesThatWouldNotReadBack();
    void writesSectionInPlace_data();
    void writesSectionInPlace();
    void movesSectionFaithfully();
    void largeSectionFindsKeys();
    void removedSectionUncoversItsDuplicate();
    void memoryAgreesWithDisk_data();
    void memoryAgreesWithDisk();
    void changesReachDiskOnlyWithFlush();
    void flushShowsOutsideEdit_data();
    void flushShowsOutsideEdit();
    void cleanCopyNeverOverwritesOutsideEdit();
    void writtenCopyShowsOutsideEdit_data();
    void writtenCopyShowsOutsideEdit();
    void writeAfterFlushStartsFromDisk();
    void failedFlushKeepsOldFileAndRetries_data();
    void failedFlushKeepsOldFileAndRetries();
    void replacedFolderFailsFlushAndRetries();
    void flushKeepsModeAndOwner();
    void unreadableFileIsNeverWritten();
    void oddContentReadsAsDefaults_data();
    void oddContentReadsAsDefaults();
    void fifoDoesNotHang();
};

// "<default>" is the default that readValue passes, so a row expecting it says the key must not be
// found. A row expecting an empty text says the key is found and has no value.
void ProfileTest::readsValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray page = "[CodePage.1]\r\nRepository=CP037\r\nBaseCharSet=1252\r\n";
    QTest::newRow("plain") << page << QByteArray("CodePage.1") << QByteArray("Repository")
                           << QByteArray("CP037");
    QTest::newRow("missing key") << page << QByteArray("CodePage.1") << QByteArray("Nope")
                                 << QByteArray("<default>");
    QTest::newRow("missing section")
        << page << QByteArray("CodePage.2") << QByteArray("Repository") << QByteArray("<default>");
    QTest::newRow("names ignore case")
        << page << QByteArray("codepage.1") << QByteArray("REPOSITORY") << QByteArray("CP037");
    QTest::newRow("blanks around section name")
        << QByteArray("[ \tCodePage.1 ]\nRepository=A\n") << QByteArray("CodePage.1")
        << QByteArray("Repository") << QByteArray("A");
    // Spaces and tabs are dropped on both sides of the key and of the value; blanks inside the
    // value stay.
    QTest::newRow("blanks around key and value")
        << QByteArray("[S]\n \t key \t=  some value \t\n") << QByteArray("S") << QByteArray("key")
        << QByteArray("some value");
    // The names a caller passes are trimmed like those in the file, so " S " finds [S].
    QTest::newRow("blanks around arguments") << QByteArray("[S]\nkey=v\n") << QByteArray(" S ")
                                             << QByteArray("\tkey ") << QByteArray("v");
    // Whatever follows the closing bracket on the header line is ignored.
    QTest::newRow("header with text behind") << QByteArray("[S] ; note\nkey=v\n") << QByteArray("S")
                                             << QByteArray("key") << QByteArray("v");
    QTest::newRow("double quotes") << QByteArray("[S]\nkey=\"Latin (37)\"\n") << QByteArray("S")
                                   << QByteArray("key") << QByteArray("Latin (37)");
    QTest::newRow("single quotes")
        << QByteArray("[S]\nkey='x'\n") << QByteArray("S") << QByteArray("key") << QByteArray("x");
    // The blanks outside the quotes go first, then the pair of quotes; what stood between them is
    // returned with its blanks.
    QTest::newRow("quotes keep inner blanks")
        << QByteArray("[S]\nkey= \" a b \" \n") << QByteArray("S") << QByteArray("key")
        << QByteArray(" a b ");
    // Just the outermost pair is taken off: two quotes on each side leave one on each side.
    QTest::newRow("one pair only") << QByteArray("[S]\nkey=\"\"x\"\"\n") << QByteArray("S")
                                   << QByteArray("key") << QByteArray("\"x\"");
    // The first and the last character must be the same kind of quote to count as a pair.
    QTest::newRow("mismatched quotes stay") << QByteArray("[S]\nkey=\"x'\n") << QByteArray("S")
                                            << QByteArray("key") << QByteArray("\"x'");
    // One character is both the first and the last of the value, so a test for equal ends alone
    // would take it for a pair.
    QTest::newRow("lone quote stays")
        << QByteArray("[S]\nkey=\"\n") << QByteArray("S") << QByteArray("key") << QByteArray("\"");
    QTest::newRow("inner quotes stay") << QByteArray("[S]\nkey=a\"b\"\n") << QByteArray("S")
                                       << QByteArray("key") << QByteArray("a\"b\"");
    QTest::newRow("empty quotes") << QByteArray("[S]\nkey=\"\"\n") << QByteArray("S")
                                  << QByteArray("key") << QByteArray("");
    QTest::newRow("comment line") << QByteArray("[S]\n;key=1\n") << QByteArray("S")
                                  << QByteArray("key") << QByteArray("<default>");
    QTest::newRow("indented comment") << QByteArray("[S]\n \t;key=1\n") << QByteArray("S")
                                      << QByteArray("key") << QByteArray("<default>");
    // A semicolon starts a comment at the beginning of a line, not within a value.
    QTest::newRow("semicolon in value") << QByteArray("[S]\nkey=a ; b\n") << QByteArray("S")
                                        << QByteArray("key") << QByteArray("a ; b");
    // The line is split at its first equals sign; later ones belong to the value.
    QTest::newRow("equals in value") << QByteArray("[S]\nkey=a=b\n") << QByteArray("S")
                                     << QByteArray("key") << QByteArray("a=b");
    QTest::newRow("empty value") << QByteArray("[S]\nkey=\n") << QByteArray("S")
                                 << QByteArray("key") << QByteArray("");
    // A line without an equals sign is a key with an empty value, so the default is not used.
    QTest::newRow("line without equals") << QByteArray("[S]\nflag\nkey=v\n") << QByteArray("S")
                                         << QByteArray("flag") << QByteArray("");
    QTest::newRow("first key wins") << QByteArray("[S]\nkey=1\nKEY=2\n") << QByteArray("S")
                                    << QByteArray("key") << QByteArray("1");
    // The search ends at the first section of that name. It does not go on to [s], although the
    // key b is there.
    QTest::newRow("first section wins") << QByteArray("[S]\na=1\n[s]\nb=2\n") << QByteArray("S")
                                        << QByteArray("b") << QByteArray("<default>");
    QTest::newRow("key before any section") << QByteArray("key=1\n[S]\n") << QByteArray("S")
                                            << QByteArray("key") << QByteArray("<default>");
    // Without its closing bracket "[B" opens no section, so there is no B to look in.
    QTest::newRow("broken header is no section")
        << QByteArray("[A]\nx=1\n[B\ny=2\n") << QByteArray("B") << QByteArray("y")
        << QByteArray("<default>");
    // This row and the next two read the second section with each of the three line ends, so the
    // first section's lines have to be told apart correctly.
    QTest::newRow("CR LF") << QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n") << QByteArray("B")
                           << QByteArray("y") << QByteArray("2");
    QTest::newRow("LF") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << QByteArray("B") << QByteArray("y")
                        << QByteArray("2");
    QTest::newRow("CR") << QByteArray("[A]\rx=1\r[B]\ry=2\r") << QByteArray("B") << QByteArray("y")
                        << QByteArray("2");
    QTest::newRow("mixed ends, no last end")
        << QByteArray("[A]\rx=1\n[B]\r\ny=2") << QByteArray("A") << QByteArray("x")
        << QByteArray("1");
    // The mark is skipped before the first line is examined; otherwise that line would not begin
    // with a bracket and the section would be lost.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[S]\r\nkey=v\r\n")
                                     << QByteArray("S") << QByteArray("key") << QByteArray("v");
    // Built with bytes(), since a QByteArray made from a plain literal would stop at the zero. The
    // rest of the line behind the zero is ignored, but the line still ends at its line break, as
    // the next row shows.
    QTest::newRow("NUL ends the line's text")
        << bytes("[S]\nkey=ab\0cd\nnext=1\n") << QByteArray("S") << QByteArray("key")
        << QByteArray("ab");
    QTest::newRow("after a NUL") << bytes("[S]\nkey=ab\0cd\nnext=1\n") << QByteArray("S")
                                 << QByteArray("next") << QByteArray("1");
    // The key as the first line under its header is read without walking the lines; these
    // are the lines that look like it and are not.
    QTest::newRow("first line a longer key that begins like it")
        << QByteArray("[S]\nkeys=1\nkey=2\n") << QByteArray("S") << QByteArray("key") << QByteArray("2");
    // The quick look at the first line must not report a missing key when just the case differs.
    QTest::newRow("first line the key in another case")
        << QByteArray("[S]\r\nKEY=v\r\n") << QByteArray("S") << QByteArray("key") << QByteArray("v");
    // The line means key "a" with the value "b=c". A bare comparison of the line's start with
    // "a=b=" would match and return "c".
    QTest::newRow("a key name that holds '='")
        << QByteArray("[S]\na=b=c\n") << QByteArray("S") << QByteArray("a=b") << QByteArray("<default>");
    // The text of the line matches the name asked for, but as a comment it holds no key.
    QTest::newRow("a key name that begins as a comment")
        << QByteArray("[S]\n;k=v\n") << QByteArray("S") << QByteArray(";k") << QByteArray("<default>");
    // With the blank, the first key does not start right behind the bracket and line end, so its
    // position cannot be taken from the length of the name.
    QTest::newRow("first line under a header with a blank behind it")
        << QByteArray("[S] \nkey= v \n") << QByteArray("S") << QByteArray("key") << QByteArray("v");
    QTest::newRow("first line ended by a lone CR, then more")
        << QByteArray("[S]\rkey=\"v\"\rnext=1\r") << QByteArray("S") << QByteArray("key") << QByteArray("v");
    // The value ends where the file ends; the search for a line end must stop there.
    QTest::newRow("first line the last, without a line end")
        << QByteArray("[A]\r\nx=1\r\n[S]\r\nkey=last") << QByteArray("S") << QByteArray("key")
        << QByteArray("last");
    // Case is ignored for ASCII letters, but \xC4 and \xE4, the capital and small form of one
    // letter in Latin-1, count as different names.
    QTest::newRow("8-bit bytes compare exactly")
        << QByteArray("[\xC4]\nk=v\n") << QByteArray("\xE4") << QByteArray("k")
        << QByteArray("<default>");
}

void ProfileTest::readsValue() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    putFile(filePath("r.ini"), text);
    QCOMPARE(readValue(localPath("r.ini"), section.constData(), key.constData()), expected);
}

// The capacity includes the terminating zero. The six characters of "abcdef" need 7; with 6 the
// result is "abcde", with 2 it is "a", and with 1 there is room for the zero alone.
void ProfileTest::cutsToCapacityMinusOne_data() {
    QTest::addColumn<bool>("fromDefault");
    QTest::addColumn<unsigned>("capacity");
    QTest::addColumn<QByteArray>("expected");
    // A found value and a default obey the same limit, so both run through the same capacities.
    for (bool fromDefault : {false, true}) {
        const char* source = fromDefault ? "default" : "value";
        QTest::addRow("%s, capacity 1", source) << fromDefault << 1u << QByteArray("");
        QTest::addRow("%s, capacity 2", source) << fromDefault << 2u << QByteArray("a");
        QTest::addRow("%s, one short", source) << fromDefault << 6u << QByteArray("abcde");
        QTest::addRow("%s, exact fit", source) << fromDefault << 7u << QByteArray("abcdef");
        QTest::addRow("%s, room to spare", source) << fromDefault << 260u << QByteArray("abcdef");
    }
}

void ProfileTest::cutsToCapacityMinusOne() {
    QFETCH(bool, fromDefault);
    QFETCH(unsigned, capacity);
    QFETCH(QByteArray, expected);
    // The value is quoted in the file, so the rows also show that the quotes are removed before
    // the text is cut: cutting first would leave a quote in the short results.
    putFile(filePath("r.ini"), "[S]\r\nkey=\"abcdef\"\r\n");
    QCOMPARE(
        readValue(localPath("r.ini"), "S", fromDefault ? "missing" : "key", "abcdef", capacity),
        expected);
}

void ProfileTest::toleratesNoBuffer() {
    putFile(filePath("r.ini"), "[S]\r\nkey=value\r\n");
    const QByteArray path = localPath("r.ini");
    char buffer[4] = {'#', '#', '#', '#'};
    // With capacity 0 there is no room even for a terminating zero, so nothing may be written; the
    // '#' checked below proves it.
    QCOMPARE(GetPrivateProfileStringA("S", "key", "d", buffer, 0, path.constData()), 0u);
    QCOMPARE(GetPrivateProfileSectionA("S", buffer, 0, path.constData()), 0u);
    QCOMPARE(buffer[0], '#');
    // A null buffer returns 0 although the capacity claims room for 100 bytes.
    QCOMPARE(GetPrivateProfileStringA("S", "key", "d", nullptr, 100, path.constData()), 0u);
    QCOMPARE(GetPrivateProfileSectionA("S", nullptr, 100, path.constData()), 0u);
    // Absent default and absent path read as the empty text.
    QCOMPARE(readValue(path, "S", "missing", nullptr), QByteArray(""));
    // Without a path the default is delivered, cut to the buffer: capacity 4 leaves three letters
    // of "dflt" and the zero.
    QCOMPARE(GetPrivateProfileStringA("S", "key", "dflt", buffer, 4, nullptr), 3u);
    QCOMPARE(QByteArray(buffer), QByteArray("dfl"));
    // These five writes lack something they cannot do without: a path, a section name or the list
    // of lines. Each is refused, and none leaves a pending change.
    QVERIFY(!WritePrivateProfileStringA("S", "key", "v", nullptr));
    QVERIFY(!WritePrivateProfileStringA("S", "key", "v", ""));
    QVERIFY(!WritePrivateProfileStringA(nullptr, "key", "v", path.constData()));
    QVERIFY(!WritePrivateProfileSectionA(nullptr, "a=1\0", path.constData()));
    QVERIFY(!WritePrivateProfileSectionA("S", nullptr, path.constData()));
    // A flush with nothing to write counts as success, and the file keeps its bytes.
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("r.ini")), QByteArray("[S]\r\nkey=value\r\n"));
}

// The full list of sections takes 4 + 4 + 6 = 14 bytes with a zero after each name, plus the final
// zero: 15. The result leaves out that final zero. When the list is cut, two zeros must still fit,
// so the result is the capacity minus 2.
void ProfileTest::listsNamesEndingInTwoZeros_data() {
    QTest::addColumn<bool>("keys");
    QTest::addColumn<unsigned>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<unsigned>("result");
    // Sections: "One", "two", "Three"; the repeated [ONE] is listed once. Keys of [One]: a, bb, c.
    QTest::newRow("sections") << false << 100u << listOf({"One", "two", "Three"}) << 14u;
    QTest::newRow("sections, exact fit") << false << 15u << listOf({"One", "two", "Three"}) << 14u;
    // Of the 14 bytes two are kept for the zeros. The other 12 hold One, 0, two, 0 and "Thre".
    QTest::newRow("sections, one short") << false << 14u << listOf({"One", "two", "Thre"}) << 12u;
    // Here the cut falls just behind the zero of "two". The 8 bytes hold both names complete, and
    // the walk ends at the first of the two closing zeros.
    QTest::newRow("sections, cut after a name") << false << 10u << listOf({"One", "two"}) << 8u;
    QTest::newRow("sections, cut in a name") << false << 8u << listOf({"One", "tw"}) << 6u;
    QTest::newRow("sections, capacity 2") << false << 2u << listOf({}) << 0u;
    // One byte has no room for two zeros, so it takes one; the list is empty and the result is 0.
    QTest::newRow("sections, capacity 1") << false << 1u << listOf({}) << 0u;
    QTest::newRow("keys") << true << 100u << listOf({"a", "bb", "c"}) << 7u;
    // Capacity 6 leaves 4 bytes: a, 0, bb. The two zeros behind them end the name and the list.
    QTest::newRow("keys, cut") << true << 6u << listOf({"a", "bb"}) << 4u;
}

void ProfileTest::listsNamesEndingInTwoZeros() {
    QFETCH(bool, keys);
    QFETCH(unsigned, capacity);
    QFETCH(QByteArray, expected);
    QFETCH(unsigned, result);
    // Within [One] the later "A" repeats "a" and is not listed again, ";x" is a comment, and "c"
    // counts as a key without an equals sign. The key of the second [ONE] does not appear among
    // those of the first.
    putFile(filePath("r.ini"), "; header "
                               "comment\r\n[One]\r\na=1\r\nbb=2\r\nA=3\r\n;x=4\r\nc\r\n\r\n[two]"
                               "\r\n[ONE]\r\nd=5\r\n[Three]\r\n");
    unsigned n = 0;
    QCOMPARE(readList(localPath("r.ini"), keys ? "One" : nullptr, capacity, &n), expected);
    QCOMPARE(n, result);
}

// The same names as the buffer listing, however many, changes not yet flushed included.
void ProfileTest::listsSectionNamesWhole() {
    // The header "[]" has an empty name and is left out. In a zero-separated list it would look
    // like the end.
    putFile(filePath("r.ini"), "; header comment\r\n[One]\r\na=1\r\n[two]\r\n[ONE]\r\nd=5\r\n[]\r\n[Three]\r\n");
    const QByteArray path = localPath("r.ini");
    QCOMPARE(ListPrivateProfileSections(path.constData()), (std::vector<std::string>{"One", "two", "Three"}));
    // Neither change is flushed, so the next listing has to come from the parsed copy: the added
    // section stands last and the removed one is gone.
    QVERIFY(WritePrivateProfileStringA("Four", "k", "v", path.constData()));
    QVERIFY(WritePrivateProfileStringA("two", nullptr, nullptr, path.constData()));
    QCOMPARE(ListPrivateProfileSections(path.constData()), (std::vector<std::string>{"One", "Three", "Four"}));
    // A file that does not exist has no sections; the list is empty.
    QCOMPARE(ListPrivateProfileSections(localPath("missing.ini").constData()), std::vector<std::string>{});

    // Far more names than a first buffer of the listing would hold.
    QByteArray many;
    // As a zero-separated list the 20000 names take about 289,000 bytes. All must come back, in
    // the order of the file.
    std::vector<std::string> expected;
    for (int i = 1; i <= 20000; ++i) {
        expected.push_back("CodePage." + std::to_string(i));
        many += "[" + QByteArray::fromStdString(expected.back()) + "]\r\nRepository=R\r\n";
    }
    putFile(filePath("many.ini"), many);
    QCOMPARE(ListPrivateProfileSections(localPath("many.ini").constData()), expected);
}

void ProfileTest::readsSectionLines_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<unsigned>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<unsigned>("result");
    // Written with their zeros, the lines take 17 + 20 + 9 + 5 + 6 = 57 bytes; with the final zero
    // the list needs 58.
    const QByteArray all =
        listOf({"Repository=CP037", "Name=\" Latin (37) \"", "Name=dup", "flag", "=bare"});
    QTest::newRow("whole") << QByteArray("CodePage.1") << 100u << all << 57u;
    QTest::newRow("name ignores case") << QByteArray("codepage.1") << 100u << all << 57u;
    QTest::newRow("exact fit") << QByteArray("CodePage.1") << 58u << all << 57u;
    QTest::newRow("one short") << QByteArray("CodePage.1") << 57u
                               << listOf({"Repository=CP037", "Name=\" Latin (37) \"", "Name=dup",
                                          "flag", "=bar"})
                               << 55u;
    // Capacity 20 leaves 18 bytes: 17 for the first line and its zero, and one for the "N" of the
    // second.
    QTest::newRow("cut") << QByteArray("CodePage.1") << 20u << listOf({"Repository=CP037", "N"})
                         << 18u;
    // Comments are not delivered, so a section that holds nothing else looks like one that is
    // missing.
    QTest::newRow("comments only") << QByteArray("Empty") << 100u << listOf({}) << 0u;
    QTest::newRow("missing section") << QByteArray("Missing") << 100u << listOf({}) << 0u;
}

void ProfileTest::readsSectionLines() {
    QFETCH(QByteArray, section);
    QFETCH(unsigned, capacity);
    QFETCH(QByteArray, expected);
    QFETCH(unsigned, result);
    // The lines come back with the blanks at their ends and around the equals sign removed, but
    // with their quotes. Blank lines are left out, while the second "Name" and the line without a
    // key name stay, since this reads lines and does not look up keys.
    putFile(filePath("r.ini"),
            "[CodePage.1]\r\n  Repository =  CP037 \r\n; comment\r\nName =  \" Latin (37) \" \r\n"
            "Name=dup\r\n  flag \r\n\r\n=bare\r\n[Empty]\r\n; only a comment\r\n");
    unsigned n = 0;
    QCOMPARE(readList(localPath("r.ini"), section.constData(), capacity, &n, true), expected);
    QCOMPARE(n, result);
}

// A null QByteArray stands for a null argument: without a value the key is removed, and without a
// key the whole section is. The expected text is the entire file, so a changed byte anywhere else
// makes the row fail.
void ProfileTest::writesIntoText_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("after");
    const QByteArray two =
        "; relations\r\n[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[CodePage.1]\r\nRepository=CP037\r\n"
        "; keep me\r\n\r\n[Other]\r\nx = 1\r\n";
    QTest::newRow("replace in place")
        << two << QByteArray("CodePage.1") << QByteArray("Repository") << QByteArray("CP1")
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin "
                      "(37)\"\r\n\r\n[CodePage.1]\r\nRepository=CP1\r\n"
                      "; keep me\r\n\r\n[Other]\r\nx = 1\r\n");
    // The replaced line keeps the key as the file spells it, not as the caller does. It is
    // rewritten without blanks, so "x = 1" becomes "x=2".
    QTest::newRow("replace keeps the key's spelling")
        << two << QByteArray("other") << QByteArray("X") << QByteArray("2")
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin "
                      "(37)\"\r\n\r\n[CodePage.1]\r\nRepository=CP037\r\n"
                      "; keep me\r\n\r\n[Other]\r\nx=2\r\n");
    // The new line goes behind the last key, ahead of the blank line that separates the sections.
    QTest::newRow("new key after the last key line")
        << two << QByteArray("CodePage") << QByteArray("2") << QByteArray("\"Test (500)\"")
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin (37)\"\r\n2=\"Test "
                      "(500)\"\r\n\r\n[CodePage.1]\r\n"
                      "Repository=CP037\r\n; keep me\r\n\r\n[Other]\r\nx = 1\r\n");
    QTest::newRow("new key before comment and blank line")
        << two << QByteArray("CodePage.1") << QByteArray("BaseCharSet") << QByteArray("1252")
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin "
                      "(37)\"\r\n\r\n[CodePage.1]\r\nRepository=CP037\r\n"
                      "BaseCharSet=1252\r\n; keep me\r\n\r\n[Other]\r\nx = 1\r\n");
    // With no key to follow, the line goes directly under the header.
    QTest::newRow("new key in a section without keys")
        << QByteArray("[A]\n\n[B]\nk=v\n") << QByteArray("A") << QByteArray("n") << QByteArray("1")
        << QByteArray("[A]\nn=1\n\n[B]\nk=v\n");
    // Reading stops at the first section of a name, so a key added to the second would not be
    // found again.
    QTest::newRow("new key into the first of two sections")
        << QByteArray("[A]\nk=1\n[a]\nk=2\n") << QByteArray("A") << QByteArray("j")
        << QByteArray("3") << QByteArray("[A]\nk=1\nj=3\n[a]\nk=2\n");
    QTest::newRow("new section at the end")
        << two << QByteArray("CodePage.2") << QByteArray("Repository") << QByteArray("CP1")
        << two + "[CodePage.2]\r\nRepository=CP1\r\n";
    // The line end is taken from the text already there. CR LF is used where there is none to
    // copy, as in the row for a new file.
    QTest::newRow("new section keeps LF")
        << QByteArray("[A]\nk=v\n") << QByteArray("B") << QByteArray("k") << QByteArray("w")
        << QByteArray("[A]\nk=v\n[B]\nk=w\n");
    QTest::newRow("new section keeps CR")
        << QByteArray("[A]\rk=v\r") << QByteArray("B") << QByteArray("k") << QByteArray("w")
        << QByteArray("[A]\rk=v\r[B]\rk=w\r");
    // The old last line has no line end. It gets one first, or the new key would be glued to its
    // value.
    QTest::newRow("last line gets its end")
        << QByteArray("[A]\nk=v") << QByteArray("A") << QByteArray("j") << QByteArray("w")
        << QByteArray("[A]\nk=v\nj=w\n");
    // The null text means that no file is created beforehand; the flush has to make it.
    QTest::newRow("new file gets CR LF")
        << QByteArray() << QByteArray("MRU") << QByteArray("file1") << QByteArray("Latin (37)")
        << QByteArray("[MRU]\r\nfile1=Latin (37)\r\n");
    QTest::newRow("text before the first section stays")
        << QByteArray("stray=1\n# not ini\n") << QByteArray("A") << QByteArray("k")
        << QByteArray("v") << QByteArray("stray=1\n# not ini\n[A]\nk=v\n");
    QTest::newRow("byte-order mark stays")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << QByteArray("A") << QByteArray("k")
        << QByteArray("w") << QByteArray("\xEF\xBB\xBF[A]\r\nk=w\r\n");
    QTest::newRow("empty value") << QByteArray("[A]\nk=v\n") << QByteArray("A") << QByteArray("k")
                                 << QByteArray("") << QByteArray("[A]\nk=\n");
    // The key's line alone goes; the comment beneath it stays.
    QTest::newRow("remove key")
        << two << QByteArray("CodePage.1") << QByteArray("repository") << QByteArray()
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[CodePage.1]\r\n"
                      "; keep me\r\n\r\n[Other]\r\nx = 1\r\n");
    QTest::newRow("remove missing key")
        << two << QByteArray("CodePage.1") << QByteArray("Nope") << QByteArray() << two;
    // A section reaches to the next header, so its comment and its blank line are removed with it.
    QTest::newRow("remove section")
        << two << QByteArray("codepage.1") << QByteArray() << QByteArray()
        << QByteArray("; relations\r\n[CodePage]\r\n1=\"Latin (37)\"\r\n\r\n[Other]\r\nx = 1\r\n");
    // Without a key the value has no meaning, and the call removes the section just as it does
    // with a null value.
    QTest::newRow("remove section, value ignored")
        << QByteArray("[A]\nk=1\n[B]\nk=2\n") << QByteArray("A") << QByteArray() << QByteArray("v")
        << QByteArray("[B]\nk=2\n");
    // Removing something that is not there succeeds and leaves the text as it was, as with the
    // missing key above.
    QTest::newRow("remove missing section")
        << two << QByteArray("Nope") << QByteArray() << QByteArray() << two;
}

void ProfileTest::writesIntoText() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, after);
    if (!before.isNull())
        putFile(filePath("w.ini"), before);
    const QByteArray path = localPath("w.ini");
    // arg() turns the null columns into null pointers; constData() would give an empty string and
    // so write an empty value instead of removing.
    QVERIFY(WritePrivateProfileStringA(arg(section), arg(key), arg(value), path.constData()));
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("w.ini")), after);
    // What is read back from the disk agrees with what was written.
    if (!key.isNull())
        QCOMPARE(readValue(path, section.constData(), key.constData(), "<none>"),
                 value.isNull() ? QByteArray("<none>") : QByteArray(value).replace("\"", ""));
}

// Each row would produce text that is read back as something else, so the write has to fail and
// change nothing.
void ProfileTest::refusesWritesThatWouldNotReadBack_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("lines"); // not null: a section write
    // The line "a=b=v" would be read as key "a" with the value "b=v".
    QTest::newRow("equals in key")
        << QByteArray("S") << QByteArray("a=b") << QByteArray("v") << QByteArray();
    QTest::newRow("key is a comment")
        << QByteArray("S") << QByteArray(";k") << QByteArray("v") << QByteArray();
    // Key and value together would form the line "[k=v]", a section header.
    QTest::newRow("key is a header")
        << QByteArray("S") << QByteArray("[k") << QByteArray("v]") << QByteArray();
    // The header "[a]b]" ends at its first closing bracket and would be read as section "a".
    QTest::newRow("bracket in section")
        << QByteArray("a]b") << QByteArray("k") << QByteArray("v") << QByteArray();
    // The value would bring its own line break and open a section [T] in the middle of the file.
    QTest::newRow("line break in value")
        << QByteArray("S") << QByteArray("k") << QByteArray("v\r\n[T]") << QByteArray();
    QTest::newRow("line break in key")
        << QByteArray("S") << QByteArray("k\nj") << QByteArray("v") << QByteArray();
    QTest::newRow("line break in section")
        << QByteArray("S\rT") << QByteArray("k") << QByteArray("v") << QByteArray();
    // The first line alone is fine. The header behind it makes the whole call fail, so the good
    // line may not be written either.
    QTest::newRow("section line is a header")
        << QByteArray("S") << QByteArray() << QByteArray() << bytes("k=v\0[T]\0\0");
    QTest::newRow("line break in a section line")
        << QByteArray("S") << QByteArray() << QByteArray() << bytes("k=v\nx=1\0\0");
    QTest::newRow("bracket in section, section write")
        << QByteArray("a]b") << QByteArray() << QByteArray() << bytes("k=v\0\0");
}

void ProfileTest::refusesWritesThatWouldNotReadBack() {
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, lines);
    const QByteArray before = "[S]\r\nk=old\r\n";
    putFile(filePath("w.ini"), before);
    const QByteArray path = localPath("w.ini");
    if (lines.isNull())
        QVERIFY(!WritePrivateProfileStringA(section.constData(), key.constData(), value.constData(),
                                            path.constData()));
    else
        QVERIFY(
            !WritePrivateProfileSectionA(section.constData(), lines.constData(), path.constData()));
    // Checked in memory first, then on disk: a refused write must not leave a half-made change
    // that a later flush would carry out.
    QCOMPARE(readValue(path, "S", "k"), QByteArray("old"));
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("w.ini")), before);
}

// The key lines are replaced as a group, while the header, the comments and the blank lines of the
// section stay.
void ProfileTest::writesSectionInPlace_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("after");
    const QByteArray file =
        "[CodePage.1]\r\nRepository=A\r\nBaseCharSet=1\r\n\r\n[CodePage.2]\r\nRepository=B\r\n"
        "; note\r\nBaseCharSet=2\r\n\r\n[Tail]\r\nx=1\r\n";
    QTest::newRow("replace, place and blank line kept")
        << file << QByteArray("CodePage.1") << bytes("Repository=B\0BaseCharSet=2\0\0")
        << QByteArray("[CodePage.1]\r\nRepository=B\r\nBaseCharSet=2\r\n\r\n[CodePage.2]"
                      "\r\nRepository=B\r\n"
                      "; note\r\nBaseCharSet=2\r\n\r\n[Tail]\r\nx=1\r\n");
    // The new lines stand together where the first old key stood, so a comment that was between
    // two keys ends up behind them. "Extra" keeps its blanks and quotes: the lines are stored as
    // given.
    QTest::newRow("comment between keys stays behind them")
        << file << QByteArray("codepage.2") << bytes("Repository=C\0Extra = \"q\"\0\0")
        << QByteArray("[CodePage.1]\r\nRepository=A\r\nBaseCharSet=1\r\n\r\n[CodePage.2]"
                      "\r\nRepository=C\r\n"
                      "Extra = \"q\"\r\n; note\r\n\r\n[Tail]\r\nx=1\r\n");
    QTest::newRow("fewer lines")
        << file << QByteArray("CodePage.1") << bytes("Repository=Z\0\0")
        << QByteArray("[CodePage.1]\r\nRepository=Z\r\n\r\n[CodePage.2]\r\nRepository=B\r\n"
                      "; note\r\nBaseCharSet=2\r\n\r\n[Tail]\r\nx=1\r\n");
    // A single zero is an empty list. It removes the keys but not the header, unlike a removal of
    // the section.
    QTest::newRow("no lines")
        << file << QByteArray("Tail") << bytes("\0")
        << QByteArray("[CodePage.1]\r\nRepository=A\r\nBaseCharSet=1\r\n\r\n[CodePage.2]\r\n"
                      "Repository=B\r\n; note\r\nBaseCharSet=2\r\n\r\n[Tail]\r\n");
    // The section is appended like one made by a key write: the open last line gets its end, and
    // LF is taken from the file.
    QTest::newRow("missing section at the end")
        << QByteArray("[A]\nk=v") << QByteArray("B") << bytes("x=1\0y=2\0\0")
        << QByteArray("[A]\nk=v\n[B]\nx=1\ny=2\n");
    QTest::newRow("same lines, nothing changes") << QByteArray("[A]\nk=v\n") << QByteArray("A")
                                                 << bytes("k=v\0\0") << QByteArray("[A]\nk=v\n");
}

void ProfileTest::writesSectionInPlace() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, after);
    putFile(filePath("w.ini"), before);
    const QByteArray path = localPath("w.ini");
    QVERIFY(WritePrivateProfileSectionA(section.constData(), lines.constData(), path.constData()));
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("w.ini")), after);
}

// A deletion moves each section one number down by reading it whole and writing it over the
// previous one; names with blanks survive only because the quotes move with them.
void ProfileTest::movesSectionFaithfully() {
    putFile(filePath("m.ini"),
            "[CodePage.1]\r\nRepository=CP037\r\nDisplay=\" padded \"\r\n\r\n[CodePage.2]\r\n"
            "Repository = CP1 \r\nDisplay=' odd'\r\nflag\r\nLast=\"x'\r\n");
    const QByteArray path = localPath("m.ini");
    QCOMPARE(readValue(path, "CodePage.1", "Display"), QByteArray(" padded "));
    // The same buffer is filled by the read and handed on to the write, so the list format of the
    // two functions has to match exactly.
    std::vector<char> buffer(255);
    unsigned n = GetPrivateProfileSectionA("CodePage.2", buffer.data(), 255, path.constData());
    // A cut list returns the capacity minus 2, here 253. The check excludes that, since moving a
    // cut section would lose lines.
    QVERIFY(n > 0 && n + 2 < 255);
    QVERIFY(WritePrivateProfileSectionA("CodePage.1", buffer.data(), path.constData()));
    // The source is removed after its lines are safely in the section before it.
    QVERIFY(WritePrivateProfileStringA("CodePage.2", nullptr, nullptr, path.constData()));
    QVERIFY(flush(path));
    // The blank line at the end belonged to the first section and stays, while that section's old
    // "Display" is gone. The line "Repository = CP1" was trimmed on reading, so it is written
    // without blanks.
    QCOMPARE(fileBytes(filePath("m.ini")),
             QByteArray(
                 "[CodePage.1]\r\nRepository=CP1\r\nDisplay=' odd'\r\nflag\r\nLast=\"x'\r\n\r\n"));
    // The blank in front survives because the single quotes were moved with the value; without
    // them it would be trimmed.
    QCOMPARE(readValue(path, "CodePage.1", "Display"), QByteArray(" odd"));
    QCOMPARE(readValue(path, "CodePage.1", "Last"), QByteArray("\"x'"));
    QCOMPARE(readValue(path, "CodePage.1", "flag"), QByteArray(""));
    QCOMPARE(readValue(path, "CodePage.2", "Repository"), QByteArray("<default>"));
}

// Large sections are searched through an index, which must follow every change.
void ProfileTest::largeSectionFindsKeys() {
    const QByteArray path = localPath("big.ini");
    // The file does not exist yet: the whole section grows in memory, one key at a time.
    for (int i = 1; i <= 200; ++i)
        QVERIFY(WritePrivateProfileStringA("CodePage", QByteArray::number(i).constData(),
                                           ("Page " + QByteArray::number(i)).constData(),
                                           path.constData()));
    for (int i = 1; i <= 200; ++i)
        QCOMPARE(readValue(path, "CodePage", QByteArray::number(i).constData()),
                 "Page " + QByteArray::number(i));
    // Taking out a key in the middle shifts the lines behind it, so 101 is read next to show that
    // later keys are still found.
    QVERIFY(WritePrivateProfileStringA("CodePage", "100", nullptr, path.constData()));
    QCOMPARE(readValue(path, "CodePage", "100"), QByteArray("<default>"));
    QCOMPARE(readValue(path, "CodePage", "101"), QByteArray("Page 101"));
    // The new value has another length than "Page 50", which also moves what follows.
    QVERIFY(WritePrivateProfileStringA("CodePage", "50", "Moved", path.constData()));
    QCOMPARE(readValue(path, "CodePage", "50"), QByteArray("Moved"));
    QVERIFY(flush(path));

    // On disk: a later duplicate shows once the first is removed.
    QByteArray text = fileBytes(filePath("big.ini"));
    // The numbers stand in the order they were written, not sorted as text, where "10" would come
    // before "2".
    QVERIFY(text.startsWith("[CodePage]\r\n1=Page 1\r\n2=Page 2\r\n"));
    QVERIFY(text.contains("\r\n50=Moved\r\n"));
    QVERIFY(!text.contains("\r\n100="));
    // [CodePage] is the only section, so a line added at the end of the file belongs to it and
    // becomes a second key "7".
    putFile(filePath("big.ini"), text + "7=Second seven\r\n");
    // Without this the next read could still be served from the copy parsed before the line was
    // added.
    DropProfileCache(path.constData());
    QCOMPARE(readValue(path, "CodePage", "7"), QByteArray("Page 7"));
    // Removing a key takes away its first line alone. The lookup must then find the second one
    // instead of reporting the key as missing.
    QVERIFY(WritePrivateProfileStringA("CodePage", "7", nullptr, path.constData()));
    QCOMPARE(readValue(path, "CodePage", "7"), QByteArray("Second seven"));
}

// The first of two equal sections is the one seen; once it is gone, the second is.
void ProfileTest::removedSectionUncoversItsDuplicate() {
    putFile(filePath("d.ini"), "[A]\nk=1\n[B]\nj=0\n[a]\nk=2\n");
    const QByteArray path = localPath("d.ini");
    QCOMPARE(readValue(path, "A", "k"), QByteArray("1"));
    // Removes the first [A] but not [a], although both names match.
    QVERIFY(WritePrivateProfileStringA("A", nullptr, nullptr, path.constData()));
    QCOMPARE(readValue(path, "A", "k"), QByteArray("2"));
    QCOMPARE(readList(path, nullptr, 100), listOf({"B", "a"}));
    // The write has to go to the section that reading now finds, so the key lands in [a] and no
    // new [A] is made.
    QVERIFY(WritePrivateProfileStringA("A", "n", "3", path.constData()));
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("d.ini")), QByteArray("[B]\nj=0\n[a]\nk=2\nn=3\n"));
}

namespace {

/// Everything a reader can see of the file, through the profile functions.
QByteArray snapshot(const QByteArray& path, const QList<QByteArray>& sections,
                    const QList<QByteArray>& keys) {
    // The bars keep neighbouring results apart, so that a text moving from one to the next still
    // changes the whole.
    QByteArray all = readList(path, nullptr, 4096) + '|';
    for (const QByteArray& section : sections) {
        all += readList(path, section.constData(), 4096) + '|';
        // The raw lines show quotes and repeated keys, which the single values read below do not.
        all += readList(path, section.constData(), 4096, nullptr, true) + '|';
        for (const QByteArray& key : keys)
            all += readValue(path, section.constData(), key.constData()) + '|';
    }
    return all;
}

} // namespace

void ProfileTest::memoryAgreesWithDisk_data() {
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a failing sequence repeatable.
    for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u})
        QTest::addRow("seed %u", seed) << seed;
}

// Random writes change the parsed copy piece by piece; reading the written file afresh must
// show exactly what the copy showed.
void ProfileTest::memoryAgreesWithDisk() {
    QFETCH(quint32, seed);
    // "A" and "a" are one section to the functions, and " C " is trimmed, so different spellings
    // hit the same data.
    const QList<QByteArray> sections = {"A", "a", "B", " C ", "D"};
    QList<QByteArray> keys = {"K", " j", "x"};
    for (int i = 0; i < 12; ++i)
        keys << "k" + QByteArray::number(i);
    // The values include those that reading changes: quotes that come off, blanks that are
    // trimmed, and a mismatched pair that stays. Memory and disk must treat them alike.
    const QList<QByteArray> values = {"1", "\"q\"", "' s '", " pad ", "", "a=b", "x;y", "\"mis'"};
    const QList<QByteArray> lines = {"k1=1", "j = 2", "; c", "x", "K=\"Q\"", "k3 =  3 ", "=bare"};
    // The start text already holds the awkward cases: a repeated section, a section with a
    // comment, and a last line with neither an equals sign nor a line end.
    putFile(filePath("m.ini"),
            "; top\r\n[A]\r\nk1=1\r\n\r\n[B]\r\n; note\r\nj=2\r\n\r\n[a]\r\nk1=dup\r\nx");
    const QByteArray path = localPath("m.ini");
    QRandomGenerator random(seed);
    auto pick = [&](const QList<QByteArray>& from) {
        return from[random.bounded(static_cast<int>(from.size()))];
    };
    for (int step = 1; step <= 400; ++step) {
        const QByteArray section = pick(sections);
        // Of ten equally likely numbers, 0 removes a key, 1 removes a section, 2 replaces a
        // section's lines, and the other seven set a value, so that the file does not stay nearly
        // empty.
        switch (random.bounded(10)) {
        case 0:
            QVERIFY(WritePrivateProfileStringA(section.constData(), pick(keys).constData(), nullptr,
                                               path.constData()));
            break;
        case 1:
            QVERIFY(WritePrivateProfileStringA(section.constData(), nullptr, nullptr,
                                               path.constData()));
            break;
        case 2: {
            QByteArray list;
            // Zero to four lines, possibly the same one twice. With none, the list is a single
            // zero, which empties the section.
            for (int n = random.bounded(5); n > 0; --n)
                list += pick(lines) + '\0';
            list += '\0';
            QVERIFY(WritePrivateProfileSectionA(section.constData(), list.constData(),
                                                path.constData()));
            break;
        }
        default:
            QVERIFY(WritePrivateProfileStringA(section.constData(), pick(keys).constData(),
                                               pick(values).constData(), path.constData()));
        }
        // Forty changes pile up between comparisons, which gives ten comparisons in 400 steps.
        if (step % 40 == 0) {
            // Taken before the flush, while the copy is still the product of the single changes.
            const QByteArray inMemory = snapshot(path, sections, keys);
            QVERIFY(flush(path));
            // Forces the second snapshot to be parsed from the written file. If the copy stayed,
            // it would be compared with itself.
            DropProfileCache(path.constData());
            QCOMPARE(snapshot(path, sections, keys), inMemory);
        }
    }
}

void ProfileTest::changesReachDiskOnlyWithFlush() {
    const QByteArray before = "[A]\r\nk=1\r\n";
    putFile(filePath("a.ini"), before);
    putFile(filePath("b.ini"), before);
    const QByteArray a = localPath("a.ini");
    const QByteArray b = localPath("b.ini");
    // Both files have pending changes at the same time, so the flushes below can show which one
    // each of them writes.
    QVERIFY(WritePrivateProfileStringA("A", "k", "2", a.constData()));
    QVERIFY(WritePrivateProfileStringA("A", "k", "3", b.constData()));
    QCOMPARE(readValue(a, "A", "k"), QByteArray("2"));
    // Reading sees the new value at once, but the disk still has the old text.
    QCOMPARE(fileBytes(filePath("a.ini")), before);
    // A flush with a path writes that file only; a null path writes all.
    QVERIFY(flush(a));
    QCOMPARE(fileBytes(filePath("a.ini")), QByteArray("[A]\r\nk=2\r\n"));
    QCOMPARE(fileBytes(filePath("b.ini")), before);
    QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
    QCOMPARE(fileBytes(filePath("b.ini")), QByteArray("[A]\r\nk=3\r\n"));
    // Hidden files are included, so a temporary file left by either flush would be found.
    const QStringList left =
        QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left, QStringList({"a.ini", "b.ini"}));
}

void ProfileTest::flushShowsOutsideEdit_data() {
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("restoreTimes");
    // Old or fresh, edited in place or replaced: the read after each flush sees the edit.
    QTest::newRow("fresh file, replaced") << false << false << false;
    // The values "one", "two" and "six" have the same length, so the size of the file gives no
    // hint of the edit.
    QTest::newRow("fresh file, same size in place") << false << true << false;
    QTest::newRow("old file, replaced") << true << false << false;
    QTest::newRow("old file, same size in place") << true << true << false;
    // Here size, inode and modification time are all as before. What still differs is the change
    // time, which utimensat cannot set.
    QTest::newRow("old file, in place, times put back") << true << true << true;
}

void ProfileTest::flushShowsOutsideEdit() {
    QFETCH(bool, oldFile);
    QFETCH(bool, inPlace);
    QFETCH(bool, restoreTimes);
    const QString name = filePath("e.ini");
    const QByteArray path = localPath("e.ini");
    putFile(name, "[A]\r\nk=one\r\n");
    if (oldFile)
        ageFile(name);
    // Taken after the ageing, so the times put back later are the old ones.
    struct stat before {};
    QCOMPARE(::stat(path.constData(), &before), 0);

    // The text for the next round is written at the end of each round: "one" is followed by "two",
    // and "two" by "six".
    for (const char* expected : {"one", "two", "six"}) {
        QVERIFY(flush(path));
        QCOMPARE(readValue(path, "A", "k"), QByteArray(expected));
        // A second read with the other case gives the same answer, now that the copy has been
        // checked against the disk.
        QCOMPARE(readValue(path, "a", "K"), QByteArray(expected));
        const QByteArray next =
            QByteArray("[A]\r\nk=") + (expected[0] == 'o' ? "two" : "six") + "\r\n";
        if (inPlace) {
            overwriteInPlace(name, next);
        } else {
            // The new text is written under another name and renamed, so the path leads to a
            // different inode.
            putFile(name + ".new", next);
            QVERIFY(QFile::remove(name));
            QVERIFY(QFile::rename(name + ".new", name));
        }
        if (restoreTimes) {
            timespec times[2] = {before.st_atim, before.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        }
    }
}

void ProfileTest::cleanCopyNeverOverwritesOutsideEdit() {
    const QString name = filePath("c.ini");
    const QByteArray path = localPath("c.ini");
    putFile(name, "[A]\r\nk=1\r\n");
    ageFile(name);
    // This read loads the copy that must not be written back later.
    QCOMPARE(readValue(path, "A", "k"), QByteArray("1"));
    // Writes that change nothing leave the copy clean.
    QVERIFY(WritePrivateProfileStringA("A", "k", "1", path.constData()));
    // Removing what does not exist reports success, but is no change either.
    QVERIFY(WritePrivateProfileStringA("A", "missing", nullptr, path.constData()));
    QVERIFY(WritePrivateProfileStringA("Missing", nullptr, nullptr, path.constData()));
    overwriteInPlace(name, "[A]\r\nk=outside\r\n");
    // Both forms of the flush are tried. If one of the calls above had marked the copy as changed,
    // "k=1" would now replace the outside text.
    QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(name), QByteArray("[A]\r\nk=outside\r\n"));
    QCOMPARE(readValue(path, "A", "k"), QByteArray("outside"));
}

// "key" changes one value and flushes it, "text" edits the file's whole text in one call. Both
// leave a copy of what this process wrote, and that copy must not hide a later edit by others.
void ProfileTest::writtenCopyShowsOutsideEdit_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("restoreTimes");
    QTest::newRow("flushed, then the same size in place") << "key" << true << false;
    QTest::newRow("flushed, then in place with its data time put back") << "key" << true << true;
    QTest::newRow("flushed, then replaced") << "key" << false << false;
    QTest::newRow("edited as text, then the same size in place") << "text" << true << false;
}

// An outside edit made right after a write of this process is seen after the next flush.
void ProfileTest::writtenCopyShowsOutsideEdit() {
    QFETCH(QString, how);
    QFETCH(bool, inPlace);
    QFETCH(bool, restoreTimes);
    const bool textEdit = how == "text";
    const QString name = filePath("w.ini");
    const QByteArray path = localPath("w.ini");
    putFile(name, "[A]\r\nk=000\r\n[B]\r\nk=000\r\n");
    auto change = [&](const QByteArray& value) {
        QVERIFY(WritePrivateProfileStringA("A", "k", value.constData(), path.constData()));
    };
    auto write = [&](const QByteArray& value) {
        if (textEdit) {
            // The callback receives the text and may replace it; returning true asks for it to be
            // written. The result has to be Written, and no flush follows in this branch, as the
            // file is then already changed.
            QCOMPARE(EditPrivateProfileText(path.constData(),
                                            [&](std::string& text) {
                                                text = "[A]\r\nk=" + value.toStdString() + "\r\n[B]\r\nk=000\r\n";
                                                return true;
                                            }),
                     ProfileTextEdit::Written);
        } else {
            change(value);
            QVERIFY(flush(path));
        }
    };
    auto editOutside = [&](const QByteArray& value, const struct stat& written) {
        const QByteArray next = "[A]\r\nk=" + value + "\r\n[B]\r\nk=000\r\n";
        if (inPlace) {
            overwriteInPlace(name, next);
        } else {
            putFile(name + ".new", next);
            // rename() puts the new file over the old one in a single step, so the path never
            // stops existing.
            QCOMPARE(::rename(QFile::encodeName(name + ".new").constData(), path.constData()), 0);
        }
        if (restoreTimes) {
            // Puts back the times of our own write, so that the modification time no longer tells
            // the two versions apart.
            timespec times[2] = {written.st_atim, written.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        }
    };

    // The numbers stay at three digits in every round, 101 to 120 for our first write and 501 to
    // 520 for the edit after it, so the size of the file is always the same.
    for (int round = 1; round <= 20; ++round) {
        struct stat written {};
        // An edit right after the write, before anything read the file again.
        const QByteArray ours = QByteArray::number(100 + round);
        write(ours);
        QCOMPARE(::stat(path.constData(), &written), 0);
        const QByteArray outside = QByteArray::number(500 + round);
        editOutside(outside, written);
        // No flush stands between the edit and this read: the write was the last thing done with
        // the file, and its copy may not be taken as current without looking at the disk.
        QCOMPARE(readValue(path, "A", "k"), outside);

        // An edit after the written file served a read, seen after the next flush.
        const QByteArray again = QByteArray::number(200 + round);
        write(again);
        QCOMPARE(::stat(path.constData(), &written), 0);
        // This read is served before the edit, so from here on a flush is needed for the edit to
        // be seen.
        QCOMPARE(readValue(path, "A", "k"), again);
        const QByteArray later = QByteArray::number(600 + round);
        editOutside(later, written);
        QVERIFY(flush(path));
        QCOMPARE(readValue(path, "A", "k"), later);
    }
}

// The creation of a code page edits the file as text between a flush and its next write;
// that write must build on the edited text, whether the copy was written or only read.
void ProfileTest::writeAfterFlushStartsFromDisk() {
    const QString name = filePath("rel.ini");
    const QByteArray path = localPath("rel.ini");
    putFile(name, "[CodePage]\r\n1=A\r\n\r\n[CodePage.1]\r\nRepository=CP037\r\n");
    ageFile(name);
    // The flush, read and flush leave a copy that was read but never changed: the first of the two
    // cases.
    QVERIFY(flush(path));
    QCOMPARE(readValue(path, "CodePage", "1"), QByteArray("A"));
    QVERIFY(flush(path));
    // The comment is added behind the profile functions' back, and no read follows before the next
    // write.
    putFile(name, fileBytes(name) + "; edited\r\n");
    // Has to start from the edited text. Built on the older copy, the flush would drop the
    // comment.
    QVERIFY(WritePrivateProfileStringA("CodePage", "2", "\"B (37)\"", path.constData()));
    QVERIFY(flush(path));
    // The second case: the copy was just written by the flush, and the file is edited again right
    // after it.
    putFile(name, fileBytes(name) + "\r\n[CodePage.2]\r\n");
    // The section exists in the edited text alone. The key must go under that header, with neither
    // a second [CodePage.2] nor a lost blank line.
    QVERIFY(WritePrivateProfileStringA("CodePage.2", "Repository", "CP1", path.constData()));
    QVERIFY(flush(path));
    QCOMPARE(
        fileBytes(name),
        QByteArray("[CodePage]\r\n1=A\r\n2=\"B (37)\"\r\n\r\n[CodePage.1]\r\nRepository=CP037\r\n"
                   "; edited\r\n\r\n[CodePage.2]\r\nRepository=CP1\r\n"));
}

void ProfileTest::failedFlushKeepsOldFileAndRetries_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("folderIsFile");
    QTest::newRow("folder is a regular file") << "plain" << true;
    QTest::newRow("missing folder") << "missing" << false;
}

void ProfileTest::failedFlushKeepsOldFileAndRetries() {
    QFETCH(QString, folder);
    QFETCH(bool, folderIsFile);
    if (folderIsFile)
        putFile(filePath(folder), "not a folder");
    const QByteArray path = localPath(folder + "/x.ini");
    // The write succeeds although the file cannot be created: it is made in memory, and the
    // failure is reported by the flush.
    QVERIFY(WritePrivateProfileStringA("A", "k", "v", path.constData()));
    QVERIFY(!flush(path));
    // The flush of all files has to report the failure of one as well.
    QVERIFY(!WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
    // The change stays in memory, readable, and goes out once the folder is there.
    QCOMPARE(readValue(path, "A", "k"), QByteArray("v"));
    if (folderIsFile) {
        // The regular file that stands where the folder should be is left as it is.
        QCOMPARE(fileBytes(filePath(folder)), QByteArray("not a folder"));
        QVERIFY(QFile::remove(filePath(folder)));
    }
    QVERIFY(QDir(m_dir->path()).mkdir(folder));
    // The change is not given again: the failed flush must have kept it as pending.
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath(folder + "/x.ini")), QByteArray("[A]\r\nk=v\r\n"));
}

void ProfileTest::replacedFolderFailsFlushAndRetries() {
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    const QByteArray original = "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n";
    putFile(filePath("sub/x.ini"), original);
    const QByteArray path = localPath("sub/x.ini");
    // Loads the file and leaves a pending change, before its folder is taken away.
    QVERIFY(WritePrivateProfileStringA("A", "n", "3", path.constData()));
    QVERIFY(QFile::rename(filePath("sub"), filePath("moved")));
    // The path now leads through a regular file, so nothing can be created there.
    putFile(filePath("sub"), "in the way");
    QVERIFY(!flush(path));
    // The moved file is the old one, byte for byte, and the next check shows that no temporary
    // file was left beside it.
    QCOMPARE(fileBytes(filePath("moved/x.ini")), original);
    QCOMPARE(QDir(filePath("moved")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.ini"});

    QVERIFY(QFile::remove(filePath("sub")));
    QVERIFY(QFile::rename(filePath("moved"), filePath("sub")));
    // With the folder back in place, the same flush goes through and writes the change made at the
    // start.
    QVERIFY(flush(path));
    QCOMPARE(fileBytes(filePath("sub/x.ini")),
             QByteArray("[A]\r\nk=1\r\nn=3\r\n\r\n[B]\r\nj=2\r\n"));
    QCOMPARE(QDir(filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"x.ini"});
}

void ProfileTest::flushKeepsModeAndOwner() {
    const QString name = filePath("p.ini");
    const QByteArray path = localPath("p.ini");
    putFile(name, "[A]\r\nk=1\r\n");
    QCOMPARE(::chmod(path.constData(), 0640), 0);
    // Giving a file to another user takes root's rights. As root the test sets a foreign owner, so
    // a replaced file would show if it belonged to the process instead; otherwise the process's
    // own user is expected.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    if (root)
        QCOMPARE(::chown(path.constData(), owner, 65534), 0);
    QVERIFY(WritePrivateProfileStringA("A", "k", "2", path.constData()));
    QVERIFY(flush(path));
    struct stat st {};
    QCOMPARE(::stat(path.constData(), &st), 0);
    // Just the permission bits are compared; st_mode also holds the file type.
    QCOMPARE(st.st_mode & 07777, 0640u);
    QCOMPARE(st.st_uid, owner);
    QCOMPARE(fileBytes(name), QByteArray("[A]\r\nk=2\r\n"));
}

// A file that exists but cannot be read must not be replaced by a copy made without it.
void ProfileTest::unreadableFileIsNeverWritten() {
    // A folder under the file's name exists but cannot be read as a file. The inner folder keeps
    // it from being empty.
    QVERIFY(QDir(m_dir->path()).mkpath("folder.ini/inner"));
    const QByteArray path = localPath("folder.ini");
    // Reading does not report the trouble: it gives the default and an empty list, as for a
    // missing file.
    QCOMPARE(readValue(path, "A", "k"), QByteArray("<default>"));
    QCOMPARE(readList(path, nullptr, 10), listOf({}));
    // Writing must tell the two apart. A missing file may be created, but here a copy without the
    // existing content would take its place.
    QVERIFY(!WritePrivateProfileStringA("A", "k", "v", path.constData()));
    QVERIFY(!WritePrivateProfileSectionA("A", "k=v\0", path.constData()));
    // The refused writes left nothing pending, so there is nothing to fail.
    QVERIFY(flush(path));
    QVERIFY(QFileInfo(filePath("folder.ini/inner")).isDir());
}

void ProfileTest::oddContentReadsAsDefaults_data() {
    QTest::addColumn<QByteArray>("text");
    QByteArray garbage(65536, '\0');
    // A fixed seed gives the same 65536 bytes in every run.
    QRandomGenerator random(20240607);
    for (char& c : garbage)
        c = static_cast<char>(random.bounded(256));
    QTest::newRow("binary garbage") << garbage;
    QTest::newRow("NUL bytes only") << QByteArray(4096, '\0');
    QTest::newRow("line of 100000") << QByteArray(100000, 'x');
    // A name and a value of a million bytes each check that neither is held in a buffer of fixed
    // length.
    QTest::newRow("header line of 1000000")
        << "[" + QByteArray(1000000, 'S') + "]\r\nk=" + QByteArray(1000000, 'v');
    QTest::newRow("no sections") << QByteArray("k=v\r\nRepository=CP037\r\n; nothing\r\n");
    QTest::newRow("brackets and equals")
        << QByteArray("[[[[\n]]]]\n====\n[\n]\n[]\n=\n;\n\r\r\n\n\r");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("half a byte-order mark") << QByteArray("\xEF\xBB");
}

void ProfileTest::oddContentReadsAsDefaults() {
    QFETCH(QByteArray, text);
    const QString name = filePath("odd.ini");
    const QByteArray path = localPath("odd.ini");
    putFile(name, text);
    QCOMPARE(readValue(path, "CodePage.1", "Repository", "NoMore"), QByteArray("NoMore"));
    QCOMPARE(readValue(path, "CodePage", "1", "Error"), QByteArray("Error"));
    // Whatever the names are, the lists end where a caller expects them to.
    QVERIFY(readList(path, nullptr, 65536).endsWith(QByteArray(1, '\0')));
    QVERIFY(readList(path, "S", 65536, nullptr, true).endsWith(QByteArray(1, '\0')));
    // One row has a section with a name of a million S. There the value is found and cut to four
    // bytes by capacity 5; the other rows give the default "d".
    const bool longHeader = text.startsWith("[SSS");
    QCOMPARE(readValue(path, QByteArray(1000000, 'S').constData(), "k", "d", 5),
             longHeader ? QByteArray("vvvv") : QByteArray("d"));

    // Adding a section leaves every byte that was there in place.
    QVERIFY(WritePrivateProfileStringA("CodePage.1", "Repository", "CP037", path.constData()));
    QVERIFY(flush(path));
    const QByteArray after = fileBytes(name);
    // The new section may be preceded by a line end that the text lacked, but nothing before it
    // may change. That covers zeros, broken headers and half a byte-order mark.
    QVERIFY(after.startsWith(text));
    QCOMPARE(readValue(path, "CodePage.1", "Repository", "NoMore"), QByteArray("CP037"));
}

// Opening a pipe for reading normally waits until someone opens it for writing. Nobody does here,
// so a plain blocking open would never return and the test would not finish.
void ProfileTest::fifoDoesNotHang() {
    const QByteArray path = localPath("fifo.ini");
    QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    QCOMPARE(readValue(path, "A", "k"), QByteArray("<default>"));
    // As with a folder, a path that exists but is no readable file refuses the write, so the pipe
    // is not replaced.
    QVERIFY(!WritePrivateProfileStringA("A", "k", "v", path.constData()));
}

QTEST_GUILESS_MAIN(ProfileTest)
#include "test_profile.moc"
