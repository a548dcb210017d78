#pragma once
// The system's description of an error code, as its message formatting
// gives it: for a Win32 error wrapped in an HRESULT (0x8007xxxx) the text of
// that error, for the common COM codes their own text.
#include <QString>
#include <cstdint>

namespace win
{

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// A Win32 error above zero becomes 0x80070000 | (e & 0xFFFF); zero or a
// negative value passes unchanged.
constexpr HRESULT HRESULT_FROM_WIN32(unsigned long e)
{
    return static_cast<HRESULT>(e) <= 0 ? static_cast<HRESULT>(e)
                                        : static_cast<HRESULT>((e & 0x0000FFFF) | 0x80070000u);
}

// FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, code): the text, or an empty
// string when the system knows none. No trailing line break.
QString FormatMessage(HRESULT code);

} // namespace win
