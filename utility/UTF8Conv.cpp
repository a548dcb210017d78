#include "UTF8Conv.h"

#include "platform/mfc/Exceptions.h"
#include "platform/win/Utf8.h"

#include <cstring>
#include <limits>
#include <string>

namespace
{

[[noreturn]] void throwLastError() { mfc::AtlThrow(win::HRESULT_FROM_WIN32(win::GetLastError())); }

} // namespace

CString UTF8ToUTF16(const char* utf8)
{
    if (!utf8) mfc::AtlThrow(win::E_POINTER);
    if (*utf8 == '\0') return CString();
    const std::size_t length = std::strlen(utf8);
    if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) mfc::AtlThrow(win::E_INVALIDARG);
    // The terminating zero is converted with the text, so the count includes it.
    const int n = static_cast<int>(length) + 1;
    const int count = win::MultiByteToWideCharUtf8(utf8, n, nullptr, 0);
    if (count == 0) throwLastError();
    CString result;
    char16_t* buffer = result.GetBuffer(count);
    if (win::MultiByteToWideCharUtf8(utf8, n, buffer, count) == 0) throwLastError();
    // The input holds no zero before its end, so the first zero unit is the last one.
    result.ReleaseBuffer(count - 1);
    return result;
}

CStringA UTF16ToUTF8(const char16_t* utf16)
{
    if (!utf16) mfc::AtlThrow(win::E_POINTER);
    if (*utf16 == u'\0') return CStringA();
    const std::size_t length = std::char_traits<char16_t>::length(utf16);
    if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max())) mfc::AtlThrow(win::E_INVALIDARG);
    const int n = static_cast<int>(length) + 1;
    const int count = win::WideCharToMultiByteUtf8(utf16, n, nullptr, 0);
    if (count == 0) throwLastError();
    CStringA result;
    char* buffer = result.GetBuffer(count);
    if (win::WideCharToMultiByteUtf8(utf16, n, buffer, count) == 0) throwLastError();
    result.ReleaseBuffer(count - 1);
    return result;
}
