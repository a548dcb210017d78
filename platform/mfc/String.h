#pragma once
// CString (UTF-16) and CStringA (8-bit bytes).
#include "platform/mfc/Types.h"

#include <QString>
#include <string>
#include <string_view>

namespace mfc
{

class CString
{
  public:
    CString() = default;
    // Every unit is kept: a leading U+FEFF is text, not a byte-order mark.
    CString(const char16_t* s) : s_(fromUnits(s, -1)) {}
    CString(const char16_t* s, int length) : s_(fromUnits(s, length)) {}
    CString(const QString& s) : s_(s) {}
    CString(QString&& s) : s_(std::move(s)) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.isEmpty(); }
    void Empty() { s_.clear(); }
    // The zero-terminated text.
    const char16_t* GetString() const { return reinterpret_cast<const char16_t*>(s_.utf16()); }
    operator const char16_t*() const { return GetString(); }
    char16_t GetAt(int i) const { return s_.at(i).unicode(); }
    char16_t operator[](int i) const { return GetAt(i); }

    // A writable buffer of at least `minLength` units; ReleaseBuffer ends the
    // text at `newLength` (or at its first zero when -1).
    char16_t* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& o)
    {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const char16_t* o)
    {
        s_ += fromUnits(o, -1);
        return *this;
    }
    CString& operator+=(char16_t c)
    {
        s_ += QChar(c);
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const char16_t* a, const CString& b) { return CString(fromUnits(a, -1) + b.s_); }
    friend CString operator+(const CString& a, const char16_t* b) { return CString(a.s_ + fromUnits(b, -1)); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char16_t* b) { return a.s_ == fromUnits(b, -1); }

    // A QString of exactly these units (length -1: up to the first zero).
    static QString fromUnits(const char16_t* s, qsizetype length);

    int Find(const char16_t* sub, int start = 0) const;
    CString Left(int n) const { return CString(s_.left(n)); }
    CString Mid(int first) const { return CString(s_.mid(first)); }

    // printf-style: %s (a wide string), %d, %u, %x, %X, %c and %% with flags
    // '0' and '-' and a width.
    void Format(const char16_t* format, ...);
    // The system's message formatting: %1 to %9, optionally followed by
    // !printf-format! (only s, d, u, x and X), each taking the next argument as
    // a wide string (s) or an int.
    void FormatMessage(const char16_t* format, ...);

    // A string table row of the program's resources; false when it has none.
    BOOL LoadString(UINT id);

    const QString& toQString() const { return s_; }

  private:
    QString s_;
};

class CStringA
{
  public:
    CStringA() = default;
    CStringA(const char* s) : s_(s ? s : "") {}
    CStringA(std::string s) : s_(std::move(s)) {}
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return GetString(); }
    std::string_view view() const { return s_; }
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    friend bool operator==(const CStringA& a, const CStringA& b) { return a.s_ == b.s_; }

  private:
    std::string s_;
};

} // namespace mfc
