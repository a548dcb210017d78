#pragma once
// The editor's encodings: their order and names, the charset declaration
// found in a document's lines, and the byte maps between ISO-8859-2 and
// CP-1250 for the six Polish letters whose codes differ.
class QString;
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The order is fixed: wherever an encoding is held as an index, these values.
enum TCharsetKind { ckUtf8 = 0, ckIso88592 = 1, ckCp1250 = 2, ckUnknown = 3 };

namespace charset {

// "UTF-8", "ISO-8859-2", "CP-1250", "Nieznany", indexed by TCharsetKind.
inline constexpr const char* kNames[4] = {"UTF-8", "ISO-8859-2", "CP-1250", "Nieznany"};
QString Name(TCharsetKind kind);
// The kind whose name is exactly `name` (case counts), or none.
std::optional<TCharsetKind> KindFromName(const QString& name);

// Bytes of A to Z become a to z; every other byte stays.
std::string AsciiLower(std::string_view line);

// The first line that contains "charset" after ASCII lower-casing.
struct CharsetLine {
    int index = 0;          // 0-based index of the line
    std::string lowered;    // its text, ASCII lower-cased
};
std::optional<CharsetLine> FindCharsetLine(const std::vector<std::string>& lines);
// The same over `count` lines read one at a time by `line(i)`; stops at the first hit.
std::optional<CharsetLine> FindCharsetLine(int count, const std::function<std::string(int)>& line);

// The encoding a lower-cased charset line declares: three independent searches,
// "charset=win" (CP-1250), "charset=iso-8859-2", "charset=utf-8", each later hit
// winning over an earlier one; none when no pattern is there.
std::optional<TCharsetKind> DeclaredCharset(std::string_view loweredLine);

// The letter maps over one 8-bit line; each returns a new line of the same length.
// ISO-8859-2 codes of Ą Ś Ź ą ś ź (A1 A6 AC B1 B6 BC) to CP-1250 (A5 8C 8F B9 9C 9F).
std::string IsoToCp1250(std::string_view line);
// Six one-byte replacements of those codes; the same result as IsoToCp1250.
std::string IsoToCp1250Replace(std::string_view line);
// The inverse: A5 8C 8F B9 9C 9F to A1 A6 AC B1 B6 BC.
std::string Cp1250ToIso(std::string_view line);
// The same maps over n bytes into `out` (which may be `in` itself).
void IsoToCp1250(const char* in, std::size_t n, char* out);
void Cp1250ToIso(const char* in, std::size_t n, char* out);

}  // namespace charset
