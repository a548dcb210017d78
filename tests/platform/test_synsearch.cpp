// The editor control's search and replace and its word at the caret, driven
// on a memo without any dialog.
#include "platform/synedit/SynMemo.h"
#include "platform/synedit/SynSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace synedit;
using Lines = std::vector<std::string>;

namespace
{

class SynSearchTest : public ::testing::Test
{
  protected:
    void load(const Lines& lines, int caretX = 1, int caretY = 1)
    {
        memo.Lines().Assign(lines);
        memo.SetCaretXY(caretX, caretY);
    }
    // The selection as "line:col-line:col" (from 1) and the caret after a bar.
    std::string where() const
    {
        int l1, c1, l2, c2;
        memo.getSelection(&l1, &c1, &l2, &c2);
        std::string s = l1 < 0 ? std::string("none")
                               : std::to_string(l1 + 1) + ":" + std::to_string(c1 + 1) + "-" +
                                     std::to_string(l2 + 1) + ":" + std::to_string(c2 + 1);
        return s + "|" + std::to_string(memo.CaretY()) + ":" + std::to_string(memo.CaretX());
    }
    TSynMemo memo;
};

// Polish letters in CP-1250.
const std::string lodz = "\xB3\xF3"
                         "d\x9F"; // łódź
const std::string LODZ = "\xA3\xD3"
                         "D\x8F"; // ŁÓDŹ
const std::string zab = "z\xB9"
                        "b"; // ząb

TEST_F(SynSearchTest, FindSelectsTheMatchWithTheCaretOnTheFarSideOfTheSearch)
{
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
        {"letters of three UTF-8 bytes",
         {"x \x84"
          "a\x94 \x84"
          "A\x94"},
         1,
         1,
         "\x84"
         "A\x94",
         ssoMatchCase,
         1,
         "1:7-1:10|1:10"},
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
    for (const Case& c : cases) {
        load(c.text, c.caretX, c.caretY);
        EXPECT_EQ(SearchReplace(memo, c.search, "", c.options), c.result) << c.name;
        EXPECT_EQ(where(), c.where) << c.name;
        EXPECT_EQ(memo.Lines().ToVector(), c.text) << c.name << ": a find changes no text";
    }
}

TEST_F(SynSearchTest, SelectedOnlyLimitsTheSearchToTheSelectionWhateverTheOrigin)
{
    load({"alfa [alfa beta] alfa"});
    memo.setSelection(0, 5, 0, 16); // "[alfa beta]", caret at its end
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly), 1);
    EXPECT_EQ(where(), "1:7-1:11|1:11");

    memo.setSelection(0, 5, 0, 16);
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly | ssoBackwards), 1);
    EXPECT_EQ(where(), "1:7-1:11|1:7");

    memo.setSelection(0, 10, 0, 16); // " beta]"
    EXPECT_EQ(SearchReplace(memo, "alfa", "", ssoSelectedOnly), 0);
}

TEST_F(SynSearchTest, RepeatedFindsWalkThroughTheMatchesWithoutOverlap)
{
    load({"aaaaa"});
    std::vector<std::string> seen;
    while (SearchReplace(memo, "aa", "", 0) == 1)
        seen.push_back(where());
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1-1:3|1:3", "1:3-1:5|1:5"}));

    seen.clear();
    memo.SetCaretXY(6, 1);
    while (SearchReplace(memo, "aa", "", ssoBackwards) == 1)
        seen.push_back(where());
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
    };
    for (const Case& c : cases) {
        load(c.text, c.caretX, c.caretY);
        EXPECT_EQ(SearchReplace(memo, c.search, c.replace, c.options), c.result) << c.name;
        EXPECT_EQ(memo.Lines().ToVector(), c.after) << c.name;
    }
}

TEST_F(SynSearchTest, ReplaceLeavesTheCaretWhereTheNextReplaceGoesOn)
{
    load({"a-a-a"});
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace), 1);
    EXPECT_EQ(where(), "none|1:4");
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace), 1);
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"xyz-xyz-a"}));

    load({"a-a-a"}, 6, 1);
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace | ssoBackwards), 1);
    EXPECT_EQ(where(), "none|1:5");
    EXPECT_EQ(SearchReplace(memo, "a", "xyz", ssoReplace | ssoBackwards), 1);
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"a-xyz-xyz"}));
}

TEST_F(SynSearchTest, ReplaceAllInTheSelectionFollowsItsEndAsTheTextGrowsOrShrinks)
{
    for (const std::string& replace : {std::string("aaa"), std::string(""), std::string("x\r\ny")}) {
        load({"a [a a", "a] a"});
        memo.setSelection(0, 2, 1, 2); // from "[" to "]"
        EXPECT_EQ(SearchReplace(memo, "a", replace, ssoReplace | ssoReplaceAll | ssoSelectedOnly), 3)
            << replace;
        const std::string all = memo.text().toStdString();
        EXPECT_EQ(all.substr(0, 2), "a ") << replace;
        EXPECT_EQ(all.substr(all.size() - 3), "] a") << replace;
    }
}

TEST_F(SynSearchTest, ReplaceAllIsOneUndoStep)
{
    load({"a a", "a"});
    EXPECT_EQ(SearchReplace(memo, "a", "b", ssoReplace | ssoReplaceAll | ssoEntireScope), 3);
    EXPECT_TRUE(memo.Modified());
    memo.Undo();
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"a a", "a"}));
}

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
        {"beyond the line end", "alfa", 8, ""},
        {"an empty line", "", 1, ""},
    };
    for (const Case& c : cases) {
        load({"first", c.line});
        if (c.caretX - 1 <= static_cast<int>(c.line.size()))
            memo.setSelection(0, 0, 1, c.caretX - 1); // a selection the user had, caret at its end
        else
            memo.SetCaretXY(c.caretX, 2); // in the blank space after the line
        ASSERT_EQ(memo.CaretX(), c.caretX) << c.name;
        const int x = memo.CaretX();
        EXPECT_EQ(WordAtCursor(memo), c.word) << c.name;
        EXPECT_EQ(memo.CaretX(), x) << c.name;
        EXPECT_EQ(memo.CaretY(), 2) << c.name;
        EXPECT_FALSE(memo.hasSelectedText()) << c.name;
    }
}

TEST(SynSearchWords, WordCharactersAreLettersDigitsAndTheUnderscore)
{
    for (unsigned char c : {'a', 'Z', '5', '_', '\xB9', '\xA3', '\x9F', '\x8C'})
        EXPECT_TRUE(IsWordChar(c)) << int(c);
    for (unsigned char c : {' ', '-', '<', '.', '\t', '\xA0', '\x96', '\x81'})
        EXPECT_FALSE(IsWordChar(c)) << int(c);
}

} // namespace
