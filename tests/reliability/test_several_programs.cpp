// Several programs on one installation at once: each read-change-write holds the
// installation lock, so no creation is lost or doubled and a save after another program's
// deletion lands in its own code page's pair.

#include "document/new_code_page_logic.h"
#include "document/standard_code_page.h"
#include "platform/string_table.h"
#include "installation/relations_access.h"
#include "installation/installation_lock.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"
#include "tests/reliability/installation_state.h"

#include "ibind/tables_store.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs real processes against one fixture installation and then compares the relations file, the
// stored pairs and the reported messages with what the order of events allows. Child programs
// report that they are ready and are given the path of a "go" file; the test creates that file
// once they have started, so that their work overlaps with the test's own document or with runs of
// cartela-tool. Other tests hold the installation lock, put something else at its path or try to
// take it as another user, and check that changes are refused or go through accordingly. Results
// are read back from disk, not taken from the programs' word alone.
const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37},
                                             {"Beta (273)", "CP273", 273},
                                             {"Gamma (500)", "CP500", 500},
                                             {"Delta (277)", "CP277", 277}};

/// A child started on the fixture installation (it inherits the settings folders and the
/// current directory), up to its "ready" line.
std::unique_ptr<QProcess> startChild(const QStringList& arguments) {
    // The unique_ptr matters on the early returns below: destroying a QProcess kills a program
    // that is still running, so a child that started but did not report correctly is not left
    // behind on the fixture.
    auto child = std::make_unique<QProcess>();
    // The child's errors go straight to this test's own error output, which leaves only its
    // standard output to be read here. An error line can therefore not be taken for "ready" or end
    // up in what finishChild returns.
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(CARTELA_INSTALLATION_CHILD, arguments);
    if (!child->waitForStarted(10000))
        return nullptr;
    // Output may arrive in pieces, so this waits until a whole line is buffered. The 20 seconds
    // apply to each wait for more data, and a child that exits without finishing a line makes the
    // wait fail and gives nullptr.
    while (!child->canReadLine())
        if (!child->waitForReadyRead(20000))
            return nullptr;
    // Only this first line is consumed. Whatever the child prints later stays in the buffer for
    // finishChild.
    if (child->readLine().trimmed() != "ready")
        return nullptr;
    return child;
}

/// What the child printed after "ready" and how it ended.
QString finishChild(QProcess& child, int& exitCode) {
    // A child that hangs is killed after a minute, so one stuck on the lock fails its test instead
    // of stalling the run. The second wait lets the killed process be collected before the
    // QProcess is destroyed.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        exitCode = -1;
        return "timed out";
    }
    // A crash has no meaningful exit code, so it is reported as -1 like a timeout. Callers can
    // then compare with 0 or 1 and have both cases fail.
    exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromLocal8Bit(child.readAll()).trimmed();
}

// Creates the empty file at `path`, which the tests use as the common starting signal. It has to
// return void because QVERIFY leaves the function with a plain return; a failure here is recorded
// against the running test.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

/// Puts `kind` at `path`: a folder, a link to a file, a link to nothing or a FIFO.
bool placeNonFile(const std::string& kind, const std::string& path, const std::string& linkTarget) {
    if (kind == "folder")
        return ::mkdir(path.c_str(), 0755) == 0;
    if (kind == "fifo")
        return ::mkfifo(path.c_str(), 0644) == 0;
    // Only this kind needs a target. It gets known content first, so that a test can later tell
    // whether something wrote through the link; "link to nothing" goes straight to the symlink
    // below, with its target left absent.
    if (kind == "link to a file") {
        QFile target(QString::fromStdString(linkTarget));
        if (!target.open(QIODevice::WriteOnly) || target.write("kept\n") != 5)
            return false;
        // Closing flushes the five bytes to disk before anything can follow the link.
        target.close();
    }
    return ::symlink(linkTarget.c_str(), path.c_str()) == 0;
}

/// The uid of a user other than this process's for the cases of a reader who may not write;
/// 0 when this process cannot act as another user.
uid_t otherUser() {
    // Only root can switch to another uid. Returning 0 for "not possible" is unambiguous because 0
    // is root itself, which is not a user of limited rights.
    if (::geteuid() != 0)
        return 0;
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 0;
}

/// A child running as `user` that opens `lockPath` for reading and takes `operation` on it
/// without waiting. It writes one byte once it has tried ('n' not opened, 'h' held, 'b' busy)
/// and holds what it got until `release` is closed. Returns its pid, or -1.
pid_t startReadOnlyLockHolder(const std::string& lockPath, uid_t user, int operation, int release[2], char& result) {
    // Two pipes tie the processes together: `report` carries the one byte from child to parent,
    // and `release` carries nothing but its closing, which ends the child's wait.
    int report[2];
    if (::pipe(report) != 0 || ::pipe(release) != 0)
        return -1;
    // Each side closes the pipe ends it does not use. If the child kept its copy of release[1],
    // its read would not see the end of the pipe when the parent closes its own; if the parent
    // kept report[1], its read would hang when the child exits without reporting.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // System calls only.
        ::close(report[0]);
        ::close(release[1]);
        // The order is fixed: supplementary groups and the group id are dropped while the process
        // is still root, since after setuid it would no longer have the right to change them.
        // Left-over root groups could open files that the plain user cannot.
        const passwd* account = ::getpwuid(user);
        if (!account || ::setgroups(0, nullptr) != 0 || ::setgid(account->pw_gid) != 0 || ::setuid(user) != 0)
            ::_exit(3);
        // The file is opened without O_CREAT, so a missing lock file also counts as 'n'. flock
        // accepts an exclusive lock on a read-only descriptor, which is why being able to open the
        // file for reading would already be enough to hold others off.
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        const char said = fd < 0 ? 'n' : ::flock(fd, operation | LOCK_NB) == 0 ? 'h' : 'b';
        if (::write(report[1], &said, 1) != 1)
            ::_exit(4);
        // Blocks until the parent closes its end of `release`. The descriptor and any lock on it
        // stay held up to then, and exiting gives them up.
        char byte = 0;
        (void)::read(release[0], &byte, 1);
        ::_exit(0);
    }
    ::close(report[1]);
    ::close(release[0]);
    // A child that exits early, with 3 or 4, closes its end without writing; the read then returns
    // 0 rather than 1 and the caller gets -1 instead of an unset result.
    const bool told = pid > 0 && ::read(report[0], &result, 1) == 1;
    ::close(report[0]);
    return told ? pid : -1;
}

// Waits for a forked child and gives its exit code, or -1 if it was ended by a signal or could not
// be waited for. The wait also collects the process, so it can be called once per pid.
int childStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The tests share no installation: each builds its own FixtureInstallation. What they do share is
// process-wide, namely the string loader set at the start and the busy timeout of TablesStore, so
// a test that shortens the timeout sets it back to kBusyTimeoutMs.
class TestSeveralPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The documents made inside this process get their texts from this loader, for example "string
    // 7" for id 7. The tests can therefore compare message ids and do not depend on the wording of
    // a language library.
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    // The second creator is either another child, which makes its 15 code pages in one process, or
    // cartela-tool, started anew for each code page. The tool's case also covers a program that
    // reads the list afresh every time.
    void creationsAtTheSameMomentAllLand_data() {
        QTest::addColumn<bool>("secondIsTheTool");
        QTest::newRow("two programs on the core") << false;
        QTest::newRow("a program on the core and cartela-tool") << true;
    }

    // Checks numbering, names, repositories and table contents after 30 creations by two sides. A
    // lost update would show as a missing name or a gap, a doubled one as a repeated header, key
    // or repository.
    void creationsAtTheSameMomentAllLand() {
        QFETCH(bool, secondIsTheTool);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const QString go = fixture.Root() + "/go";
        constexpr int kEach = 15;
        // Both children get the same "go" path and are ready before it is created. This keeps
        // their start-up times from spreading the creations so far apart that they no longer meet.
        auto first = startChild({"create", "First", QString::number(kEach), go});
        auto second = secondIsTheTool ? nullptr : startChild({"create", "Second", QString::number(kEach), go});
        QVERIFY(first && (second || secondIsTheTool));
        touch(go);
        if (secondIsTheTool) {
            // One run of the tool per creation, while the other program makes its own.
            for (int i = 1; i <= kEach; ++i) {
                // The tool's runs follow one another, so they compete with the first child and not
                // among themselves. Its exit code is checked at once, which ties a refusal to the
                // creation that met it.
                QProcess tool;
                tool.start(CARTELA_TOOL, {"new", "Second" + QString::number(i), "--copy-of", "Alpha (37)", "--number", "37"});
                QVERIFY(tool.waitForFinished(60000));
                QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                         qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
            }
        }
        int firstExit = 0;
        int secondExit = 0;
        const QString firstSaid = finishChild(*first, firstExit);
        const QString secondSaid = second ? finishChild(*second, secondExit) : QString();
        QVERIFY2(firstExit == 0, qPrintable(firstSaid));
        QVERIFY2(secondExit == 0, qPrintable(secondSaid));

        // 30 more code pages, numbered without gaps, each header and key once.
        const int total = static_cast<int>(kPages.size()) + 2 * kEach;
        // The file is searched as plain text because a parsed list could hide a header or key that
        // occurs twice. With 4 + 2 * 15 = 34 code pages, numbers 1 to 34 must occur once, and the
        // extra round for 35 shows that the numbering stops there.
        const QString text = QString::fromStdString(fixture.ReadRelations());
        for (int n = 1; n <= total + 1; ++n) {
            const int headers = static_cast<int>(text.count(QRegularExpression(
                QString("^\\[CodePage\\.%1\\]\\r?$").arg(n), QRegularExpression::MultilineOption)));
            // The anchor at the start of the line keeps the numbers apart: the pattern for 1
            // matches "1=" but not "11=" or "21=".
            const int keys = static_cast<int>(text.count(QRegularExpression(
                QString("^%1=").arg(n), QRegularExpression::MultilineOption)));
            QCOMPARE(headers, n <= total ? 1 : 0);
            QCOMPARE(keys, n <= total ? 1 : 0);
        }
        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        QCOMPARE(static_cast<int>(state.pages.size()), total);
        std::set<std::string> names;
        std::set<std::string> repositories;
        // The new code pages are copies of "Alpha (37)", the first fixture page, whose tables are
        // MakePair(1). Those numbered above 4 must therefore carry this digest, whichever program
        // made them.
        const std::string basePair = PairDigest(FixtureInstallation::MakePair(1));
        for (const PageState& page : state.pages) {
            names.insert(page.displayName);
            repositories.insert(page.repository);
            QVERIFY2(page.pairDigest, page.displayName.c_str());
            if (page.number > static_cast<int>(kPages.size()))
                QCOMPARE(*page.pairDigest, basePair);
        }
        for (int i = 1; i <= kEach; ++i) {
            QVERIFY(names.count("First" + std::to_string(i) + " (37)"));
            QVERIFY(names.count("Second" + std::to_string(i) + " (37)"));
        }
        // Sets drop duplicates, so a size of 34 means that no two code pages share a name or, on
        // the next line, a repository. Two pages on one repository would overwrite each other's
        // tables.
        QCOMPARE(static_cast<int>(names.size()), total);
        QCOMPARE(static_cast<int>(repositories.size()), total);
        // The fixture gives the page at index i the tables MakePair(i + 1), so "Gamma (500)" at
        // index 2 has MakePair(3). The original four must still have theirs after all the
        // creations.
        for (int i = 0; i < static_cast<int>(kPages.size()); ++i)
            QCOMPARE(fixture.StoredPair(kPages[i].repository), std::optional<QByteArray>(FixtureInstallation::MakePair(i + 1)));
    }

    // The lock file follows the write permission of its folder: the owner can always read and
    // write it, and group or others get both rights only where they may write to the folder. So
    // 0755 gives 0600, and 0775 gives 0660.
    void lockFileIsOpenToThoseWhoMayChange_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("lockMode");
        QTest::newRow("the owner's alone") << 0700 << 0600;
        QTest::newRow("readable by all") << 0755 << 0600;
        QTest::newRow("writable by the group") << 0775 << 0660;
        QTest::newRow("writable by the group, read by others") << 0770 << 0660;
        QTest::newRow("writable by all") << 0777 << 0666;
    }

    void lockFileIsOpenToThoseWhoMayChange() {
        // Whoever may change the installation may lock it, whatever the umask of the program
        // that made the lock file, and no one who may only read it can open it to hold it.
        QFETCH(int, folderMode);
        QFETCH(int, lockMode);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        // The mode is set on the folder that holds the lock file, found by cutting the path at its
        // last slash, and before the first change is made, since that is when the lock file's mode
        // is decided.
        QCOMPARE(::chmod(lockPath.substr(0, lockPath.rfind('/')).c_str(), static_cast<mode_t>(folderMode)), 0);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0, 0xAB);
        // With this umask a plain creation with mode 0666 would end up as 0600, so the rows that
        // expect 0660 or 0666 pass only if the mode is set regardless of the umask. The old value
        // is put back before the check, because a failing QVERIFY returns at once and would leave
        // the umask changed for later tests.
        const mode_t umask = ::umask(0077);
        const bool saved = document->SaveTables();
        ::umask(umask);
        QVERIFY(saved);
        struct stat lock {};
        QCOMPARE(::lstat(lockPath.c_str(), &lock), 0);
        QVERIFY(S_ISREG(lock.st_mode));
        // The mask keeps the permission bits and drops the file type, which st_mode holds in the
        // same number.
        QCOMPARE(static_cast<int>(lock.st_mode & 07777), lockMode);
    }

    // Several runs of the tool create the same name at once: the name is checked again under
    // the installation lock, so one of them creates it and the others are told it is taken.
    void sameNameAtTheSameMomentIsCreatedOnce() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        constexpr int kRounds = 5;
        constexpr int kRuns = 6;
        for (int round = 1; round <= kRounds; ++round) {
            const QString name = QString("Dup%1").arg(round);
            std::vector<std::unique_ptr<QProcess>> runs;
            // The six runs are started without waiting in between, so several can find the name
            // free when they first look. Five rounds with a new name each give the overlap more
            // chances to occur.
            for (int i = 0; i < kRuns; ++i) {
                runs.push_back(std::make_unique<QProcess>());
                runs.back()->start(CARTELA_TOOL, {"new", name, "--copy-of", "Alpha (37)", "--number", "37"});
            }
            int created = 0;
            for (auto& run : runs) {
                QVERIFY(run->waitForFinished(60000));
                QCOMPARE(run->exitStatus(), QProcess::NormalExit);
                const QString said = QString::fromLocal8Bit(run->readAllStandardError());
                if (run->exitCode() == 0) {
                    ++created;
                    QCOMPARE(said, QString());
                } else {
                    // Losing the race must look like an ordinary refusal, with exit code 2 and the
                    // message about the name, and not like a crash or a lock error.
                    QCOMPARE(run->exitCode(), 2);
                    QVERIFY2(said.contains("A code page with this name already exists"), qPrintable(said));
                }
            }
            QCOMPARE(created, 1);
            const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
            QVERIFY2(state.error.empty(), state.error.c_str());
            // Each round adds one code page whatever the number of runs: after round 5 there are 4
            // + 5 = 9.
            QCOMPARE(static_cast<int>(state.pages.size()), static_cast<int>(kPages.size()) + round);
            QCOMPARE(static_cast<int>(std::count_if(state.pages.begin(), state.pages.end(), [&](const PageState& page) {
                         return page.displayName == name.toStdString() + " (37)";
                     })),
                     1);
        }
    }

    // An editor whose list predates another program's creation of the name: its own
    // creation of that name is refused, and the other program's code page is the only one.
    void nameTakenSinceTheEditorReadItsList() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The snapshot is taken once, before the tool creates anything, and is kept for all three
        // attempts. Its rules therefore still consider each name free, and only the check made at
        // the creation itself can refuse it.
        const NewCodePageLogic rules(NewCodePageLogic::SnapshotOf(*document));
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const QString name = QString("Taken%1").arg(attempt);
            QProcess tool;
            tool.start(CARTELA_TOOL, {"new", name, "--copy-of", "Beta (273)", "--number", "37"});
            QVERIFY(tool.waitForFinished(60000));
            QCOMPARE(tool.exitCode(), 0);
            const std::string before = fixture.ReadRelations();
            messages.Clear();
            // Starts as true so that the later check proves the callback ran and was refused. Had
            // it started as false, a callback that was not reached would look the same as a
            // refusal.
            bool created = true;
            QVERIFY(rules.Create({"Alpha (37)", name.toStdString(), 819, 37},
                                 [&](NewCodePageRequest request) { created = CreateRequestedCodePage(*document, request); }));
            QVERIFY(!created);
            QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_NAME_IN_USE});
            QCOMPARE(fixture.ReadRelations(), before);
            // The refused creation still leaves the document with the current list: the count
            // includes the code pages the tool has made so far, so it is 7 after the third
            // attempt.
            QCOMPARE(document->CodePageCount(), static_cast<int>(kPages.size()) + attempt);
        }
    }

    // The tool's creations from a standard definition while another program creates: each
    // run succeeds by its own result and keeps the definition as the code page's reference.
    void standardCreationsWhileAnotherProgramCreates() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const QString go = fixture.Root() + "/go";
        // The runs of the tool start together while the other program creates, so that each
        // finds the list changed between its start and its turn at the lock.
        constexpr int kEach = 8;
        // The other program makes five times as many code pages as there are runs of the tool, so
        // that it is still creating while the eight runs wait for their turn.
        constexpr int kOthers = 40;
        auto other = startChild({"create", "Other", QString::number(kOthers), go});
        QVERIFY(other);
        touch(go);
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 1; i <= kEach; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(CARTELA_TOOL, {"new", "Std" + QString::number(i), "--standard", "ibm-37-s390"});
        }
        for (auto& run : runs) {
            QVERIFY(run->waitForFinished(60000));
            QVERIFY2(run->exitStatus() == QProcess::NormalExit && run->exitCode() == 0,
                     qPrintable(QString::fromLocal8Bit(run->readAllStandardError())));
        }
        int otherExit = 0;
        const QString otherSaid = finishChild(*other, otherExit);
        QVERIFY2(otherExit == 0, qPrintable(otherSaid));

        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        QCOMPARE(static_cast<int>(state.pages.size()), static_cast<int>(kPages.size()) + kEach + kOthers);
        int standards = 0;
        for (const PageState& page : state.pages) {
            // rfind with position 0 only looks at the start of the name, so this tests for the
            // prefix "Std". The expected total above is 4 + 8 + 40 = 52, of which the eight with
            // this prefix must have a reference.
            const bool standard = page.displayName.rfind("Std", 0) == 0;
            standards += standard ? 1 : 0;
            // A missing "Reference" reads as the empty default. The comparison therefore also
            // fails if the reference of a standard creation lands in the section of a code page
            // the other program made, as could happen with a number that had gone stale.
            const std::string reference = relations::ReadValue(fixture.RelationsPath().c_str(),
                                                               relations::CodePageSection(page.number), "Reference", "");
            QCOMPARE(QString::fromStdString(reference), standard ? QString("ibm-37-s390") : QString());
        }
        QCOMPARE(standards, kEach);
    }

    // cartela-tool deletes while another program keeps creating: each deletion that went
    // through says so and ends with 0, however the count changed around it.
    void toolDeletionsWhileAnotherProgramCreates() {
        constexpr int kSpares = 10;
        constexpr int kCreations = 40;
        std::vector<FixtureCodePage> pages = kPages;
        // The spare pages have names and repositories of their own, "Spare1 (37)" on "SP1" and so
        // on, so that both the list entry and the stored pair of a deleted page can be looked for
        // afterwards.
        for (int i = 1; i <= kSpares; ++i)
            pages.push_back({"Spare" + std::to_string(i) + " (37)", "SP" + std::to_string(i), 37});
        FixtureInstallation fixture;
        fixture.Install(pages);
        const QString go = fixture.Root() + "/go";
        auto creator = startChild({"create", "Made", QString::number(kCreations), go});
        QVERIFY(creator);
        touch(go);
        for (int i = 1; i <= kSpares; ++i) {
            const QString name = QString("Spare%1 (37)").arg(i);
            QProcess tool;
            // The tool is given the name and not a number, because creations and deletions keep
            // changing the list between one run and the next.
            tool.start(CARTELA_TOOL, {"delete", name});
            QVERIFY(tool.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
            const QString complained = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
            QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                     qPrintable(QString("delete %1: exit %2, stderr \"%3\"").arg(name).arg(tool.exitCode()).arg(complained)));
            QCOMPARE(said, name + ": deleted");
            QCOMPARE(complained, QString());
        }
        int creatorExit = 0;
        const QString creatorSaid = finishChild(*creator, creatorExit);
        QVERIFY2(creatorExit == 0, qPrintable(creatorSaid));

        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        // All ten spares are gone and all forty creations are there, which makes 4 + 40 = 44. A
        // deletion that wrote back an older list would lose some of the creations made in the
        // meantime.
        QCOMPARE(static_cast<int>(state.pages.size()), static_cast<int>(kPages.size()) + kCreations);
        for (const PageState& page : state.pages) {
            QVERIFY2(page.displayName.rfind("Spare", 0) != 0, page.displayName.c_str());
            QVERIFY2(page.pairDigest, page.displayName.c_str());
        }
        // Removing the entry from the relations file is only half of a deletion; the tables in the
        // store must be gone too.
        for (int i = 1; i <= kSpares; ++i)
            QCOMPARE(fixture.StoredPair("SP" + std::to_string(i)), std::optional<QByteArray>());
    }

    void saveAfterAnotherProgramsDeletion_data() {
        QTest::addColumn<std::string>("deleted");
        QTest::newRow("an earlier code page deleted") << std::string("Alpha (37)");
        QTest::newRow("the open code page deleted") << std::string("Gamma (500)");
    }

    // The child holds "Gamma (500)" as number 3. Whether "Alpha (37)" or "Gamma (500)" is deleted,
    // "Delta (277)" moves from 4 to 3, so a save that trusted the remembered number would
    // overwrite Delta's tables.
    void saveAfterAnotherProgramsDeletion() {
        QFETCH(std::string, deleted);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const QString go = fixture.Root() + "/go";
        // The other program has code page 3 open; this one deletes under it.
        auto other = startChild({"save", "Gamma (500)", go});
        QVERIFY(other);
        {
            // The block ends the document and its recorder before the child is let go, so that the
            // deletion is complete and nothing of this process is still open when the child saves.
            MessageRecorder messages;
            auto document = StartDocument();
            QVERIFY(document);
            // Opening another code page first means that the one being deleted is not the one this
            // document has open, so the deletion concerns the child's view only.
            document->SwitchToCodePage("Delta (277)");
            QCOMPARE(document->DeleteCodePage(deleted), CodePageDeletion::Deleted);
            QVERIFY(messages.Ids().empty());
        }
        touch(go);
        int exitCode = 0;
        const QString said = finishChild(*other, exitCode);

        // These two must be unchanged in both cases. CP277 is the one at risk, since it now has
        // the number under which the child opened its own page.
        QCOMPARE(fixture.StoredPair("CP277"), std::optional<QByteArray>(FixtureInstallation::MakePair(4)));
        QCOMPARE(fixture.StoredPair("CP273"), std::optional<QByteArray>(FixtureInstallation::MakePair(2)));
        if (deleted == "Gamma (500)") {
            // Gone: said so and the edits offered a place (the child gives them up), nothing
            // written anywhere.
            QCOMPARE(exitCode, 1);
            QCOMPARE(said, QString("messages %1 %2").arg(res::IDS_CODE_PAGE_GONE).arg(res::IDS_KEEP_DELETED_TABLES));
            QCOMPARE(fixture.StoredPair("CP500"), std::optional<QByteArray>());
            QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        } else {
            // Renumbered: the save found it again and wrote its own pair.
            QVERIFY2(exitCode == 0, qPrintable(said));
            // The child changes entry 0 to 0xAB before it saves. The rest of Gamma's pair must be
            // as installed, which shows that the child wrote its own tables and not those of a
            // neighbour.
            QByteArray expected = FixtureInstallation::MakePair(3);
            expected[0] = static_cast<char>(0xAB);
            QCOMPARE(fixture.StoredPair("CP500"), std::optional<QByteArray>(expected));
            const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
            QCOMPARE(static_cast<int>(state.pages.size()), 3);
            // With Alpha gone, Gamma has moved from the third to the second place, index 1, and
            // still has its name and repository.
            QCOMPARE(state.pages[1].displayName, std::string("Gamma (500)"));
            QCOMPARE(state.pages[1].repository, std::string("CP500"));
        }
    }

    void lockHeldElsewhereIsReportedAndNothingChanges() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0, 0xAB);
        messages.Clear();
        const std::string relationsBefore = fixture.ReadRelations();

        // Another program's lock, on a descriptor of its own, outlasting a short wait.
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        // An flock lock belongs to the open file description, so this separate descriptor
        // conflicts with the document's own attempt even though both are in one process. No second
        // program is needed here.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        // The lock is not released during the three attempts, so each waits out the full timeout.
        // Shortening it keeps the test quick, and it has to be set back because it applies to the
        // whole process.
        TablesStore::SetBusyTimeout(100);
        QVERIFY(!document->SaveTables());
        document->CreateCodePage({"Beta (273)", "New", 819, 500, std::nullopt});
        QCOMPARE(document->DeleteCodePage("Beta (273)"), CodePageDeletion::NotWritten);
        // One message for each refused change, in order: the save, the creation and the deletion.
        // Comparing the whole list also rules out further messages.
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_INSTALLATION_IN_USE, res::IDS_INSTALLATION_IN_USE,
                                                   res::IDS_INSTALLATION_IN_USE}));
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        // The refused save must not count as done: the edit stays in the document as unsaved, and
        // this is what allows the second save below to write it.
        QVERIFY(document->IsModified());
        QCOMPARE(document->CodePageCount(), 4);

        // Once it is released, the same save goes through.
        ::close(fd);
        TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs);
        messages.Clear();
        QVERIFY(document->SaveTables());
        QVERIFY(messages.Ids().empty());
        QCOMPARE(static_cast<unsigned char>(fixture.StoredPair("CP037")->at(0)), 0xAB);
    }

    void lockPathThatIsNoFileRefusesEveryChange_data() {
        QTest::addColumn<std::string>("kind");
        QTest::addColumn<std::string>("reason");
        QTest::newRow("a folder") << std::string("folder") << std::string("a folder, not a regular file");
        QTest::newRow("a link to a file") << std::string("link to a file")
                                          << std::string("a symbolic link, not a regular file");
        QTest::newRow("a link to nothing") << std::string("link to nothing")
                                           << std::string("a symbolic link, not a regular file");
        QTest::newRow("a FIFO") << std::string("fifo") << std::string("a FIFO (named pipe), not a regular file");
    }

    void lockPathThatIsNoFileRefusesEveryChange() {
        QFETCH(std::string, kind);
        QFETCH(std::string, reason);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        // The target lies in the fixture's root, outside the folder of the lock file. The path is
        // handed over for all kinds, but only the two links use it.
        const std::string linkTarget = QFile::encodeName(fixture.Root() + "/elsewhere").toStdString();
        QVERIFY(placeNonFile(kind, lockPath, linkTarget));

        // A reading goes on without the lock; every change is refused, naming what is there.
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(messages.Ids().empty());
        document->SetShownEntry(0, 0xAB);
        const std::string relationsBefore = fixture.ReadRelations();
        TablesStore::SetBusyTimeout(100);
        QVERIFY(!document->SaveTables());
        document->CreateCodePage({"Beta (273)", "New", 819, 500, std::nullopt});
        QCOMPARE(document->DeleteCodePage("Beta (273)"), CodePageDeletion::NotWritten);
        // Set back before the comparisons, since a failing one leaves the function at once and
        // would pass the short timeout on to the tests that follow.
        TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs);
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_INSTALLATION_LOCK_UNUSABLE, res::IDS_INSTALLATION_LOCK_UNUSABLE,
                                                   res::IDS_INSTALLATION_LOCK_UNUSABLE}));
        // The detail must name both the path and what is there, so the user can find what to
        // remove. For the folder it is the lock path followed by ": a folder, not a regular file".
        for (const RecordedMessage& message : messages.Messages())
            QCOMPARE(message.detail, lockPath + ": " + reason);
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        for (int i = 0; i < static_cast<int>(kPages.size()); ++i)
            QCOMPARE(fixture.StoredPair(kPages[i].repository), std::optional<QByteArray>(FixtureInstallation::MakePair(i + 1)));
        QCOMPARE(fixture.StoredPair("CP1"), std::optional<QByteArray>());
        QVERIFY(document->IsModified());
        QCOMPARE(document->CodePageCount(), 4);

        // What is there stays as it was, and nothing is made where a link points.
        struct stat info {};
        // lstat looks at the entry itself. stat would follow a link and report on its target, or
        // fail where the target does not exist.
        QCOMPARE(::lstat(lockPath.c_str(), &info), 0);
        QVERIFY(kind == "folder" ? S_ISDIR(info.st_mode) : kind == "fifo" ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
        if (kind == "link to a file") {
            QFile target(QString::fromStdString(linkTarget));
            QVERIFY(target.open(QIODevice::ReadOnly));
            QCOMPARE(target.readAll(), QByteArray("kept\n"));
        } else {
            // Opening the lock path with O_CREAT through a dangling link would create its target,
            // so an absent target shows that this did not happen. For the folder and the FIFO
            // nothing was put there in the first place.
            QVERIFY(!QFileInfo::exists(QString::fromStdString(linkTarget)));
        }
    }

    void severalProgramsWithAFolderAtTheLockPathChangeNothing() {
        // Programs at once, each of which would go on unlocked: every creation is refused.
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        QCOMPARE(::mkdir(lockPath.c_str(), 0755), 0);
        const std::string relationsBefore = fixture.ReadRelations();
        const QString go = fixture.Root() + "/go";
        constexpr int kEach = 4;
        std::vector<std::unique_ptr<QProcess>> children;
        // Three children with different stems rule out a clash of names as the cause of a refusal;
        // what stops them can only be the folder at the lock path.
        for (const char* stem : {"First", "Second", "Third"}) {
            children.push_back(startChild({"create", stem, QString::number(kEach), go}));
            QVERIFY(children.back());
        }
        touch(go);
        QProcess tool;
        tool.start(CARTELA_TOOL, {"new", "ByTool", "--copy-of", "Alpha (37)", "--number", "37"});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 2);
        const QString toolSaid = QString::fromLocal8Bit(tool.readAllStandardError());
        QVERIFY2(toolSaid.contains(QString::fromStdString(lockPath + ": a folder, not a regular file")), qPrintable(toolSaid));

        // Builds the line each child is expected to print, "messages" followed by the same id four
        // times, once for each creation. One creation that went through unlocked would shorten it.
        QString refusals = "messages";
        for (int i = 0; i < kEach; ++i)
            refusals += " " + QString::number(res::IDS_INSTALLATION_LOCK_UNUSABLE);
        for (auto& child : children) {
            int exitCode = 0;
            const QString said = finishChild(*child, exitCode);
            QCOMPARE(exitCode, 1);
            QCOMPARE(said, refusals);
        }
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        QCOMPARE(static_cast<int>(state.pages.size()), static_cast<int>(kPages.size()));
    }

    // The rows differ in the kind of lock the reader asks for and in whether the lock file already
    // exists with mode 0644, which would let that user open it.
    void readOnlyUserCannotHoldOffChanges_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("earlierLockFile");  // left readable for all by an earlier version
        QTest::newRow("shared lock") << LOCK_SH << false;
        QTest::newRow("exclusive lock on a read descriptor") << LOCK_EX << false;
        QTest::newRow("shared lock, lock file of an earlier version") << LOCK_SH << true;
    }

    void readOnlyUserCannotHoldOffChanges() {
        QFETCH(int, operation);
        QFETCH(bool, earlierLockFile);
        // Needs two accounts: the owner, who changes the installation, and a user who may only
        // read it. Without root the test is skipped, not passed.
        const uid_t reader = otherUser();
        if (reader == 0)
            QSKIP("needs root, to act as a user who may only read the installation");
        FixtureInstallation fixture;
        fixture.Install(kPages);
        // Anyone may read the installation; only its owner may change it.
        for (const QString& folder : {fixture.Root(), fixture.Root() + "/install", fixture.Root() + "/config",
                                      fixture.Root() + "/config/tavex"})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        if (earlierLockFile) {
            // O_EXCL makes this fail if a lock file already exists, so the case starts from a
            // known state. The fchmod is needed because open applies the umask: with 0077, the
            // mode 0644 would become 0600 and there would be nothing to mend.
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::fchmod(fd, 0644), 0);
            ::close(fd);
        }
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0, 0xAB);
        QVERIFY(document->SaveTables());  // makes the lock file, or mends the earlier one

        int release[2] = {-1, -1};
        char tried = 0;
        // From here on the other process keeps what it got until release[1] is closed, so the
        // changes below run while it would be holding the lock.
        const pid_t holder = startReadOnlyLockHolder(lockPath, reader, operation, release, tried);
        QVERIFY(holder > 0);
        TablesStore::SetBusyTimeout(100);
        document->SetShownEntry(1, 0xCD);
        // The results are only stored here and checked after the holder has been released and
        // collected. A failing check in between would return early and leave the process waiting.
        const bool saved = document->SaveTables();
        document->CreateCodePage({"Beta (273)", "New", 819, 500, std::nullopt});
        const CodePageDeletion deletion = document->DeleteCodePage("Gamma (500)");
        TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs);
        ::close(release[1]);
        QCOMPARE(childStatus(holder), 0);
        QCOMPARE(messages.Ids(), std::vector<int>());
        QVERIFY(saved);
        QCOMPARE(deletion, CodePageDeletion::Deleted);
        QCOMPARE(tried, 'n');  // the lock file is not open to a user who may not change the installation
        // The creation added one code page and the deletion removed one: 4 + 1 - 1 = 4.
        QCOMPARE(document->CodePageCount(), 4);
        QCOMPARE(static_cast<unsigned char>(fixture.StoredPair("CP037")->at(1)), 0xCD);
        struct stat lock {};
        QCOMPARE(::stat(lockPath.c_str(), &lock), 0);
        // The folder is writable by its owner alone, mode 0755, so the lock file must be 0600
        // here, also in the row where it began as 0644.
        QCOMPARE(lock.st_mode & 07777, mode_t(0600));

        // That user still reads the installation, without the lock.
        const pid_t readerStart = ::fork();
        // A new process is needed because dropping root cannot be undone. It ends through _exit,
        // which skips the destructors of objects copied by the fork, such as the fixture, since
        // these belong to the parent.
        if (readerStart == 0) {
            const passwd* account = ::getpwuid(reader);
            if (!account || ::setgroups(0, nullptr) != 0 || ::setgid(account->pw_gid) != 0 || ::setuid(reader) != 0)
                ::_exit(3);
            MessageRecorder readerMessages;
            PCCartelaDoc readerDocument;
            // Delta is the fourth fixture page, so its entry 1 must equal byte 1 of MakePair(4).
            // The cast makes that char unsigned, as bytes from 0x80 up could otherwise compare as
            // negative. Any message during the reading also counts as a failure, giving exit code
            // 1.
            const bool read = readerDocument.OnNewDocument() && readerDocument.OpenCodePage("Delta (277)", false) &&
                              readerDocument.ShownEntry(1) == static_cast<unsigned char>(FixtureInstallation::MakePair(4).at(1));
            ::_exit(read && readerMessages.Ids().empty() ? 0 : 1);
        }
        QCOMPARE(childStatus(readerStart), 0);
    }
};

// This main creates a QCoreApplication without a GUI, so code reached from these tests must not
// build windows. The moc output is included after it because the class with Q_OBJECT is declared
// in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSeveralPrograms)
#include "test_several_programs.moc"
