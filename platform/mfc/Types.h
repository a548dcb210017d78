/*
 * Holds the integer and string-pointer aliases, TRUE and FALSE, colour packing and the message
 * box, dialog result and static style constants that the framework code tests against. The message
 * box type sits in the low four bits and the icon in the next four, so MB_TYPEMASK and MB_ICONMASK
 * pull each one out independently.
 */
#pragma once
// The framework's basic types and the constants the programs pass to it.
#include "platform/win/SystemErrors.h"

#include <cstdint>

namespace mfc
{

using UINT = unsigned int;
using BOOL = int;
using DWORD = uint32_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using COLORREF = uint32_t;
using HRESULT = win::HRESULT;
using WCHAR = char16_t;
using LPCWSTR = const char16_t*;
using LPCTSTR = LPCWSTR;
using LPTSTR = char16_t*;
using LPCSTR = const char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Red goes in the low byte, green in the next and blue in the third, each masked to 8 bits:
// RGB(0x12, 0x34, 0x56) gives 0x563412, and RGB(256, 0, 0) gives 0 because only the low byte of
// each part is kept.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
// Each getter undoes RGB's shift, so GetBValue(0x563412) is 0x56.
constexpr int GetRValue(COLORREF c) { return c & 0xFF; }
constexpr int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// Message box types.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
// The button kind and the icon occupy separate bits, so MB_YESNO | MB_ICONQUESTION is 0x24 and
// each mask recovers one part.
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONMASK = 0xF0;

// Dialog and message box results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Static control styles that the programs read back.
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_NOTIFY = 0x100;
constexpr DWORD SS_CENTERIMAGE = 0x200;

} // namespace mfc
