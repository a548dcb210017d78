#pragma once
// Strict UTF-8 <-> UTF-16 conversions in the shape of the system converter:
// called with no output buffer they return the exact number of units (or
// bytes) the output needs; called again with a buffer of that size they fill
// it. 0 means failure, with the reason in GetLastError().
#include <cstdint>

namespace win
{

constexpr unsigned long ERROR_SUCCESS = 0;
constexpr unsigned long ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr unsigned long ERROR_INVALID_DATA = 13;
constexpr unsigned long ERROR_OUTOFMEMORY = 14;
constexpr unsigned long ERROR_INVALID_PARAMETER = 87;
constexpr unsigned long ERROR_INSUFFICIENT_BUFFER = 122;
constexpr unsigned long ERROR_NO_UNICODE_TRANSLATION = 1113;

// The calling thread's last error, as the converters leave it.
unsigned long GetLastError();
void SetLastError(unsigned long error);

// MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, ...). Accepts only
// well-formed UTF-8 (no stray continuation byte, truncated sequence, overlong
// form, encoded surrogate, nor anything above U+10FFFF); characters above
// U+FFFF become surrogate pairs. Ill-formed input fails with
// ERROR_NO_UNICODE_TRANSLATION. srcBytes counts every byte, zeros included.
int MultiByteToWideCharUtf8(const char* src, int srcBytes, char16_t* dst, int dstUnits);

// WideCharToMultiByte(CP_UTF8, 0, ...). Never fails on content: a surrogate
// pair becomes one 4-byte sequence, an unpaired surrogate becomes U+FFFD.
int WideCharToMultiByteUtf8(const char16_t* src, int srcUnits, char* dst, int dstBytes);

} // namespace win
