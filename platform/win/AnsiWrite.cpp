#include "platform/win/AnsiWrite.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win
{
namespace
{

inline bool cont(unsigned char c) { return (c & 0xC0) == 0x80; }

// The CP-1250 byte of every two-byte sequence C2..DF 80..BF, at
// (lead - 0xC2) * 64 + (second & 0x3F). No two-byte character is dropped.
using TwoByteTable = std::array<unsigned char, 30 * 64>;
const TwoByteTable& twoByteTable()
{
    static const TwoByteTable table = [] {
        TwoByteTable t{};
        for (unsigned lead = 0xC2; lead <= 0xDF; ++lead)
            for (unsigned low = 0; low < 64; ++low)
                t[(lead - 0xC2) * 64 + low] =
                    unicodeToCp1250(static_cast<char16_t>((lead & 0x1F) << 6 | low)).byte;
        return t;
    }();
    return table;
}

constexpr int kDropped = -1;

// Whether a row writes every two-byte character as itself: for each sequence
// C0..DF 80..BF, at (lead & 0x1F) * 64 + (second & 0x3F), whether it is a
// well-formed character written as the same two bytes and not lost.
using KeptTable = std::array<bool, 32 * 64>;
bool keptTable(const ByteForms& forms, KeptTable& kept)
{
    const TwoByteTable& two = twoByteTable();
    bool any = false;
    for (unsigned lead = 0xC0; lead <= 0xDF; ++lead)
        for (unsigned low = 0; low < 64; ++low) {
            bool same = false;
            if (lead >= 0xC2) {
                const ByteForm& f = forms[two[(lead - 0xC2) * 64 + low]];
                same = f.length == 2 && !f.lost && static_cast<unsigned char>(f.bytes[0]) == lead &&
                       static_cast<unsigned char>(f.bytes[1]) == (0x80 | low);
            }
            kept[(lead & 0x1F) * 64 + low] = same;
            any = any || same;
        }
    return any;
}

#if defined(__SSE2__)
// Bit masks over the 64 bytes at p: their non-ASCII bytes, the leads among
// them (C0..FF), the leads of three or four bytes (E0..FF), those of four
// (F0..FF), and the LFs.
struct Masks64 {
    std::uint64_t high = 0, lead = 0, longLead = 0, lead4 = 0, breaks = 0;
};
inline Masks64 masks64(const unsigned char* p)
{
    Masks64 m;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const int shift = 16 * k;
        m.high |= std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(v))) << shift;
        m.lead |=
            std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-65)))))
            << shift;
        m.longLead |=
            std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-33)))))
            << shift;
        m.lead4 |=
            std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-17)))))
            << shift;
        m.breaks |=
            std::uint64_t(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))))
            << shift;
    }
    m.lead &= m.high;
    m.longLead &= m.high;
    m.lead4 &= m.high;
    return m;
}

// Whether the row writes the well-formed three-byte character at p as itself.
inline bool keptChar3(const unsigned char* p, const ByteForms& forms)
{
    const char32_t cp = (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    if (cp < 0x800) return false;
    const AnsiFit fit = unicodeToCp1250(static_cast<char16_t>(cp));
    if (fit.kind != AnsiFit::Exact) return false;
    const ByteForm& f = forms[fit.byte];
    return f.length == 3 && !f.lost && std::memcmp(f.bytes, p, 3) == 0;
}

// Whether the 64 bytes at p are whole characters of one or two bytes that the
// row writes as themselves (the LFs aside).
inline bool keptBlock(const Masks64& m, const unsigned char* p, const KeptTable& kept, const ByteForms& forms)
{
    // Every lead followed by as many continuation bytes as it announces, every
    // continuation byte after its lead, none cut off at the end, nothing of
    // four bytes.
    const std::uint64_t lead2 = m.lead & ~m.longLead, lead3 = m.longLead;
    if (m.lead4 || (lead2 >> 63) || (lead3 >> 62) ||
        ((lead2 | lead3) << 1 | lead3 << 2) != (m.high & ~m.lead))
        return false;
    bool all = true;
    for (std::uint64_t l = lead2; l; l &= l - 1) {
        const unsigned i = static_cast<unsigned>(__builtin_ctzll(l));
        all &= kept[(p[i] & 0x1F) * 64 + (p[i + 1] & 0x3F)];
    }
    for (std::uint64_t l = lead3; l && all; l &= l - 1)
        all = keptChar3(p + __builtin_ctzll(l), forms);
    return all;
}
#endif

// The CP-1250 byte (or kDropped) of a character of three or four bytes at p,
// n bytes available, and its length; any other sequence is one malformed byte.
inline int longChar(const unsigned char* p, std::size_t n, std::size_t& length)
{
    const unsigned char b = p[0];
    if (b >= 0xE0 && b <= 0xEF && n >= 3 && cont(p[1]) && cont(p[2])) {
        const char32_t cp = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (cp >= 0x800) {
            length = 3;
            const AnsiFit fit = unicodeToCp1250(static_cast<char16_t>(cp));
            return fit.kind == AnsiFit::Dropped ? kDropped : fit.byte;
        }
    }
    if (b >= 0xF0 && b <= 0xF4 && n >= 4 && cont(p[1]) && cont(p[2]) && cont(p[3])) {
        const char32_t cp = (b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            length = 4; // one character beyond UTF-16's single units: one "?"
            return '?';
        }
    }
    length = 1;
    return '?';
}

} // namespace

const ByteForms& identityForms()
{
    static const ByteForms forms = [] {
        ByteForms f{};
        for (int b = 0; b < 256; ++b)
            f[b] = ByteForm{{static_cast<char>(b), 0, 0}, 1, false};
        return f;
    }();
    return forms;
}

namespace
{

// Hands the chunk [begin, end) to the sink; gives where the next one starts.
char* emit(const ChunkSink& sink, char* begin, char* end)
{
    if (end != begin) sink(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return begin;
}

} // namespace

AnsiWriteStats WriteAnsiText(std::string_view utf8, const ByteForms& forms, std::string_view lineBreak,
                             bool breakAtEnd, const ChunkSink& sink, std::size_t chunk)
{
    // A step writes at most 64 bytes with every LF among them made a break.
    constexpr std::size_t kStep = 320;
    chunk = std::max(chunk, kStep);
    const std::unique_ptr<char[]> buffer(new char[chunk]);
    char* const begin = buffer.get();
    char* const limit = begin + (chunk - kStep); // a step starts at or before it

    char brk[4] = {};
    const std::size_t brkLength = std::min<std::size_t>(lineBreak.size(), 4);
    std::memcpy(brk, lineBreak.data(), brkLength);

    const TwoByteTable& two = twoByteTable();
    const auto* const start = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = start + utf8.size();
    const unsigned char* p = start;
    char* o = begin;
    std::size_t lost = 0, firstLost = std::string_view::npos;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    // A row that keeps UTF-8 (the UTF-8 file) copies whole blocks of Polish
    // text as they stand once they are checked.
    KeptTable kept;
    const bool keeps = keptTable(forms, kept);
#endif
    while (p < end) {
        if (o > limit) o = emit(sink, begin, o);
#if defined(__SSE2__)
        if (keeps && end - p >= 64) {
            // 64 bytes of text the row keeps as they stand: copied line by line.
            const Masks64 m = masks64(p);
            if (keptBlock(m, p, kept, forms)) {
                std::size_t from = 0;
                for (std::uint64_t l = m.breaks; l; l &= l - 1) {
                    const std::size_t at = static_cast<std::size_t>(__builtin_ctzll(l));
                    std::memcpy(o, p + from, at - from);
                    o += at - from;
                    std::memcpy(o, brk, 4);
                    o += brkLength;
                    from = at + 1;
                }
                std::memcpy(o, p + from, 64 - from);
                o += 64 - from;
                p += 64;
                continue;
            }
        }
        if (end - p >= 16) {
            // Sixteen bytes copied whole, the output then kept up to the first
            // LF or non-ASCII byte among them.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const unsigned mask =
                static_cast<unsigned>(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            if (!mask) {
                p += 16;
                o += 16;
                continue;
            }
            const unsigned plain = static_cast<unsigned>(__builtin_ctz(mask));
            p += plain;
            o += plain;
        } else
#endif
            if (*p < 0x80 && *p != '\n') {
            *o++ = static_cast<char>(*p++);
            continue;
        }
        // The LF or the non-ASCII character at p.
        const unsigned char b = *p;
        if (b == '\n') {
            std::memcpy(o, brk, 4);
            o += brkLength;
            ++p;
            continue;
        }
        int byte;
        std::size_t length;
        if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && cont(p[1])) {
            byte = two[(b - 0xC2) * 64 + (p[1] & 0x3F)];
            length = 2;
        } else {
            byte = longChar(p, static_cast<std::size_t>(end - p), length);
            if (byte == kDropped) {
                p += length;
                continue;
            }
        }
        const ByteForm& form = forms[static_cast<unsigned char>(byte)];
        std::memcpy(o, form.bytes, 3);
        o += form.length;
        if (form.lost) {
            if (!lost) firstLost = static_cast<std::size_t>(p - start);
            ++lost;
        }
        p += length;
    }
    if (breakAtEnd) {
        if (o > limit) o = emit(sink, begin, o);
        std::memcpy(o, brk, 4);
        o += brkLength;
    }
    emit(sink, begin, o);
    return AnsiWriteStats{lost, firstLost};
}

} // namespace win
