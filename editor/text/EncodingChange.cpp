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

// The <meta> element of a line that declares a known encoding, if any.
std::optional<charset::Declaration> metaOf(std::string_view line)
{
    auto d = charset::FindDeclaration(line);
    if (!d || d->kind != charset::Declaration::MetaElement) return std::nullopt;
    return d;
}

// The name an XML declaration's encoding value takes for each encoding.
const char* xmlName(TCharsetKind kind)
{
    switch (kind) {
    case ckUtf8:
        return "UTF-8";
    case ckIso88592:
        return "ISO-8859-2";
    case ckCp1250:
        return "windows-1250";
    case ckUnknown:
        break;
    }
    return "";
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
        // A <meta> a script writes, or one in a comment, is not the page's.
        if (const auto d = metaOf(text.substr(start, end - start));
            d && charset::StandsInMarkup(text, start + d->begin))
            return line;
        if (end == text.size()) break;
        at = charset::FindCharsetWord(text, end);
    }
    return std::nullopt;
}

std::optional<int> FindMetaDeclarationLine(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return FindMetaDeclarationLine(std::string_view(text));
}

std::optional<int> FindDeclarationToRewrite(std::string_view text)
{
    if (const auto line = FindMetaDeclarationLine(text)) return line;
    // No line mentions "charset": an XML declaration on the first line.
    if (charset::FindCharsetWord(text, 0) != std::string_view::npos) return std::nullopt;
    if (charset::FindXmlEncoding(text.substr(0, text.find('\n')))) return 0;
    return std::nullopt;
}

std::string RewriteDeclaration(std::string_view line, TCharsetKind kind)
{
    if (const auto d = metaOf(line)) {
        std::string out(line.substr(0, d->begin));
        out += MetaLine(kind);
        out += line.substr(d->end);
        return out;
    }
    // An XML declaration: its encoding value only.
    if (const auto x = charset::FindXmlEncoding(line); x && kind != ckUnknown) {
        std::string out(line.substr(0, x->begin));
        out += xmlName(kind);
        out += line.substr(x->end);
        return out;
    }
    return std::string(line);
}

int TargetIndex(const std::vector<std::string>& items, const std::string& text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace encodingchange
