#include "TagCommands.h"

#include <algorithm>

namespace tags
{
namespace
{

// Characters of UTF-8 text as the selection counts them: every byte but the
// continuation bytes, so a CR LF counts two.
int characters(const std::string& utf8)
{
    return static_cast<int>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

void wrapSelection(synedit::TSynMemo& memo, const std::string& open, const std::string& close)
{
    // Positions count every line break as two characters, as the selected
    // text does with its CR LF breaks, so p + length(open) lands on the old
    // text again even when `open` or the selection spans lines.
    const int p = memo.SelStart();
    const std::string selected = memo.SelText();
    const int n = characters(selected);
    memo.SetSelText(open + selected + close);
    if (n > 0) {
        memo.SetSelStart(p + characters(open));
        memo.SetSelLength(n);
    } else {
        // `close` is one line, so moving back by its length stays in the line.
        memo.SetSelStart(memo.SelStart() - characters(close));
    }
}

} // namespace tags
