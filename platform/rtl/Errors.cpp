/*
 * Builds the platform's exceptions, each keeping its message both as the std::runtime_error text
 * and as a QString, and parses decimal integers for StrToInt. Every StrToInt failure goes through
 * one lambda that shortens the offending text and throws EConvertError.
 */
#include "platform/rtl/Errors.h"

#include <limits>

namespace vcl
{

// The message is held twice: converted to std::string for what(), and kept as the QString that
// Message() returns.
Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

EFOpenError::EFOpenError(const QString& path) : Exception(QStringLiteral("Cannot open file %1").arg(path)) {}

EFCreateError::EFCreateError(const QString& path)
    : Exception(QStringLiteral("Cannot create file %1").arg(path))
{
}

EListError EListError::outOfBounds(int index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

EListError EListError::invalidStringIndex(int index)
{
    return EListError(QStringLiteral("Invalid stringlist index %1").arg(index));
}

int StrToInt(const QString& text)
{
    // Declared to return int so that each `return fail();` type-checks, although the lambda always
    // throws.
    auto fail = [&]() -> int {
        // A value of megabytes (a broken file) would make a box nobody can read.
        constexpr qsizetype kShown = 40;
        qsizetype keep = kShown;
        // If the 40th unit starts a surrogate pair, the text is cut at 39 units, so a pair is
        // never split in half.
        if (text.size() > kShown && text[kShown - 1].isHighSurrogate()) --keep; // no half character
        const QString shown = text.size() > kShown ? text.left(keep) + QStringLiteral("…") : text;
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(shown));
    };
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    // "+" leaves negative false. A lone "-" or "+" reaches the end and fails at the next check.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    // Empty text, blanks only, or a sign only: no digits to read.
    if (i == n) return fail();
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return fail();
        value = value * 10 + (c - u'0');
        // The limit is INT_MAX + 1 (2147483648) so that "-2147483648" can still pass. Stopping
        // here also keeps the long long from overflowing on long digit runs. Trailing blanks fail
        // in the check above, since a blank is not a digit.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return fail();
    }
    if (negative) value = -value;
    // A positive 2147483648 passed the loop's limit and is rejected here.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return fail();
    return static_cast<int>(value);
}

} // namespace vcl
