#pragma once
// The platform's exceptions with their message texts, and StrToInt.
#include <QString>
#include <stdexcept>

namespace vcl
{

// Base of every error the editor's platform raises; carries the text the
// default error box shows.
class Exception : public std::runtime_error
{
  public:
    explicit Exception(const QString& message);
    const QString& Message() const { return message_; }

  private:
    QString message_;
};

class EFOpenError : public Exception
{
  public:
    explicit EFOpenError(const QString& path); // "Cannot open file %s"
};

class EFCreateError : public Exception
{
  public:
    explicit EFCreateError(const QString& path); // "Cannot create file %s"
};

class EListError : public Exception
{
  public:
    using Exception::Exception;
    static EListError outOfBounds(int index);        // "List index out of bounds (%d)"
    static EListError invalidStringIndex(int index); // "Invalid stringlist index %d"
};

class EConvertError : public Exception
{
  public:
    using Exception::Exception;
};

// Ends a command quietly: the dispatcher shows nothing for it.
class EAbort : public Exception
{
  public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Decimal integer: leading blanks and one sign allowed, nothing after the
// digits, 32-bit range; anything else raises "'%s' is not a valid integer value"
// (a text longer than 40 characters shown as its first 40 and "…").
int StrToInt(const QString& text);

} // namespace vcl
