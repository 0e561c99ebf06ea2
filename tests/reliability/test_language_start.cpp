// The real program started from a copy of its folder whose language library is missing, cut
// short, or sound in its structure but with a window or form that cannot be built: it shows
// its one built-in text and ends with status 0, having written nothing.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestLanguageStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        process.start(copy, {});
        QVERIFY(process.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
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
