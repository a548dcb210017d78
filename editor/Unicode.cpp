#include "Unicode.h"

#include "platform/win/CodePage.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kWideHighBits = 0xFF80FF80FF80FF80ull;  // four units of 0x0080 and above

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
// it. Gives the value, or U+FFFD for a sequence cut short by the end.
inline std::uint32_t decodeSequence(const unsigned char*& p, const unsigned char* end)
{
    const unsigned extra = Utf8ExtraBytes[*p];
    if (static_cast<std::ptrdiff_t>(extra) >= end - p) {
        p = end;
        return 0xFFFD;
    }
    std::uint32_t v = 0;
    for (unsigned i = 0; i < extra; ++i) v = (v + *p++) << 6;
    v += *p++;
    return v - Utf8LeadOffsets[extra];
}

// Tables of the ANSI code page that the roads use on every character.
struct RoadTables {
    // UTF-16 unit -> its CP-1250 byte when CP-1250 has it exactly (0: it has not;
    // units below 0x80 never look here).
    std::uint8_t exact[0x10000];
    // CP-1250 byte 80..FF -> its UTF-8 bytes, packed low byte first, and their count.
    std::uint32_t utf8[128];
    std::uint8_t utf8Length[128];

    RoadTables()
    {
        std::memset(exact, 0, sizeof exact);
        for (int b = 0x80; b < 0x100; ++b) {
            const char16_t u = win::cp1250ToUnicode(static_cast<unsigned char>(b));
            exact[u] = static_cast<std::uint8_t>(b);
            if (u < 0x800) {
                utf8[b - 0x80] = (0xC0u | (u >> 6)) | ((0x80u | (u & 0x3F)) << 8);
                utf8Length[b - 0x80] = 2;
            } else {
                utf8[b - 0x80] = (0xE0u | (u >> 12)) | ((0x80u | ((u >> 6) & 0x3F)) << 8) |
                                 ((0x80u | (u & 0x3F)) << 16);
                utf8Length[b - 0x80] = 3;
            }
        }
    }
};

const RoadTables& roadTables()
{
    static const RoadTables* tables = new RoadTables;
    return *tables;
}

// Takes UTF-16 units to CP-1250 exactly as win::WideToAnsi does, one unit at a
// time: a high surrogate followed at once by a low one is one character and
// gives one "?".
class AnsiSink {
public:
    AnsiSink(char* out, const RoadTables& t) : o(out), t_(t) {}

    void ascii(unsigned char b)
    {
        *o++ = static_cast<char>(b);
        afterHigh_ = false;
    }
    void unit(std::uint32_t u)
    {
        if (u < 0x80) return ascii(static_cast<unsigned char>(u));
        if (afterHigh_ && isLowSurrogate(u)) {
            afterHigh_ = false;
            return;
        }
        if (const std::uint8_t e = t_.exact[u]) {
            *o++ = static_cast<char>(e);
            afterHigh_ = false;
            return;
        }
        const win::AnsiFit f = win::unicodeToCp1250(static_cast<char16_t>(u));
        afterHigh_ = isHighSurrogate(u);
        if (f.kind == win::AnsiFit::Dropped) return;
        if (f.kind != win::AnsiFit::Exact) ++lost;
        *o++ = static_cast<char>(f.byte);
    }
    void value(std::uint32_t v)
    {
        if (v <= 0xFFFF) return unit(v);
        if (v > 0x10FFFF) return unit(0xFFFD);
        v -= 0x10000;
        unit(0xD800 + (v >> 10));
        unit(0xDC00 + (v & 0x3FF));
    }
    void skippedAscii() { afterHigh_ = false; }

    char* o;
    std::size_t lost = 0;

private:
    const RoadTables& t_;
    bool afterHigh_ = false;
};

}  // namespace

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
            for (unsigned i = 0; i < n; ++i) o[i] = p[i];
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

char* Utf8ToAnsi(std::string_view utf8, char* out, std::size_t* replaced)
{
    AnsiSink sink(out, roadTables());
    auto p = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = p + utf8.size();
    while (p < end) {
        if (end - p >= 8) {
            // Copy a whole word; keep as much of it as is ASCII.
            const std::uint64_t w = load8(p);
            std::memcpy(sink.o, p, 8);
            const std::uint64_t mask = w & kHighBits;
            const unsigned n = mask ? asciiPrefix(mask) : 8;
            sink.o += n;
            p += n;
            if (n) sink.skippedAscii();
            if (n == 8) continue;
        } else if (*p < 0x80) {
            sink.ascii(*p++);
            continue;
        }
        sink.value(decodeSequence(p, end));
    }
    if (replaced) *replaced += sink.lost;
    return sink.o;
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
    auto p = reinterpret_cast<const unsigned char*>(ansi.data());
    const unsigned char* const end = p + ansi.size();
    char* o = out;
    while (p < end) {
        if (end - p >= 8) {
            const std::uint64_t w = load8(p);
            std::memcpy(o, p, 8);
            const std::uint64_t mask = w & kHighBits;
            const unsigned n = mask ? asciiPrefix(mask) : 8;
            o += n;
            p += n;
            if (n == 8) continue;
        } else if (*p < 0x80) {
            *o++ = static_cast<char>(*p++);
            continue;
        }
        const unsigned i = *p++ - 0x80u;
        const std::uint32_t bytes = t.utf8[i];
        o[0] = static_cast<char>(bytes);
        o[1] = static_cast<char>(bytes >> 8);
        o[2] = static_cast<char>(bytes >> 16);  // a third byte past a pair is overwritten next
        o += t.utf8Length[i];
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
