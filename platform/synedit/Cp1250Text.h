#pragma once
// Fast conversions between 8-bit CP-1250 text (the lines' 8-bit view, the
// raw load) and the UTF-8 that QScintilla holds, one table look-up per byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace synedit
{

// Appends the UTF-8 form of CP-1250 bytes.
void appendCp1250AsUtf8(std::string_view ansi, std::string& out);

// Appends CP-1250 text as the document holds it: UTF-8 with every CR LF and
// CR turned into LF.
void appendCp1250AsDocText(std::string_view ansi, std::string& out);

// A raw file's CP-1250 bytes as UTF-8 with every CR LF, CR and LF turned into
// LF, written to `out` (room for 3 * n bytes); returns the bytes written and
// tells whether a CR and whether an LF were seen.
std::size_t rawCp1250ToUtf8Lf(const char* in, std::size_t n, char* out, bool& hasCR, bool& hasLF);

// A raw file's bytes as 8-bit lines, split at CR LF, CR and LF; a break that
// ends the input starts no line of its own. Tells whether a CR and whether an
// LF were seen.
std::vector<std::string> splitRawLines(const char* in, std::size_t n, bool& hasCR, bool& hasLF);

// Appends the CP-1250 form of UTF-8 text; every LF becomes `lineBreak`.
// A character CP-1250 lacks takes its best fit or "?" (U+FEFF is dropped), as
// the ANSI conversion does; a malformed byte gives "?".
void appendUtf8AsCp1250(std::string_view utf8, std::string& out, std::string_view lineBreak = "\n");

} // namespace synedit
