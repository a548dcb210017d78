#pragma once
// UTF-8 <-> UTF-16, and the editor's two UTF-8 roads through the ANSI code
// page (CP-1250), one line at a time. Decoding validates: each maximal
// ill-formed part of the input gives one U+FFFD. Nothing here keeps state or
// fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Each UTF-16 unit encoded by itself in one to three bytes; surrogates are not
// paired (each gives its own three bytes).
std::string WideTextToUtf8(std::u16string_view wide);

// Decodes well-formed UTF-8 (one to four bytes, U+0000..U+10FFFF without the
// surrogates, shortest form only); a value above U+FFFF gives a surrogate pair.
// Each maximal ill-formed part gives one U+FFFD: a stray continuation byte (or
// FE, FF) alone; a lead with the continuation bytes after it, up to as many as
// its class announces, when that is cut short, overlong, a surrogate, above
// U+10FFFF or longer than four bytes. Only continuation bytes are taken into a
// part, so ASCII bytes and line structure survive; nothing past the end is read.
std::u16string Utf8ToWideText(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 as Utf8ToWideText reads it (no part
// would give U+FFFD). `multibyte`, when given, tells whether a sequence of more
// than one byte is among them.
bool IsWellFormedUtf8(std::string_view utf8, bool* multibyte = nullptr);

// The reading road: Utf8ToWideText, then the ANSI conversion (win::WideToAnsi:
// best fit or "?", a byte-order mark dropped). `replaced`, when given, is
// increased by the number of characters that took a best fit or "?" (each
// ill-formed part among them) and of byte-order marks dropped.
std::string Utf8ToAnsi(std::string_view utf8, std::size_t* replaced = nullptr);
// The same into a buffer with room for utf8.size() bytes; returns the end of
// what was written.
char* Utf8ToAnsi(std::string_view utf8, char* out, std::size_t* replaced = nullptr);

// The reading road straight into the editor control's text, over a whole
// file: the UTF-8 bytes read as Utf8ToAnsi reads them, each character then
// given as the UTF-8 form of its CP-1250 byte (a character CP-1250 has passes
// unchanged), CR LF and CR made LF. In place: the result is never longer than
// the input and overwrites it from its start.
struct DocTextRead {
    std::size_t length = 0;    // of the result
    std::size_t replaced = 0;  // as Utf8ToAnsi counts them
    std::size_t firstReplaced; // offset in the result of the first (npos: none)
    bool hasCR = false;        // whether the input held a CR
};
DocTextRead Utf8ToDocText(char* text, std::size_t n);

// CP-1250 bytes, each first taken through `map` (256 bytes, none changing an
// ASCII byte), as the editor control's text: each byte's UTF-8 form, CR LF
// and CR made LF. The size of the result, then the result into `out`, which
// has room for that; the second gives its end and whether a CR was seen.
std::size_t Cp1250DocTextSize(const char* in, std::size_t n, const unsigned char* map);
char* Cp1250ToDocText(const char* in, std::size_t n, const unsigned char* map, char* out, bool* hasCR);

// The writing road: the CP-1250 line widened by win::AnsiToWide, then
// WideTextToUtf8.
std::string AnsiToUtf8(std::string_view ansi);
// The same into a buffer with room for 3 * ansi.size() bytes; returns the end
// of what was written.
char* AnsiToUtf8(std::string_view ansi, char* out);
