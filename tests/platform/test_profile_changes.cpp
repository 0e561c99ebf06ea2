// What a change of the held copy tells a reader that keeps what it read: every part of the
// file it does not name must read as before, and the usual edits must name little.

#include "platform/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Edits a temporary ini file through the profile functions and checks the changes they report
// since an earlier generation number. A test takes the generation, edits, then asks for the
// changes since; the list counts only when the call also says that it is known. The table-driven
// test checks both directions: a difference between two full readings that no change names is a
// failure, and so is a change that names a part listed as untouched. The other tests cover single
// writes, forgotten generations and name matching. The declaration below lets string lists be
// columns of the test tables.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// QVERIFY and QCOMPARE return from this helper only, so a failure is recorded while the calling
// test runs on. The file is closed when the function returns, so the content is on disk before a
// reader opens it.
void putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Splits names that are each ended by a zero byte. For "A\0BC\0" with length 5 the position goes
// 0, 2, 5 and gives A and BC; length 0 gives no names. The names are copies, so the caller may
// overwrite the buffer while it walks the result.
std::vector<std::string> zeroSeparated(const std::vector<char>& buffer, unsigned length) {
    std::vector<std::string> names;
    for (unsigned at = 0; at < length;) {
        std::string name(buffer.data() + at);
        at += static_cast<unsigned>(name.size()) + 1;
        names.push_back(std::move(name));
    }
    return names;
}

// Changes ASCII letters only and leaves other bytes as they are, whatever the locale. Both
// readings use it for their map keys, so an edit that alters just the case of a name still meets
// its old entry.
std::string lowered(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

/// Everything the readers give for one section.
struct SectionReading {
    // Taken with its length, so the zero bytes between the lines are part of the comparison.
    std::string lines;
    std::map<std::string, std::string> values; ///< by lower-cased key name
};

/// Every section of the file as the readers give it, by lower-cased name.
std::map<std::string, SectionReading> readAll(const char* path) {
    // One buffer of 1 MiB serves the section names, the lines and the key names in turn. That
    // works because each result is copied out before the next call fills the buffer again.
    std::vector<char> buffer(1 << 20);
    const auto size = static_cast<unsigned>(buffer.size());
    std::map<std::string, SectionReading> sections;
    for (const std::string& section : zeroSeparated(buffer, GetPrivateProfileStringA(nullptr, "k", "", buffer.data(), size, path))) {
        // Sections whose names differ only in case share one entry.
        SectionReading& reading = sections[lowered(section)];
        const unsigned n = GetPrivateProfileSectionA(section.c_str(), buffer.data(), size, path);
        reading.lines.assign(buffer.data(), n);
        for (const std::string& key :
             zeroSeparated(buffer, GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(), size, path))) {
            // The value needs its own buffer. The default text begins with a control character, so
            // that a key without a readable value is not mistaken for one with an empty value.
            std::vector<char> value(1 << 16);
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01missing", value.data(),
                                     static_cast<unsigned>(value.size()), path);
            reading.values[lowered(key)] = value.data();
        }
    }
    return sections;
}

/// What differs between the two readings and is not named by `changes`; empty when nothing.
std::string unnamedDifference(const std::map<std::string, SectionReading>& before,
                              const std::map<std::string, SectionReading>& after,
                              const std::vector<ProfileChange>& changes) {
    // The union of both readings, so that sections that came and sections that went are both
    // visited. Only the keys of this map are used; the contents are looked up again below.
    std::map<std::string, SectionReading> names = before;
    names.insert(after.begin(), after.end());
    // Takes the place of a section that one of the readings lacks, so its keys compare as missing.
    const SectionReading none;
    for (const auto& [section, unused] : names) {
        bool whole = false, anyPart = false;
        for (const ProfileChange& change : changes) {
            // Compared with the profile's own rule for names, because a change may carry the
            // spelling of the caller, with blanks or other case.
            if (!ProfileNamesEqual(change.section, section))
                continue;
            anyPart = true;
            whole = whole || change.wholeSection;
        }
        // A change of the whole section tells a reader to forget everything about it, so no
        // difference inside can be unnamed.
        if (whole)
            continue;
        const auto was = before.find(section), is = after.find(section);
        // The two tests differ only when exactly one reading has the section. Naming one key is
        // enough to announce that its section came or went.
        if ((was == before.end()) != (is == after.end()) && !anyPart)
            return "section " + section + " came or went";
        const SectionReading& old = was == before.end() ? none : was->second;
        const SectionReading& now = is == after.end() ? none : is->second;
        // Naming one key excuses different lines, since the key's line is among them. The other
        // keys are still checked one by one: with only A/k named, a key j going from 1 to 2 is
        // reported.
        if (!anyPart && old.lines != now.lines)
            return "the lines of " + section + " differ";
        std::map<std::string, std::string> keys = old.values;
        keys.insert(now.values.begin(), now.values.end());
        for (const auto& [key, unusedValue] : keys) {
            const bool named = std::any_of(changes.begin(), changes.end(), [&](const ProfileChange& change) {
                return ProfileNamesEqual(change.section, section) && ProfileNamesEqual(change.key, key);
            });
            const auto oldValue = old.values.find(key), newValue = now.values.find(key);
            // Missing and empty must stay apart here too, or a key that went from an empty value
            // to no line would pass unnoticed.
            const std::string a = oldValue == old.values.end() ? "\x01missing" : oldValue->second;
            const std::string b = newValue == now.values.end() ? "\x01missing" : newValue->second;
            if (!named && a != b)
                return "key " + key + " of " + section + " reads " + b + " instead of " + a;
        }
    }
    return {};
}

// A key counts as named when its whole section is, but a section does not count as named when only
// its keys are. So refusing "CodePage" still allows single keys of it, while refusing "CodePage/1"
// also rules out a change of the whole section.
bool names(const std::vector<ProfileChange>& changes, const std::string& part) {
    // "S" for the whole section, "S/k" for one key.
    const std::size_t slash = part.find('/');
    return std::any_of(changes.begin(), changes.end(), [&](const ProfileChange& change) {
        if (slash == std::string::npos)
            return change.wholeSection && ProfileNamesEqual(change.section, part);
        return ProfileNamesEqual(change.section, part.substr(0, slash)) &&
               (change.wholeSection || ProfileNamesEqual(change.key, part.substr(slash + 1)));
    });
}

// Builds the list section with its numbered lines, then four sections with an empty line before
// each. The test rows search for exactly this layout, the empty lines included, so a change here
// can make their edits miss.
QByteArray list(int count, const char* lineEnd = "\r\n") {
    QByteArray text = QByteArray("[CodePage]") + lineEnd;
    for (int n = 1; n <= count; ++n)
        text += QByteArray::number(n) + "=\"Page " + QByteArray::number(n) + "\"" + lineEnd;
    for (int n = 1; n <= 4; ++n)
        text += QByteArray(lineEnd) + "[CodePage." + QByteArray::number(n) + "]" + lineEnd + "Repository=R" +
                QByteArray::number(n) + lineEnd + "BaseCharSet=1252" + lineEnd;
    return text;
}

} // namespace

class TestProfileChanges : public QObject {
    Q_OBJECT

private:
    // A new folder for each run of a test, made in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept as encoded bytes because the profile functions take a char pointer. Tests hold
    // constData() of it, which stays valid since only init assigns it.
    QByteArray m_path;

    // An empty result with known set means that nothing changed; with known false the result says
    // nothing and a reader has to start over.
    std::vector<ProfileChange> changesSince(unsigned long long generation, bool& known) {
        std::vector<ProfileChange> changes;
        known = ProfileChangesSince(m_path.constData(), generation, changes);
        return changes;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = QFile::encodeName(m_dir->filePath("relations.ini"));
    }
    // The held copies outlive a single test, so they are dropped here, and before the folder goes,
    // so that none is left for a file that no longer exists.
    void cleanup() {
        DropProfileCache(nullptr);
        m_dir.reset();
    }

    void textEditNamesWhatItChanged_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Parts the edit must not name ("S" whole, "S/k" a key), so that readers keep them.
        QTest::addColumn<std::vector<std::string>>("unnamed");

        const QByteArray base = list(30);
        QByteArray appended = base;
        // The search finds the line end of entry 30, and adding 2 steps over it. The new line
        // therefore lands behind entry 30 and before the empty line.
        appended.insert(appended.indexOf("\r\n\r\n[CodePage.1]") + 2, "31=\"Page 31\"\r\n");
        appended += "\r\n[CodePage.5]\r\nRepository=R5\r\n";
        QTest::newRow("a code page added as a creation adds it")
            << base << appended << std::vector<std::string>{"CodePage", "CodePage/1", "CodePage/29", "CodePage.1", "CodePage.3"};
        QByteArray renamed = base;
        renamed.replace("15=\"Page 15\"", "15=\"Renamed\"");
        QTest::newRow("a name in the middle of the list")
            << base << renamed << std::vector<std::string>{"CodePage", "CodePage/1", "CodePage/30", "CodePage.2"};
        QByteArray shadowed = base;
        // Two sections now have names equal but for case, with the new one first. What CodePage.2
        // reads can change although none of its own lines did.
        shadowed.replace("[CodePage.2]", "[codepage.2]\r\nRepository=shadow\r\n\r\n[CodePage.2]");
        QTest::newRow("a section in front of another of its name")
            << base << shadowed << std::vector<std::string>{"CodePage", "CodePage.1", "CodePage.3"};
        QByteArray early = base;
        // Matches once, because entry 19 holds 9="Page 1 and not 9="Page 9. After both
        // replacements the order is 4, 7 (first), 5, 6, 7 (Page 7), 8, 7 (early), 9, so one key
        // has three lines.
        early.replace("9=\"Page 9\"", "7=\"early\"\r\n9=\"Page 9\"");
        early.replace("5=\"Page 5\"", "7=\"first\"\r\n5=\"Page 5\"");
        QTest::newRow("a key line in front of another of its name")
            << base << early << std::vector<std::string>{"CodePage", "CodePage/12", "CodePage.1"};
        QByteArray removed = base;
        // Cuts from the empty line before the third section up to the one before the fourth, so
        // the spacing of the rest stays regular.
        removed.remove(removed.indexOf("\r\n[CodePage.3]"), removed.indexOf("\r\n[CodePage.4]") - removed.indexOf("\r\n[CodePage.3]"));
        QTest::newRow("a section taken out") << base << removed << std::vector<std::string>{"CodePage", "CodePage.4"};
        QByteArray header = base;
        header.replace("[CodePage]", "[ CodePage ] ; the list");
        QTest::newRow("a header written otherwise") << base << header << std::vector<std::string>{"CodePage.1"};
        QByteArray many = base;
        // Changes 20 of the 30 entries. The row does not list CodePage as untouched, so naming the
        // section whole is accepted here.
        for (int n = 1; n <= 20; ++n)
            many.replace("\"Page " + QByteArray::number(n) + "\"", "\"New " + QByteArray::number(n) + "\"");
        QTest::newRow("most of a section rewritten") << base << many << std::vector<std::string>{"CodePage.1"};
        QTest::newRow("lone CR line ends made CR LF")
            << QByteArray("[A]\ra=1\rb=2\r[B]\rc=3\r") << QByteArray("[A]\ra=1\r\nb=2\r[B]\rc=3\r")
            << std::vector<std::string>{"B"};
        // The new header also takes y=3 away from A, a line that the edit itself does not touch.
        QTest::newRow("a key line becomes a header")
            << QByteArray("[A]\nx=1\nk=2\ny=3\n[B]\nz=4\n") << QByteArray("[A]\nx=1\n[k]\ny=3\n[B]\nz=4\n")
            << std::vector<std::string>{"B"};
        QTest::newRow("last line without line end, and one more")
            << QByteArray("[A]\nx=1\n[B]\nz=4") << QByteArray("[A]\nx=1\n[B]\nz=4\nw=5")
            << std::vector<std::string>{"A"};
        // The lengths are given because a plain literal would end at the zero byte: 4 + 4 + 7 + 4
        // + 4 + 4 = 27, and one less for the shorter word.
        QTest::newRow("NUL bytes in the lines")
            << QByteArray("[A]\nx=1\0hidden\ny=2\n[B]\nz=3\n", 27) << QByteArray("[A]\nx=1\0other\ny=2\n[B]\nz=3\n", 26)
            << std::vector<std::string>{"B"};
        QTest::newRow("a comment and blank lines only")
            << QByteArray("[A]\nx=1\n\n[B]\nz=3\n") << QByteArray("[A]\nx=1\n; note\n\n\n[B]\nz=3\n")
            << std::vector<std::string>{"B"};
        QTest::newRow("text before the first header")
            << QByteArray("stray=1\n[A]\nx=1\n") << QByteArray("\xEF\xBB\xBFstray=2\n[A]\nx=1\n")
            << std::vector<std::string>{"A"};
        // Nothing has to stay unnamed here; the row only demands that no difference is kept quiet.
        QTest::newRow("everything replaced") << base << QByteArray("[Other]\nk=v\n") << std::vector<std::string>{};
    }

    void textEditNamesWhatItChanged() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(std::vector<std::string>, unnamed);
        putFile(QFile::decodeName(m_path), before);
        const char* path = m_path.constData();
        const auto readBefore = readAll(path);
        // A numbered run kept from before the edit.
        GetPrivateProfileNumberedSections("CodePage.", "Repository", "NoMore", 1, ~0u, 0, path);
        // Taken after the first reading and before the edit, so that the changes since then are
        // those of the edit.
        const unsigned long long generation = ProfileGeneration(path);

        // The callback hands over a complete new text and nothing about where it differs, so the
        // changed parts have to be found by comparing old and new.
        QCOMPARE(EditPrivateProfileText(path, [&](std::string& text) {
                     text = after.toStdString();
                     return true;
                 }),
                 ProfileTextEdit::Written);
        bool known = false;
        const std::vector<ProfileChange> changes = changesSince(generation, known);
        QVERIFY(known);
        // Comparing with an empty string makes a failure print the sentence that names the
        // differing part.
        QCOMPARE(QString::fromStdString(unnamedDifference(readBefore, readAll(path), changes)), QString());
        for (const std::string& part : unnamed)
            QVERIFY2(!names(changes, part), part.c_str());

        // The kept run reads what a fresh reading gives.
        const std::vector<std::string> kept =
            GetPrivateProfileNumberedSections("CodePage.", "Repository", "NoMore", 1, ~0u, 0, path);
        std::vector<std::string> fresh;
        // Asks section by section until the default comes back. With the third section taken out
        // this gives R1 and R2 and stops, although the fourth is still there; the kept run must
        // end at the same gap.
        for (int n = 1;; ++n) {
            char buffer[64] = {};
            const std::string section = "CodePage." + std::to_string(n);
            GetPrivateProfileStringA(section.c_str(), "Repository", "NoMore", buffer, sizeof buffer, path);
            if (std::string(buffer) == "NoMore")
                break;
            fresh.emplace_back(buffer);
        }
        QCOMPARE(kept, fresh);
    }

    void writesNameTheirParts() {
        putFile(QFile::decodeName(m_path), list(5));
        const char* path = m_path.constData();
        const unsigned long long start = ProfileGeneration(path);
        bool known = false;
        // The call stands left of &&, so known is set before it is read.
        QVERIFY(changesSince(start, known).empty() && known);

        QVERIFY(WritePrivateProfileStringA("CodePage.2", "Repository", "X", path));
        // No such section exists yet, and the name has blanks and lower case; the change must
        // still be found as CodePage.9.
        QVERIFY(WritePrivateProfileStringA(" codepage.9 ", "BaseCharSet", "1", path));
        // A null key removes the whole section, so the whole section is what must be named.
        QVERIFY(WritePrivateProfileStringA("CodePage.3", nullptr, nullptr, path));
        QVERIFY(WritePrivateProfileStrings("CodePage", {{"2", "a"}, {"6", "b"}}, path));
        // The written zero and the literal's own one make the double zero that ends the block of
        // lines.
        QVERIFY(WritePrivateProfileSectionA("CodePage.4", "Repository=Y\0", path));
        // No other write touches CodePage.1, so its name in the list below comes from this call.
        QVERIFY(CopyPrivateProfileSections({"CodePage.1"}, {"CodePage.4"}, path));
        const unsigned long long afterWrites = ProfileGeneration(path);
        std::vector<ProfileChange> changes = changesSince(start, known);
        QVERIFY(known);
        for (const char* part : {"CodePage.2/Repository", "CodePage.9/BaseCharSet", "CodePage.3", "CodePage/2",
                                 "CodePage/6", "CodePage.4", "CodePage.1"})
            QVERIFY2(names(changes, part), part);
        QVERIFY(!names(changes, "CodePage.2/BaseCharSet") && !names(changes, "CodePage/1") && !names(changes, "CodePage.5"));
        // The second change belongs to the second write, so the list runs from oldest to newest.
        QCOMPARE(ProfileNameNumber(changes[1].section, "CodePage."), 9ll);
        // From a later generation on, only what came after it.
        QVERIFY(WritePrivateProfileStringA("CodePage.5", "Repository", "Z", path));
        changes = changesSince(afterWrites, known);
        QVERIFY(known);
        QCOMPARE(changes.size(), size_t(1));
        QVERIFY(names(changes, "CodePage.5/Repository"));

        // A write that changes nothing makes no generation; a flush keeps what is known.
        const unsigned long long beforeFlush = ProfileGeneration(path);
        QVERIFY(WritePrivateProfileStringA("CodePage.5", "Repository", "Z", path));
        QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path));
        QCOMPARE(ProfileGeneration(path), beforeFlush);
        // Eight are the seven of the first six writes, where the one with two keys counts twice,
        // and the later one to CodePage.5.
        QVERIFY(changesSince(start, known).size() >= 8 && known);

        // Not known: a generation before a change too wide to list, or before a reading anew.
        QVERIFY(RemovePrivateProfileNumberedEntry(
            "CodePage", "CodePage.", 1, 2, [](std::string_view value, std::string& out) { out.append(value); return true; },
            path));
        changesSince(beforeFlush, known);
        QVERIFY(!known);
        const unsigned long long afterRemoval = ProfileGeneration(path);
        // Written out first, then dropped, so that the next call has to read the file anew.
        QVERIFY(WritePrivateProfileStringA(nullptr, nullptr, nullptr, path));
        DropProfileCache(path);
        changesSince(afterRemoval, known);
        QVERIFY(!known);
        QVERIFY(!ProfileChangesSince(m_dir->filePath("missing/none.ini").toLocal8Bit().constData(), 1, changes));
    }

    void oldestChangesAreForgotten() {
        putFile(QFile::decodeName(m_path), "[A]\nk=0\n");
        const char* path = m_path.constData();
        // Entry n is the generation after write n, and entry 0 the one before the first write.
        std::vector<unsigned long long> generations{ProfileGeneration(path)};
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(WritePrivateProfileStringA("A", ("k" + std::to_string(n)).c_str(), "v", path));
            generations.push_back(ProfileGeneration(path));
        }
        // Entry 9 leaves writes 10, 11 and 12, hence three changes. Entry 0 would need all twelve.
        // The exact limit between these is left open.
        bool known = false;
        // The last few changes are listed, each once; from further back nothing is known.
        QCOMPARE(changesSince(generations[12 - 3], known).size(), size_t(3));
        QVERIFY(known);
        changesSince(generations[0], known);
        QVERIFY(!known);
    }

    void numberedNamesAsTheReadersSpellThem() {
        QCOMPARE(ProfileNameNumber("CodePage.17", "CodePage."), 17ll);
        QCOMPARE(ProfileNameNumber(" codepage.17\t", "CodePage."), 17ll);
        QCOMPARE(ProfileNameNumber("12", ""), 12ll);
        // A number counts only in the plain form that to_string gives: 017 and +1 name other
        // sections than 17 and 1. The rest have no digits, a tail, or another prefix.
        for (const char* other : {"CodePage.017", "CodePage.+1", "CodePage.", "CodePage.1x", "CodePages.1", "CodePage"})
            QVERIFY2(ProfileNameNumber(other, "CodePage.") < 0, other);
        QVERIFY(ProfileNamesEqual(" Repository ", "REPOSITORY"));
        QVERIFY(!ProfileNamesEqual("Repository", "Repositor"));
    }
};

QTEST_GUILESS_MAIN(TestProfileChanges)
#include "test_profile_changes.moc"
