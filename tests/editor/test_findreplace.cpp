// The find and replace commands, driven through the main window with the
// dialogs answered by the scripted dialog service.
#include "EditorFixture.h"
#include "Unit2.h"
#include "Unit3.h"

#include "platform/synedit/SynSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace synedit;
using Lines = std::vector<std::string>;

namespace
{

// kNotFound follows a find or any repeat; kTextNotFound follows the replace command. Each test
// queues the one for the command it runs.
const QString kNotFound = QStringLiteral("Takiej frazy już nie znaleziono.");
const QString kTextNotFound = QStringLiteral("Takiego tekstu już nie znaleziono.");

// Every item of the box in order, the empty ones included.
QStringList items(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// The expected history is the given texts followed by empty strings up to ten items. For example,
// history({"alfa"}) is "alfa" and nine empty strings.
QStringList history(std::initializer_list<const char*> filled)
{
    QStringList l;
    for (const char* s : filled)
        l << QString::fromUtf8(s);
    while (l.size() < 10)
        l << QString();
    return l;
}

void choose(QGroupBox* group, int index) { searchdlg::SetItemIndex(group, index); }

// A key as the focused box gets it, or as its line edit does.
void press(QComboBox* box, int key, bool toEdit = false)
{
    // The event goes either to the combo box or to its line edit, so a test can cover both places
    // the dialog has to catch the key.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(toEdit ? static_cast<QWidget*>(box->lineEdit()) : box, &e);
}

class FindReplaceTest : public EditorTest
{
  protected:
    // Each test gets a form whose find and replace dialogs are the fixture's form2 and form3, so
    // the scripts can check by address which dialog was opened.
    void SetUp() override
    {
        EditorTest::SetUp();
        makeForm();
        form->Form2 = &form2;
        form->Form3 = &form3;
    }

    // The document opens as a new tab through the New command. The caret is 1-based, while
    // setSelection in the tests takes 0-based columns.
    TSynMemo* document(const Lines& lines, int caretX = 1, int caretY = 1)
    {
        form->mnuNowy1Click(nullptr);
        TSynMemo* m = form->ActiveMemo();
        m->Lines().Assign(lines);
        m->SetCaretXY(caretX, caretY);
        return m;
    }

    // A document holding `utf8` (LF breaks) as loaded, every character kept.
    TSynMemo* page(const std::string& utf8, int caretX = 1, int caretY = 1)
    {
        form->mnuNowy1Click(nullptr);
        TSynMemo* m = form->ActiveMemo();
        m->Lines().AssignLoadedText(utf8, TLineBreak::LF, true);
        m->SetCaretXY(caretX, caretY);
        return m;
    }
    // The buffer as raw bytes, so checks compare the exact UTF-8, including characters outside the
    // old code page.
    std::string bytes() { return std::string(form->ActiveMemo()->BufferText()); }

    // The find dialog, given a text and closed with its OK button.
    void findDialog(const QString& text, std::function<void(TForm2&)> settings = {})
    {
        // The script runs while the dialog is modal. It checks that form2 is the dialog shown,
        // fills the text, applies any extra settings and clicks OK, and the dialog's result
        // becomes the modal answer.
        dialogs.modal([this, text, settings](QDialog* d) {
            EXPECT_EQ(d, &form2);
            form2.FindText->setEditText(text);
            if (settings) settings(form2);
            form2.Button1->click();
            return form2.result();
        });
    }
    // The replace dialog, given both texts and closed with `button`.
    void replaceDialog(const QString& find, const QString& replace, QPushButton* TForm3::*button,
                       std::function<void(TForm3&)> settings = {})
    {
        // The same for form3. The button is a pointer to member, so one helper serves both OK
        // (Button1) and ReplaceAll.
        dialogs.modal([=, this](QDialog* d) {
            EXPECT_EQ(d, &form3);
            form3.FindText->setEditText(find);
            form3.ReplaceText->setEditText(replace);
            if (settings) settings(form3);
            (form3.*button)->click();
            return form3.result();
        });
    }
    void message(const QString& text)
    {
        // Scripts one message box with this exact text and the application title as caption,
        // answered OK. It is queued before the command that shows it.
        dialogs.box([text](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, text);
            EXPECT_EQ(r.caption, vcl::Application().Title);
            return ui::Button::Ok;
        });
    }
    std::string selected() { return form->ActiveMemo()->SelText(); }
    Lines text() { return form->ActiveMemo()->Lines().ToVector(); }

    // The dialogs outlive each command within a test, so their histories build up from one search
    // to the next.
    TForm2 form2;
    TForm3 form3;
};

TEST_F(FindReplaceTest, TheDialogsOpenWithTheWordAtTheCaretFullySelected)
{
    // In "alfa beta" column 7 is inside "beta". Column 6 of "alfa  beta" falls between the two
    // spaces, so no word is taken. The third line checks a word with non-ASCII letters.
    struct Case {
        const char* line;
        int caretX;
        const char* word;
    } cases[] = {
        {"alfa beta", 7, "beta"}, {"alfa  beta", 6, ""}, {"za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9", 3, "zażółć"}};
    for (const Case& c : cases) {
        TSynMemo* m = document({c.line}, c.caretX);
        // The selection runs from the line start to the caret. The script checks that it is gone
        // and that the caret has not moved.
        m->setSelection(0, 0, 0, c.caretX - 1); // gone once the dialog opens
        dialogs.modal([&](QDialog*) {
            EXPECT_EQ(form2.FindText->currentText(), QString::fromUtf8(c.word)) << c.line;
            EXPECT_EQ(form2.FindText->lineEdit()->selectedText(), QString::fromUtf8(c.word)) << c.line;
            EXPECT_FALSE(m->hasSelectedText()) << c.line;
            EXPECT_EQ(m->CaretX(), c.caretX) << c.line;
            return int(vcl::mrCancel);
        });
        // Both dialogs are answered Cancel, so no search runs and the same case can go on to the
        // replace dialog.
        form->mnuFindClick(nullptr);
        dialogs.modal([&](QDialog*) {
            EXPECT_EQ(form3.FindText->currentText(), QString::fromUtf8(c.word)) << c.line;
            EXPECT_EQ(form3.FindText->lineEdit()->selectedText(), QString::fromUtf8(c.word)) << c.line;
            return int(vcl::mrCancel);
        });
        form->mnuReplaceClick(nullptr);
    }
}

TEST_F(FindReplaceTest, TheControlsOfEitherDialogSetTheOptionBits)
{
    // Each control sets one bit. The last row turns on all five, whose bits together make 31.
    struct Case {
        bool matchCase, wholeWords;
        int scope, direction, origin;
        TSynSearchOptions bits;
    } cases[] = {
        {false, false, 0, 0, 0, 0},
        {true, false, 0, 0, 0, ssoMatchCase},
        {false, true, 0, 0, 0, ssoWholeWord},
        {false, false, 0, 1, 0, ssoBackwards},
        {false, false, 0, 0, 1, ssoEntireScope},
        {false, false, 1, 0, 0, ssoSelectedOnly},
        {true, true, 1, 1, 1, 31},
    };
    document({"x"});
    for (const Case& c : cases) {
        findDialog(QStringLiteral("alfa"), [&](TForm2& f) {
            f.CaseSensitive->setChecked(c.matchCase);
            f.Wholewords->setChecked(c.wholeWords);
            choose(f.Scope, c.scope);
            choose(f.Direction, c.direction);
            choose(f.Origin, c.origin);
        });
        // "alfa" is not in a document holding "x", so the search fails, yet the options are still
        // stored.
        message(kNotFound);
        form->mnuFindClick(nullptr);
        EXPECT_EQ(form->SearchOptions(), c.bits | ssoPrompt);
        EXPECT_EQ(form->SearchText(), "alfa");
        // A find also stores its text as the replacement.
        EXPECT_EQ(form->ReplaceText(), "alfa");

        for (QPushButton* TForm3::*button : {&TForm3::Button1, &TForm3::ReplaceAll}) {
            replaceDialog(QStringLiteral("alfa"), QStringLiteral("beta"), button, [&](TForm3& f) {
                f.CaseSensitive->setChecked(c.matchCase);
                f.Wholewords->setChecked(c.wholeWords);
                choose(f.Scope, c.scope);
                choose(f.Direction, c.direction);
                choose(f.Origin, c.origin);
            });
            message(kTextNotFound);
            form->mnuReplaceClick(nullptr);
            // Only ReplaceAll adds ssoReplaceAll; the OK button gives ssoReplace alone.
            const TSynSearchOptions all = button == &TForm3::ReplaceAll ? ssoReplaceAll : 0;
            EXPECT_EQ(form->SearchOptions(), c.bits | ssoReplace | all | ssoPrompt);
            EXPECT_EQ(form->ReplaceText(), "beta");
        }
    }
}

TEST_F(FindReplaceTest, AFindInTheWholeTextSelectsTheFirstMatchAndRepeatsGoOnFromThere)
{
    document({"alfa 1", "alfa 2", "alfa 3"}, 1, 3);
    findDialog(QStringLiteral("alfa"), [](TForm2& f) { choose(f.Origin, 1); });
    form->mnuFindClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->CaretY(), 1);
    EXPECT_EQ(selected(), "alfa");

    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->CaretY(), 2);
    // The repeat drops ssoEntireScope, so it goes on from the caret instead of starting over at
    // the top.
    EXPECT_EQ(form->SearchOptions() & ssoEntireScope, 0);
    form->mnuZamianaNextClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->CaretY(), 3);
    message(kNotFound);
    form->mnuFindNextClick(nullptr);
    // The failed repeat leaves the caret on the last match.
    EXPECT_EQ(form->ActiveMemo()->CaretY(), 3);
    EXPECT_EQ(form->SearchText(), "alfa"); // kept, so a repeat tries again
}

TEST_F(FindReplaceTest, ARepeatSearchesTheDocumentThatIsActiveNow)
{
    document({"x alfa"});
    findDialog(QStringLiteral("alfa"));
    form->mnuFindClick(nullptr);
    TSynMemo* second = document({"", "alfa"});
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(second->CaretY(), 2);
    EXPECT_EQ(second->SelText(), "alfa");
}

TEST_F(FindReplaceTest, ASelectionIsGoneForTheDialogButLimitsALaterRepeat)
{
    TSynMemo* m = document({"alfa [alfa] alfa"});
    m->setSelection(0, 5, 0, 11);
    // Scope index 1 is the selection only. Opening the dialog drops the selection, so this first
    // search is not limited to it.
    findDialog(QStringLiteral("alfa"), [](TForm2& f) { choose(f.Scope, 1); });
    form->mnuFindClick(nullptr);
    EXPECT_EQ(m->CaretX(), 17); // the one after the caret, outside the old selection

    m->setSelection(0, 4, 0, 11); // " [alfa]": the repeat stays inside it
    form->mnuFindNextClick(nullptr);
    // CaretX 11 is just past the bracketed "alfa" at columns 7 to 10.
    EXPECT_EQ(m->CaretX(), 11);
    // A selection holding only "]" has no match, so the repeat reports none.
    m->setSelection(0, 11, 0, 12); // "]"
    message(kNotFound);
    form->mnuFindNextClick(nullptr);
}

TEST_F(FindReplaceTest, OkReplacesOneMatchAndEachRepeatTheNext)
{
    document({"a a", "a"});
    // OK replaces only the first match, and each repeat replaces exactly one more. The fourth
    // repeat finds nothing and the text stays.
    replaceDialog(QStringLiteral("a"), QStringLiteral("bb"), &TForm3::Button1);
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(text(), (Lines{"bb a", "a"}));
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(text(), (Lines{"bb bb", "a"}));
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(text(), (Lines{"bb bb", "bb"}));
    message(kNotFound);
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(text(), (Lines{"bb bb", "bb"}));
}

TEST_F(FindReplaceTest, ReplaceAllReplacesFromTheCaretOrInTheWholeTextWithoutAsking)
{
    document({"a a", "a a"}, 3, 1);
    replaceDialog(QStringLiteral("a"), QStringLiteral("ą"), &TForm3::ReplaceAll);
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(text(), (Lines{"a \xB9", "\xB9 \xB9"}));

    document({"a a", "a a"}, 3, 1);
    replaceDialog(QStringLiteral("a"), QStringLiteral("b"), &TForm3::ReplaceAll,
                  [](TForm3& f) { choose(f.Origin, 1); });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(text(), (Lines{"b b", "b b"}));
    // The repeat replaces every further match, from the caret on.
    form->ActiveMemo()->Lines().Assign({"a a", "a a"});
    form->ActiveMemo()->SetCaretXY(2, 2);
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(text(), (Lines{"a a", "a b"}));
}

TEST_F(FindReplaceTest, ALetterTheOldCodePageLacksIsSearchedForAsTyped)
{
    // The page holds question marks. A search that matched them would change the bytes, so bytes
    // left unchanged show that each missing letter was searched for as typed.
    const std::string url = "<a href=\"http://host/a?x=1\">?</a>\nā a ā";
    page(url);
    for (const char* search : {"ж", "α"}) {
        replaceDialog(QString::fromUtf8(search), QStringLiteral("X"), &TForm3::ReplaceAll,
                      [](TForm3& f) { choose(f.Origin, 1); });
        message(kTextNotFound);
        form->mnuReplaceClick(nullptr);
        EXPECT_EQ(bytes(), url) << search;
        // The search text is kept in UTF-8 as typed.
        EXPECT_EQ(form->SearchText(), search);
        message(kNotFound); // and the repeat finds nothing either
        form->mnuFindNextClick(nullptr);
        EXPECT_EQ(bytes(), url) << search;

        findDialog(QString::fromUtf8(search), [](TForm2& f) { choose(f.Origin, 1); });
        message(kNotFound);
        form->mnuFindClick(nullptr);
        EXPECT_FALSE(form->ActiveMemo()->hasSelectedText()) << search;
    }
    // ā occurs twice in the page; both are replaced and the question marks stay.
    replaceDialog(QStringLiteral("ā"), QStringLiteral("X"), &TForm3::ReplaceAll,
                  [](TForm3& f) { choose(f.Origin, 1); });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(bytes(), "<a href=\"http://host/a?x=1\">?</a>\nX a X");

    // A lone surrogate is no character: the search text finds nothing, the
    // replacement puts in U+FFFD.
    replaceDialog(QString(QChar(0xD83D)), QStringLiteral("X"), &TForm3::ReplaceAll);
    message(kTextNotFound);
    form->mnuReplaceClick(nullptr);
    // The search is case-sensitive, so only the two "X" put in above become "<U+FFFD>", while the
    // "x" in "x=1" stays.
    replaceDialog(QStringLiteral("X"), QStringLiteral("<") + QChar(0xDE00) + QStringLiteral(">"),
                  &TForm3::ReplaceAll, [](TForm3& f) {
                      choose(f.Origin, 1);
                      f.CaseSensitive->setChecked(true);
                  });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(bytes(), "<a href=\"http://host/a?x=1\">?</a>\n<\uFFFD> a <\uFFFD>");
}

TEST_F(FindReplaceTest, CyrillicGreekAndEmojiAreFoundAndReplacedWithEveryOtherCharacterKept)
{
    // The page mixes Cyrillic, Greek, emoji, a variation selector, a zero-width space and math
    // symbols, all of which must come through untouched.
    page("<p>Ж ж 😀 Σοφία</p>\n<p>σοφία ς 🔎\uFE0E\u200B ∆ − ≤</p>");
    // Without case sensitivity, "ж" first matches the capital Ж before it.
    findDialog(QStringLiteral("ж"), [](TForm2& f) { f.CaseSensitive->setChecked(false); });
    form->mnuFindClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->selectedText(), QStringLiteral("Ж"));
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->selectedText(), QStringLiteral("ж"));

    // The capitals with an accent match both Σοφία and σοφία. The final sigma ς is a separate
    // letter and stays.
    replaceDialog(QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("мудрость 😀"), &TForm3::ReplaceAll,
                  [](TForm3& f) { choose(f.Origin, 1); });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(bytes(), "<p>Ж ж 😀 мудрость 😀</p>\n<p>мудрость 😀 ς 🔎\uFE0E\u200B ∆ − ≤</p>");

    replaceDialog(QStringLiteral("😀"), QStringLiteral("🙂"), &TForm3::Button1,
                  [](TForm3& f) { choose(f.Origin, 1); });
    // One replace plus one repeat changes exactly the first two emoji, both on line one; the one
    // on line two stays.
    form->mnuReplaceClick(nullptr);
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(bytes(),
              "<p>Ж ж 🙂 мудрость 🙂</p>\n<p>мудрость 😀 ς 🔎\uFE0E\u200B ∆ − "
              "≤</p>");

    // Case-sensitive, whole words: only the lowercase ж is replaced, and Ж stays.
    replaceDialog(QStringLiteral("ж"), QStringLiteral("x"), &TForm3::ReplaceAll, [](TForm3& f) {
        choose(f.Origin, 1);
        f.CaseSensitive->setChecked(true);
        f.Wholewords->setChecked(true);
    });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(bytes(),
              "<p>Ж x 🙂 мудрость 🙂</p>\n<p>мудрость 😀 ς 🔎\uFE0E\u200B ∆ − "
              "≤</p>");
}

TEST_F(FindReplaceTest, TheWordAtTheCaretIsTakenAsItStandsInAnyScript)
{
    struct Case {
        const char* line;
        int caretX;
        const char* word;
    } cases[] = {
        {"x жук!", 4, "жук"}, {"😀σοφία😀", 3, "σοφία"}, {"naı\u0308ve.", 4, "naı\u0308ve"}, {"∆ − ≤", 2, ""}};
    for (const Case& c : cases) {
        page(c.line, c.caretX);
        dialogs.modal([&](QDialog*) {
            EXPECT_EQ(form3.FindText->currentText(), QString::fromUtf8(c.word)) << c.line;
            EXPECT_EQ(form3.FindText->lineEdit()->selectedText(), QString::fromUtf8(c.word)) << c.line;
            return int(vcl::mrCancel);
        });
        form->mnuReplaceClick(nullptr);
    }
}

TEST_F(FindReplaceTest, AnEmptySearchTextFindsNothingInEitherDialog)
{
    document({"alfa"});
    findDialog(QStringLiteral("alfa"));
    form->mnuFindClick(nullptr);
    // These are the options of the successful find, kept to show that the empty find leaves them
    // even with CaseSensitive checked.
    const TSynSearchOptions before = form->SearchOptions();
    // The find dialog: no message, nothing stored.
    findDialog(QString(), [](TForm2& f) { f.CaseSensitive->setChecked(true); });
    form->mnuFindClick(nullptr);
    EXPECT_EQ(form->SearchText(), "alfa");
    EXPECT_EQ(form->SearchOptions(), before);
    // The replace dialog: its message, and the stored text is empty, so F3 asks again.
    replaceDialog(QString(), QStringLiteral("x"), &TForm3::Button1);
    message(kTextNotFound);
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(form->SearchText(), "");
    // With an empty stored text, the repeat opens the find dialog, which is answered Cancel, and
    // the text is unchanged.
    dialogs.modal([this](QDialog* d) {
        EXPECT_EQ(d, &form2);
        return int(vcl::mrCancel);
    });
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(text(), (Lines{"alfa"}));
}

TEST_F(FindReplaceTest, TheRepeatBeforeAnySearchOpensTheFindDialog)
{
    document({"alfa alfa"});
    findDialog(QStringLiteral("alfa"));
    // With no earlier search, the repeat opens the find dialog. Its "alfa" is then found, leaving
    // the caret at column 5 past the first match.
    form->mnuFindNextClick(nullptr);
    EXPECT_EQ(form->ActiveMemo()->CaretX(), 5);
}

TEST_F(FindReplaceTest, WithNoDocumentOpenNothingHappens)
{
    // With no tab open, none of the four commands may open a dialog.
    for (TNotifyEvent command : {&TForm1::mnuFindClick, &TForm1::mnuFindNextClick, &TForm1::mnuReplaceClick,
                                 &TForm1::mnuZamianaNextClick})
        (form.get()->*command)(nullptr); // the scripted service fails on any dialog
}

TEST_F(FindReplaceTest, CancelAndClosingChangeNothing)
{
    document({"alfa"});
    // An answer of 0 closes the window instead of pressing Cancel. Both must give mrCancel, leave
    // the history empty and store no text.
    for (int answer : {int(vcl::mrCancel), 0}) {
        dialogs.modal([&](QDialog*) {
            form2.FindText->setEditText(QStringLiteral("beta"));
            if (answer)
                form2.Button2->click();
            else
                form2.close();
            EXPECT_EQ(form2.result(), int(vcl::mrCancel));
            return form2.result();
        });
        form->mnuFindClick(nullptr);
        EXPECT_EQ(form2.FindText->count(), 0);
        EXPECT_EQ(form->SearchText(), "");
    }
}

TEST_F(FindReplaceTest, TheFindHistoryKeepsTenTextsNewestFirstIgnoringCase)
{
    document({"x"});
    const auto search = [this](const char* t) {
        findDialog(QString::fromUtf8(t));
        message(kNotFound);
        form->mnuFindClick(nullptr);
    };
    search("alfa");
    EXPECT_EQ(items(form2.FindText), history({"alfa"}));
    search("beta");
    EXPECT_EQ(items(form2.FindText), history({"beta", "alfa"}));
    // "ALFA" differs only in case from "alfa", so it adds nothing and leaves the order as it was.
    search("ALFA");
    EXPECT_EQ(items(form2.FindText), history({"beta", "alfa"}));
    for (const char* t : {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"})
        search(t);
    // After t1 to t9, "alfa" is the eleventh text and drops off the end.
    EXPECT_EQ(items(form2.FindText), history({"t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2", "t1", "beta"}));
}

TEST_F(FindReplaceTest, TheReplaceDialogRemembersBothTextsAndKeepsTheReplacement)
{
    document({"x"});
    replaceDialog(QStringLiteral("alfa"), QStringLiteral("beta"), &TForm3::Button1);
    message(kTextNotFound);
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(items(form3.FindText), history({"alfa"}));
    EXPECT_EQ(items(form3.ReplaceText), history({"beta"}));
    // On reopening, the replace box shows the last replacement.
    dialogs.modal([this](QDialog*) {
        EXPECT_EQ(form3.ReplaceText->currentText(), QStringLiteral("beta"));
        return int(vcl::mrCancel);
    });
    form->mnuReplaceClick(nullptr);
    EXPECT_EQ(items(form2.FindText), QStringList()); // each dialog has its own history
}

TEST_F(FindReplaceTest, EnterAndEscActOnlyInTheTextBoxes)
{
    for (bool toEdit : {false, true}) {
        form2.FindText->setEditText(toEdit ? QStringLiteral("beta") : QStringLiteral("alfa"));
        form2.setResult(0);
        // Enter accepts whether it reaches the combo box or its line edit, and Esc cancels either
        // way.
        press(form2.FindText, Qt::Key_Return, toEdit);
        EXPECT_EQ(form2.result(), int(vcl::mrOk));
        form2.setResult(0);
        press(form2.FindText, Qt::Key_Escape, toEdit);
        EXPECT_EQ(form2.result(), int(vcl::mrCancel));
    }
    EXPECT_EQ(items(form2.FindText), history({"beta", "alfa"})); // each Enter remembered once

    for (QComboBox* box : {form3.FindText, form3.ReplaceText}) {
        form3.setResult(0);
        form3.FindText->setEditText(QStringLiteral("f"));
        form3.ReplaceText->setEditText(QStringLiteral("r"));
        // Key_Enter from the keypad accepts too and leaves both texts as typed.
        press(box, Qt::Key_Enter);
        EXPECT_EQ(form3.result(), int(vcl::mrOk));
        EXPECT_EQ(form3.FindText->currentText(), QStringLiteral("f"));
        EXPECT_EQ(form3.ReplaceText->currentText(), QStringLiteral("r"));
        form3.setResult(0);
        press(box, Qt::Key_Escape);
        EXPECT_EQ(form3.result(), int(vcl::mrCancel));
    }
    // Four accepts with the same two texts leave one entry in each history.
    EXPECT_EQ(items(form3.FindText), history({"f"}));
    EXPECT_EQ(items(form3.ReplaceText), history({"r"}));

    // Elsewhere in the dialog Esc closes nothing; no button is a default one.
    form3.setResult(0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form3.CaseSensitive, &esc);
    EXPECT_EQ(form3.result(), 0);
    for (QPushButton* b : form3.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault());
}

// Sizes, fonts and titles are pinned to the form values, and every radio group starts at index 0.
TEST_F(FindReplaceTest, TheDialogsAreLaidOutAsTheirForms)
{
    EXPECT_EQ(form2.windowTitle(), QStringLiteral("Szukanie frazy"));
    EXPECT_EQ(form2.size(), QSize(353, 227));
    EXPECT_EQ(form2.FindText->geometry(), QRect(96, 12, 249, 21));
    EXPECT_EQ(form2.Button1->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(form2.Direction->findChildren<QRadioButton*>()[0]->text(), QStringLiteral("W dół tekstu"));
    EXPECT_EQ(form3.windowTitle(), QStringLiteral("Zamiana tekstu"));
    EXPECT_EQ(form3.size(), QSize(361, 253));
    EXPECT_EQ(form3.ReplaceAll->text(), QStringLiteral("&Zamień wszystko"));
    EXPECT_EQ(form3.Direction->title(), QStringLiteral("Kierunek "));
    // The hidden Prompt box stays checked, which matches ssoPrompt being in every option set
    // checked above.
    EXPECT_TRUE(form3.Prompt->isChecked());
    EXPECT_TRUE(form3.Prompt->isHidden());
    EXPECT_EQ(form2.font().pixelSize(), 13);
    EXPECT_EQ(form3.ReplaceText->font().pixelSize(), 11);
    for (QGroupBox* g :
         {form2.Scope, form2.Direction, form2.Origin, form3.Scope, form3.Direction, form3.Origin})
        EXPECT_EQ(searchdlg::ItemIndex(g), 0) << g->objectName().toStdString();
}

} // namespace
