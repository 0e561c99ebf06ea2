// libFuzzer target: arbitrary table files through fuzz::CheckTableFile.

#include "fuzz/fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failure = fuzz::CheckTableFile(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "fuzz check failed: %s\n", failure.c_str());
        // Aborting is what makes libFuzzer treat the input as a crash and keep it; returning
        // normally would count as a pass.
        std::abort();
    }
    return 0;
}
