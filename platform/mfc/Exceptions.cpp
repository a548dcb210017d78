/*
 * Implements the exception messages and the throw helpers. ReportError reaches the user only
 * through the one function pointer that AfxSetErrorReporter stores. Until that pointer is set,
 * nothing is shown.
 */
#include "platform/mfc/Exceptions.h"

#include "platform/win/SystemErrors.h"

namespace mfc
{
namespace
{
ErrorReporter errorReporter = nullptr;
}

void AfxSetErrorReporter(ErrorReporter reporter) { errorReporter = reporter; }

QString AfxInternalFailureText() { return QStringLiteral("Internal application error."); }
QString AfxOutOfMemoryText() { return QStringLiteral("Out of memory."); }

int CException::ReportError(UINT type, UINT messageId) const
{
    return errorReporter ? errorReporter(*this, type, messageId) : 0;
}

BOOL COleException::GetErrorMessage(CString& message) const
{
    const QString text = win::FormatMessage(m_sc);
    // When the system has no text for the code, there is no message, so ReportError falls back to
    // the string table row or the internal failure text.
    if (text.isEmpty()) return FALSE;
    message =
        m_context.IsEmpty() ? CString(text) : CString(text + QStringLiteral("\n\n") + m_context.toQString());
    return TRUE;
}

BOOL CMemoryException::GetErrorMessage(CString& message) const
{
    message = CString(AfxOutOfMemoryText());
    return TRUE;
}

BOOL CInvalidArgException::GetErrorMessage(CString& message) const
{
    message = CString(QStringLiteral("Encountered an improper argument."));
    return TRUE;
}

void AtlThrow(HRESULT hr)
{
    // Only this one code becomes CMemoryException; every other HRESULT is carried inside a
    // COleException.
    if (hr == win::E_OUTOFMEMORY) throw CMemoryException();
    throw COleException(hr);
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }

} // namespace mfc
