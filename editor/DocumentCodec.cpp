/*
 * Converts document lines between the editor's CP-1250 text and a chosen file encoding, maps
 * encoding names to working-encoding indexes, and words the warning shown after a UTF-8 read.
 * DecodeLines counts replaced bytes and remembers the first line where they occurred, which
 * ReplacedCharactersWarning turns into a 1-based line number; EncodeDocument joins lines with CR
 * LF in the target encoding.
 */
#include "DocumentCodec.h"

#include "Unicode.h"

#include <cstring>

namespace codec {
namespace {

template <class Line>
std::string encode(const std::vector<Line>& lines, TCharsetKind kind)
{
    // A CP-1250 byte takes at most three UTF-8 bytes, so the buffer is sized for the worst case: a
    // two-byte line in UTF-8 reserves 2*3+2 = 8 bytes, the 2 being the CR LF.
    const std::size_t perByte = kind == ckUtf8 ? 3 : 1;
    std::size_t bound = 0;
    for (const auto& l : lines) bound += l.size() * perByte + 2;
    std::string out;
    out.resize(bound);
    char* o = out.data();
    // Every line, the last one included, ends with CR LF.
    for (const auto& l : lines) {
        const std::string_view line(l);
        switch (kind) {
        case ckUtf8:
            o = AnsiToUtf8(line, o);
            break;
        case ckIso88592:
            charset::Cp1250ToIso(line.data(), line.size(), o);
            o += line.size();
            break;
        case ckCp1250:
            charset::IsoToCp1250(line.data(), line.size(), o);  // what IsoToCp1250Replace gives
            o += line.size();
            break;
        case ckUnknown:
            if (!line.empty()) std::memcpy(o, line.data(), line.size());
            o += line.size();
            break;
        }
        *o++ = '\r';
        *o++ = '\n';
    }
    // Trims the worst-case buffer down to the bytes actually written.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace

// Lines are decoded one by one in order; an index outside the three known encodings keeps the
// bytes as read.
DecodedText DecodeLines(const std::vector<std::string>& raw, int workingEncoding)
{
    DecodedText text;
    text.lines.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        switch (workingEncoding) {
        case ckUtf8: {
            const std::size_t before = text.replaced;
            text.lines.push_back(Utf8ToAnsi(raw[i], &text.replaced));
            // The replaced count only grows, so a change marks the first line that lost bytes;
            // firstReplacedLine stays negative when nothing was replaced.
            if (text.replaced != before && text.firstReplacedLine < 0) text.firstReplacedLine = static_cast<int>(i);
            break;
        }
        case ckIso88592:
            text.lines.push_back(charset::IsoToCp1250(raw[i]));
            break;
        case ckCp1250:
            text.lines.push_back(charset::IsoToCp1250Replace(raw[i]));
            break;
        default:
            text.lines.push_back(raw[i]);
        }
    }
    return text;
}

// A name that resolves to Nieznany decodes as CP-1250, while an unrecognised name gives nothing.
std::optional<int> DecodeIndexFromName(const QString& name)
{
    const auto kind = charset::KindFromName(name);
    if (!kind) return std::nullopt;
    return *kind == ckUnknown ? int(ckCp1250) : int(*kind);
}

// Unlike decoding, reopening refuses Nieznany, so only a real encoding can be chosen.
std::optional<int> ReopenIndexFromName(const QString& name)
{
    const auto kind = charset::KindFromName(name);
    if (!kind || *kind == ckUnknown) return std::nullopt;
    return int(*kind);
}

std::optional<TCharsetKind> KindFromWorkingEncoding(int index)
{
    // Only indexes from ckUtf8 to ckUnknown inclusive map to a kind; anything else means no row.
    if (index < ckUtf8 || index > ckUnknown) return std::nullopt;
    return static_cast<TCharsetKind>(index);
}

std::string EncodeDocument(const std::vector<std::string>& lines, TCharsetKind kind) { return encode(lines, kind); }
std::string EncodeDocument(const std::vector<std::string_view>& lines, TCharsetKind kind) { return encode(lines, kind); }

QString ReplacedCharactersWarning(std::size_t replaced, int firstLine)
{
    // Polish plural: 1 znak; 2-4 znaki (not 12-14); otherwise znaków.
    const std::size_t tens = replaced % 100, units = replaced % 10;
    // For example, 22 has units 2 and tens 22, giving "znaki", while 12 has tens 12, giving
    // "znaków".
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
