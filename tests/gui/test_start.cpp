// The program's start: the real executable's start failures and command line, and the
// single-instance rule between two copies.

#include "app/pccartela_app.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {
const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}};

struct Run {
    int exitCode = -1;
    bool normalExit = false;
    QString out;
    QString err;
};

QProcessEnvironment programEnvironment(const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CARTELA_MESSAGES_TO_STDERR", "1");
    env.insert("XDG_RUNTIME_DIR", runtime);
    return env;
}

Run runProgram(const QString& program, const QStringList& args, const QString& runtime,
               const QString& folder = QDir::currentPath()) {
    QProcess process;
    process.setProcessEnvironment(programEnvironment(runtime));
    process.setWorkingDirectory(folder);
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.normalExit = process.exitStatus() == QProcess::NormalExit;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString uniqueName() { return QDir::tempPath() + "/cartela-test-" + QUuid::createUuid().toString(QUuid::Id128); }

QString privateRuntime(const QTemporaryDir& dir) {
    const QString path = dir.path() + "/run";
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

class TestStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tables store") << "no-tables" << "cartela: message 504 (error)";
        QTest::newRow("no code pages") << "no-relations" << "cartela: message 505 (error)";
        QTest::newRow("no language") << "no-language" << "cartela: message 506 (none)";
        QTest::newRow("no interface configuration") << "no-config" << "cartela: message 506 (error)";
        QTest::newRow("no code-page component") << "no-component" << "cartela: message 507 (error)";
    }

    void startFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const std::string relations = fixture.RelationsPath();
        const std::string tables = fixture.TablesPath();
        if (setup == "no-tables")
            fixture.WriteHive({{"Language", "ENG"}, {"XltRelations", relations}});
        else if (setup == "no-relations")
            fixture.WriteHive({{"Language", "ENG"}, {"XltTables", tables}});
        else if (setup == "no-language")
            fixture.WriteHive({{"XltTables", tables}, {"XltRelations", relations}});
        else if (setup == "no-config")
            QVERIFY(QFile::remove(fixture.Root() + "/install/cartela.ini"));
        else if (setup == "no-component")
            fixture.WriteInterfaceConfig("[Interfaces]\r\nPCConfigLayer=1\r\n");
        QTemporaryDir runtime;
        const Run run = runProgram(CARTELA_EXECUTABLE, {}, privateRuntime(runtime));
        QVERIFY2(run.normalExit, qPrintable(run.err));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.err.count("cartela: message"), 1);
    }

    void languageLibraryMissing() {
        QTemporaryDir dir;
        const QString copy = dir.path() + "/cartela";
        QVERIFY(QFile::copy(CARTELA_EXECUTABLE, copy));
        const Run run = runProgram(copy, {}, privateRuntime(dir), dir.path());
        QVERIFY(run.normalExit);
        QCOMPARE(run.exitCode, 0);
        // The one built-in text, and where the library was looked for.
        QCOMPARE(run.err.trimmed(), QString("cartela: message (error): Unable to load cartela.eng -- " + dir.path() +
                                            "/cartela.eng: no such file"));
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("a file name") << QStringList{"relations.ini"} << 2 << "" << "Usage: cartela";
        QTest::newRow("an unknown option") << QStringList{"--open"} << 2 << "" << "Usage: cartela";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "cartela 0." << "";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--version" << "";
    }

    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const Run run = runProgram(CARTELA_EXECUTABLE, args, privateRuntime(dir), dir.path());
        QVERIFY(run.normalExit);
        QCOMPARE(run.exitCode, status);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QVERIFY(!run.err.contains("cartela: message"));
    }

    void secondCopyEndsQuietly() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        QTemporaryDir dir;
        const QString runtime = privateRuntime(dir);
        QProcess first;
        first.setProcessEnvironment(programEnvironment(runtime));
        first.start(CARTELA_EXECUTABLE, {});
        QVERIFY(first.waitForStarted());
        // The first copy listens once its language library is loaded.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(runtime).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty(), 20000);
        QCOMPARE(first.state(), QProcess::Running);

        const Run second = runProgram(CARTELA_EXECUTABLE, {}, runtime);
        QVERIFY(second.normalExit);
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(!second.err.contains("cartela: message"), qPrintable(second.err));
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        QVERIFY2(!QString::fromLocal8Bit(first.readAllStandardError()).contains("cartela: message"),
                 "the first copy started without a message");
    }

    void secondStartRestoresMinimisedWindow() {
        const QString name = uniqueName();
        QWidget window;
        window.setWindowTitle("first copy");
        window.showMinimized();
        QTRY_VERIFY(window.isMinimized());
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        first.SetMainWindow(&window);
        QVERIFY(first.IsFirstInstance());
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);

        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        QTRY_COMPARE(front.count(), 1);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void secondStartRaisesModalDialog() {
        const QString name = uniqueName();
        QWidget window;
        window.show();
        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        first.SetMainWindow(&window);
        QVERIFY(first.IsFirstInstance());
        window.activateWindow();
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);

        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        QTRY_COMPARE(front.count(), 1);
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    }

    void secondStartWaitsForTheMainWindow() {
        const QString name = uniqueName();
        QWidget window;  // built, not yet shown: the first copy is still starting
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        first.SetMainWindow(&window);
        QVERIFY(first.IsFirstInstance());
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);

        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        QTest::qWait(300);
        QVERIFY(!window.isVisible());
        QCOMPARE(front.count(), 0);

        window.show();
        first.MainWindowShown();
        QCOMPARE(front.count(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    void liveChannelIsNeverTakenOver() {
        // A copy listening on the channel, whichever way the other's listen failed.
        const QString name = uniqueName();
        QLocalServer live;
        QVERIFY(live.listen(name));
        QSignalSpy called(&live, &QLocalServer::newConnection);
        PCCartelaApp late;
        late.SetInstanceServerName(name);
        QVERIFY(!late.TakeLeftOverChannel(name));
        QTRY_COMPARE(called.count(), 1);
        QVERIFY(live.isListening());
        // The channel still leads to the live copy.
        QLocalSocket caller;
        caller.connectToServer(name);
        QVERIFY(caller.waitForConnected(2000));
        QTRY_COMPARE(called.count(), 2);
    }

    void leftOverChannelIsTakenOver() {
        // What a copy that did not end cleanly leaves: the name exists, nobody answers.
        const QString name = uniqueName();
        {
            QFile stale(name);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        QVERIFY(first.IsFirstInstance());
        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        // Only the user may reach the channel.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(name) & others, QFile::Permissions());
    }
};

QTEST_MAIN(TestStart)
#include "test_start.moc"
