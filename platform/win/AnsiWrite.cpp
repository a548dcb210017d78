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
// (lead - 0xC2) * 64 + (second & 0x3F), with kExact set when CP-1250 has the
// character itself. No two-byte character is dropped.
constexpr std::uint16_t kExact = 0x100;
using TwoByteTable = std::array<std::uint16_t, 30 * 64>;
const TwoByteTable& twoByteTable()
{
    static const TwoByteTable table = [] {
        TwoByteTable t{};
        for (unsigned lead = 0xC2; lead <= 0xDF; ++lead)
            for (unsigned low = 0; low < 64; ++low) {
                const AnsiFit fit = unicodeToCp1250(static_cast<char16_t>((lead & 0x1F) << 6 | low));
                t[(lead - 0xC2) * 64 + low] =
                    static_cast<std::uint16_t>(fit.byte | (fit.kind == AnsiFit::Exact ? kExact : 0));
            }
        return t;
    }();
    return table;
}

constexpr int kDropped = -1;

// The CP-1250 byte (or kDropped) of a character of three or four bytes at p,
// n bytes available, its length, and whether CP-1250 has it exactly; any other
// sequence is one malformed byte.
inline int longChar(const unsigned char* p, std::size_t n, std::size_t& length, bool& exact)
{
    exact = false;
    const unsigned char b = p[0];
    if (b >= 0xE0 && b <= 0xEF && n >= 3 && cont(p[1]) && cont(p[2])) {
        const char32_t cp = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        if (cp >= 0x800) {
            length = 3;
            const AnsiFit fit = unicodeToCp1250(static_cast<char16_t>(cp));
            exact = fit.kind == AnsiFit::Exact;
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
    if (end != begin && sink) sink(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    return begin;
}

} // namespace

AnsiWriteStats WriteAnsiText(std::string_view utf8, const ByteForms& forms, std::string_view lineBreak,
                             bool breakAtEnd, const ChunkSink& sink, std::size_t chunk, bool c1Bytes)
{
    // A step writes at most 16 bytes with every LF among them made a break.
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
    auto count = [&](const unsigned char* at) {
        if (!lost) firstLost = static_cast<std::size_t>(at - start);
        ++lost;
    };
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
#endif
    while (p < end) {
        if (o > limit) o = emit(sink, begin, o);
#if defined(__SSE2__)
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
        bool exact;
        if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && cont(p[1])) {
            if (c1Bytes && b == 0xC2 && p[1] < 0xA0) { // U+0080..U+009F as themselves
                *o++ = static_cast<char>(p[1]);
                p += 2;
                continue;
            }
            const std::uint16_t e = two[(b - 0xC2) * 64 + (p[1] & 0x3F)];
            byte = e & 0xFF;
            exact = e & kExact;
            length = 2;
        } else {
            byte = longChar(p, static_cast<std::size_t>(end - p), length, exact);
            if (byte == kDropped) {
                count(p);
                p += length;
                continue;
            }
        }
        const ByteForm& form = forms[static_cast<unsigned char>(byte)];
        std::memcpy(o, form.bytes, 3);
        o += form.length;
        if (form.lost || !exact) count(p);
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
