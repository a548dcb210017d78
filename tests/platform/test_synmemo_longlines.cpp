// Lines longer than the control lays out quickly are shown as rows; the
// breaks between the rows must never reach the text, its lines, the
// selection, the clipboard, a search or a saved file, through edits, undo
// and redo.
#include "MemoFileTest.h"
#include "platform/synedit/Cp1250Text.h"
#include "platform/synedit/DisplayBreaks.h"
#include "platform/synedit/SynMemo.h"
#include "platform/synedit/SynSearch.h"
#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace synedit;
using SB = QsciScintillaBase;

namespace
{

// CP-1250 text of `n` bytes from a fixed sequence: words of ASCII and Polish
// letters (two-byte characters in the control) with '€' and '„' (three
// bytes), and separators only now and then, so that some cuts fall back to
// the middle of a run of letters.
std::string longLine(std::size_t n, unsigned seed = 7)
{
    static const char* const pieces[] = {
        "var ", "x=",   "\xB9\xEA\xB3\xBF", "\x80",          "\x84", "jest", ";", "{a:1}",
        ",",    "</p>", "z\xF3\xB3w",       "bardzolongword"};
    std::string out;
    while (out.size() < n) {
        seed = seed * 1103515245u + 12345u;
        out += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
    }
    out.resize(n);
    return out;
}

std::string utf8Of(std::string_view ansi) { return win::fromAnsi(ansi).toUtf8().toStdString(); }

class LongLinesTest : public MemoFileTest
{
  protected:
    void load(const std::string& bytes)
    {
        write(file("in.txt"), bytes);
        memo.Lines().LoadFromFile(file("in.txt"));
    }
    // The control's own bytes, display breaks included.
    std::string raw() const
    {
        const long n = memo.SendScintilla(SB::SCI_GETLENGTH);
        std::string out(static_cast<std::size_t>(n), '\0');
        for (long i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>(memo.SendScintilla(SB::SCI_GETCHARAT, i));
        return out;
    }
    // The control position of the k-th display break.
    long breakAt(int k) const
    {
        const std::string r = raw();
        std::size_t at = r.find('\r');
        for (int i = 0; i < k && at != std::string::npos; ++i)
            at = r.find('\r', at + 1);
        return at == std::string::npos ? -1 : static_cast<long>(at);
    }
    // Every row is short, starts a character, and every break has text of
    // its line on both sides.
    void expectRowsShown() const
    {
        const std::string r = raw();
        std::size_t rowStart = 0;
        for (std::size_t i = 0; i <= r.size(); ++i) {
            if (i < r.size() && r[i] != '\r' && r[i] != '\n') continue;
            EXPECT_LE(i - rowStart, kLongLine) << "row at " << rowStart;
            if (rowStart < r.size()) {
                EXPECT_NE(static_cast<unsigned char>(r[rowStart]) & 0xC0, 0x80);
            }
            if (i < r.size() && r[i] == '\r') {
                EXPECT_GT(i, rowStart) << "a break that starts a line";
                EXPECT_TRUE(i + 1 < r.size() && r[i + 1] != '\n') << "a break that ends a line";
            }
            rowStart = i + 1;
        }
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&memo, &e);
    }
    void caretAt(long pos) { memo.SendScintilla(SB::SCI_SETEMPTYSELECTION, pos); }
    std::string text() const { return std::string(memo.BufferText()); }
};

TEST_F(LongLinesTest, FilesComeBackByteForByteAndOnlyLongLinesAreCut)
{
    const std::string atLimit(kLongLine, 'x'), overLimit(kLongLine + 1, 'x');
    // Two-byte characters in the control, so the row length lands inside
    // one; and three-byte ones.
    const std::string polish(9001, '\xB9'), euros(7001, '\x80');
    const std::string mixed = longLine(50000);
    struct Case {
        const char* name;
        std::string file;
        bool cut;
    } cases[] = {
        {"at the limit", atLimit + "\r\n" + atLimit + "\r\n", false},
        {"one over", overLimit + "\r\n", true},
        {"LF file", "<p>\n" + mixed + "\nend\n", true},
        {"CR LF file", "<p>\r\n" + mixed + "\r\n" + mixed + "\r\n", true},
        {"Polish letters", polish + "\r\n", true},
        {"three-byte characters", "a\r\n" + euros + "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.file);
        EXPECT_EQ(memo.SendScintilla(SB::SCI_GETLINECOUNT) > memo.Lines().Count(), c.cut);
        expectRowsShown();
        EXPECT_EQ(text().find('\r'), std::string::npos);
        const bool crlf = c.file.find('\r') != std::string::npos;
        std::vector<std::string> expected;
        for (std::size_t at = 0; at < c.file.size();) {
            const std::size_t end = c.file.find(crlf ? "\r\n" : "\n", at);
            expected.push_back(c.file.substr(at, end - at));
            at = end + (crlf ? 2 : 1);
        }
        EXPECT_TRUE(memo.Lines().ToVector() == expected);
        ASSERT_EQ(memo.Lines().Count(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(memo.Lines().Get(static_cast<int>(i)) == expected[i]) << "line " << i;
        const std::string out = saved();
        EXPECT_EQ(out.size(), c.file.size());
        EXPECT_TRUE(out == c.file);
    }
}

TEST_F(LongLinesTest, CutsFallAfterSeparatorsWhereTheyCan)
{
    std::string line;
    for (int i = 0; line.size() < 30000; ++i)
        line += "item" + std::to_string(i) + (i % 3 ? ", " : ";");
    const std::string shown = WithDisplayBreaks(line);
    std::string back;
    AppendWithoutBreaks(shown, back);
    EXPECT_EQ(back, line);
    for (std::size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r', at + 1)) {
        EXPECT_NE(std::string_view(",; ").find(shown[at - 1]), std::string_view::npos) << at;
        EXPECT_NE(shown[at + 1], ' ');
    }
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\r'), 10);
}

TEST_F(LongLinesTest, SelectionClipboardAndCaretCountTheTextWithoutBreaks)
{
    const std::string line = longLine(20000);
    load("first\r\n" + line + "\r\n");
    memo.SendScintilla(SB::SCI_SELECTALL);
    EXPECT_TRUE(memo.SelText() == "first\r\n" + line);
    EXPECT_EQ(memo.SelStart(), 0);
    const int chars = static_cast<int>(win::fromAnsi(line).size());
    EXPECT_EQ(memo.SelLength(), 7 + chars);
    memo.CopyToClipboard();
    EXPECT_TRUE(win::toAnsi(QApplication::clipboard()->text()) == "first\n" + line);

    // Each column of the long line, however its rows fall.
    const int cols[] = {1, 1000, 1999, 2000, 2001, 2002, 5003, chars, chars + 1};
    for (int col : cols) {
        memo.SetCaretXY(col, 2);
        EXPECT_EQ(memo.CaretY(), 2);
        EXPECT_EQ(memo.CaretX(), col);
        EXPECT_EQ(memo.SelStart(), 7 + col - 1);
    }
    memo.SetCaretXY(chars + 5, 2);
    EXPECT_EQ(memo.CaretX(), chars + 5);

    // A selection made by its stream offsets, through a break.
    const std::string doc = text();
    const std::size_t docB = static_cast<std::size_t>(memo.BufferPosOf(breakAt(0)));
    const int col =
        static_cast<int>(std::count_if(doc.begin() + 6, doc.begin() + static_cast<long>(docB), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    memo.SetSelStart(7 + col - 3);
    memo.SetSelLength(6);
    EXPECT_EQ(memo.SelStart(), 7 + col - 3);
    EXPECT_EQ(memo.SelLength(), 6);
    EXPECT_TRUE(memo.SelText() == line.substr(static_cast<std::size_t>(col - 3), 6));
    memo.CopyToClipboard();
    EXPECT_TRUE(win::toAnsi(QApplication::clipboard()->text()) ==
                line.substr(static_cast<std::size_t>(col - 3), 6));
}

TEST_F(LongLinesTest, EditsNextToABreakActOnTheTextAndUndoRedoKeepTheBreaks)
{
    std::string line;
    for (int i = 0; line.size() < 12000; ++i)
        line += "tok" + std::to_string(i) + "+";
    load(line + "\n");
    const std::string original = text();
    std::string doc = original;
    std::vector<std::string> states{doc};
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(text() == doc);
        expectRowsShown();
        states.push_back(doc);
    };

    // A letter typed at a row's end, before the break.
    long b = breakAt(0);
    std::size_t at = static_cast<std::size_t>(memo.BufferPosOf(b));
    caretAt(b);
    press(Qt::Key_Q, Qt::NoModifier, "Q");
    doc.insert(at, "Q");
    check("typed");
    // Backspace at the start of the next row takes the character before the break.
    b = breakAt(0);
    caretAt(b + 1);
    press(Qt::Key_Backspace);
    doc.erase(at, 1);
    check("backspace");
    // Delete at a row's end takes the character after the break.
    b = breakAt(1);
    at = static_cast<std::size_t>(memo.BufferPosOf(b));
    caretAt(b);
    press(Qt::Key_Delete);
    doc.erase(at, 1);
    check("delete");
    // Right steps over the break and the next character.
    b = breakAt(2);
    at = static_cast<std::size_t>(memo.BufferPosOf(b));
    caretAt(b);
    press(Qt::Key_Right);
    EXPECT_EQ(memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETCURRENTPOS)), static_cast<long>(at + 1));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETCURRENTPOS)), static_cast<long>(at - 1));
    // Enter at a row's end breaks the line there.
    caretAt(b);
    press(Qt::Key_Return);
    doc.insert(at, "\n");
    check("enter");
    EXPECT_EQ(memo.Lines().Count(), 2);
    EXPECT_EQ(memo.CaretY(), 2);
    EXPECT_EQ(memo.CaretX(), 1);

    for (std::size_t i = states.size() - 1; i-- > 0;) {
        memo.Undo();
        EXPECT_TRUE(text() == states[i]) << "undo to " << i;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        memo.Redo();
        EXPECT_TRUE(text() == states[i]) << "redo to " << i;
    }
    expectRowsShown();
    std::string expectedFile = doc + "\n";
    EXPECT_TRUE(saved() == expectedFile);
}

TEST_F(LongLinesTest, ReplaceAllAndFindSeeTheTextWhole)
{
    const std::string line = longLine(60000);
    load("<p>\r\n" + line + "\r\n");
    // A piece of text that a break cuts is found whole.
    const long b = breakAt(5);
    const std::string doc = text();
    const std::size_t docB = static_cast<std::size_t>(memo.BufferPosOf(b));
    std::size_t from = docB - 3;
    while ((static_cast<unsigned char>(doc[from]) & 0xC0) == 0x80)
        --from;
    const std::string pattern = doc.substr(from, docB + 3 - from);
    caretAt(0);
    ASSERT_EQ(SearchReplace(memo, pattern, {}, ssoEntireScope), 1);
    std::string selected;
    appendUtf8AsCp1250(pattern, selected);
    EXPECT_TRUE(memo.SelText() == selected);
    EXPECT_EQ(memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETSELECTIONSTART)),
              static_cast<long>(doc.find(pattern)));

    // Replace-all of a word in the long line: one edit, one undo.
    std::string replaced = "<p>\n" + line;
    int n = 0;
    for (std::size_t at = replaced.find("jest"); at != std::string::npos;
         at = replaced.find("jest", at + 3), ++n)
        replaced.replace(at, 4, "by\xB3");
    ASSERT_GT(n, 100);
    EXPECT_EQ(SearchReplace(memo, "jest", "był", ssoReplace | ssoReplaceAll | ssoEntireScope), n);
    EXPECT_TRUE(text() == utf8Of(replaced));
    expectRowsShown();
    EXPECT_TRUE(saved() == [&] {
        std::string file = replaced;
        file.replace(3, 1, "\r\n");
        return file + "\r\n";
    }());
    memo.Undo();
    EXPECT_TRUE(text() == doc);
    memo.Redo();
    EXPECT_TRUE(text() == utf8Of(replaced));
}

TEST_F(LongLinesTest, AReplaceAllThatMakesALineLongShowsItInRows)
{
    // 3999 bytes: short enough to stand uncut until each "ab" grows.
    std::string line;
    while (line.size() + 3 <= 3999)
        line += "ab ";
    line.resize(3999, 'x');
    load("<p>\r\n" + line + "\r\nab\r\n");
    ASSERT_FALSE(memo.HasDisplayBreaks());
    const std::string before = text();
    std::string after = "<p>\n" + line + "\nab";
    int n = 0;
    for (std::size_t at = after.find("ab"); at != std::string::npos; at = after.find("ab", at + 3), ++n)
        after.replace(at, 2, "abc");
    EXPECT_EQ(SearchReplace(memo, "ab", "abc", ssoReplace | ssoReplaceAll | ssoEntireScope), n);
    EXPECT_TRUE(text() == after);
    EXPECT_TRUE(memo.HasDisplayBreaks());
    expectRowsShown();
    EXPECT_EQ(memo.BufferPosOf(memo.SendScintilla(SB::SCI_GETCURRENTPOS)), static_cast<long>(after.size()));
    memo.Undo();
    EXPECT_TRUE(text() == before);
    memo.Redo();
    EXPECT_TRUE(text() == after);
}

TEST_F(LongLinesTest, LineOperationsCutTheLongLinesTheyPutIn)
{
    const std::string line = longLine(10000);
    memo.Lines().Assign({"a", "b"});
    EXPECT_FALSE(memo.HasDisplayBreaks());
    memo.Lines().Put(1, line);
    memo.Lines().Insert(0, line);
    memo.Lines().Add("c");
    EXPECT_TRUE(memo.HasDisplayBreaks());
    expectRowsShown();
    EXPECT_TRUE((memo.Lines().ToVector() == std::vector<std::string>{line, "a", line, "c"}));
    memo.Lines().Delete(2);
    EXPECT_TRUE((memo.Lines().ToVector() == std::vector<std::string>{line, "a", "c"}));
    EXPECT_TRUE(memo.Lines().Get(0) == line);
    memo.Lines().Delete(0);
    EXPECT_TRUE((memo.Lines().ToVector() == std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(raw(), "a\nc");
}

} // namespace
