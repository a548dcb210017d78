#include "platform/synedit/SynSearch.h"

#include "platform/synedit/SynMemo.h"
#include "platform/win/CodePage.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <optional>

namespace synedit {
namespace {

struct ByteTables {
    std::array<unsigned char, 256> lower{};
    std::array<bool, 256> word{};
    ByteTables()
    {
        for (int b = 0; b < 256; ++b) {
            const QChar ch(win::cp1250ToUnicode(static_cast<unsigned char>(b)));
            word[b] = b == '_' || ch.isLetterOrNumber();
            const win::AnsiFit fit = win::unicodeToCp1250(ch.toLower().unicode());
            lower[b] = fit.kind == win::AnsiFit::Exact ? fit.byte : static_cast<unsigned char>(b);
        }
    }
};

const ByteTables& tables()
{
    static const ByteTables t;
    return t;
}

unsigned char fold(char c) { return tables().lower[static_cast<unsigned char>(c)]; }

// A place in the text: a line and a column in its 8-bit text, both from 0.
struct Pt {
    int line = 0;
    int col = 0;
};

Pt caretOf(const TSynMemo& memo)
{
    const int line = std::clamp(memo.CaretY() - 1, 0, memo.Lines().Count() - 1);
    const int len = static_cast<int>(memo.Lines().Get(line).size());
    // A caret beyond the end of its line counts as standing at the end.
    return {line, std::min(memo.CaretX() - 1, len)};
}

Pt ptOf(const TSynMemo& memo, long position)
{
    int line = 0, index = 0;
    memo.lineIndexFromPosition(static_cast<int>(position), &line, &index);
    return {line, index};
}

Pt lastPt(const TSynMemo& memo)
{
    const int last = memo.Lines().Count() - 1;
    return {last, static_cast<int>(memo.Lines().Get(last).size())};
}

void selectMatch(TSynMemo& memo, Pt at, int length, bool caretAtStart)
{
    if (caretAtStart)
        memo.setSelection(at.line, at.col + length, at.line, at.col);
    else
        memo.setSelection(at.line, at.col, at.line, at.col + length);
}

class Searcher {
public:
    Searcher(const TSynMemo& memo, const TSynEditSearch& engine) : memo_(memo), engine_(engine) {}

    std::optional<Pt> forward(Pt from, Pt to) const
    {
        for (int line = from.line; line <= to.line; ++line) {
            const std::string text = memo_.Lines().Get(line);
            const std::size_t c0 = line == from.line ? static_cast<std::size_t>(from.col) : 0;
            const std::size_t c1 = line == to.line ? std::min<std::size_t>(to.col, text.size()) : text.size();
            const std::size_t at = engine_.FindFirst(text, c0, c1);
            if (at != std::string::npos) return Pt{line, static_cast<int>(at)};
        }
        return std::nullopt;
    }

    std::optional<Pt> backward(Pt from, Pt to) const
    {
        for (int line = to.line; line >= from.line; --line) {
            const std::string text = memo_.Lines().Get(line);
            const std::size_t c0 = line == from.line ? static_cast<std::size_t>(from.col) : 0;
            const std::size_t c1 = line == to.line ? std::min<std::size_t>(to.col, text.size()) : text.size();
            const std::size_t at = engine_.FindLast(text, c0, c1);
            if (at != std::string::npos) return Pt{line, static_cast<int>(at)};
        }
        return std::nullopt;
    }

private:
    const TSynMemo& memo_;
    const TSynEditSearch& engine_;
};

// The end of a scope, kept as its distance from the end of the text so that
// it stays in place while text before it is replaced.
class EndMark {
public:
    EndMark(const TSynMemo& memo, Pt end) : memo_(memo)
    {
        linesAfter_ = memo.Lines().Count() - 1 - end.line;
        colsAfter_ = static_cast<int>(memo.Lines().Get(end.line).size()) - end.col;
    }
    Pt get() const
    {
        const int line = memo_.Lines().Count() - 1 - linesAfter_;
        return {line, static_cast<int>(memo_.Lines().Get(line).size()) - colsAfter_};
    }

private:
    const TSynMemo& memo_;
    int linesAfter_ = 0;
    int colsAfter_ = 0;
};

}  // namespace

bool IsWordChar(unsigned char c) { return tables().word[c]; }

TSynEditSearch::TSynEditSearch(std::string_view pattern, bool matchCase, bool wholeWord)
    : pattern_(pattern), matchCase_(matchCase), wholeWord_(wholeWord)
{
    if (!matchCase_)
        for (char& c : pattern_) c = static_cast<char>(fold(c));
}

bool TSynEditSearch::IsMatchAt(std::string_view line, std::size_t at) const
{
    const std::size_t n = pattern_.size();
    if (matchCase_) {
        if (line.compare(at, n, pattern_) != 0) return false;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (fold(line[at + i]) != static_cast<unsigned char>(pattern_[i])) return false;
    }
    if (!wholeWord_) return true;
    const bool before = at > 0 && IsWordChar(static_cast<unsigned char>(line[at - 1]));
    const bool after = at + n < line.size() && IsWordChar(static_cast<unsigned char>(line[at + n]));
    return !before && !after;
}

std::size_t TSynEditSearch::FindFirst(std::string_view line, std::size_t from, std::size_t to) const
{
    const std::size_t n = pattern_.size();
    to = std::min(to, line.size());
    if (n == 0 || from > to || to - from < n) return std::string::npos;
    for (std::size_t at = from; at + n <= to; ++at)
        if (IsMatchAt(line, at)) return at;
    return std::string::npos;
}

std::size_t TSynEditSearch::FindLast(std::string_view line, std::size_t from, std::size_t to) const
{
    const std::size_t n = pattern_.size();
    to = std::min(to, line.size());
    if (n == 0 || from > to || to - from < n) return std::string::npos;
    for (std::size_t at = to - n + 1; at-- > from;)
        if (IsMatchAt(line, at)) return at;
    return std::string::npos;
}

int SearchReplace(TSynMemo& memo, std::string_view search, std::string_view replace, TSynSearchOptions options)
{
    // A line holds no line break, so a search text with one never matches.
    if (search.empty() || search.find_first_of("\r\n") != std::string_view::npos) return 0;
    if (memo.Lines().Count() == 0) return 0;

    const bool backwards = options & ssoBackwards;
    const bool replacing = options & ssoReplace;
    const bool all = replacing && (options & ssoReplaceAll);
    const long selStart = memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selEnd = memo.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const bool selectedOnly = (options & ssoSelectedOnly) && selStart != selEnd;

    Pt from{0, 0};
    Pt to = lastPt(memo);
    if (selectedOnly) {
        // The selection is the scope, wherever the caret stands in it.
        from = ptOf(memo, selStart);
        to = ptOf(memo, selEnd);
    } else if (!(options & ssoEntireScope)) {
        (backwards ? to : from) = caretOf(memo);
    }

    const TSynEditSearch engine(search, options & ssoMatchCase, options & ssoWholeWord);
    const Searcher searcher(memo, engine);
    const int length = static_cast<int>(engine.PatternLength());

    if (!replacing) {
        const auto found = backwards ? searcher.backward(from, to) : searcher.forward(from, to);
        if (!found) return 0;
        selectMatch(memo, *found, length, backwards);
        return 1;
    }

    int count = 0;
    const EndMark end(memo, to);
    memo.beginUndoAction();
    Pt pos = backwards ? to : from;
    for (;;) {
        const auto found = backwards ? searcher.backward(from, pos) : searcher.forward(pos, end.get());
        if (!found) break;
        ++count;
        selectMatch(memo, *found, length, backwards);
        memo.SetSelText(replace);
        if (backwards) {
            // The next match must end before this one; the caret waits at its start.
            pos = *found;
            memo.SetCaretXY(pos.col + 1, pos.line + 1);
        } else {
            // The search goes on after the replaced text, never inside it.
            memo.getCursorPosition(&pos.line, &pos.col);
        }
        if (!all) break;
    }
    memo.endUndoAction();
    return count;
}

std::string WordAtCursor(TSynMemo& memo)
{
    const int x = memo.CaretX(), y = memo.CaretY();
    std::string word;
    if (memo.Lines().Count() > 0) {
        const std::string line = memo.Lines().Get(std::clamp(y - 1, 0, memo.Lines().Count() - 1));
        const std::size_t col = static_cast<std::size_t>(x - 1);
        if (col <= line.size()) {
            std::size_t l = col, r = col;
            while (l > 0 && IsWordChar(static_cast<unsigned char>(line[l - 1]))) --l;
            while (r < line.size() && IsWordChar(static_cast<unsigned char>(line[r]))) ++r;
            word = line.substr(l, r - l);
        }
    }
    memo.SetCaretXY(x, y);
    return word;
}

}  // namespace synedit
