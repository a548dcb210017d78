#pragma once
// UTF-8 <-> UTF-16, and the reading roads of a whole file into the text the
// editor control holds. Decoding validates: each maximal ill-formed part of
// the input gives one U+FFFD (or, on the reading road, one "?" per byte).
// Nothing here keeps state or fails.
#include <array>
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

// The UTF-8 reading road over a whole file, in place, into the text the
// editor control holds: well-formed UTF-8 stays as it stands (every
// character, U+FEFF inside the text too); every byte of an ill-formed part
// (as Utf8ToWideText finds them) becomes one "?"; CR LF and CR become LF; a
// byte-order mark that opens the file is dropped. The result is never longer
// than the input and overwrites it from its start.
struct DocTextRead {
    std::size_t length = 0;    // of the result
    std::size_t replaced = 0;  // ill-formed bytes, each now a "?"
    std::size_t firstReplaced; // offset in the result of the first (npos: none)
    bool hasCR = false;        // whether the input held a CR
};
DocTextRead Utf8ToDocText(char* text, std::size_t n);

// The 8-bit reading roads: each byte's character as UTF-8, its bytes packed
// low byte first and their count in the top byte. ASCII bytes stand for
// themselves.
using ByteUtf8Forms = std::array<std::uint32_t, 256>;
ByteUtf8Forms MakeByteUtf8Forms(const std::array<char16_t, 256>& characters);
// A file's bytes by such forms as the editor control's text, CR LF and CR
// made LF: the size of the result, then the result into `out`, which has room
// for that; the second gives its end and whether a CR was seen.
std::size_t SingleByteDocTextSize(const char* in, std::size_t n, const ByteUtf8Forms& forms);
char* SingleByteToDocText(const char* in, std::size_t n, const ByteUtf8Forms& forms, char* out, bool* hasCR);
