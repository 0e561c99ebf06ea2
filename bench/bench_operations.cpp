// Each operation on generated installations of 10, 1,000 and 10,000 code pages, beside the
// least I/O that the operation needs; the counters report both and their ratio.

#include "bench_installation.h"

#include "document/pccartela_doc.h"
#include "platform/message_box.h"
#include "platform/profile.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Freed memory is kept for reuse, so that neither the baseline nor the operation pays page
// faults for fresh memory, which cost some microseconds each on a virtual machine and would
// otherwise decide the figures by what each run happened to free before it.
const bool kMemoryKept = [] {
    return mallopt(M_MMAP_THRESHOLD, 256 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 1 << 30) == 1;
}();

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Baselines: the cheapest way to do the I/O each operation needs.
void readAndSplit(const std::string& path) {
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    std::vector<std::string_view> lines;
    std::string_view rest(text.constData(), static_cast<size_t>(text.size()));
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
        lines.push_back(rest.substr(0, end));
    benchmark::DoNotOptimize(lines.data());
}

void syncedWrite512(const std::string& folder) {
    const std::string path = folder + "/baseline.bin";
    char block[512] = {};
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, block, sizeof block));
    ::fsync(fd);
    ::close(fd);
}

void atomicRewrite(const std::string& path) {
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray text = file.readAll();
    const std::string temporary = path + ".baseline";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, text.constData(), static_cast<size_t>(text.size())));
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), (path + ".copy").c_str());
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Each iteration times the baseline and then the operation, so that both see the machine as
// it is at that moment; each is reported as the median of its runs, since on a shared machine
// a few runs take far longer than the rest.
class Timed {
public:
    template <typename F> void Baseline(F&& f) { m_baseline.push_back(timeOf(f)); }
    template <typename F> void operator()(F&& f) { m_operation.push_back(timeOf(f)); }
    void Report(benchmark::State& state) {
        const double operation = median(m_operation);
        const double baseline = median(m_baseline);
        state.counters["op_ms"] = operation * 1e3;
        state.counters["baseline_ms"] = baseline * 1e3;
        state.counters["ratio"] = baseline > 0 ? operation / baseline : 0;
    }

private:
    template <typename F> static double timeOf(F&& f) {
        auto start = Clock::now();
        f();
        return seconds(Clock::now() - start);
    }
    static double median(std::vector<double>& times) {
        if (times.empty())
            return 0;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    }
    std::vector<double> m_baseline;
    std::vector<double> m_operation;
};

// Messages would mean the benchmark measured a failure.
struct QuietMessages {
    QuietMessages() {
        SetMessageHandler([](int id, MessageIcon, MessageButtons buttons) {
            std::fprintf(stderr, "unexpected message %d\n", id);
            return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
        });
    }
    ~QuietMessages() { SetMessageHandler({}); }
};

std::unique_ptr<PCCartelaDoc> start() {
    auto document = std::make_unique<PCCartelaDoc>();
    if (!document->OnNewDocument())
        std::abort();
    return document;
}

void BM_StartOfRun(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    Timed timed;
    for (auto _ : state) {
        timed.Baseline([&] { readAndSplit(installation.RelationsPath()); });
        // A real start is a new process: nothing parsed yet.
        DropProfileCache(installation.RelationsPath().c_str());
        std::unique_ptr<PCCartelaDoc> document;
        timed([&] { document = start(); });
    }
    timed.Report(state);
}

void BM_SwitchToLast(benchmark::State& state) {
    QuietMessages quiet;
    const int n = static_cast<int>(state.range(0));
    BenchInstallation installation(n);
    auto document = start();
    Timed timed;
    for (auto _ : state) {
        timed.Baseline([&] { readAndSplit(installation.RelationsPath()); });
        timed([&] { document->SwitchToCodePage(installation.DisplayName(n)); });
    }
    timed.Report(state);
}

void BM_SaveTables(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    auto document = start();
    const std::string folder = folderOf(installation.TablesPath());
    Timed timed;
    int value = 0;
    for (auto _ : state) {
        timed.Baseline([&] { syncedWrite512(folder); });
        document->SetShownEntry(0x41, ++value);
        timed([&] { benchmark::DoNotOptimize(document->SaveTables()); });
    }
    timed.Report(state);
}

void BM_CreateCodePage(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    auto document = start();
    Timed timed;
    int created = 0;
    for (auto _ : state) {
        timed.Baseline([&] { atomicRewrite(installation.RelationsPath()); });
        NewCodePageRequest request{installation.DisplayName(1), "Bench" + std::to_string(++created), 1252, 37};
        timed([&] { document->CreateCodePage(request); });
    }
    timed.Report(state);
}

void BM_DeleteFirstCodePage(benchmark::State& state) {
    QuietMessages quiet;
    const int n = static_cast<int>(state.range(0));
    BenchInstallation installation(n);
    auto document = start();
    document->SwitchToCodePage(installation.DisplayName(n));
    Timed timed;
    int refilled = 0;
    for (auto _ : state) {
        timed.Baseline([&] { atomicRewrite(installation.RelationsPath()); });
        const std::string first = document->CodePageNameAt(1);
        timed([&] { document->DeleteCodePage(first); });
        // Keep the count: a copy of the open code page takes the deleted one's place.
        document->CreateCodePage({document->CurrentName(), "Refill" + std::to_string(++refilled), 1252, 37});
    }
    timed.Report(state);
}

void BM_CheckDistinct(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)));
    auto document = start();
    Timed timed;
    for (auto _ : state) {
        timed.Baseline([&] { readAndSplit(installation.RelationsPath()); });
        timed([&] { document->CheckRepositoryNames(); });
    }
    timed.Report(state);
}

// Every tenth name shared (range 10), or all of them (range 1).
void BM_CheckShared(benchmark::State& state) {
    QuietMessages quiet;
    BenchInstallation installation(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto document = start();
    Timed timed;
    for (auto _ : state) {
        timed.Baseline([&] { readAndSplit(installation.RelationsPath()); });
        // Back to the shared names the generated file has.
        installation.ResetRelations();
        document->ReadRelations();
        timed([&] { document->CheckRepositoryNames(); });
    }
    timed.Report(state);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond); }

} // namespace

BENCHMARK(BM_StartOfRun)->Apply(sizes);
BENCHMARK(BM_SwitchToLast)->Apply(sizes);
BENCHMARK(BM_SaveTables)->Apply(sizes);
BENCHMARK(BM_CreateCodePage)->Apply(sizes);
BENCHMARK(BM_DeleteFirstCodePage)->Apply(sizes);
BENCHMARK(BM_CheckDistinct)->Apply(sizes);
BENCHMARK(BM_CheckShared)->ArgsProduct({{10, 1000, 10000}, {10}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckShared)->Args({10000, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
