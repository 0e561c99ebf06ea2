// Data through one table at the speed of the memory: ConvertBytes on a 64 MiB buffer beside
// memcpy of the same buffer (what moving the bytes costs at least) and glibc's iconv between
// IBM037 and ISO-8859-1 (the converter the table replaces), in the same run.
//
// Budget: at least 1 GB/s, within 2x of memcpy, at least 4x as fast as iconv.

#include "standards/byte_conversion.h"
#include "standards/reference_pair.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iconv.h>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kBufferBytes = 64u << 20;

// Text-like data: every byte value, in an order the processor cannot guess.
const std::vector<unsigned char>& input() {
    static const std::vector<unsigned char> data = [] {
        std::vector<unsigned char> bytes(kBufferBytes);
        std::mt19937 random(26);
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(random());
        return bytes;
    }();
    return data;
}

const standards::TablePair& pair() {
    static const standards::TablePair table = standards::BuildReferencePair("ibm-37", 819).reference->pair;
    return table;
}

void BM_ConvertBytes(benchmark::State& state) {
    const std::vector<unsigned char>& in = input();
    std::vector<unsigned char> out(in.size());
    const bool toAnsi = state.range(0) != 0;
    const unsigned char* table = pair().data() + (toAnsi ? 0 : standards::kAnsiToEbcdicOffset);
    for (auto _ : state) {
        standards::ConvertBytes(table, in.data(), out.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
    state.SetLabel(toAnsi ? "EBCDIC to ANSI" : "ANSI to EBCDIC");
}
BENCHMARK(BM_ConvertBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The one-byte-at-a-time loop that ConvertBytes takes where the processor has no AVX-512
// VBMI, here to show in every run what the permute lookup buys.
void BM_PlainLoop(benchmark::State& state) {
    const std::vector<unsigned char>& in = input();
    std::vector<unsigned char> out(in.size());
    const unsigned char* table = pair().data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = table[in[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// In place, as a block read from a pipe may be converted.
void BM_ConvertBytesInPlace(benchmark::State& state) {
    std::vector<unsigned char> data = input();
    for (auto _ : state) {
        standards::ConvertBytes(pair().data(), data.data(), data.data(), data.size());
        benchmark::DoNotOptimize(data.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ConvertBytesInPlace)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
    const std::vector<unsigned char>& in = input();
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

void BM_Iconv(benchmark::State& state) {
    const bool toAnsi = state.range(0) != 0;
    iconv_t converter = toAnsi ? iconv_open("ISO-8859-1", "IBM037") : iconv_open("IBM037", "ISO-8859-1");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("glibc has no IBM037 converter");
        return;
    }
    // Both sets have all 256 bytes, so every byte converts.
    std::vector<unsigned char> in = input();
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        char* source = reinterpret_cast<char*>(in.data());
        std::size_t sourceLeft = in.size();
        char* target = reinterpret_cast<char*>(out.data());
        std::size_t targetLeft = out.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &source, &sourceLeft, &target, &targetLeft) == static_cast<std::size_t>(-1) ||
            sourceLeft != 0) {
            state.SkipWithError("iconv stopped before the end");
            break;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    iconv_close(converter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
    state.SetLabel(toAnsi ? "IBM037 to ISO-8859-1" : "ISO-8859-1 to IBM037");
}
BENCHMARK(BM_Iconv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
