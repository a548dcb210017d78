/*
 * Tests TSynMemo, a Scintilla editor whose Lines() list gives 8-bit CP-1250 lines through Get, Put
 * and Insert, and UTF-8 lines through the Utf8 variants. Its buffer holds UTF-8 text with LF
 * breaks. Loading splits at CR, LF or CRLF and remembers one break style for saving. SelStart and
 * SelLength count each break as two characters, while CaretX and CaretY are 1-based columns and
 * lines counted in characters. The tests also cover undo grouping, status notifications, the
 * accessibility text interface and the settings of a new editor. File helpers such as write, read,
 * file and saved come from the MemoFileTest fixture.
 */
#include "Hex.h"
#include "MemoFileTest.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynMemo.h"
#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace synedit;
using SB = QsciScintillaBase;
using Lines = std::vector<std::string>;

namespace
{

class SynMemoTest : public MemoFileTest
{
  protected:
    // The way a typed character reaches the editor.
    void type(const QString& text, int key = 0)
    {
        // Plain characters travel in the event's text with key 0, while Return and Tab also pass
        // their key code. The event goes to the memo itself.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&memo, &press);
    }
    std::string docText() const { return memo.text().toStdString(); }
};

// --- the line model ---------------------------------------------------------

TEST_F(SynMemoTest, LoadSplitsAtEveryBreakAndSaveUsesTheRememberedOne)
{
    // A uniform LF or CR file keeps its break. A mixed file, or an empty one, gets CRLF. Saving
    // always ends the last line with a break: "a\rb" saves as "a\rb\r".
    struct Case {
        std::string file;
        Lines lines;
        TLineBreak brk;
        std::string saved;
    } cases[] = {
        {"", {}, TLineBreak::CRLF, ""},
        {"a\r\n", {"a"}, TLineBreak::CRLF, "a\r\n"},
        {"a", {"a"}, TLineBreak::CRLF, "a\r\n"},
        {"\r\n", {""}, TLineBreak::CRLF, "\r\n"},
        {"a\r\n\r\nb", {"a", "", "b"}, TLineBreak::CRLF, "a\r\n\r\nb\r\n"},
        {"a\nb\n", {"a", "b"}, TLineBreak::LF, "a\nb\n"},
        {"a\n\n", {"a", ""}, TLineBreak::LF, "a\n\n"},
        {"a\rb", {"a", "b"}, TLineBreak::CR, "a\rb\r"},
        {"\r\r", {"", ""}, TLineBreak::CR, "\r\r"},
        {"a\nb\r\nc", {"a", "b", "c"}, TLineBreak::CRLF, "a\r\nb\r\nc\r\n"},
        {"a\rb\nc", {"a", "b", "c"}, TLineBreak::CRLF, "a\r\nb\r\nc\r\n"},
        {"a\r\r\nb", {"a", "", "b"}, TLineBreak::CRLF, "a\r\n\r\nb\r\n"},
    };
    // One memo serves every case, and each load replaces the lines of the one before.
    for (const auto& c : cases) {
        // Hex makes the control bytes readable in a failure message.
        SCOPED_TRACE(hex(c.file));
        write(file("in.txt"), c.file);
        memo.Lines().LoadFromFile(file("in.txt"));
        EXPECT_EQ(memo.Lines().ToVector(), c.lines);
        EXPECT_EQ(memo.Lines().Count(), static_cast<int>(c.lines.size()));
        // Indexed access must agree with ToVector line by line.
        for (int i = 0; i < memo.Lines().Count(); ++i)
            EXPECT_EQ(memo.Lines()[i], c.lines[i]);
        EXPECT_EQ(memo.Lines().LineBreak(), c.brk);
        EXPECT_EQ(hex(saved()), hex(c.saved));
    }
}

TEST_F(SynMemoTest, EveryByteButTheBreaksSurvivesLoadGetAndSave)
{
    // These are the 254 byte values other than CR and LF, NUL included. Loaded twice around a
    // CRLF, they must come back unchanged as two lines, and the save adds the final break.
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') all.push_back(static_cast<char>(b));
    const std::string bytes = all + "\r\n" + all;
    write(file("all.txt"), bytes);
    memo.Lines().LoadFromFile(file("all.txt"));
    ASSERT_EQ(memo.Lines().Count(), 2);
    EXPECT_EQ(hex(memo.Lines()[0]), hex(all));
    EXPECT_EQ(hex(memo.Lines()[1]), hex(all));
    EXPECT_EQ(hex(saved()), hex(bytes + "\r\n"));
    // Through Assign and Put as well.
    memo.Lines().Assign({all});
    EXPECT_EQ(hex(memo.Lines()[0]), hex(all));
    memo.Lines().Put(0, all + "x");
    EXPECT_EQ(hex(memo.Lines()[0]), hex(all + "x"));
}

TEST_F(SynMemoTest, NoLinesAndOneEmptyLineAreDifferentDocuments)
{
    auto& lines = memo.Lines();
    // A new memo has no lines and saves nothing, while one empty line saves as a single break.
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(saved(), "");
    lines.Add("");
    EXPECT_EQ(lines.ToVector(), Lines{""});
    EXPECT_EQ(hex(saved()), "0D 0A");
    lines.Add("x");
    EXPECT_EQ(lines.ToVector(), (Lines{"", "x"}));
    lines.Delete(1);
    EXPECT_EQ(lines.ToVector(), Lines{""});
    lines.Delete(0);
    EXPECT_EQ(lines.Count(), 0);
    lines.Assign({""});
    EXPECT_EQ(lines.Count(), 1);
    lines.Assign({"", ""});
    EXPECT_EQ(lines.ToVector(), (Lines{"", ""}));
    lines.Delete(0);
    EXPECT_EQ(lines.ToVector(), Lines{""});
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    // The user's edit that empties the document leaves one empty line.
    type("x");
    memo.SendScintilla(SB::SCI_DELETEBACK);
    EXPECT_EQ(lines.ToVector(), Lines{""});
}

TEST_F(SynMemoTest, InsertPutAndDeleteWorkOnWholeLines)
{
    auto& lines = memo.Lines();
    lines.Assign({"a", "b", "c"});
    // Insert at Count appends, so index 3 is valid on three lines.
    lines.Insert(3, "end");
    lines.Insert(0, "top");
    lines.Insert(2, "mid");
    EXPECT_EQ(lines.ToVector(), (Lines{"top", "a", "mid", "b", "c", "end"}));
    lines.Put(5, "last");
    lines.Put(0, "");
    EXPECT_EQ(lines.ToVector(), (Lines{"", "a", "mid", "b", "c", "last"}));
    lines.Delete(5);
    lines.Delete(0);
    lines.Delete(1);
    EXPECT_EQ(lines.ToVector(), (Lines{"a", "b", "c"}));
    // A CRLF inside the text given to Put splits it into two lines.
    lines.Put(1, "x\r\ny");
    EXPECT_EQ(lines.ToVector(), (Lines{"a", "x", "y", "c"}));
}

TEST_F(SynMemoTest, IndexErrorsCarryTheirTexts)
{
    memo.Lines().Assign({"a", "b"});
    // "<no error>" comes back when nothing throws, so a missing exception shows up as a readable
    // mismatch.
    auto message = [](auto&& f) -> QString {
        try {
            f();
        } catch (const vcl::EListError& e) {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    };
    auto& lines = memo.Lines();
    EXPECT_EQ(message([&] { lines.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(message([&] { lines.Get(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(message([&] { lines.Put(2, "x"); }), "List index out of bounds (2)");
    EXPECT_EQ(message([&] { lines.Delete(7); }), "List index out of bounds (7)");
    // Insert reports with a different text from Get, Put and Delete, and its first invalid index
    // is Count plus one.
    EXPECT_EQ(message([&] { lines.Insert(3, "x"); }), "Invalid stringlist index 3");
    EXPECT_EQ(message([&] { lines.Insert(-1, "x"); }), "Invalid stringlist index -1");
    lines.Clear();
    EXPECT_EQ(message([&] { lines.Get(0); }), "List index out of bounds (0)");
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(SynMemoTest, LoadErrorsLeaveTheLines)
{
    memo.Lines().Assign({"kept"});
    QDir(dir.path()).mkdir("folder");
    // A missing file and a folder both raise EFOpenError naming the path, and the old lines stay.
    for (const QString& path : {file("missing.txt"), file("folder")}) {
        try {
            memo.Lines().LoadFromFile(path);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const vcl::EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + path);
        }
        EXPECT_EQ(memo.Lines().ToVector(), Lines{"kept"});
    }
}

TEST_F(SynMemoTest, TheOwnSaveWritesPolishTextLongerThanAChunkByteForByte)
{
    // CP-1250 lines with CR breaks, longer together than one chunk of the write.
    std::string file;
    // Lines of 0 to 8 x's plus fixed bytes, each ended by CR, are built until the text reaches
    // 700000 bytes.
    for (int i = 0; file.size() < 700000; ++i)
        file += std::string(static_cast<std::size_t>(i % 9), 'x') +
                "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x84\x80\x94\r";
    // The file ends without a break, and the save adds one back.
    file.pop_back();
    write(this->file("in.txt"), file);
    memo.Lines().LoadFromFile(this->file("in.txt"));
    ASSERT_EQ(memo.Lines().LineBreak(), TLineBreak::CR);
    EXPECT_EQ(saved(), file + "\r");
}

TEST_F(SynMemoTest, AFailedSaveLeavesTheOldFile)
{
    memo.Lines().Assign({"new"});
    // A read-only file.
    const QString readOnly = file("ro.txt");
    write(readOnly, "old\r\n");
    // Read-only for the owner, so SaveToFile must fail on it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    // A writable file in a folder the writer cannot write is saved in place
    // (root may write there anyway; then skip it).
    QDir(dir.path()).mkdir("locked");
    const QString inLocked = file("locked/a.txt");
    write(inLocked, "old\r\n");
    QFile::setPermissions(file("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The probe shows whether the folder really refuses writes, and the in-place check runs only
    // then.
    const bool folderLocks = !QFile(file("locked/probe")).open(QIODevice::WriteOnly);

    // A read-only file, a path in a folder that does not exist, and an empty path each raise
    // EFCreateError naming the path.
    std::vector<QString> paths{readOnly, file("nofolder/a.txt"), QString()};
    for (const QString& path : paths) {
        try {
            memo.Lines().SaveToFile(path);
            ADD_FAILURE() << "saved " << path.toStdString();
        } catch (const vcl::EFCreateError& e) {
            EXPECT_EQ(e.Message(), "Cannot create file " + path);
        }
    }
    EXPECT_EQ(read(readOnly), "old\r\n");
    if (folderLocks) {
        memo.Lines().SaveToFile(inLocked);
        EXPECT_EQ(read(inLocked), "new\r\n");
    }
    // The failed save created no file in the missing folder.
    EXPECT_EQ(read(file("nofolder/a.txt")), "<missing>");
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(file("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(SynMemoTest, LineOperationsLeaveTheModifiedFlag)
{
    auto& lines = memo.Lines();
    lines.Assign({"a", "b"});
    EXPECT_FALSE(memo.Modified());
    // Line operations leave Modified alone, while typing sets it. Assign and LoadFromFile leave it
    // as it was, true or false.
    lines.Put(0, "x");
    lines.Insert(1, "y");
    lines.Delete(2);
    EXPECT_FALSE(memo.Modified());
    type("z");
    EXPECT_TRUE(memo.Modified());
    lines.Assign({"c"});
    EXPECT_TRUE(memo.Modified());
    write(file("in.txt"), "d\r\n");
    lines.LoadFromFile(file("in.txt"));
    EXPECT_TRUE(memo.Modified());
    memo.SetModified(false);
    EXPECT_FALSE(memo.Modified());
    lines.LoadFromFile(file("in.txt"));
    EXPECT_FALSE(memo.Modified());
}

// --- caret and selection ----------------------------------------------------

TEST_F(SynMemoTest, SelectionCountsEveryBreakAsTwo)
{
    // Loaded with LF breaks: the count is the same.
    write(file("lf.txt"), "ab\ncd\n\nef");
    memo.Lines().LoadFromFile(file("lf.txt"));
    memo.SetSelStart(4); // a b CR LF |c
    EXPECT_EQ(memo.CaretY(), 2);
    EXPECT_EQ(memo.CaretX(), 1);
    EXPECT_EQ(memo.SelStart(), 4);
    EXPECT_EQ(memo.SelLength(), 0);
    memo.SetSelStart(1);
    memo.SetSelLength(5);
    EXPECT_EQ(memo.SelText(), "b\r\ncd");
    EXPECT_EQ(memo.SelStart(), 1);
    EXPECT_EQ(memo.SelLength(), 5);
    EXPECT_EQ(memo.CaretY(), 1); // the caret stays at the start
    EXPECT_EQ(memo.CaretX(), 2);
    memo.SetSelStart(0);
    memo.SetSelLength(12);
    EXPECT_EQ(memo.SelText(), "ab\r\ncd\r\n\r\nef");
    memo.SetSelStart(10);
    EXPECT_EQ(memo.CaretY(), 4);
    EXPECT_EQ(memo.SelStart(), 10);
}

TEST_F(SynMemoTest, SelectionCountsCharactersNotBytes)
{
    memo.Lines().Assign({"\xB9\xE6\xEA\xB3", "\xF1\xF3"}); // ąćęł / ńó
    memo.SetSelStart(2);
    memo.SetSelLength(5);
    EXPECT_EQ(memo.SelText(), "\xC4\x99\xC5\x82\r\n\xC5\x84"); // the selection's text is UTF-8
    EXPECT_EQ(memo.CaretX(), 3);
    memo.SetCaretXY(2, 2);
    EXPECT_EQ(memo.SelStart(), 7);
}

TEST_F(SynMemoTest, SetSelTextReplacesAndLeavesTheCaretAfter)
{
    memo.Lines().Assign({"abc"});
    memo.SetSelStart(1);
    memo.SetSelLength(1);
    memo.SetSelText("<b>x\r\ny</b>");
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"a<b>x", "y</b>c"}));
    EXPECT_EQ(memo.CaretY(), 2);
    EXPECT_EQ(memo.CaretX(), 6);
    EXPECT_TRUE(memo.Modified());
    // Undo and Redo each take the whole replacement as one step.
    memo.Undo();
    EXPECT_EQ(memo.Lines().ToVector(), Lines{"abc"});
    memo.Redo();
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"a<b>x", "y</b>c"}));
    // Past the end of a line the text lands where the caret stands.
    memo.SetCaretXY(9, 2);
    EXPECT_EQ(memo.CaretX(), 9);
    memo.SetSelText("z");
    EXPECT_EQ(memo.Lines()[1], "y</b>c  z");
}

TEST_F(SynMemoTest, TextPastTheLineEndGoesInAtTheCaretAfterTheFillingBlanks)
{
    struct Case {
        const char* name;
        Lines before;
        int x, y;
        std::string text;
        Lines after;
        int caretX, caretY;
    } cases[] = {
        {"two columns past a middle line",
         {"ab", "cd", "ef"},
         5,
         2,
         "<b></b>",
         {"ab", "cd  <b></b>", "ef"},
         12,
         2},
        {"one column past the first line", {"ab", "cd", "ef"}, 4, 1, "x", {"ab x", "cd", "ef"}, 5, 1},
        {"past an empty line", {"ab", "", "ef"}, 3, 2, "x\r\ny", {"ab", "  x", "y", "ef"}, 2, 3},
        {"a text over two lines", {"ab", "cd", "ef"}, 6, 2, "1\r\n2", {"ab", "cd   1", "2", "ef"}, 2, 3},
    };
    for (const Case& c : cases) {
        memo.Lines().Assign(c.before);
        memo.SetCaretXY(c.x, c.y);
        ASSERT_EQ(memo.CaretX(), c.x) << c.name;
        memo.SetSelText(c.text);
        EXPECT_EQ(memo.Lines().ToVector(), c.after) << c.name;
        EXPECT_EQ(memo.CaretX(), c.caretX) << c.name;
        EXPECT_EQ(memo.CaretY(), c.caretY) << c.name;
        memo.Undo();
        // One Undo removes the filling blanks together with the text.
        EXPECT_EQ(memo.Lines().ToVector(), c.before) << c.name << ": the blanks are undone with the text";
    }
}

TEST_F(SynMemoTest, ClearSelectionDeletesOnlyASelection)
{
    memo.Lines().Assign({"abc"});
    memo.SetSelStart(1);
    // An empty selection deletes nothing, unlike a Delete key.
    memo.ClearSelection();
    EXPECT_EQ(memo.Lines()[0], "abc");
    memo.SetSelLength(1);
    memo.ClearSelection();
    EXPECT_EQ(memo.Lines()[0], "ac");
}

TEST_F(SynMemoTest, TypingIsUndoneAsOneGroup)
{
    type("a");
    type("b");
    type("c");
    EXPECT_EQ(memo.Lines().ToVector(), Lines{"abc"});
    // Three typed characters undo as one step, back to the unmodified state, and Redo marks the
    // document modified again.
    memo.Undo();
    EXPECT_EQ(memo.Lines().Count(), 1);
    EXPECT_EQ(memo.Lines()[0], "");
    EXPECT_FALSE(memo.Modified());
    memo.Redo();
    EXPECT_EQ(memo.Lines()[0], "abc");
    EXPECT_TRUE(memo.Modified());
}

// --- every character kept ----------------------------------------------------

TEST_F(SynMemoTest, TypedCharactersAreKept)
{
    // Whatever is typed is what the document holds; the 8-bit view of the
    // lines shows what CP-1250 lacks by its fit.
    struct Case {
        QString typed;
        std::string utf8;
        std::string cp1250;
    } cases[] = {
        {QString::fromUtf8("ж"), "\xD0\xB6", "?"},
        {QString::fromUtf8("ñ"), "\xC3\xB1", "n"},
        {QString::fromUtf8("ą"), "\xC4\x85", "\xB9"},
        {QString::fromUtf8("€"), "\xE2\x82\xAC", "\x80"},
        {QString::fromUtf8("😀"), "\xF0\x9F\x98\x80", "?"},
        {QString::fromUtf8("\u200B"), "\xE2\x80\x8B", "?"}, // a zero-width space
        {QString(QChar(0xFEFF)), "\xEF\xBB\xBF", ""},
    };
    // The buffer holds the typed character as UTF-8. The 8-bit line shows its CP-1250 form, its
    // fit, or "?", and U+FEFF shows as nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        memo.Lines().Clear();
        type(c.typed);
        EXPECT_EQ(hex(std::string(memo.BufferText())), hex(c.utf8));
        EXPECT_EQ(hex(memo.Lines()[0]), hex(c.cp1250));
        EXPECT_EQ(memo.CaretX(), 2); // one character, however many bytes
    }
}

TEST_F(SynMemoTest, PastedTextIsKeptAndItsBreaksBecomeLines)
{
    // A zero-width space and a U+FEFF among them, kept too.
    QApplication::clipboard()->setText(QString::fromUtf8("żółw ж\r\nñ\u200B → 😀\uFEFF"));
    memo.PasteFromClipboard();
    EXPECT_EQ(std::string(memo.BufferText()), "żółw ж\nñ\u200B → 😀\uFEFF");
    EXPECT_EQ(memo.Lines().GetUtf8(1), "ñ\u200B → 😀\uFEFF");
    EXPECT_EQ(memo.CaretX(), 8);
}

TEST_F(SynMemoTest, DroppedTextIsKeptAndItsBreaksBecomeLines)
{
    memo.Lines().Assign({"ab"});
    // Showing and processing events gives the viewport a size, so its centre is a real drop point.
    memo.resize(400, 200);
    memo.show();
    QApplication::processEvents();
    QMimeData data;
    data.setText(QString::fromUtf8("ñ Ж\r\n→ 😀\r"));
    const QPoint at = memo.viewport()->rect().center();
    // Enter, move and drop follow one another as in a real drag. The text's lone CR and its CRLF
    // must both become LF.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo.viewport(), &drop);
    const std::string text(memo.BufferText());
    EXPECT_NE(text.find("ñ Ж\n→ 😀\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(SynMemoTest, OtherInsertionsKeepTheirCharacters)
{
    // SCI_REPLACESEL inserts without going through a key event, and the characters must still be
    // kept.
    memo.SendScintilla(SB::SCI_REPLACESEL, "xжy");
    QCoreApplication::processEvents();
    EXPECT_EQ(memo.Lines().GetUtf8(0), "xжy");
}

TEST_F(SynMemoTest, Utf8LineOperations)
{
    memo.Lines().Assign({"a", "b"});
    // InsertUtf8 at Count appends, and a CRLF in the text splits it. The lines end as ñ, Σ, "→ 😀",
    // b and ж.
    memo.Lines().PutUtf8(0, "→ 😀");
    memo.Lines().InsertUtf8(2, "ж");
    memo.Lines().InsertUtf8(0, "ñ\r\nΣ");
    EXPECT_EQ(std::string(memo.BufferText()), "ñ\nΣ\n→ 😀\nb\nж");
    EXPECT_EQ(memo.Lines().GetUtf8(2), "→ 😀");
    EXPECT_EQ(memo.Lines().Get(2), "? ?"); // the CP-1250 view: its fit or "?"
    EXPECT_FALSE(memo.Modified());
    // Five lines, so index 5 is out of range, and 7 is past the point where an insert may go.
    EXPECT_THROW(memo.Lines().GetUtf8(5), vcl::EListError);
    EXPECT_THROW(memo.Lines().InsertUtf8(7, "x"), vcl::EListError);
}

TEST_F(SynMemoTest, AColumnBlockPastesBackAsAColumn)
{
    memo.Lines().Assign({"abcd", "efgh", "ijkl"});
    memo.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONANCHOR, 1); // b
    memo.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARET, 7);  // g (line 2)
    EXPECT_EQ(memo.SelText(), "b\r\nf");
    memo.CopyToClipboard();
    memo.SetCaretXY(4, 2);
    // Pasting before h puts each row of the block at the same column on successive lines.
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"abcd", "efgbh", "ijkfl"}));
}

// --- status notifications ---------------------------------------------------

TEST_F(SynMemoTest, StatusChangesAreReportedFromWithinTheEdit)
{
    std::vector<TSynStatusChanges> seen;
    std::vector<bool> modifiedSeen;
    // Modified is read inside the callback, which shows it is already set while the change is
    // reported.
    memo.OnStatusChange = [&](TSynMemo* sender, TSynStatusChanges changes) {
        EXPECT_EQ(sender, &memo);
        seen.push_back(changes);
        modifiedSeen.push_back(sender->Modified());
    };
    // ORs together everything reported since the last call, then forgets it.
    auto all = [&] {
        TSynStatusChanges u = 0;
        for (auto c : seen)
            u |= c;
        seen.clear();
        return u;
    };
    memo.Lines().Assign({"ab", "cd"});
    EXPECT_TRUE(all() & scAll);
    type("x");
    const TSynStatusChanges typed = all();
    EXPECT_TRUE(typed & scModified);
    EXPECT_TRUE(typed & scCaretX);
    EXPECT_TRUE(modifiedSeen.back());
    memo.SetCaretXY(1, 2);
    EXPECT_EQ(all() & (scCaretX | scCaretY), scCaretX | scCaretY);
    memo.SetCaretXY(3, 2);
    // Moving along the same line reports only scCaretX.
    EXPECT_EQ(all() & (scCaretX | scCaretY), scCaretX);
    memo.SetModified(false);
    EXPECT_TRUE(all() & scModified);
    EXPECT_FALSE(modifiedSeen.back());
    memo.SetSelStart(0);
    memo.SetSelLength(2);
    EXPECT_TRUE(all() & scSelection);
    memo.SetCaretXY(2, 2);
    all();
    // A line inserted above moves the caret's line number, which is reported as scCaretY.
    memo.Lines().Insert(0, "top"); // the caret's line moves down
    EXPECT_TRUE(all() & scCaretY);
    write(file("in.txt"), "a");
    memo.Lines().LoadFromFile(file("in.txt"));
    EXPECT_TRUE(all() & scAll);
    memo.SetCaretXY(1, 1);
    all();
    memo.SetCaretXY(1, 1);
    EXPECT_TRUE(seen.empty()); // nothing changed, nothing reported
}

// --- editing behaviour ------------------------------------------------------

TEST_F(SynMemoTest, TrailingBlanksGoWhenTheCaretLeavesTheEditedLine)
{
    type("ab  ");
    // Trailing blanks are removed only when the caret leaves the line. Undo then restores just the
    // removed blanks and keeps the new line, so the trimming is its own undo step.
    EXPECT_EQ(memo.Lines()[0], "ab  "); // still on the line
    type("\r", Qt::Key_Return);
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"ab", ""}));
    memo.Undo();
    EXPECT_EQ(memo.Lines().ToVector(), (Lines{"ab  ", ""}));
}

TEST_F(SynMemoTest, AutoIndentAndSmartTabs)
{
    memo.Lines().Assign({"    abc def  ghi"});
    memo.SetCaretXY(17, 1);
    type("\r", Qt::Key_Return);
    // The new line takes the four leading blanks of the line above.
    EXPECT_EQ(memo.CaretX(), 5); // indented as the line above
    type("\t", Qt::Key_Tab);
    // Tab moves to where the next word starts in the line above: "def" at column 9, "ghi" at 14.
    // It fills the gap with spaces.
    EXPECT_EQ(memo.CaretX(), 9); // under "def"
    type("\t", Qt::Key_Tab);
    EXPECT_EQ(memo.CaretX(), 14); // under "ghi"
    type("x");
    EXPECT_EQ(memo.Lines()[1], std::string(13, ' ') + "x");
    EXPECT_EQ(memo.Lines()[1].find('\t'), std::string::npos);
}

// --- settings ---------------------------------------------------------------

TEST_F(SynMemoTest, SettingsOfANewEditor)
{
    auto sci = [&](unsigned msg, unsigned long w = 0) { return memo.SendScintilla(msg, w); };
    EXPECT_EQ(sci(SB::SCI_GETTABWIDTH), 8);
    EXPECT_EQ(sci(SB::SCI_GETUSETABS), 0);
    EXPECT_EQ(sci(SB::SCI_GETBACKSPACEUNINDENTS), 1);
    EXPECT_TRUE(memo.autoIndent());
    EXPECT_FALSE(memo.overwriteMode());
    EXPECT_EQ(sci(SB::SCI_GETEDGEMODE), SB::EDGE_LINE);
    EXPECT_EQ(sci(SB::SCI_GETEDGECOLUMN), 80);
    EXPECT_EQ(memo.edgeColor(), QApplication::palette().color(QPalette::Light));
    EXPECT_EQ(sci(SB::SCI_GETMARGINWIDTHN, 0), 30);
    EXPECT_EQ(sci(SB::SCI_GETMARGINTYPEN, 0), SB::SC_MARGIN_COLOUR);
    EXPECT_EQ(memo.marginBackgroundColor(0), QApplication::palette().color(QPalette::Button));
    for (int m = 1; m < 5; ++m)
        EXPECT_EQ(sci(SB::SCI_GETMARGINWIDTHN, m), 0) << m;
    // The scroll width is kMaxLeftChar times the default style's width of "W".
    const long charWidth = memo.SendScintilla(SB::SCI_TEXTWIDTH, SB::STYLE_DEFAULT, "W");
    EXPECT_EQ(sci(SB::SCI_GETSCROLLWIDTH), TSynMemo::kMaxLeftChar * charWidth);
    EXPECT_EQ(TSynMemo::kMaxLeftChar, 2048);
    EXPECT_EQ(sci(SB::SCI_GETHSCROLLBAR), 1);
    EXPECT_EQ(sci(SB::SCI_GETVSCROLLBAR), 1);
    EXPECT_EQ(sci(SB::SCI_GETVIRTUALSPACEOPTIONS), SB::SCVS_RECTANGULARSELECTION | SB::SCVS_USERACCESSIBLE);
    // The buffer keeps LF breaks, while SelText and SelStart report CRLF.
    EXPECT_EQ(sci(SB::SCI_GETEOLMODE), SB::SC_EOL_LF);
    EXPECT_TRUE(memo.viewport()->acceptDrops());
    EXPECT_EQ(memo.font().family(), "Courier New");
    EXPECT_EQ(memo.font().pointSize(), 10);
    EXPECT_EQ(QFontInfo(QFont("Courier New", 10)).fixedPitch(), true);
    EXPECT_TRUE(memo.Hint().isEmpty());
    EXPECT_TRUE(memo.toolTip().isEmpty());
}

TEST_F(SynMemoTest, AltDragMakesAColumnBlock)
{
    memo.Lines().Assign({"abcdef", "ghijkl", "mnopqr"});
    memo.resize(400, 200);
    memo.show();
    QCoreApplication::processEvents();
    auto point = [&](long pos) {
        // The point is 3 pixels below the top of the character, so it falls inside its line.
        return QPointF(memo.SendScintilla(SB::SCI_POINTXFROMPOSITION, 0, pos),
                       memo.SendScintilla(SB::SCI_POINTYFROMPOSITION, 0, pos) + 3);
    };
    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, memo.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::AltModifier);
        QApplication::sendEvent(memo.viewport(), &e);
    };
    mouse(QEvent::MouseButtonPress, point(1), Qt::LeftButton);
    mouse(QEvent::MouseMove, point(17), Qt::LeftButton); // "p" on line 3
    mouse(QEvent::MouseButtonRelease, point(17), Qt::NoButton);
    EXPECT_TRUE(memo.SendScintilla(SB::SCI_SELECTIONISRECTANGLE));
    EXPECT_EQ(memo.SelText(), "bc\r\nhi\r\nno");
}

TEST_F(SynMemoTest, TheTabKeyEditsTheText)
{
    QWidget window;
    auto* m = new TSynMemo(&window);
    // With another focusable widget present, Tab could move the focus, but here it must put 8
    // blanks into the text.
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    m->setFocus();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(m, &tab);
    EXPECT_EQ(m->Lines().ToVector(), Lines{std::string(8, ' ')});
}

TEST_F(SynMemoTest, EachEditorGetsItsOwnLexer)
{
    TSynHTMLSyn html;
    TSynMemo other;
    memo.SetHighlighter(&html);
    // One highlighter object shared by two memos gives each its own lexer, so clearing one leaves
    // the other's.
    other.SetHighlighter(&html);
    ASSERT_NE(memo.lexer(), nullptr);
    ASSERT_NE(other.lexer(), nullptr);
    EXPECT_NE(memo.lexer(), other.lexer());
    EXPECT_EQ(memo.Highlighter(), &html);
    EXPECT_EQ(memo.lexer()->font(0).family(), "Courier New");
    memo.SetHighlighter(nullptr);
    EXPECT_EQ(memo.lexer(), nullptr);
    EXPECT_EQ(memo.Highlighter(), nullptr);
    EXPECT_NE(other.lexer(), nullptr);
    EXPECT_EQ(memo.font().family(), "Courier New");
}

} // namespace

namespace
{

// Assistive technology reads the text in characters, whatever their UTF-8 length.
TEST(SynMemoAccessible, TextCaretAndSelectionInCharacters)
{
    // Two lines of four characters each.
    TSynMemo memo;
    memo.Lines().Assign({"\xB3\xF3"
                         "d\x9F",
                         "\x84"
                         "ab\x94"}); // łódź / „ab”
    TSynHTMLSyn html;
    memo.SetHighlighter(&html);
    // With a highlighter set, the modification mask holds only the before-insert and before-delete
    // events.
    EXPECT_EQ(memo.SendScintilla(SB::SCI_GETMODEVENTMASK), SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE);
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(acc, nullptr);
    QAccessibleTextInterface* text = acc->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(acc->role(), QAccessible::EditableText);
    EXPECT_TRUE(acc->text(QAccessible::Value).isEmpty()) << "the text is offered piece by piece, not whole";
    // Here a break counts as one character, 4 + 1 + 4, unlike SelStart, which counts two.
    EXPECT_EQ(text->characterCount(), 9);
    EXPECT_EQ(text->text(0, 9), QString::fromUtf8("łódź\n„ab”"));
    EXPECT_EQ(text->text(3, 6), QString::fromUtf8("ź\n„"));
    memo.SetCaretXY(3, 2);
    EXPECT_EQ(text->cursorPosition(), 7);
    text->setCursorPosition(2);
    EXPECT_EQ(memo.CaretX(), 3);
    EXPECT_EQ(memo.CaretY(), 1);
    text->setSelection(0, 1, 8);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(memo.SelText(), "\xC3\xB3"
                              "d\xC5\xBA\r\n\xE2\x80\x9E"
                              "ab");
    EXPECT_EQ(text->selectionCount(), 1);
}

} // namespace
