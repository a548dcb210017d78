#pragma once
// Where a very long line is cut when it is shown as several rows. Text
// controls lay out a whole line at a time, so a line of megabytes is shown as
// rows of a bounded length; the cuts are for display only.
#include <cstddef>
#include <string_view>

namespace ui
{

inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A cut of the UTF-8 `text` near `target`: the last place in the `window`
// bytes up to `target` that follows one of `preferAfter` and is followed by
// neither a blank nor a tab; failing that, `target` itself moved forward to
// the start of a character. The result may reach text.size().
inline std::size_t DisplayCut(std::string_view text, std::size_t target, std::size_t window = 0,
                              std::string_view preferAfter = {})
{
    if (target >= text.size()) return text.size();
    if (!preferAfter.empty())
        for (std::size_t p = target; p > 0 && target - p <= window; --p) {
            const char next = text[p];
            if (next != ' ' && next != '\t' && preferAfter.find(text[p - 1]) != std::string_view::npos)
                return p;
        }
    std::size_t cut = target;
    while (cut < text.size() && IsUtf8Continuation(text[cut]))
        ++cut;
    return cut;
}

} // namespace ui
