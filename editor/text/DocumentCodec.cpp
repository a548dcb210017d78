#include "DocumentCodec.h"

#include "Unicode.h"

#include "platform/io/LargeBuffer.h"

#include "platform/win/AnsiWrite.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace codec
{
namespace
{

// What every CP-1250 byte becomes in an 8-bit file: in ISO-8859-2 its byte
// there, or its nearest plain form or "?" (lost) for a character ISO-8859-2
// lacks; in CP-1250 itself. The six-letter repair is for bytes read, not for
// characters the document holds: a "±" typed is written as "±".
const win::ByteForms& rowForms(TCharsetKind kind)
{
    static const win::ByteForms iso = [] {
        win::ByteForms t{};
        for (int b = 0; b < 256; ++b) {
            const char in = static_cast<char>(b);
            char out[8] = {};
            std::size_t lost = 0;
            const char* end = charset::Cp1250ToIso(&in, 1, out, &lost);
            t[b] = win::ByteForm{{out[0], out[1], out[2]}, static_cast<std::uint8_t>(end - out), lost != 0};
        }
        return t;
    }();
    return kind == ckIso88592 ? iso : win::identityForms();
}

// The UTF-8 file: the text as it stands, every LF as CR LF.
void writeUtf8(std::string_view text, bool hasLines, const ByteSink& sink, std::size_t chunk)
{
    chunk = std::max<std::size_t>(chunk, 320);
    std::string buffer;
    buffer.reserve(chunk);
    auto put = [&](std::string_view part) {
        while (!part.empty()) {
            const std::size_t n = std::min(part.size(), chunk - buffer.size());
            buffer.append(part.substr(0, n));
            part.remove_prefix(n);
            if (buffer.size() == chunk) {
                sink(buffer);
                buffer.clear();
            }
        }
    };
    for (std::size_t from = 0; from < text.size();) {
        const void* lf = std::memchr(text.data() + from, '\n', text.size() - from);
        const std::size_t at =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        put(text.substr(from, at - from));
        if (lf) put("\r\n");
        from = at + 1;
    }
    if (hasLines) put("\r\n");
    if (!buffer.empty()) sink(buffer);
}

} // namespace

void WriteDocumentText(std::string_view text, bool hasLines, TCharsetKind kind, const ByteSink& sink,
                       EncodeStats* stats, std::size_t chunk)
{
    if (kind == ckUtf8) return writeUtf8(text, hasLines, sink, chunk);
    const win::AnsiWriteStats written =
        win::WriteAnsiText(text, rowForms(kind), "\r\n", hasLines, sink, chunk, kind == ckIso88592);
    if (!stats) return;
    stats->replaced += written.lost;
    if (written.lost && stats->firstReplacedLine < 0)
        stats->firstReplacedLine = charset::CountLineFeeds(text.substr(0, written.firstLost));
}

EncodeStats LostInText(std::string_view text, TCharsetKind kind)
{
    EncodeStats stats;
    if (kind == ckUtf8) return stats;
    const win::AnsiWriteStats counted =
        win::WriteAnsiText(text, rowForms(kind), "\n", false, nullptr, kWriteChunk, kind == ckIso88592);
    stats.replaced = counted.lost;
    if (counted.lost) stats.firstReplacedLine = charset::CountLineFeeds(text.substr(0, counted.firstLost));
    return stats;
}

namespace
{

// The characters of the 8-bit reading roads as UTF-8 forms: ISO-8859-2 by its
// own table (the C1 controls as themselves), CP-1250 after the repair of the
// six letters, any other index as plain CP-1250.
const ByteUtf8Forms& readForms(int workingEncoding)
{
    static const std::array<ByteUtf8Forms, 3> forms = [] {
        std::array<char16_t, 256> iso{}, cp1250{}, plain{};
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            iso[b] = charset::IsoToUnicode(byte);
            char repaired;
            charset::IsoToCp1250Replace(reinterpret_cast<const char*>(&byte), 1, &repaired);
            cp1250[b] = win::cp1250ToUnicode(static_cast<unsigned char>(repaired));
            plain[b] = win::cp1250ToUnicode(byte);
        }
        return std::array<ByteUtf8Forms, 3>{MakeByteUtf8Forms(iso), MakeByteUtf8Forms(cp1250),
                                            MakeByteUtf8Forms(plain)};
    }();
    return workingEncoding == ckIso88592 ? forms[0] : workingEncoding == ckCp1250 ? forms[1] : forms[2];
}

} // namespace

DecodedDocument DecodeDocument(std::string bytes, int workingEncoding)
{
    DecodedDocument d;
    d.anyLine = !bytes.empty();
    d.hasLF = std::memchr(bytes.data(), '\n', bytes.size()) != nullptr;
    // The break that ends the file starts no line.
    std::size_t body = bytes.size();
    if (body && bytes[body - 1] == '\n') {
        --body;
        if (body && bytes[body - 1] == '\r') --body;
    } else if (body && bytes[body - 1] == '\r') {
        --body;
    }
    d.hasCR = body < bytes.size() && bytes[body] == '\r';
    std::size_t first = std::string::npos;
    if (workingEncoding == ckUtf8) {
        const DocTextRead read = Utf8ToDocText(bytes.data(), body);
        bytes.resize(read.length);
        d.hasCR = d.hasCR || read.hasCR;
        d.replaced = read.replaced;
        first = read.firstReplaced;
        d.text = std::move(bytes);
    } else {
        const ByteUtf8Forms& forms = readForms(workingEncoding);
        io::ResizeLarge(d.text, SingleByteDocTextSize(bytes.data(), body, forms));
        bool cr = false;
        SingleByteToDocText(bytes.data(), body, forms, d.text.data(), &cr);
        d.hasCR = d.hasCR || cr;
    }
    if (first != std::string::npos)
        d.firstReplacedLine = charset::CountLineFeeds(std::string_view(d.text).substr(0, first));
    return d;
}

bool IsUndeclaredUtf8(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    bool multibyte = false;
    return IsWellFormedUtf8(bytes, &multibyte) && multibyte;
}

std::optional<TCharsetKind> KindFromWorkingEncoding(int index)
{
    if (index < ckUtf8 || index > ckUnknown) return std::nullopt;
    return static_cast<TCharsetKind>(index);
}

} // namespace codec
