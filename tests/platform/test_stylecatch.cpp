#include "platform/synedit/StyleCatch.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynHighlighterPHP.h"
#include "platform/synedit/SynHighlighterXML.h"
#include "platform/synedit/SynMemo.h"

#include <Qsci/qscilexerhtml.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace synedit;
using SB = QsciScintillaBase;

namespace
{

long sci(TSynMemo& m, unsigned msg, unsigned long w = 0, long l = 0) { return m.SendScintilla(msg, w, l); }

// The control's whole text, set as raw bytes, with nothing to undo.
void setRaw(TSynMemo& m, const std::string& text)
{
    m.SendScintilla(SB::SCI_SETTEXT, 0UL, text.c_str());
    sci(m, SB::SCI_EMPTYUNDOBUFFER);
}

std::string rawText(TSynMemo& m)
{
    const long length = sci(m, SB::SCI_GETLENGTH);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    m.SendScintilla(SB::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Every style byte, then every line state.
std::vector<int> colouring(TSynMemo& m)
{
    std::vector<int> out;
    const long length = sci(m, SB::SCI_GETLENGTH);
    for (long i = 0; i < length; ++i)
        out.push_back(static_cast<int>(sci(m, SB::SCI_GETSTYLEAT, static_cast<unsigned long>(i))));
    const long lines = sci(m, SB::SCI_GETLINECOUNT);
    for (long l = 0; l < lines; ++l)
        out.push_back(static_cast<int>(sci(m, SB::SCI_GETLINESTATE, static_cast<unsigned long>(l))));
    return out;
}

// Where two colourings first differ, with the text before and after.
std::string firstDiff(const std::vector<int>& a, const std::vector<int>& b, const std::string& text)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i >= text.size()) return "line state of line " + std::to_string(i - text.size());
    const std::size_t from = i > 80 ? i - 80 : 0;
    return "style at " + std::to_string(i) + ": " + std::to_string(a[i]) + " against " +
           std::to_string(b[i]) + " in [" + text.substr(from, i - from) + "|" + text.substr(i, 40) + "]";
}

// A page with every construct that carries the lexer's state from one line to
// the next: style and script blocks, comments of each kind, a tag and
// attribute values over lines, CDATA, PHP with strings and a heredoc.
std::string page(int blocks, bool withPhp)
{
    const std::string blockAll = "<p>Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85</p>\n"
                                 "<style type=\"text/css\">\n"
                                 "p { color: red;\n"
                                 "  margin: 0 }\n"
                                 "/* a comment\n"
                                 "   over lines */\n"
                                 "</style>\n"
                                 "<script type=\"text/javascript\">\n"
                                 "var s = \"x\"; // a line comment\n"
                                 "/* a block\n"
                                 " comment */\n"
                                 "var r = a / 2; var q = /re\\/x/g;\n"
                                 "function f(a) { return a < 2 ? '<p>' : \"</p>\"; }\n"
                                 "</script>\n"
                                 "<!-- a comment\n"
                                 "over two lines -->\n"
                                 "<p class=\"a\"\n"
                                 "   title='over\n"
                                 "lines'>tekst</p>\n"
                                 "<![CDATA[ raw <b>\n"
                                 " text ]]>\n"
                                 "<?php\n"
                                 "$a = \"a string\n"
                                 "over lines $b\";\n"
                                 "/* php\n"
                                 "comment */\n"
                                 "echo <<<EOT\n"
                                 "heredoc $a\n"
                                 "EOT;\n"
                                 "?>\n"
                                 "\n"
                                 "<p>plain</p>\n"
                                 "<p>plain again</p>\n";
    std::string text = "<html>\n<head>\n</head>\n<body>\n";
    const std::string block = withPhp ? blockAll : blockAll.substr(0, blockAll.find("<?php"));
    for (int i = 0; i < blocks; ++i)
        text += block;
    return text + "</body>\n</html>\n";
}

// Texts that open and close what carries state over lines; the PHP ones last.
const char* const kSnippets[] = {
    "<!--", "-->", "<script>", "</script>", "<style>", "</style>", "\"",       "'",           "<",
    ">",    "/*",  "*/",       "<![CDATA[", "]]>",     "\n",       "\n\n",     "<p class=\"", "//",
    "x",    " ",   "-",        "--",        "<?php ",  "?>",       "<<<EOT\n", "\nEOT;\n",
};
constexpr long kPhpSnippets = 4;

// One random edit: an insertion of a snippet, a deletion, an undo or a redo,
// mostly near the top, some anywhere.
struct Edit {
    long op, where, cut;
    const char* snippet;
    void apply(TSynMemo& m) const
    {
        switch (op) {
        case 0:
        case 1:
        case 2:
            m.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(where), snippet);
            break;
        case 3:
            sci(m, SB::SCI_DELETERANGE, static_cast<unsigned long>(where), cut);
            break;
        case 4:
            sci(m, SB::SCI_UNDO);
            break;
        default:
            sci(m, SB::SCI_REDO);
            break;
        }
    }
};

Edit randomEdit(std::mt19937& rng, long length, bool php)
{
    auto pick = [&](long n) { return static_cast<long>(rng() % static_cast<unsigned long>(n)); };
    Edit e;
    e.op = pick(6);
    e.where = pick(4) == 0 ? pick(length + 1) : pick(std::min(length + 1, 3000L));
    e.cut = std::min(1 + pick(30), length - e.where);
    e.snippet = kSnippets[pick(static_cast<long>(std::size(kSnippets)) - (php ? 0 : kPhpSnippets))];
    return e;
}

// Colours from the start of the line holding `pos` up to `to`, as the control
// does from its styled end.
void colourFrom(TSynMemo& m, long pos, long to)
{
    const long line = sci(m, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    sci(m, SB::SCI_COLOURISE,
        static_cast<unsigned long>(sci(m, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))), to);
}

} // namespace

// Whether the lexer restarts after this style without reading back.
bool plain(long style)
{
    using L = QsciLexerHTML;
    return style == L::Default || style == L::HTMLComment || style == L::CDATA || style == L::PHPDefault ||
           style == L::PHPComment;
}

// Colours from the styled end on, as a paint does, to the end of a line at or
// after `to`; from a line start after plain text or a comment, to one like it:
// the lexer restarted elsewhere (inside a script, a tag or a PHP string) may
// colour the rest otherwise than when colouring through, with or without the
// catching up.
void paintToPlainEnd(TSynMemo& m, long styled, long to)
{
    long line = sci(m, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    long start = sci(m, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    while (start > 0 && !plain(sci(m, SB::SCI_GETSTYLEAT, static_cast<unsigned long>(start - 1))))
        start = sci(m, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(--line));
    const long lines = sci(m, SB::SCI_GETLINECOUNT);
    for (line = sci(m, SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(to)) + 1; line < lines; ++line) {
        const long stop = sci(m, SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        sci(m, SB::SCI_COLOURISE, static_cast<unsigned long>(start), stop);
        if (plain(sci(m, SB::SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1)))) return;
    }
    sci(m, SB::SCI_COLOURISE, static_cast<unsigned long>(start), -1);
}

// After bursts of edits, undos and redos, at places before, inside and after
// the styles still held, and however far the catching up or a paint has gone
// when the next edit comes, the colouring caught up and finished equals that
// of the same text coloured through at once, wherever the control colouring
// alone from its styled end (a twin without the catching up) reaches that.
// (Where it does not, the lexer restarted at an edit inside a script, a tag or
// a PHP string colours the rest otherwise than colouring through; a paint is
// made to end at plain text for the same reason.)
TEST(StyleCatchTest, CaughtUpColouringEqualsAFreshOne)
{
    TSynHTMLSyn html;
    TSynPHPSyn php;
    const struct {
        const char* what;
        TSynCustomHighlighter* highlighter;
    } lexers[] = {{"HTML", &html}, {"PHP", &php}};
    for (const auto& lx : lexers) {
        SCOPED_TRACE(lx.what);
        TSynMemo memo, alone, fresh;
        for (TSynMemo* m : {&memo, &alone, &fresh})
            m->SetHighlighter(lx.highlighter);
        auto* catchUp = memo.findChild<StyleCatch*>();
        ASSERT_NE(catchUp, nullptr);
        catchUp->SetMinLength(0);
        alone.findChild<StyleCatch*>()->SetMinLength(1L << 40);
        int rounds = 0, caughtUp = 0, asFresh = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            for (TSynMemo* m : {&memo, &alone})
                setRaw(*m, page(12, true));
            for (int round = 0; round < 12; ++round, ++rounds) {
                // Each burst of edits starts from the colouring through.
                for (TSynMemo* m : {&memo, &alone})
                    sci(*m, SB::SCI_COLOURISE, 0, -1);
                for (long e = 0, edits = 1 + rng() % 4; e < edits; ++e) {
                    const Edit edit = randomEdit(rng, sci(memo, SB::SCI_GETLENGTH), true);
                    edit.apply(memo);
                    edit.apply(alone);
                    // The catching up, or a paint, may have gone some way
                    // when the next edit comes.
                    const long paintTo = static_cast<long>(rng() % 2000);
                    switch (rng() % 4) {
                    case 0:
                        catchUp->Step();
                        break;
                    case 1:
                        for (TSynMemo* m : {&memo, &alone}) {
                            const long styled = sci(*m, SB::SCI_GETENDSTYLED);
                            paintToPlainEnd(*m, styled,
                                            std::min(sci(*m, SB::SCI_GETLENGTH), styled + paintTo));
                        }
                        break;
                    default:
                        break;
                    }
                }
                catchUp->Finish();
                ASSERT_FALSE(catchUp->Pending());
                if (sci(memo, SB::SCI_GETENDSTYLED) == sci(memo, SB::SCI_GETLENGTH)) ++caughtUp;
                // What each colours on by itself.
                for (TSynMemo* m : {&memo, &alone})
                    colourFrom(*m, sci(*m, SB::SCI_GETENDSTYLED), -1);
                const std::string text = rawText(memo);
                ASSERT_EQ(text, rawText(alone));
                setRaw(fresh, text);
                sci(fresh, SB::SCI_COLOURISE, 0, -1);
                const auto through = colouring(fresh);
                if (colouring(alone) != through) continue;
                ++asFresh;
                const auto ours = colouring(memo);
                ASSERT_TRUE(ours == through) << "round " << round << ", " << firstDiff(ours, through, text);
            }
        }
        // Most of the time the old styles were taken over up to the end, and
        // the control alone coloured as colouring through does.
        EXPECT_GT(caughtUp, rounds / 2);
        EXPECT_GT(asFresh, rounds / 2);
    }
}

// Small documents, and XML ones, are coloured as before: an edit leaves the
// styled end at its place. A big page catches up in the background, and a
// document loaded anew forgets what was kept.
TEST(StyleCatchTest, OnlyBigDocumentsCatchUp)
{
    TSynHTMLSyn html;
    TSynMemo memo;
    memo.SetHighlighter(&html);
    auto* catchUp = memo.findChild<StyleCatch*>();
    ASSERT_NE(catchUp, nullptr);
    auto settle = [] {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    };

    for (const int blocks : {2, 2500}) {
        SCOPED_TRACE(blocks);
        const std::string text = page(blocks, true);
        const bool big = blocks > 2;
        ASSERT_EQ(static_cast<long>(text.size()) >= StyleCatch::kMinLength, big);
        setRaw(memo, text);
        sci(memo, SB::SCI_COLOURISE, 0, -1);
        memo.SendScintilla(SB::SCI_INSERTTEXT, 10UL, "x");
        EXPECT_EQ(catchUp->Pending(), big);
        for (int i = 0; i < 200 && catchUp->Pending(); ++i)
            settle();
        EXPECT_FALSE(catchUp->Pending());
        if (big)
            EXPECT_EQ(sci(memo, SB::SCI_GETENDSTYLED), sci(memo, SB::SCI_GETLENGTH));
        else
            EXPECT_LE(sci(memo, SB::SCI_GETENDSTYLED), 10);
    }
    // A document loaded anew while old styles wait.
    sci(memo, SB::SCI_COLOURISE, 0, -1);
    memo.SendScintilla(SB::SCI_INSERTTEXT, 10UL, "<!--");
    ASSERT_TRUE(catchUp->Pending());
    memo.Lines().Assign({"<p>new</p>"});
    EXPECT_FALSE(catchUp->Pending());
    // The same big text as XML.
    TSynXMLSyn xml;
    memo.SetHighlighter(&xml);
    setRaw(memo, page(2500, true));
    sci(memo, SB::SCI_COLOURISE, 0, -1);
    memo.SendScintilla(SB::SCI_INSERTTEXT, 10UL, "x");
    EXPECT_FALSE(catchUp->Pending());
    EXPECT_LE(sci(memo, SB::SCI_GETENDSTYLED), 10);
}
