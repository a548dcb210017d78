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

// Converts one line by the kind's row into `o` (room for lineBound bytes);
// returns the end. Characters the row cannot keep are added to `replaced`.
char* convertLine(std::string_view line, TCharsetKind kind, char* o, std::size_t* replaced)
{
    switch (kind) {
    case ckUtf8:
        o = AnsiToUtf8(line, o);
        break;
    case ckIso88592:
        o = charset::Cp1250ToIso(line.data(), line.size(), o, replaced);
        break;
    case ckCp1250:
        charset::IsoToCp1250Replace(line.data(), line.size(), o);
        o += line.size();
        break;
    case ckUnknown:
        if (!line.empty()) std::memcpy(o, line.data(), line.size());
        o += line.size();
        break;
    }
    return o;
}

// The same, followed by CR LF.
char* encodeLine(std::string_view line, TCharsetKind kind, char* o, std::size_t* replaced)
{
    o = convertLine(line, kind, o, replaced);
    *o++ = '\r';
    *o++ = '\n';
    return o;
}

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
        const std::size_t at = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                                  : text.size();
        put(text.substr(from, at - from));
        if (lf) put("\r\n");
        from = at + 1;
    }
    if (hasLines) put("\r\n");
    if (!buffer.empty()) sink(buffer);
}

std::size_t lineBound(std::string_view line, TCharsetKind kind)
{
    return line.size() * (kind == ckUtf8 ? 3 : kind == ckIso88592 ? charset::kIsoFitMax : 1) + 2;
}

// Counts what one line lost into `stats`.
struct LineCounter {
    EncodeStats* stats;
    std::size_t index = 0;
    std::size_t lost = 0;
    std::size_t* target() { return stats ? &lost : nullptr; }
    void next()
    {
        if (stats && lost) {
            if (stats->firstReplacedLine < 0) stats->firstReplacedLine = static_cast<int>(index);
            stats->replaced += lost;
            lost = 0;
        }
        ++index;
    }
};

template <class Line>
std::string encode(const std::vector<Line>& lines, TCharsetKind kind, EncodeStats* stats)
{
    std::size_t bound = 0;
    for (const auto& l : lines)
        bound += lineBound(l, kind);
    std::string out;
    out.resize(bound);
    char* o = out.data();
    LineCounter count{stats};
    for (const auto& l : lines) {
        o = encodeLine(l, kind, o, count.target());
        count.next();
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

template <class Line>
void write(const std::vector<Line>& lines, TCharsetKind kind, const ByteSink& sink, EncodeStats* stats)
{
    LineCounter count{stats};
    constexpr std::size_t kChunk = 64 * 1024;
    std::string buffer(kChunk, '\0');
    char* const begin = buffer.data();
    char* o = begin;
    for (const auto& l : lines) {
        const std::string_view line(l);
        const std::size_t bound = lineBound(line, kind);
        if (bound > kChunk - static_cast<std::size_t>(o - begin)) {
            if (o != begin) sink(std::string_view(begin, static_cast<std::size_t>(o - begin)));
            o = begin;
            if (bound > kChunk) { // a line longer than a chunk goes alone
                std::string big(bound, '\0');
                char* end = encodeLine(line, kind, big.data(), count.target());
                count.next();
                sink(std::string_view(big.data(), static_cast<std::size_t>(end - big.data())));
                continue;
            }
        }
        o = encodeLine(line, kind, o, count.target());
        count.next();
    }
    if (o != begin) sink(std::string_view(begin, static_cast<std::size_t>(o - begin)));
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

DecodedText DecodeLines(std::vector<std::string> raw, int workingEncoding)
{
    DecodedText text;
    if (workingEncoding == ckUtf8) {
        // Each line is decoded into one scratch buffer (the road never makes a
        // line longer) and copied back over itself: no allocation per line.
        std::size_t longest = 0;
        for (const auto& l : raw)
            longest = std::max(longest, l.size());
        std::string scratch(longest, '\0');
        char* const buffer = scratch.data();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            std::string& line = raw[i];
            const std::size_t before = text.replaced;
            // A byte-order mark that opens the file is a mark, not text: it
            // goes without a word. Anywhere else it counts as lost.
            std::string_view from(line);
            if (i == 0 && from.starts_with("\xEF\xBB\xBF")) from.remove_prefix(3);
            const std::size_t n = static_cast<std::size_t>(Utf8ToAnsi(from, buffer, &text.replaced) - buffer);
            if (n) std::memcpy(line.data(), buffer, n);
            line.resize(n);
            if (text.replaced != before && text.firstReplacedLine < 0)
                text.firstReplacedLine = static_cast<int>(i);
        }
    } else if (workingEncoding == ckIso88592) {
        for (std::string& line : raw)
            charset::IsoToCp1250(line.data(), line.size(), line.data());
    } else if (workingEncoding == ckCp1250) {
        for (std::string& line : raw)
            charset::IsoToCp1250Replace(line.data(), line.size(), line.data());
    }
    text.lines = std::move(raw);
    return text;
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

bool IsUndeclaredUtf8(const std::vector<std::string>& raw)
{
    bool any = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string_view line(raw[i]);
        if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        bool multibyte = false;
        if (!IsWellFormedUtf8(line, &multibyte)) return false;
        any = any || multibyte;
    }
    return any;
}

std::optional<TCharsetKind> KindFromWorkingEncoding(int index)
{
    if (index < ckUtf8 || index > ckUnknown) return std::nullopt;
    return static_cast<TCharsetKind>(index);
}

std::string EncodeDocument(const std::vector<std::string>& lines, TCharsetKind kind, EncodeStats* stats)
{
    return encode(lines, kind, stats);
}
std::string EncodeDocument(const std::vector<std::string_view>& lines, TCharsetKind kind, EncodeStats* stats)
{
    return encode(lines, kind, stats);
}

void WriteDocument(const std::vector<std::string>& lines, TCharsetKind kind, const ByteSink& sink,
                   EncodeStats* stats)
{
    write(lines, kind, sink, stats);
}
void WriteDocument(const std::vector<std::string_view>& lines, TCharsetKind kind, const ByteSink& sink,
                   EncodeStats* stats)
{
    write(lines, kind, sink, stats);
}

} // namespace codec
