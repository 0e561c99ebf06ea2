// The real program with something other than a file at each path it reads at its start: a
// FIFO, a folder, a link to /dev/zero, a link to nothing. Each start ends or goes on without
// waiting, says which path holds what, and leaves every file as it was.

#include "tests/common/fixture_installation.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}};
constexpr int kWaitMs = 20000;

/// Every entry below `root` as lstat sees it, with the content of each regular file and the
/// target of each link; nothing else is opened, so a FIFO is looked at and never read.
std::map<QString, QString> snapshot(const QString& root) {
    std::map<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QString state = QString::number(st.st_mode, 8);
        if (S_ISREG(st.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                state += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        } else if (S_ISLNK(st.st_mode)) {
            state += " -> " + QFileInfo(path).symLinkTarget();
        }
        entries[path.mid(root.size())] = state;
    }
    return entries;
}

/// Puts a thing of `kind` at `path` in place of what is there.
bool plant(const QString& path, const QString& kind) {
    const QByteArray name = QFile::encodeName(path);
    QFile::remove(path);
    if (kind == "fifo")
        return ::mkfifo(name.constData(), 0644) == 0;
    if (kind == "folder")
        return QDir().mkdir(path);
    if (kind == "/dev/zero")
        return ::symlink("/dev/zero", name.constData()) == 0;
    return ::symlink(QFile::encodeName(path + ".gone").constData(), name.constData()) == 0;
}

} // namespace

class TestNonRegularFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void atEachPath_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("ends");
        const std::pair<const char*, const char*> kinds[] = {
            {"fifo", "a FIFO (named pipe), not a regular file"},
            {"folder", "a folder, not a regular file"},
            {"/dev/zero", "a character device, not a regular file"},
            {"link to nothing", "a symbolic link to a file that does not exist"}};
        // Where, the message, and whether the start ends there (a store that cannot be read
        // still lists the code pages, and the window comes up).
        const std::tuple<const char*, const char*, bool> places[] = {
            {"interface configuration", "cartela: message 506 (error)", true},
            {"relations file", "cartela: message 581 (error)", true},
            {"tables store", "cartela: message 582 (error)", false},
            {"store journal", "cartela: message 582 (error)", false},
            {"language library", "cartela: message (error): Unable to load cartela.eng", true},
            {"user hive", "cartela: message 504 (error)", true},
            {"machine hive", "cartela: message 504 (error)", true}};
        for (const auto& [place, message, ends] : places)
            for (const auto& [kind, reason] : kinds)
                QTest::addRow("%s, %s", place, kind)
                    << QString(place) << QString(kind) << QString(message) << QString(reason) << ends;
    }

    void atEachPath() {
        QFETCH(QString, place);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, ends);

        FixtureInstallation fixture;
        fixture.Install(kPages);
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QString program = CARTELA_EXECUTABLE;
        QString path;
        if (place == "interface configuration") {
            path = fixture.Root() + "/install/cartela.ini";
        } else if (place == "relations file") {
            path = QString::fromStdString(fixture.RelationsPath());
        } else if (place == "tables store") {
            path = QString::fromStdString(fixture.TablesPath());
        } else if (place == "store journal") {
            path = QString::fromStdString(fixture.TablesPath()) + "-journal";
        } else if (place == "language library") {
            // A copy of the program, so that its library can be something else.
            QVERIFY(QDir(fixture.Root()).mkpath("bin"));
            program = fixture.Root() + "/bin/cartela";
            QVERIFY(QFile::copy(CARTELA_EXECUTABLE, program));
            path = fixture.Root() + "/bin/cartela.eng";
        } else if (place == "user hive") {
            path = QString::fromStdString(fixture.HivePath());
        } else {
            QVERIFY(QFile::remove(QString::fromStdString(fixture.HivePath())));
            path = fixture.Root() + "/machine/tavex/registry.reg";
        }
        QVERIFY2(plant(path, kind), qPrintable(path));
        const auto before = snapshot(fixture.Root());

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("CARTELA_MESSAGES_TO_STDERR", "1");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_DATA_HOME", fixture.Root() + "/data");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(fixture.Root() + "/install");
        process.start(program, {});
        QVERIFY(process.waitForStarted());

        // The message comes without waiting on the file; a start that goes on is ended then.
        // The message's detail names the path and what is there.
        const QString detail = " -- " + path + ": " + reason + "\n";
        const auto told = [&](const QString& err) { return err.contains(message) && err.contains(detail); };
        QString err;
        QDeadlineTimer deadline(kWaitMs);
        while (!told(err) && process.state() == QProcess::Running && !deadline.hasExpired()) {
            process.waitForReadyRead(100);
            err += QString::fromLocal8Bit(process.readAllStandardError());
        }
        // A start that ends does so after its message: give it the rest of the time to exit.
        if (ends && process.state() == QProcess::Running)
            process.waitForFinished(static_cast<int>(std::max<qint64>(0, deadline.remainingTime())));
        const bool running = process.state() == QProcess::Running;
        if (running) {
            process.kill();
            process.waitForFinished();
        }
        err += QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(told(err), qPrintable("expected: " + message + detail + "got: " + err));
        QCOMPARE(err.count("cartela: message"), 1);
        if (ends) {
            QVERIFY2(!running, "the start neither ended nor went on in time");
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
        }
        QCOMPARE(snapshot(fixture.Root()), before);
    }
};

QTEST_GUILESS_MAIN(TestNonRegularFiles)
#include "test_non_regular_files.moc"
