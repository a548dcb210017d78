// The code page's conversions for Qt's strings, apart from the tables, so that
// a program that converts only bytes does not load Qt for them.
#include "platform/win/CodePage.h"

#include <QString>

namespace win
{

std::string toAnsi(const QString& text)
{
    return WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
}

QString fromAnsi(std::string_view ansi)
{
    const std::u16string wide = AnsiToWide(ansi);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

} // namespace win
