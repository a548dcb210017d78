#include "Charset.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace charset {
namespace {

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
        while (k < kCharset.size() && (static_cast<unsigned char>(line[i + k]) | 0x20) == kCharset[k]) ++k;
        if (k == kCharset.size()) return true;
    }
    return false;
}

using ByteMap = std::array<unsigned char, 256>;

constexpr unsigned char kIso[6] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
constexpr unsigned char kCp[6] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};

constexpr ByteMap makeMap(const unsigned char (&from)[6], const unsigned char (&to)[6])
{
    ByteMap m{};
    for (int b = 0; b < 256; ++b) m[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 6; ++i) m[from[i]] = to[i];
    return m;
}

constexpr ByteMap kIsoToCp = makeMap(kIso, kCp);
constexpr ByteMap kCpToIso = makeMap(kCp, kIso);

// Sixteen bytes at a time: each of the six codes compared and blended in,
// which gives the table's result without a lookup per byte.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

inline Bytes16 blend(Bytes16 x, Bytes16 r, unsigned char from, unsigned char to)
{
    const Bytes16 hit = reinterpret_cast<Bytes16>(x == (Bytes16{} + from));
    return (r & ~hit) | ((Bytes16{} + to) & hit);
}

template <const unsigned char (&From)[6], const unsigned char (&To)[6]>
inline void mapBlock(const char* in, char* out)
{
    Bytes16 x;
    std::memcpy(&x, in, 16);
    Bytes16 r = blend(x, x, From[0], To[0]);
    r = blend(x, r, From[1], To[1]);
    r = blend(x, r, From[2], To[2]);
    r = blend(x, r, From[3], To[3]);
    r = blend(x, r, From[4], To[4]);
    r = blend(x, r, From[5], To[5]);
    std::memcpy(out, &r, 16);
}

template <const unsigned char (&From)[6], const unsigned char (&To)[6], const ByteMap& Map>
void mapBytes(const char* in, std::size_t n, char* out)
{
    if (n < 16) {
        auto p = reinterpret_cast<const unsigned char*>(in);
        auto o = reinterpret_cast<unsigned char*>(out);
        for (std::size_t i = 0; i < n; ++i) o[i] = Map[p[i]];
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) mapBlock<From, To>(in + i, out + i);
    // The last block overlaps the one before it: no map's output is its own
    // input, so mapping a byte twice (even in place) gives the same byte.
    if (i < n) mapBlock<From, To>(in + n - 16, out + n - 16);
}

void isoToCp(const char* in, std::size_t n, char* out) { mapBytes<kIso, kCp, kIsoToCp>(in, n, out); }
void cpToIso(const char* in, std::size_t n, char* out) { mapBytes<kCp, kIso, kCpToIso>(in, n, out); }

std::string mapLine(void (*map)(const char*, std::size_t, char*), std::string_view line)
{
    std::string out(line.size(), '\0');
    map(line.data(), line.size(), out.data());
    return out;
}

}  // namespace

std::string AsciiLower(std::string_view line)
{
    std::string out(line);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

std::optional<CharsetLine> FindCharsetLine(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (containsCharset(lines[i])) return CharsetLine{static_cast<int>(i), AsciiLower(lines[i])};
    return std::nullopt;
}

std::optional<CharsetLine> FindCharsetLine(int count, const std::function<std::string(int)>& line)
{
    for (int i = 0; i < count; ++i) {
        std::string text = line(i);
        if (containsCharset(text)) return CharsetLine{i, AsciiLower(text)};
    }
    return std::nullopt;
}

std::optional<TCharsetKind> DeclaredCharset(std::string_view loweredLine)
{
    std::optional<TCharsetKind> kind;
    if (loweredLine.find("charset=win") != std::string_view::npos) kind = ckCp1250;
    if (loweredLine.find("charset=iso-8859-2") != std::string_view::npos) kind = ckIso88592;
    if (loweredLine.find("charset=utf-8") != std::string_view::npos) kind = ckUtf8;
    return kind;
}

void IsoToCp1250(const char* in, std::size_t n, char* out) { isoToCp(in, n, out); }
void Cp1250ToIso(const char* in, std::size_t n, char* out) { cpToIso(in, n, out); }

std::string IsoToCp1250(std::string_view line) { return mapLine(isoToCp, line); }

// The six replacements (A1->A5, A6->8C, B6->9C, B1->B9, AC->8F, BC->9F) never
// feed one another: no replacement's output is another's input. Applied in any
// order they are therefore the single byte map of IsoToCp1250.
std::string IsoToCp1250Replace(std::string_view line) { return mapLine(isoToCp, line); }

std::string Cp1250ToIso(std::string_view line) { return mapLine(cpToIso, line); }

}  // namespace charset
