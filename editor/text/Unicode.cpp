#include "Unicode.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace
{

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kWideHighBits = 0xFF80FF80FF80FF80ull; // four units of 0x0080 and above

inline std::uint64_t load8(const unsigned char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Number of leading ASCII bytes in a word whose high-bit mask is not zero.
inline unsigned asciiPrefix(std::uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)) >> 3; }

// Decodes the sequence whose lead byte is at p (p < end) and advances p past
// it. A well-formed sequence gives its value. Anything else gives U+FFFD for
// its maximal ill-formed part: a continuation byte, FE or FF where a sequence
// should start, alone; a lead (C0..FD, its class giving one to five followers)
// with the continuation bytes that follow it, up to as many as it announces:
// cut short (by the end or by a byte that continues nothing), overlong, a
// surrogate, above U+10FFFF or longer than four bytes, it is one part. Only
// continuation bytes are ever taken, so an ASCII byte is never swallowed.
inline std::uint32_t decodeSequence(const unsigned char*& p, const unsigned char* end)
{
    const unsigned lead = *p++;
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead > 0xFD) return 0xFFFD;
    const unsigned need = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
    std::uint32_t v = lead & (0x3Fu >> need);
    for (unsigned i = 0; i < need; ++i) {
        if (p == end || (*p & 0xC0) != 0x80) return 0xFFFD;
        v = v << 6 | (*p++ & 0x3Fu);
    }
    static constexpr std::uint32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
    if (need > 3 || v < kShortest[need] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0xFFFD;
    return v;
}

// Whether the byte at p (p < end) starts an ill-formed part; gives the
// length of the sequence or part there either way.
inline bool illFormedAt(const unsigned char* p, const unsigned char* end, std::size_t& length)
{
    const unsigned char* q = p;
    const std::uint32_t v = decodeSequence(q, end);
    length = static_cast<std::size_t>(q - p);
    // U+FFFD itself is well-formed: EF BF BD.
    return v == 0xFFFD && !(length == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] == 0xBD);
}

// Whether the word holds a byte with its high bit set or a CR; its lowest
// such byte is found exactly.
inline std::uint64_t stopBits(std::uint64_t w)
{
    const std::uint64_t x = w ^ 0x0D0D0D0D0D0D0D0Dull;
    return (w & kHighBits) | ((x - 0x0101010101010101ull) & ~x & kHighBits);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEL_AVX512_SCAN __attribute__((target("avx512f,avx512bw,bmi")))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The end of the run from p (a character boundary) of well-formed UTF-8
// without a CR, 64 bytes at a time: a block passes when it holds nothing but
// ASCII other than CR and whole two-byte sequences (leads C2..DF); the run
// ends before the first block that does not (which the scalar way then takes).
QUORVEL_AVX512_SCAN const unsigned char* plainRunAvx512(const unsigned char* p, const unsigned char* end)
{
    const __m512i cr = _mm512_set1_epi8('\r');
    while (end - p > 64) {
        const __m512i x = _mm512_loadu_si512(p);
        const __mmask64 high = _mm512_movepi8_mask(x);
        const __mmask64 crs = _mm512_cmpeq_epi8_mask(x, cr);
        if (crs) break;
        if (!high) {
            p += 64;
            continue;
        }
        const __mmask64 leads = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xE0))),
                                                       _mm512_set1_epi8(char(0xC0)));
        const __mmask64 follows = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xC0))),
                                                         _mm512_set1_epi8(char(0x80)));
        // C0 and C1 lead only overlong forms.
        const __mmask64 overlong = _mm512_mask_cmplt_epu8_mask(leads, x, _mm512_set1_epi8(char(0xC2)));
        if ((leads >> 63) || overlong || follows != (leads << 1) || high != (leads | follows)) break;
        p += 64;
    }
    return p;
}
#pragma GCC diagnostic pop

bool haveAvx512Scan()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return have;
}
#endif

} // namespace

DocTextRead Utf8ToDocText(char* text, std::size_t n)
{
#if defined(__x86_64__) && defined(__GNUC__)
    const bool vector = haveAvx512Scan();
#endif
    DocTextRead r;
    r.firstReplaced = std::string_view::npos;
    auto* const base = reinterpret_cast<unsigned char*>(text);
    const unsigned char* p = base;
    const unsigned char* const end = base + n;
    unsigned char* o = base; // never ahead of p
    // A byte-order mark that opens the file is a mark, not text.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;
    // Bytes from p that stay as they stand are moved down to o only once the
    // run of them ends (and only when o has fallen behind p).
    const unsigned char* run = p;
    auto flush = [&] {
        if (o != run) std::memmove(o, run, static_cast<std::size_t>(p - run));
        o += p - run;
    };
    while (p < end) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (vector && end - p > 64) {
            const unsigned char* q = plainRunAvx512(p, end);
            if (q != p) {
                p = q;
                continue;
            }
        }
#endif
        if (end - p >= 8) {
            const std::uint64_t stop = stopBits(load8(p));
            if (!stop) {
                p += 8;
                continue;
            }
            p += asciiPrefix(stop);
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            if (b != '\r') {
                ++p;
                continue;
            }
            flush();
            r.hasCR = true;
            *o++ = '\n';
            p += end - p > 1 && p[1] == '\n' ? 2 : 1;
            run = p;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            p += 2;
            continue;
        }
        std::size_t length;
        if (!illFormedAt(p, end, length)) {
            p += length;
            continue;
        }
        flush();
        if (r.replaced == 0) r.firstReplaced = static_cast<std::size_t>(o - base);
        r.replaced += length;
        std::memset(o, '?', length);
        o += length;
        p += length;
        run = p;
    }
    flush();
    r.length = static_cast<std::size_t>(o - base);
    return r;
}

ByteUtf8Forms MakeByteUtf8Forms(const std::array<char16_t, 256>& characters)
{
    ByteUtf8Forms forms{};
    for (int b = 0; b < 256; ++b) {
        const std::string u = WideTextToUtf8(std::u16string_view(&characters[b], 1));
        std::uint32_t e = static_cast<std::uint32_t>(u.size()) << 24;
        for (std::size_t k = 0; k < u.size(); ++k)
            e |= std::uint32_t{static_cast<unsigned char>(u[k])} << (8 * k);
        forms[b] = e;
    }
    return forms;
}

std::size_t SingleByteDocTextSize(const char* in, std::size_t n, const ByteUtf8Forms& forms)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    const unsigned char* const end = p + n;
    std::size_t size = n;
    while (p < end) {
        if (end - p >= 8 && !stopBits(load8(p))) {
            p += 8;
            continue;
        }
        const unsigned char b = *p++;
        if (b >= 0x80)
            size += (forms[b] >> 24) - 1;
        else if (b == '\r' && p < end && *p == '\n')
            --size;
    }
    return size;
}

char* SingleByteToDocText(const char* in, std::size_t n, const ByteUtf8Forms& forms, char* out, bool* hasCR)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    const unsigned char* const end = p + n;
    char* o = out;
    bool cr = false;
    while (p < end) {
        if (end - p >= 8) {
            const std::uint64_t w = load8(p);
            if (!stopBits(w)) {
                // Eight plain bytes give eight bytes: the room is there.
                std::memcpy(o, &w, 8);
                o += 8;
                p += 8;
                continue;
            }
        }
        const unsigned char b = *p++;
        if (b < 0x80) {
            if (b == '\r') {
                cr = true;
                if (p < end && *p == '\n') ++p;
                *o++ = '\n';
            } else {
                *o++ = static_cast<char>(b);
            }
            continue;
        }
        const std::uint32_t e = forms[b];
        for (unsigned k = 0; k < (e >> 24); ++k)
            *o++ = static_cast<char>(e >> (8 * k));
    }
    if (hasCR) *hasCR = cr;
    return o;
}

std::string WideTextToUtf8(std::u16string_view wide)
{
    std::string out;
    if (wide.empty()) return out;
    // No unit gives more than three bytes.
    out.resize(wide.size() * 3);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const char16_t* p = wide.data();
    const char16_t* const end = p + wide.size();
    while (p < end) {
        // ASCII runs, four units at a time.
        while (end - p >= 4) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & kWideHighBits) break;
            o[0] = static_cast<unsigned char>(p[0]);
            o[1] = static_cast<unsigned char>(p[1]);
            o[2] = static_cast<unsigned char>(p[2]);
            o[3] = static_cast<unsigned char>(p[3]);
            o += 4;
            p += 4;
        }
        if (p == end) break;
        const std::uint32_t u = *p++;
        if (u < 0x80) {
            *o++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 2;
        } else {
            o[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
            o[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 3;
        }
    }
    out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
    return out;
}

std::u16string Utf8ToWideText(std::string_view utf8)
{
    std::u16string out;
    if (utf8.empty()) return out;
    // No sequence gives more units than it has bytes.
    out.resize(utf8.size());
    char16_t* o = out.data();
    auto p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    while (p < end) {
        if (end - p >= 8) {
            const std::uint64_t mask = load8(p) & kHighBits;
            const unsigned n = mask ? asciiPrefix(mask) : 8;
            for (unsigned i = 0; i < n; ++i)
                o[i] = p[i];
            o += n;
            p += n;
            if (n == 8) continue;
        } else if (*p < 0x80) {
            *o++ = *p++;
            continue;
        }
        std::uint32_t v = decodeSequence(p, end);
        if (v <= 0xFFFF) {
            *o++ = static_cast<char16_t>(v);
        } else if (v > 0x10FFFF) {
            *o++ = 0xFFFD;
        } else {
            v -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (v >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

bool IsWellFormedUtf8(std::string_view utf8, bool* multibyte)
{
    auto p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    bool any = false;
    while (p < end) {
        if (end - p >= 8 && !(load8(p) & kHighBits)) {
            p += 8;
            continue;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const unsigned char* const start = p;
        const std::uint32_t v = decodeSequence(p, end);
        // U+FFFD itself is well-formed: EF BF BD.
        if (v == 0xFFFD && !(p - start == 3 && start[0] == 0xEF && start[1] == 0xBF && start[2] == 0xBD))
            return false;
        any = true;
    }
    if (multibyte) *multibyte = any;
    return true;
}
