// The registry readers of the application and the .reg hives that stand for the two roots.

#include "platform/registry_settings.h"
#include "platform/registry_hive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

// Writes .reg files into a temporary folder, lets the registry readers find them through the XDG
// variables, and compares values, return codes and buffers with what is expected. Before each test
// the variables are pointed at a new folder, and afterwards they are put back, because the
// environment is shared by the whole process. The helpers build the text of a hive for one of the
// two roots and place it where RegistryHivePath says. The tests go from finding the hive and
// choosing the root, over buffer sizes and the file format, to damaged input and the writer, whose
// output is read back by the same readers.
const QByteArray kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const QByteArray kUserKey = "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n";
const QByteArray kMachineKey = "[HKEY_LOCAL_MACHINE\\Software\\Tavex\\Orrin]\r\n";

// Expects lone LF line ends, since a CR LF passed in would come out as CR CR LF. The argument is a
// copy, so the caller's text stays as it is.
QByteArray crlf(QByteArray text) { return text.replace("\n", "\r\n"); }

// A current-user hive with these lines under the product key.
QByteArray userHive(const QByteArray& lines) { return kHeader + kUserKey + crlf(lines) + "\r\n"; }
// The counterpart for the machine root. The lines go below the product key, and the last one needs
// no line end because one is added.
QByteArray machineHive(const QByteArray& lines) { return kHeader + kMachineKey + crlf(lines) + "\r\n"; }

// Escapes nothing, so a backslash or quote in the text must already be written as the .reg format
// wants it.
QByteArray quoted(const QByteArray& name, const QByteArray& text) {
    return "\"" + name + "\"=\"" + text + "\"";
}

// The letters run through the alphabet again and again, so a copy that is shifted or cut differs
// from the expected text. A length of 0 gives an empty text.
QByteArray filler(int length) {
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text.append(static_cast<char>('a' + i % 26));
    return text;
}

// Writes the byte-order mark FF FE and then each UTF-16 unit with its low byte first; the euro
// sign U+20AC becomes AC 20. A character outside the basic plane is two units in a QString and is
// written as two.
QByteArray utf16WithBom(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

void writeFile(const QString& path, const QByteArray& content) {
    // The folders under the temporary folder do not exist at first, and opening a file does not
    // create them.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

// Asks the code under test for the path, so the result follows the XDG variables as they are at
// the time of the call.
QString hivePath(RegistryRoot root) { return QFile::decodeName(QByteArray::fromStdString(RegistryHivePath(root))); }

void writeHive(RegistryRoot root, const QByteArray& content) { writeFile(hivePath(root), content); }

// The result is not looked at; without a file there is nothing to remove.
void removeHive(RegistryRoot root) { QFile::remove(hivePath(root)); }

// Carries the length over, so zero bytes inside a value take part in the comparison.
QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// A 260-byte path buffer filled with zeros as the start of a run prepares it, with a guard
// behind it that no reader may touch.
struct PathBuffer {
    static constexpr unsigned kSize = 260;
    // The 16 bytes after the usable part are the guard. Readers are given kSize only, so a write
    // past the end lands in the guard and not in other memory.
    char data[kSize + 16];
    PathBuffer() {
        // With zeros in place, a reader that refuses a value and writes nothing leaves an empty
        // text behind.
        std::memset(data, 0, kSize);
        std::memset(data + kSize, '#', 16);
    }
    // Bounded by kSize, so a missing terminator gives 260 characters and does not run on into the
    // guard.
    QByteArray text() const { return QByteArray(data, static_cast<qsizetype>(strnlen(data, kSize))); }
    bool guardIntact() const { return QByteArray(data + kSize, 16) == QByteArray(16, '#'); }
};

// The same layout for the language: 30 bytes hold at most 29 letters and the zero.
struct LanguageBuffer {
    static constexpr unsigned kSize = 30;
    char data[kSize + 16];
    LanguageBuffer() {
        std::memset(data, 0, kSize);
        std::memset(data + kSize, '#', 16);
    }
    QByteArray text() const { return QByteArray(data, static_cast<qsizetype>(strnlen(data, kSize))); }
    bool guardIntact() const { return QByteArray(data + kSize, 16) == QByteArray(16, '#'); }
};

// Ends without a line end, so that a row can add a further line that begins with one.
const QByteArray kUserValues = "\"Language\"=\"USR\"\n"
                               "\"XltTables\"=\"/user/tables.db\"\n"
                               "\"XltRelations\"=\"/user/relations.ini\"";
// Differs from the user's values in every entry, so each reader shows by itself which root it
// used.
const QByteArray kMachineValues = "\"Language\"=\"MCH\"\n"
                                  "\"XltTables\"=\"/machine/tables.db\"\n"
                                  "\"XltRelations\"=\"/machine/relations.ini\"";

} // namespace

// Each test sets up its own hives in a folder that starts out empty. A root without a written file
// is therefore a root without a hive, which several rows rely on.
class TestRegistrySettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so hives never carry over from one row to the next. The
    // old variables are saved before they are replaced.
    void init() {
        m_oldHome = qgetenv("HOME");
        m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
        m_oldConfigDirs = qgetenv("XDG_CONFIG_DIRS");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("user")));
        // Two folders in one list, separated by a colon. The machine's hive belongs in the first;
        // the second is there to show that it is not searched.
        qputenv("XDG_CONFIG_DIRS",
                QFile::encodeName(m_dir->filePath("machine") + ":" + m_dir->filePath("second")));
    }

    // Also runs after a failed test, so a test that changes the variables need not put them back
    // itself.
    void cleanup() {
        m_dir.reset();
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
        qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
    }

    // --- where the hives are ---

    void hivePathsFollowTheConfigFolders_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("configDirs");
        QTest::addColumn<QByteArray>("userPath");
        QTest::addColumn<QByteArray>("machinePath");
        // Of the two configuration folders only the first appears in the expected path.
        QTest::newRow("both set") << QByteArray("/u") << QByteArray("/m1:/m2") << QByteArray("/u/tavex/registry.reg")
                                  << QByteArray("/m1/tavex/registry.reg");
        // Without the variables the user path is built from HOME and the machine path is the fixed
        // /etc/xdg.
        QTest::newRow("unset") << QByteArray() << QByteArray() << QByteArray("/home/x/.config/tavex/registry.reg")
                               << QByteArray("/etc/xdg/tavex/registry.reg");
    }
    // Compares paths only; no file is created, so folders such as /u and /m1 need not exist.
    void hivePathsFollowTheConfigFolders() {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, configDirs);
        QFETCH(QByteArray, userPath);
        QFETCH(QByteArray, machinePath);
        // Set to a known value because the expected user path of the second row is built from it.
        qputenv("HOME", "/home/x");
        // An empty column means that the variable is removed, not that it is set to an empty text.
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        if (configDirs.isEmpty())
            qunsetenv("XDG_CONFIG_DIRS");
        else
            qputenv("XDG_CONFIG_DIRS", configDirs);
        QCOMPARE(bytes(RegistryHivePath(RegistryRoot::CurrentUser)), userPath);
        QCOMPARE(bytes(RegistryHivePath(RegistryRoot::LocalMachine)), machinePath);
    }

    // --- which root the settings come from ---

    void rootFollowsGlobalRegistry_data() {
        QTest::addColumn<QByteArray>("machine");  // empty: no machine hive
        QTest::addColumn<QByteArray>("userExtra");
        QTest::addColumn<QString>("source");      // user, machine or none
        const QByteArray values = kMachineValues;
        // Without a machine hive there is no flag, and the user's values are used.
        QTest::newRow("no machine hive") << QByteArray() << QByteArray() << "user";
        QTest::newRow("flag absent") << machineHive(values) << QByteArray() << "user";
        // The flag counts only as a number. Text and binary data that look like a 1 leave the
        // choice with the user hive.
        QTest::newRow("flag as text") << machineHive(values + "\n\"GlobalRegistry\"=\"1\"") << QByteArray() << "user";
        QTest::newRow("flag as binary")
            << machineHive(values + "\n\"GlobalRegistry\"=hex:01,00,00,00") << QByteArray() << "user";
        QTest::newRow("flag zero") << machineHive(values + "\n\"GlobalRegistry\"=dword:00000000") << QByteArray()
                                   << "user";
        // The user hive cannot switch itself over to the machine: the flag is looked up below the
        // machine root.
        QTest::newRow("flag only in the user hive")
            << machineHive(values) << QByteArray("\n\"GlobalRegistry\"=dword:00000001") << "user";
        QTest::newRow("flag one") << machineHive(values + "\n\"GlobalRegistry\"=dword:00000001") << QByteArray()
                                  << "machine";
        // A flag with only bit 31 set would be negative as a signed number. It still counts,
        // because the rule is non-zero and not greater than zero.
        QTest::newRow("flag high bit only")
            << machineHive(values + "\n\"GlobalRegistry\"=dword:80000000") << QByteArray() << "machine";
        // Once the flag is set there is no way back to the user hive for values that the machine
        // hive lacks; they read as missing.
        QTest::newRow("flag one, machine has no values")
            << machineHive("\"GlobalRegistry\"=dword:00000001") << QByteArray() << "none";
    }
    // Runs all three readers against one pair of hives, so that they are shown to follow the same
    // rule for the root.
    void rootFollowsGlobalRegistry() {
        QFETCH(QByteArray, machine);
        QFETCH(QByteArray, userExtra);
        QFETCH(QString, source);
        writeHive(RegistryRoot::CurrentUser, userHive(kUserValues + userExtra));
        if (!machine.isEmpty())
            writeHive(RegistryRoot::LocalMachine, machine);
        // A hive in the second config folder is never the machine's.
        writeFile(m_dir->filePath("second/tavex/registry.reg"),
                  machineHive(kMachineValues + "\n\"GlobalRegistry\"=dword:00000001"));

        // These stay empty for the source "none", which then expects false, a length of 0 and
        // untouched buffers.
        QByteArray language, tables, relations;
        if (source == "user") {
            language = "USR";
            tables = "/user/tables.db";
            relations = "/user/relations.ini";
        } else if (source == "machine") {
            language = "MCH";
            tables = "/machine/tables.db";
            relations = "/machine/relations.ini";
        }

        LanguageBuffer languageBuffer;
        QCOMPARE(ReadLanguageSuffix(languageBuffer.data, LanguageBuffer::kSize), !language.isEmpty());
        QCOMPARE(languageBuffer.text(), language);

        PathBuffer tablesBuffer;
        // The result is the length without the zero: 15 for /user/tables.db, 18 for
        // /machine/tables.db and 0 when there is no value.
        QCOMPARE(ReadTablesPath(tablesBuffer.data, PathBuffer::kSize), static_cast<unsigned>(tables.size()));
        QCOMPARE(tablesBuffer.text(), tables);

        PathBuffer relationsBuffer;
        QCOMPARE(ReadRelationsPath(relationsBuffer.data, PathBuffer::kSize),
                 static_cast<unsigned>(relations.size()));
        QCOMPARE(relationsBuffer.text(), relations);
    }

    // Goes through three states of the machine hive in one process. A reader that kept the flag or
    // the file content from its first call would fail at the second.
    void flagIsReadAgainForEveryValue() {
        writeHive(RegistryRoot::CurrentUser, userHive(kUserValues));
        writeHive(RegistryRoot::LocalMachine, machineHive(kMachineValues + "\n\"GlobalRegistry\"=dword:00000000"));
        LanguageBuffer first;
        QVERIFY(ReadLanguageSuffix(first.data, LanguageBuffer::kSize));
        QCOMPARE(first.text(), QByteArray("USR"));

        writeHive(RegistryRoot::LocalMachine, machineHive(kMachineValues + "\n\"GlobalRegistry\"=dword:00000001"));
        LanguageBuffer second;
        QVERIFY(ReadLanguageSuffix(second.data, LanguageBuffer::kSize));
        QCOMPARE(second.text(), QByteArray("MCH"));

        // With the machine hive gone the flag is gone too, and the reader must return to the user
        // hive instead of keeping its last decision.
        removeHive(RegistryRoot::LocalMachine);
        PathBuffer tables;
        QCOMPARE(ReadTablesPath(tables.data, PathBuffer::kSize), 15u);
        QCOMPARE(tables.text(), QByteArray("/user/tables.db"));
    }

    void explicitRootsAndOtherKeys() {
        // Both hives hold the same value names with different texts, so the answer shows which
        // root was read. The second key lies outside the product key.
        writeHive(RegistryRoot::CurrentUser,
                  kHeader + kUserKey + "\"Language\"=\"USR\"\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"V\"=\"user\"\r\n");
        writeHive(RegistryRoot::LocalMachine,
                  kHeader + kMachineKey + "\"Language\"=\"MCH\"\r\n\"GlobalRegistry\"=dword:00000000\r\n" +
                      "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n\"V\"=\"machine\"\r\n");
        char buffer[30] = {};
        // Asked for the machine root, the flag plays no part.
        QCOMPARE(ReadSettingString(RegistryRoot::LocalMachine, kProductKey, "Language", buffer, 30), 3u);
        QCOMPARE(QByteArray(buffer), QByteArray("MCH"));
        // The flag is present but zero, so a request below the current user stays there and gives
        // the 4 letters of "user".
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, "Software\\Other", "V", buffer, 30), 4u);
        QCOMPARE(QByteArray(buffer), QByteArray("user"));

        // The root rule holds for any key asked below the current user.
        writeHive(RegistryRoot::LocalMachine,
                  kHeader + kMachineKey + "\"GlobalRegistry\"=dword:00000001\r\n" +
                      "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n\"V\"=\"machine\"\r\n");
        // The same request as above now gives the 7 letters of "machine". The flag under the
        // product key steers requests for other keys as well.
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, "Software\\Other", "V", buffer, 30), 7u);
        QCOMPARE(QByteArray(buffer), QByteArray("machine"));
    }

    // --- ReadGlobalRegistryFlag ---

    void globalRegistryFlag_data() {
        QTest::addColumn<QByteArray>("machine");  // empty: no machine hive
        QTest::addColumn<bool>("ok");
        QTest::addColumn<uint>("number");
        // The number the test puts in before the call. A refused flag must leave it alone, which a
        // result of 0 could not show.
        const uint unchanged = 77;
        QTest::newRow("no hive") << QByteArray() << false << unchanged;
        // The flag stands in the parent key here; it is not inherited by the product key.
        QTest::newRow("key missing")
            << (kHeader + "[HKEY_LOCAL_MACHINE\\Software\\Tavex]\r\n\"GlobalRegistry\"=dword:00000001\r\n") << false
            << unchanged;
        QTest::newRow("value missing") << machineHive("\"Other\"=dword:00000001") << false << unchanged;
        QTest::newRow("text") << machineHive("\"GlobalRegistry\"=\"1\"") << false << unchanged;
        QTest::newRow("binary") << machineHive("\"GlobalRegistry\"=hex:01,00,00,00") << false << unchanged;
        // The bytes are the text "1" in UTF-16, so only the type can be the reason for refusing
        // it.
        QTest::newRow("expandable text") << machineHive("\"GlobalRegistry\"=hex(2):31,00,00,00") << false
                                         << unchanged;
        // A number with a stray character is refused as a whole; the leading 1 is not used.
        QTest::newRow("unreadable number") << machineHive("\"GlobalRegistry\"=dword:1x") << false << unchanged;
        QTest::newRow("zero") << machineHive("\"GlobalRegistry\"=dword:00000000") << true << 0u;
        // The number itself is handed out and not reduced to 0 or 1.
        QTest::newRow("five") << machineHive("\"GlobalRegistry\"=dword:00000005") << true << 5u;
        QTest::newRow("all bits") << machineHive("\"GlobalRegistry\"=dword:ffffffff") << true << 0xFFFFFFFFu;
        QTest::newRow("other case of the name") << machineHive("\"globalregistry\"=dword:00000002") << true << 2u;
    }
    // Checks the return value together with the number, since a found flag of 0 and a missing flag
    // differ only in the return value.
    void globalRegistryFlag() {
        QFETCH(QByteArray, machine);
        QFETCH(bool, ok);
        QFETCH(uint, number);
        if (!machine.isEmpty())
            writeHive(RegistryRoot::LocalMachine, machine);
        // The user hive never holds the flag for the reader.
        writeHive(RegistryRoot::CurrentUser, userHive("\"GlobalRegistry\"=dword:00000009"));
        // Must equal the number the table uses for the unchanged rows.
        uint32_t read = 77;
        QCOMPARE(ReadGlobalRegistryFlag(read), ok);
        QCOMPARE(read, number);
    }

    // --- ReadSettingString ---

    void settingStringSizes_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<uint>("bufferSize");
        // The length without the zero when the text fits, otherwise the size that would be needed,
        // zero included. A caller can tell the cases apart by comparing with the buffer size: 5 in
        // 6 bytes gives 5, which is smaller, while 5 in 5 bytes gives 6, which is not.
        QTest::addColumn<uint>("result");
        QTest::addColumn<bool>("fits");
        QTest::newRow("empty text") << 0 << 1u << 0u << true;
        // Even an empty text needs one byte for its zero, so a size of 0 gives 1.
        QTest::newRow("empty text, no room") << 0 << 0u << 1u << false;
        QTest::newRow("text and zero fill the buffer") << 5 << 6u << 5u << true;
        QTest::newRow("zero does not fit") << 5 << 5u << 6u << false;
        QTest::newRow("no room at all") << 5 << 0u << 6u << false;
        QTest::newRow("259 in 260") << 259 << 260u << 259u << true;
        // The text alone would fill the buffer and leave no room for the zero, so 261 is asked for
        // and nothing is copied.
        QTest::newRow("260 in 260") << 260 << 260u << 261u << false;
        // The needed size comes from the full text and is not capped at the buffer.
        QTest::newRow("1000 in 260") << 1000 << 260u << 1001u << false;
    }
    // Gives the reader exactly bufferSize bytes of a larger block, so that a write beyond the
    // stated size shows up.
    void settingStringSizes() {
        QFETCH(int, length);
        QFETCH(uint, bufferSize);
        QFETCH(uint, result);
        QFETCH(bool, fits);
        const QByteArray text = filler(length);
        writeHive(RegistryRoot::CurrentUser, userHive(quoted("Value", text)));
        // Not zero-filled, so that a missing terminator or a stray write shows.
        QByteArray buffer(static_cast<qsizetype>(bufferSize) + 16, '#');
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "Value", buffer.data(), bufferSize),
                 result);
        // A text that fits is followed by one zero, and the bytes behind it keep their filling;
        // the reader does not clear the rest of the buffer.
        if (fits) {
            QCOMPARE(buffer.left(length), text);
            QCOMPARE(buffer.at(length), '\0');
            QCOMPARE(buffer.mid(length + 1), QByteArray(buffer.size() - length - 1, '#'));
        } else {
            // A text that does not fit leaves the whole buffer untouched; there is no shortened
            // copy.
            QCOMPARE(buffer, QByteArray(buffer.size(), '#'));
        }
    }

    void settingStringRefusesOtherValues_data() {
        QTest::addColumn<QByteArray>("hive");
        const QByteArray ansi = "ENG";
        QTest::newRow("no hive") << QByteArray();
        QTest::newRow("value missing") << userHive(quoted("Other", ansi));
        // These bytes spell ENG in UTF-16. The content would be usable, so the row shows that the
        // type alone decides.
        QTest::newRow("expandable text") << userHive("\"Language\"=hex(2):45,00,4e,00,47,00,00,00");
        QTest::newRow("binary") << userHive("\"Language\"=hex:45,4e,47,00");
        QTest::newRow("number") << userHive("\"Language\"=dword:00000001");
        QTest::newRow("multi-string") << userHive("\"Language\"=hex(7):45,00,4e,00,47,00,00,00,00,00");
        // A value in a subkey does not count for the key above it.
        QTest::newRow("key missing, subkey present")
            << (kHeader + "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\\Sub]\r\n" + quoted("Language", ansi));
        // The user's file names the machine root here. The root in the key line has to match the
        // root that is asked for.
        QTest::newRow("key under the other root")
            << (kHeader + "[HKEY_LOCAL_MACHINE\\Software\\Tavex\\Orrin]\r\n" + quoted("Language", ansi));
        // Without the header line a file is not taken as a hive, even when its key and value lines
        // are well formed.
        QTest::newRow("no header") << (kUserKey + quoted("Language", ansi));
    }
    // A refused value gives 0 and writes nothing. An empty text gives 0 as well, but then a zero
    // is written to the buffer.
    void settingStringRefusesOtherValues() {
        QFETCH(QByteArray, hive);
        if (!hive.isEmpty())
            writeHive(RegistryRoot::CurrentUser, hive);
        char buffer[30];
        std::memset(buffer, '#', sizeof buffer);
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "Language", buffer, 30), 0u);
        // Compared over all 30 bytes, so even a lone terminator would be noticed.
        QCOMPARE(QByteArray(buffer, 30), QByteArray(30, '#'));
    }

    // --- ReadLanguageSuffix ---

    void languageSuffix_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("three letters") << quoted("Language", "ENG") << true << QByteArray("ENG");
        QTest::newRow("one letter") << quoted("Language", "E") << true << QByteArray("E");
        // The longest suffix that works: 29 letters and the zero fill the 30 bytes.
        QTest::newRow("29 letters") << quoted("Language", filler(29)) << true << filler(29);
        // One letter more needs 31 bytes. The suffix is then refused and not cut to 29.
        QTest::newRow("30 letters") << quoted("Language", filler(30)) << false << QByteArray();
        // An empty text is a valid value for ReadSettingString, but it is not usable as a language
        // suffix.
        QTest::newRow("empty") << quoted("Language", "") << false << QByteArray();
        QTest::newRow("expandable text") << QByteArray("\"Language\"=hex(2):45,00,4e,00,47,00,00,00") << false
                                         << QByteArray();
        QTest::newRow("missing") << quoted("Lang", "ENG") << false << QByteArray();
    }
    void languageSuffix() {
        QFETCH(QByteArray, line);
        QFETCH(bool, usable);
        QFETCH(QByteArray, text);
        writeHive(RegistryRoot::CurrentUser, userHive(line));
        LanguageBuffer buffer;
        QCOMPARE(ReadLanguageSuffix(buffer.data, LanguageBuffer::kSize), usable);
        // In the refused rows the text must be empty, so the zeros from the constructor are still
        // in place.
        QCOMPARE(buffer.text(), text);
        QVERIFY(buffer.guardIntact());
    }

    // --- ReadTablesPath and ReadRelationsPath ---

    void pathReaders_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<uint>("result");
        // Both readers get the same three lengths, around the limit of a 260-byte buffer and well
        // beyond it.
        for (const QByteArray& name : {QByteArray("XltTables"), QByteArray("XltRelations")}) {
            QTest::addRow("%s of 259", name.constData()) << name << 259 << 259u;
            QTest::addRow("%s of 260", name.constData()) << name << 260 << 261u;
            QTest::addRow("%s of 400", name.constData()) << name << 400 << 401u;
        }
    }
    void pathReaders() {
        QFETCH(QByteArray, name);
        QFETCH(int, length);
        QFETCH(uint, result);
        // The slash counts as one character, so the path has exactly the wanted length.
        const QByteArray path = "/" + filler(length - 1);
        writeHive(RegistryRoot::CurrentUser, userHive(quoted(name, path)));
        PathBuffer buffer;
        // The value name decides which reader is called. The other value is absent from the hive,
        // so a reader that looks under the wrong name gives 0.
        const unsigned read = name == "XltTables" ? ReadTablesPath(buffer.data, PathBuffer::kSize)
                                                  : ReadRelationsPath(buffer.data, PathBuffer::kSize);
        QCOMPARE(read, result);
        // The result equals the length only when the path fitted. In the other rows the buffer
        // must still be empty, not hold the first part of the path.
        QCOMPARE(buffer.text(), result == static_cast<uint>(length) ? path : QByteArray());
        QVERIFY(buffer.guardIntact());
    }

    // --- the .reg format ---

    void regFormat_data() {
        // Each row is a complete hive, the value name to ask for and the expected outcome. Names
        // are passed without quotes, and an empty name asks for the default value.
        QTest::addColumn<QByteArray>("hive");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("type");  // -1: no value
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<uint>("number");  // the number of a Dword, the n of hex(n)
        // Equal to what the test puts in when no value comes back, so one comparison covers both
        // presence and type.
        const int missing = -1;
        // A sibling of the product key, used to move away from it in the middle of a hive.
        const QByteArray other = "[HKEY_CURRENT_USER\\Software\\Tavex\\Other]";

        QTest::newRow("text") << userHive(R"("Language"="ENG")") << QByteArray("Language")
                              << int(RegistryValue::String) << QByteArray("ENG") << 0u;
        QTest::newRow("escapes") << userHive("\"P\"=\"C:\\\\Tables\\\\\\\"x\\\".db\"") << QByteArray("P")
                                 << int(RegistryValue::String) << QByteArray("C:\\Tables\\\"x\".db") << 0u;
        // The backslashes before d and n start no escape of the format, so both characters stay.
        // In particular, \n is not a line end.
        QTest::newRow("lone backslash kept") << userHive(R"("P"="C:\dir\new")") << QByteArray("P")
                                             << int(RegistryValue::String) << QByteArray(R"(C:\dir\new)") << 0u;
        QTest::newRow("empty text") << userHive(R"("P"="")") << QByteArray("P") << int(RegistryValue::String)
                                    << QByteArray() << 0u;
        // The length 11 keeps the zero byte in the literal. The line is still read up to its
        // closing quote, but the value ends at the zero.
        QTest::newRow("zero byte ends the text")
            << userHive(QByteArray("\"P\"=\"ab\0cd\"", 11)) << QByteArray("P") << int(RegistryValue::String)
            << QByteArray("ab") << 0u;
        // The bare @ is the default value, found under the empty name. A quoted "@" in the same
        // hive is an ordinary value and must not replace it.
        QTest::newRow("default value") << userHive("@=\"def\"\n\"@\"=\"at\"") << QByteArray()
                                       << int(RegistryValue::String) << QByteArray("def") << 0u;
        QTest::newRow("value named @") << userHive("@=\"def\"\n\"@\"=\"at\"") << QByteArray("@")
                                       << int(RegistryValue::String) << QByteArray("at") << 0u;
        QTest::newRow("blanks around =") << userHive("  \"P\" = \"x\"  ") << QByteArray("P")
                                         << int(RegistryValue::String) << QByteArray("x") << 0u;
        QTest::newRow("value name case") << userHive(R"("lAnGuAgE"="x")") << QByteArray("Language")
                                         << int(RegistryValue::String) << QByteArray("x") << 0u;
        // The name is stored with a capital A umlaut (C3 84) and asked for with the small one (C3
        // A4), so folding ASCII letters would not be enough.
        QTest::newRow("value name case beyond ASCII")
            << userHive("\"\xC3\x84rger\"=\"x\"") << QByteArray("\xC3\xA4RGER") << int(RegistryValue::String)
            << QByteArray("x") << 0u;
        QTest::newRow("key name case")
            << (kHeader + "[hkey_current_user\\SOFTWARE\\tavex\\oRRIN]\r\n\"P\"=\"x\"\r\n") << QByteArray("P")
            << int(RegistryValue::String) << QByteArray("x") << 0u;
        // The names differ in case but are the same value, so the second line replaces the first
        // and does not add another.
        QTest::newRow("later duplicate wins") << userHive("\"A\"=\"1\"\n\"a\"=\"2\"") << QByteArray("A")
                                              << int(RegistryValue::String) << QByteArray("2") << 0u;
        QTest::newRow("later duplicate of another type wins")
            << userHive("\"A\"=\"1\"\n\"A\"=dword:00000002") << QByteArray("A") << int(RegistryValue::Dword)
            << QByteArray("\x02\0\0\0", 4) << 2u;
        // The hive leaves the key and comes back to it. Its two parts count as one key, and the 3
        // from the key between them is not picked up.
        QTest::newRow("key opened again later")
            << userHive("\"A\"=\"1\"\n" + other + "\n\"A\"=\"3\"\n" + kUserKey + "\"A\"=\"2\"") << QByteArray("A")
            << int(RegistryValue::String) << QByteArray("2") << 0u;
        QTest::newRow("values of another key ignored")
            << userHive("\"A\"=\"1\"\n" + other + "\n\"A\"=\"3\"") << QByteArray("A") << int(RegistryValue::String)
            << QByteArray("1") << 0u;
        // Both later lines are unreadable, one for want of a closing quote and one for its digits.
        // They are skipped and do not erase the value read before.
        QTest::newRow("broken later line keeps the value")
            << userHive("\"A\"=\"1\"\n\"A\"=\"2\n\"A\"=dword:zz") << QByteArray("A") << int(RegistryValue::String)
            << QByteArray("1") << 0u;
        // A minus sign after the equals sign removes the value that an earlier line has set.
        QTest::newRow("removed value") << userHive("\"A\"=\"1\"\n\"A\"=-") << QByteArray("A") << missing
                                       << QByteArray() << 0u;
        QTest::newRow("set again after removal")
            << userHive("\"A\"=\"1\"\n\"A\"=-\n\"A\"=\"3\"") << QByteArray("A") << int(RegistryValue::String)
            << QByteArray("3") << 0u;
        // Removing a key takes its subkeys along, so the values of the product key go with its
        // parent.
        QTest::newRow("removed parent key")
            << userHive("\"A\"=\"1\"\n[-HKEY_CURRENT_USER\\Software\\Tavex]") << QByteArray("A") << missing
            << QByteArray() << 0u;
        // Removal works downwards only; the key above the removed one keeps its values.
        QTest::newRow("removed subkey keeps the key")
            << userHive("\"A\"=\"1\"\n[-HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\\Sub]") << QByteArray("A")
            << int(RegistryValue::String) << QByteArray("1") << 0u;
        // Hexadecimal 2a is 42. The data holds the same number as four bytes with the lowest
        // first.
        QTest::newRow("number") << userHive("\"N\"=dword:0000002a") << QByteArray("N") << int(RegistryValue::Dword)
                                << QByteArray("\x2a\0\0\0", 4) << 42u;
        QTest::newRow("number in capitals")
            << userHive("\"N\"=dword:DEADBEEF") << QByteArray("N") << int(RegistryValue::Dword)
            << QByteArray("\xEF\xBE\xAD\xDE") << 0xDEADBEEFu;
        // The value would be 1 and fit into 32 bits, but more than eight digits are refused.
        QTest::newRow("number of nine digits") << userHive("\"N\"=dword:000000001") << QByteArray("N") << missing
                                               << QByteArray() << 0u;
        QTest::newRow("number with 0x") << userHive("\"N\"=dword:0x12") << QByteArray("N") << missing
                                        << QByteArray() << 0u;
        QTest::newRow("binary") << userHive("\"B\"=hex:01,ff,00") << QByteArray("B") << int(RegistryValue::Binary)
                                << QByteArray("\x01\xFF\x00", 3) << 0u;
        // A list without bytes is still a value: it is present, of the binary type and with empty
        // data.
        QTest::newRow("binary, empty") << userHive("\"B\"=hex:") << QByteArray("B") << int(RegistryValue::Binary)
                                       << QByteArray() << 0u;
        // A backslash at the end of a line carries the list on to the next one, where leading
        // blanks and tabs are skipped.
        QTest::newRow("binary continued")
            << userHive("\"B\"=hex:01,02,\\\n  03,\\\n\t04") << QByteArray("B") << int(RegistryValue::Binary)
            << QByteArray("\x01\x02\x03\x04") << 0u;
        // The bytes of this type are handed out as they stand in the file, still in UTF-16 and
        // with the closing zero: "%A%" gives 8 bytes.
        QTest::newRow("expandable text continued")
            << userHive("\"E\"=hex(2):25,00,\\\n  41,00,25,00,00,00") << QByteArray("E")
            << int(RegistryValue::ExpandString) << QByteArray("%\0A\0%\0\0\0", 8) << 0u;
        QTest::newRow("multi-string as other type")
            << userHive("\"M\"=hex(7):41,00,00,00,00,00") << QByteArray("M") << int(RegistryValue::Other)
            << QByteArray("A\0\0\0\0\0", 6) << 7u;
        // The number in the brackets is hexadecimal, so b is type 11.
        QTest::newRow("qword as other type")
            << userHive("\"Q\"=hex(b):01,00,00,00,00,00,00,00") << QByteArray("Q") << int(RegistryValue::Other)
            << QByteArray("\x01\0\0\0\0\0\0\0", 8) << 11u;
        QTest::newRow("bad hex byte") << userHive("\"B\"=hex:01,0g") << QByteArray("B") << missing << QByteArray()
                                      << 0u;
        // The line with "C" continues the broken list, because the line before it ends in a
        // backslash. It must not be read as a value of its own.
        QTest::newRow("bad hex list keeps its continuation lines")
            << userHive("\"B\"=hex:zz,\\\n  \"C\"=\"swallowed\"\n\"D\"=\"d\"") << QByteArray("C") << missing
            << QByteArray() << 0u;
        // After the broken list and its continuation the reader is back at ordinary lines, so D is
        // found.
        QTest::newRow("next value after a bad hex list")
            << userHive("\"B\"=hex:zz,\\\n  01\n\"D\"=\"d\"") << QByteArray("D") << int(RegistryValue::String)
            << QByteArray("d") << 0u;
        QTest::newRow("text after the closing quote") << userHive("\"A\"=\"x\" junk") << QByteArray("A") << missing
                                                      << QByteArray() << 0u;
        // The value stands above the first key line and belongs to no key; the key line that
        // follows does not collect it.
        QTest::newRow("value before any key")
            << (kHeader + "\"A\"=\"x\"\r\n" + kUserKey) << QByteArray("A") << missing << QByteArray() << 0u;
        QTest::newRow("value of a subkey")
            << (kHeader + "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\\Sub]\r\n\"A\"=\"x\"\r\n") << QByteArray("A")
            << missing << QByteArray() << 0u;
        // The key name has to match to its end; a longer name with the same beginning is another
        // key.
        QTest::newRow("key with a longer name")
            << (kHeader + "[HKEY_CURRENT_USER\\Software\\Tavex\\OrrinX]\r\n\"A\"=\"x\"\r\n") << QByteArray("A")
            << missing << QByteArray() << 0u;
        // The header of the older format is accepted too.
        QTest::newRow("REGEDIT4 header") << ("REGEDIT4\r\n\r\n" + kUserKey + "\"A\"=\"x\"\r\n") << QByteArray("A")
                                         << int(RegistryValue::String) << QByteArray("x") << 0u;
        QTest::newRow("no header") << (kUserKey + "\"A\"=\"x\"\r\n") << QByteArray("A") << missing << QByteArray()
                                   << 0u;
        // The mark comes before the header and must be skipped, or the header would not be
        // recognized.
        QTest::newRow("UTF-8 byte-order mark") << ("\xEF\xBB\xBF" + userHive("\"A\"=\"x\"")) << QByteArray("A")
                                               << int(RegistryValue::String) << QByteArray("x") << 0u;
        QTest::newRow("LF line ends")
            << QByteArray("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\n"
                          "\"A\"=\"1\"\n\"B\"=\"2\"\n")
            << QByteArray("B") << int(RegistryValue::String) << QByteArray("2") << 0u;
        // A lone CR ends a line as well, including the line that a backslash continues.
        QTest::newRow("CR line ends")
            << QByteArray("Windows Registry Editor Version 5.00\r\r[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r"
                          "\"A\"=\"1\"\r\"B\"=hex:01,\\\r  02\r")
            << QByteArray("B") << int(RegistryValue::Binary) << QByteArray("\x01\x02") << 0u;
        // The byte FC is not valid UTF-8 here. It is passed through unchanged, and the value is
        // not refused.
        QTest::newRow("8-bit text taken as bytes") << userHive("\"A\"=\"Z\xFCrich\"") << QByteArray("A")
                                                   << int(RegistryValue::String) << QByteArray("Z\xFCrich") << 0u;
    }
    void regFormat() {
        QFETCH(QByteArray, hive);
        QFETCH(QByteArray, name);
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        QFETCH(uint, number);
        writeHive(RegistryRoot::CurrentUser, hive);
        // Reads through the low-level function, which gives out every type, whereas
        // ReadSettingString accepts only plain text.
        const std::optional<RegistryValue> value =
            ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name.toStdString());
        QCOMPARE(value ? int(value->type) : -1, type);
        // A missing value has no data to compare, and the comparison above has already checked
        // that it should be missing.
        if (!value)
            return;
        QCOMPARE(bytes(value->data), data);
        // The number column has a meaning only for these two types; it is not compared for the
        // others.
        if (value->type == RegistryValue::Dword)
            QCOMPARE(value->dword, number);
        if (value->type == RegistryValue::Other)
            QCOMPARE(value->otherType, number);
    }

    // The texts come back in UTF-8, whatever the encoding of the file. The hex list of "Home" is
    // wrapped in the middle of a character, with 4c on one line and its 00 on the next, so lines
    // must be joined before bytes are paired.
    void utf16Export() {
        // As Windows exports a hive: UTF-16LE with a byte-order mark, CR LF, wrapped hex lists.
        const QString text = QString::fromUtf8(
            "Windows Registry Editor Version 5.00\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tavex]\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n"
            "@=\"Standard\"\r\n"
            "\"Language\"=\"ENG\"\r\n"
            "\"XltTables\"=\"C:\\\\Daten\\\\Z\xC3\xBCrich \xE2\x82\xAC.db\"\r\n"
            "\"Stra\xC3\x9F" "e\"=\"x\"\r\n"
            "\"Count\"=dword:00000010\r\n"
            "\"Home\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,\\\r\n"
            "  00,45,00,25,00,00,00\r\n"
            "\r\n");
        writeHive(RegistryRoot::CurrentUser, utf16WithBom(text));

        char buffer[260] = {};
        // Counted in UTF-8 bytes: the 20 characters give 23, because the umlaut takes two bytes
        // and the euro sign three.
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "XltTables", buffer, 260), 23u);
        QCOMPARE(QByteArray(buffer), QByteArray("C:\\Daten\\Z\xC3\xBCrich \xE2\x82\xAC.db"));
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "language", buffer, 260), 3u);
        QCOMPARE(QByteArray(buffer), QByteArray("ENG"));
        // A null name asks for the default value, the one written with @.
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, nullptr, buffer, 260), 8u);
        QCOMPARE(QByteArray(buffer), QByteArray("Standard"));
        // The letters around the sharp s differ in case. The literal is split because an E right
        // after \x9F would be read as a further hex digit.
        QCOMPARE(ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "STRA\xC3\x9F" "E", buffer, 260), 1u);

        const std::optional<RegistryValue> count = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "Count");
        QVERIFY(count && count->type == RegistryValue::Dword);
        QCOMPARE(count->dword, 16u);

        const std::optional<RegistryValue> home = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "Home");
        QVERIFY(home && home->type == RegistryValue::ExpandString);
        // The text %USERPROFILE% in UTF-16 with its closing zero. The variable is not replaced and
        // the bytes are not converted.
        const QByteArray expected = QByteArray::fromHex("2500550053004500520050005200"
                                                        "4f00460049004c00450025000000");
        QCOMPARE(bytes(home->data), expected);
    }

    void keyExists_data() {
        QTest::addColumn<QByteArray>("hive");  // empty: no hive
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("exists");
        const QByteArray orrin = "Software\\Tavex\\Orrin";
        QTest::newRow("no hive") << QByteArray() << orrin << false;
        // The key line alone makes the key exist; it needs no values.
        QTest::newRow("key line") << userHive("") << orrin << true;
        QTest::newRow("other case") << userHive("") << QByteArray("SOFTWARE\\tavex\\ORRIN") << true;
        // A key line also makes the keys above it exist, though they have no line of their own.
        QTest::newRow("parent of a key line") << userHive("") << QByteArray("Software\\Tavex") << true;
        QTest::newRow("child of a key line") << userHive("") << QByteArray("Software\\Tavex\\Orrin\\Sub") << false;
        // Asks for the name with its last letter missing. A comparison of beginnings alone would
        // wrongly find it.
        QTest::newRow("longer name") << userHive("") << QByteArray("Software\\Tavex\\Orri") << false;
        QTest::newRow("other root only") << machineHive("") << orrin << false;
        QTest::newRow("no header") << (kUserKey + "\r\n") << orrin << false;
        // The removal stands after the key line and undoes it, so the order of the lines decides.
        QTest::newRow("removed") << userHive("[-HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]") << orrin << false;
        QTest::newRow("removed with its parent") << userHive("[-HKEY_CURRENT_USER\\Software]") << orrin << false;
        // The subkey comes after the removal and brings back the keys above it, as in the row with
        // the parent.
        QTest::newRow("made again by a subkey after removal")
            << userHive("[-HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\n"
                        "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\\Sub]")
            << orrin << true;
        // An empty key name means the root itself, which exists when the hive does.
        QTest::newRow("root") << userHive("") << QByteArray() << true;
    }
    void keyExists() {
        QFETCH(QByteArray, hive);
        QFETCH(QByteArray, key);
        QFETCH(bool, exists);
        if (!hive.isEmpty())
            writeHive(RegistryRoot::CurrentUser, hive);
        QCOMPARE(RegistryKeyExists(RegistryRoot::CurrentUser, key.toStdString()), exists);
    }

    // --- broken and hostile hives ---

    void brokenLinesYieldTheReadableValues() {
        // Mixes broken lines with good ones. "Lost" follows a key line without its closing bracket
        // and precedes the good one, so it belongs to no key. The line after "Hex" is used up as
        // its continuation, and the lone bracket near the end does not close the current key,
        // since the value below it must still be read.
        writeHive(RegistryRoot::CurrentUser,
                  kHeader + crlf("garbage line\n"
                                 "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\n"
                                 "\"Lost\"=\"after a broken key line\"\n"
                                 "[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\n"
                                 "\"Language\"=\"ENG\"\n"
                                 "\"Broken\"=\"no closing quote\n"
                                 "\"Number\"=dword:\n"
                                 "\"Hex\"=hex(zz):01,02,\\\n"
                                 "  03\n"
                                 "\"XltTables\"=\"/data/tables.db\"\n"
                                 "=\"no name\"\n"
                                 "\"no equals\"\n"
                                 "\"Type\"=wrong:1\n"
                                 "@\n"
                                 "]\n"
                                 "\"XltRelations\"=\"/data/relations.ini\"\n"));
        LanguageBuffer language;
        QVERIFY(ReadLanguageSuffix(language.data, LanguageBuffer::kSize));
        QCOMPARE(language.text(), QByteArray("ENG"));
        PathBuffer tables;
        // This value stands directly behind the broken hex list, so it also shows that the
        // continuation ended where it should.
        QCOMPARE(ReadTablesPath(tables.data, PathBuffer::kSize), 15u);
        QCOMPARE(tables.text(), QByteArray("/data/tables.db"));
        PathBuffer relations;
        QCOMPARE(ReadRelationsPath(relations.data, PathBuffer::kSize), 19u);
        QCOMPARE(relations.text(), QByteArray("/data/relations.ini"));
        // The empty name is in the list because neither the bare @ nor the line without a name may
        // set the default value.
        for (const char* name : {"Lost", "Broken", "Number", "Hex", "Type", "", "no equals"})
            QVERIFY2(!ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name), name);
    }

    void truncatedUtf16Export() {
        // Cut at every byte: a value whose line is whole before the cut is read as it was,
        // the cut one is not read at all.
        const QString lines[] = {"\"A\"=\"first\"", "\"B\"=\"Z\u00FCrich\"", "\"C\"=\"third value\""};
        QString text = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n";
        // For each value, the number of bytes after which its line is whole.
        qsizetype ends[3];
        for (int i = 0; i < 3; ++i) {
            text += lines[i];
            // Taken before the line end is added, since a closing quote at the end of the file is
            // enough. For A the text has 82 + 11 = 93 characters, so its line is whole from byte 2
            // + 186 = 188 on.
            ends[i] = 2 + 2 * text.size();  // bytes, with the byte-order mark
            text += "\r\n";
        }
        const QByteArray whole = utf16WithBom(text);
        const QByteArray expected[] = {"first", "Z\xC3\xBCrich", "third value"};
        // Runs from an empty file to the uncut one. Every second cut splits a UTF-16 unit; at 187
        // bytes, half of the closing quote of A is missing and the value must not appear.
        for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
            writeHive(RegistryRoot::CurrentUser, whole.left(cut));
            for (int i = 0; i < 3; ++i) {
                const std::optional<RegistryValue> value =
                    ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, std::string(1, char('A' + i)));
                // The loop makes several hundred checks, so the message has to say which cut and
                // which value failed.
                const QByteArray where = "cut at " + QByteArray::number(cut) + ", value " + char('A' + i);
                if (cut >= ends[i]) {
                    QVERIFY2(value && value->type == RegistryValue::String, where.constData());
                    QCOMPARE(bytes(value->data), expected[i]);
                } else {
                    QVERIFY2(!value, where.constData());
                }
            }
        }
    }

    void hugeLines() {
        // One unterminated text of 8 MB, then a good value.
        QByteArray hive = kHeader + kUserKey + "\"Long\"=\"" + QByteArray(8 << 20, 'x') + "\r\n\"A\"=\"a\"\r\n";
        writeHive(RegistryRoot::CurrentUser, hive);
        // The line has no closing quote, so there is no value, however long the text is. The next
        // line is read as usual.
        QVERIFY(!ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "Long"));
        std::optional<RegistryValue> a = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "A");
        QVERIFY(a && a->data == "a");

        // A hex list over 100000 continuation lines is read whole.
        hive = kHeader + kUserKey + "\"Big\"=hex:";
        for (int i = 0; i < 100000; ++i)
            hive += "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,\\\r\n  ";
        hive += "ff\r\n\"A\"=\"a\"\r\n";
        writeHive(RegistryRoot::CurrentUser, hive);
        const std::optional<RegistryValue> big = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "Big");
        QVERIFY(big && big->type == RegistryValue::Binary);
        // 100000 lines of 16 bytes and the final one make 1600001.
        QCOMPARE(big->data.size(), size_t(1600001));
        QCOMPARE(big->data[16 * 5000 + 10], '\x0a');
        QCOMPARE(big->data.back(), '\xff');
        a = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "A");
        QVERIFY(a && a->data == "a");

        // A continuation that runs to the end of the file.
        writeHive(RegistryRoot::CurrentUser, kHeader + kUserKey + "\"B\"=hex:01,\\");
        // The backslash promises a further line that never comes. The byte read so far is kept.
        const std::optional<RegistryValue> b = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "B");
        QVERIFY(b && b->data == "\x01");
    }

    void garbageNeverBreaksTheReader_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("random bytes") << 0;
        QTest::newRow("random bytes after a header") << 1;
        QTest::newRow("mutated hive") << 2;
        QTest::newRow("mutated UTF-16 hive") << 3;
    }
    // Expects no particular values from damaged hives. It checks that the readers return and that
    // whatever they give out keeps the rules of its type.
    void garbageNeverBreaksTheReader() {
        QFETCH(int, kind);
        // Holds one value of each kind, a continued list and a removed key, so that a changed byte
        // can hit many branches of the reader.
        const QByteArray good = userHive("@=\"d\"\n\"Language\"=\"ENG\"\n\"N\"=dword:00000001\n"
                                         "\"E\"=hex(2):45,00,\\\n  4e,00,00,00\n\"B\"=hex:01,02\n"
                                         "[-HKEY_CURRENT_USER\\Software\\Tavex\\Orrin\\Sub]\n\"M\"=hex(7):00,00");
        const QByteArray goodUtf16 = utf16WithBom(QString::fromLatin1(good));
        // A fixed seed makes a failure repeatable, and adding the kind gives each row its own
        // sequence.
        QRandomGenerator random(4711 + kind);
        for (int round = 0; round < 300; ++round) {
            QByteArray hive;
            if (kind <= 1) {
                // With a valid header and key line in front, the random bytes reach the parsing of
                // values; without them the header check would already turn away nearly every
                // round.
                hive = kind == 1 ? kHeader + kUserKey : QByteArray();
                const int size = random.bounded(2000);
                for (int i = 0; i < size; ++i) {
                    // Mostly the characters the format gives meaning to.
                    static const char kSpecial[] = "[]\"\\=@-,:()\r\n hexdword0123456789abcdef;";
                    // A third of the characters are arbitrary bytes. The 1 is subtracted so that
                    // the zero at the end of the literal is not drawn as one of the special
                    // characters.
                    hive.append(random.bounded(3) == 0 ? static_cast<char>(random.bounded(256))
                                                       : kSpecial[random.bounded(int(sizeof kSpecial - 1))]);
                }
            } else {
                hive = kind == 2 ? good : goodUtf16;
                const int changes = 1 + random.bounded(8);
                for (int i = 0; i < changes; ++i)
                    hive[random.bounded(hive.size())] = static_cast<char>(random.bounded(256));
                // The bound is one more than the size, so that the uncut hive is possible as well
                // as the empty one.
                hive.truncate(random.bounded(hive.size() + 1));
            }
            writeHive(RegistryRoot::CurrentUser, hive);
            for (const char* name : {"", "Language", "N", "E", "B", "M"}) {
                const std::optional<RegistryValue> value =
                    ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name);
                // A number is kept twice, as four bytes and as an integer. The two must agree,
                // with the lowest byte first; memcpy avoids reading through a pointer that may not
                // be aligned.
                if (value && value->type == RegistryValue::Dword) {
                    QCOMPARE(value->data.size(), size_t(4));
                    uint32_t number = 0;
                    std::memcpy(&number, value->data.data(), 4);
                    QCOMPARE(qFromLittleEndian(number), value->dword);
                }
                // A text ends at its first zero byte, so none may be left inside.
                if (value && value->type == RegistryValue::String)
                    QVERIFY(value->data.find('\0') == std::string::npos);
            }
            // The answer depends on the damage, so only the return from the call matters.
            RegistryKeyExists(RegistryRoot::CurrentUser, kProductKey);
            char buffer[30];
            const unsigned n = ReadSettingString(RegistryRoot::CurrentUser, kProductKey, "Language", buffer, 30);
            // The buffer starts uninitialized. Its terminator can be checked only when a text was
            // copied: 0 may mean that nothing was written, and 30 or more is the size needed.
            if (n != 0 && n < 30)
                QCOMPARE(buffer[n], '\0');
        }
    }

    // --- the writer ---

    void writerRoundTrip() {
        RegistryValue text{RegistryValue::String, "C:\\Tables\\\"new\".db", 0, 0};
        RegistryValue utf8{RegistryValue::String, "Z\xC3\xBCrich", 0, 0};
        RegistryValue empty{RegistryValue::String, "", 0, 0};
        // The bytes and the number express the same value, lowest byte first. The top bit is set
        // to catch a loss of sign or width.
        RegistryValue number{RegistryValue::Dword, std::string("\x05\x00\x00\x80", 4), 0x80000005u, 0};
        std::string blob;
        // Multiples of 7 pass through all 256 byte values before they repeat, zero included, and
        // 300 bytes are enough to need several lines.
        for (int i = 0; i < 300; ++i)
            blob.push_back(static_cast<char>(i * 7));
        RegistryValue binary{RegistryValue::Binary, blob, 0, 0};
        RegistryValue noBytes{RegistryValue::Binary, "", 0, 0};
        RegistryValue expand{RegistryValue::ExpandString, std::string("%\0A\0%\0\0\0", 8), 0, 0};
        // The last field is the type number that goes into the brackets of hex(7).
        RegistryValue multi{RegistryValue::Other, std::string("A\0\0\0\0\0", 6), 0, 7};
        // The names matter as much as the values: one needs its quote and backslash escaped, and
        // the empty one has to be written as @.
        const std::vector<std::pair<std::string, RegistryValue>> values = {
            {"Text", text},     {"Quote\"And\\Slash", utf8}, {"", empty},   {"Number", number},
            {"Binary", binary}, {"NoBytes", noBytes},        {"Expand", expand}, {"Multi", multi}};
        // The folder does not exist yet.
        QVERIFY(WriteRegistryHive(RegistryHivePath(RegistryRoot::CurrentUser), RegistryRoot::CurrentUser,
                                  kProductKey, values));

        QFile file(hivePath(RegistryRoot::CurrentUser));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.startsWith(kHeader + kUserKey));
        QVERIFY(written.contains(",\\\r\n  "));  // the 300 bytes wrap as regedit wraps them
        // Splitting at LF leaves the CR on each line, so 81 allows 80 visible characters.
        for (const QByteArray& line : written.split('\n'))
            QVERIFY2(line.size() <= 81, line.constData());

        // Reads each value back and compares every field, so the type and its number are covered
        // along with the data.
        for (const auto& [name, value] : values) {
            const std::optional<RegistryValue> read = ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, name);
            QVERIFY2(read, name.c_str());
            QCOMPARE(int(read->type), int(value.type));
            QCOMPARE(bytes(read->data), bytes(value.data));
            QCOMPARE(read->dword, value.dword);
            QCOMPARE(read->otherType, value.otherType);
        }

        // The machine root writes its own key name.
        QVERIFY(WriteRegistryHive(RegistryHivePath(RegistryRoot::LocalMachine), RegistryRoot::LocalMachine,
                                  kProductKey, {{"GlobalRegistry", number}}));
        // Starts at 0, so the expected number can only come from the hive.
        uint32_t flag = 0;
        QVERIFY(ReadGlobalRegistryFlag(flag));
        QCOMPARE(flag, 0x80000005u);
    }

    void writerReplacesOrRefuses() {
        const std::string path = RegistryHivePath(RegistryRoot::CurrentUser);
        RegistryValue old{RegistryValue::String, "old", 0, 0};
        RegistryValue fresh{RegistryValue::String, "new", 0, 0};
        QVERIFY(WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"Old", old}}));
        QVERIFY(WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"New", fresh}}));
        // The second write replaced the file: values of the earlier one are not merged in.
        QVERIFY(!ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "Old"));
        QVERIFY(ReadRegistryValue(RegistryRoot::CurrentUser, kProductKey, "New"));

        QFile file(hivePath(RegistryRoot::CurrentUser));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Kept to show that the refused writes below leave the existing hive exactly as it was.
        const QByteArray before = file.readAll();
        file.close();

        // Written raw, the line end would split the value over two lines.
        RegistryValue lineEnd{RegistryValue::String, "two\nlines", 0, 0};
        // A text ends at a zero byte when it is read, so this value could not come back whole.
        RegistryValue zero{RegistryValue::String, std::string("a\0b", 3), 0, 0};
        // Type number 2 would be written as hex(2) and come back as expandable text, not as the
        // type that was handed in.
        RegistryValue fakeExpand{RegistryValue::Other, "", 0, 2};
        // One unusable value refuses the whole write; the good one in front of it is not written
        // either.
        QVERIFY(!WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"New", fresh}, {"Bad", lineEnd}}));
        QVERIFY(!WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"Bad", zero}}));
        // Names and key paths must fit on one line too, so a line end in them is refused like one
        // in a value.
        QVERIFY(!WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"Bad\r", fresh}}));
        QVERIFY(!WriteRegistryHive(path, RegistryRoot::CurrentUser, kProductKey, {{"Bad", fakeExpand}}));
        QVERIFY(!WriteRegistryHive(path, RegistryRoot::CurrentUser, "Software\nOther", {{"New", fresh}}));
        // Opened a second time, so the read starts at the beginning and sees the file as it is
        // now.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();

        // A folder that is a regular file, and a target that is a folder.
        writeFile(m_dir->filePath("plain"), "not a folder");
        // A path component is a regular file here, so the folders below it cannot be made and the
        // writer has to report failure.
        const std::string underFile = QFile::encodeName(m_dir->filePath("plain/tavex/registry.reg")).toStdString();
        QVERIFY(!WriteRegistryHive(underFile, RegistryRoot::CurrentUser, kProductKey, {{"New", fresh}}));
        QVERIFY(QDir().mkpath(m_dir->filePath("folder")));
        QVERIFY(!WriteRegistryHive(QFile::encodeName(m_dir->filePath("folder")).toStdString(),
                                   RegistryRoot::CurrentUser, kProductKey, {{"New", fresh}}));
        // The failed write must not have removed the folder or put a file in its place.
        QVERIFY(QFileInfo(m_dir->filePath("folder")).isDir());
    }

private:
    // Deletes the folder with the hives when it is reset in cleanup or replaced in init.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The variables as they were before the test, filled in init and written back in cleanup.
    QByteArray m_oldHome;
    QByteArray m_oldConfigHome;
    QByteArray m_oldConfigDirs;
};

QTEST_GUILESS_MAIN(TestRegistrySettings)
#include "test_registry_settings.moc"
