// The parts of the document codec that meet the window: encoding names, the
// file write and the warning text. The conversions themselves need no Qt.
#include "DocumentCodec.h"

#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"

#include <QString>

namespace codec {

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

void WriteDocumentFile(const QString& path, const std::vector<std::string>& lines, TCharsetKind kind)
{
    // The old file stays whole unless the new content is written and synced;
    // a read-only file is refused.
    io::SafeFile file(path);
    WriteDocument(lines, kind, [&](std::string_view chunk) { file.write(chunk); });
    if (!file.commit()) throw vcl::EFCreateError(path);
}

QString ReplacedCharactersWarning(std::size_t replaced, int firstLine)
{
    // Polish plural: 1 znak; 2-4 znaki (not 12-14); otherwise znaków.
    const std::size_t tens = replaced % 100, units = replaced % 10;
    const char* noun = replaced == 1                                          ? "znak"
                       : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? "znaki"
                                                                                : "znaków";
    return QStringLiteral("Podczas odczytu z UTF-8 zastąpiono %1 %2, których nie ma w kodowaniu CP-1250 "
                          "(odpowiednikiem lub znakiem \"?\"). Pierwszy z nich jest w wierszu %3.")
        .arg(replaced)
        .arg(QString::fromUtf8(noun))
        .arg(firstLine + 1);
}

}  // namespace codec
