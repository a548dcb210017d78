#pragma once
// The editor control's plain-text search and replace, and the word at the
// caret. Search and replacement texts are UTF-8, as typed; the search runs over
// the control's own text (UTF-8, LF breaks) without converting or copying it.
// A match never spans a line break.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace synedit
{

class TSynMemo;

// The 8-bit option set of a search.
enum TSynSearchOption : std::uint8_t {
    ssoMatchCase = 1,     // letter case must match
    ssoWholeWord = 2,     // the match is a whole word
    ssoBackwards = 4,     // towards the start of the text
    ssoEntireScope = 8,   // from the start of the scope (its end when backwards), not from the caret
    ssoSelectedOnly = 16, // only within the selection (ignored when nothing is selected)
    ssoReplace = 32,      // replace the match
    ssoReplaceAll = 64,   // replace every match of the scope
    ssoPrompt = 128,      // ask before each replacement (nobody is asked: no handler)
};
using TSynSearchOptions = std::uint8_t;

// Letters of any script with their combining marks, decimal digits and the
// underscore.
bool IsWordChar(char32_t c);

// Whether the UTF-8 character that ends at `at` (before) or starts at `at`
// (after) is a word character; false at either end of the text.
bool IsWordBefore(std::string_view text, std::size_t at);
bool IsWordAfter(std::string_view text, std::size_t at);

// The plain-text matcher over the control's UTF-8 text. Without matchCase two
// characters match when their simple case foldings are equal (ą and Ą, ж and
// Ж, σ, ς and Σ); whole words are told by IsWordChar of the neighbouring
// characters. A pattern that is not well-formed UTF-8 cannot stand in the
// document and matches nothing.
class TSynEditSearch
{
  public:
    TSynEditSearch(std::string_view pattern, bool matchCase, bool wholeWord);
    bool Empty() const { return chars_.empty() && exact_.empty(); }
    bool WholeWord() const { return wholeWord_; }
    // Where the text at `at` matches the pattern (without the whole-word
    // test): the end of the match, or npos.
    std::size_t MatchEnd(std::string_view text, std::size_t at) const;
    // The first match that starts at or after `from` and ends at or before
    // `to`; npos when there is none. `end` receives the match's end.
    std::size_t FindFirst(std::string_view text, std::size_t from, std::size_t to, std::size_t& end) const;
    // The last match that starts at or after `from` (and at or before
    // `maxStart`) and ends at or before `to`.
    std::size_t FindLast(std::string_view text, std::size_t from, std::size_t to, std::size_t& end,
                         std::size_t maxStart = std::string_view::npos) const;

  private:
    struct Form {
        std::uint8_t length = 0;
        char bytes[4] = {};
    };
    // Every UTF-8 spelling of one pattern character (its other letter cases:
    // no character has more than four that fold alike).
    struct Char {
        std::array<Form, 4> forms{};
        std::uint8_t count = 0;
    };
    // The last byte of one spelling of the first character, `offset` bytes
    // after the match's start: the byte a search looks for first.
    struct Anchor {
        char byte = 0;
        std::uint8_t offset = 0;
    };
    bool WholeAt(std::string_view text, std::size_t at, std::size_t end) const;
    // A whole match starting at `at` and ending by `to`; its end in `end`.
    bool MatchesAt(std::string_view text, std::size_t at, std::size_t to, std::size_t& end) const;
    // The nearest start in [lo, hi] (from lo upwards, or from hi downwards)
    // where anchor i stands; npos when there is none.
    std::size_t Seek(std::string_view text, int i, std::size_t lo, std::size_t hi, bool up) const;
    std::vector<Char> chars_; // empty when every character has one spelling
    std::string exact_;       // the pattern, for a search by its bytes alone
    std::array<Anchor, 4> anchors_{};
    int anchorCount_ = 0;
    std::size_t minLength_ = 0;
    bool wholeWord_;
    bool never_ = false; // the pattern is not well-formed UTF-8
};

// Searches the memo and replaces what it found. Without ssoReplace the first
// match is selected (the caret at its end, or at its start when searching
// backwards) and 1 is returned. With ssoReplace the first match is replaced
// (1), with ssoReplaceAll every match of the scope (their number), each
// replaced text skipped by the search that follows, and all of it one edit
// and one undo step. 0 when nothing matched or the search text is empty.
// The replacement goes in as given, CR LF and CR in it as line breaks.
int SearchReplace(TSynMemo& memo, std::string_view search, std::string_view replace,
                  TSynSearchOptions options);

// The word around the caret (UTF-8, as it stands): selected, taken, then the
// selection collapsed at the caret, so any selection the user had is gone and
// the caret stays where it was. Empty when the caret touches no word.
std::string WordAtCursor(TSynMemo& memo);

} // namespace synedit
