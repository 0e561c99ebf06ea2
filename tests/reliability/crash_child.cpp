// The process that the crash test kills: started on the test's installation, it saves,
// creates and deletes code pages in a loop until it is killed. Before each operation it
// writes, synced, a journal of the state before and the state the operation must leave.
// After each operation it reads the installation again and ends with status 3 when that
// state is not the one announced, or when a deletion left a stored pair that no code page
// names (one that an interrupted operation left before it included).
//
//   crash_safety_child <journal file> <seed> [deletions]
//
// With "deletions" it deletes whenever more than three code pages are left, and prints
// "deleting" just before each deletion, so that the test can kill it there.

#include "document/pccartela_doc.h"
#include "platform/atomic_file.h"
#include "tests/common/message_recorder.h"
#include "tests/reliability/installation_state.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// std::exit does not unwind main, so the document's destructor does not run and the journal on
// disk still describes the operation that went wrong.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "crash child: %s\n", what.c_str());
    std::exit(3);
}

// Hashes the raw bytes, so a change that leaves the listed code pages the same still shows. A file
// that cannot be opened gives "missing" instead of ending the run.
std::string relationsDigest(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? PairDigest(file.readAll()) : std::string("missing");
}

std::string messageIds(const MessageRecorder& recorder) {
    std::string ids;
    for (int id : recorder.Ids())
        ids += std::to_string(id) + " ";
    return ids.empty() ? "none" : ids;
}

} // namespace

int main(int argc, char** argv) {
    // A fourth argument other than "deletions" leaves this false and, with argc at 4, ends in the
    // usage message and status 2.
    const bool deletions = argc == 4 && std::string(argv[3]) == "deletions";
    if (argc != 3 && !deletions) {
        std::fprintf(stderr, "usage: crash_safety_child <journal file> <seed> [deletions]\n");
        return 2;
    }
    const std::string journalPath = argv[1];
    const unsigned long seed = std::strtoul(argv[2], nullptr, 10);
    // The seed fixes every random choice below, so the same seed on the same starting installation
    // repeats the same operations.
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // Gives 0 to n - 1. n must not be zero, which is why the lists passed to it are known to hold
    // something first.
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };

    MessageRecorder recorder;
    PCCartelaDoc document;
    if (!document.OnNewDocument())
        fail("the start failed; messages " + messageIds(recorder));
    const std::string relations = document.GetInstallation().GetSettings().relationsPath;
    const std::string tables = document.GetInstallation().GetSettings().tablesPath;
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush a waiting parent would not see the line.
    std::fflush(stdout);

    InstallationState state = ReadInstallationState(relations, tables);
    if (!state.error.empty())
        fail(state.error);
    // Carried from step to step: it is what the files held after the last checked operation.
    std::vector<PageState> before = state.pages;

    for (int step = 0; step < 100000; ++step) {
        if (document.CodePageCount() != static_cast<int>(before.size()))
            fail("the document lists " + std::to_string(document.CodePageCount()) + " code pages, the files " +
                 std::to_string(before.size()));
        // Indexes of the code pages that have a stored pair; only these are opened for a save or
        // used as the base of a new one.
        std::vector<size_t> whole;
        // The value before.size() means that no listed code page is open.
        size_t open = before.size();
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i].pairDigest)
                whole.push_back(i);
            if (before[i].displayName == document.CurrentName())
                open = i;
        }
        if (whole.empty())
            fail("no code page with a stored pair is left");

        // Keep the installation between 3 and 10 code pages.
        const size_t pick = below(100);
        // Of the picks 0 to 99, 0-39 save, 40-69 create and 70-99 delete.
        std::string op = deletions ? "delete" : pick < 40 ? "save" : pick < 70 ? "create" : "delete";
        if (op == "create" && before.size() >= 10)
            op = "delete";
        // A deletion therefore starts from at least four code pages, which leaves candidates even
        // when the open one is excluded. With "deletions" the count ends up swinging between 3 and
        // 4.
        if (op == "delete" && before.size() <= 3)
            op = "create";

        std::vector<PageState> after = before;
        std::string target;
        QByteArray pair;
        NewCodePageRequest request;
        if (op == "save") {
            // A save writes the open code page, so one with a pair is opened first when none is
            // open or the open one has no pair.
            if (open == before.size() || !before[open].pairDigest) {
                open = whole[below(whole.size())];
                document.SwitchToCodePage(before[open].displayName);
                if (document.CurrentName() != before[open].displayName)
                    fail("opening " + before[open].displayName + " failed; messages " + messageIds(recorder));
            }
            target = before[open].displayName;
            pair.resize(kPairBytes);
            for (char& byte : pair)
                byte = static_cast<char>(random() & 0xFF);
            after[open].pairDigest = PairDigest(pair);
        } else if (op == "create") {
            const PageState& base = before[whole[below(whole.size())]];
            static const int numbers[] = {37, 273, 500, 1140};
            // The step number keeps names apart within a run: seed 7 at step 12 gives "S7N12",
            // listed as "S7N12 (500)" when 500 is drawn.
            request = {base.displayName, "S" + std::to_string(seed) + "N" + std::to_string(step),
                       below(2) ? 819 : 1252, numbers[below(4)]};
            target = request.name + " (" + std::to_string(request.codePageNumber) + ")";
            PageState added;
            added.number = static_cast<int>(before.size()) + 1;
            added.displayName = target;
            // Asked before the creation, while the document is still in the state from which
            // CreateCodePage will choose the name; the comparison after the operation includes it.
            added.repository = document.MakeRepositoryName(base.repository);
            // A new code page starts with a copy of its base's pair, so the digests are equal.
            added.pairDigest = base.pairDigest;
            after.push_back(added);
        } else {
            // The open code page is never deleted.
            std::vector<size_t> candidates;
            for (size_t i = 0; i < before.size(); ++i)
                if (i != open)
                    candidates.push_back(i);
            const size_t gone = candidates[below(candidates.size())];
            target = before[gone].displayName;
            after.erase(after.begin() + static_cast<std::ptrdiff_t>(gone));
            // Numbers stay consecutive from 1: deleting number 2 of 4 turns 3 and 4 into 2 and 3.
            for (size_t i = gone; i < after.size(); ++i)
                after[i].number = static_cast<int>(i) + 1;
        }

        QJsonObject journal;
        journal["seed"] = static_cast<qint64>(seed);
        journal["step"] = step;
        journal["op"] = QString::fromStdString(op);
        // Latin-1 turns each byte into one character, so no byte of the name is lost on the way
        // into the JSON.
        journal["target"] = QString::fromLatin1(target.c_str());
        journal["relations"] = QString::fromStdString(relationsDigest(relations.c_str()));
        journal["before"] = PagesToJson(before);
        journal["after"] = PagesToJson(after);
        std::string reason;
        // This has to succeed before the operation starts, or a kill during it would leave a state
        // that no journal announces.
        if (!WriteFileAtomically(journalPath, QJsonDocument(journal).toJson(QJsonDocument::Compact).toStdString(), reason))
            fail("the journal cannot be written: " + reason);

        // Drops messages from opening a code page above, so that only the operation's own are
        // judged.
        recorder.Clear();
        bool withoutPair = false;
        if (op == "save") {
            // The first kTableBytes bytes fill the shown table and the next ones the opposite
            // table, the same order in which the announced digest was taken.
            for (int code = 0; code < kTableBytes; ++code) {
                document.SetShownEntry(code, static_cast<unsigned char>(pair[code]));
                document.SetOppositeEntry(code, static_cast<unsigned char>(pair[kTableBytes + code]));
            }
            if (!document.SaveTables())
                fail("the save of " + target + " failed; messages " + messageIds(recorder));
        } else if (op == "create") {
            document.CreateCodePage(request);
            if (document.CurrentName() != target)
                fail("the new code page " + target + " is not open; messages " + messageIds(recorder));
        } else {
            // Looked up in the state before the operation, since the deletion removes the entry.
            for (const PageState& page : before)
                if (page.displayName == target)
                    withoutPair = !page.pairDigest;
            if (deletions) {
                // Printed after the journal is in place, so a kill on this signal finds the
                // deletion already announced.
                std::printf("deleting\n");
                std::fflush(stdout);
            }
            document.DeleteCodePage(target);
        }
        // Removing a pair that is not there is reported; nothing else may be.
        const std::vector<int> expectedIds = withoutPair ? std::vector<int>{510} : std::vector<int>{};
        // The lists must match exactly: a missing 510 fails just as an extra message does.
        if (recorder.Ids() != expectedIds)
            fail(op + " " + target + " showed messages " + messageIds(recorder));

        state = ReadInstallationState(relations, tables);
        if (!state.error.empty())
            fail(state.error);
        // Compares order, number, display name, repository name and digest of every code page, as
        // read from the files and not from the document.
        if (state.pages != after)
            fail(op + " " + target + " left\n" + DescribePages(state.pages) + "instead of\n" + DescribePages(after));
        // Checked after deletions only; a save or a creation may run while a pair left by an
        // earlier interruption is still stored.
        if (op == "delete" && !state.unnamedPairs.empty())
            fail("delete " + target + " left the pair " + state.unnamedPairs.front() + " that no code page names");
        before = std::move(after);
    }
    // Reached only when nothing killed the process in 100000 steps.
    return 0;
}
