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

EncodeStats WriteDocumentFile(const QString& path, const std::vector<std::string>& lines, TCharsetKind kind)
{
    // The old file stays whole unless the new content is written and synced;
    // a read-only file is refused.
    EncodeStats stats;
    io::SafeFile file(path);
    WriteDocument(
        lines, kind, [&](std::string_view chunk) { file.write(chunk); }, &stats);
    if (!file.commit()) throw vcl::EFCreateError(path);
    return stats;
}

EncodeStats WriteDocumentTextFile(const QString& path, std::string_view text, bool hasLines,
                                  TCharsetKind kind)
{
    EncodeStats stats;
    io::SafeFile file(path);
    WriteDocumentText(
        text, hasLines, kind, [&](std::string_view chunk) { file.write(chunk); }, &stats);
    if (!file.commit()) throw vcl::EFCreateError(path);
    return stats;
}

namespace
{

// "zastąpiono 1 znak, którego nie ma w kodowaniu X", "2 znaki, których ...",
// "5 znaków, których ...", and where the first one is.
QString replacedText(const char* road, const char* missingIn, const char* extra, std::size_t replaced,
                     int firstLine)
{
    // Polish plural: 1 znak; 2-4 znaki (not 12-14); otherwise znaków.
    const std::size_t tens = replaced % 100, units = replaced % 10;
    const bool one = replaced == 1;
    const char* noun = one                                                      ? "znak"
                       : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? "znaki"
                                                                                : "znaków";
    return QStringLiteral(
               "%1 zastąpiono %2 %3, %4 nie ma w kodowaniu %5 (odpowiednikiem lub znakiem \"?\"%6). %7 "
               "w wierszu %8.")
        .arg(QString::fromUtf8(road))
        .arg(replaced)
        .arg(QString::fromUtf8(noun))
        .arg(one ? QStringLiteral("którego") : QStringLiteral("których"))
        .arg(QString::fromLatin1(missingIn))
        .arg(QString::fromUtf8(extra))
        .arg(one ? QStringLiteral("Jest") : QStringLiteral("Pierwszy z nich jest"))
        .arg(firstLine + 1);
}

} // namespace

QString ReplacedCharactersWarning(std::size_t replaced, int firstLine)
{
    return replacedText("Podczas odczytu z UTF-8", "CP-1250", "; tak samo błędne bajty UTF-8", replaced,
                        firstLine);
}

QString IsoWriteWarning(std::size_t replaced, int firstLine)
{
    return replacedText("Podczas zapisu w ISO-8859-2", "ISO-8859-2", "", replaced, firstLine);
}

} // namespace codec
