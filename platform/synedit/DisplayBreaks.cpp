/*
 * Inserts and removes the CR display breaks. WithDisplayBreaks walks the LF-separated lines and,
 * for each line over kLongLine bytes, asks ui::DisplayCut for cut points near every kRowBytes.
 * AppendWithoutBreaks strips every CR back out. HasLongLine lets callers skip the rewriting when
 * no line is long.
 */
#include "platform/synedit/DisplayBreaks.h"

#include "platform/ui/DisplayRows.h"

#include <cstring>

namespace synedit
{
namespace
{

// How far before the row length a cut may go to fall after a separator.
constexpr std::size_t kCutWindow = 200;
constexpr std::string_view kCutAfter = ">;,} ";

// Calls f(start, end) for every line of `text`.
template <class F> void forEachLine(std::string_view text, F f)
{
    // Empty text gives one call (0, 0), and a trailing LF gives a final empty line. `end` is the
    // LF's index, not included.
    std::size_t from = 0;
    for (;;) {
        const void* lf =
            from < text.size() ? std::memchr(text.data() + from, '\n', text.size() - from) : nullptr;
        const std::size_t end =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        f(from, end);
        if (!lf) return;
        from = end + 1;
    }
}

} // namespace

bool HasLongLine(std::string_view text)
{
    // Text no longer than kLongLine cannot hold a longer line.
    if (text.size() <= kLongLine) return false;
    bool found = false;
    forEachLine(text, [&](std::size_t start, std::size_t end) { found = found || end - start > kLongLine; });
    return found;
}

std::string WithDisplayBreaks(std::string_view text)
{
    std::string out;
    // One extra byte per row leaves room for the breaks.
    out.reserve(text.size() + text.size() / kRowBytes + 1);
    forEachLine(text, [&](std::size_t start, std::size_t end) {
        std::size_t at = start;
        if (end - start > kLongLine) {
            // The view starts at the text's start so DisplayCut's offsets are text positions.
            // Ending it at `end` keeps a cut from reaching past the line.
            const std::string_view line = text.substr(0, end);
            // The last row keeps between half a row and one and a half.
            while (end - at > kRowBytes + kRowBytes / 2) {
                const std::size_t cut = ui::DisplayCut(line, at + kRowBytes, kCutWindow, kCutAfter);
                // A cut that does not move forward, or that reaches the line's end, stops cutting
                // and keeps the rest as one row; this also ends the loop.
                if (cut <= at || cut >= end) break;
                out.append(text.data() + at, cut - at);
                out.push_back(kDisplayBreak);
                at = cut;
            }
        }
        out.append(text.data() + at, end - at);
        // An LF is written only between lines, so text without a trailing LF gets none.
        if (end < text.size()) out.push_back('\n');
    });
    return out;
}

void AppendWithoutBreaks(std::string_view text, std::string& out)
{
    std::size_t from = 0;
    while (from < text.size()) {
        const void* cr = std::memchr(text.data() + from, kDisplayBreak, text.size() - from);
        const std::size_t end =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : text.size();
        out.append(text.data() + from, end - from);
        // With no CR left, `from` passes the end and the loop stops; adjacent CRs add nothing
        // between them.
        from = end + 1;
    }
}

} // namespace synedit
