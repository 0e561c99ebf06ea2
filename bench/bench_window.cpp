// The main window on generated installations of 1,000 and 10,000 code pages: filling the
// toolbar's code-page list, and the whole window up beside the core's start alone.

#include "bench_installation.h"

#include "app/pcaboutbox_dialog.h"
#include "document/pccartela_doc.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "ui/language_library.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes a copy because nth_element reorders its input. An even count gives the upper of the two
// middle values: of four times, the third smallest. No times give 0.
double median(std::vector<double> times) {
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Messages would mean the benchmark measured a failure.
struct QuietMessages {
    // Answers at once, so that no box waits for a user in the middle of a run; the line on
    // standard error is the only trace. A box with more than an Ok button is answered No.
    QuietMessages() {
        SetMessageHandler([](int id, MessageIcon, MessageButtons buttons) {
            std::fprintf(stderr, "unexpected message %d\n", id);
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        });
    }
    ~QuietMessages() { SetMessageHandler({}); }
};

/// The document, frame and view in the order of the program's start; the document alone
/// when `withWindow` is false.
struct Started {
    std::unique_ptr<PCCartelaDoc> document;
    std::unique_ptr<PCCartelaFrame> frame;

    explicit Started(bool withWindow) {
        document = std::make_unique<PCCartelaDoc>();
        if (!withWindow) {
            if (!document->OnNewDocument())
                std::abort();
            return;
        }
        // The window's steps depend on each other: the view needs the frame and the document, and
        // the document is given its main window before OnNewDocument runs. A failed step aborts
        // the process, since times from a half-built window would mean nothing.
        frame = std::make_unique<PCCartelaFrame>();
        if (!frame->Create())
            std::abort();
        auto* view = new PCCartelaView(frame.get(), document.get());
        if (!view->Create())
            std::abort();
        frame->SetView(view);
        document->SetMainWindow(frame.get());
        if (!document->OnNewDocument())
            std::abort();
        view->OnInitialUpdate();
        frame->show();
        document->OnShowViews(true);
        frame->UpdateCommandStates();
        // Handles the events that showing the window has queued, so that their cost falls inside
        // the measured start.
        QApplication::processEvents();
    }
    // The frame goes first because its view was given a plain pointer to the document.
    ~Started() {
        frame.reset();
        document.reset();
    }
};

void BM_CodePageListFill(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    Started started(true);
    // Only the refill is timed; the installation and the window are set up once, before the loop.
    for (auto _ : state)
        started.frame->RefreshCodePageList();
    // A fill that dropped entries would look fast, so the count is checked against the number of
    // generated code pages.
    if (started.frame->ToolBar()->CodePageListCount() != state.range(0))
        state.SkipWithError("the list does not hold every code page");
}

/// The window up, against the core's start on the same installation; each iteration times
/// both, so that both see the machine as it is at that moment.
void BM_WindowStart(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    std::vector<double> core, window;
    for (auto _ : state) {
        for (bool withWindow : {false, true}) {
            // Forgets the parsed relations file, so that both starts have to read it again;
            // otherwise the second would profit from the first.
            DropProfileCache(installation.RelationsPath().c_str());
            const auto start = Clock::now();
            {
                // The time is taken while `started` is still alive, so closing the window and the
                // document is left out of the counters. The benchmark's own time per iteration
                // does include it, and the reset below as well.
                Started started(withWindow);
                (withWindow ? window : core).push_back(milliseconds(Clock::now() - start));
            }
            installation.ResetRelations();
        }
    }
    state.counters["core_ms"] = median(core);
    state.counters["window_ms"] = median(window);
    // The difference of the two medians, not the median of the differences: medians of 20 and 65
    // ms give 45.
    state.counters["extra_ms"] = median(window) - median(core);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond); }

} // namespace

BENCHMARK(BM_CodePageListFill)->Apply(sizes);
// Five iterations give five times for each kind of start, so each median is the third smallest.
BENCHMARK(BM_WindowStart)->Apply(sizes)->Iterations(5);

// Written out instead of BENCHMARK_MAIN because the windows need a QApplication and the language
// library before the first benchmark runs. The platform variable must be set before QApplication
// is constructed, which reads it; "offscreen" lets the run do without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!language::Load(language::DefaultLibraryPath())) {
        std::fprintf(stderr, "cartela.eng could not be loaded\n");
        return 1;
    }
    SetStringLoader([](int id) { return language::String(id).toLocal8Bit().toStdString(); });
    RegisterAboutBoxComponent();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last benchmark, when no window that could ask for a string is left.
    language::Unload();
    return 0;
}
