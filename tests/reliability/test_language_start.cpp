// The real program started from a copy of its folder whose language library is missing, cut
// short, or sound in its structure but with a window or form that cannot be built: it shows
// its one built-in text and ends with status 0, having written nothing. And the library that
// the Language value chooses, for the program and for cartela-tool, with English standing in
// for one that cannot be loaded.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString kNoStoreEnglish = "No tables store is set up, so Cartela cannot run.";
const QString kNoStoreGerman = "Es ist kein Tabellenspeicher eingerichtet; Cartela kann daher nicht laufen.";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString runIn(const QTemporaryDir& dir, const QString& program, const QStringList& arguments, int* status) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CARTELA_MESSAGES_TO_STDERR", "1");
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_DIRS", dir.filePath("machine"));
    env.insert("XDG_DATA_HOME", dir.filePath("home"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("<did not end>");
    *status = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardError());
}
} // namespace

class TestLanguageStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The machine hive decides (GlobalRegistry) and names no tables store, so that the start
    // ends at once with message 504 in the language of the library that was loaded.
    void languageValueChoosesTheLibrary_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("german");  // what cartela.deu is: "whole", "half", "missing"
        QTest::addColumn<QString>("fallback");  // the reason English stands in; empty: none
        QTest::addColumn<QString>("noStore");
        QTest::newRow("ENG") << "ENG" << "whole" << "" << kNoStoreEnglish;
        QTest::newRow("DEU") << "DEU" << "whole" << "" << kNoStoreGerman;
        QTest::newRow("deu in small letters") << "deu" << "whole" << "" << kNoStoreGerman;
        QTest::newRow("FRA, not installed") << "FRA" << "whole" << "bin/cartela.fra: no such file" << kNoStoreEnglish;
        QTest::newRow("DEU, not installed") << "DEU" << "missing" << "bin/cartela.deu: no such file" << kNoStoreEnglish;
        QTest::newRow("DEU, cut in half") << "DEU" << "half" << "bin/cartela.deu: not a whole language library"
                                          << kNoStoreEnglish;
        QTest::newRow("a path") << "../eng" << "whole" << "the registry value Language \"../eng\" is no language suffix"
                                << kNoStoreEnglish;
    }

    void languageValueChoosesTheLibrary() {
        QFETCH(QString, value);
        QFETCH(QString, german);
        QFETCH(QString, fallback);
        QFETCH(QString, noStore);
        const QFileInfo program(CARTELA_EXECUTABLE);
        QTemporaryDir dir;
        for (const char* folder : {"bin", "home", "run", "machine/tavex"})
            QVERIFY(QDir(dir.path()).mkpath(folder));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::copy(program.filePath(), dir.filePath("bin/cartela")));
        QVERIFY(QFile::copy(CARTELA_TOOL, dir.filePath("bin/cartela-tool")));
        QVERIFY(QFile::copy(program.dir().filePath("cartela.eng"), dir.filePath("bin/cartela.eng")));
        const QByteArray deu = readAll(program.dir().filePath("cartela.deu"));
        QVERIFY(deu.size() > 64);
        if (german != "missing")
            QVERIFY(writeAll(dir.filePath("bin/cartela.deu"), german == "half" ? deu.left(deu.size() / 2) : deu));
        QVERIFY(writeAll(dir.filePath("machine/tavex/registry.reg"),
                         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Tavex\\Orrin]\r\n"
                         "\"GlobalRegistry\"=dword:00000001\r\n\"Language\"=\"" + value.toUtf8() + "\"\r\n"));

        const QString wanted = "cartela." + value.toLower();
        int status = -1;
        const QString err = runIn(dir, dir.filePath("bin/cartela"), {}, &status);
        QCOMPARE(status, 0);
        QVERIFY2(err.contains("cartela: message 504 (error): " + noStore), qPrintable(err));
        if (fallback.isEmpty()) {
            QCOMPARE(err.count("cartela: message"), 1);
        } else {
            // One message names the library and says why, then the start goes on in English.
            QCOMPARE(err.count("cartela: message"), 2);
            QVERIFY2(err.contains("cartela: message (none): The language library " + wanted + " for the language " + value +
                                  " could not be loaded, so Cartela shows its texts in English."),
                     qPrintable(err));
            QVERIFY2(err.contains(fallback), qPrintable(err));
            QVERIFY(err.indexOf("language library") < err.indexOf("message 504"));
        }

        // cartela-tool reads the same value and the same library.
        const QString toolErr = runIn(dir, dir.filePath("bin/cartela-tool"), {"list"}, &status);
        QCOMPARE(status, 2);
        QVERIFY2(toolErr.contains("cartela-tool: " + noStore), qPrintable(toolErr));
        QCOMPARE(toolErr.contains("cartela-tool: The language library " + wanted), !fallback.isEmpty());
        QVERIFY2(fallback.isEmpty() || toolErr.contains(fallback), qPrintable(toolErr));
    }

    void damagedLibrary_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("message");
        const QString unable = "cartela: message (error): Unable to load cartela.eng";
        QTest::newRow("missing") << "missing" << unable;
        QTest::newRow("empty") << "empty" << unable;
        QTest::newRow("cut to its header") << "header" << unable;
        QTest::newRow("cut in half") << "half" << unable;
        QTest::newRow("last byte missing") << "short" << unable;
        // Sound as a resource file; the start gets past the first start (a machine hive
        // names the installation) to the window, which cannot be built.
        QTest::newRow("main window menus unreadable") << "menus" << unable + " -- The main window (128)";
        QTest::newRow("table form not XML") << "form" << unable + " -- Form 101 of cartela.eng";
        // The copy itself is sound: with the whole library the start gets past it, to the
        // first start of the empty test home, which finds no shipped code pages beside a
        // program that was not installed.
        QTest::newRow("whole") << "whole" << "cartela: message 530 (error)";
    }

    void damagedLibrary() {
        QFETCH(QString, library);
        QFETCH(QString, message);
        const QFileInfo program(CARTELA_EXECUTABLE);
        QFile original(program.dir().filePath("cartela.eng"));
        QVERIFY2(original.open(QIODevice::ReadOnly), qPrintable(original.fileName()));
        const QByteArray whole = original.readAll();
        QVERIFY(whole.size() > 64);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("bin"));
        QVERIFY(QDir(dir.path()).mkpath("home"));
        QVERIFY(QDir(dir.path()).mkpath("run"));
        QVERIFY(QDir(dir.path()).mkpath("machine/tavex"));
        const bool pastFirstStart = library == "menus" || library == "form";
        if (pastFirstStart) {
            QFile hive(dir.filePath("machine/tavex/registry.reg"));
            QVERIFY(hive.open(QIODevice::WriteOnly));
            hive.write("Windows Registry Editor Version 5.00\r\n");
        }
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString copy = dir.filePath("bin/cartela");
        QVERIFY(QFile::copy(program.filePath(), copy));
        if (library != "missing") {
            QByteArray bytes = whole;
            if (library == "empty")
                bytes.clear();
            else if (library == "header")
                bytes.truncate(16);
            else if (library == "half")
                bytes.truncate(whole.size() / 2);
            else if (library == "short")
                bytes.chop(1);
            // The library is stored uncompressed: a same-length edit keeps its structure.
            const auto edit = [&bytes](const QByteArray& from, const QByteArray& to) {
                QCOMPARE(bytes.count(from), 1);
                bytes.replace(from, to);
            };
            if (library == "menus")
                edit("\"menus\": [", "\"m3nus\": [");
            else if (library == "form")
                edit("<class>TableForm</class>", "<class>TableForm</clasX>");
            QFile file(dir.filePath("bin/cartela.eng"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }

        int status = -1;
        const QString err = runIn(dir, copy, {}, &status);
        QVERIFY2(err != QStringLiteral("<did not end>"), qPrintable(err));
        QCOMPARE(status, 0);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(err.count("cartela: message"), 1);
        // Nothing was written, neither for a start that ended at the library nor for a first
        // start without shipped files.
        QVERIFY2(library != "whole" || err.contains("share/cartela/relations.ini: No such file"), qPrintable(err));
        QCOMPARE(QDir(dir.filePath("home")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLanguageStart)
#include "test_language_start.moc"
