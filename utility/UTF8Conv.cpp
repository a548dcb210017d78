#include "UTF8Conv.h"

#include "platform/mfc/Exceptions.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace
{

[[noreturn]] void throwLastError() { mfc::AtlThrow(win::HRESULT_FROM_WIN32(win::GetLastError())); }

// The number of units before the first zero one. Only the string's own units
// are read: a wider load would read past the zero, out of the string's buffer
// when it ends there. Four units a round keep the loop's branches cheap.
std::size_t length16(const char16_t* s)
{
    const char16_t* p = s;
    while (true) {
        if (p[0] == u'\0') return static_cast<std::size_t>(p - s);
        if (p[1] == u'\0') return static_cast<std::size_t>(p - s) + 1;
        if (p[2] == u'\0') return static_cast<std::size_t>(p - s) + 2;
        if (p[3] == u'\0') return static_cast<std::size_t>(p - s) + 3;
        p += 4;
    }
}

} // namespace

CString UTF8ToUTF16(const char* utf8)
{
    if (!utf8) mfc::AtlThrow(win::E_POINTER);
    if (*utf8 == '\0') return CString();
    return UTF8ToUTF16(utf8, std::strlen(utf8));
}

CString UTF8ToUTF16(const char* utf8, std::size_t length)
{
    if (!utf8) mfc::AtlThrow(win::E_POINTER);
    if (length == 0) return CString();
    if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) mfc::AtlThrow(win::E_INVALIDARG);
    // The measured bytes alone: the count is that of the text's units.
    const int n = static_cast<int>(length);
    const int count = win::MultiByteToWideCharUtf8(utf8, n, nullptr, 0);
    if (count == 0) throwLastError();
    CString result;
    char16_t* buffer = result.GetBuffer(count);
    if (win::MultiByteToWideCharUtf8(utf8, n, buffer, count) == 0) throwLastError();
    result.ReleaseBuffer(count);
    return result;
}

CStringA UTF16ToUTF8(const char16_t* utf16)
{
    if (!utf16) mfc::AtlThrow(win::E_POINTER);
    return UTF16ToUTF8(utf16, length16(utf16));
}

CStringA UTF16ToUTF8(const char16_t* utf16, std::size_t length)
{
    if (!utf16) mfc::AtlThrow(win::E_POINTER);
    if (length == 0) return CStringA();
    if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) mfc::AtlThrow(win::E_INVALIDARG);
    const int n = static_cast<int>(length);
    const int count = win::WideCharToMultiByteUtf8(utf16, n, nullptr, 0);
    if (count == 0) throwLastError();
    CStringA result;
    char* buffer = result.GetBuffer(count);
    if (win::WideCharToMultiByteUtf8(utf16, n, buffer, count) == 0) throwLastError();
    result.ReleaseBuffer(count);
    return result;
}

std::size_t UTF16ToUTF8(const char16_t* utf16, std::vector<char>& buffer)
{
    if (!utf16) mfc::AtlThrow(win::E_POINTER);
    return UTF16ToUTF8(utf16, length16(utf16), buffer);
}

std::size_t UTF16ToUTF8(const char16_t* utf16, std::size_t length, std::vector<char>& buffer)
{
    if (!utf16) mfc::AtlThrow(win::E_POINTER);
    if (length == 0) return 0;
    if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) mfc::AtlThrow(win::E_INVALIDARG);
    const int n = static_cast<int>(length);
    const int count = win::WideCharToMultiByteUtf8(utf16, n, nullptr, 0);
    if (count == 0) throwLastError();
    // One byte more than the text, for the caller's line end.
    if (buffer.size() <= static_cast<std::size_t>(count))
        buffer.resize(std::max<std::size_t>(count + 1, buffer.size() * 2));
    if (win::WideCharToMultiByteUtf8(utf16, n, buffer.data(), count) == 0) throwLastError();
    return static_cast<std::size_t>(count);
}
