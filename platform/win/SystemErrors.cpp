/*
 * Answers with fixed English texts for a short list of codes and with an empty string for every
 * other code.
 */
#include "platform/win/SystemErrors.h"

namespace win
{

QString FormatMessage(HRESULT code)
{
    // The code is compared as unsigned so the cases can use the usual hexadecimal forms; the
    // 0x8007 cases are Win32 errors wrapped as HRESULT_FROM_WIN32 does.
    switch (static_cast<uint32_t>(code)) {
    case 0x00000000u:
        return QStringLiteral("The operation completed successfully.");
    case 0x80004003u:
        return QStringLiteral("Invalid pointer");
    case 0x80004005u:
        return QStringLiteral("Unspecified error");
    case 0x80070002u:
        return QStringLiteral("The system cannot find the file specified.");
    case 0x80070005u:
        return QStringLiteral("Access is denied.");
    case 0x80070008u:
        return QStringLiteral("Not enough memory resources are available to process this command.");
    case 0x8007000Du:
        return QStringLiteral("The data is invalid.");
    case 0x8007000Eu:
        return QStringLiteral("Not enough memory resources are available to complete this operation.");
    case 0x80070057u:
        return QStringLiteral("The parameter is incorrect.");
    case 0x8007007Au:
        return QStringLiteral("The data area passed to a system call is too small.");
    case 0x80070459u:
        return QStringLiteral(
            "No mapping for the Unicode character exists in the target multi-byte code page.");
    default:
        // Any unlisted code gives an empty string, including every other Win32 error.
        return {};
    }
}

} // namespace win
