#pragma once
// UTF-8 <-> UTF-16 in the classic scheme (one to six bytes per value, no
// validation), and the editor's two UTF-8 roads through the ANSI code page
// (CP-1250), one line at a time. Nothing here keeps state or fails.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Number of bytes that follow a lead byte in its sequence.
inline constexpr std::array<std::uint8_t, 256> Utf8ExtraBytes = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b < 0xC0 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
    return t;
}();

// Marker bits a sequence with that many following bytes leaves in the
// accumulated value (modulo 2^32); subtracting them leaves the value.
inline constexpr std::array<std::uint32_t, 6> Utf8LeadOffsets = {
    0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

// Lead mark by sequence length in bytes (index 0 unused).
inline constexpr std::array<std::uint8_t, 7> Utf8LeadMarks = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// Each UTF-16 unit encoded by itself in one to three bytes; surrogates are not
// paired (each gives its own three bytes).
std::string WideTextToUtf8(std::u16string_view wide);

// Decodes without validation: the bytes after a lead byte are taken whatever
// they are, overlong forms give their value, a value above U+10FFFF gives
// U+FFFD, one above U+FFFF a surrogate pair. A sequence cut short by the end of
// the input gives one U+FFFD; nothing past the end is read.
std::u16string Utf8ToWideText(std::string_view utf8);

// The reading road: Utf8ToWideText, then the ANSI conversion (win::WideToAnsi:
// best fit or "?", a byte-order mark dropped). `replaced`, when given, is
// increased by the number of characters that took a best fit or "?".
std::string Utf8ToAnsi(std::string_view utf8, std::size_t* replaced = nullptr);
// The same into a buffer with room for utf8.size() bytes; returns the end of
// what was written.
char* Utf8ToAnsi(std::string_view utf8, char* out, std::size_t* replaced = nullptr);

// The writing road: the CP-1250 line widened by win::AnsiToWide, then
// WideTextToUtf8.
std::string AnsiToUtf8(std::string_view ansi);
// The same into a buffer with room for 3 * ansi.size() bytes; returns the end
// of what was written.
char* AnsiToUtf8(std::string_view ansi, char* out);
