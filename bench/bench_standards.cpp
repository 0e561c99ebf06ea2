// The standard definitions: one reference pair, the list of ICU's EBCDIC converters, and
// the comparison of every demo code page with its reference.

#include "demo/demo_pages.h"
#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"
#include "standards/table_differences.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Budgets a user can feel: a pair within 1 ms, the list once per run within 50 ms, every
// demo page compared within 20 ms.

// The first build of a run also loads ICU's converter data; it runs first, once.
void BM_ConverterListFirstBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(standards::EbcdicConverters().data());
    state.counters["converters"] = static_cast<double>(standards::EbcdicConverters().size());
}
BENCHMARK(BM_ConverterListFirstBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReferencePair(benchmark::State& state) {
    for (auto _ : state) {
        const standards::ReferenceResult result = standards::BuildReferencePair("ibm-1140", 1252);
        benchmark::DoNotOptimize(result.reference->pair.data());
    }
}
BENCHMARK(BM_ReferencePair)->Unit(benchmark::kMicrosecond);

void BM_ConverterListRebuilt(benchmark::State& state) {
    for (auto _ : state) {
        const std::vector<standards::EbcdicConverter> list = standards::BuildEbcdicConverterList();
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ConverterListRebuilt)->Unit(benchmark::kMillisecond);

// What View > Differences from Standard does for each code page of the demo: build its
// reference pair and list its differences.
void BM_CompareDemoPages(benchmark::State& state) {
    std::vector<DemoFault> faults;
    std::vector<DemoPage> pages;
    std::string error;
    if (!ReadDemoFaults(CARTELA_DEMO_SOURCE_DIR "/faulty-page.txt", faults, error) ||
        !BuildDemoPages(CARTELA_DEMO_SOURCE_DIR "/relations.ini", faults, pages, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t differences = 0;
    for (auto _ : state) {
        differences = 0;
        for (const DemoPage& page : pages) {
            const standards::ReferenceResult reference =
                standards::CodePageReferencePair(page.codePageNumber, page.baseCharSet);
            differences += standards::ListDifferences(page.pair, reference.reference->pair).size();
        }
        benchmark::DoNotOptimize(differences);
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["differences"] = static_cast<double>(differences);
}
BENCHMARK(BM_CompareDemoPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
