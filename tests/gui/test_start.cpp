// The program's start: the real executable's start failures and command line, and the
// single-instance rule between two copies.

#include "app/instance_channel.h"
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
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstring>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

namespace {
// The code pages each installed fixture gets. The failure cases start from this same complete set
// and then spoil one thing.
const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}};

// What one finished run left behind. The defaults are also the answer for a run that did not
// finish, so callers check normalExit before they trust the exit code or the text.
struct Run {
    int exitCode = -1;
    bool normalExit = false;
    QString out;
    QString err;
};

// A snapshot of this process's environment at the moment of the call, with three values replaced.
// What a fixture has put into the environment reaches the program only when Install ran before
// this call.
QProcessEnvironment programEnvironment(const QString& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The tests recognise messages by the text "cartela: message" on standard error, so the
    // program must write them there.
    env.insert("CARTELA_MESSAGES_TO_STDERR", "1");
    env.insert("XDG_RUNTIME_DIR", runtime);
    return env;
}

// Runs the program to its end and blocks meanwhile, so it suits only starts that end by
// themselves. A copy that is meant to keep running needs its own QProcess, as in
// secondCopyEndsQuietly.
Run runProgram(const QString& program, const QStringList& args, const QString& runtime,
               const QString& folder = QDir::currentPath()) {
    QProcess process;
    process.setProcessEnvironment(programEnvironment(runtime));
    process.setWorkingDirectory(folder);
    process.start(program, args);
    Run run;
    // False after 30 seconds, and also when the program could not be started at all. Both give the
    // default Run, without the output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Collects the killed process before the QProcess goes out of scope, which would otherwise
        // be destroyed while still running.
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.normalExit = process.exitStatus() == QProcess::NormalExit;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// An absolute path, which QLocalServer takes as the socket file itself. It must stay short, as a
// Unix socket address holds about a hundred bytes: under /tmp this gives 18 characters plus 32 hex
// digits, 50 in all.
QString uniqueName() { return QDir::tempPath() + "/cartela-test-" + QUuid::createUuid().toString(QUuid::Id128); }

/// The uid of another user for the cases of a channel that is not ours; 0 when this process
/// cannot act as another user (it is not root) or there is none.
uid_t otherUser() {
    // Giving a file away and changing the process's user both need root. As 0 is root's own uid,
    // it can never be the "other" user and is free to mean "none".
    if (::geteuid() != 0)
        return 0;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 0;
}

/// A child process that listens on `name`, the socket file owned by `fileOwner` and the
/// listening process running as `listener`; it ends with 1 when any caller sent something,
/// 0 otherwise, after `waitMs`. Returns its pid once it listens, or -1.
pid_t startForeignServer(const QString& name, uid_t fileOwner, uid_t listener, int waitMs) {
    // The child writes one byte here once it listens. Without this handshake the caller could
    // connect before the socket exists.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    // Encoded before the fork, because the child must not allocate memory: another thread may have
    // held the allocator's lock when the process was copied.
    const QByteArray path = QFile::encodeName(name);
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(ready[1]);
        char byte = 0;
        // The parent's write end is closed by now, so a child that fails before listening closes
        // the last one and read returns 0 instead of blocking. A failed fork (pid -1) never gets
        // as far as the read.
        const bool listening = pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return listening ? pid : -1;
    }
    // The child: system calls only.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address was zeroed, so copying at most one byte less than the field holds leaves a
    // terminating zero.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The order matters. bind makes the file and chown gives it away while still root; the group
    // goes before the user, since after setuid there is no right left to change it; listen comes
    // last, because the system records the listener's identity for its callers at that call.
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chown(path.constData(), fileOwner, fileOwner) != 0 || ::setgid(listener) != 0 || ::setuid(listener) != 0 ||
        ::listen(server, 8) != 0)
        ::_exit(3);
    ::write(ready[1], "r", 1);
    // Becomes the exit status. The child leaves through _exit, so none of the exit handlers or
    // buffered output copied from the test program run a second time.
    int heard = 0;
    // Counts rounds, not measured time: 1500 gives 15 rounds of up to 100 ms each. A caller ends
    // its round's first poll early but still uses up a full step.
    for (int waited = 0; waited < waitMs; waited += 100) {
        pollfd wanted{server, POLLIN, 0};
        if (::poll(&wanted, 1, 100) <= 0)
            continue;
        // A connection alone does not count as hearing something. If the caller hangs up without
        // writing, poll reports the socket ready but read returns 0, and heard stays as it was.
        const int caller = ::accept(server, nullptr, nullptr);
        char buffer[16];
        pollfd data{caller, POLLIN, 0};
        if (caller >= 0 && ::poll(&data, 1, 500) > 0 && ::read(caller, buffer, sizeof buffer) > 0)
            heard = 1;
        ::close(caller);
    }
    ::_exit(heard);
}

/// The exit status of child `pid`; -1 when it did not end normally.
int childStatus(pid_t pid) {
    // waitpid blocks until the child ends, so a test that asks for the foreign server's status
    // also waits out the rest of its listening time.
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Makes a runtime folder inside `dir`, which must outlive the programs using it. The mode is set
// explicitly to 0700 because mkpath follows the umask, and a runtime folder has to belong to the
// user alone.
QString privateRuntime(const QTemporaryDir& dir) {
    const QString path = dir.path() + "/run";
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
} // namespace

// Tests at two levels. Some run the real executable in its own process and judge it by exit code,
// standard error and the socket files it makes. Others build two PCCartelaApp objects in this
// process, one for each copy, sharing a channel name made for that test. Qt Test calls a slot once
// for each row of the slot with the same name plus _data.
class TestStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `setup` picks a branch in startFailures and `message` is searched for in standard error. The
    // word in brackets is part of the check: it is all that tells the two 506 rows apart.
    void startFailures_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tables store") << "no-tables" << "cartela: message 504 (error)";
        QTest::newRow("no code pages") << "no-relations" << "cartela: message 505 (error)";
        QTest::newRow("no language") << "no-language" << "cartela: message 506 (none)";
        QTest::newRow("no interface configuration") << "no-config" << "cartela: message 506 (error)";
        QTest::newRow("no code-page component") << "no-component" << "cartela: message 507 (error)";
    }

    // Installs a complete fixture, then takes away one thing. A setup name that matches no branch
    // would leave the installation whole; the program would then keep running until runProgram
    // gives up, and the normalExit check would fail.
    void startFailures() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        // Kept so that the rewritten hive still points at the real folders, and the entry left out
        // is the one thing wrong.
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
        // A start that fails with a message still ends with status 0, so only the message shows
        // which failure it was.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // One failure, one message: the start must stop at the first problem and not go on to
        // report what follows from it.
        QCOMPARE(run.err.count("cartela: message"), 1);
    }

    // Runs a copy of the executable from a folder that holds no cartela.eng. The program's folder
    // and the working folder are the same here, so the expected path does not tell which of the
    // two is searched.
    void languageLibraryMissing() {
        QTemporaryDir dir;
        const QString copy = dir.path() + "/cartela";
        // QFile::copy carries the permissions over, so the copy can be executed.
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

    // No fixture is installed, so the program has to answer from its arguments alone. Status 2
    // marks a refused command line and 0 an answered question; neither may produce one of the
    // numbered messages.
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

    // Both copies get the same environment and runtime folder, so they meet on one channel. The
    // second must end with status 0 and no message, and the first must go on running.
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
        // Being called by the second copy must not end the first.
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        // Read after the process has ended, so this covers everything it wrote from start to
        // finish.
        QVERIFY2(!QString::fromLocal8Bit(first.readAllStandardError()).contains("cartela: message"),
                 "the first copy started without a message");
    }

    // Two installations of one user share a runtime folder, yet each gets its own channel, so both
    // copies keep running.
    void secondStartOfAnotherInstallationRuns() {
        QTemporaryDir dir;
        const QString runtime = privateRuntime(dir);
        FixtureInstallation one;
        one.Install(kPages);
        // Must be taken before the other fixture is installed, as programEnvironment copies what
        // is set at the time. The comparison further down fails if both copies were given the same
        // settings folder.
        const QProcessEnvironment firstEnvironment = programEnvironment(runtime);
        // Its own settings folders: another XDG_CONFIG_HOME, the same user and runtime folder.
        FixtureInstallation other;
        other.Install(kPages);
        const QProcessEnvironment secondEnvironment = programEnvironment(runtime);
        QVERIFY(firstEnvironment.value("XDG_CONFIG_HOME") != secondEnvironment.value("XDG_CONFIG_HOME"));

        QProcess first;
        QProcess second;
        // A failed check returns from the slot at once, so the copies are stopped from a guard. It
        // is declared after the processes, the fixtures and the runtime folder, and so runs before
        // any of them is destroyed.
        const auto stop = qScopeGuard([&] {
            for (QProcess* copy : {&first, &second}) {
                copy->terminate();
                copy->waitForFinished(10000);
            }
        });
        // QDir::System is the filter that lists sockets; plain files and folders do not count. The
        // number goes from 1 to 2 when the second copy opens a channel of its own instead of
        // calling the first.
        const auto sockets = [&] { return QDir(runtime).entryList(QDir::System | QDir::NoDotAndDotDot).size(); };
        first.setProcessEnvironment(firstEnvironment);
        first.setWorkingDirectory(one.Root() + "/install");
        first.start(CARTELA_EXECUTABLE, {});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(sockets(), 1, 20000);
        second.setProcessEnvironment(secondEnvironment);
        second.setWorkingDirectory(other.Root() + "/install");
        second.start(CARTELA_EXECUTABLE, {});
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(sockets(), 2, 20000);
        // Gives a copy that would end shortly after opening its channel time to do so, before both
        // are checked to be running.
        QTest::qWait(500);
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY2(!QString::fromLocal8Bit(second.readAllStandardError()).contains("cartela: message"),
                 "the second installation's copy started without a message");
    }

    // `user` and `machine` are appended to the temporary folder's path, and `same` tells whether
    // the key must equal that of home and machine. "home/" and "link" both lead to home and must
    // give its key; swapping the two folders must not, so their order counts.
    void installationKey_data() {
        QTest::addColumn<QString>("user");     // spelled under the temporary folder
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("same");        // as home/ with machine/
        QTest::newRow("the same folders") << "home" << "machine" << true;
        QTest::newRow("a trailing slash") << "home/" << "machine" << true;
        QTest::newRow("a dot and a dot-dot") << "./home/../home" << "machine/." << true;
        QTest::newRow("a link to the folder") << "link" << "machine" << true;
        // The folder "missing" is never made, so the file system cannot resolve this path. The
        // ".." has to be worked out from the text.
        QTest::newRow("not made yet, spelled twice") << "missing/../home" << "machine" << true;
        QTest::newRow("another user folder") << "other" << "machine" << false;
        QTest::newRow("another machine folder") << "home" << "other" << false;
        QTest::newRow("the two swapped") << "machine" << "home" << false;
    }

    void installationKey() {
        QFETCH(QString, user);
        QFETCH(QString, machine);
        QFETCH(bool, same);
        QTemporaryDir dir;
        for (const char* folder : {"home", "machine", "other"})
            QVERIFY(QDir(dir.path()).mkdir(folder));
        QVERIFY(QFile::link(dir.path() + "/home", dir.path() + "/link"));
        const QString key = instance_channel::InstallationKey(dir.path() + "/home", dir.path() + "/machine");
        // The key has a fixed length of 16 characters, however long the two paths are.
        QCOMPARE(key.size(), 16);
        QCOMPARE(instance_channel::InstallationKey(dir.path() + "/" + user, dir.path() + "/" + machine) == key, same);
    }

    // The first object must call IsFirstInstance before the second, since that call opens the
    // channel. Both live in one thread, so the checks on the first wait with the QTRY macros,
    // which run the event loop it receives the call in.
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
        // Attached before the second start, so that its call cannot be missed.
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);

        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        QTRY_COMPARE(front.count(), 1);
        // The window must be restored, not just made active while still minimised.
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // With a modal dialog open, the main window takes no input, so a second start has to bring the
    // dialog to the front instead.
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
        // Asks for the main window to be active first; otherwise the dialog's own show could
        // already satisfy the last check.
        window.activateWindow();
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);

        PCCartelaApp second;
        second.SetInstanceServerName(name);
        QVERIFY(!second.IsFirstInstance());
        QTRY_COMPARE(front.count(), 1);
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    }

    // A call that arrives before the window is shown is remembered and answered by
    // MainWindowShown.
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
        // That nothing happens can only be checked after waiting: the event loop runs for 300 ms,
        // so the call has time to arrive.
        QTest::qWait(300);
        QVERIFY(!window.isVisible());
        QCOMPARE(front.count(), 0);

        window.show();
        // Must follow show(). The signal is sent within this call, which is why the count is
        // compared at once and not waited for.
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
        // Called directly, without a failed listen before it, so the method itself must find out
        // that somebody answers. It does so by connecting, which is the one call counted next.
        QVERIFY(!late.TakeLeftOverChannel(name));
        QTRY_COMPARE(called.count(), 1);
        QVERIFY(live.isListening());
        // The channel still leads to the live copy.
        QLocalSocket caller;
        // isListening would stay true even if the socket file had been replaced, as it speaks only
        // of the server object. A new connection by name, raising the count to 2, proves that the
        // name still leads there.
        caller.connectToServer(name);
        QVERIFY(caller.waitForConnected(2000));
        QTRY_COMPARE(called.count(), 2);
    }

    void leftOverChannelIsTakenOver() {
        // What a copy that did not end cleanly leaves: the name exists, nobody answers.
        const QString name = uniqueName();
        {
            // An ordinary empty file is enough: the name is taken, so listening on it fails, and
            // no connection to it can succeed.
            QFile stale(name);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        QVERIFY(first.IsFirstInstance());
        PCCartelaApp second;
        second.SetInstanceServerName(name);
        // Shows that the channel taken over really works, as a second copy finds the first on it.
        QVERIFY(!second.IsFirstInstance());
        // Only the user may reach the channel.
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // Keeps only the read and write bits of group and others: mode 0700 leaves nothing, while
        // 0755 would leave two read bits and fail.
        QCOMPARE(QFile::permissions(name) & others, QFile::Permissions());
    }

    // `folder` says what stands at the program's usual folder name before the start. `channel`
    // says where the socket must then appear: "named" is that folder itself, "private" a new one
    // with a random ending, "none" nowhere.
    void fallbackFolderIsTheUsersOwn_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("channel");  // where the program listens
        QTest::newRow("missing: made with mode 0700") << "missing" << "named";
        QTest::newRow("another user's") << "other" << "private";
        QTest::newRow("others may write") << "open" << "private";
        QTest::newRow("a link to a folder of the user") << "link" << "private";
        QTest::newRow("nothing can be made in the temporary folder") << "no temporary folder" << "none";
    }

    void fallbackFolderIsTheUsersOwn() {
        // Without XDG_RUNTIME_DIR, and the runtime folder that Qt would make in its place
        // another user's, the program needs a folder of its own in the temporary folder. A
        // folder of that name that is not the user's never stops it: it listens in a folder
        // whose name no one knows in advance, or, with none to be had, runs without the rule.
        QFETCH(QString, folder);
        QFETCH(QString, channel);
        const uid_t other = otherUser();
        if (other == 0)
            QSKIP("needs root, to make files of another user");
        FixtureInstallation fixture;
        fixture.Install(kPages);
        QTemporaryDir temporary;
        const QByteArray tmp = QFile::encodeName(temporary.path());
        // This is the name Qt falls back to when XDG_RUNTIME_DIR is missing. Owned by another
        // user, it is no use to Qt, and the program is left to its own folder.
        const QString runtime = temporary.path() + "/runtime-" + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QVERIFY(QDir().mkdir(runtime));
        QCOMPARE(::chown(QFile::encodeName(runtime).constData(), other, other), 0);
        // The test runs as root here, so the prefix is "Cartela-0". The private folders are found
        // by "Cartela-0-*", which does not match the plain name.
        const QString prefix = "Cartela-" + QString::number(::geteuid());
        const QString own = temporary.path() + "/" + prefix;
        const QByteArray ownName = QFile::encodeName(own);
        if (folder == "other") {
            QCOMPARE(::mkdir(ownName.constData(), 0700), 0);
            QCOMPARE(::chown(ownName.constData(), other, other), 0);
        } else if (folder == "open") {
            QCOMPARE(::mkdir(ownName.constData(), 0700), 0);
            // A separate chmod, because the umask would cut the write bits from the mode given to
            // mkdir.
            QCOMPARE(::chmod(ownName.constData(), 0777), 0);
        } else if (folder == "link") {
            QVERIFY(QDir().mkdir(temporary.path() + "/elsewhere"));
            // The target belongs to the user and has mode 0700, so the link itself is the one
            // reason left to refuse it.
            QCOMPARE(::chmod((tmp + "/elsewhere").constData(), 0700), 0);
            QCOMPARE(::symlink((tmp + "/elsewhere").constData(), ownName.constData()), 0);
        }

        // A temporary folder where nothing can be made, not even by root.
        const QString sealed = temporary.path() + "/sealed";
        if (folder == "no temporary folder") {
            // Permission bits do not hold root back, so the folder is made immutable. Creating
            // anything in it then fails with "Operation not permitted".
            QVERIFY(QDir().mkdir(sealed));
            if (!SetImmutable(QFile::encodeName(sealed).toStdString(), true))
                QSKIP("the file system cannot make a folder immutable here");
        }
        // Runs before `temporary` is destroyed, which could not remove an immutable folder.
        const auto unseal = qScopeGuard([&] { SetImmutable(QFile::encodeName(sealed).toStdString(), false); });
        QProcessEnvironment env = programEnvironment(QString());
        // The helper has inserted the variable, and the test's own environment may hold one too.
        // It must be absent, not just empty.
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", folder == "no temporary folder" ? sealed : temporary.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(CARTELA_EXECUTABLE, {});
        QVERIFY(program.waitForStarted());
        const auto withSocket = [](const QString& path) {
            return !QDir(path).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty();
        };
        QString listening;
        if (channel == "named") {
            listening = own;
        } else if (channel == "private") {
            // A folder of the user's alone, with a name made at random.
            const auto found = [&] {
                // Exactly one match is accepted. With none yet, or with more than one, the result
                // is empty and the waiting goes on.
                const QStringList made = QDir(temporary.path()).entryList({prefix + "-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
                return made.size() == 1 ? temporary.path() + "/" + made.front() : QString();
            };
            QTRY_VERIFY_WITH_TIMEOUT(!found().isEmpty() && withSocket(found()), 20000);
            listening = found();
        }
        if (!listening.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(withSocket(listening), 20000);
            struct stat st {};
            // lstat does not follow links, so a link to a suitable folder would fail the next
            // check.
            QCOMPARE(::lstat(QFile::encodeName(listening).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, ::geteuid());
            QCOMPARE(st.st_mode & 0777, mode_t(0700));
            // A second copy finds the first there, and ends quietly.
            QProcess second;
            second.setProcessEnvironment(env);
            second.start(CARTELA_EXECUTABLE, {});
            QVERIFY(second.waitForFinished(20000));
            QCOMPARE(second.exitCode(), 0);
            QVERIFY2(!second.readAllStandardError().contains("cartela: message"), "the second copy said something");
        } else {
            // Runs without the rule, and says so once.
            QString said;
            // Each read empties the process's buffer, so the pieces are added up; a message split
            // over two reads is still recognised.
            QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(program.readAllStandardError())).contains("cartela: message 583 (none)"), 20000);
            QTest::qWait(200);
            said += QString::fromLocal8Bit(program.readAllStandardError());
            QCOMPARE(said.count("cartela: message"), 1);
            const QString named = sealed + "/" + prefix;
            // Both attempts are reported in order: first the fixed name, then the pattern for a
            // random one, each with its own reason.
            QVERIFY2(said.contains(" -- " + named + ": Operation not permitted; " + named + "-XXXXXX: Operation not permitted"),
                     qPrintable(said));
        }
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(10000));
        // Holds only what was not read before. In the "none" case message 583 has been taken out
        // already, so any message found here is a further one.
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(!err.contains("cartela: message"), qPrintable(err));
        // Nothing was made in or through a folder that is not the user's own.
        if (folder != "missing")
            QVERIFY(QDir(own).entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty());
        // In rows without the link this folder does not exist and the list is empty in any case;
        // the check counts for the "link" row.
        QVERIFY(QDir(temporary.path() + "/elsewhere").entryList(QDir::System | QDir::NoDotAndDotDot).isEmpty());
    }

    // The owner of the socket file and the user of the listening process vary separately, so each
    // must be enough by itself to keep the program from speaking.
    void anotherUsersServerIsNotSpokenTo_data() {
        QTest::addColumn<bool>("fileOfOther");
        QTest::addColumn<bool>("listenerOther");
        QTest::newRow("socket file of another user") << true << false;
        QTest::newRow("listening process of another user") << false << true;
        QTest::newRow("both") << true << true;
    }

    void anotherUsersServerIsNotSpokenTo() {
        QFETCH(bool, fileOfOther);
        QFETCH(bool, listenerOther);
        const uid_t other = otherUser();
        if (other == 0)
            QSKIP("needs root, to listen as another user");
        const QString name = uniqueName();
        // The server listens for about 1.5 seconds, which must cover the whole of IsFirstInstance
        // below.
        const pid_t server = startForeignServer(name, fileOfOther ? other : ::geteuid(), listenerOther ? other : ::geteuid(), 1500);
        QVERIFY(server > 0);

        // Nothing is sent to it: the start takes the channel as one that nobody answers on.
        PCCartelaApp starting;
        starting.SetInstanceServerName(name);
        QVERIFY(starting.IsFirstInstance());
        // Waits for the server to end. Status 0 means that no caller sent it a single byte, though
        // one may have connected.
        QCOMPARE(childStatus(server), 0);
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(name).constData(), &st), 0);
        // The name now belongs to a socket of this user, so the foreign one was replaced and not
        // merely ignored.
        QCOMPARE(st.st_uid, ::geteuid());
    }

    void anotherUsersCallIsNotHeard() {
        const uid_t other = otherUser();
        if (other == 0)
            QSKIP("needs root, to call as another user");
        QTemporaryDir dir;
        // Others may pass through the folder but not list it. Without that right the other user
        // could not reach the socket, and the test would prove nothing.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
        const QString name = dir.path() + "/channel";
        QWidget window;
        window.show();
        PCCartelaApp first;
        first.SetInstanceServerName(name);
        first.SetMainWindow(&window);
        QVERIFY(first.IsFirstInstance());
        QSignalSpy front(&first, &PCCartelaApp::BroughtToFront);
        // Reachable by anyone, as a channel in a shared folder would be.
        QVERIFY(QFile::setPermissions(name, QFile::Permissions(0x7777)));

        const QByteArray path = QFile::encodeName(name);
        const pid_t caller = ::fork();
        if (caller == 0) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // The change of user comes before connect, since the system records the caller's
            // identity at that moment. The group goes first, while the process is still root.
            const bool sent = ::setgid(other) == 0 && ::setuid(other) == 0 && fd >= 0 &&
                              ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                              ::write(fd, "front\n", 6) == 6;
            ::_exit(sent ? 0 : 3);
        }
        QCOMPARE(childStatus(caller), 0);  // it did reach the channel and say its word
        // The call has so far waited in the system's queue, as childStatus runs no event loop. Now
        // the first copy gets to see it and must turn it away.
        QTest::qWait(500);
        QCOMPARE(front.count(), 0);

        // The user's own second start is still heard.
        PCCartelaApp second;
        second.SetInstanceServerName(name);
        // Also shows that the zero above did not come from a channel that had stopped listening.
        QVERIFY(!second.IsFirstInstance());
        QTRY_COMPARE(front.count(), 1);
    }
};

// Builds the QApplication that the window tests need. The moc include after it is required because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestStart)
#include "test_start.moc"
