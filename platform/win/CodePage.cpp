/*
 * Holds CP-1250 as a table of the characters of bytes 80..FF and derives the other mappings from
 * it once, on first use. Towards Unicode every byte is a single lookup. Towards CP-1250, a reverse
 * table with one entry per UTF-16 unit gives each unit its byte and whether that byte is exact, a
 * best fit, the default or dropped.
 */
#include "platform/win/CodePage.h"

#include <array>
#include <memory>

namespace win
{
namespace
{

// CP-1250 bytes 80..FF.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, //
};

// One entry of the included best-fit list: a UTF-16 unit and the CP-1250 byte written for it.
struct BestFit {
    char16_t unit;
    unsigned char byte;
};
constexpr BestFit kBestFit[] = {
#include "Cp1250BestFit.inc"
};

// The whole reverse map, built once: one entry per UTF-16 unit.
struct ReverseTable {
    std::array<AnsiFit, 0x10000> fit;

    ReverseTable()
    {
        // The layers overwrite one another in order. Everything starts as "?", then ASCII and the
        // code page's own characters become exact, then the best-fit list is applied, and U+FEFF
        // comes last, so it is Dropped whatever an earlier layer gave it.
        fit.fill(AnsiFit{'?', AnsiFit::Default});
        for (int b = 0; b < 0x80; ++b)
            fit[b] = AnsiFit{static_cast<unsigned char>(b), AnsiFit::Exact};
        for (int b = 0; b < 0x80; ++b)
            fit[kHigh[b]] = AnsiFit{static_cast<unsigned char>(0x80 + b), AnsiFit::Exact};
        for (const BestFit& f : kBestFit)
            fit[f.unit] = AnsiFit{f.byte, AnsiFit::BestFit};
        fit[0xFEFF] = AnsiFit{0, AnsiFit::Dropped};
    }
};

const ReverseTable& reverse()
{
    // The table is built on the heap on the first call; C++ runs a function-local static's
    // initialisation only once, even with concurrent callers.
    static const std::unique_ptr<ReverseTable> table = std::make_unique<ReverseTable>();
    return *table;
}

} // namespace

char16_t cp1250ToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kHigh[byte - 0x80]; }

const std::array<Utf8Form, 256>& cp1250Utf8Table()
{
    static const std::array<Utf8Form, 256> table = [] {
        std::array<Utf8Form, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t u = cp1250ToUnicode(static_cast<unsigned char>(b));
            // This is plain UTF-8 for a BMP unit. For example, U+00C1 gives C3 81: 0xC0 | (0xC1 >>
            // 6), then 0x80 | (0xC1 & 0x3F).
            if (u < 0x80)
                t[b] = {{static_cast<char>(u), 0, 0}, 1};
            else if (u < 0x800)
                t[b] = {{static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0}, 2};
            else
                t[b] = {{static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (u & 0x3F))},
                        3};
        }
        return t;
    }();
    return table;
}

AnsiFit unicodeToCp1250(char16_t unit) { return reverse().fit[unit]; }

void AnsiToWide(std::string_view ansi, std::u16string& out)
{
    // Each byte gives exactly one unit, so the output is as long as the input, and out's existing
    // storage is reused.
    out.resize(ansi.size());
    char16_t* o = out.data();
    for (unsigned char c : ansi)
        *o++ = c < 0x80 ? c : kHigh[c - 0x80];
}

std::u16string AnsiToWide(std::string_view ansi)
{
    std::u16string out;
    AnsiToWide(ansi, out);
    return out;
}

void WideToAnsi(std::u16string_view wide, std::string& out, std::size_t* replaced)
{
    const auto& fit = reverse().fit;
    // A unit gives at most one byte, so this size is an upper bound; the string is cut to the
    // bytes actually written at the end.
    out.resize(wide.size());
    char* o = out.data();
    std::size_t lost = 0;
    const std::size_t n = wide.size();
    for (std::size_t i = 0; i < n; ++i) {
        char16_t u = wide[i];
        if (u < 0x80) {
            *o++ = static_cast<char>(u);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            ++i; // one character above U+FFFF: one default character
        const AnsiFit f = fit[u];
        if (f.kind == AnsiFit::Dropped) continue;
        if (f.kind != AnsiFit::Exact) ++lost;
        *o++ = static_cast<char>(f.byte);
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    // The loss count is added to the caller's count rather than stored, so one counter can sum
    // several calls.
    if (replaced) *replaced += lost;
}

std::string WideToAnsi(std::u16string_view wide, std::size_t* replaced)
{
    std::string out;
    WideToAnsi(wide, out, replaced);
    return out;
}

} // namespace win
