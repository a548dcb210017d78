#include "Unicode.h"

#include "platform/win/CodePage.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUORVEL_AVX512_ROADS 1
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

inline bool isHighSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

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

// Tables of the ANSI code page that the roads use on every character.
struct RoadTables {
    // UTF-16 unit -> its CP-1250 byte when CP-1250 has it exactly (0: it has not;
    // units below 0x80 never look here).
    std::uint8_t exact[0x10000];
    // CP-1250 byte -> its UTF-8 bytes packed low byte first, their count in the top byte.
    std::uint32_t utf8[256];
    // Value of a well-formed two-byte sequence (0x80..0x7FF) -> its CP-1250
    // byte, with 0x100 set when CP-1250 has the character exactly; without it
    // the sequence takes the general way.
    std::uint16_t twoByte[0x800];
    // Lead C2..C5 with a follower 80..BF -> the CP-1250 byte of the character
    // (0: CP-1250 lacks it), by lead and the follower's low six bits.
    alignas(64) std::uint8_t lead2[4][64];
    // CP-1250 byte 80..FF -> the first, second and third byte of its UTF-8
    // form and the mask of the bytes it has (1, 3 or 7), by byte - 0x80.
    alignas(64) std::uint8_t utf8Byte[3][128];
    alignas(64) std::uint8_t utf8Keep[128];

    RoadTables()
    {
        std::memset(exact, 0, sizeof exact);
        const auto& forms = win::cp1250Utf8Table();
        for (int b = 0; b < 0x100; ++b) {
            const win::Utf8Form& f = forms[b];
            utf8[b] = static_cast<std::uint8_t>(f.bytes[0]) | static_cast<std::uint8_t>(f.bytes[1]) << 8 |
                      static_cast<std::uint8_t>(f.bytes[2]) << 16 | std::uint32_t{f.length} << 24;
        }
        for (int v = 0; v < 0x800; ++v)
            twoByte[v] = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t u = win::cp1250ToUnicode(static_cast<unsigned char>(b));
            exact[u] = static_cast<std::uint8_t>(b);
            if (u >= 0x80 && u < 0x800) twoByte[u] = static_cast<std::uint16_t>(b | 0x100);
        }
        for (int lead = 0; lead < 4; ++lead)
            for (int low = 0; low < 64; ++low)
                lead2[lead][low] = exact[(0x02 + lead) << 6 | low];
        for (int b = 0x80; b < 0x100; ++b) {
            for (int k = 0; k < 3; ++k)
                utf8Byte[k][b - 0x80] = static_cast<std::uint8_t>(utf8[b] >> (8 * k));
            utf8Keep[b - 0x80] = static_cast<std::uint8_t>((1u << (utf8[b] >> 24)) - 1);
        }
    }
};

const RoadTables& roadTables()
{
    static const RoadTables* tables = new RoadTables;
    return *tables;
}

// The CP-1250 byte (with 0x100 set) of the well-formed two-byte sequence at p
// when CP-1250 has its character exactly; 0 for anything else.
inline unsigned twoByteExact(const unsigned char* p, const unsigned char* end, const std::uint16_t* twoByte)
{
    if (end - p < 2 || static_cast<unsigned>(p[0] - 0xC2) >= 0x1E || (p[1] & 0xC0) != 0x80) return 0;
    return twoByte[(p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu)];
}

// Where the reading road stands: the output, whether the last unit was a high
// surrogate (a low one right after it completes the pair), the characters lost.
struct AnsiOut {
    char* o;
    bool afterHigh;
    std::size_t lost;
    std::size_t consumed = 0; // input bytes the last step took
};

// Takes one UTF-16 unit to CP-1250 exactly as win::WideToAnsi does: a high
// surrogate followed at once by a low one is one character and gives one "?".
AnsiOut putUnit(AnsiOut s, std::uint32_t u, const RoadTables& t)
{
    if (u < 0x80) {
        *s.o++ = static_cast<char>(u);
        s.afterHigh = false;
        return s;
    }
    if (s.afterHigh && isLowSurrogate(u)) {
        s.afterHigh = false;
        return s;
    }
    if (const std::uint8_t e = t.exact[u]) {
        *s.o++ = static_cast<char>(e);
        s.afterHigh = false;
        return s;
    }
    const win::AnsiFit f = win::unicodeToCp1250(static_cast<char16_t>(u));
    s.afterHigh = isHighSurrogate(u);
    // A byte-order mark inside the text is dropped, and counted with the
    // replaced characters: the file loses it on the next save.
    if (f.kind != win::AnsiFit::Exact) ++s.lost;
    if (f.kind == win::AnsiFit::Dropped) return s;
    *s.o++ = static_cast<char>(f.byte);
    return s;
}

// A decoded value as Utf8ToWideText gives its units, each taken to CP-1250.
AnsiOut putValue(AnsiOut s, std::uint32_t v, const RoadTables& t)
{
    if (v <= 0xFFFF) return putUnit(s, v, t);
    if (v > 0x10FFFF) return putUnit(s, 0xFFFD, t);
    v -= 0x10000;
    s = putUnit(s, 0xD800 + (v >> 10), t);
    return putUnit(s, 0xDC00 + (v & 0x3FF), t);
}

// Decodes the sequence at p and takes its units to CP-1250.
AnsiOut putSequence(AnsiOut s, const unsigned char* p, const unsigned char* end, const RoadTables& t)
{
    const unsigned char* q = p;
    const std::uint32_t v = decodeSequence(q, end);
    s = putValue(s, v, t);
    s.consumed = static_cast<std::size_t>(q - p);
    return s;
}

#ifdef QUORVEL_AVX512_ROADS
// Up to 64 bytes of the reading road at once, on processors with the AVX-512
// byte permutes and compress. A block is taken only when it holds nothing but
// ASCII and whole two-byte sequences (lead C0..DF, follower 80..BF, the
// follower in the block) for characters CP-1250 has with leads C2..C5, where
// the classic arithmetic and the plain bit fields agree; each lead becomes its
// CP-1250 byte and the followers are squeezed out. Anything else gives
// consumed 0 and goes the scalar way, so the results are the same.
#define QUORVEL_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")))
// The compiler's own intrinsics start from undefined vectors, which it then
// reports as uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

struct VectorBlock {
    unsigned consumed, produced;
};

QUORVEL_AVX512 VectorBlock utf8BlockToAnsi(const unsigned char* p, std::size_t avail, char* o,
                                           const RoadTables& t)
{
    const unsigned n = avail >= 64 ? 64 : static_cast<unsigned>(avail);
    const __mmask64 valid = n == 64 ? ~0ull : _bzhi_u64(~0ull, n);
    const __m512i x = _mm512_maskz_loadu_epi8(valid, p);
    const __mmask64 high = _mm512_movepi8_mask(x);
    if (!high) {
        _mm512_mask_storeu_epi8(o, valid, x);
        return {n, n};
    }
    const __mmask64 leads = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xE0))),
                                                   _mm512_set1_epi8(char(0xC0)));
    const __mmask64 follows = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xC0))),
                                                     _mm512_set1_epi8(char(0x80)));
    // A lead at the last place of a full block has its follower in the next
    // one: the block then ends before it.
    if (n == 64 && (leads >> 63)) return utf8BlockToAnsi(p, 63, o, t);
    if (follows != (leads << 1) || high != (leads | follows)) return {0, 0};
    const __m512i next = _mm512_maskz_loadu_epi8(valid >> 1, p + 1);
    const __m512i low = _mm512_and_si512(next, _mm512_set1_epi8(0x3F));
    __m512i r = _mm512_setzero_si512();
    for (int lead = 0; lead < 4; ++lead) {
        const __mmask64 at = _mm512_cmpeq_epi8_mask(x, _mm512_set1_epi8(char(0xC2 + lead)));
        r = _mm512_mask_permutexvar_epi8(r, at, low, _mm512_load_si512(t.lead2[lead]));
    }
    if (_mm512_mask_cmpeq_epi8_mask(leads, r, _mm512_setzero_si512())) return {0, 0};
    const __mmask64 keep = valid & ~follows;
    const __m512i packed = _mm512_maskz_compress_epi8(keep, _mm512_mask_mov_epi8(x, leads, r));
    const unsigned produced = static_cast<unsigned>(std::popcount(keep));
    _mm512_mask_storeu_epi8(o, produced == 64 ? ~0ull : _bzhi_u64(~0ull, produced), packed);
    return {n, produced};
}

QUORVEL_AVX512 inline __m512i lookup128(const std::uint8_t* table, __m512i index)
{
    return _mm512_permutex2var_epi8(_mm512_load_si512(table), index, _mm512_load_si512(table + 64));
}

QUORVEL_AVX512 inline __m512i widenLow16(__m512i v)
{
    return _mm512_cvtepu8_epi32(_mm512_castsi512_si128(v));
}

// Up to sixteen bytes of the writing road at once: every byte's UTF-8 bytes
// from three 128-entry tables (ASCII bytes stand for themselves) in a 32-bit
// lane each, the unused bytes of each lane squeezed out.
QUORVEL_AVX512 unsigned ansiBlockToUtf8(const unsigned char* p, unsigned n, char* o, const RoadTables& t)
{
    const __mmask64 valid = (1ull << n) - 1;
    const __m512i index = _mm512_maskz_loadu_epi8(valid, p);
    const __mmask64 high = _mm512_movepi8_mask(index);
    const __m512i b0 = _mm512_mask_mov_epi8(index, high, lookup128(t.utf8Byte[0], index));
    const __m512i b1 = lookup128(t.utf8Byte[1], index);
    const __m512i b2 = lookup128(t.utf8Byte[2], index);
    const __m512i keep = _mm512_mask_mov_epi8(_mm512_set1_epi8(1), high, lookup128(t.utf8Keep, index));
    const __m512i word =
        _mm512_or_si512(widenLow16(b0), _mm512_or_si512(_mm512_slli_epi32(widenLow16(b1), 8),
                                                        _mm512_slli_epi32(widenLow16(b2), 16)));
    const __m512i k = widenLow16(keep);
    const __m512i one = _mm512_set1_epi32(1), two = _mm512_set1_epi32(2), four = _mm512_set1_epi32(4);
    const __m512i keepBytes = _mm512_or_si512(
        _mm512_and_si512(k, one), _mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(k, two), 7),
                                                  _mm512_slli_epi32(_mm512_and_si512(k, four), 14)));
    const __mmask64 lanes = _pdep_u64(valid, 0x1111111111111111ull) * 0xF; // the lanes of real bytes
    const __mmask64 kept = _mm512_test_epi8_mask(keepBytes, keepBytes) & lanes;
    const unsigned produced = static_cast<unsigned>(std::popcount(kept));
    _mm512_mask_storeu_epi8(o, produced == 64 ? ~0ull : _bzhi_u64(~0ull, produced),
                            _mm512_maskz_compress_epi8(kept, word));
    return produced;
}

#pragma GCC diagnostic pop

bool haveAvx512Roads()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
                             __builtin_cpu_supports("bmi2");
    return have;
}
#endif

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

char* Utf8ToAnsi(std::string_view utf8, char* out, std::size_t* replaced)
{
    const RoadTables& t = roadTables();
    const std::uint16_t* const twoByte = t.twoByte;
    auto p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    char* o = out;
    bool afterHigh = false;
    std::size_t lost = 0;
    // Whether the output lies apart from the input (else it is the input itself).
    const auto outAt = reinterpret_cast<std::uintptr_t>(out), inAt = reinterpret_cast<std::uintptr_t>(p);
    const bool apart = outAt + utf8.size() <= inAt || inAt + utf8.size() <= outAt;
    // Anything but ASCII and whole two-byte sequences for characters CP-1250
    // has goes this way, one sequence at a time. (Everything passes by value,
    // so that p and o stay in registers in the loops.)
#define QUORVEL_GENERAL()                                                                                    \
    do {                                                                                                     \
        const AnsiOut s = putSequence(AnsiOut{o, afterHigh, lost}, p, end, t);                               \
        o = s.o;                                                                                             \
        afterHigh = s.afterHigh;                                                                             \
        lost = s.lost;                                                                                       \
        p += s.consumed;                                                                                     \
    } while (false)
#ifdef QUORVEL_AVX512_ROADS
    const bool vector = haveAvx512Roads();
    const unsigned char* scalarUntil = p; // after a block the vector way refused
#endif
    while (p < end) {
#ifdef QUORVEL_AVX512_ROADS
        if (vector && p >= scalarUntil) {
            const VectorBlock b = utf8BlockToAnsi(p, static_cast<std::size_t>(end - p), o, t);
            if (b.consumed) {
                p += b.consumed;
                o += b.produced;
                afterHigh = false; // ASCII and exact characters only
                continue;
            }
            scalarUntil = p + (end - p < 64 ? end - p : 64);
        }
#endif
        if (end - p >= 8) {
            // Copy a whole word; keep as much of it as is ASCII.
            const std::uint64_t w = load8(p);
            const std::uint64_t mask = w & kHighBits;
            if (!mask) {
                std::memcpy(o, &w, 8);
                o += 8;
                p += 8;
                afterHigh = false;
                continue;
            }
            const unsigned n = asciiPrefix(mask);
            // In place, behind the input, only the bytes read may be written.
            if (apart || o == reinterpret_cast<const char*>(p))
                std::memcpy(o, &w, 8);
            else
                for (unsigned k = 0; k < n; ++k)
                    o[k] = static_cast<char>(p[k]);
            o += n;
            p += n;
            if (n) afterHigh = false;
            // The common case of Polish text: a two-byte sequence, whole before
            // the end, for a character CP-1250 has. Such a value is never a
            // surrogate, so it ends any pending pair.
            if (const unsigned e = twoByteExact(p, end, twoByte)) {
                *o++ = static_cast<char>(e);
                p += 2;
                afterHigh = false;
                continue;
            }
        } else if (*p < 0x80) {
            *o++ = static_cast<char>(*p++);
            afterHigh = false;
            continue;
        } else if (const unsigned e = twoByteExact(p, end, twoByte)) {
            *o++ = static_cast<char>(e);
            p += 2;
            afterHigh = false;
            continue;
        }
        QUORVEL_GENERAL();
    }
#undef QUORVEL_GENERAL
    if (replaced) *replaced += lost;
    return o;
}

std::string Utf8ToAnsi(std::string_view utf8, std::size_t* replaced)
{
    std::string out;
    if (utf8.empty()) return out;
    out.resize(utf8.size());
    char* end = Utf8ToAnsi(utf8, out.data(), replaced);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

char* AnsiToUtf8(std::string_view ansi, char* out)
{
    const RoadTables& t = roadTables();
    const std::uint32_t* const utf8 = t.utf8;
    auto p = reinterpret_cast<const unsigned char*>(ansi.data());
    const unsigned char* const end = p + ansi.size();
    char* o = out;
#ifdef QUORVEL_AVX512_ROADS
    if (haveAvx512Roads()) {
        while (end - p >= 64 && !(load8(p) & kHighBits)) {
            // Runs of ASCII, 64 bytes at a time.
            std::uint64_t any = 0;
            for (int k = 8; k < 64; k += 8)
                any |= load8(p + k);
            if (any & kHighBits) break;
            std::memcpy(o, p, 64);
            o += 64;
            p += 64;
        }
        while (p < end) {
            const unsigned n = end - p >= 16 ? 16 : static_cast<unsigned>(end - p);
            o += ansiBlockToUtf8(p, n, o, t);
            p += n;
        }
        return o;
    }
#endif
    // Eight bytes at a time while more than eight remain: an ASCII word is
    // copied whole, any other goes through the table without a branch per
    // byte, each entry stored as four bytes and the pointer moved by its
    // length. A store reaches at most one byte past the character, which the
    // bytes still to come make room for.
    while (end - p > 8) {
        const std::uint64_t w = load8(p);
        if (!(w & kHighBits)) {
            std::memcpy(o, &w, 8);
            o += 8;
            p += 8;
            continue;
        }
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t e = utf8[(w >> (8 * k)) & 0xFF];
            std::memcpy(o, &e, 4);
            o += e >> 24;
        }
        p += 8;
    }
    for (; p < end; ++p) {
        const std::uint32_t e = utf8[*p];
        const unsigned n = e >> 24;
        for (unsigned k = 0; k < n; ++k)
            o[k] = static_cast<char>(e >> (8 * k));
        o += n;
    }
    return o;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    if (ansi.empty()) return out;
    out.resize(ansi.size() * 3);
    char* end = AnsiToUtf8(ansi, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}
