#pragma once
// The ANSI code page of the editor, CP-1250, and its conversions to and from
// UTF-16. Every byte maps to one character and back (the five bytes CP-1250
// leaves undefined map to U+0081, U+0083, U+0088, U+0090 and U+0098), so any
// byte string survives a round trip. Towards CP-1250 a missing character takes
// its best fit: the base letter of its canonical decomposition when CP-1250 has
// that, else "?"; U+FEFF (a byte-order mark read as text) is dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QString;

namespace win
{

char16_t cp1250ToUnicode(unsigned char byte);

// A CP-1250 byte's UTF-8 form: its bytes in order (unused ones zero), then
// their count, 1 to 3.
struct Utf8Form {
    char bytes[3];
    std::uint8_t length;
};
// The forms of all 256 bytes, built once from the code page.
const std::array<Utf8Form, 256>& cp1250Utf8Table();

// Result of one wide character taken to CP-1250.
struct AnsiFit {
    enum Kind : uint8_t { Exact, BestFit, Default, Dropped };
    unsigned char byte;
    Kind kind;
};
// A single UTF-16 unit (a surrogate half has no fit and gives the default).
AnsiFit unicodeToCp1250(char16_t unit);

// MultiByteToWideChar(CP_ACP, 0, ...): one unit per byte.
std::u16string AnsiToWide(std::string_view ansi);
void AnsiToWide(std::string_view ansi, std::u16string& out);

// WideCharToMultiByte(CP_ACP, 0, ...) with the best fit above; a surrogate pair
// is one character and gives one "?". `replaced`, when given, is increased by
// the number of characters that took a best fit or the default character
// (dropped byte-order marks are not counted).
std::string WideToAnsi(std::u16string_view wide, std::size_t* replaced = nullptr);
void WideToAnsi(std::u16string_view wide, std::string& out, std::size_t* replaced = nullptr);

// The same two conversions for Qt's strings, for text that controls show or take.
std::string toAnsi(const QString& text);
QString fromAnsi(std::string_view ansi);

} // namespace win
