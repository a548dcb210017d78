#include "DocumentCodec.h"

#include "Unicode.h"

#include <algorithm>
#include <cstring>

namespace codec {
namespace {

// Converts one line by the kind's row into `o` (room for 3 * size bytes for
// UTF-8, size bytes otherwise) and adds CR LF; returns the end.
char* encodeLine(std::string_view line, TCharsetKind kind, char* o)
{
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
    return o;
}

std::size_t lineBound(std::string_view line, TCharsetKind kind) { return line.size() * (kind == ckUtf8 ? 3 : 1) + 2; }

template <class Line>
std::string encode(const std::vector<Line>& lines, TCharsetKind kind)
{
    std::size_t bound = 0;
    for (const auto& l : lines) bound += lineBound(l, kind);
    std::string out;
    out.resize(bound);
    char* o = out.data();
    for (const auto& l : lines) o = encodeLine(l, kind, o);
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

template <class Line>
void write(const std::vector<Line>& lines, TCharsetKind kind, const ByteSink& sink)
{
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
            if (bound > kChunk) {  // a line longer than a chunk goes alone
                std::string big(bound, '\0');
                char* end = encodeLine(line, kind, big.data());
                sink(std::string_view(big.data(), static_cast<std::size_t>(end - big.data())));
                continue;
            }
        }
        o = encodeLine(line, kind, o);
    }
    if (o != begin) sink(std::string_view(begin, static_cast<std::size_t>(o - begin)));
}

}  // namespace

DecodedText DecodeLines(std::vector<std::string> raw, int workingEncoding)
{
    DecodedText text;
    if (workingEncoding == ckUtf8) {
        // Each line is decoded into one scratch buffer (the road never makes a
        // line longer) and copied back over itself: no allocation per line.
        std::size_t longest = 0;
        for (const auto& l : raw) longest = std::max(longest, l.size());
        std::string scratch(longest, '\0');
        char* const buffer = scratch.data();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            std::string& line = raw[i];
            const std::size_t before = text.replaced;
            const std::size_t n = static_cast<std::size_t>(Utf8ToAnsi(line, buffer, &text.replaced) - buffer);
            if (n) std::memcpy(line.data(), buffer, n);
            line.resize(n);
            if (text.replaced != before && text.firstReplacedLine < 0) text.firstReplacedLine = static_cast<int>(i);
        }
    } else if (workingEncoding == ckIso88592 || workingEncoding == ckCp1250) {
        // IsoToCp1250Replace gives what IsoToCp1250 gives; both map in place.
        for (std::string& line : raw) charset::IsoToCp1250(line.data(), line.size(), line.data());
    }
    text.lines = std::move(raw);
    return text;
}

std::optional<TCharsetKind> KindFromWorkingEncoding(int index)
{
    if (index < ckUtf8 || index > ckUnknown) return std::nullopt;
    return static_cast<TCharsetKind>(index);
}

std::string EncodeDocument(const std::vector<std::string>& lines, TCharsetKind kind) { return encode(lines, kind); }
std::string EncodeDocument(const std::vector<std::string_view>& lines, TCharsetKind kind) { return encode(lines, kind); }

void WriteDocument(const std::vector<std::string>& lines, TCharsetKind kind, const ByteSink& sink)
{
    write(lines, kind, sink);
}
void WriteDocument(const std::vector<std::string_view>& lines, TCharsetKind kind, const ByteSink& sink)
{
    write(lines, kind, sink);
}

}  // namespace codec
