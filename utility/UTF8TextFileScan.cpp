/*
 * Scans whole-file text in bulk: finding LF, or CR and LF, in UTF-16 text; counting LF bytes;
 * counting the UTF-16 units and LFs that a UTF-8 text will give; and backing fresh pages with
 * memory ahead of writes. Where SSE2 is built in, each scan takes 16 bytes at a time and a plain
 * loop finishes the tail, so both paths give the same result. The functions share no state.
 */
#include "UTF8TextFileScan.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace utf8file
{

const char16_t* findLF(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (end - p >= 8) {
        const int mask =
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        // The mask has two bits for each 16-bit unit, so halving the lowest set bit gives the
        // unit's place: mask 0x30 gives ctz 4, which is unit 2.
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != u'\n')
        ++p;
    return p;
}

const char16_t* findLineEnd(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != u'\n' && *p != u'\r')
        ++p;
    return p;
}

std::size_t countLF(const char* p, std::size_t n)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (n >= 16) {
        // Each byte lane counts its LFs, for at most 255 rounds.
        const std::size_t rounds = std::min<std::size_t>(n / 16, 255);
        __m128i lanes = zero;
        for (std::size_t i = 0; i < rounds; ++i, p += 16)
            lanes =
                _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        // Summing against zero adds each 8-byte half into its low word: word 0 holds one half's
        // sum and word 4 the other's.
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        n -= rounds * 16;
    }
#endif
    for (; n > 0; --n)
        count += *p++ == '\n';
    return count;
}

void populate(void* p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    // The start is rounded up and the end down to 4096, so only pages wholly inside the range are
    // backed: p 0x1010 with bytes 0x3000 backs 0x2000 to 0x4000.
    const auto start = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kPage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

void countBounds(const unsigned char* p, std::size_t n, long long& units, long long& lfs)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i c80 = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i f0 = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i lf = _mm_set1_epi8('\n');
    while (n >= 16) {
        // Each byte lane counts, for at most 255 rounds.
        const std::size_t rounds = std::min<std::size_t>(n / 16, 255);
        __m128i cont = zero, four = zero, ends = zero;
        for (std::size_t i = 0; i < rounds; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            cont = _mm_sub_epi8(cont, _mm_cmpeq_epi8(_mm_and_si128(v, c0), c80));
            // max(v, 0xF0) equals v exactly when v is 0xF0 or more, which counts the lead bytes of
            // 4-byte forms.
            four = _mm_sub_epi8(four, _mm_cmpeq_epi8(_mm_max_epu8(v, f0), v));
            ends = _mm_sub_epi8(ends, _mm_cmpeq_epi8(v, lf));
        }
        auto sum = [&](__m128i lanes) {
            const __m128i s = _mm_sad_epu8(lanes, zero);
            return static_cast<long long>(_mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4));
        };
        // The units are the bytes less the continuation bytes, plus one for each 4-byte lead:
        // "aé😀" has 7 bytes, 4 continuation bytes and 1 lead, so 7 - 4 + 1 = 4 units.
        units += static_cast<long long>(rounds * 16) - sum(cont) + sum(four);
        lfs += sum(ends);
        n -= rounds * 16;
    }
#endif
    for (; n > 0; --n, ++p) {
        units += ((*p & 0xC0) != 0x80) + (*p >= 0xF0);
        lfs += *p == '\n';
    }
}

} // namespace utf8file
