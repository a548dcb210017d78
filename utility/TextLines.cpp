#include "TextLines.h"

#include "UTF8TextFileLineBlock.h"
#include "UTF8TextFileScan.h"

#include "platform/io/LargeBuffer.h"

void SplitTextLines(QString text, std::vector<CString>& lines)
{
    lines.clear();
    if (text.isEmpty()) {
        lines.emplace_back();
        return;
    }
    // The string's own buffer, not shared with another, to end lines in.
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* const end = begin + text.size();
    const auto endAt = [end](char16_t* p) { return const_cast<char16_t*>(utf8file::findLineEnd(p, end)); };
    // Past the line end at `at`, CR LF being one.
    const auto past = [end](char16_t* at) {
        return at + (*at == u'\r' && at + 1 < end && at[1] == u'\n' ? 2 : 1);
    };
    std::size_t count = 1;
    for (char16_t* at = endAt(begin); at < end; at = endAt(past(at)))
        ++count;
    lines.reserve(count);
    io::PreferHugePages(lines.data(), count * sizeof(CString));
    lines.resize(count);
    utf8file::LineBlock::Maker maker(text);
    CString* entry = lines.data();
    for (char16_t* from = begin;; ++entry) {
        char16_t* const at = endAt(from);
        char16_t* const next = at < end ? past(at) : end;
        // The line's zero takes the place of the first unit of its line end
        // (of the string's own zero after the last line).
        if (at != from) *entry = maker.line(from, at - from);
        if (at == end) break;
        from = next;
    }
}
