/*
 * Converts between CP-1250 bytes and UTF-8. The 8-bit-to-UTF-8 direction copies ASCII runs found
 * eight bytes at a time. It maps every other byte through a 256-entry table of up to three UTF-8
 * bytes, into space sized at three output bytes per input byte. The reverse direction decodes each
 * UTF-8 character and takes its byte from win::unicodeToCp1250. The load paths also fold CR LF and
 * CR into LF, or split raw bytes into lines, and report which kinds of break were seen.
 */
#include "platform/synedit/Cp1250Text.h"

#include "platform/win/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace synedit
{
namespace
{

using Utf8Of = win::Utf8Form;
const std::array<Utf8Of, 256>& utf8Table() { return win::cp1250Utf8Table(); }

// One UTF-8 character at p (n bytes available): its code point and length.
// A malformed sequence is one byte with code point 0xFFFFFFFF.
struct Decoded {
    char32_t cp;
    std::size_t length;
};
// Above U+10FFFF, so no valid code point can equal it.
constexpr char32_t kMalformed = 0xFFFFFFFF;

inline bool cont(unsigned char c) { return (c & 0xC0) == 0x80; }

inline Decoded decode(const unsigned char* p, std::size_t n)
{
    const unsigned char b = p[0];
    if (b < 0x80) return {b, 1};
    // Leads 0xC0 and 0xC1 would only give overlong forms and fall through to the malformed result.
    if (b >= 0xC2 && b <= 0xDF && n >= 2 && cont(p[1])) return {char32_t((b & 0x1F) << 6 | (p[1] & 0x3F)), 2};
    if (b >= 0xE0 && b <= 0xEF && n >= 3 && cont(p[1]) && cont(p[2])) {
        const char32_t cp = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
        // A three-byte form below U+0800 is overlong and falls through to the malformed result.
        if (cp >= 0x800) return {cp, 3};
    }
    if (b >= 0xF0 && b <= 0xF4 && n >= 4 && cont(p[1]) && cont(p[2]) && cont(p[3])) {
        const char32_t cp = (b & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
        // A 0xF4 lead can encode above U+10FFFF; the range check rejects that.
        if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
    }
    // Only one byte is consumed, so decoding restarts at the next byte. For example, 0xC3 followed
    // by 'A' gives "?A".
    return {kMalformed, 1};
}

// The CP-1250 fit of one code point; Dropped for U+FEFF.
inline win::AnsiFit fitOf(char32_t cp)
{
    if (cp < 0x80) return {static_cast<unsigned char>(cp), win::AnsiFit::Exact};
    // Four UTF-8 bytes of a character outside the BMP give a single "?".
    if (cp > 0xFFFF) return {'?', win::AnsiFit::Default}; // a surrogate pair: one "?"
    return win::unicodeToCp1250(static_cast<char16_t>(cp));
}

} // namespace

// The length of the run of ASCII bytes other than CR that starts `p` (n bytes
// available), eight bytes at a time.
inline std::size_t plainRun(const unsigned char* p, std::size_t n, bool stopAtCr)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        // A byte with its high bit set ends the word loop; the byte loop then stops exactly at it.
        if (w & 0x8080808080808080ull) break;
        if (stopAtCr) {
            // A zero byte in w ^ 0x0D.. marks a CR.
            const std::uint64_t x = w ^ 0x0D0D0D0D0D0D0D0Dull;
            // A byte of x is zero exactly where w holds a CR. The word test only decides when to
            // fall back to the byte loop, which finds the exact stop.
            if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) break;
        }
    }
    while (i < n && p[i] < 0x80 && !(stopAtCr && p[i] == '\r'))
        ++i;
    return i;
}

void appendCp1250AsUtf8(std::string_view ansi, std::string& out)
{
    const auto& table = utf8Table();
    const std::size_t start = out.size();
    // Three bytes per input byte is the worst case; the final resize trims the unused tail.
    out.resize(start + ansi.size() * 3);
    char* w = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(ansi.data());
    const std::size_t n = ansi.size();
    for (std::size_t i = 0; i < n;) {
        const std::size_t run = plainRun(p + i, n - i, false);
        std::memcpy(w, p + i, run);
        w += run;
        i += run;
        if (i == n) break;
        const Utf8Of& e = table[p[i++]];
        // All three table bytes are written and then the pointer advances by the entry's length.
        // The extra bytes are overwritten next or cut by the final resize; the 3n room keeps them
        // in bounds.
        w[0] = e.bytes[0];
        w[1] = e.bytes[1];
        w[2] = e.bytes[2];
        w += e.length;
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
}

void appendCp1250AsDocText(std::string_view ansi, std::string& out)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        if (ansi[i] != '\r') continue;
        appendCp1250AsUtf8(ansi.substr(from, i - from), out);
        out.push_back('\n');
        // CR LF is one break, so "a\r\nb\rc" becomes "a\nb\nc". A lone LF passes through as ASCII.
        if (i + 1 < ansi.size() && ansi[i + 1] == '\n') ++i;
        from = i + 1;
    }
    appendCp1250AsUtf8(ansi.substr(from), out);
}

std::size_t rawCp1250ToUtf8Lf(const char* input, std::size_t n, char* out, bool& hasCR, bool& hasLF)
{
    const auto& table = utf8Table();
    const auto* in = reinterpret_cast<const unsigned char*>(input);
    char* w = out;
    bool cr = false;
    for (std::size_t i = 0; i < n;) {
        // With stopAtCr, a CR ends the fast run while LF bytes are copied within it.
        const std::size_t run = plainRun(in + i, n - i, true);
        std::memcpy(w, in + i, run);
        w += run;
        i += run;
        if (i == n) break;
        const unsigned char b = in[i++];
        if (b == '\r') {
            cr = true;
            if (i < n && in[i] == '\n') ++i;
            *w++ = '\n';
        } else {
            const Utf8Of& e = table[b];
            w[0] = e.bytes[0];
            w[1] = e.bytes[1];
            w[2] = e.bytes[2];
            w += e.length;
        }
    }
    hasCR = cr;
    // LF is searched over the whole input, so the LF of a CR LF pair counts as well.
    hasLF = n > 0 && std::memchr(input, '\n', n) != nullptr;
    return static_cast<std::size_t>(w - out);
}

std::vector<std::string> splitRawLines(const char* p, std::size_t n, bool& hasCR, bool& hasLF)
{
    std::vector<std::string> lines;
    bool cr = false, lf = false;
    // An upper bound: a CR LF pair is counted twice.
    lines.reserve(static_cast<std::size_t>(std::count(p, p + n, '\n') + std::count(p, p + n, '\r')) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        lines.emplace_back(p + start, i - start);
        if (p[i] == '\r') {
            cr = true;
            if (i + 1 < n && p[i + 1] == '\n') {
                lf = true;
                ++i;
            }
        } else {
            lf = true;
        }
        start = i + 1;
    }
    // "a\nb\n" gives ["a","b"]; "a\n\n" gives ["a",""]; empty input gives no lines.
    if (start < n) lines.emplace_back(p + start, n - start); // the last line had no break
    hasCR = cr;
    hasLF = lf;
    return lines;
}

void appendUtf8AsCp1250(std::string_view utf8, std::string& out, std::string_view lineBreak)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // Each UTF-8 character gives at most one byte, except an LF replaced by a longer lineBreak.
    out.reserve(out.size() + n);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\n')
                out.append(lineBreak);
            else
                out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const Decoded d = decode(p + i, n - i);
        i += d.length;
        if (d.cp == kMalformed) {
            out.push_back('?');
            continue;
        }
        const win::AnsiFit fit = fitOf(d.cp);
        // A Dropped fit writes nothing, so U+FEFF vanishes from the output.
        if (fit.kind != win::AnsiFit::Dropped) out.push_back(static_cast<char>(fit.byte));
    }
}

} // namespace synedit
