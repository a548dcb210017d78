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

MetaLinePlace PlaceMetaLine(int lineCount, const std::optional<charset::CharsetLine>& declaration)
{
    if (declaration) return {declaration->index, true};
    return {std::min(3, lineCount), false};
}

MetaLinePlace PlaceMetaLine(const std::vector<std::string>& lines)
{
    return PlaceMetaLine(static_cast<int>(lines.size()), charset::FindCharsetLine(lines));
}

int TargetIndex(const std::vector<std::string>& items, const std::string& text)
{
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

} // namespace encodingchange
