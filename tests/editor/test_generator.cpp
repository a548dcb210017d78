// The table generator dialog and the "Generator tabel" command that runs it.
#include "EditorFixture.h"
#include "Generator.h"

#include "platform/vcl/UpDown.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace
{

// The text the dialog inserts with its initial settings. The opening tag holds border 2, a white
// background, padding 3, spacing 2, left alignment and width 120. Then come a header cell spanning
// all 4 columns and 3 rows of 4 cells. Every line ends in CRLF, the last one too, so whatever
// follows the caret continues right after the final break.
const std::string kTable =
    "<table border=2 bgcolor=#FFFFFF cellpadding=3 cellspacing=2 align=\"left\" width=\"120\" >\r\n"
    "<th colspan=4>Panie Janie</th>\r\n"
    "<tr>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n</tr>\r\n"
    "<tr>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n</tr>\r\n"
    "<tr>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n<td> cela </td>\r\n</tr>\r\n"
    "</table>\r\n";

// Joins the memo's lines with CRLF and adds no final break. Lines {"a<table…", …, "</table>", "
// b"} come back as "a" + kTable + " b", which lets a test compare the whole document as one
// string.
std::string text(synedit::TSynMemo* m)
{
    std::string all;
    const auto lines = m->Lines().ToVector();
    // The separator goes before every line but the first, so lines "x", "y", "z" give
    // "x\r\ny\r\nz" and a single empty line gives "".
    for (size_t i = 0; i < lines.size(); ++i)
        all += (i ? "\r\n" : "") + lines[i];
    return all;
}

TFGenerator* generator(QDialog* d)
{
    // EXPECT_NE only records a failure and lets the test go on, so a caller gets the null pointer
    // back when the dialog is of another type.
    auto* g = qobject_cast<TFGenerator*>(d);
    EXPECT_NE(g, nullptr);
    return g;
}

// Presses OK and gives the result the dialog ended with (0 while it stays open).
int pressOk(QDialog* d)
{
    // The click runs the OK handling at once. result() is read straight after it, so input the
    // dialog refuses leaves the result at 0.
    generator(d)->Button1->click();
    return d->result();
}

void key(QWidget* w, int k)
{
    // Only a press is sent, with no release. sendEvent delivers it to the widget directly, with no
    // event loop and without giving it focus.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

class GeneratorTest : public EditorTest
{
  protected:
    // Builds a fresh main form, opens a new document tab and fills it. The caret goes to the start
    // and the modified flag is cleared, so a test can see whether a command set that flag again.
    // The default of one empty line gives an empty document.
    synedit::TSynMemo* newDocument(const std::vector<std::string>& lines = {""})
    {
        TForm1& f = makeForm();
        // A tab must exist before ActiveMemo can return an editor.
        f.mnuNowy1Click(nullptr);
        synedit::TSynMemo* m = f.ActiveMemo();
        m->Lines().Assign(lines);
        m->SetSelStart(0);
        m->SetModified(false);
        return m;
    }
    // The command goes through the form's Run wrapper, the same way the other command tests call
    // menu handlers. The steps queued on dialogs answer the modal dialog it opens.
    void runTable() { form->Run(&TForm1::mnuGenTableClick); }
};

} // namespace

TEST_F(GeneratorTest, TheFormHasTheTextsListsAndPlacesOfItsControls)
{
    // Built on its own, with no main form, so only the dialog's own construction is checked.
    TFGenerator g;
    EXPECT_EQ(g.objectName(), "FGenerator");
    EXPECT_EQ(g.windowTitle(), "Generator tabel HTML");
    EXPECT_EQ(g.font().family(), "MS Sans Serif");
    EXPECT_EQ(g.font().pixelSize(), 13);
    EXPECT_TRUE(g.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(g.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // One row per combo box: its label, the geometry it must have, its initial text and its list
    // items in order.
    struct Box {
        QComboBox* box;
        QLabel* label;
        const char* labelText;
        QRect place;
        const char* text;
        QStringList items;
    };
    const std::vector<Box> boxes = {
        {g.ComboBoxEx1, g.Label1, "Wierszy:", {64, 8, 49, 21}, "3", {"1", "2", "3", "4", "5", "6"}},
        {g.ComboBoxEx2, g.Label2, "Kolumn:", {176, 8, 49, 21}, "4", {"1", "2", "3", "4", "5", "6", "7"}},
        {g.Combo1,
         g.Label3,
         "Kolor tła",
         {296, 8, 89, 21},
         "White",
         {"White", "Black", "Red", "Blue", "Green", "Yellow", "Orange", "Purple"}},
        {g.Combo3, g.Label5, "Wyrównanie:", {480, 8, 89, 21}, "left", {"left", "center", "right"}},
        {g.Combo2, g.Label4, "Szer.Ramki:", {520, 48, 46, 21}, "2", {"0", "1", "2", "3", "4", "5"}},
        {g.Combo4,
         g.Label7,
         "Odstępy wewnątrz komórek:",
         {184, 86, 49, 21},
         "3",
         {"0", "1", "2", "3", "4", "5"}},
        {g.Combo5,
         g.Label8,
         "Odstępy między komórkami:",
         {480, 80, 41, 21},
         "2",
         {"0", "1", "2", "3", "4", "5"}},
    };
    for (const Box& b : boxes) {
        QStringList items;
        for (int i = 0; i < b.box->count(); ++i)
            items << b.box->itemText(i);
        EXPECT_EQ(b.label->text(), QString::fromUtf8(b.labelText));
        EXPECT_EQ(b.box->geometry(), b.place) << b.labelText;
        EXPECT_EQ(b.box->currentText(), b.text) << b.labelText;
        EXPECT_EQ(items, b.items) << b.labelText;
        // Every combo accepts typed text, so values outside the list, such as "3x" or "0", can
        // reach the OK handling.
        EXPECT_TRUE(b.box->isEditable()) << b.labelText;
    }
    EXPECT_EQ(g.Label9->text(), "Nagłówek:");
    EXPECT_EQ(g.Edit2->text(), "Panie Janie");
    EXPECT_EQ(g.Edit2->geometry(), QRect(80, 48, 113, 21));
    EXPECT_EQ(g.Label6->text(), "Szer.Tabeli (w pikselach):");
    EXPECT_EQ(g.Edit1->text(), "120");
    EXPECT_EQ(g.Edit1->geometry(), QRect(360, 48, 41, 21));
    // The arrows sit right after Edit1: 360 + 41 = 401, on the same top edge of 48.
    EXPECT_EQ(g.UpDown1->pos(), QPoint(401, 48));
    EXPECT_EQ(g.StaticText1->text(), "(cellpadding)");
    EXPECT_EQ(g.StaticText2->text(), "(cellspacing)");
    EXPECT_EQ(g.StaticText1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(g.Button1->text(), "&OK");
    EXPECT_EQ(g.Button1->geometry(), QRect(184, 136, 97, 25));
    EXPECT_TRUE(g.Button1->isDefault());
    EXPECT_EQ(g.Button2->text(), "&Anuluj");
    EXPECT_EQ(g.Button2->geometry(), QRect(312, 136, 75, 25));
    // Memo1 holds the generated text. It stays hidden and read-only, and the bad-count test reads
    // it back through Memo1Text.
    EXPECT_TRUE(g.Memo1->isReadOnly());
    EXPECT_TRUE(g.Memo1->isHidden());
}

TEST_F(GeneratorTest, OkWithTheInitialSettingsInsertsTheTableAndABlankAtTheCaret)
{
    synedit::TSynMemo* m = newDocument({"ab"});
    // The caret goes between "a" and "b", so the table must land exactly there.
    m->SetSelStart(1);
    QPointer<QDialog> seen;
    dialogs.modal([&](QDialog* d) {
        seen = d;
        EXPECT_EQ(d->parent(), form.get()); // owned by the main window
        // FGenerator points at the open dialog while it runs and is null again once the command
        // returns.
        EXPECT_EQ(FGenerator, d);
        return pressOk(d);
    });
    runTable();
    EXPECT_EQ(text(m), "a" + kTable + " b");
    // The caret stops right after the table, at 1 + kTable.size(), and the blank inserted after
    // the table stays to its right.
    EXPECT_EQ(m->SelStart(), 1 + static_cast<int>(kTable.size())); // before the blank
    EXPECT_EQ(m->SelLength(), 0);
    EXPECT_TRUE(m->Modified());
    EXPECT_EQ(form->Bar->PanelText(1), "   Zmieniony  ");
    // QPointer turns null when its QObject is deleted, so this proves the dialog was freed and not
    // merely hidden.
    EXPECT_TRUE(seen.isNull()); // freed once closed
    EXPECT_EQ(FGenerator, nullptr);
}

TEST_F(GeneratorTest, ASelectionStandsBetweenTheTableAndTheBlankAndStaysSelected)
{
    synedit::TSynMemo* m = newDocument({"xabcx"});
    m->SetSelStart(1);
    m->SetSelLength(3);
    dialogs.modal([](QDialog* d) {
        auto* g = generator(d);
        // One row, one column and an empty header. No header line is written, but its CRLF is,
        // which gives the empty line right after the opening tag.
        g->ComboBoxEx1->setEditText("1");
        g->ComboBoxEx2->setEditText("1");
        g->Edit2->setText("");
        return pressOk(d);
    });
    runTable();
    const std::string table =
        "<table border=2 bgcolor=#FFFFFF cellpadding=3 cellspacing=2 align=\"left\" width=\"120\" >\r\n"
        "\r\n<tr>\r\n<td> cela </td>\r\n</tr>\r\n</table>\r\n";
    // The selected "abc" is not replaced. It moves to sit between the table and the blank.
    EXPECT_EQ(text(m), "x" + table + "abc x");
    EXPECT_EQ(m->SelText(), "abc");
}

TEST_F(GeneratorTest, EachRunStartsFromTheInitialTextsAndOnlyTheColourCarriesOver)
{
    synedit::TSynMemo* m = newDocument();
    dialogs
        .modal([](QDialog* d) {
            auto* g = generator(d);
            // First run: red background, 0 rows (so no row lines) and a header of its own.
            g->Combo1->setCurrentText("Red");
            g->ComboBoxEx1->setEditText("0");
            g->Edit2->setText("first");
            return pressOk(d);
        })
        .modal([](QDialog* d) {
            auto* g = generator(d);
            // The second run shows the initial texts again, "White" included, even though the
            // stored colour is still red.
            EXPECT_EQ(g->Combo1->currentText(), "White");
            EXPECT_EQ(g->ComboBoxEx1->currentText(), "3");
            EXPECT_EQ(g->Edit2->text(), "Panie Janie");
            // The lower-case "white" matches no list item, and the output below still reads
            // #FF0000, so typing it did not replace the colour kept from the first run.
            g->Combo1->setEditText("white");
            g->ComboBoxEx1->setEditText("0");
            return pressOk(d);
        });
    runTable();
    m->Lines().Clear();
    runTable();
    EXPECT_EQ(m->Lines()[0],
              "<table border=2 bgcolor=#FF0000 cellpadding=3 cellspacing=2 align=\"left\" width=\"120\" >");
    // GenStrings() keeps the colour between runs of the dialog.
    EXPECT_EQ(GenStrings().GenColour, "#FF0000");
}

TEST_F(GeneratorTest, ABadCountIsReportedTheDialogStaysAndCancelInsertsNothing)
{
    struct Case {
        const char* rows;
        const char* columns;
        QString error;
    };
    const std::vector<Case> cases = {
        {"3x", "4", "'3x' is not a valid integer value"},
        {"a", "b", "'a' is not a valid integer value"},
        {"3", "4 ", "'4 ' is not a valid integer value"},
        {"2147483647", "2147483647",
         "Za duża tabela: 2147483647 wierszy po 2147483647 kolumn to więcej niż 100000 linii tekstu."},
    };
    for (const Case& c : cases) {
        synedit::TSynMemo* m = newDocument({"ab"});
        dialogs.modal([&](QDialog* d) {
            auto* g = generator(d);
            g->ComboBoxEx1->setEditText(c.rows);
            g->ComboBoxEx2->setEditText(c.columns);
            // After the error the dialog stays open, with a result of 0, and keeps the text as
            // typed.
            EXPECT_EQ(pressOk(d), 0) << c.rows; // still open
            EXPECT_EQ(g->ComboBoxEx1->currentText(), c.rows);
            // The next OK starts again from the settings as they stand.
            g->ComboBoxEx1->setEditText("0");
            g->ComboBoxEx2->setEditText("1");
            g->Edit2->setText("");
            pressOk(d);
            EXPECT_EQ(
                g->Memo1Text(),
                "<table border=2 bgcolor=#FFFFFF cellpadding=3 cellspacing=2 align=\"left\" width=\"120\" "
                ">\r\n\r\n</table>\r\n");
            // The result is reset so that the value returned to the command comes from Cancel
            // alone.
            d->setResult(0);
            g->Button2->click();
            return d->result();
        });
        // Registered before the run, because the error is raised by the first OK inside the modal
        // step.
        expectError(c.error);
        runTable();
        // Cancel after a successful OK still inserts nothing and leaves the document unmodified.
        EXPECT_EQ(text(m), "ab") << c.rows;
        EXPECT_FALSE(m->Modified());
    }
}

TEST_F(GeneratorTest, TheCloseBoxCancelsEscDoesNothingEnterPressesOk)
{
    TFGenerator g;
    g.show();
    QApplication::processEvents();
    g.ComboBoxEx1->setFocus();
    // Escape is sent to the combo's own line edit and to Edit2. Neither press closes the dialog or
    // sets a result.
    key(g.ComboBoxEx1->lineEdit(), Qt::Key_Escape);
    key(g.Edit2, Qt::Key_Escape);
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.result(), 0);
    g.close();
    EXPECT_FALSE(g.isVisible());
    // The close box sets the result to mrCancel.
    EXPECT_EQ(g.result(), vcl::mrCancel);

    for (QWidget* w : std::vector<QWidget*>{g.Edit2, g.ComboBoxEx1->lineEdit(), g.Combo1->lineEdit()}) {
        // The result is reset on each pass, so the mrOk check below comes from this Return alone.
        g.setResult(0);
        g.show();
        QApplication::processEvents();
        // "Teal" is not in the colour list. The count check below shows that accepting the dialog
        // does not add it.
        g.Combo1->setEditText("Teal");
        key(w, Qt::Key_Return);
        EXPECT_EQ(g.result(), vcl::mrOk) << w->objectName().toStdString();
        EXPECT_FALSE(g.isVisible());
        // The typed text is not added to the list.
        EXPECT_EQ(g.Combo1->count(), 8);
    }
}

TEST_F(GeneratorTest, TheArrowsStepTheWidthWithinZeroTo3100)
{
    TFGenerator g;
    struct Case {
        const char* typed;
        int direction;
        const char* shown;
    };
    // The arrows keep the width within 0 to 3100. Typed text that is out of range or not a number
    // is ignored, and stepping continues from the position the control held, here 120.
    const std::vector<Case> cases = {
        {"120", +1, "121"},
        {"120", -1, "119"},
        {"3100", +1, "3100"},
        {"0", -1, "0"},
        // Out of range or not a number: the arrows step from the last position.
        {"9999", -1, "119"},
        {"-7", +1, "121"},
        {"abc", +1, "121"},
    };
    for (const Case& c : cases) {
        // Each case starts from position 120, so "9999" stepped down gives 119.
        g.UpDown1->SetPosition(120);
        g.Edit1->setText(c.typed);
        (c.direction > 0 ? g.UpDown1->UpButton() : g.UpDown1->DownButton())->click();
        EXPECT_EQ(g.Edit1->text(), c.shown) << c.typed;
    }
    g.Edit1->setText("5");
    // Up and Down keys in the edit step the value too: 5 → 6, then two steps down → 4.
    key(g.Edit1, Qt::Key_Up);
    EXPECT_EQ(g.Edit1->text(), "6");
    key(g.Edit1, Qt::Key_Down);
    key(g.Edit1, Qt::Key_Down);
    EXPECT_EQ(g.Edit1->text(), "4");
}

TEST_F(GeneratorTest, WithNoDocumentOrFromTheMenuRow)
{
    // A form with no document: the command returns without opening the dialog.
    makeForm();
    runTable(); // no modal step expected: the scripted service fails on any
    // No message box is shown either.
    EXPECT_TRUE(dialogs.boxes.empty());

    form->mnuNowy1Click(nullptr);
    dialogs.modal([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "FGenerator");
        // Closes as if cancelled, without touching the controls.
        return int(vcl::mrCancel);
    });
    // The menu item is found by its object name, and triggering it runs the same command as
    // runTable.
    auto* item = form->findChild<QAction*>("mnuGenTable");
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Cancel leaves the new document empty.
    EXPECT_EQ(text(form->ActiveMemo()), "");
}
