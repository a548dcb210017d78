#include "platform/synedit/GapWarm.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynMemo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <functional>
#include <string>
#include <vector>

using namespace synedit;
using SB = QsciScintillaBase;

namespace
{

// Everything of an editor that the user or the program can see.
struct Seen {
    std::string text, styles;
    bool modified = false, canUndo = false, canRedo = false;
    long anchor = 0, caret = 0, anchorVs = 0, caretVs = 0, topLine = 0, xOffset = 0, endStyled = 0;
    bool operator==(const Seen&) const = default;
};

class GapWarmTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A page of a little over a megabyte, coloured through.
        std::vector<std::string> lines{"<html>", "<body>"};
        for (int i = 0; i < 30000; ++i)
            lines.push_back("<p class=\"x\">Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1 " +
                            std::to_string(i) + "</p>");
        lines.push_back("</body>");
        lines.push_back("</html>");
        memo.Lines().Assign(lines);
        memo.SetHighlighter(&html);
        memo.resize(640, 480);
        memo.show();
        memo.SendScintilla(SB::SCI_COLOURISE, 0UL, -1L);
        warm = memo.findChild<GapWarm*>();
        ASSERT_NE(warm, nullptr);
        QObject::connect(&memo, &SB::SCN_MODIFIED, [this] { ++notices; });
        QObject::connect(&memo, &QsciScintilla::textChanged, [this] { ++notices; });
        memo.OnStatusChange = [this](TSynMemo*, TSynStatusChanges) { ++notices; };
    }

    long sci(unsigned msg, unsigned long w = 0, long l = 0) const { return memo.SendScintilla(msg, w, l); }
    long lastLine() const { return sci(SB::SCI_GETLINECOUNT) - 1; }

    Seen seen() const
    {
        Seen s;
        s.text = memo.text().toStdString(); // a copy: a pointer into the text would move the gap
        const long length = sci(SB::SCI_GETLENGTH);
        s.styles.reserve(static_cast<std::size_t>(length));
        for (long i = 0; i < length; ++i)
            s.styles.push_back(static_cast<char>(sci(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(i))));
        s.modified = memo.Modified();
        s.canUndo = sci(SB::SCI_CANUNDO) != 0;
        s.canRedo = sci(SB::SCI_CANREDO) != 0;
        s.anchor = sci(SB::SCI_GETANCHOR);
        s.caret = sci(SB::SCI_GETCURRENTPOS);
        s.anchorVs = sci(SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0);
        s.caretVs = sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
        s.topLine = sci(SB::SCI_GETFIRSTVISIBLELINE);
        s.xOffset = sci(SB::SCI_GETXOFFSET);
        s.endStyled = sci(SB::SCI_GETENDSTYLED);
        return s;
    }

    // The editor as it is after the event loop has done its work.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(&memo, &e);
    }

    TSynHTMLSyn html;
    TSynMemo memo;
    GapWarm* warm = nullptr;
    int notices = 0;
};

TEST_F(GapWarmTest, MovingTheBuffersLeavesEverythingAsItWas)
{
    // The caret taken to the top in one of the ways it can stand there, first
    // with nothing to undo (the buffers go to the caret), then with a letter
    // typed at the end to undo (they go midway between the two).
    const QString original = memo.text();
    const struct {
        const char* what;
        void (*place)(TSynMemo&);
        bool moved;
    } cases[] = {
        {"a caret", [](TSynMemo& m) { m.SetCaretXY(5, 3); }, true},
        {"a caret past the line's end", [](TSynMemo& m) { m.SetCaretXY(60, 4); }, true},
        // A selection would be dropped: the buffers stay.
        {"a selection made backwards", [](TSynMemo& m) { m.SendScintilla(SB::SCI_SETSEL, 500UL, 40L); },
         false},
    };
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "an edit at the end" : "nothing to undo");
        if (edited) {
            memo.SetCaretXY(1, static_cast<int>(lastLine()) + 1);
            key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            c.place(memo);
            settle();
            // Whatever the editor did by itself meanwhile, a read of the whole
            // text leaves the text gap at the end.
            (void)memo.BufferText();
            const Seen before = seen();
            const long undo = warm->UndoPlace();
            ASSERT_EQ(undo >= 0, edited);
            ASSERT_TRUE(warm->Cold());
            notices = 0;
            EXPECT_EQ(warm->WarmNow(), c.moved);
            EXPECT_EQ(warm->Cold(), !c.moved);
            settle();
            EXPECT_EQ(notices, 0);
            EXPECT_TRUE(seen() == before);
            EXPECT_EQ(warm->UndoPlace(), undo);
            if (c.moved)
                EXPECT_NEAR(sci(SB::SCI_GETGAPPOSITION), edited ? (before.caret + undo) / 2 : before.caret,
                            200);
        }
    }
    // The undo history is whole: one step takes the letter out and reaches
    // the save point.
    memo.Undo();
    EXPECT_EQ(memo.text(), original);
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(sci(SB::SCI_CANUNDO), 0);
}

TEST_F(GapWarmTest, TheBuffersFollowTheCaretOnceItRests)
{
    const QString text = memo.text();
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "an edit at the end" : "nothing to undo");
        key(Qt::Key_End, Qt::ControlModifier);
        if (edited) key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        const long undo = warm->UndoPlace();
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_TRUE(warm->Cold());
        QElapsedTimer t;
        t.start();
        while (warm->Cold() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_FALSE(warm->Cold());
        EXPECT_NEAR(sci(SB::SCI_GETGAPPOSITION), edited ? undo / 2 : 0, 200);
        EXPECT_EQ(memo.Modified(), edited);
    }
    // The letter far away is undone as it was typed.
    memo.Undo();
    EXPECT_EQ(memo.text(), text);
    EXPECT_FALSE(memo.Modified());
    EXPECT_EQ(sci(SB::SCI_CANUNDO), 0);
}

TEST_F(GapWarmTest, TheNextUndoEditsWhereItIsExpected)
{
    // The place each undo edits first, as the control reports it.
    long firstUndo = -1;
    QObject::connect(&memo, &SB::SCN_MODIFIED, [&](int pos, int type) {
        if ((type & SB::SC_PERFORMED_UNDO) && firstUndo < 0) firstUndo = pos;
    });
    auto type = [this](const char* letters) {
        for (const char* c = letters; *c; ++c)
            key(Qt::Key_A, Qt::NoModifier, QString(QChar(*c)));
    };
    const long middle = sci(SB::SCI_GETLENGTH) / 2;
    const struct {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"letters typed at the end",
         [&] {
             memo.SetCaretXY(1, static_cast<int>(lastLine()) + 1);
             type("abc");
         }},
        {"backspaces",
         [&] {
             key(Qt::Key_Backspace);
             key(Qt::Key_Backspace);
         }},
        {"letters typed over a selection at the top",
         [&] {
             memo.SendScintilla(SB::SCI_SETSEL, 40UL, 10L);
             type("xy");
         }},
        {"a command's replacement in the middle",
         [&] { memo.ReplaceBufferRange(middle, middle + 5000, "<p>nowy</p>\n", middle); }},
        {"blanks typed, then the line left (its trailing blanks go)",
         [&] {
             memo.SetCaretXY(1, 20);
             key(Qt::Key_End);
             type("q  ");
             key(Qt::Key_Down);
             EXPECT_EQ(memo.Lines()[19].back(), 'q');
         }},
        {"an edit after an undo",
         [&] {
             memo.Undo();
             memo.SetCaretXY(3, 9000);
             key(Qt::Key_Return);
             key(Qt::Key_Delete);
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.edit();
        settle();
        const long expected = warm->UndoPlace();
        ASSERT_GE(expected, 0);
        firstUndo = -1;
        memo.Undo();
        settle();
        EXPECT_EQ(firstUndo, expected);
        // Redone, the edit is again the next to undo.
        memo.Redo();
        settle();
        EXPECT_EQ(warm->UndoPlace(), expected);
    }
    // Undone to the start, step by step.
    while (sci(SB::SCI_CANUNDO)) {
        const long expected = warm->UndoPlace();
        firstUndo = -1;
        memo.Undo();
        EXPECT_EQ(firstUndo, expected);
    }
    EXPECT_EQ(warm->UndoPlace(), -1);
    // A load empties the history.
    memo.SetCaretXY(1, 2);
    type("z");
    memo.Lines().Assign({"<p>", "</p>"});
    EXPECT_EQ(warm->UndoPlace(), -1);
    memo.SetCaretXY(2, 2);
    type("w");
    EXPECT_EQ(warm->UndoPlace(), sci(SB::SCI_GETCURRENTPOS) - 1);
}

TEST_F(GapWarmTest, NotWhileTheDocumentCannotBeEdited)
{
    memo.SetCaretXY(1, static_cast<int>(lastLine()) + 1);
    memo.setReadOnly(true);
    EXPECT_FALSE(warm->WarmNow());
    memo.setReadOnly(false);
    memo.hide();
    EXPECT_FALSE(warm->WarmNow());
    memo.show();
    EXPECT_TRUE(warm->WarmNow());
}

} // namespace
