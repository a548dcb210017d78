// The editor control's search and replace and its word at the caret, driven
// on a memo without any dialog.
#include "platform/synedit/SynMemo.h"
#include "platform/synedit/SynSearch.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace synedit;
using Lines = std::vector<std::string>;
using SB = QsciScintillaBase;

namespace
{

// Fixture around one TSynMemo: load() fills it from UTF-8 lines and places the caret, text() reads
// the buffer back split into lines, and where() formats the selection and caret, so each test
// compares plain strings.
class SynSearchTest : public ::testing::Test
{
  protected:
    // The document as loaded from UTF-8 lines (each line's text as it stands).
    void load(const Lines& lines, int caretX = 1, int caretY = 1)
    {
        // Lines are joined with "\n" only, no trailing break; {"a", "b"} becomes "a\nb", and
        // text() below splits that back into the same two lines.
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "\n" : "") + lines[i];
        // The third argument is true unless the list is empty, so an empty list is loaded with
        // false.
        memo.Lines().AssignLoadedText(text, TLineBreak::LF, !lines.empty());
        // The caret is placed only after the text is in, because the coordinates refer to the new
        // lines; caretX and caretY count from 1, so the default puts it at the very start.
        memo.SetCaretXY(caretX, caretY);
    }
    // The document's lines in UTF-8, byte for byte.
    Lines text() const
    {
        Lines lines;
        const std::string_view all = memo.BufferText();
        // Splitting on '\n' only: a final LF yields a trailing empty line, and an empty buffer
        // yields one empty line, so the result lines up with what load() was given.
        for (std::size_t from = 0;;) {
            const std::size_t lf = all.find('\n', from);
            // When no LF is left, lf is npos and substr(from, npos) takes the rest of the buffer.
            lines.emplace_back(all.substr(from, lf == std::string_view::npos ? lf : lf - from));
            if (lf == std::string_view::npos) return lines;
            from = lf + 1;
        }
    }
    // The selection as "line:col-line:col" (from 1) and the caret after a bar.
    std::string where() const
    {
        int l1, c1, l2, c2;
        // getSelection reports 0-based lines and columns, hence the +1 below; a negative first
        // line means there is no selection.
        memo.getSelection(&l1, &c1, &l2, &c2);
        std::string s = l1 < 0 ? std::string("none")
                               : std::to_string(l1 + 1) + ":" + std::to_string(c1 + 1) + "-" +
                                     std::to_string(l2 + 1) + ":" + std::to_string(c2 + 1);
        // The caret comes from CaretY/CaretX, which already count from 1, and is printed line
        // first, then column.
        return s + "|" + std::to_string(memo.CaretY()) + ":" + std::to_string(memo.CaretX());
    }
    TSynMemo memo;
};

// lodz and LODZ differ only in letter case, which the folding cases rely on; zab ends in a
// two-byte letter, which the whole-word cases test as part of a word.
const std::string lodz = "łódź";
const std::string LODZ = "ŁÓDŹ";
const std::string zab = "ząb";

// In the first case the caret at column 3 stands inside the first "alfa", so the search finds the
// one at 0-based 10..14, printed "1:11-1:15", and puts the caret at its end. Backwards from column
// 12, the second "alfa" is rejected because it does not end by the caret, so the first one is
// found and the caret goes to its start.
TEST_F(SynSearchTest, FindSelectsTheMatchWithTheCaretOnTheFarSideOfTheSearch)
{
    // Each case holds the lines, the caret, the search text and options, the expected count, and
    // the expected where() string.
    struct Case {
        const char* name;
        Lines text;
        int caretX, caretY;
        std::string search;
        TSynSearchOptions options;
        int result;
        std::string where;
    } cases[] = {
        {"forward from the caret", {"alfa beta alfa", "alfa"}, 3, 1, "alfa", 0, 1, "1:11-1:15|1:15"},
        {"forward goes on to the next lines", {"alfa", "", "x alfa"}, 2, 1, "alfa", 0, 1, "3:3-3:7|3:7"},
        {"backwards from the caret",
         {"alfa beta alfa", "alfa"},
         12,
         1,
         "alfa",
         ssoBackwards,
         1,
         "1:1-1:5|1:1"},
        {"backwards goes up to earlier lines",
         {"alfa", "beta"},
         3,
         2,
         "alfa",
         ssoBackwards,
         1,
         "1:1-1:5|1:1"},
        {"entire scope starts at the start",
         {"alfa beta alfa"},
         12,
         1,
         "alfa",
         ssoEntireScope,
         1,
         "1:1-1:5|1:5"},
        {"entire scope backwards starts at the end",
         {"alfa beta alfa", "x"},
         1,
         1,
         "alfa",
         ssoEntireScope | ssoBackwards,
         1,
         "1:11-1:15|1:11"},
        {"a caret beyond the line end stands at its end",
         {"alfa", "alfa"},
         9,
         1,
         "alfa",
         0,
         1,
         "2:1-2:5|2:5"},
        {"letter case ignored", {"x ALFA"}, 1, 1, "alfa", 0, 1, "1:3-1:7|1:7"},
        {"letter case ignored for Polish letters", {"w " + LODZ}, 1, 1, lodz, 0, 1, "1:3-1:7|1:7"},
        {"letter case must match", {"ALFA alfa"}, 1, 1, "alfa", ssoMatchCase, 1, "1:6-1:10|1:10"},
        {"whole word skips a word's part", {"alfabet alfa,"}, 1, 1, "alfa", ssoWholeWord, 1, "1:9-1:13|1:13"},
        {"a Polish letter is part of a word", {zab + " z"}, 1, 1, "z", ssoWholeWord, 1, "1:5-1:6|1:6"},
        {"the underscore and digits are part of a word",
         {"a_b a1 a"},
         1,
         1,
         "a",
         ssoWholeWord,
         1,
         "1:8-1:9|1:9"},
        {"not found from the caret", {"alfa beta"}, 2, 1, "alfa", 0, 0, "none|1:2"},
        {"letters of three UTF-8 bytes", {"x „a” „A”"}, 1, 1, "„A”", ssoMatchCase, 1, "1:7-1:10|1:10"},
        {"letters of four UTF-8 bytes count as one column each",
         {"😀x 😀y 😀x"},
         3,
         1,
         "😀x",
         0,
         1,
         "1:7-1:9|1:9"},
        {"backwards over letters of four bytes", {"😀 a 😀 b"}, 8, 1, "😀", ssoBackwards, 1, "1:5-1:6|1:5"},
        {"a letter CP-1250 lacks is no question mark", {"http://host/a?x=1"}, 1, 1, "ж", 0, 0, "none|1:1"},
        {"nor is a Greek one", {"a?b ?"}, 1, 1, "α", ssoEntireScope, 0, "none|1:1"},
        {"a letter with a macron is no plain letter", {"a b ā"}, 1, 1, "ā", 0, 1, "1:5-1:6|1:6"},
        {"Cyrillic in either case", {"w moskwie, w МОСКВЕ"}, 1, 1, "москве", 0, 1, "1:14-1:20|1:20"},
        {"a whole Cyrillic word", {"жуки жук"}, 1, 1, "жук", ssoWholeWord, 1, "1:6-1:9|1:9"},
        {"a whole Greek word", {"αβ βα β"}, 1, 1, "β", ssoWholeWord, 1, "1:7-1:8|1:8"},
        {"a combining mark belongs to its letter's word",
         {"e\u0301 e"},
         1,
         1,
         "e",
         ssoWholeWord,
         1,
         "1:4-1:5|1:5"},
        {"an emoji is no word character", {"ab😀a😀"}, 1, 1, "a", ssoWholeWord, 1, "1:4-1:5|1:5"},
        {"digits of other scripts are word characters",
         {"a٣ 中文 a"},
         1,
         1,
         "a",
         ssoWholeWord,
         1,
         "1:7-1:8|1:8"},
        {"a search text no well-formed text holds finds nothing",
         {"a? a\uFFFD a\xED"},
         1,
         1,
         "a\xED\xA0\x80",
         0,
         0,
         "none|1:1"},
        {"whole word next to a Polish letter",
         {lodz + "x " + zab + "x x"},
         1,
         1,
         "x",
         ssoWholeWord,
         1,
         "1:12-1:13|1:13"},
        {"empty search text", {"alfa"}, 1, 1, "", 0, 0, "none|1:1"},
        {"a line break never matches", {"a", "b"}, 1, 1, "a\r\nb", 0, 0, "none|1:1"},
        {"selected only without a selection searches everything",
         {"alfa", "alfa"},
         1,
         2,
         "alfa",
         ssoSelectedOnly,
         1,
         "2:1-2:5|2:5"},
    };
    // Every case reloads, so no selection or caret is carried over from the one before.
    for (const Case& c : cases) {
        load(c.text, c.caretX, c.caretY);
        // The replace text is empty and the options carry no replace bit, so each call is a pure
        // find.
        EXPECT_EQ(SearchReplace(memo, c.search, "", c.options), c.result) << c.name;
        // For "not found" the expected caret equals the loaded one, so a failed find must leave
        // the caret where it was.
        EXPECT_EQ(where(), c.where) << c.name;
        // text() must equal the loaded lines even when the search text holds a line break or bytes
        // that are not valid UTF-8.
        EXPECT_EQ(text(), c.text) << c.name << ": a find changes no text";
    }
}

TEST_F(SynSearchTest, SelectedOnlyLimitsTheSearchToTheSelectionWhateverTheOrigin)
{
    // Byte offsets: "[" is at 5, the inner "alfa" spans 6..10, and "]" is at 15.
    load({"alfa [alfa beta] alfa"});
    // The selection covers 0-based columns 5..16, while a match lies both before and after it, so
    // a hit outside the selection would show up in where().
    memo.setSelection(0, 5, 0, 16); // "[alfa beta]", caret at its end
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly), 1);
    // Forward, the caret ends at the match's end, 1:11.
    EXPECT_EQ(where(), "1:7-1:11|1:11");

    memo.setSelection(0, 5, 0, 16);
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly | ssoBackwards), 1);
    // The same match found backwards leaves the caret at its start, 1:7.
    EXPECT_EQ(where(), "1:7-1:11|1:7");

    // Columns 10..16 hold no "alfa", so the result is 0 even though the line has three.
    memo.setSelection(0, 10, 0, 16); // " beta]"
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly), 0);
}

TEST_F(SynSearchTest, RepeatedFindsWalkThroughTheMatchesWithoutOverlap)
{
    load({"aaaaa"});
    std::vector<std::string> seen;
    // The loop ends only because a find from the last caret eventually returns something other
    // than 1; a search that wrapped around would never stop.
    while (SearchReplace(memo, "aa", "", 0) == 1)
        seen.push_back(where());
    // "aaaaa" gives two matches, not four: after 0..2 the next search starts at the caret, 1:3,
    // finds 2..4, and from 1:5 a single "a" is left.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1-1:3|1:3", "1:3-1:5|1:5"}));

    seen.clear();
    // Column 6 is past the last of the five letters, so the backward walk starts at the line's
    // end.
    memo.SetCaretXY(6, 1);
    while (SearchReplace(memo, "aa", "", ssoBackwards) == 1)
        seen.push_back(where());
    // The mirror image: 3..5 first, then the caret at 1:4 allows only 1..3, and from 1:2 nothing
    // fits.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:4-1:6|1:4", "1:2-1:4|1:2"}));
}

TEST_F(SynSearchTest, ReplaceHandlesOneMatchOrAllAndCountsThem)
{
    struct Case {
        const char* name;
        Lines text;
        int caretX, caretY;
        std::string search, replace;
        TSynSearchOptions options;
        int result;
        Lines after;
    } cases[] = {
        {"one, from the caret", {"a-a-a"}, 2, 1, "a", "bb", ssoReplace, 1, {"a-bb-a"}},
        {"one, backwards", {"a-a-a"}, 4, 1, "a", "bb", ssoReplace | ssoBackwards, 1, {"a-bb-a"}},
        {"all from the caret on",
         {"a-a", "a a"},
         2,
         1,
         "a",
         "x",
         ssoReplace | ssoReplaceAll,
         3,
         {"a-x", "x x"}},
        {"all in the entire text",
         {"a-a", "a a"},
         2,
         1,
         "a",
         "x",
         ssoReplace | ssoReplaceAll | ssoEntireScope,
         4,
         {"x-x", "x x"}},
        {"all backwards up to the caret",
         {"a-a", "a a"},
         2,
         2,
         "a",
         "x",
         ssoReplace | ssoReplaceAll | ssoBackwards,
         3,
         {"x-x", "x a"}},
        {"a replacement holding the search text is not searched again",
         {"a a"},
         1,
         1,
         "a",
         "aa",
         ssoReplace | ssoReplaceAll,
         2,
         {"aa aa"}},
        {"an empty replacement deletes", {"abcabc"}, 1, 1, "b", "", ssoReplace | ssoReplaceAll, 2, {"acac"}},
        {"whole words and case",
         {"Alfa alfa alfabet"},
         1,
         1,
         "alfa",
         lodz,
         ssoReplace | ssoReplaceAll | ssoWholeWord | ssoMatchCase,
         1,
         {"Alfa " + lodz + " alfabet"}},
        {"the prompt bit asks nothing",
         {"a a"},
         1,
         1,
         "a",
         "b",
         ssoReplace | ssoReplaceAll | ssoPrompt,
         2,
         {"b b"}},
        {"nothing to replace", {"abc"}, 1, 1, "x", "y", ssoReplace | ssoReplaceAll, 0, {"abc"}},
        {"Polish letters in any case",
         {LODZ + " " + lodz, "x" + lodz},
         1,
         1,
         lodz,
         "L",
         ssoReplace | ssoReplaceAll,
         3,
         {"L L", "xL"}},
        {"a whole word next to a replaced one sees the replacement",
         {"-- -"},
         1,
         1,
         "-",
         "a",
         ssoReplace | ssoReplaceAll | ssoWholeWord,
         2,
         {"a- a"}},
        {"the same backwards",
         {"- --"},
         5,
         1,
         "-",
         "a",
         ssoReplace | ssoReplaceAll | ssoWholeWord | ssoBackwards,
         2,
         {"a -a"}},
        {"a dash between letters is no whole word",
         {"a-b -"},
         1,
         1,
         "-",
         "",
         ssoReplace | ssoReplaceAll | ssoWholeWord,
         1,
         {"a-b "}},
        {"empty search text", {"abc"}, 1, 1, "", "y", ssoReplace | ssoReplaceAll, 0, {"abc"}},
        {"a letter CP-1250 lacks replaces no question mark",
         {"http://host/a?x=1", "?"},
         1,
         1,
         "ж",
         "X",
         ssoReplace | ssoReplaceAll | ssoEntireScope,
         0,
         {"http://host/a?x=1", "?"}},
        {"a letter with a macron replaces no plain letter",
         {"a ā Ā a"},
         1,
         1,
         "ā",
         "X",
         ssoReplace | ssoReplaceAll,
         2,
         {"a X X a"}},
        {"every character outside the matches kept",
         {"∆ a − ≤ Σ 🔎\uFE0E a\u200B ✓", "\u0085\u2028a\uFEFF"},
         1,
         1,
         "a",
         "ж😀",
         ssoReplace | ssoReplaceAll,
         3,
         {"∆ ж😀 − ≤ Σ 🔎\uFE0E ж😀\u200B ✓", "\u0085\u2028ж😀\uFEFF"}},
        {"emoji for emoji", {"a😀b😀"}, 1, 1, "😀", "🙂", ssoReplace | ssoReplaceAll, 2, {"a🙂b🙂"}},
        {"Greek in any case, one replaced", {"ΣΟΦΙΑ σοφια"}, 1, 1, "σοφια", "x", ssoReplace, 1, {"x σοφια"}},
        {"whole Cyrillic words only",
         {"кот котик Кот"},
         1,
         1,
         "кот",
         "пёс",
         ssoReplace | ssoReplaceAll | ssoWholeWord,
         2,
         {"пёс котик пёс"}},
    };
    // Each case reloads its own lines, and the count returned must equal the number of
    // replacements made.
    for (const Case& c : cases) {
        load(c.text, c.caretX, c.caretY);
        EXPECT_EQ(SearchReplace(memo, c.search, c.replace, c.options), c.result) << c.name;
        EXPECT_EQ(text(), c.after) << c.name;
    }
}

TEST_F(SynSearchTest, ReplaceLeavesTheCaretWhereTheNextReplaceGoesOn)
{
    // "a-a-a" with the caret at 1:1 replaces the first "a".
    load({"a-a-a"});
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace), 1);
    // After a replace there is no selection, and the caret stands after "xyz" at 1:4, so the next
    // call starts past the inserted text.
    EXPECT_EQ(where(), "none|1:4");
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace), 1);
    EXPECT_EQ(text(), (Lines{"xyz-xyz-a"}));

    load({"a-a-a"}, 6, 1);
    // From column 6, backwards, the last "a" becomes "xyz" and the caret goes to its start, 1:5,
    // where the next backward replace continues.
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace | ssoBackwards), 1);
    EXPECT_EQ(where(), "none|1:5");
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace | ssoBackwards), 1);
    EXPECT_EQ(text(), (Lines{"a-xyz-xyz"}));
}

TEST_F(SynSearchTest, ReplaceAllInTheSelectionFollowsItsEndAsTheTextGrowsOrShrinks)
{
    // The replacements grow, delete, and add a line break, so the end of the selection moves by a
    // different amount each time.
    for (const std::string& replace : {std::string("aaa"), std::string(""), std::string("x\r\ny")}) {
        load({"a [a a", "a] a"});
        // From 0-based (0,2) to (1,2) covers "[a a\na]", which holds exactly three "a".
        memo.setSelection(0, 2, 1, 2); // from "[" to "]"
        EXPECT_EQ(SearchReplace(memo, "a", replace, ssoReplace | ssoReplaceAll | ssoSelectedOnly), 3)
            << replace;
        // The whole text is read with memo.text(), and only the parts outside the selection are
        // checked.
        const std::string all = memo.text().toStdString();
        EXPECT_EQ(all.substr(0, 2), "a ") << replace;
        // The last three characters "] a" must survive, so the unselected "a" after "]" was not
        // replaced, whatever the length change.
        EXPECT_EQ(all.substr(all.size() - 3), "] a") << replace;
    }
}

TEST_F(SynSearchTest, ReplaceAllIsOneUndoStep)
{
    load({"a a", "a"});
    // Three "a" across two lines, replaced in one call.
    EXPECT_EQ(SearchReplace(memo, "a", "b", ssoReplace | ssoReplaceAll | ssoEntireScope), 3);
    EXPECT_TRUE(memo.Modified());
    // A single Undo must bring back both lines, so the whole replace-all counts as one undo step.
    memo.Undo();
    EXPECT_EQ(text(), (Lines{"a a", "a"}));
}

TEST_F(SynSearchTest, ReplaceAllOverManyLinesIsOneStepEitherWay)
{
    // Shorter, as long, longer, with a line break, empty.
    for (const std::string r : {"był", "jest", "znacznie dłuższy tekst", "dwa\nwiersze", ""}) {
        Lines lines;
        std::string after;
        int n = 0;
        // 500 lines: multiples of 7 (72 of them, 0 to 497) are "nic", and the other 428 hold
        // "jest" and "Jest", both matched because case is ignored.
        for (int i = 0; i < 500; ++i) {
            const std::string number = " " + std::to_string(i) + " ";
            lines.push_back(i % 7 ? "jest" + number + "Jest" : "nic");
            // The caret stands inside the first "jest" of the second line.
            const std::string first = i == 1 ? "jest" : r;
            after += (i ? "\n" : "") + (i % 7 ? first + number + r : "nic");
            // So n = 428 * 2 - 1 = 855 for every r.
            n += i % 7 ? (i == 1 ? 1 : 2) : 0;
        }
        // Caret 3,2 is column 3 of the second line, inside "jest 1 Jest".
        load(lines, 3, 2);
        EXPECT_EQ(SearchReplace(memo, "jest", r, ssoReplace | ssoReplaceAll), n) << r;
        EXPECT_TRUE(memo.BufferText() == after) << r;
        EXPECT_EQ(memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETCURRENTPOS)),
                  static_cast<long>(after.size()))
            << r << ": the caret after the last replacement";
        EXPECT_TRUE(memo.Modified());
        memo.Undo();
        // After one Undo all 500 lines must be back, including for the replacements that added or
        // removed line breaks.
        EXPECT_EQ(text(), lines) << r;
        memo.Redo();
        EXPECT_TRUE(memo.BufferText() == after) << r;
    }
}

// "at a word's start" takes the word to the right, "just after a word's end" the one to the left,
// and two blanks give an empty string.
TEST_F(SynSearchTest, WordAtCursorTakesTheWordAndDropsTheSelection)
{
    struct Case {
        const char* name;
        std::string line;
        int caretX;
        std::string word;
    } cases[] = {
        {"inside a word", "alfa beta", 7, "beta"},
        {"at a word's start", "alfa beta", 6, "beta"},
        {"just after a word's end", "alfa  beta", 5, "alfa"},
        {"between two blanks", "alfa  beta", 6, ""},
        {"a Polish word", "w " + lodz + "!", 4, lodz},
        {"a Cyrillic word", "x жук!", 5, "жук"},
        {"a Greek word at the caret's left", "σοφία.", 6, "σοφία"},
        {"a word between emoji", "😀abc😀", 3, "abc"},
        {"a letter with its combining mark", "naı\u0308ve", 3, "naı\u0308ve"},
        {"next to a zero-width space", "ab\u200Bcd", 2, "ab"},
        {"beyond the line end", "alfa", 8, ""},
        {"an empty line", "", 1, ""},
    };
    for (const Case& c : cases) {
        load({"first", c.line});
        // The bound compares a column with the line's byte count, and only "beyond the line end"
        // (7 > 4) fails it, so that case places the caret with SetCaretXY.
        if (c.caretX - 1 <= static_cast<int>(c.line.size()))
            memo.setSelection(0, 0, 1, c.caretX - 1); // a selection the user had, caret at its end
        else
            memo.SetCaretXY(c.caretX, 2); // in the blank space after the line
        // Every case must first reach the intended column, or the word checks below would test
        // another position.
        ASSERT_EQ(memo.CaretX(), c.caretX) << c.name;
        const int x = memo.CaretX();
        // WordAtCursor must return the word and keep the caret column, but leave no selection
        // behind.
        EXPECT_EQ(WordAtCursor(memo), c.word) << c.name;
        EXPECT_EQ(memo.CaretX(), x) << c.name;
        EXPECT_EQ(memo.CaretY(), 2) << c.name;
        EXPECT_FALSE(memo.hasSelectedText()) << c.name;
    }
}

// Letters of any script, digits of any script, combining marks and the underscore count as word
// characters. Punctuation, spaces, symbols, the zero-width space, emoji, superscripts and values
// past 0x10FFFF do not.
TEST(SynSearchWords, WordCharactersAreLettersDigitsAndTheUnderscore)
{
    // a Z 5 _ ą Ł ź Ś; Greek, Cyrillic, CJK, Arabic-Indic three, a combining
    // acute, a Devanagari vowel sign, a letter beyond the first plane
    for (char32_t c : {U'a', U'Z', U'5', U'_', U'ą', U'Ł', U'ź', U'Ś', U'ω', U'Ж', U'中', U'\u0663',
                       U'\u0301', U'\u093F', U'\U00010428'})
        EXPECT_TRUE(IsWordChar(c)) << std::hex << int(c);
    // blank, dash, <, dot, tab, no-break space, en dash, a control; − ∆ ≤,
    // zero-width space, emoji, superscript two, beyond the last code point
    for (char32_t c : {U' ', U'-', U'<', U'.', U'\t', U'\u00A0', U'\u2013', U'\u0081', U'−', U'∆', U'≤',
                       U'\u200B', U'\U0001F600', U'²', char32_t(0x110000)})
        EXPECT_FALSE(IsWordChar(c)) << std::hex << int(c);
}

// A case matches only when FindFirst finds the pattern at 0 and end reaches the text's size, and
// FindLast also finds it at 0.
TEST(SynSearchFolding, LettersMatchByTheirSimpleCaseFolding)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"ąćęłńóśźż", "ĄĆĘŁŃÓŚŹŻ", true},
        {"ZAŻÓŁĆ", "zażółć", true},
        {"ж", "Ж", true},
        {"αβγ", "ΑΒΓ", true},
        {"σ", "ς", true}, // final sigma
        {"Σ", "ς", true},
        {"k", "\u212A", true},              // Kelvin sign
        {"s", "ſ", true},                   // long s
        {"µ", "Μ", true},                   // micro sign, Greek capital mu
        {"ß", "ẞ", true},                   // one letter each way
        {"ǆ", "ǅ", true},                   // title case
        {"\U00010428", "\U00010400", true}, // a letter beyond the first plane
        {"😀", "😀", true},
        {"straße", "STRASSE", false}, // no full folding
        {"ā", "a", false},
        {"a", "ā", false},
        {"ā", "Ā", true},
        {"i", "İ", false},
        {"é", "e\u0301", false}, // no normalisation
        {"ł", "l", false},
        {"?", "ж", false},
    };
    for (const Case& c : cases) {
        std::size_t end = 0;
        const std::string_view text = c.text;
        // Passing false as the second argument ignores case; the exact searcher below passes true.
        const TSynEditSearch folding(c.pattern, false, false);
        const std::size_t at = folding.FindFirst(text, 0, text.size(), end);
        // end must reach the text's size, so "straße" against "STRASSE" fails even though the
        // prefix "stra" folds alike.
        EXPECT_EQ(at == 0 && end == text.size(), c.matches) << c.pattern << " in " << c.text;
        EXPECT_EQ(folding.FindLast(text, 0, text.size(), end) == 0, c.matches)
            << c.pattern << " in " << c.text;
        const TSynEditSearch exact(c.pattern, true, false);
        // With case kept, a match at 0 is expected exactly when the two strings are equal byte for
        // byte.
        EXPECT_EQ(exact.FindFirst(text, 0, text.size(), end) == 0, std::string_view(c.pattern) == text)
            << c.pattern << " in " << c.text << " with letter case";
    }
}

} // namespace

namespace
{

// Every match, by the plain definition: the code points at a place folded one
// by one equal the pattern's; starts in [from, to - length], ends by `to`.
std::vector<std::size_t> naiveMatches(const std::vector<std::string>& chars, const std::vector<int>& text,
                                      const std::vector<int>& pattern, std::size_t from, std::size_t to)
{
    // Reference matcher: every character is compared through its folded code point, so it needs no
    // knowledge of byte lengths.
    std::vector<std::size_t> found;
    // offset[i] is the byte offset of character i; for text {"k", "K"} it is {0, 1, 2}.
    std::vector<std::size_t> offset{0};
    for (int c : text)
        offset.push_back(offset.back() + chars[c].size());
    const auto fold = [&](int c) {
        // Each spelling in chars is one code point, so only the first UCS-4 value is folded.
        return QChar::toCaseFolded(QString::fromStdString(chars[c]).toUcs4()[0]);
    };
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        // A candidate counts only if it starts at or after from and ends by to, both in bytes.
        if (offset[i] < from || offset[i + pattern.size()] > to) continue;
        bool same = true;
        for (std::size_t k = 0; k < pattern.size() && same; ++k)
            same = fold(text[i + k]) == fold(pattern[k]);
        // Offsets are pushed in rising order, so front() is the first match and back() the last.
        if (same) found.push_back(offset[i]);
    }
    return found;
}

} // namespace

TEST(SynSearchFolding, FirstAndLastMatchAgreeWithAPlainComparisonOfFoldedCharacters)
{
    // Letters with up to four spellings of different lengths, and others.
    const std::vector<std::string> chars = {"k", "K",      "\u212A", "s",      "S",      "ſ",
                                            "σ", "ς",      "Σ",      "ż",      "Ż",      "a",
                                            "😀", "\u0398", "\u03B8", "\u03D1", "\u03F4", " "};
    // Fixed seed, so every run checks the same 400 rounds.
    std::uint32_t seed = 12345;
    const auto rnd = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        // The LCG's low bits are weak, so bits from 8 up are used before taking the remainder.
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 400; ++round) {
        // Text of 0 to 23 characters, pattern of 1 to 3, both drawn from chars.
        std::vector<int> text(rnd(24)), pattern(1 + rnd(3));
        for (int& c : text)
            c = static_cast<int>(rnd(static_cast<std::uint32_t>(chars.size())));
        for (int& c : pattern)
            c = static_cast<int>(rnd(static_cast<std::uint32_t>(chars.size())));
        std::string t, p;
        for (int c : text)
            t += chars[c];
        for (int c : pattern)
            p += chars[c];
        const TSynEditSearch search(p, false, false);
        // Scopes on character boundaries, the whole text among them.
        std::vector<std::size_t> bounds{0};
        for (int c : text)
            bounds.push_back(bounds.back() + chars[c].size());
        const std::size_t from = bounds[rnd(static_cast<std::uint32_t>(bounds.size()))];
        // Odd rounds search up to the end of the text; even rounds take a random bound, raised to
        // from so the scope is never reversed.
        const std::size_t to =
            round % 2 ? t.size() : std::max(from, bounds[rnd(static_cast<std::uint32_t>(bounds.size()))]);
        const std::vector<std::size_t> all = naiveMatches(chars, text, pattern, from, to);
        std::size_t end = 0;
        // No match must give npos, as std::string::npos; otherwise the first start the reference
        // matcher found.
        EXPECT_EQ(search.FindFirst(t, from, to, end), all.empty() ? std::string::npos : all.front())
            << p << " in " << t << " from " << from << " to " << to;
        // FindLast must return the last start within the same scope; end is passed in but not
        // checked here.
        EXPECT_EQ(search.FindLast(t, from, to, end), all.empty() ? std::string::npos : all.back())
            << p << " in " << t << " from " << from << " to " << to;
    }
}
