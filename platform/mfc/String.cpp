/*
 * CString keeps its text in a QString and CStringA in a byte string. Each offers writable buffers
 * through GetBuffer, and ReleaseBuffer then sets the final length. Format handles a small printf
 * subset: %%, the flags 0 and -, a width, and s c d i u x X. FormatMessage splits its format into
 * literals and numbered inserts, then formats each numbered argument on its own through the same
 * printf code.
 */
#include "platform/mfc/String.h"

#include <cstdarg>
#include <cstring>

namespace mfc
{

QString CString::fromUnits(const char16_t* s, qsizetype length)
{
    if (!s) return QString();
    // A negative length means counting units up to the terminating zero.
    if (length < 0) length = static_cast<qsizetype>(std::char_traits<char16_t>::length(s));
    return QString(reinterpret_cast<const QChar*>(s), length);
}

char16_t* CString::GetBuffer(int minLength)
{
    // The buffer only grows, never shrinks. The old text is kept, and the units past it are
    // uninitialized until the caller writes them.
    if (minLength > s_.size()) {
        // Exactly the size asked for: a new buffer holding the old text.
        QString grown(minLength, Qt::Uninitialized);
        std::copy_n(s_.constData(), s_.size(), grown.data());
        s_ = std::move(grown);
    }
    return reinterpret_cast<char16_t*>(s_.data());
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length cuts at the first zero unit, or keeps the whole buffer if it has none.
    if (newLength < 0) {
        const char16_t* p = reinterpret_cast<const char16_t*>(s_.constData());
        int n = 0;
        while (n < s_.size() && p[n])
            ++n;
        newLength = n;
    }
    s_.resize(newLength);
}

int CString::Find(const char16_t* sub, int start) const
{
    // Gives -1 when sub is not found.
    return static_cast<int>(s_.indexOf(fromUnits(sub, -1), start));
}

namespace
{

// One conversion of a printf format: flags, width, conversion letter.
void appendConverted(QString& out, char16_t conv, bool zero, bool left, int width, va_list& args)
{
    QString text;
    switch (conv) {
    case u's': {
        const char16_t* s = va_arg(args, const char16_t*);
        text = s ? CString::fromUnits(s, -1) : QStringLiteral("(null)");
        // Zero padding does not apply to strings or characters; they pad with spaces.
        zero = false;
        break;
    }
    case u'c':
        text = QChar(static_cast<char16_t>(va_arg(args, int)));
        zero = false;
        break;
    case u'd':
    case u'i':
        text = QString::number(va_arg(args, int));
        break;
    case u'u':
        text = QString::number(va_arg(args, unsigned));
        break;
    case u'x':
        text = QString::number(va_arg(args, unsigned), 16);
        break;
    case u'X':
        text = QString::number(va_arg(args, unsigned), 16).toUpper();
        break;
    default:
        // An unknown conversion letter is printed as it stands and takes no argument.
        text = QChar(conv);
        break;
    }
    if (text.size() < width) {
        const qsizetype pad = width - text.size();
        // Left alignment wins over zero padding. With zero padding, the zeros go after a minus
        // sign: "-5" at width 4 becomes "-005".
        if (left)
            text += QString(pad, u' ');
        else if (zero && text.startsWith(u'-'))
            text.insert(1, QString(pad, u'0'));
        else
            text.prepend(QString(pad, zero ? u'0' : u' '));
    }
    out += text;
}

QString vformat(const char16_t* f, va_list& args)
{
    QString out;
    for (; *f; ++f) {
        if (*f != u'%') {
            out += QChar(*f);
            continue;
        }
        ++f;
        if (*f == u'%') {
            out += u'%';
            continue;
        }
        bool zero = false, left = false;
        // The 0 and - flags may come in any order, and may repeat.
        for (; *f == u'0' || *f == u'-'; ++f)
            (*f == u'0' ? zero : left) = true;
        int width = 0;
        for (; *f >= u'0' && *f <= u'9'; ++f)
            width = width * 10 + (*f - u'0');
        // A format that ends inside a conversion stops here, so a trailing "%" or "%05" prints
        // nothing.
        if (!*f) break;
        appendConverted(out, *f, zero, left, width, args);
    }
    return out;
}

} // namespace

void CString::Format(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    s_ = vformat(format, args);
    va_end(args);
}

void CString::FormatMessage(const char16_t* format, ...)
{
    // Collect up to nine arguments in order of their first use by number.
    // Every insert takes one argument; %n!s! a string, %n!d! and the like an int.
    struct Insert {
        int number;
        QString format;
    };
    std::vector<Insert> inserts;
    QString out;
    std::vector<std::pair<int, QString>> pieces; // (insert index, literal) in order
    const char16_t* f = format;
    QString literal;
    while (*f) {
        // Only a single digit 1 to 9 names an insert. "%10" is insert 1 followed by a literal "0".
        if (*f == u'%' && f[1] >= u'1' && f[1] <= u'9') {
            Insert in{f[1] - u'0', QStringLiteral("s")};
            f += 2;
            // A format written between bangs, as in %1!d!. If the closing bang is missing, the
            // rest of the string becomes the format.
            if (*f == u'!') {
                const char16_t* end = f + 1;
                while (*end && *end != u'!')
                    ++end;
                in.format = fromUnits(f + 1, end - f - 1);
                f = *end ? end + 1 : end;
            }
            // Pieces alternate between a literal and an insert, and the literal may be empty.
            // Reassembly then only needs to follow this order.
            pieces.emplace_back(-1, literal);
            literal.clear();
            pieces.emplace_back(static_cast<int>(inserts.size()), QString());
            inserts.push_back(in);
            continue;
        }
        if (*f == u'%' && f[1]) {
            ++f;
            // Any other escape yields its character: "%n" a newline, "%%" a percent sign, "%!" a
            // bang. A lone "%" at the very end is kept as it is.
            literal += *f == u'n' ? QChar(u'\n') : QChar(*f);
            ++f;
            continue;
        }
        literal += QChar(*f++);
    }
    pieces.emplace_back(-1, literal);
    // Arguments by number; the highest number used says how many there are.
    int count = 0;
    for (const auto& in : inserts)
        count = std::max(count, in.number);
    // If one number appears with several formats, the last one wins.
    std::vector<QString> formatOf(count + 1);
    for (const auto& in : inserts)
        formatOf[in.number] = in.format;
    std::vector<QString> values(count + 1);
    va_list args;
    va_start(args, format);
    // Arguments are read in number order up to the highest. A gap still takes an argument, read as
    // a string: with only "%2" used, argument 1 is read as %s.
    for (int n = 1; n <= count; ++n) {
        QString conv = formatOf[n].isEmpty() ? QStringLiteral("s") : formatOf[n];
        std::u16string f16 = u"%" + conv.toStdU16String();
        values[n] = vformat(f16.c_str(), args);
    }
    va_end(args);
    for (const auto& [index, text] : pieces)
        out += index < 0 ? text : values[inserts[index].number];
    s_ = out;
}

char* CStringA::GetBuffer(int minLength)
{
    if (minLength > static_cast<int>(s_.size())) {
        s_.reserve(minLength);
        // Grows only. resize fills the new bytes with zeros.
        s_.resize(minLength);
    }
    return s_.data();
}

void CStringA::ReleaseBuffer(int newLength)
{
    // A negative length cuts at the first zero byte.
    if (newLength < 0) newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(newLength);
}

} // namespace mfc
