#pragma once
// The framework's exceptions and the ways they are raised.
#include "platform/mfc/String.h"

#include <exception>

namespace mfc
{

class CException : public std::exception
{
  public:
    // The text the standard error box shows; false when there is none.
    virtual BOOL GetErrorMessage(CString& message) const = 0;
    // Shows the error box: the message, or the row `messageId` of the string
    // table (or "Internal application error." when that is 0) when the
    // exception has no message. Returns the box's answer.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;
    const char* what() const noexcept override { return "framework exception"; }
};

// Carries an HRESULT; its message is the system's text for that code,
// followed by the context (what the error is about) when one was given.
class COleException : public CException
{
  public:
    explicit COleException(HRESULT sc) : m_sc(sc) {}
    BOOL GetErrorMessage(CString& message) const override;
    HRESULT m_sc;
    CString m_context;
};

// Memory ran out; the framework reports it with its own text.
class CMemoryException : public CException
{
  public:
    BOOL GetErrorMessage(CString& message) const override;
};

// An argument the framework cannot take.
class CInvalidArgException : public CException
{
  public:
    BOOL GetErrorMessage(CString& message) const override;
};

// The function that shows CException::ReportError's box. The windowing layer
// installs it (WinApp), so that code which only raises and catches these
// exceptions does not depend on that layer. Until one is installed,
// ReportError shows nothing and returns 0, as a box that could not be shown.
using ErrorReporter = int (*)(const CException& e, UINT type, UINT messageId);
void AfxSetErrorReporter(ErrorReporter reporter);

// AtlThrow: E_OUTOFMEMORY raises CMemoryException, every other code a
// COleException carrying it.
[[noreturn]] void AtlThrow(HRESULT hr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();

// The framework's own texts.
QString AfxInternalFailureText(); // "Internal application error."
QString AfxOutOfMemoryText();     // "Out of memory."

} // namespace mfc
