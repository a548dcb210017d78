// The highlighter components' word classes and their attributes' reach.
#include "platform/synedit/SynHighlighterAttributes.h"
#include "platform/synedit/SynHighlighterCpp.h"
#include "platform/synedit/SynHighlighterCss.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynHighlighterJScript.h"
#include "platform/synedit/SynHighlighterJava.h"
#include "platform/synedit/SynHighlighterPHP.h"
#include "platform/synedit/SynHighlighterPas.h"
#include "platform/synedit/SynHighlighterPerl.h"
#include "platform/synedit/SynHighlighterPython.h"
#include "platform/synedit/SynHighlighterSQL.h"
#include "platform/synedit/SynHighlighterXML.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexersql.h>

namespace
{

using namespace synedit;

// The lexer style of the first character of each word, after styling the text.
std::vector<int> stylesOfWords(TSynCustomHighlighter& h, const std::string& text,
                               const std::vector<std::string>& words)
{
    // Each call builds its own editor, so styles from an earlier text or highlighter cannot carry
    // over into the result.
    TSynMemo memo;
    memo.SetHighlighter(&h);
    memo.Lines().Assign({text});
    // Styles the whole text at once, since an end of -1 means the document's end, so the styles
    // read below are final without the editor ever being shown.
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    std::vector<int> styles;
    for (const std::string& w : words) {
        // Only the first occurrence of each word is checked, so every word must first appear where
        // its class is wanted; a word missing from the text is reported by name.
        const auto at = text.find(w);
        EXPECT_NE(at, std::string::npos) << w;
        // Only the low six bits of the style byte are kept and compared, so style numbers 0 to 63
        // come through unchanged.
        styles.push_back(static_cast<int>(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at)) & 0x3f);
    }
    return styles;
}

// With its default version the Pascal component styles strict and sealed as reserved words; after
// DelphiVersion drops to dvDelphi5 only begin stays one, and the other two style as plain
// identifiers.
TEST(Highlighters, DelphiVersionChoosesTheReservedWords)
{
    using L = QsciLexerPascal;
    TSynPasSyn pas;
    const std::string text = "begin strict sealed; end";
    EXPECT_EQ(stylesOfWords(pas, text, {"begin", "strict", "sealed"}),
              (std::vector<int>{L::Keyword, L::Keyword, L::Keyword}));
    pas.DelphiVersion = dvDelphi5;
    EXPECT_EQ(stylesOfWords(pas, text, {"begin", "strict", "sealed"}),
              (std::vector<int>{L::Keyword, L::Identifier, L::Identifier}));
}

TEST(Highlighters, SqlDialectChoosesKeywordsAndFunctions)
{
    using L = QsciLexerSQL;
    TSynSQLSyn sql;
    // The Sybase dialect adds getdate and datediff as functions (KeywordSet5) and holdlock as a
    // keyword, and the name given in TableNames gets its own class (KeywordSet7); back on
    // sqlStandard the two dialect words style as identifiers.
    sql.SQLDialect = sqlSybase;
    sql.TableNames = "klienci";
    const std::string text = "select getdate(), datediff(day, a, b) from klienci holdlock";
    EXPECT_EQ(stylesOfWords(sql, text, {"select", "getdate", "datediff", "klienci", "holdlock"}),
              (std::vector<int>{L::Keyword, L::KeywordSet5, L::KeywordSet5, L::KeywordSet7, L::Keyword}));
    sql.SQLDialect = sqlStandard;
    EXPECT_EQ(stylesOfWords(sql, text, {"getdate", "holdlock"}),
              (std::vector<int>{L::Identifier, L::Identifier}));
}

TEST(Highlighters, BrowserEventNamesAreAWordClassOfTheirOwn)
{
    using L = QsciLexerJavaScript;
    TSynJScriptSyn js;
    // onload after the dot is styled as an event name, apart from the keyword function, while
    // onclick2, a longer word, stays an identifier.
    const std::string text = "window.onload = function() { var onclick2 = 1; };";
    EXPECT_EQ(stylesOfWords(js, text, {"onload", "function", "onclick2"}),
              (std::vector<int>{L::KeywordSet2, L::Keyword, L::Identifier}));
}

TEST(Highlighters, AttributesAreReadWhenAnEditorGetsTheComponent)
{
    TSynHTMLSyn html;
    // before takes the component while its key attribute still has its defaults; the change below
    // reaches only editors that take the component afterwards, so before keeps its old colour.
    TSynMemo before;
    before.SetHighlighter(&html);
    html.KeyAttri->Foreground = QColor(1, 2, 3);
    html.KeyAttri->Style = fsItalic;
    TSynMemo after;
    after.SetHighlighter(&html);
    EXPECT_EQ(after.lexer()->color(1), QColor(1, 2, 3));
    EXPECT_TRUE(after.lexer()->font(1).italic());
    EXPECT_NE(before.lexer()->color(1), QColor(1, 2, 3));
    // Attribute looks an attribute up by its name and answers nullptr for a name it does not know.
    EXPECT_EQ(html.Attribute("Key"), html.KeyAttri);
    EXPECT_EQ(html.Attribute("nothing"), nullptr);
}

// Only colours of text come from the components: every style of every lexer
// (the doctype, PHP blocks, Perl arrays, strings left open to the line end)
// lies on the paper of an editor without colouring.
TEST(Highlighters, EveryStyleKeepsTheEditorsPaper)
{
    TSynMemo plain;
    // The reference paper is style 0 of an editor that never had a highlighter.
    const long paper = plain.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L);
    TSynHTMLSyn html;
    TSynXMLSyn xml;
    TSynCssSyn css;
    TSynJavaSyn java;
    TSynJScriptSyn js;
    TSynPHPSyn php;
    TSynPerlSyn perl;
    TSynPythonSyn python;
    TSynPasSyn pas;
    TSynCppSyn cpp;
    TSynSQLSyn sql;
    for (TSynCustomHighlighter* h : std::initializer_list<TSynCustomHighlighter*>{
             &html, &xml, &css, &java, &js, &php, &perl, &python, &pas, &cpp, &sql}) {
        TSynMemo memo;
        memo.SetHighlighter(h);
        // All 128 style numbers are checked, including ones a lexer gives no description, so an
        // unused style must keep the paper as well.
        for (long style = 0; style < 128; ++style) {
            if (style == 33) continue; // the line-number margin, not text
            EXPECT_EQ(memo.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style), paper)
                << h->metaObject()->className() << " style " << style << " "
                << memo.lexer()->description(static_cast<int>(style)).toStdString();
        }
    }
}

} // namespace
