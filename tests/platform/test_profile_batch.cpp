// Moving many sections at once, and the generation that tells a reader whether the copy of a
// file changed since it read it.

#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <sys/stat.h>

Q_DECLARE_METATYPE(std::vector<std::string>)
using KeyValues = std::vector<std::pair<std::string, std::string>>;
Q_DECLARE_METATYPE(KeyValues)

namespace {

void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool flush(const QByteArray& path) {
    return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.constData());
}

QByteArray sectionLines(const QByteArray& path, const std::string& section) {
    std::vector<char> buffer(1 << 16);
    const unsigned n = GetPrivateProfileSectionA(section.c_str(), buffer.data(),
                                                 static_cast<unsigned>(buffer.size()), path.constData());
    return QByteArray(buffer.data(), static_cast<qsizetype>(n) + 1);
}

QByteArray value(const QByteArray& path, const char* section, const char* key) {
    char buffer[260] = {};
    const unsigned n = GetPrivateProfileStringA(section, key, "<none>", buffer, sizeof buffer, path.constData());
    return QByteArray(buffer, static_cast<qsizetype>(n));
}

} // namespace

class TestProfileBatch : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    /// The change made one call at a time on one copy of `text` and by the batch call on
    /// another leaves both files the same, and changed; the batch call answers `accepted`.
    void sameAsOneByOne(const QByteArray& text, const std::function<void(const char*)>& oneByOne,
                        const std::function<bool(const char*)>& batch, bool accepted) {
        const QString oneName = m_dir->filePath("one.ini");
        const QByteArray one = QFile::encodeName(oneName);
        putFile(oneName, text);
        oneByOne(one.constData());
        QVERIFY(flush(one));

        const QString batchName = m_dir->filePath("batch.ini");
        const QByteArray batchPath = QFile::encodeName(batchName);
        putFile(batchName, text);
        QCOMPARE(batch(batchPath.constData()), accepted);
        QVERIFY(flush(batchPath));
        QCOMPARE(fileBytes(batchName), fileBytes(oneName));
        QVERIFY(fileBytes(batchName) != text);
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        DropProfileCache(nullptr);
        m_dir.reset();
    }

    void copiesAsOneCallAfterAnother_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::vector<std::string>>("targets");
        QTest::addColumn<std::vector<std::string>>("sources");
        QTest::addColumn<bool>("accepted");

        const QByteArray four = "[CodePage]\r\n1=A\r\n2=B\r\n3=C\r\n4=D\r\n"
                                "\r\n[CodePage.1]\r\nRepository=CP1\r\nBaseCharSet=1\r\n"
                                "\r\n[CodePage.2]\r\nRepository=CP2\r\nBaseCharSet=2\r\n"
                                "\r\n[CodePage.3]\r\nRepository=CP3\r\nBaseCharSet=3\r\n"
                                "\r\n[CodePage.4]\r\nRepository=CP4\r\nBaseCharSet=4\r\n";
        QTest::newRow("shifted down, as a deletion moves them")
            << four << std::vector<std::string>{"CodePage.1", "CodePage.2", "CodePage.3"}
            << std::vector<std::string>{"CodePage.2", "CodePage.3", "CodePage.4"} << true;
        QTest::newRow("shifted up: every source as it was before")
            << four << std::vector<std::string>{"CodePage.4", "CodePage.3", "CodePage.2"}
            << std::vector<std::string>{"CodePage.3", "CodePage.2", "CodePage.1"} << true;
        QTest::newRow("comments, blank lines and odd key lines")
            << QByteArray("[A]\n; first\nk = v\n\n  x\n; last\n[B]\nkey=\"quoted\" \nother = 'q'\n  lone  \n")
            << std::vector<std::string>{"A"} << std::vector<std::string>{"B"} << true;
        QTest::newRow("target missing: added at the end")
            << four << std::vector<std::string>{"CodePage.1", "CodePage.9"}
            << std::vector<std::string>{"CodePage.2", "CodePage.3"} << true;
        QTest::newRow("same target twice: the later copy stands")
            << four << std::vector<std::string>{"CodePage.1", "CodePage.1"}
            << std::vector<std::string>{"CodePage.2", "CodePage.3"} << true;
        QTest::newRow("source missing: the target keeps no key line")
            << four << std::vector<std::string>{"CodePage.2"} << std::vector<std::string>{"CodePage.7"} << true;
        QTest::newRow("a section onto itself")
            << QByteArray("[S]\r\n k = v \r\nj=w\r\n") << std::vector<std::string>{"S"}
            << std::vector<std::string>{"S"} << true;
        QTest::newRow("a target name that cannot be written")
            << four << std::vector<std::string>{"Bad]Name", "CodePage.1"}
            << std::vector<std::string>{"CodePage.2", "CodePage.3"} << false;
        QTest::newRow("duplicate sections: the first is the one written")
            << QByteArray("[A]\nk=1\n[B]\nk=2\n[A]\nk=3\n") << std::vector<std::string>{"A"}
            << std::vector<std::string>{"B"} << true;
        QTest::newRow("last line without a line end")
            << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2") << std::vector<std::string>{"B", "A"}
            << std::vector<std::string>{"A", "B"} << true;
        // Sections whose key lines are already as a copy writes them, and others beside them:
        // a comment among the keys, blanks around '=', another line end, a line without '='.
        QTest::newRow("written and hand-edited sections in one shift")
            << QByteArray("[S.1]\r\nk=1\r\nj=1\r\n\r\n[S.2]\r\nk=2\r\n; note\r\nj=2\r\n[S.3]\r\nk = 3\r\n"
                          "[S.4]\r\nk=4\nj=4\r\n[S.5]\r\n; head\r\nk=5\r\nlone\r\n[S.6]\r\nk=6\r\n\r\n; tail\r\n"
                          "[S.7]\r\nk=7 \r\nj=7\r\n[S.8]\r\nk=8\r\n[S.9]\r\ni =9\r\n"
                          "[S.10]\r\nk=10\r\n[S.11]\r\n m=11\r\n")
            << std::vector<std::string>{"S.1", "S.2", "S.3", "S.4", "S.5", "S.6", "S.8", "S.10"}
            << std::vector<std::string>{"S.2", "S.3", "S.4", "S.5", "S.6", "S.7", "S.9", "S.11"} << true;
        // Lines longer than the blocks a section is read in, with the first '=' or a blank
        // beside it past the first block.
        QTest::newRow("long lines")
            << QByteArray("[L.1]\r\nk=1\r\n[L.2]\r\nAVeryLongKeyNameOfTwentyOne=x\r\nkey=value of thirty-two bytes!!\r\n"
                          "[L.3]\r\nk=3\r\n[L.4]\r\nLongKeyNameMoreThan16 =a=b\r\n[L.5]\r\nk=5\r\n"
                          "[L.6]\r\nSixteenBytesLin=\r\nvalue=ends in a blank past the block \r\n")
            << std::vector<std::string>{"L.1", "L.3", "L.5"} << std::vector<std::string>{"L.2", "L.4", "L.6"} << true;
    }

    void copiesAsOneCallAfterAnother() {
        QFETCH(QByteArray, text);
        QFETCH(std::vector<std::string>, targets);
        QFETCH(std::vector<std::string>, sources);
        QFETCH(bool, accepted);

        // The same change made one section at a time, every source read first.
        sameAsOneByOne(
            text,
            [&](const char* one) {
                std::vector<QByteArray> lists;
                for (const std::string& source : sources)
                    lists.push_back(sectionLines(one, source));
                for (size_t i = 0; i < targets.size(); ++i)
                    WritePrivateProfileSectionA(targets[i].c_str(), lists[i].constData(), one);
            },
            [&](const char* batch) { return CopyPrivateProfileSections(targets, sources, batch); }, accepted);
    }

    // Taking one entry out of a numbered list in one pass leaves what the steps leave: the
    // later keys read and rewritten, the sections copied down, the last key and section gone.
    void numberedRemovalAsTheStepsMakeIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("inOnePass");

        auto list = [](const QByteArray& end, int count) {
            QByteArray text = "[CodePage]" + end;
            for (int n = 1; n <= count; ++n)
                text += QByteArray::number(n) + "=\"Name " + QByteArray::number(n) + "\"" + end;
            for (int n = 1; n <= count; ++n)
                text += end + "[CodePage." + QByteArray::number(n) + "]" + end + "Repository=R" +
                        QByteArray::number(n) + end + "BaseCharSet=" + QByteArray::number(n) + end;
            return text;
        };
        const QByteArray five = list("\r\n", 5);
        QTest::newRow("the first of five") << five << 1 << 5 << false << true;
        QTest::newRow("the last") << five << 5 << 5 << false << true;
        QTest::newRow("one in the middle, LF") << list("\n", 5) << 3 << 5 << false << true;
        QTest::newRow("hand-edited sections among written ones")
            << QByteArray("; head\r\n[CodePage]\r\n1=A\r\n 2 = ' B '\r\n; note\r\n3=C\r\n4=\r\n"
                          "[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\n; c\r\nk = 2\r\n\r\n[CodePage.3]\r\nk=3\r\nj\r\n"
                          "[CodePage.4]\r\nk=4\r\n\r\n; tail\r\n[Other]\r\nx=1\r\n")
            << 1 << 4 << false << true;
        QTest::newRow("list out of order, a duplicate and a look-alike key")
            << QByteArray("[CodePage]\r\n2=B\r\n1=A\r\n01=X\r\n3=C\r\n3=dup\r\n4=D\r\n[CodePage.1]\r\nk=1\r\n"
                          "[CodePage.2]\r\nk=2\r\n[CodePage.3]\r\nk=3\r\n[CodePage.4]\r\nk=4\r\n")
            << 1 << 4 << false << true;
        QTest::newRow("sections out of order, in another case, and a later duplicate")
            << QByteArray("[CodePage.3]\nk=3\n[codepage.1]\nk=1\n[CodePage]\n1=A\n2=B\n3=C\n[CODEPAGE.2]\nk=2\n"
                          "[CodePage.3]\nk=dup\n[CodePage.03]\nk=x\n")
            << 1 << 3 << false << true;
        QTest::newRow("byte-order mark and a last line without a line end")
            << QByteArray("\xEF\xBB\xBF[CodePage]\r\n1=A\r\n2=B\r\n[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\nk=2")
            << 1 << 2 << false << true;
        QTest::newRow("a last line without a line end moved in front of another section")
            << QByteArray("[CodePage]\r\n1=A\r\n2=B\r\n[CodePage.1]\r\nk=1\r\n[Other]\r\nx=1\r\n[CodePage.2]\r\nk=2")
            << 1 << 2 << false << true;
        QTest::newRow("a NUL byte and a lone CR")
            << QByteArray("[CodePage]\r\n1=A\r\n2=B\0hidden\r\n3=C\r[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\nk=2\0x\r\n"
                          "j=2\r\n[CodePage.3]\r\nk=3\rj=3\r\n", 97)
            << 1 << 3 << false << true;
        QTest::newRow("a key of the list missing")
            << QByteArray("[CodePage]\r\n1=A\r\n3=C\r\n[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\nk=2\r\n[CodePage.3]\r\nk=3\r\n")
            << 1 << 3 << false << false;
        QTest::newRow("a section missing")
            << QByteArray("[CodePage]\r\n1=A\r\n2=B\r\n3=C\r\n[CodePage.1]\r\nk=1\r\n[CodePage.3]\r\nk=3\r\n")
            << 1 << 3 << false << false;
        QTest::newRow("a value the rewrite refuses")
            << QByteArray("[CodePage]\r\n1=A\r\n2=NoMore\r\n3=C\r\n[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\nk=2\r\n"
                          "[CodePage.3]\r\nk=3\r\n")
            << 1 << 3 << false << false;
        QTest::newRow("a section changed and not flushed yet") << five << 1 << 5 << true << false;
    }

    void numberedRemovalAsTheStepsMakeIt() {
        QFETCH(QByteArray, text);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, pending);
        QFETCH(bool, inOnePass);
        // Marks every value it passes on, so that a value copied without it shows.
        auto rewrite = [](std::string_view value, std::string& out) {
            if (value == "NoMore")
                return false;
            out.append("v:").append(value);
            return true;
        };
        auto prepare = [&](const QString& name) {
            putFile(name, text);
            if (pending)
                QVERIFY(WritePrivateProfileStringA("CodePage.3", "Extra", "1", QFile::encodeName(name).constData()));
        };
        auto steps = [&](const char* path) {
            const std::vector<std::string> values = GetPrivateProfileNumberedKeys(
                "CodePage", unsigned(first + 1), unsigned(last - first), "NoMore", 0, path);
            std::vector<std::string> targets, sources;
            KeyValues keys;
            for (int k = first; k < last; ++k) {
                targets.push_back("CodePage." + std::to_string(k));
                sources.push_back("CodePage." + std::to_string(k + 1));
                std::string written;
                if (rewrite(values[size_t(k - first)], written))
                    keys.emplace_back(std::to_string(k), written);
            }
            CopyPrivateProfileSections(targets, sources, path);
            WritePrivateProfileStrings("CodePage", keys, path);
            WritePrivateProfileStringA(("CodePage." + std::to_string(last)).c_str(), nullptr, nullptr, path);
            WritePrivateProfileStringA("CodePage", std::to_string(last).c_str(), nullptr, path);
        };

        const QString stepsName = m_dir->filePath("steps.ini");
        const QByteArray stepsPath = QFile::encodeName(stepsName);
        prepare(stepsName);
        steps(stepsPath.constData());
        QVERIFY(flush(stepsPath));
        QVERIFY(fileBytes(stepsName) != text);

        const QString passName = m_dir->filePath("pass.ini");
        const QByteArray passPath = QFile::encodeName(passName);
        prepare(passName);
        QCOMPARE(RemovePrivateProfileNumberedEntry("CodePage", "CodePage.", unsigned(first), unsigned(last), rewrite,
                                                   passPath.constData()),
                 inOnePass);
        // Refused, it changed nothing: the steps made after it come out the same.
        if (!inOnePass)
            steps(passPath.constData());
        // What the copy reads after the pass is what the file it writes reads as, read anew.
        auto reads = [&](const char* path) {
            std::vector<char> names(1 << 16);
            const unsigned n = GetPrivateProfileStringA(nullptr, nullptr, "", names.data(), unsigned(names.size()), path);
            QByteArray all(names.data(), qsizetype(n));
            for (const char* name = names.data(); *name; name += std::strlen(name) + 1)
                all += "|" + sectionLines(path, name) + value(path, name, "k") + value(path, name, "Repository");
            for (int k = 1; k <= last; ++k)
                all += "|" + value(path, "CodePage", std::to_string(k).c_str());
            return all;
        };
        const QByteArray afterPass = reads(passPath.constData());
        QVERIFY(flush(passPath));
        QCOMPARE(fileBytes(passName), fileBytes(stepsName));
        DropProfileCache(passPath.constData());
        QCOMPARE(reads(passPath.constData()), afterPass);
    }

    // A rewritten value that would break its line is refused before anything changes.
    void numberedRemovalRefusesALineBreak() {
        const QString name = m_dir->filePath("break.ini");
        const QByteArray path = QFile::encodeName(name);
        const QByteArray text = "[CodePage]\r\n1=A\r\n2=B\r\n[CodePage.1]\r\nk=1\r\n[CodePage.2]\r\nk=2\r\n";
        putFile(name, text);
        for (const char* bad : {"x\ny", "x\r", "\n[CodePage.9]"}) {
            auto rewrite = [bad](std::string_view, std::string& out) {
                out.append(bad);
                return true;
            };
            QVERIFY(!RemovePrivateProfileNumberedEntry("CodePage", "CodePage.", 1, 2, rewrite, path.constData()));
        }
        QVERIFY(flush(path));
        QCOMPARE(fileBytes(name), text);
        QCOMPARE(value(path, "CodePage", "1"), QByteArray("A"));
    }

    // The line handed out for a text edit is the one the write itself would add, in its place.
    void newKeyLineAsTheWriteAddsIt_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("handedOut");

        const QByteArray list = "[CodePage]\r\n1=\"A (37)\"\r\n2=\"B (273)\"\r\n\r\n[CodePage.1]\r\nRepository=CP1\r\n";
        QTest::newRow("behind the last key, before the blank line") << list << QByteArray("CodePage") << QByteArray("3")
                                                                    << QByteArray("\"C (500)\"") << false << true;
        QTest::newRow("last line without a line end") << QByteArray("[S]\r\nk=1") << QByteArray("S") << QByteArray("j")
                                                      << QByteArray("2") << false << true;
        QTest::newRow("a header alone, without a line end") << QByteArray("[S]") << QByteArray("S") << QByteArray("j")
                                                            << QByteArray("2") << false << true;
        QTest::newRow("comments behind the keys, LF") << QByteArray("[S]\nk=1\n; note\n\n[T]\nx=1\n") << QByteArray("s")
                                                      << QByteArray("j") << QByteArray("2") << false << true;
        QTest::newRow("the first of two sections of the name")
            << QByteArray("\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\n[S]\r\nk=2\r\n") << QByteArray(" S ") << QByteArray("j")
            << QByteArray("2") << false << true;
        QTest::newRow("the key there in another case") << QByteArray("[S]\r\nKEY=1\r\n") << QByteArray("S")
                                                       << QByteArray("key") << QByteArray("2") << false << false;
        QTest::newRow("the key there without '='") << QByteArray("[S]\r\nkey\r\n") << QByteArray("S") << QByteArray("key")
                                                   << QByteArray("2") << false << false;
        // A numbered key is looked for by its bytes and the last key line from the end.
        QTest::newRow("numbered key there, with blanks around it")
            << QByteArray("[L]\r\n1=a\r\n \t3 = c\r\n4=d\r\n") << QByteArray("L") << QByteArray("3") << QByteArray("x")
            << false << false;
        QTest::newRow("numbered key there without '='") << QByteArray("[L]\n1=a\n3\n") << QByteArray("L") << QByteArray("3")
                                                        << QByteArray("x") << false << false;
        QTest::newRow("numbered key only in a longer name, a value, a comment and the next section")
            << QByteArray("[L]\r\n33=a\r\n1=3\r\n2=x 3\r\n;3=c\r\n; note\r\n\r\n[3]\r\n3=in another section\r\n")
            << QByteArray("L") << QByteArray("3") << QByteArray("x") << false << true;
        QTest::newRow("numbered key, lone CR and LF CR line ends behind the keys")
            << QByteArray("[L]\r1=a\r2=b\n\r; c\r\r[M]\r") << QByteArray("L") << QByteArray("3") << QByteArray("x") << false
            << true;
        QTest::newRow("numbered key, no key line under the header")
            << QByteArray("[L]\r\n; only a comment\r\n\r\n[M]\r\n") << QByteArray("L") << QByteArray("3") << QByteArray("x")
            << false << true;
        QTest::newRow("numbered key, last line without a line end") << QByteArray("[L]\n1=a\n2=b") << QByteArray("L")
                                                                    << QByteArray("3") << QByteArray("x") << false << true;
        QTest::newRow("no such section") << list << QByteArray("Other") << QByteArray("1") << QByteArray("2") << false
                                         << false;
        QTest::newRow("a value that cannot be written") << list << QByteArray("CodePage") << QByteArray("3")
                                                        << QByteArray("line\nbreak") << false << false;
        QTest::newRow("a change not flushed yet") << list << QByteArray("CodePage") << QByteArray("3") << QByteArray("C")
                                                  << true << false;
    }

    void newKeyLineAsTheWriteAddsIt() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(bool, pending);
        QFETCH(bool, handedOut);
        auto prepare = [&](const QString& name) {
            putFile(name, text);
            if (pending)
                QVERIFY(WritePrivateProfileStringA("CodePage.1", "Extra", "1", QFile::encodeName(name).constData()));
        };
        const QString writtenName = m_dir->filePath("written.ini");
        const QByteArray writtenPath = QFile::encodeName(writtenName);
        prepare(writtenName);
        WritePrivateProfileStringA(section.constData(), key.constData(), value.constData(), writtenPath.constData());
        QVERIFY(flush(writtenPath));

        const QString editedName = m_dir->filePath("edited.ini");
        const QByteArray editedPath = QFile::encodeName(editedName);
        prepare(editedName);
        std::size_t offset = 0;
        std::string line;
        QCOMPARE(NewPrivateProfileKeyLine(section.constData(), key.constData(), value.constData(), editedPath.constData(),
                                          offset, line),
                 handedOut);
        if (!handedOut)
            return;
        QVERIFY(offset <= size_t(text.size()));
        QByteArray edited = text;
        edited.insert(qsizetype(offset), line.data(), qsizetype(line.size()));
        QCOMPARE(edited, fileBytes(writtenName));
    }

    void copyBuildsOnWritesNotFlushedYet() {
        const QString name = m_dir->filePath("pending.ini");
        const QByteArray path = QFile::encodeName(name);
        putFile(name, "[A]\nk=1\n\n[B]\nk=2\n");
        QVERIFY(WritePrivateProfileStringA("B", "k", "changed", path.constData()));
        QVERIFY(WritePrivateProfileStringA("A", "extra", "x", path.constData()));
        QVERIFY(CopyPrivateProfileSections({"A"}, {"B"}, path.constData()));
        // Later writes build on the copied text, with the file's own line ends.
        QVERIFY(WritePrivateProfileStringA("A", "after", "y", path.constData()));
        QCOMPARE(value(path, "A", "k"), QByteArray("changed"));
        QCOMPARE(value(path, "A", "extra"), QByteArray("<none>"));
        QVERIFY(flush(path));
        QCOMPARE(fileBytes(name), QByteArray("[A]\nk=changed\nafter=y\n\n[B]\nk=changed\n"));
    }

    void copyThatChangesNothingWritesNothing() {
        const QString name = m_dir->filePath("same.ini");
        const QByteArray path = QFile::encodeName(name);
        putFile(name, "[A]\r\nk=1\r\n[B]\r\nk=1\r\n");
        QVERIFY(CopyPrivateProfileSections({"A"}, {"B"}, path.constData()));
        // Were the copy taken for a change, this flush would overwrite the outside edit.
        putFile(name, "[A]\r\nk=outside\r\n");
        QVERIFY(flush(path));
        QCOMPARE(fileBytes(name), QByteArray("[A]\r\nk=outside\r\n"));
    }

    // A list written back as it was (the recent list at every exit) leaves the file alone.
    void undoneChangesWriteNothing() {
        const QString name = m_dir->filePath("mru.ini");
        const QByteArray path = QFile::encodeName(name);
        const QByteArray text = "\xEF\xBB\xBF[MRU]\r\nfile1=Alpha (37)\r\nfile2=Beta\r\n";
        putFile(name, text);
        struct stat before {};
        QCOMPARE(::stat(name.toLocal8Bit().constData(), &before), 0);
        QVERIFY(WritePrivateProfileStringA("MRU", nullptr, nullptr, path.constData()));
        QVERIFY(WritePrivateProfileStringA("MRU", "file1", "Alpha (37)", path.constData()));
        QVERIFY(WritePrivateProfileStringA("MRU", "file2", "Beta", path.constData()));
        QVERIFY(flush(path));
        struct stat after {};
        QCOMPARE(::stat(name.toLocal8Bit().constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // an atomic rewrite would give a new inode
        QCOMPARE(fileBytes(name), text);

        // A real change after it is written.
        QVERIFY(WritePrivateProfileStringA("MRU", "file2", "Gamma", path.constData()));
        QVERIFY(flush(path));
        QCOMPARE(fileBytes(name), QByteArray("\xEF\xBB\xBF[MRU]\r\nfile1=Alpha (37)\r\nfile2=Gamma\r\n"));
    }

    void writesManyAsOneCallAfterAnother_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<KeyValues>("values");
        QTest::addColumn<bool>("accepted");

        QByteArray list = "[CodePage]\r\n";
        for (int n = 1; n <= 12; ++n)
            list += QByteArray::number(n) + "=\"Name " + QByteArray::number(n) + "\"\r\n";
        list += "\r\n[CodePage.1]\r\nRepository=R1\r\n";
        QTest::newRow("renumbered down, as a deletion does")
            << list << KeyValues{{"1", "\"Name 2\""}, {"2", "\"Name 3\""}, {"3", "\" Padded \""}} << true;
        QTest::newRow("new keys after the last key line, spelling of old ones kept")
            << QByteArray("[S]\nKey=1\n\n[T]\nx=1\n") << KeyValues{{"key", "2"}, {"new", "3"}, {"newer", "4"}}
            << true;
        QTest::newRow("missing section added at the end")
            << QByteArray("[A]\r\nk=1") << KeyValues{{"k", "2"}, {"j", "3"}} << true;
        QTest::newRow("a pair that cannot be written is left out")
            << list << KeyValues{{"1", "a"}, {"bad=key", "b"}, {"2", "line\nbreak"}, {"3", "c"}} << false;
        QTest::newRow("the same key twice: the later value stands")
            << list << KeyValues{{"4", "first"}, {"4", "second"}} << true;
    }

    void writesManyAsOneCallAfterAnother() {
        QFETCH(QByteArray, text);
        QFETCH(KeyValues, values);
        QFETCH(bool, accepted);
        const char* section = text.startsWith("[CodePage]") ? "CodePage" : text.startsWith("[A]") ? "B" : "S";

        sameAsOneByOne(
            text,
            [&](const char* one) {
                for (const auto& [key, value] : values)
                    WritePrivateProfileStringA(section, key.c_str(), value.c_str(), one);
            },
            [&](const char* batch) { return WritePrivateProfileStrings(section, values, batch); }, accepted);
    }

    // The batch readers must give what reading one value at a time gives, also for the odd
    // lines a hand-edited file holds and for sections changed but not flushed.
    void numberedReadsAgreeWithSingleReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("changeFirst");

        QByteArray large = "[CodePage]\r\n";
        for (int n = 1; n <= 40; ++n)
            large += QByteArray::number(n) + "=\"Name " + QByteArray::number(n) + "\"\r\n";
        // Odd key lines among them: only a plain decimal name is number n.
        large += "01=leading zero\r\n+2=sign\r\n 3 = spaced \r\n5=second of five\r\n"
                 "; 6=comment\r\n7\r\n";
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
        QTest::newRow("sections out of order, duplicates and case")
            << QByteArray("[CodePage]\n2=B\n1=A\n2=later\n3=C\n"
                          "[codepage.2]\nrepository=lower\n[CodePage.1]\nRepository=one\n"
                          "[CodePage.2]\nRepository=upper\n[CodePage.03]\nRepository=zero\n"
                          "[CodePage.3]\nBaseCharSet=1\n[CodePage.4]\nRepository=four\n")
            << false;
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
            QVERIFY(WritePrivateProfileStringA("CodePage", "41", "added", path.constData()));
            QVERIFY(WritePrivateProfileStringA("CodePage.13", "Repository", "R13", path.constData()));
        }

        const unsigned first = 1, count = 45, capacity = 8;
        const std::vector<std::string> keys =
            GetPrivateProfileNumberedKeys("CodePage", first, count, "<none>", capacity, path.constData());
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
        const unsigned all = ~0u;
        for (const auto& [from, maxCount, capacity] :
             std::vector<std::tuple<unsigned, unsigned, unsigned>>{{1, 5, 260}, {3, 10, 260}, {1, all, 260}, {2, all, 260},
                                                                 {1, all, 4}, {7, 2, 260}})
            sameAsSingleReads(from, maxCount, capacity);
        QVERIFY(WritePrivateProfileStringA("CodePage.3", "Repository", "changed", path.constData()));
        QVERIFY(WritePrivateProfileStringA("CodePage.6", nullptr, nullptr, path.constData()));
        for (const auto& [from, maxCount, capacity] :
             std::vector<std::tuple<unsigned, unsigned, unsigned>>{{1, all, 260}, {2, 3, 260}, {1, all, 4}})
            sameAsSingleReads(from, maxCount, capacity);
        QVERIFY(flush(path));
        sameAsSingleReads(1, all, 260);
    }

    void generationFollowsTheCopy() {
        const QString name = m_dir->filePath("g.ini");
        const QByteArray path = QFile::encodeName(name);
        putFile(name, "[A]\r\nk=1\r\n");
        const unsigned long long first = ProfileGeneration(path.constData());
        QVERIFY(first != 0);
        QCOMPARE(value(path, "A", "k"), QByteArray("1"));
        QCOMPARE(ProfileGeneration(path.constData()), first);
        // A write that changes nothing leaves it.
        QVERIFY(WritePrivateProfileStringA("A", "k", "1", path.constData()));
        QCOMPARE(ProfileGeneration(path.constData()), first);
        QVERIFY(WritePrivateProfileStringA("A", "k", "2", path.constData()));
        const unsigned long long written = ProfileGeneration(path.constData());
        QVERIFY(written != first);
        QVERIFY(CopyPrivateProfileSections({"A"}, {"Missing"}, path.constData()));
        const unsigned long long copied = ProfileGeneration(path.constData());
        QVERIFY(copied != written);
        // Written out and edited outside: the file read anew is another generation.
        QVERIFY(flush(path));
        putFile(name, "[A]\r\nk=outside\r\n");
        QVERIFY(flush(path));
        const unsigned long long outside = ProfileGeneration(path.constData());
        QVERIFY(outside != copied && outside != 0);
        QCOMPARE(value(path, "A", "k"), QByteArray("outside"));
        // A folder cannot be read as a file.
        QCOMPARE(ProfileGeneration(QFile::encodeName(m_dir->path()).constData()), 0ull);
    }
};

QTEST_GUILESS_MAIN(TestProfileBatch)
#include "test_profile_batch.moc"
