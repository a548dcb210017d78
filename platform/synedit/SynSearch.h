#pragma once
// The editor control's plain-text search and replace, and the word at the
// caret. Text is the control's 8-bit CP-1250 text; a match never spans a line
// break.
#include <cstdint>
#include <string>
#include <string_view>

namespace synedit {

class TSynMemo;

// The 8-bit option set of a search.
enum TSynSearchOption : std::uint8_t {
    ssoMatchCase = 1,       // letter case must match
    ssoWholeWord = 2,       // the match is a whole word
    ssoBackwards = 4,       // towards the start of the text
    ssoEntireScope = 8,     // from the start of the scope (its end when backwards), not from the caret
    ssoSelectedOnly = 16,   // only within the selection (ignored when nothing is selected)
    ssoReplace = 32,        // replace the match
    ssoReplaceAll = 64,     // replace every match of the scope
    ssoPrompt = 128,        // ask before each replacement (nobody is asked: no handler)
};
using TSynSearchOptions = std::uint8_t;

// Letters (the Polish ones included), digits and the underscore.
bool IsWordChar(unsigned char c);

// The plain-text matcher over one line.
class TSynEditSearch {
public:
    TSynEditSearch(std::string_view pattern, bool matchCase, bool wholeWord);
    std::size_t PatternLength() const { return pattern_.size(); }
    // The first match that starts at or after `from` and ends at or before
    // `to`; npos when there is none.
    std::size_t FindFirst(std::string_view line, std::size_t from, std::size_t to) const;
    // The last match that starts at or after `from` and ends at or before `to`.
    std::size_t FindLast(std::string_view line, std::size_t from, std::size_t to) const;

private:
    bool IsMatchAt(std::string_view line, std::size_t at) const;
    std::string pattern_;
    bool matchCase_;
    bool wholeWord_;
};

// Searches the memo and replaces what it found. Without ssoReplace the first
// match is selected (the caret at its end, or at its start when searching
// backwards) and 1 is returned. With ssoReplace the first match is replaced
// (1), with ssoReplaceAll every match of the scope (their number), each
// replaced text skipped by the search that follows, and all of it one undo
// step. 0 when nothing matched or the search text is empty.
int SearchReplace(TSynMemo& memo, std::string_view search, std::string_view replace, TSynSearchOptions options);

// The word around the caret: selected, taken, then the selection collapsed at
// the caret, so any selection the user had is gone and the caret stays where
// it was. Empty when the caret touches no word.
std::string WordAtCursor(TSynMemo& memo);

}  // namespace synedit
