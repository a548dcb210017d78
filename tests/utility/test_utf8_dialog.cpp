/*
 * Tests the UTF-8 inspector dialog through its controls: text is put in the input box, Process,
 * clear and the copy buttons are clicked or keys are sent, and the two read-only list boxes are
 * read back. Message boxes and the clipboard are replaced by scripted fakes that stay installed
 * for a scope, so each test states which boxes must appear and what the clipboard must hold. The
 * fixture creates the dialog before each test, and its helpers look controls up by resource id.
 * The last test calls the two list formatters directly, without the dialog.
 */
#include "Utf8Dialog.h"
#include "UtilityTestSupport.h"
#include "resource.h"

#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Caption that error boxes must carry: the program file's name without its folder or last suffix,
// so "/opt/x/tool.test" gives "tool".
QString appTitle() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

class InspectorTest : public ::testing::Test
{
  protected:
    void SetUp() override { dlg.Create(); }
    QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }
    QPushButton* button(int id) { return qobject_cast<QPushButton*>(dlg.GetDlgItem(id)); }
    // Sets the text without key events, so nothing changes in the lists until Process runs.
    void type(const QString& text) { edit(IDC_EDIT_UTF16_INPUT)->setText(text); }
    QString words() { return edit(IDC_EDIT_UTF16_WORDS)->text(); }
    QString bytes() { return edit(IDC_EDIT_UTF8_BYTES)->text(); }
    // A message box with the error icon and this string table row.
    static std::function<ui::Button(const ui::MessageBoxRequest&)> errorBox(const char* text)
    {
        // The lambda keeps only the pointer, so it must point at a string that outlives the box;
        // the callers pass literals.
        return [text](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, QString::fromUtf8(text));
            EXPECT_EQ(r.icon, ui::Icon::Error);
            EXPECT_EQ(r.caption, appTitle());
            EXPECT_EQ(r.buttons, ui::Buttons{ui::Button::Ok});
            return ui::Button::Ok;
        };
    }

    CUtf8InspectorDlg dlg;
};

TEST_F(InspectorTest, TemplateControlsAndFont)
{
    EXPECT_EQ(dlg.windowTitle(), "UTF-8 Inspector");
    EXPECT_EQ(button(IDC_BUTTON_PROCESS)->text(), "Process");
    EXPECT_TRUE(button(IDC_BUTTON_PROCESS)->isDefault());
    EXPECT_EQ(button(IDC_BUTTON_INSPECTOR_CLEAR)->text(), "clear");
    EXPECT_TRUE(edit(IDC_EDIT_UTF16_WORDS)->isReadOnly());
    EXPECT_TRUE(edit(IDC_EDIT_UTF8_BYTES)->isReadOnly());
    EXPECT_FALSE(edit(IDC_EDIT_UTF16_INPUT)->isReadOnly());
    EXPECT_EQ(edit(IDC_EDIT_UTF16_INPUT)->font().pointSize(), 20);
    // Dialog units became pixels: the input box is wider than the Process button, which
    // stands to its right, and everything lies inside the dialog.
    const QRect input = edit(IDC_EDIT_UTF16_INPUT)->geometry();
    const QRect process = button(IDC_BUTTON_PROCESS)->geometry();
    EXPECT_GT(input.width(), 190);
    EXPECT_GT(process.left(), input.right());
    EXPECT_TRUE(dlg.rect().contains(button(IDC_BUTTON_COPY_UTF8)->geometry()));
}

TEST_F(InspectorTest, ProcessShowsUnitsAndBytes)
{
    struct Case {
        const char16_t* text;
        const char* words;
        const char* bytes;
        int length = -1; // -1: up to the first zero unit
    } cases[] = {
        {u"A", "{0x0041, 0x0000}", "{0x41, 0x00}"},
        {u" ", "{0x0020, 0x0000}", "{0x20, 0x00}"},
        {u"\u00E9\u20AC", "{0x00E9, 0x20AC, 0x0000}", "{0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x00}"},
        {u"\U0001F600", "{0xD83D, 0xDE00, 0x0000}", "{0xF0, 0x9F, 0x98, 0x80, 0x00}"},
        {u"\xD800", "{0xD800, 0x0000}", "{0xEF, 0xBF, 0xBD, 0x00}"},
        {u"\u0142\uFEFF", "{0x0142, 0xFEFF, 0x0000}", "{0xC5, 0x82, 0xEF, 0xBB, 0xBF, 0x00}"},
        // A zero unit typed or pasted in is a character of the text: both
        // lists show it and what follows it.
        {u"a\0b", "{0x0061, 0x0000, 0x0062, 0x0000}", "{0x61, 0x00, 0x62, 0x00}", 3},
        {u"\0", "{0x0000, 0x0000}", "{0x00, 0x00}", 1},
        {u"\0\U0001F600\0", "{0x0000, 0xD83D, 0xDE00, 0x0000, 0x0000}",
         "{0x00, 0xF0, 0x9F, 0x98, 0x80, 0x00, 0x00}", 4},
    };
    for (const auto& c : cases) {
        // With an explicit length, zero units inside the text are kept: u"a\0b" with length 3 is
        // three units, and the lists then add a closing zero, giving {0x0061, 0x0000, 0x0062,
        // 0x0000}.
        type(mfc::CString::fromUnits(c.text, c.length));
        button(IDC_BUTTON_PROCESS)->click();
        // Every list ends with one zero entry for the terminator, and an unpaired surrogate such
        // as 0xD800 comes out as the bytes EF BF BD.
        EXPECT_EQ(words(), c.words);
        EXPECT_EQ(bytes(), c.bytes);
    }
}

TEST_F(InspectorTest, ListsWiderThanTheirBoxShowTheirStart)
{
    // The dialog is shown so that widths and font metrics belong to laid-out widgets. Forty copies
    // of U+0105 give 41 entries; the ASSERT makes sure the text really overflows the box, since
    // otherwise the caret check would prove nothing.
    dlg.show();
    type(QString(40, u'\u0105'));
    button(IDC_BUTTON_PROCESS)->click();
    for (int id : {IDC_EDIT_UTF16_WORDS, IDC_EDIT_UTF8_BYTES}) {
        QLineEdit* list = edit(id);
        ASSERT_GT(list->fontMetrics().horizontalAdvance(list->text()), list->width());
        // The caret at the start keeps the first characters in view.
        EXPECT_EQ(list->cursorPosition(), 0);
    }
    dlg.hide();
}

TEST_F(InspectorTest, EmptyInputKeepsTheListsAndClearEmptiesAll)
{
    type("A");
    button(IDC_BUTTON_PROCESS)->click();
    ScriptedDialogs d;
    // Two identical boxes are scripted: one for Process on the empty input, one for Process after
    // clear at the end of the test.
    d.box(errorBox("There is no UTF-16 text input.")).box(errorBox("There is no UTF-16 text input."));
    ScriptedDialogs::Scope scope(d);
    type("");
    button(IDC_BUTTON_PROCESS)->click();
    // A failed Process leaves the lists holding the previous result.
    EXPECT_EQ(words(), "{0x0041, 0x0000}");
    EXPECT_EQ(bytes(), "{0x41, 0x00}");
    type("B");
    button(IDC_BUTTON_INSPECTOR_CLEAR)->click();
    EXPECT_EQ(edit(IDC_EDIT_UTF16_INPUT)->text(), "");
    EXPECT_EQ(words(), "");
    EXPECT_EQ(bytes(), "");
    button(IDC_BUTTON_PROCESS)->click();
}

TEST_F(InspectorTest, EnterProcessesAndEscapeCloses)
{
    dlg.show();
    type("A");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit(IDC_EDIT_UTF16_INPUT), &enter);
    EXPECT_EQ(words(), "{0x0041, 0x0000}");
    // The script holds no boxes, so closing with Escape must not ask anything before ending with
    // IDCANCEL.
    ScriptedDialogs d; // no box may come
    ScriptedDialogs::Scope scope(d);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit(IDC_EDIT_UTF16_INPUT), &esc);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mfc::IDCANCEL);
}

TEST_F(InspectorTest, CopyPutsTheListAsShown)
{
    FakeClipboard clip;
    FakeClipboard::Scope cs(clip);
    button(IDC_BUTTON_COPY_UTF16)->click(); // an empty list copies an empty text
    EXPECT_TRUE(clip.hasText);
    EXPECT_EQ(clip.text, "");
    // Each copy must leave the clipboard closed again.
    EXPECT_FALSE(clip.isOpen);
    type("\u0105");
    button(IDC_BUTTON_PROCESS)->click();
    button(IDC_BUTTON_COPY_UTF16)->click();
    EXPECT_EQ(clip.text, "{0x0105, 0x0000}");
    button(IDC_BUTTON_COPY_UTF8)->click();
    EXPECT_EQ(clip.text, "{0xC4, 0x85, 0x00}");
    EXPECT_FALSE(clip.isOpen);
}

TEST_F(InspectorTest, ClipboardFailuresShowTheirMessages)
{
    struct Case {
        FakeClipboard::Step step;
        const char* message;
        bool closed;
    } cases[] = {
        {FakeClipboard::Step::Open, "Cannot open the clipboard.", false},
        {FakeClipboard::Step::Empty, "Cannot empty the clipboard.", true},
        {FakeClipboard::Step::Set, "Cannot set clipboard data.", true},
        {FakeClipboard::Step::Close, "Cannot close the clipboard.", true},
    };
    type("x");
    button(IDC_BUTTON_PROCESS)->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FakeClipboard clip;
        clip.failAt = c.step;
        FakeClipboard::Scope cs(clip);
        ScriptedDialogs d;
        d.box(errorBox(c.message));
        ScriptedDialogs::Scope scope(d);
        button(IDC_BUTTON_COPY_UTF8)->click();
        // A failed open leaves nothing to close; a failure at any later step still closes the
        // clipboard once. Text is counted as placed only when the failure comes at the close,
        // after the data was set.
        EXPECT_EQ(clip.closes, c.closed ? 1 : 0);
        EXPECT_EQ(clip.hasText, c.step == FakeClipboard::Step::Close);
    }
}

TEST(FormatLists, TakeExactlyCountItemsUnsigned)
{
    const unsigned char high[] = {0x80, 0xFF, 0x00, 0x41};
    // Exactly count items are printed, with no braces and no added terminator; a zero inside the
    // count is shown, and bytes from 0x80 up print as unsigned values such as 0xFF.
    EXPECT_EQ(FormatUtf8Bytes(high, 2).toQString(), "0x80, 0xFF");
    EXPECT_EQ(FormatUtf8Bytes(high, 4).toQString(), "0x80, 0xFF, 0x00, 0x41");
    const char16_t units[] = {0xFFFF, 0x0001, 0xABCD};
    EXPECT_EQ(FormatUtf16Words(units, 1).toQString(), "0xFFFF");
    EXPECT_EQ(FormatUtf16Words(units, 3).toQString(), "0xFFFF, 0x0001, 0xABCD");
}

} // namespace
