#include "Charset.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/win/CodePage.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace charset
{
namespace
{

constexpr std::string_view kCharset = "charset";

// Whether `line` holds "charset" with A to Z folded to a to z. Only ASCII
// letters are folded: (b | 0x20) == letter holds just for the letter's two cases.
bool containsCharset(std::string_view line)
{
    const std::size_t n = line.size();
    if (n < kCharset.size()) return false;
    for (std::size_t i = 0; i + kCharset.size() <= n; ++i) {
        if ((static_cast<unsigned char>(line[i]) | 0x20) != 'c') continue;
        std::size_t k = 1;
        while (k < kCharset.size() && (static_cast<unsigned char>(line[i + k]) | 0x20) == kCharset[k])
            ++k;
        if (k == kCharset.size()) return true;
    }
    return false;
}

using ByteMap = std::array<unsigned char, 256>;

// The six Polish letters whose codes differ: the CP-1250 road's repair.
constexpr unsigned char kIso[6] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
constexpr unsigned char kCp[6] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};

constexpr ByteMap makeMap(const unsigned char (&from)[6], const unsigned char (&to)[6])
{
    ByteMap m{};
    for (int b = 0; b < 256; ++b)
        m[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 6; ++i)
        m[from[i]] = to[i];
    return m;
}

constexpr ByteMap kRepair = makeMap(kIso, kCp);

// ISO-8859-2 bytes A0..FF as characters; 00..9F stand for U+0000..U+009F.
constexpr char16_t kIsoHigh[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, //
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, //
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, //
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, //
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, //
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

char16_t isoToUnicode(unsigned char b) { return b < 0xA0 ? b : kIsoHigh[b - 0xA0]; }

// What the ISO-8859-2 write gives for a CP-1250 character that ISO-8859-2
// lacks: the nearest plain form, or "?" where there is none.
struct Fit {
    char16_t unit;
    const char* text;
};
constexpr Fit kIsoFits[] = {
    {0x20AC, "EUR"}, {0x201A, "'"},  {0x201E, "\""}, {0x2026, "..."}, {0x2020, "+"},   {0x2021, "?"},  //
    {0x2030, "?"},   {0x2039, "<"},  {0x2018, "'"},  {0x2019, "'"},   {0x201C, "\""},  {0x201D, "\""}, //
    {0x2022, "*"},   {0x2013, "-"},  {0x2014, "-"},  {0x2122, "TM"},  {0x203A, ">"},   {0x00A6, "|"},  //
    {0x00A9, "(c)"}, {0x00AB, "<<"}, {0x00AC, "?"},  {0x00AE, "(R)"}, {0x00B1, "+/-"}, {0x00B5, "u"},  //
    {0x00B6, "?"},   {0x00B7, "."},  {0x00BB, ">>"},
};

// The two directions of the ISO-8859-2 road, built once from the two code
// pages: every character both have maps to itself.
struct IsoRoad {
    ByteMap toCp; // ISO byte -> CP-1250 byte; a C1 control CP-1250 lacks stays as it is
    // CP-1250 byte -> its ISO-8859-2 bytes (one to three), their count, and
    // whether the character was lost (a fit or "?").
    struct Out {
        char bytes[3];
        std::uint8_t length;
        bool lost;
    };
    std::array<Out, 256> toIso;
    // toCp for bytes A0..BF by their low six bits (the only ones that differ),
    // for the 64-entry byte permute.
    alignas(64) unsigned char permute[64];

    IsoRoad()
    {
        for (int b = 0; b < 256; ++b) {
            toCp[b] = static_cast<unsigned char>(b);
            toIso[b] = Out{{'?', 0, 0}, 1, true};
        }
        for (int c = 0; c < 256; ++c) {
            const char16_t u = win::cp1250ToUnicode(static_cast<unsigned char>(c));
            for (int i = 0; i < 256; ++i)
                if (isoToUnicode(static_cast<unsigned char>(i)) == u) {
                    toCp[i] = static_cast<unsigned char>(c);
                    toIso[c] = Out{{static_cast<char>(i), 0, 0}, 1, false};
                }
            for (const Fit& f : kIsoFits)
                if (f.unit == u) {
                    const std::size_t n = std::strlen(f.text);
                    Out o{{0, 0, 0}, static_cast<std::uint8_t>(n), true};
                    std::memcpy(o.bytes, f.text, n);
                    toIso[c] = o;
                }
        }
        for (int i = 0; i < 32; ++i)
            permute[i] = 0; // never used
        for (int i = 32; i < 64; ++i)
            permute[i] = toCp[0xA0 + i - 32];
    }
};

const IsoRoad& isoRoad()
{
    static const IsoRoad* road = new IsoRoad;
    return *road;
}

// Sixteen bytes at a time: each of the six codes compared and blended in,
// which gives the table's result without a lookup per byte.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 blend(Bytes16 x, Bytes16 r, unsigned char from, unsigned char to)
{
    const Bytes16 hit = reinterpret_cast<Bytes16>(x == (Bytes16{} + from));
    return (r & ~hit) | ((Bytes16{} + to) & hit);
}

inline void repairBlock(const char* in, char* out)
{
    Bytes16 x;
    std::memcpy(&x, in, 16);
    Bytes16 r = blend(x, x, kIso[0], kCp[0]);
    for (int i = 1; i < 6; ++i)
        r = blend(x, r, kIso[i], kCp[i]);
    std::memcpy(out, &r, 16);
}

// The byte map `block` implements sixteen bytes at a time, over n bytes; the
// last block overlaps the one before it, which is sound because no output of
// either map is an input it changes (mapping a byte twice, even in place, gives
// the same byte).
template <class Block>
void mapBytes(const char* in, std::size_t n, char* out, const ByteMap& map, Block block)
{
    if (n < 16) {
        auto p = reinterpret_cast<const unsigned char*>(in);
        auto o = reinterpret_cast<unsigned char*>(out);
        for (std::size_t i = 0; i < n; ++i)
            o[i] = map[p[i]];
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        block(in + i, out + i);
    if (i < n) block(in + n - 16, out + n - 16);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QUORVEL_AVX512_ISO 1
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixty-four bytes at a time: the bytes A0..BF take their CP-1250 byte from
// one byte permute, every other byte stays.
__attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2"))) void
isoToCpAvx512(const char* in, std::size_t n, char* out, const unsigned char* table)
{
    const __m512i t = _mm512_load_si512(table);
    for (std::size_t i = 0; i < n; i += 64) {
        const std::size_t left = n - i;
        const __mmask64 valid = left >= 64 ? ~0ull : _bzhi_u64(~0ull, static_cast<unsigned>(left));
        const __m512i x = _mm512_maskz_loadu_epi8(valid, in + i);
        const __mmask64 hit = _mm512_cmpeq_epi8_mask(_mm512_and_si512(x, _mm512_set1_epi8(char(0xE0))),
                                                     _mm512_set1_epi8(char(0xA0)));
        _mm512_mask_storeu_epi8(out + i, valid, _mm512_mask_permutexvar_epi8(x, hit, x, t));
    }
}
#pragma GCC diagnostic pop

bool haveAvx512Iso()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2");
    return have;
}
#endif

void isoToCp(const char* in, std::size_t n, char* out)
{
    const IsoRoad& road = isoRoad();
#ifdef QUORVEL_AVX512_ISO
    if (haveAvx512Iso()) return isoToCpAvx512(in, n, out, road.permute);
#endif
    auto p = reinterpret_cast<const unsigned char*>(in);
    auto o = reinterpret_cast<unsigned char*>(out);
    for (std::size_t i = 0; i < n; ++i)
        o[i] = road.toCp[p[i]];
}

void repair(const char* in, std::size_t n, char* out) { mapBytes(in, n, out, kRepair, repairBlock); }

char* cpToIso(const char* in, std::size_t n, char* out, std::size_t* replaced)
{
    const auto& toIso = isoRoad().toIso;
    auto p = reinterpret_cast<const unsigned char*>(in);
    const unsigned char* const end = p + n;
    std::size_t lost = 0;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (!(w & 0x8080808080808080ull)) {
                std::memcpy(out, &w, 8);
                out += 8;
                p += 8;
                continue;
            }
        }
        const IsoRoad::Out& e = toIso[*p++];
        std::memcpy(out, e.bytes, 3);
        out += e.length;
        lost += e.lost;
    }
    if (replaced) *replaced += lost;
    return out;
}

std::string mapLine(void (*map)(const char*, std::size_t, char*), std::string_view line)
{
    std::string out(line.size(), '\0');
    map(line.data(), line.size(), out.data());
    return out;
}

} // namespace

std::string AsciiLower(std::string_view line)
{
    std::string out(line);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

namespace
{

// Whether "charset" in any case of A to Z stands at p (seven bytes there).
inline bool charsetAt(const char* p)
{
    for (std::size_t k = 0; k < kCharset.size(); ++k)
        if ((static_cast<unsigned char>(p[k]) | 0x20) != kCharset[k]) return false;
    return true;
}

std::size_t findCharsetScalar(std::string_view text, std::size_t i)
{
    for (; i + kCharset.size() <= text.size(); ++i)
        if (charsetAt(text.data() + i)) return i;
    return std::string_view::npos;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Candidates are the places with "c" there and "t" six bytes on (each with its
// bit 5 set, which folds A..Z to a..z and makes no other byte a letter); only
// those are compared whole.
__attribute__((target("avx512f,avx512bw,bmi"))) std::size_t findCharsetAvx512(std::string_view text,
                                                                              std::size_t i)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    const __m512i fold = _mm512_set1_epi8(0x20), c = _mm512_set1_epi8('c'), t = _mm512_set1_epi8('t');
    for (; i + 64 + 6 <= n; i += 64) {
        const __m512i first = _mm512_or_si512(_mm512_loadu_si512(p + i), fold);
        const __m512i last = _mm512_or_si512(_mm512_loadu_si512(p + i + 6), fold);
        std::uint64_t m = _mm512_cmpeq_epi8_mask(first, c) & _mm512_cmpeq_epi8_mask(last, t);
        for (; m; m &= m - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(m));
            if (charsetAt(p + at)) return at;
        }
    }
    return findCharsetScalar(text, i);
}

__attribute__((target("avx512f,avx512bw,popcnt"))) int countLineFeedsAvx512(std::string_view text)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    const __m512i lf = _mm512_set1_epi8('\n');
    std::size_t i = 0, count = 0;
    for (; i + 64 <= n; i += 64)
        count += static_cast<std::size_t>(
            __builtin_popcountll(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + i), lf)));
    for (; i < n; ++i)
        count += p[i] == '\n';
    return static_cast<int>(count);
}

bool haveAvx512Search()
{
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return have;
}
#endif

} // namespace

std::size_t FindCharsetWord(std::string_view text, std::size_t from)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveAvx512Search()) return findCharsetAvx512(text, from);
#endif
    // Elsewhere: each "c" found by memchr's speed in either case.
    std::size_t lower = text.find('c', from), upper = text.find('C', from);
    for (;;) {
        const std::size_t at = std::min(lower, upper);
        if (at == std::string_view::npos || at + kCharset.size() > text.size()) return std::string_view::npos;
        if (charsetAt(text.data() + at)) return at;
        if (at == lower)
            lower = text.find('c', at + 1);
        else
            upper = text.find('C', at + 1);
    }
}

int CountLineFeeds(std::string_view text)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveAvx512Search()) return countLineFeedsAvx512(text);
#endif
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void FirstCharsetTracker::Set(std::size_t offset)
{
    known_ = true;
    offset_ = offset == std::string_view::npos ? std::nullopt : std::optional<std::size_t>(offset);
}

void FirstCharsetTracker::consider(std::string_view around, std::size_t aroundStart)
{
    const std::size_t at = FindCharsetWord(around, 0);
    if (at != std::string_view::npos && (!offset_ || aroundStart + at < *offset_)) offset_ = aroundStart + at;
}

void FirstCharsetTracker::Inserted(std::size_t position, std::size_t length, std::string_view around,
                                   std::size_t aroundStart)
{
    if (!known_) return;
    if (offset_ && *offset_ >= position) {
        *offset_ += length;
    } else if (offset_ && *offset_ + kCharset.size() > position) {
        known_ = false; // inserted into the word itself
        return;
    }
    consider(around, aroundStart);
}

void FirstCharsetTracker::Deleted(std::size_t position, std::size_t length, std::string_view around,
                                  std::size_t aroundStart)
{
    if (!known_) return;
    if (offset_ && *offset_ >= position + length) {
        *offset_ -= length;
    } else if (offset_ && *offset_ + kCharset.size() > position) {
        known_ = false; // the word, or part of it, is gone
        return;
    }
    consider(around, aroundStart);
}

std::optional<int> FindCharsetLineIndex(std::string_view text)
{
    const std::size_t at = FindCharsetWord(text, 0);
    if (at == std::string_view::npos) return std::nullopt;
    return CountLineFeeds(text.substr(0, at));
}

std::optional<CharsetLine> FindCharsetLine(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (containsCharset(lines[i])) return CharsetLine{static_cast<int>(i), AsciiLower(lines[i])};
    return std::nullopt;
}

namespace
{

// The line breaks in `bytes` (CR LF counted once), eight bytes at a time.
int countBreaks(std::string_view bytes)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full, high = 0x8080808080808080ull;
    // The high bit of every byte of w that equals the byte repeated in `b`.
    auto equal = [](std::uint64_t w, std::uint64_t b) {
        const std::uint64_t x = w ^ b;
        return ~(((x & low7) + low7) | x) & high;
    };
    const char* p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t count = 0, i = 0;
    bool crBefore = false; // the byte before i is a CR
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        const std::uint64_t lf = equal(w, 0x0A0A0A0A0A0A0A0Aull), cr = equal(w, 0x0D0D0D0D0D0D0D0Dull);
        // An LF right after a CR ends the same break.
        const std::uint64_t pairs = (cr << 8 & lf) | (crBefore ? lf & 0x80 : 0);
        count += static_cast<std::size_t>(std::popcount(lf) + std::popcount(cr) - std::popcount(pairs));
        crBefore = (cr >> 63) != 0;
    }
    for (; i < n; ++i) {
        if (p[i] == '\r' || (p[i] == '\n' && !crBefore)) ++count;
        crBefore = p[i] == '\r';
    }
    return static_cast<int>(count);
}

} // namespace

std::optional<CharsetLine> FindCharsetLineInFile(std::string_view bytes)
{
    const std::size_t at = FindCharsetWord(bytes, 0);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t before = bytes.find_last_of("\r\n", at);
    const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    return CharsetLine{countBreaks(bytes.substr(0, start)), AsciiLower(bytes.substr(start, stop - start))};
}

std::optional<CharsetLine> FindCharsetLine(int count, const std::function<std::string(int)>& line)
{
    for (int i = 0; i < count; ++i) {
        std::string text = line(i);
        if (containsCharset(text)) return CharsetLine{i, AsciiLower(text)};
    }
    return std::nullopt;
}

namespace
{

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The value that follows a "charset" at `at` in a lowered line: blanks, an
// optional "=", blanks, an optional quote, then the value.
std::string_view valueAfter(std::string_view line, std::size_t at)
{
    std::size_t q = at + kCharset.size();
    while (q < line.size() && isBlank(line[q]))
        ++q;
    if (q < line.size() && line[q] == '=') {
        ++q;
        while (q < line.size() && isBlank(line[q]))
            ++q;
    }
    if (q < line.size() && (line[q] == '"' || line[q] == '\'')) ++q;
    return line.substr(q);
}

// End of the tag that opens at `from` ("<"): after its ">", quoted attribute
// values skipped; npos when it does not close on the line.
std::size_t tagEnd(std::string_view line, std::size_t from)
{
    char quote = 0;
    for (std::size_t i = from + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::optional<TCharsetKind> DeclaredCharset(std::string_view loweredLine)
{
    bool win = false, iso = false, utf = false;
    for (std::size_t at = loweredLine.find(kCharset); at != std::string_view::npos;
         at = loweredLine.find(kCharset, at + 1)) {
        const std::string_view value = valueAfter(loweredLine, at);
        win = win || value.starts_with("win");
        iso = iso || value.starts_with("iso-8859-2");
        utf = utf || value.starts_with("utf-8");
    }
    if (utf) return ckUtf8;
    if (iso) return ckIso88592;
    if (win) return ckCp1250;
    return std::nullopt;
}

std::optional<Declaration> FindDeclaration(std::string_view line)
{
    const std::string lowered = AsciiLower(line);
    const std::string_view l(lowered);
    const std::size_t first = l.find(kCharset);
    if (first == std::string_view::npos) return std::nullopt;
    // A <meta ...> element that declares a known encoding.
    for (std::size_t at = l.find("<meta"); at != std::string_view::npos; at = l.find("<meta", at + 1)) {
        const std::size_t end = tagEnd(l, at);
        if (end == std::string_view::npos) break;
        if (const auto kind = DeclaredCharset(l.substr(at, end - at)))
            return Declaration{Declaration::MetaElement, *kind, at, end};
    }
    // A style sheet's @charset rule, up to its ";" when it has one.
    for (std::size_t at = l.find("@charset"); at != std::string_view::npos; at = l.find("@charset", at + 1)) {
        const std::size_t semicolon = l.find(';', at);
        const std::size_t end = semicolon == std::string_view::npos ? l.size() : semicolon + 1;
        if (const auto kind = DeclaredCharset(l.substr(at + 1, end - at - 1)))
            return Declaration{Declaration::CharsetRule, *kind, at, end};
    }
    return Declaration{Declaration::Mention, DeclaredCharset(l), first, first + kCharset.size()};
}

char16_t IsoToUnicode(unsigned char byte) { return isoToUnicode(byte); }

namespace
{

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether `word` (lower case) stands at `at`, in any case of A to Z.
bool wordAt(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = text[at + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (c != word[k]) return false;
    }
    return true;
}

// Whether the tag name at `at` is `name`, the whole name.
bool tagNameIs(std::string_view text, std::size_t at, std::string_view name)
{
    if (!wordAt(text, at, name)) return false;
    const std::size_t after = at + name.size();
    return after >= text.size() ||
           !(isAsciiLetter(text[after]) || (text[after] >= '0' && text[after] <= '9'));
}

std::size_t lineStartBefore(std::string_view text, std::size_t at)
{
    const std::size_t before = at == 0 ? std::string_view::npos : text.find_last_of("\r\n", at - 1);
    return before == std::string_view::npos ? 0 : before + 1;
}

std::size_t lineEndAfter(std::string_view text, std::size_t at)
{
    return std::min(text.find_first_of("\r\n", at), text.size());
}

// The declared charset line as [start, stop) of the text.
std::optional<std::pair<std::size_t, std::size_t>> declaredLine(std::string_view text, std::size_t first)
{
    for (std::size_t at = first == std::string_view::npos ? FindCharsetWord(text, 0) : first;
         at != std::string_view::npos;) {
        const std::size_t start = lineStartBefore(text, at), stop = lineEndAfter(text, at);
        const auto d = FindDeclaration(text.substr(start, stop - start));
        if (!d || d->kind != Declaration::MetaElement || StandsInMarkup(text, start + d->begin))
            return std::pair{start, stop};
        at = FindCharsetWord(text, stop);
    }
    return std::nullopt;
}

} // namespace

bool StandsInMarkup(std::string_view text, std::size_t offset)
{
    const std::size_t n = std::min(offset, text.size());
    std::size_t i = 0;
    for (;;) {
        // Markup: up to the next "<" that opens something.
        i = text.find('<', i);
        if (i == std::string_view::npos || i >= n) return true;
        std::string_view close;
        if (wordAt(text, i, "<!--")) {
            close = "-->";
            i += 4;
        } else if (wordAt(text, i, "<?")) {
            close = "?>";
            i += 2;
        } else if (i + 1 < text.size() &&
                   (isAsciiLetter(text[i + 1]) || text[i + 1] == '/' || text[i + 1] == '!')) {
            // A tag, its quoted values skipped; a script or style element's
            // content runs to its end tag.
            const bool script = tagNameIs(text, i + 1, "script"), style = tagNameIs(text, i + 1, "style");
            const std::size_t end = tagEnd(text, i);
            if (end == std::string_view::npos || end > n) return false; // inside this tag
            i = end;
            if (!script && !style) continue;
            const std::string_view endTag = script ? "</script" : "</style";
            std::size_t e = i;
            while ((e = text.find('<', e)) != std::string_view::npos && e < n && !wordAt(text, e, endTag))
                ++e;
            if (e == std::string_view::npos || e >= n) return false; // in the element's content
            i = e;
            continue;
        } else {
            ++i; // a "<" that opens nothing
            continue;
        }
        const std::size_t end = text.find(close, i);
        if (end == std::string_view::npos || end + close.size() > n) return false;
        i = end + close.size();
    }
}

std::optional<int> FindDeclaredCharsetLineIndex(std::string_view text, std::size_t first)
{
    const auto line = declaredLine(text, first);
    if (!line) return std::nullopt;
    return countBreaks(text.substr(0, line->first));
}

std::optional<CharsetLine> FindDeclaredCharsetLine(std::string_view text)
{
    const auto line = declaredLine(text, std::string_view::npos);
    if (!line) return std::nullopt;
    return CharsetLine{countBreaks(text.substr(0, line->first)),
                       AsciiLower(text.substr(line->first, line->second - line->first))};
}

std::optional<XmlEncoding> FindXmlEncoding(std::string_view line)
{
    // A byte-order mark read as text may stand before it.
    std::size_t at = line.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (!line.substr(at).starts_with("<?xml") || at + 5 >= line.size() || !isBlank(line[at + 5]))
        return std::nullopt;
    const std::size_t end = line.find("?>", at);
    const std::string_view decl = line.substr(0, end == std::string_view::npos ? line.size() : end);
    for (std::size_t e = decl.find("encoding", at); e != std::string_view::npos;
         e = decl.find("encoding", e + 1)) {
        if (!isBlank(decl[e - 1])) continue;
        std::size_t q = e + 8;
        while (q < decl.size() && isBlank(decl[q]))
            ++q;
        if (q >= decl.size() || decl[q] != '=') continue;
        ++q;
        while (q < decl.size() && isBlank(decl[q]))
            ++q;
        if (q >= decl.size() || (decl[q] != '"' && decl[q] != '\'')) continue;
        const std::size_t close = decl.find(decl[q], q + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string value = AsciiLower(decl.substr(q + 1, close - q - 1));
        std::optional<TCharsetKind> kind;
        if (value.starts_with("utf-8"))
            kind = ckUtf8;
        else if (value.starts_with("iso-8859-2"))
            kind = ckIso88592;
        else if (value.starts_with("win"))
            kind = ckCp1250;
        if (!kind) return std::nullopt;
        return XmlEncoding{*kind, q + 1, close};
    }
    return std::nullopt;
}

void IsoToCp1250(const char* in, std::size_t n, char* out) { isoToCp(in, n, out); }
void IsoToCp1250Replace(const char* in, std::size_t n, char* out) { repair(in, n, out); }
char* Cp1250ToIso(const char* in, std::size_t n, char* out, std::size_t* replaced)
{
    return cpToIso(in, n, out, replaced);
}

std::string IsoToCp1250(std::string_view line) { return mapLine(isoToCp, line); }

// The six replacements (A1->A5, A6->8C, B6->9C, B1->B9, AC->8F, BC->9F) never
// feed one another: no replacement's output is another's input. Applied in any
// order they are therefore one byte map.
std::string IsoToCp1250Replace(std::string_view line) { return mapLine(repair, line); }

std::string Cp1250ToIso(std::string_view line, std::size_t* replaced)
{
    std::string out(line.size() * kIsoFitMax, '\0');
    out.resize(
        static_cast<std::size_t>(cpToIso(line.data(), line.size(), out.data(), replaced) - out.data()));
    return out;
}

} // namespace charset
