#include "EncodingChange.h"

#include <algorithm>

namespace encodingchange
{

std::string MetaLine(TCharsetKind kind)
{
    switch (kind) {
    case ckUtf8:
        return "<meta http-equiv=content-type content=\"text/html; charset=utf-8\" >";
    case ckIso88592:
        return "<meta http-equiv=content-type content=\"text/html; charset=iso-8859-2\" >";
    case ckCp1250:
        return "<meta http-equiv=content-type content=\"text/html; charset=windows-1250\" >";
    case ckUnknown:
        break;
    }
    return {};
}

namespace
{

bool isMeta(std::string_view line)
{
    const auto d = charset::FindDeclaration(line);
    return d && d->kind == charset::Declaration::MetaElement;
}

} // namespace

std::optional<int> FindMetaDeclarationLine(std::string_view text)
{
    // Only lines that mention "charset" can hold one; the line index is
    // counted only up to each of those.
    int line = 0;
    std::size_t counted = 0;
    for (std::size_t at = charset::FindCharsetWord(text, 0); at != std::string_view::npos;) {
        const std::size_t nl = text.rfind('\n', at);
        const std::size_t start = nl == std::string_view::npos ? 0 : nl + 1;
        const std::size_t stop = text.find('\n', at);
        const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
        line += charset::CountLineFeeds(text.substr(counted, start - counted));
        counted = start;
        if (isMeta(text.substr(start, end - start))) return line;
        if (end == text.size()) break;
        at = charset::FindCharsetWord(text, end);
    }
    return std::nullopt;
}

std::optional<int> FindMetaDeclarationLine(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (isMeta(lines[i])) return static_cast<int>(i);
    return std::nullopt;
}

std::string RewriteDeclaration(std::string_view line, TCharsetKind kind)
{
    const auto d = charset::FindDeclaration(line);
    if (!d || d->kind != charset::Declaration::MetaElement) return std::string(line);
    std::string out(line.substr(0, d->begin));
    out += MetaLine(kind);
    out += line.substr(d->end);
    return out;
}

int TargetIndex(const std::vector<std::string>& items, const std::string& text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace encodingchange
