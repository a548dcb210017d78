// The encoding names as the window shows them; kept apart from the byte maps
// so that those need no Qt at all.
#include "Charset.h"

#include <QString>

namespace charset
{

QString Name(TCharsetKind kind) { return QString::fromLatin1(kNames[kind]); }

std::optional<TCharsetKind> KindFromName(const QString& name)
{
    for (int k = ckUtf8; k <= ckUnknown; ++k)
        if (name == QLatin1String(kNames[k])) return static_cast<TCharsetKind>(k);
    return std::nullopt;
}

} // namespace charset
