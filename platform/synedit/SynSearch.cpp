#include "platform/synedit/SynSearch.h"

#include "platform/synedit/SynMemo.h"

#include <QChar>

#include <algorithm>
#include <cstring>
#include <utility>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

constexpr char32_t kIllFormed = 0xFFFFFFFF;

inline bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The code point that starts at text[at] and its length in bytes; a byte that
// starts no well-formed character is kIllFormed, one byte long.
char32_t decodeAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(at);
    length = 1;
    if (b < 0x80) return b;
    std::size_t n;
    char32_t c, min;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, c = b & 0x07, min = 0x10000;
    } else {
        return kIllFormed;
    }
    if (at + n > text.size()) return kIllFormed;
    for (std::size_t i = 1; i < n; ++i) {
        if (!continuation(text[at + i])) return kIllFormed;
        c = c << 6 | (byte(at + i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kIllFormed;
    length = n;
    return c;
}

// The code point that ends at text[at] and its length (kIllFormed, one byte
// long, when the bytes before `at` end no well-formed character).
char32_t decodeBefore(std::string_view text, std::size_t at, std::size_t& length)
{
    std::size_t start = at - 1;
    while (start > 0 && at - start < 4 && continuation(text[start]))
        --start;
    const char32_t c = decodeAt(text, start, length);
    if (start + length == at) return c;
    length = 1;
    return kIllFormed;
}

std::size_t encode(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Every code point whose simple case folding differs from itself, sorted by
// that folding: the other letter cases of a folded character, found by one
// look-up.
const std::vector<std::pair<char32_t, char32_t>>& unfolded()
{
    static const std::vector<std::pair<char32_t, char32_t>> table = [] {
        std::vector<std::pair<char32_t, char32_t>> t;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c == 0xD800) c = 0xE000;
            const char32_t f = QChar::toCaseFolded(c);
            if (f != c) t.emplace_back(f, c);
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

struct AsciiWords {
    std::array<bool, 128> word{};
    AsciiWords()
    {
        for (int c = 0; c < 128; ++c)
            word[c] = c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    }
};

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

// Typed text as the document holds it: CR LF and CR become LF.
std::string docTextOf(std::string_view typed)
{
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\r') {
            out += typed[i];
            continue;
        }
        out += '\n';
        if (i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
    }
    return out;
}

} // namespace

bool IsWordChar(char32_t c)
{
    static const AsciiWords ascii;
    if (c < 0x80) return ascii.word[c];
    if (c > 0x10FFFF) return false;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
        return true;
    default:
        return false;
    }
}

bool IsWordBefore(std::string_view text, std::size_t at)
{
    std::size_t length = 0;
    return at > 0 && at <= text.size() && IsWordChar(decodeBefore(text, at, length));
}

bool IsWordAfter(std::string_view text, std::size_t at)
{
    if (at >= text.size()) return false;
    std::size_t length = 0;
    return IsWordChar(decodeAt(text, at, length));
}

TSynEditSearch::TSynEditSearch(std::string_view pattern, bool matchCase, bool wholeWord)
    : exact_(pattern), wholeWord_(wholeWord)
{
    std::vector<Char> chars;
    bool folds = false;
    for (std::size_t at = 0, length = 0; at < pattern.size(); at += length) {
        const char32_t c = decodeAt(pattern, at, length);
        if (c == kIllFormed) {
            never_ = true;
            return;
        }
        if (matchCase) continue;
        Char ch;
        const auto add = [&ch](char32_t v) {
            Form& f = ch.forms[ch.count++];
            f.length = static_cast<std::uint8_t>(encode(v, f.bytes));
        };
        add(c);
        const char32_t folded = QChar::toCaseFolded(c);
        if (folded != c) add(folded);
        const auto& table = unfolded();
        for (auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(folded, char32_t(0)));
             it != table.end() && it->first == folded && ch.count < ch.forms.size(); ++it)
            if (it->second != c) add(it->second);
        folds = folds || ch.count > 1;
        std::uint8_t shortest = 4;
        for (std::uint8_t i = 0; i < ch.count; ++i)
            shortest = std::min(shortest, ch.forms[i].length);
        minLength_ += shortest;
        chars.push_back(ch);
    }
    // A pattern with no cased letter is searched for by its bytes.
    if (!folds) {
        minLength_ = exact_.size();
        return;
    }
    chars_ = std::move(chars);
    // A character's last byte tells more letters apart than its first (all of
    // Cyrillic starts with D0 or D1), so the search looks for that.
    for (std::uint8_t i = 0; i < chars_[0].count; ++i) {
        const Form& f = chars_[0].forms[i];
        anchors_[anchorCount_++] = {f.bytes[f.length - 1], static_cast<std::uint8_t>(f.length - 1)};
    }
}

std::size_t TSynEditSearch::MatchEnd(std::string_view text, std::size_t at) const
{
    if (never_ || exact_.empty()) return std::string_view::npos;
    if (chars_.empty())
        return text.substr(at).starts_with(exact_) ? at + exact_.size() : std::string_view::npos;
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
    const std::size_t e = MatchEnd(text, at);
    if (e == std::string_view::npos || e > to || !WholeAt(text, at, e)) return false;
    end = e;
    return true;
}

std::size_t TSynEditSearch::FindFirst(std::string_view text, std::size_t from, std::size_t to,
                                      std::size_t& end) const
{
    constexpr std::size_t npos = std::string_view::npos;
    to = std::min(to, text.size());
    if (never_ || exact_.empty() || from > to || to - from < minLength_) return npos;
    if (chars_.empty()) {
        for (std::size_t at = text.find(exact_, from); at != npos && at + exact_.size() <= to;
             at = text.find(exact_, at + 1)) {
            if (WholeAt(text, at, at + exact_.size())) {
                end = at + exact_.size();
                return at;
            }
        }
        return npos;
    }
    // Each anchor's next place; the nearest one is tried first.
    const std::size_t last = to - minLength_;
    std::array<std::size_t, 4> next{};
    for (int i = 0; i < anchorCount_; ++i)
        next[i] = Seek(text, i, from, last, true);
    for (;;) {
        int nearest = 0;
        for (int i = 1; i < anchorCount_; ++i)
            if (next[i] < next[nearest]) nearest = i;
        const std::size_t at = next[nearest];
        if (at == npos) return npos;
        if (MatchesAt(text, at, to, end)) return at;
        next[nearest] = at == last ? npos : Seek(text, nearest, at + 1, last, true);
    }
}

std::size_t TSynEditSearch::Seek(std::string_view text, int i, std::size_t lo, std::size_t hi, bool up) const
{
    constexpr std::size_t npos = std::string_view::npos;
    const Anchor& a = anchors_[i];
    // The anchor must stand inside the text.
    if (lo > hi || lo + a.offset >= text.size()) return npos;
    hi = std::min(hi, text.size() - 1 - a.offset);
    const char* from = text.data() + lo + a.offset;
    const std::size_t n = hi - lo + 1;
    const void* p = up ? std::memchr(from, a.byte, n) : memrchr(from, a.byte, n);
    return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) - a.offset : npos;
}

std::size_t TSynEditSearch::FindLast(std::string_view text, std::size_t from, std::size_t to,
                                     std::size_t& end, std::size_t maxStart) const
{
    constexpr std::size_t npos = std::string_view::npos;
    to = std::min(to, text.size());
    if (never_ || exact_.empty() || from > to || to - from < minLength_) return npos;
    const std::size_t first = std::min(to - minLength_, maxStart);
    if (chars_.empty()) {
        for (std::size_t at = text.rfind(exact_, first); at != npos && at >= from;
             at = at == 0 ? npos : text.rfind(exact_, at - 1)) {
            if (WholeAt(text, at, at + exact_.size())) {
                end = at + exact_.size();
                return at;
            }
        }
        return npos;
    }
    if (first < from) return npos;
    std::array<std::size_t, 4> next{};
    for (int i = 0; i < anchorCount_; ++i)
        next[i] = Seek(text, i, from, first, false);
    for (;;) {
        int nearest = -1;
        for (int i = 0; i < anchorCount_; ++i)
            if (next[i] != npos && (nearest < 0 || next[i] > next[nearest])) nearest = i;
        if (nearest < 0) return npos;
        const std::size_t at = next[nearest];
        if (MatchesAt(text, at, to, end)) return at;
        next[nearest] = at == from ? npos : Seek(text, nearest, from, at - 1, false);
    }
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
    std::vector<std::pair<long, long>> ranges;
    ranges.reserve(matches.size());
    long grown = 0;
    for (const Match& m : matches) {
        ranges.emplace_back(view.base + static_cast<long>(m.start), view.base + static_cast<long>(m.end));
        grown += static_cast<long>(replacement.size()) - static_cast<long>(m.end - m.start);
    }
    // The caret after the last replacement, or before the first one backwards.
    const long caret = backwards ? ranges.front().first : ranges.back().second + grown;
    memo.ReplaceBufferRanges(ranges, replacement, caret);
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

    const std::string replacement = replacing ? docTextOf(replace) : std::string();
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
    const long caret = memo.SendScintilla(SB::SCI_GETCURRENTPOS);
    // A caret in the blank space after its line touches no word.
    const bool pastEnd = memo.SendScintilla(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                                            memo.SendScintilla(SB::SCI_GETMAINSELECTION)) > 0;
    if (!pastEnd) {
        // The caret's line (the whole text while display breaks cut it in rows).
        View view;
        if (memo.HasDisplayBreaks()) {
            view = {memo.BufferText(), 0};
        } else {
            const long line = memo.SendScintilla(SB::SCI_LINEFROMPOSITION, caret);
            const long start = memo.SendScintilla(SB::SCI_POSITIONFROMLINE, line),
                       stop = memo.SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
            view = {{reinterpret_cast<const char*>(
                         memo.SendScintilla(SB::SCI_GETRANGEPOINTER, start, stop - start)),
                     static_cast<std::size_t>(stop - start)},
                    start};
        }
        const std::size_t at = static_cast<std::size_t>(memo.BufferPosOf(caret) - view.base);
        std::size_t l = at, r = at, length = 0;
        while (l > 0 && IsWordChar(decodeBefore(view.text, l, length)))
            l -= length;
        while (r < view.text.size() && IsWordChar(decodeAt(view.text, r, length)))
            r += length;
        word.assign(view.text.substr(l, r - l));
    }
    memo.SetCaretXY(x, y);
    return word;
}

} // namespace synedit
