#pragma once
// Conversions between UTF-8 byte strings and UTF-16 strings. Both raise the
// framework's exception on failure (E_POINTER for a null argument, the
// system's error code otherwise) and give an empty result for an empty input.
#include "platform/mfc/String.h"

#include <cstddef>
#include <vector>

using mfc::CString;
using mfc::CStringA;

// Strict: ill-formed UTF-8 raises COleException(0x80070459).
CString UTF8ToUTF16(const char* utf8);
// The same for the first `length` bytes of utf8, which hold no zero byte (a
// caller that has measured the text already; no zero need follow them).
CString UTF8ToUTF16(const char* utf8, std::size_t length);
// Unpaired surrogates become U+FFFD.
CStringA UTF16ToUTF8(const char16_t* utf16);
// The same for exactly the first `length` units of utf16: a zero unit among
// them is a character too and becomes a zero byte.
CStringA UTF16ToUTF8(const char16_t* utf16, std::size_t length);
// The same conversion, with the same errors, into `buffer`: the UTF-8 bytes
// fill its start (it grows when too small, never shrinks), and their number is
// returned. For callers that convert many strings in a row.
std::size_t UTF16ToUTF8(const char16_t* utf16, std::vector<char>& buffer);
// The same for exactly the first `length` units of utf16 (a zero unit among
// them becomes a zero byte).
std::size_t UTF16ToUTF8(const char16_t* utf16, std::size_t length, std::vector<char>& buffer);
