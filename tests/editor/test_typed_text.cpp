// The editable boxes of the find, replace and table dialogs keep exactly what
// the user typed: no inline completion, no case-blind swap for a list entry
// when the box is left.
#include "EditorFixture.h"
#include "Generator.h"
#include "SearchDialogs.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Types the text key by key into the focused box, then moves the focus on.
QString typeAndLeave(QComboBox* box, QWidget* next, const QString& text)
{
    box->window()->show();
    box->window()->activateWindow();
    QApplication::processEvents();
    box->setFocus();
    box->lineEdit()->clear();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &release);
    }
    next->setFocus(Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box->lineEdit(), &out);
    QApplication::processEvents();
    return box->currentText();
}

void setHistory(QComboBox* box, const QStringList& entries)
{
    for (const QString& e : entries) {
        box->setEditText(e);
        searchdlg::RememberText(box);
    }
}

} // namespace

TEST_F(EditorTest, TypedTextStaysAsTypedInTheSearchBoxes)
{
    TForm2 find;
    TForm3 replace;
    setHistory(find.FindText, {"alfabet", "alfa"});
    setHistory(replace.FindText, {"alfabet", "alfa"});
    setHistory(replace.ReplaceText, {"Beta"});
    struct Case {
        QComboBox* box;
        QWidget* next;
        QString typed;
    } cases[] = {
        {find.FindText, find.Button1, "ALFA"},
        {find.FindText, find.Button1, "alf"}, // would complete to a history entry
        {replace.FindText, replace.ReplaceText, "Alfa"},
        {replace.ReplaceText, replace.FindText, "beta"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeAndLeave(c.box, c.next, c.typed), c.typed) << c.typed.toStdString();
    // The history is still offered in the list, unchanged.
    EXPECT_EQ(find.FindText->itemText(0), "alfa");
    EXPECT_EQ(find.FindText->itemText(1), "alfabet");
    EXPECT_EQ(find.FindText->count(), searchdlg::kHistorySize);
}

TEST_F(EditorTest, TypedTextStaysAsTypedInTheTableGenerator)
{
    TFGenerator g;
    struct Case {
        QComboBox* box;
        QString typed;
    } cases[] = {
        {g.Combo1, "white"},
        {g.Combo1, "Whi"},
        {g.Combo3, "CENTER"},
        {g.Combo3, "cent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeAndLeave(c.box, g.Edit2, c.typed), c.typed) << c.typed.toStdString();
        EXPECT_EQ(c.box->lineEdit()->selectedText(), QString());
    }
    EXPECT_EQ(g.Combo1->count(), 8);
    EXPECT_EQ(g.Combo3->count(), 3);
}
