// The parts of the document codec that meet the window: encoding names, the
// file write and the warning text. The conversions themselves need no Qt.
#include "DocumentCodec.h"

#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"

#include <QString>

namespace codec
{

std::optional<int> DecodeIndexFromName(const QString& name)
{
    const auto kind = charset::KindFromName(name);
    if (!kind) return std::nullopt;
    return *kind == ckUnknown ? int(ckCp1250) : int(*kind);
}

std::optional<int> ReopenIndexFromName(const QString& name)
{
    const auto kind = charset::KindFromName(name);
    if (!kind || *kind == ckUnknown) return std::nullopt;
    return int(*kind);
}

EncodeStats WriteDocumentTextFile(const QString& path, std::string_view text, bool hasLines,
                                  TCharsetKind kind)
{
    // The old file stays whole unless the new content is written and synced;
    // a read-only file is refused.
    EncodeStats stats;
    io::SafeFile file(path);
    WriteDocumentText(
        text, hasLines, kind, [&](std::string_view chunk) { file.write(chunk); }, &stats);
    if (!file.commit()) throw vcl::EFCreateError(path);
    return stats;
}

namespace
{

// Polish plural: 1 the first form; 2-4 (not 12-14) the second; otherwise the third.
const char* plural(std::size_t n, const char* one, const char* few, const char* many)
{
    const std::size_t tens = n % 100, units = n % 10;
    return n == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
}

QString whereFirst(std::size_t n, int firstLine)
{
    return QStringLiteral("%1 w wierszu %2.")
        .arg(n == 1 ? QStringLiteral("Jest") : QStringLiteral("Pierwszy z nich jest"))
        .arg(firstLine + 1);
}

} // namespace

QString ReplacedCharactersWarning(std::size_t replaced, int firstLine)
{
    return QStringLiteral("Podczas odczytu z UTF-8 zastąpiono znakiem \"?\" %1 %2 %3, %4 poprawnego znaku "
                          "UTF-8. %5")
        .arg(replaced)
        .arg(QString::fromUtf8(plural(replaced, "błędny", "błędne", "błędnych")))
        .arg(QString::fromUtf8(plural(replaced, "bajt", "bajty", "bajtów")))
        .arg(replaced == 1 ? QStringLiteral("który nie tworzy") : QStringLiteral("które nie tworzą"))
        .arg(whereFirst(replaced, firstLine));
}

QString LossyWriteQuestion(const QString& encoding, std::size_t replaced, int firstLine)
{
    return QStringLiteral("Zapis w kodowaniu %1 zastąpi %2 %3 dokumentu, %4 nie da się w nim zachować "
                          "(odpowiednikiem lub znakiem \"?\"). %5 Czy zapisać mimo to?")
        .arg(encoding)
        .arg(replaced)
        .arg(QString::fromUtf8(plural(replaced, "znak", "znaki", "znaków")))
        .arg(replaced == 1 ? QStringLiteral("którego") : QStringLiteral("których"))
        .arg(whereFirst(replaced, firstLine));
}

} // namespace codec
