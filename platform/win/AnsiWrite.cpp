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

AnsiWriteStats WriteAnsiText(std::string_view utf8, const ByteForms& forms, std::string_view lineBreak,
                             bool breakAtEnd, const ChunkSink& sink, std::size_t chunk)
{
    // A step writes at most 16 bytes of a plain run and one character after it.
    constexpr std::size_t kStep = 32;
    chunk = std::max(chunk, kStep);
    const std::unique_ptr<char[]> buffer(new char[chunk]);
    char* const begin = buffer.get();
    char* const limit = begin + (chunk - kStep); // a step starts at or before it
    char* o = begin;
    auto flush = [&] {
        if (o != begin) sink(std::string_view(begin, static_cast<std::size_t>(o - begin)));
        o = begin;
    };

    char brk[4] = {};
    const std::size_t brkLength = std::min<std::size_t>(lineBreak.size(), 4);
    std::memcpy(brk, lineBreak.data(), brkLength);

    const TwoByteTable& two = twoByteTable();
    AnsiWriteStats stats;
    const auto* const start = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* const end = start + utf8.size();
    const unsigned char* p = start;

    // The LF or the non-ASCII character at p.
    auto special = [&] {
        const unsigned char b = *p;
        if (b == '\n') {
            std::memcpy(o, brk, 4);
            o += brkLength;
            ++p;
            return;
        }
        int byte;
        std::size_t length;
        if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && cont(p[1])) {
            byte = two[(b - 0xC2) * 64 + (p[1] & 0x3F)];
            length = 2;
        } else {
            byte = longChar(p, static_cast<std::size_t>(end - p), length);
        }
        if (byte != kDropped) {
            const ByteForm& form = forms[static_cast<unsigned char>(byte)];
            std::memcpy(o, form.bytes, 3);
            o += form.length;
            if (form.lost) {
                if (!stats.lost) stats.firstLost = static_cast<std::size_t>(p - start);
                ++stats.lost;
            }
        }
        p += length;
    };

#if defined(__SSE2__)
    // Sixteen bytes at a time: copied whole, then the output kept up to the
    // first LF or non-ASCII byte among them.
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        if (o > limit) flush();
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
        special();
    }
#endif
    while (p < end) {
        if (o > limit) flush();
        if (*p < 0x80 && *p != '\n')
            *o++ = static_cast<char>(*p++);
        else
            special();
    }
    if (breakAtEnd) {
        if (o > limit) flush();
        std::memcpy(o, brk, 4);
        o += brkLength;
    }
    flush();
    return stats;
}

} // namespace win
