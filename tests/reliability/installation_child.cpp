// One of several programs working on the test's installation at once, through the core's
// document operations. It starts, gets ready, prints "ready", waits for the go file and then
// works; it prints the numbers of the messages it met and ends with 0 when all went through.
//
//   installation_child create <name stem> <count> <go file>
//       creates <count> code pages from the first listed one
//   installation_child save <display name> <go file>
//       opens the code page, and once going sets its first entry to 0xAB and saves

#include "document/pccartela_doc.h"
#include "tests/common/message_recorder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

void waitForGo(const std::string& goFile) {
    struct stat info {};
    while (::stat(goFile.c_str(), &info) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int finish(const MessageRecorder& recorder, bool done) {
    std::string ids;
    for (int id : recorder.Ids())
        ids += " " + std::to_string(id);
    std::printf("messages%s\n", ids.c_str());
    return done && recorder.Ids().empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "create" && argc == 5) || (mode == "save" && argc == 4))) {
        std::fprintf(stderr, "usage: installation_child create <stem> <count> <go file> | save <name> <go file>\n");
        return 2;
    }
    MessageRecorder recorder;
    PCCartelaDoc document;
    if (!document.OnNewDocument())
        return finish(recorder, false);

    bool done = true;
    if (mode == "create") {
        const int count = std::atoi(argv[3]);
        std::printf("ready\n");
        std::fflush(stdout);
        waitForGo(argv[4]);
        for (int i = 1; i <= count; ++i) {
            NewCodePageRequest request{document.CodePageNameAt(1), argv[2] + std::to_string(i), 819, 37, std::nullopt};
            document.CreateCodePage(request);
            done = done && document.CurrentName() == request.name + " (37)";
        }
    } else {
        document.SwitchToCodePage(argv[2]);
        if (document.CurrentName() != argv[2])
            return finish(recorder, false);
        std::printf("ready\n");
        std::fflush(stdout);
        waitForGo(argv[3]);
        document.SetShownEntry(0, 0xAB);
        done = document.SaveTables();
    }
    return finish(recorder, done);
}
