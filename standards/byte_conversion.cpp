#include "standards/byte_conversion.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CARTELA_PERMUTE_LOOKUP 1
#endif

namespace standards {

namespace {

void convertPlain(const unsigned char* table, const unsigned char* in, unsigned char* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

#ifdef CARTELA_PERMUTE_LOOKUP
// The plain loop does one byte at a time, about 4 GB/s against memcpy's 21 on the machine
// of bench/README.md. With AVX-512 VBMI the table sits in four registers and one permute
// looks up 64 bytes in either half of it; bit 7 of each byte picks the half. A 16-byte
// shuffle (SSSE3/AVX2 pshufb over 16 pieces of the table) bought nothing there.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void convertPermuted(const unsigned char* table,
                                                                             const unsigned char* in,
                                                                             unsigned char* out, std::size_t count) {
    const __m512i t0 = _mm512_loadu_si512(table);
    const __m512i t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128);
    const __m512i t3 = _mm512_loadu_si512(table + 192);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i codes = _mm512_loadu_si512(in + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, codes, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, codes, t3);
        _mm512_storeu_si512(out + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(codes), low, high));
    }
    convertPlain(table, in + i, out + i, count - i);
}

bool hasPermute() {
    static const bool has = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return has;
}
#endif

} // namespace

void ConvertBytes(const unsigned char (&table)[kTableBytes], const unsigned char* in, unsigned char* out,
                  std::size_t count)
{
    ConvertBytes(&table[0], in, out, count);
}

void ConvertBytes(const unsigned char* table, const unsigned char* in, unsigned char* out,
                  std::size_t count)
{
#ifdef CARTELA_PERMUTE_LOOKUP
    if (hasPermute())
        return convertPermuted(table, in, out, count);
#endif
    convertPlain(table, in, out, count);
}

} // namespace standards
