// The numbered readers against single reads, and a list written back as it was.

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

#include <sys/stat.h>


namespace {

// Opens without the Text flag, so the line endings reach the disk byte for byte. A failed QVERIFY
// here returns only from this helper; the calling test is marked failed but runs on.
void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Reads the disk directly, past the profile functions, so pending changes must be flushed first. A
// file that can't be opened gives an empty array, which fails a comparison with the non-empty
// texts used here.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With section, key and value all null the call names only the file. The tests need a nonzero
// result from it.
bool flush(const QByteArray& path) {
    return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.constData());
}

} // namespace

// QTest runs init and cleanup around each test function and each data row, so no row sees a file
// another one wrote.
class TestProfileBatch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        // Must come before the reset, while the paths given to the profile calls still exist.
        DropProfileCache(nullptr);
        m_dir.reset();
    }

    // A list written back as it was (the recent list at every exit) leaves the file alone.
    void undoneChangesWriteNothing() {
        const QString name = m_dir->filePath("mru.ini");
        const QByteArray path = QFile::encodeName(name);
        const QByteArray text = "\xEF\xBB\xBF[MRU]\r\nfile1=Alpha (37)\r\nfile2=Beta\r\n";
        putFile(name, text);
        struct stat before {};
        QCOMPARE(::stat(name.toLocal8Bit().constData(), &before), 0);
        // A null key removes the whole section, so the two writes below have to rebuild it, in the
        // original order, to arrive at the same text.
        QVERIFY(WritePrivateProfileStringA("MRU", nullptr, nullptr, path.constData()));
        QVERIFY(WritePrivateProfileStringA("MRU", "file1", "Alpha (37)", path.constData()));
        QVERIFY(WritePrivateProfileStringA("MRU", "file2", "Beta", path.constData()));
        // Until the flush, an unchanged file would prove nothing: the changes could simply be
        // waiting.
        QVERIFY(flush(path));
        struct stat after {};
        QCOMPARE(::stat(name.toLocal8Bit().constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // an atomic rewrite would give a new inode
        // The inode alone would miss a write in place that altered the byte order mark or the line
        // ends.
        QCOMPARE(fileBytes(name), text);

        // A real change after it is written.
        QVERIFY(WritePrivateProfileStringA("MRU", "file2", "Gamma", path.constData()));
        QVERIFY(flush(path));
        QCOMPARE(fileBytes(name), QByteArray("\xEF\xBB\xBF[MRU]\r\nfile1=Alpha (37)\r\nfile2=Gamma\r\n"));
    }

    // The batch readers must give what reading one value at a time gives, also for the odd
    // lines a hand-edited file holds and for sections changed but not flushed.
    void numberedReadsAgreeWithSingleReads_data() {
        QTest::addColumn<QByteArray>("text");
        // When true, two values are written before the first read and left unflushed.
        QTest::addColumn<bool>("changeFirst");

        QByteArray large = "[CodePage]\r\n";
        for (int n = 1; n <= 40; ++n)
            large += QByteArray::number(n) + "=\"Name " + QByteArray::number(n) + "\"\r\n";
        // Odd key lines among them: only a plain decimal name is number n.
        large += "01=leading zero\r\n+2=sign\r\n 3 = spaced \r\n5=second of five\r\n"
                 "; 6=comment\r\n7\r\n";
        // The explicit length keeps the bytes after the NUL; a plain literal would end at "8=a".
        large += QByteArray("8=a\0hidden\r\n", 12);
        large += "9=lone CR\r10='single'\r\n";
        QByteArray tail;
        for (int n = 1; n <= 12; ++n)
            tail += "\r\n[CodePage." + QByteArray::number(n) + "]\r\nRepository=R" + QByteArray::number(n) +
                    "\r\n";
        QTest::newRow("large list with odd lines") << large + tail << false;
        // Without a NUL byte the first lookups by number search for the key's bytes: odd
        // lines that hold them come first.
        QByteArray searched = "[CodePage]\r\n x=1\r\n; 1=comment\r\n11=eleven\r\n  1 = one \r\n2\r\n2=later\r\n"
                              "3x=no\r\n3=lone CR\r4=\"quoted\"\n4=second\r\n";
        for (int n = 5; n <= 40; ++n)
            searched += QByteArray::number(n) + "=\"Name " + QByteArray::number(n) + "\"\r\n";
        QTest::newRow("large list searched by number") << searched + tail << false;
        QTest::newRow("large list, changed before reading") << large + tail << true;
        // Section 3 has no Repository line, so a walk from 1 ends there and doesn't reach section
        // 4, until the test later writes that value.
        QTest::newRow("sections out of order, duplicates and case")
            << QByteArray("[CodePage]\n2=B\n1=A\n2=later\n3=C\n"
                          "[codepage.2]\nrepository=lower\n[CodePage.1]\nRepository=one\n"
                          "[CodePage.2]\nRepository=upper\n[CodePage.03]\nRepository=zero\n"
                          "[CodePage.3]\nBaseCharSet=1\n[CodePage.4]\nRepository=four\n")
            << false;
        // A walk from 1 yields only "a", while one starting at 3 yields "c".
        QTest::newRow("gap in the sections") << QByteArray("[CodePage.1]\nRepository=a\n[CodePage.3]\nRepository=c\n")
                                             << false;
        QTest::newRow("no such sections") << QByteArray("[Other]\nk=v\n") << false;
    }

    void numberedReadsAgreeWithSingleReads() {
        QFETCH(QByteArray, text);
        QFETCH(bool, changeFirst);
        const QString name = m_dir->filePath("numbered.ini");
        const QByteArray path = QFile::encodeName(name);
        putFile(name, text);
        if (changeFirst) {
            // Both additions lie in the ranges read below: 41 is under the 45 keys asked for, and
            // section 13 continues the run of twelve.
            QVERIFY(WritePrivateProfileStringA("CodePage", "41", "added", path.constData()));
            QVERIFY(WritePrivateProfileStringA("CodePage.13", "Repository", "R13", path.constData()));
        }

        // Capacity 8 leaves seven characters and the terminator, so "Name 10" just fits and longer
        // values are cut. Count runs past the listed keys, so the fallback is compared too.
        const unsigned first = 1, count = 45, capacity = 8;
        const std::vector<std::string> keys =
            GetPrivateProfileNumberedKeys("CodePage", first, count, "<none>", capacity, path.constData());
        // One entry per number is required, missing keys included; the loop below indexes by that.
        QCOMPARE(keys.size(), size_t(count));
        for (unsigned i = 0; i < count; ++i) {
            char buffer[capacity] = {};
            const std::string key = std::to_string(first + i);
            const unsigned n = GetPrivateProfileStringA("CodePage", key.c_str(), "<none>", buffer, capacity, path.constData());
            QCOMPARE(QByteArray::fromStdString(keys[i]), QByteArray(buffer, static_cast<qsizetype>(n)));
        }

        // Reads of parts of the list one after another, which later ones may serve from
        // earlier ones, and again after changes.
        auto sameAsSingleReads = [&](unsigned from, unsigned maxCount, unsigned capacity) {
            const std::vector<std::string> repositories = GetPrivateProfileNumberedSections(
                "CodePage.", "Repository", "NoMore", from, maxCount, capacity, path.constData());
            std::vector<std::string> expected;
            // A single read cuts the fallback as well: with capacity 4 it returns "NoM", and
            // comparing with the full word would never end the loop.
            const std::string fallback = std::string("NoMore").substr(0, capacity - 1);
            for (unsigned n = from; expected.size() < maxCount; ++n) {
                std::vector<char> buffer(capacity);
                const std::string section = "CodePage." + std::to_string(n);
                GetPrivateProfileStringA(section.c_str(), "Repository", "NoMore", buffer.data(), capacity,
                                         path.constData());
                if (std::string(buffer.data()) == fallback)
                    break;
                expected.emplace_back(buffer.data());
            }
            QCOMPARE(repositories, expected);
        };
        // Effectively no limit, so only the fallback ends the walk.
        const unsigned all = ~0u;
        // The order is deliberate: ranges overlap, extend and start inside earlier ones, then
        // capacity 4 asks for shorter values than those already read, such as "low" for "lower".
        for (const auto& [from, maxCount, capacity] :
             std::vector<std::tuple<unsigned, unsigned, unsigned>>{{1, 5, 260}, {3, 10, 260}, {1, all, 260}, {2, all, 260},
                                                                 {1, all, 4}, {7, 2, 260}})
            sameAsSingleReads(from, maxCount, capacity);
        QVERIFY(WritePrivateProfileStringA("CodePage.3", "Repository", "changed", path.constData()));
        // Removing section 6 shortens the twelve-section lists to five entries, the third now
        // "changed", or "cha" at capacity 4. Rows without that section need the call to succeed
        // too.
        QVERIFY(WritePrivateProfileStringA("CodePage.6", nullptr, nullptr, path.constData()));
        for (const auto& [from, maxCount, capacity] :
             std::vector<std::tuple<unsigned, unsigned, unsigned>>{{1, all, 260}, {2, 3, 260}, {1, all, 4}})
            sameAsSingleReads(from, maxCount, capacity);
        QVERIFY(flush(path));
        // The same answer is due once the changes are on disk.
        sameAsSingleReads(1, all, 260);
    }
};

QTEST_GUILESS_MAIN(TestProfileBatch)
#include "test_profile_batch.moc"
