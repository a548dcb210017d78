#include "platform/synedit/SynSearch.h"

#include "platform/synedit/Cp1250Text.h"
#include "platform/synedit/SynMemo.h"
#include "platform/win/CodePage.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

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

unsigned char fold(unsigned char c) { return tables().lower[c]; }

inline bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// A stretch of the document seen in place: text[i] is the document's byte at
// base + i. It reaches a few bytes past the scope on both sides, so that the
// characters next to the scope are seen by the whole-word test.
struct View {
    std::string_view text;
    long base = 0;
};

long textLength(const TSynMemo& memo)
{
    return memo.HasDisplayBreaks() ? static_cast<long>(memo.BufferText().size())
                                   : memo.SendScintilla(SB::SCI_GETLENGTH);
}

// Positions are those of BufferText(): a word that a display break cuts is
// found whole.
View viewOf(const TSynMemo& memo, long from, long to)
{
    const long length = textLength(memo);
    const long a = std::max(0L, from - 4), b = std::min(length, to + 4);
    if (b <= a) return {{}, a};
    if (memo.HasDisplayBreaks())
        return {memo.BufferText().substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)), a};
    const auto* p = reinterpret_cast<const char*>(memo.SendScintilla(SB::SCI_GETRANGEPOINTER, a, b - a));
    return {{p, static_cast<std::size_t>(b - a)}, a};
}

} // namespace

bool IsWordChar(unsigned char c) { return tables().word[c]; }

bool IsWordBefore(std::string_view text, std::size_t at)
{
    if (at == 0) return false;
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && continuation(text[start]))
        --start;
    std::size_t length = 0;
    const int c = cp1250OfUtf8Char(text.substr(start, at - start), length);
    return c >= 0 && IsWordChar(static_cast<unsigned char>(c));
}

bool IsWordAfter(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return false;
    std::size_t length = 0;
    const int c = cp1250OfUtf8Char(text.substr(at), length);
    return c >= 0 && IsWordChar(static_cast<unsigned char>(c));
}

TSynEditSearch::TSynEditSearch(std::string_view pattern, bool matchCase, bool wholeWord)
    : matchCase_(matchCase), wholeWord_(wholeWord)
{
    appendCp1250AsUtf8(pattern, exact_);
    for (unsigned char c : pattern) {
        Char ch;
        auto add = [&](unsigned char b) {
            std::string utf8;
            appendCp1250AsUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1), utf8);
            Form& f = ch.forms[ch.count++];
            f.length = static_cast<std::uint8_t>(utf8.size());
            std::memcpy(f.bytes, utf8.data(), utf8.size());
        };
        add(c);
        if (!matchCase_)
            for (int b = 0; b < 256 && ch.count < ch.forms.size(); ++b)
                if (b != c && fold(static_cast<unsigned char>(b)) == fold(c))
                    add(static_cast<unsigned char>(b));
        std::uint8_t shortest = 3;
        for (std::uint8_t i = 0; i < ch.count; ++i)
            shortest = std::min(shortest, ch.forms[i].length);
        minLength_ += shortest;
        chars_.push_back(ch);
    }
    if (!chars_.empty())
        for (std::uint8_t i = 0; i < chars_[0].count; ++i)
            firstByte_[static_cast<unsigned char>(chars_[0].forms[i].bytes[0])] = true;
}

std::size_t TSynEditSearch::MatchEnd(std::string_view text, std::size_t at) const
{
    std::size_t p = at;
    for (const Char& ch : chars_) {
        bool matched = false;
        for (std::uint8_t i = 0; i < ch.count && !matched; ++i) {
            const Form& f = ch.forms[i];
            if (p + f.length <= text.size() && std::memcmp(text.data() + p, f.bytes, f.length) == 0) {
                p += f.length;
                matched = true;
            }
        }
        if (!matched) return std::string_view::npos;
    }
    return p;
}

bool TSynEditSearch::WholeAt(std::string_view text, std::size_t at, std::size_t end) const
{
    return !wholeWord_ || (!IsWordBefore(text, at) && !IsWordAfter(text, end));
}

bool TSynEditSearch::MatchesAt(std::string_view text, std::size_t at, std::size_t to, std::size_t& end) const
{
    if (!firstByte_[static_cast<unsigned char>(text[at])]) return false;
    const std::size_t e = MatchEnd(text, at);
    if (e == std::string_view::npos || e > to || !WholeAt(text, at, e)) return false;
    end = e;
    return true;
}

std::size_t TSynEditSearch::FindFirst(std::string_view text, std::size_t from, std::size_t to,
                                      std::size_t& end) const
{
    to = std::min(to, text.size());
    if (chars_.empty() || from > to || to - from < minLength_) return std::string_view::npos;
    if (matchCase_) {
        for (std::size_t at = text.find(exact_, from);
             at != std::string_view::npos && at + exact_.size() <= to; at = text.find(exact_, at + 1)) {
            if (WholeAt(text, at, at + exact_.size())) {
                end = at + exact_.size();
                return at;
            }
        }
        return std::string_view::npos;
    }
    const std::size_t last = to - minLength_;
    for (std::size_t at = from; at <= last; ++at) {
        if (MatchesAt(text, at, to, end)) return at;
    }
    return std::string_view::npos;
}

std::size_t TSynEditSearch::FindLast(std::string_view text, std::size_t from, std::size_t to,
                                     std::size_t& end, std::size_t maxStart) const
{
    to = std::min(to, text.size());
    if (chars_.empty() || from > to || to - from < minLength_) return std::string_view::npos;
    for (std::size_t at = std::min(to - minLength_, maxStart) + 1; at-- > from;) {
        if (MatchesAt(text, at, to, end)) return at;
    }
    return std::string_view::npos;
}

namespace
{

// Every match of the scope replaced, as one edit. The search goes on after
// each replaced text (before it, backwards) and never inside it; where a match
// touches the previous one, the whole-word test sees the replacement that now
// stands next to it, as a search over the already replaced text would.
int replaceAll(TSynMemo& memo, std::string_view search, TSynSearchOptions options, const View& view,
               std::size_t from, std::size_t to, std::string_view replacement)
{
    const bool backwards = options & ssoBackwards;
    const bool whole = options & ssoWholeWord;
    const TSynEditSearch plain(search, options & ssoMatchCase, false);
    const std::string_view text = view.text;
    const bool replWordFirst = IsWordAfter(replacement, 0);
    const bool replWordLast = IsWordBefore(replacement, replacement.size());
    constexpr std::size_t npos = std::string_view::npos;
    struct Match {
        std::size_t start, end;
    };
    std::vector<Match> matches;
    // Whether the character that now stands next to the last replacement (before
    // it going forwards, after it going backwards) is a word character.
    bool neighbourIsWord = false;
    std::size_t pos = backwards ? to : from;
    for (;;) {
        std::size_t at = npos, end = 0;
        bool before = false, after = false;
        if (!backwards) {
            for (std::size_t a = pos;; ++a) {
                at = plain.FindFirst(text, a, to, end);
                if (at == npos || !whole) break;
                const bool touching = !matches.empty() && at == matches.back().end;
                before = touching ? neighbourIsWord : IsWordBefore(text, at);
                after = IsWordAfter(text, end);
                if (!before && !after) break;
                a = at;
            }
        } else {
            for (std::size_t maxStart = npos;;) {
                at = plain.FindLast(text, from, pos, end, maxStart);
                if (at == npos || !whole) break;
                const bool touching = !matches.empty() && end == matches.back().start;
                after = touching ? neighbourIsWord : IsWordAfter(text, end);
                before = IsWordBefore(text, at);
                if (!before && !after) break;
                if (at == 0) {
                    at = npos;
                    break;
                }
                maxStart = at - 1;
            }
        }
        if (at == npos) break;
        matches.push_back({at, end});
        if (!backwards) {
            neighbourIsWord = replacement.empty() ? before : replWordLast;
            pos = end;
        } else {
            neighbourIsWord = replacement.empty() ? after : replWordFirst;
            pos = at;
        }
    }
    if (matches.empty()) return 0;
    if (backwards) std::reverse(matches.begin(), matches.end());
    const std::size_t first = matches.front().start, last = matches.back().end;
    std::string out;
    out.reserve(last - first + matches.size() * replacement.size());
    std::size_t copied = first;
    for (const Match& m : matches) {
        out.append(text.substr(copied, m.start - copied));
        out.append(replacement);
        copied = m.end;
    }
    const long start = view.base + static_cast<long>(first);
    const long caret = backwards ? start : start + static_cast<long>(out.size());
    memo.ReplaceBufferRange(start, view.base + static_cast<long>(last), out, caret);
    return static_cast<int>(matches.size());
}

} // namespace

int SearchReplace(TSynMemo& memo, std::string_view search, std::string_view replace,
                  TSynSearchOptions options)
{
    // A line holds no line break, so a search text with one never matches.
    if (search.empty() || search.find_first_of("\r\n") != std::string_view::npos) return 0;
    if (memo.Lines().Count() == 0) return 0;

    const bool backwards = options & ssoBackwards;
    const bool replacing = options & ssoReplace;
    const bool all = replacing && (options & ssoReplaceAll);
    const long selStart = memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETSELECTIONSTART));
    const long selEnd = memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETSELECTIONEND));
    const bool selectedOnly = (options & ssoSelectedOnly) && selStart != selEnd;

    long from = 0, to = textLength(memo);
    if (selectedOnly) {
        // The selection is the scope, wherever the caret stands in it.
        from = selStart;
        to = selEnd;
    } else if (!(options & ssoEntireScope)) {
        // A caret beyond the end of its line counts as standing at the end.
        (backwards ? to : from) = memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETCURRENTPOS));
    }

    const TSynEditSearch engine(search, options & ssoMatchCase, options & ssoWholeWord);
    const View view = viewOf(memo, from, to);
    const std::size_t f = static_cast<std::size_t>(from - view.base),
                      t = static_cast<std::size_t>(to - view.base);

    std::string replacement;
    if (replacing) appendCp1250AsDocText(replace, replacement);
    if (all) return replaceAll(memo, search, options, view, f, t, replacement);

    std::size_t end = 0;
    const std::size_t at =
        backwards ? engine.FindLast(view.text, f, t, end) : engine.FindFirst(view.text, f, t, end);
    if (at == std::string_view::npos) return 0;
    const long start = view.base + static_cast<long>(at), stop = view.base + static_cast<long>(end);
    if (!replacing) {
        const long first = memo.ControlPosOf(start, true), last = memo.ControlPosOf(stop);
        if (backwards)
            memo.SendScintilla(SB::SCI_SETSEL, last, first);
        else
            memo.SendScintilla(SB::SCI_SETSEL, first, last);
        return 1;
    }
    // The caret waits where the next replace goes on: after the new text, or
    // at its start when going backwards.
    const long caret = backwards ? start : start + static_cast<long>(replacement.size());
    memo.ReplaceBufferRange(start, stop, replacement, caret);
    return 1;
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
            while (l > 0 && IsWordChar(static_cast<unsigned char>(line[l - 1])))
                --l;
            while (r < line.size() && IsWordChar(static_cast<unsigned char>(line[r])))
                ++r;
            word = line.substr(l, r - l);
        }
    }
    memo.SetCaretXY(x, y);
    return word;
}

} // namespace synedit
