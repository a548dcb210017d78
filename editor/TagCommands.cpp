#include "TagCommands.h"

namespace tags
{

void wrapSelection(synedit::TSynMemo& memo, const std::string& open, const std::string& close)
{
    // Positions count every line break as two characters, as the selected
    // text does with its CR LF breaks, so p + length(open) lands on the old
    // text again even when `open` or the selection spans lines.
    const int p = memo.SelStart();
    const std::string selected = memo.SelText();
    const int n = static_cast<int>(selected.size());
    memo.SetSelText(open + selected + close);
    if (n > 0) {
        memo.SetSelStart(p + static_cast<int>(open.size()));
        memo.SetSelLength(n);
    } else {
        // `close` is one line, so moving back by its length stays in the line.
        memo.SetSelStart(memo.SelStart() - static_cast<int>(close.size()));
    }
}

} // namespace tags
