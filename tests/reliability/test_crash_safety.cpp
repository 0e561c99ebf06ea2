// Kills a process that saves, creates and deletes code pages at random moments, and checks
// after every kill that the next start finds every code page that was whole still whole:
// the relations file whole, the store sound, a save's pair old or new, at most the code page
// being created left without its pair, and a deletion's code page listed with its pair or
// not listed at all.

#include "ibind/tables_store.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"
#include "tests/reliability/installation_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>

namespace {

// The installation that each reset returns to; the count read back from disk has to match this
// list before the first kill.
const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "CP037", 37},        {"Beta (273)", "CP273", 273},   {"Gamma (277)", "CP277", 277},
    {"Delta (278)", "CP278", 278},      {"Epsilon (280)", "CP280", 280}, {"Zeta (500)", "CP500", 500, 1252},
};
// State carries over from one kill to the next, so damage may build up within a stretch of 60
// rounds. With 300 rounds the installation is set up again before rounds 60, 120, 180 and 240.
constexpr int kRoundsPerReset = 60;

// What the child announced about its latest operation: the code pages ahead of it and those
// expected once it is complete. The test judges the state on disk against these two lists.
struct Journal {
    std::string op;
    std::string target;
    std::string relationsDigest;
    int step = 0;
    std::vector<PageState> before;
    std::vector<PageState> after;
};

// Gives no value when the file cannot be opened, which the caller takes as a kill before the first
// announcement. A file that opens but holds no valid JSON still gives a journal, with empty lists
// and step 0, and so fails the comparison with the last known state.
std::optional<Journal> readJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    Journal journal;
    journal.op = object["op"].toString().toStdString();
    // Latin-1 gives one byte per character, and these bytes are compared directly with displayName
    // when the deleted code page is looked up.
    journal.target = object["target"].toString().toLatin1().toStdString();
    journal.relationsDigest = object["relations"].toString().toStdString();
    journal.step = object["step"].toInt();
    journal.before = PagesFromJson(object["before"].toArray());
    journal.after = PagesFromJson(object["after"].toArray());
    return journal;
}

// A missing file and an empty one give the same empty result, so callers cannot tell them apart.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The relations file as the program writes it: CR LF lines, each empty, a header or a key
/// line, the last one ended; no [CodePage.M] section behind the count; keys 1 to count.
std::string relationsFileProblem(const std::string& path, const std::vector<PageState>& pages) {
    const QByteArray text = readBytes(QString::fromStdString(path));
    if (text.isEmpty())
        return "the relations file is empty or missing";
    // Catches a file cut off in its last line, which the loop below might accept if the cut came
    // after the equals sign.
    if (!text.endsWith("\r\n"))
        return "the relations file does not end with a line end";
    // Splitting at LF leaves the CR on each piece and an empty piece after the final line end:
    // "a=1\r\n" gives "a=1\r" and "". The empty piece is skipped, while a blank line arrives as
    // "\r" and passes as an empty body.
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith('\r'))
            return "a line without CR LF: " + line.toStdString();
        const QByteArray body = line.chopped(1);
        if (!body.isEmpty() && !(body.startsWith('[') && body.endsWith(']')) && !body.contains('='))
            return "a broken line: " + body.toStdString();
    }
    char names[8192] = {};
    // With no section given, the call fills the buffer with all section names, each ended by a
    // NUL, and returns the number of characters copied. The loop steps from name to name by length
    // plus one.
    const unsigned n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, names, sizeof names, path.c_str());
    for (const char* name = names; name < names + n && *name; name += std::strlen(name) + 1) {
        const std::string section = name;
        // The number starts at offset 9, the length of "CodePage.". With six code pages listed,
        // "CodePage.7" gives 7 > 6 and is reported as a leftover section.
        if (section.rfind("CodePage.", 0) == 0 && std::atoi(section.c_str() + 9) > static_cast<int>(pages.size()))
            return "section [" + section + "] stands behind the count " + std::to_string(pages.size());
    }
    for (const PageState& page : pages)
        if (page.displayName == "Error")
            return "code page " + std::to_string(page.number) + " has no display name";
    return {};
}

// Returns an empty text for a sound store, otherwise the first problem found. The open flags leave
// out creation, so a missing store is an error and not a new empty one; write access lets SQLite
// roll back an interrupted write.
std::string storeProblem(const std::string& path) {
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = "the tables store does not open: " + std::string(sqlite3_errmsg(db));
    } else {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        // If the statement could not be prepared, it is null and the step returns an error code
        // instead of a row, so that case ends in this branch too. A sound store gives a single row
        // "ok"; otherwise the first row describes the damage.
        if (sqlite3_step(check) != SQLITE_ROW)
            problem = "integrity check failed: " + std::string(sqlite3_errmsg(db));
        else if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
            problem = "integrity check: " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(check);
    }
    // SQLite wants the handle closed even after a failed open. The statement has to be finalized
    // first, and the error texts are already copied, since they belong to the handle.
    sqlite3_close(db);
    return problem;
}

/// Whether `now` is a state the interrupted operation may leave; names the outcome.
std::string judge(const Journal& journal, const std::vector<PageState>& now, std::string& outcome) {
    const auto& before = journal.before;
    const auto& after = journal.after;
    // The completed state is accepted first and for all operations, so the branches below deal
    // only with operations that did not reach it.
    if (now == after) {
        outcome = "after";
        return {};
    }
    if (journal.op == "save") {
        if (now == before) {
            outcome = "before";
            return {};
        }
        return "the save left a pair that is neither the old nor the new one";
    }
    if (journal.op == "create") {
        // The size check has to come first: the comparison below reads as many entries from `now`
        // as `before` holds. With six code pages before, only six or seven may be listed now, and
        // the first six must be unchanged.
        if (now.size() != before.size() && now.size() != before.size() + 1)
            return "the creation left " + std::to_string(now.size()) + " code pages";
        if (!std::equal(before.begin(), before.end(), now.begin()))
            return "the creation changed an existing code page";
        if (now.size() == before.size()) {
            outcome = "before";
            return {};
        }
        PageState added = now.back();
        if (added.pairDigest)
            return "the new code page has a pair other than its base's";
        // Borrowing the announced digest makes the comparison cover the remaining fields alone: a
        // code page listed without its pair passes, one with any other difference does not.
        added.pairDigest = after.back().pairDigest;
        if (added != after.back())
            return "the new code page is listed with other settings";
        outcome = "listed without pair";
        return {};
    }
    if (journal.op == "delete") {
        if (now != before)
            return "the deletion left the code pages neither as they were nor without " + journal.target;
        outcome = "before";
        return {};
    }
    return "the journal names no operation";
}

} // namespace

// Qt Test pairs the two slots by name: the one ending in _data supplies the rows, and the test
// slot runs once for each.
class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void interruptedOperationsLoseNothing_data();
    void interruptedOperationsLoseNothing();
};

void TestCrashSafety::interruptedOperationsLoseNothing_data() {
    QTest::addColumn<bool>("deletions");
    QTest::addColumn<int>("kills");
    // Kills at random moments of saves, creations and deletions; then kills aimed at
    // deletions, counted until that many fell inside one.
    QTest::newRow("saves, creations and deletions") << false << 300;
    QTest::newRow("deletions") << true << 300;
}

void TestCrashSafety::interruptedOperationsLoseNothing() {
    QFETCH(bool, deletions);
    QFETCH(int, kills);
    const unsigned seed = qEnvironmentVariableIsSet("CARTELA_CRASH_SEED")
                              ? qEnvironmentVariableIntValue("CARTELA_CRASH_SEED")
                              : 20240611u;
    qInfo("seed %u (set CARTELA_CRASH_SEED to repeat another run)", seed);
    // The same seed repeats the child seeds and the sequence of drawn delays, but not the exact
    // point of each kill, which depends on how fast the machine runs.
    std::mt19937 random(seed);

    FixtureInstallation fixture;
    const QString journalPath = fixture.Root() + "/journal.json";
    // The store's rollback journal has to go along with the store, because SQLite would otherwise
    // take a leftover one as belonging to the newly installed store.
    auto reset = [&] {
        QFile::remove(QString::fromStdString(fixture.TablesPath()));
        QFile::remove(QString::fromStdString(fixture.TablesPath()) + "-journal");
        fixture.Install(kPages);
        fixture.WriteRecentList({});
    };
    reset();
    // The state the next child will start from: first the fresh installation, later whatever the
    // last check found.
    std::vector<PageState> known = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath()).pages;
    QCOMPARE(known.size(), kPages.size());

    std::map<std::string, int> outcomes;
    int hotJournals = 0;
    int deletionKills = 0;
    int round = 0;
    // Aimed kills that miss a deletion are not counted; the rounds stay bounded all the same.
    for (; (deletions ? deletionKills < kills : round < kills) && round < 2 * kills; ++round) {
        if (round > 0 && round % kRoundsPerReset == 0) {
            reset();
            known = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath()).pages;
        }
        // Without this, a child killed before its first announcement would be judged by the
        // journal of the round before.
        QFile::remove(journalPath);
        const unsigned childSeed = seed + static_cast<unsigned>(round);
        QProcess child;
        QStringList arguments{journalPath, QString::number(childSeed)};
        if (deletions)
            arguments << "deletions";
        child.start(CARTELA_CRASH_CHILD, arguments);
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Mostly while operations run, sometimes during the child's own start; aimed ones
        // within the few milliseconds that a deletion takes.
        QElapsedTimer clock;
        clock.start();
        if (deletions) {
            // Reads and drops lines until the child announces a deletion or ends. It waits only
            // when no full line is buffered, and at most 100 ms at a time, so that the child's
            // state is looked at again. The sleep after it is below 6 ms.
            while (child.state() == QProcess::Running && !(child.canReadLine() && child.readLine() == "deleting\n"))
                if (!child.canReadLine())
                    child.waitForReadyRead(100);
            QThread::usleep(random() % 6000);
        } else if (random() % 8 == 0) {
            // One round in eight on average does not wait for output, so the kill, less than 20 ms
            // after the start, can come before any journal exists.
            QThread::usleep(random() % 20000);
        } else {
            // The child's first full line shows that it has got going; the kill then follows
            // within 150 ms.
            while (!child.canReadLine() && child.state() == QProcess::Running)
                child.waitForReadyRead(100);
            QThread::usleep(random() % 150000);
        }
        const qint64 waited = clock.elapsed();
        const QString context = QString("round %1, child seed %2").arg(round).arg(childSeed);
        // A child that has already ended leaves nothing to interrupt, so the round fails with the
        // child's own error output.
        QVERIFY2(child.state() == QProcess::Running,
                 qPrintable(context + ": the child ended by itself: " + QString::fromLocal8Bit(child.readAllStandardError())));
        child.kill();
        // The kill is only a request. The files may be examined only once the process is gone and
        // can no longer write to them.
        QVERIFY(child.waitForFinished(10000));

        const std::optional<Journal> journal = readJournal(journalPath);
        // This has to be asked before the start below, since opening and reading the store makes
        // SQLite roll the journal back. The count goes into the summary and decides nothing.
        hotJournals += TablesStore::JournalMayHoldWrite(fixture.TablesPath()) ? 1 : 0;
        DropProfileCache(fixture.RelationsPath().c_str());

        // The next start, as the program would make it, opening every code page it lists.
        std::map<std::string, std::optional<std::string>> opened;
        {
            // The recorder is declared first and so outlives the document. Both are gone at the
            // end of this block, before the files are examined directly.
            MessageRecorder recorder;
            auto document = StartDocument();
            QVERIFY2(document, qPrintable(context + ": the start after the kill failed"));
            for (int id : recorder.Ids())
                QVERIFY2(id == res::IDS_CODE_PAGE_NOT_FOUND, qPrintable(context + QString(": start message %1").arg(id)));
            for (int n = 1; n <= document->CodePageCount(); ++n) {
                const std::string name = document->CodePageNameAt(n);
                // Clearing ties the message count to this one switch. The name is compared as
                // well, so that the pair of a code page still shown from before is not recorded
                // under the wrong name.
                recorder.Clear();
                document->SwitchToCodePage(name);
                if (recorder.Count(res::IDS_CODE_PAGE_NOT_FOUND) == 0 && document->CurrentName() == name)
                    opened[name] = PairDigest(ShownPair(*document));
                else
                    opened[name] = std::nullopt;
            }
        }

        // Read after the start, so what is judged is the state the program leaves once it has
        // recovered, not the raw state at the kill.
        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), qPrintable(context + ": " + QString::fromStdString(state.error)));
        const std::string fileProblem = relationsFileProblem(fixture.RelationsPath(), state.pages);
        QVERIFY2(fileProblem.empty(), qPrintable(context + ": " + QString::fromStdString(fileProblem)));
        const std::string dbProblem = storeProblem(fixture.TablesPath());
        QVERIFY2(dbProblem.empty(), qPrintable(context + ": " + QString::fromStdString(dbProblem)));

        std::string describe = "now:\n" + DescribePages(state.pages);
        // The map holds one entry per name, so this also catches two code pages listed under the
        // same name: seven listed with one name twice would give six entries.
        QCOMPARE(opened.size(), state.pages.size());
        for (const PageState& page : state.pages) {
            const auto found = opened.find(page.displayName);
            QVERIFY2(found != opened.end(), qPrintable(context + ": not listed: " + QString::fromStdString(page.displayName)));
            // A whole code page opens with its stored pair; one without a pair is reported.
            QVERIFY2(found->second == page.pairDigest,
                     qPrintable(context + ": opening " + QString::fromStdString(page.displayName) +
                                (found->second ? " gave other tables" : " reported 511") + "\n" +
                                QString::fromStdString(describe)));
        }

        std::string outcome;
        std::string problem;
        if (!journal) {
            outcome = "before any operation";
            if (state.pages != known)
                problem = "the installation changed before the first operation";
        } else {
            describe += "before " + journal->op + " " + journal->target + " (step " + std::to_string(journal->step) +
                        "):\n" + DescribePages(journal->before) + "announced after:\n" + DescribePages(journal->after);
            // Only step 0 can be compared with the last check. Later steps begin from states the
            // child itself made in this round, which the test has not seen.
            if (journal->before != known && journal->step == 0)
                problem = "the child started from another state than the last check saw";
            if (problem.empty())
                problem = judge(*journal, state.pages, outcome);
            if (problem.empty() && journal->op == "delete") {
                // Any kill whose latest announcement was a deletion counts, whether the old or the
                // new state was found. In the deletions row this count ends the loop.
                ++deletionKills;
                // The deletion is through but its pair was not yet removed: the next deletion
                // removes it (the child checks after each of its own).
                for (const PageState& page : journal->before)
                    if (page.displayName == journal->target && outcome == "after" &&
                        std::count(state.unnamedPairs.begin(), state.unnamedPairs.end(), page.repository))
                        outcome = "after, its pair left behind";
            }
            // Equal code pages do not prove an equal file, so the bytes are compared through the
            // digest the child noted in the journal.
            if (problem.empty() && journal->op == "save" && outcome == "before") {
                // A save writes nothing but the store.
                if (PairDigest(readBytes(QString::fromStdString(fixture.RelationsPath()))) != journal->relationsDigest)
                    problem = "the save changed the relations file";
            }
            outcome = journal->op + ": " + outcome;
        }
        QVERIFY2(problem.empty(), qPrintable(context + ": " + QString::fromStdString(problem) + "\n" +
                                             QString::fromStdString(describe)));
        ++outcomes[outcome];
        if (qEnvironmentVariableIsSet("CARTELA_CRASH_VERBOSE"))
            qInfo("%s: %s after %lld ms", qPrintable(context), outcome.c_str(), waited);
        // The next child continues from what this kill left, including a code page without its
        // pair.
        known = state.pages;
    }

    // Temporary files of replacements that a kill cut short stay behind; they hold nothing
    // the next start reads.
    const QStringList leftOver = QDir(fixture.Root() + "/install")
                                     .entryList({"*.*.*", "*~", "*.tmp"}, QDir::Files | QDir::Hidden);
    // The loop also ends at twice the wanted number of rounds. If 600 rounds gave only 280 kills
    // inside a deletion, the row fails here instead of passing with too few.
    if (deletions)
        QVERIFY2(deletionKills >= kills, qPrintable(QString("only %1 of %2 kills fell inside a deletion").arg(deletionKills).arg(round)));
    QString summary = QString("%1 kills, %2 during a deletion; %3 left a store journal to roll back; %4 temporary files left;")
                          .arg(round)
                          .arg(deletionKills)
                          .arg(hotJournals)
                          .arg(leftOver.size());
    for (const auto& [outcome, count] : outcomes)
        summary += QString(" %1 x%2;").arg(QString::fromStdString(outcome)).arg(count);
    qInfo("%s", qPrintable(summary));
}

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
