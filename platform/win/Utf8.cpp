#include "platform/win/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace win
{
namespace
{

thread_local unsigned long lastError = ERROR_SUCCESS;

inline bool asciiWord(const unsigned char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

// Bits set in a 16-bit mask (without relying on a popcount instruction).
inline int bitCount16(unsigned m)
{
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<unsigned char>((i & 1) + t[i / 2]);
        return t;
    }();
    return table[m & 0xFF] + table[(m >> 8) & 0xFF];
}

// Number of ASCII bytes at the start of [p, end).
inline int asciiPrefix(const unsigned char* p, const unsigned char* end)
{
    const unsigned char* q = p;
#if defined(__SSE2__)
    while (end - q >= 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)));
        if (mask) return static_cast<int>(q - p) + __builtin_ctz(static_cast<unsigned>(mask));
        q += 16;
    }
#endif
    while (end - q >= 8 && asciiWord(q))
        q += 8;
    while (q < end && *q < 0x80)
        ++q;
    return static_cast<int>(q - p);
}

// Widens the ASCII bytes at the start of [p, end) into out (as far as it has
// room); their number.
inline int widenAsciiPrefix(const unsigned char* p, const unsigned char* end, char16_t* out, char16_t* outEnd)
{
    const unsigned char* q = p;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - q >= 16 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        // Sixteen units are stored either way; only the ASCII ones are kept.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
        const int mask = _mm_movemask_epi8(v);
        if (mask) return static_cast<int>(q - p) + __builtin_ctz(static_cast<unsigned>(mask));
        q += 16;
        out += 16;
    }
#endif
    while (q < end && out < outEnd && *q < 0x80)
        *out++ = *q++;
    return static_cast<int>(q - p);
}

#if defined(__SSE2__)
// Counts the units of whole 16-byte blocks made only of ASCII bytes and
// well-formed two-byte sequences (the bulk of Latin-script text), starting at
// p; stops before the first block that holds anything else or where a
// sequence would cross the end. Returns the bytes taken and adds their units.
inline long countTwoByteBlocks(const unsigned char* p, const unsigned char* end, long& units)
{
    const unsigned char* q = p;
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i c80 = _mm_set1_epi8(static_cast<char>(0x80));
    // b - 0x42 taken as signed is below -98 exactly for the lead bytes C2..DF.
    const __m128i bias = _mm_set1_epi8(0x42);
    const __m128i below = _mm_set1_epi8(-98);
    unsigned carry = 0; // the previous block ended with a lead byte
    while (end - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned cont =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, c0), c80)));
        const unsigned lead =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(below, _mm_sub_epi8(v, bias))));
        if ((cont | lead) != high) break;                    // a byte of a longer sequence, or invalid
        if (cont != (((lead << 1) | carry) & 0xFFFF)) break; // a lead without its continuation or the reverse
        carry = (lead >> 15) & 1;
        units += 16 - bitCount16(cont);
        q += 16;
    }
    if (carry) {
        // Leave the open sequence to the caller: step back over its lead.
        --q;
        --units;
    }
    return q - p;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
#define UTF8_HAVE_SSSE3_PATH 1
// Shuffles that drop the second byte of each one-byte unit from eight
// (lead, continuation) pairs; indexed by the mask of two-byte units.
struct TwoByteShuffles {
    alignas(16) unsigned char index[256][16];
    unsigned char length[256];
    TwoByteShuffles()
    {
        for (int m = 0; m < 256; ++m) {
            int n = 0;
            for (int i = 0; i < 8; ++i) {
                index[m][n++] = static_cast<unsigned char>(2 * i);
                if (m & (1 << i)) index[m][n++] = static_cast<unsigned char>(2 * i + 1);
            }
            length[m] = static_cast<unsigned char>(n);
            while (n < 16)
                index[m][n++] = 0x80;
        }
    }
};
const TwoByteShuffles& twoByteShuffles()
{
    static const TwoByteShuffles t;
    return t;
}

// Encodes blocks of eight units that are all below U+0800 (one or two bytes
// each) while the output has room for sixteen bytes; returns the units taken.
__attribute__((target("ssse3"))) long encodeTwoByteBlocks(const char16_t* p, const char16_t* end,
                                                          unsigned char*& out, unsigned char* outEnd)
{
    const TwoByteShuffles& t = twoByteShuffles();
    const char16_t* q = p;
    const __m128i below800 = _mm_set1_epi16(0x7FF);
    const __m128i c7F = _mm_set1_epi16(0x7F);
    const __m128i leadBits = _mm_set1_epi16(0xC0);
    const __m128i low6 = _mm_set1_epi16(0x3F);
    const __m128i contBits = _mm_set1_epi16(static_cast<short>(0x8000));
    while (end - q >= 8 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        if (_mm_movemask_epi8(_mm_cmpgt_epi16(v, below800)) ||
            _mm_movemask_epi8(_mm_cmplt_epi16(v, _mm_setzero_si128())))
            break;
        const __m128i two = _mm_cmpgt_epi16(v, c7F);
        const __m128i lead = _mm_or_si128(_mm_and_si128(two, _mm_or_si128(_mm_srli_epi16(v, 6), leadBits)),
                                          _mm_andnot_si128(two, v));
        const __m128i cont = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low6), 8), contBits);
        const __m128i pairs = _mm_or_si128(lead, cont);
        const int mask = _mm_movemask_epi8(_mm_packs_epi16(two, two)) & 0xFF;
        const __m128i packed =
            _mm_shuffle_epi8(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(t.index[mask])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
        out += t.length[mask];
        q += 8;
    }
    return q - p;
}

bool haveSsse3()
{
    static const bool yes = __builtin_cpu_supports("ssse3");
    return yes;
}
#endif

#if defined(UTF8_HAVE_SSSE3_PATH)
// Shuffles that keep the chosen 16-bit lanes of eight, packed to the front.
struct LaneShuffles {
    alignas(16) unsigned char index[256][16];
    unsigned char count[256];
    LaneShuffles()
    {
        for (int m = 0; m < 256; ++m) {
            int n = 0;
            for (int i = 0; i < 8; ++i)
                if (m & (1 << i)) {
                    index[m][2 * n] = static_cast<unsigned char>(2 * i);
                    index[m][2 * n + 1] = static_cast<unsigned char>(2 * i + 1);
                    ++n;
                }
            count[m] = static_cast<unsigned char>(n);
            for (int j = 2 * n; j < 16; ++j)
                index[m][j] = 0x80;
        }
    }
};
const LaneShuffles& laneShuffles()
{
    static const LaneShuffles t;
    return t;
}

// Decodes 16-byte blocks that hold only ASCII bytes and two-byte sequences
// while the output has room for sixteen units; a lead byte closing a block is
// left to the next one. Stops before anything else; returns the bytes taken.
__attribute__((target("ssse3"))) long decodeTwoByteBlocks(const unsigned char* p, const unsigned char* end,
                                                          char16_t*& out, char16_t* outEnd)
{
    const LaneShuffles& t = laneShuffles();
    const unsigned char* q = p;
    const __m128i zero = _mm_setzero_si128();
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i c80 = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i bias = _mm_set1_epi8(0x42);
    const __m128i below = _mm_set1_epi8(-98);
    const __m128i low5 = _mm_set1_epi16(0x1F);
    const __m128i low6 = _mm_set1_epi16(0x3F);
    while (end - q >= 17 && outEnd - out >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high == 0) { // plain ASCII: widened as it stands
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            out += 16;
            q += 16;
            continue;
        }
        const __m128i contBytes = _mm_cmpeq_epi8(_mm_and_si128(v, c0), c80);
        const __m128i leadBytes = _mm_cmpgt_epi8(below, _mm_sub_epi8(v, bias));
        const unsigned cont = static_cast<unsigned>(_mm_movemask_epi8(contBytes));
        unsigned lead = static_cast<unsigned>(_mm_movemask_epi8(leadBytes));
        if ((cont | lead) != high) break; // a byte of a longer sequence, or invalid
        // A lead in the last byte waits for the next block with its continuation.
        const unsigned taken = lead & 0x8000 ? 0x7FFF : 0xFFFF;
        lead &= taken;
        if (cont != ((lead << 1) & 0xFFFF)) break; // a lead without its continuation or the reverse
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        for (int half = 0; half < 2; ++half) {
            const __m128i b = half ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero);
            const __m128i n = half ? _mm_unpackhi_epi8(next, zero) : _mm_unpacklo_epi8(next, zero);
            const __m128i isLead =
                half ? _mm_unpackhi_epi8(leadBytes, leadBytes) : _mm_unpacklo_epi8(leadBytes, leadBytes);
            const __m128i two =
                _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b, low5), 6), _mm_and_si128(n, low6));
            const __m128i units = _mm_or_si128(_mm_and_si128(isLead, two), _mm_andnot_si128(isLead, b));
            const unsigned keep = (~cont & taken) >> (8 * half) & 0xFF;
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(out),
                _mm_shuffle_epi8(units, _mm_load_si128(reinterpret_cast<const __m128i*>(t.index[keep]))));
            out += t.count[keep];
        }
        q += taken == 0xFFFF ? 16 : 15;
    }
    return q - p;
}
#endif

// Length of the well-formed sequence at p (at most `left` bytes), or 0.
inline int sequenceLength(const unsigned char* p, long left)
{
    const unsigned char b = p[0];
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b < 0x80) return 1;
    if (b < 0xC2) return 0;
    if (b < 0xE0) return cont(1) ? 2 : 0;
    if (b < 0xF0) {
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b < 0xF5) {
        const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

int fail(unsigned long error)
{
    lastError = error;
    return 0;
}

} // namespace

unsigned long GetLastError() { return lastError; }
void SetLastError(unsigned long error) { lastError = error; }

int MultiByteToWideCharUtf8(const char* src, int srcBytes, char16_t* dst, int dstUnits)
{
    if (!src || srcBytes <= 0 || dstUnits < 0 || (dstUnits > 0 && !dst)) return fail(ERROR_INVALID_PARAMETER);
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    const auto* const end = p + srcBytes;
    if (dstUnits == 0) {
        // Size only: validate and count.
        long units = 0;
        while (p < end) {
#if defined(__SSE2__)
            p += countTwoByteBlocks(p, end, units);
#endif
            const int ascii = asciiPrefix(p, end);
            p += ascii;
            units += ascii;
            if (p == end) break;
            const int n = sequenceLength(p, end - p);
            if (n == 0) return fail(ERROR_NO_UNICODE_TRANSLATION);
            p += n;
            units += n == 4 ? 2 : 1;
        }
        if (units > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
        return static_cast<int>(units);
    }
    char16_t* out = dst;
    char16_t* const outEnd = dst + dstUnits;
    while (p < end) {
#if defined(UTF8_HAVE_SSSE3_PATH)
        if (haveSsse3()) p += decodeTwoByteBlocks(p, end, out, outEnd);
#endif
        const int ascii = widenAsciiPrefix(p, end, out, outEnd);
        p += ascii;
        out += ascii;
        if (p == end) break;
        // Byte by byte to the end of this stretch, then blocks again.
        for (const unsigned char* stop = p + std::min<long>(16, end - p); p < stop;) {
            if (*p < 0x80) {
                if (out == outEnd) return fail(ERROR_INSUFFICIENT_BUFFER);
                *out++ = *p++;
                continue;
            }
            const int n = sequenceLength(p, end - p);
            if (n == 0) return fail(ERROR_NO_UNICODE_TRANSLATION);
            const int need = n == 4 ? 2 : 1;
            if (outEnd - out < need) return fail(ERROR_INSUFFICIENT_BUFFER);
            switch (n) {
            case 2:
                *out++ = static_cast<char16_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
                break;
            case 3:
                *out++ = static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                break;
            default: {
                const char32_t c =
                    ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
                *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            }
            p += n;
        }
    }
    return static_cast<int>(out - dst);
}

int WideCharToMultiByteUtf8(const char16_t* src, int srcUnits, char* dst, int dstBytes)
{
    if (!src || srcUnits <= 0 || dstBytes < 0 || (dstBytes > 0 && !dst)) return fail(ERROR_INVALID_PARAMETER);
    const char16_t* p = src;
    const char16_t* const end = src + srcUnits;
    // One character at p (a surrogate pair, or U+FFFD for an unpaired half).
    auto next = [&]() -> char32_t {
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        return c;
    };
    auto lengthOf = [](char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; };
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xD800));
#endif
    if (dstBytes == 0) {
        long bytes = 0;
        while (p < end) {
#if defined(__SSE2__)
            // Blocks of eight units without surrogates: three bytes each, less
            // one below U+0800 and one more below U+0080. The lanes gather -1
            // per unit below each bound; they are summed before they can wrap.
            const __m128i c7F = _mm_set1_epi16(0x7F);
            const __m128i c7FF = _mm_set1_epi16(0x7FF);
            while (end - p >= 8) {
                __m128i below = zero;
                long units = 0;
                for (int blocks = 0; blocks < 8192 && end - p >= 8; ++blocks) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask), surrogateBits)))
                        break;
                    below = _mm_add_epi16(below, _mm_cmpeq_epi16(_mm_subs_epu16(v, c7F), zero));
                    below = _mm_add_epi16(below, _mm_cmpeq_epi16(_mm_subs_epu16(v, c7FF), zero));
                    units += 8;
                    p += 8;
                }
                const __m128i sums = _mm_madd_epi16(below, _mm_set1_epi16(1));
                alignas(16) int32_t lanes[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
                bytes += 3 * units + lanes[0] + lanes[1] + lanes[2] + lanes[3];
                if (units == 0 || (units % (8 * 8192)) != 0) break;
            }
#endif
            // next() moves p on.
            const char16_t* const stop = std::min(end, p + 8);
            while (p < stop)
                bytes += lengthOf(next());
        }
        if (bytes > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
        return static_cast<int>(bytes);
    }
    auto* out = reinterpret_cast<unsigned char*>(dst);
    auto* const outEnd = out + dstBytes;
    while (p < end) {
#if defined(__SSE2__)
        // Eight ASCII units at a time.
        const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
        while (end - p >= 8 && outEnd - out >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF) break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, zero));
            out += 8;
            p += 8;
        }
#endif
#if defined(UTF8_HAVE_SSSE3_PATH)
        if (haveSsse3()) {
            p += encodeTwoByteBlocks(p, end, out, outEnd);
            if (p == end) break;
        }
#endif
        for (const char16_t* stop = std::min(end, p + 8); p < stop;) {
            if (*p < 0x800 && outEnd - out >= 2) {
                // One or two bytes without a branch on which: Latin text mixes them freely.
                const unsigned c = *p++;
                const unsigned two = c >= 0x80;
                out[0] = static_cast<unsigned char>(two ? 0xC0 | (c >> 6) : c);
                out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                out += 1 + two;
                continue;
            }
            const char32_t c = next();
            const int n = lengthOf(c);
            if (outEnd - out < n) return fail(ERROR_INSUFFICIENT_BUFFER);
            switch (n) {
            case 1:
                *out++ = static_cast<unsigned char>(c);
                break;
            case 2:
                *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                break;
            case 3:
                *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
                break;
            default:
                *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            }
        }
    }
    return static_cast<int>(out - reinterpret_cast<unsigned char*>(dst));
}

} // namespace win
