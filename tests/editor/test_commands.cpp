// The command surfaces of the main window (menu bar, tool bar, tag bar, pop-up
// menu) and the tag commands they run.
#include "AccessKeys.h"
#include "CommandTable.h"
#include "EditorFixture.h"
#include "MainMenu.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <map>

// Delivers a key to the shortcut system the way a real key press goes: the
// focus widget may claim it first; exported by Qt's GUI library.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace
{

using namespace commands;

// An anchor opening with a mailto address. It is both the opening text of mnuMailClick and the
// start of that item's menu caption.
const std::string kMail = std::string("<a href=\"mailto:") + kSampleMailAddress + "\">";

// Every tag command with the texts it inserts, as the command list gives them.
struct Pair {
    const char* name;
    TNotifyEvent handler;
    std::string open;
    std::string close;
};
const std::vector<Pair>& tagPairs()
{
    // Built once on first use. Some commands insert a single element and close with a blank, while
    // subBRClick puts its blank before "<br />".
    static const std::vector<Pair> pairs = {
        {"mnuHtmlClick", &TForm1::mnuHtmlClick, "<html>", "</html>"},
        {"mnuHeadClick", &TForm1::mnuHeadClick, "<head>", "</head>"},
        {"mnuBodyClick", &TForm1::mnuBodyClick, "<body>", "</body>"},
        {"mnuMetaClick", &TForm1::mnuMetaClick, "<meta", ">"},
        {"mnuCharsetClick", &TForm1::mnuCharsetClick, "content=\"text/html; charset=utf-8\"", " "},
        {"mnuH1Click", &TForm1::mnuH1Click, "<h1>", "</h1>"},
        {"mnuH2Click", &TForm1::mnuH2Click, "<h2>", "</h2>"},
        {"mnuH3Click", &TForm1::mnuH3Click, "<h3>", "</h3>"},
        {"mnuH4Click", &TForm1::mnuH4Click, "<h4>", "</h4>"},
        {"mnuH5Click", &TForm1::mnuH5Click, "<h5>", "</h5>"},
        {"mnuH6Click", &TForm1::mnuH6Click, "<h6>", "</h6>"},
        {"mnuBigClick", &TForm1::mnuBigClick, "<b>", "</b>"},
        {"mnuKursywaClick", &TForm1::mnuKursywaClick, "<i>", "</i>"},
        {"mnuTTClick", &TForm1::mnuTTClick, "<tt>", "</tt>"},
        {"mnuBig2Click", &TForm1::mnuBig2Click, "<big>", "</big>"},
        {"mnuSmallClick", &TForm1::mnuSmallClick, "<small>", "</small>"},
        {"mnuSubClick", &TForm1::mnuSubClick, "<sub>", "</sub>"},
        {"mnuSupClick", &TForm1::mnuSupClick, "<sup>", "</sup>"},
        {"mnuEmClick", &TForm1::mnuEmClick, "<em>", "</em>"},
        {"mnuStrongClick", &TForm1::mnuStrongClick, "<strong>", "</strong>"},
        {"mnuSampClick", &TForm1::mnuSampClick, "<samp>", "</samp>"},
        {"mnuCiteClick", &TForm1::mnuCiteClick, "<cite>", "</cite>"},
        {"subDIVClick", &TForm1::subDIVClick, "<div>", "</div>"},
        {"subPClick", &TForm1::subPClick, "<p>", "</p>"},
        {"subBRClick", &TForm1::subBRClick, " ", "<br />"},
        {"mnuLiniaClick", &TForm1::mnuLiniaClick, "<hr />", " "},
        {"mnuListaULClick", &TForm1::mnuListaULClick, "<ul>", "</ul>"},
        {"mnuOlClick", &TForm1::mnuOlClick, "<ol>", "</ol>"},
        {"mnuLiClick", &TForm1::mnuLiClick, "<li>", "</li>"},
        {"mnuDlClick", &TForm1::mnuDlClick, "<dl>", "</dl>"},
        {"mnuDtClick", &TForm1::mnuDtClick, "<dt>", "</dt>"},
        {"mnuDdClick", &TForm1::mnuDdClick, "<dd>", "</dd>"},
        {"mnuTableClick", &TForm1::mnuTableClick, "<table>", "</table>"},
        {"mnuTrClick", &TForm1::mnuTrClick, "<tr>", "</tr>"},
        {"mnuTdClick", &TForm1::mnuTdClick, "<td>", "</td>"},
        {"mnuThClick", &TForm1::mnuThClick, "<th>", "</th>"},
        {"mnuTheadClick", &TForm1::mnuTheadClick, "<thead>", "</thead>"},
        {"mnuFormClick", &TForm1::mnuFormClick, "<form>", "</form>"},
        {"mnuInputClick", &TForm1::mnuInputClick, "<input ", "/>"},
        {"mnuTexareaClick", &TForm1::mnuTexareaClick, "<textarea>", "</textarea>"},
        {"mnuButtonClick", &TForm1::mnuButtonClick, "<button>", "</button>"},
        {"mnuSelectClick", &TForm1::mnuSelectClick, "<select>", "</select>"},
        {"mnuOptionClick", &TForm1::mnuOptionClick, "<option>", "</option>"},
        {"mnuLabelClick", &TForm1::mnuLabelClick, "<label>", "</label>"},
        {"mnuHrefClick", &TForm1::mnuHrefClick, "<a href=\"plik.html\">nazwa </a>", " "},
        {"mnuMailClick", &TForm1::mnuMailClick, kMail, " "},
        {"mnuImgClick", &TForm1::mnuImgClick, "<img src=\" \" />", " "},
        {"mnuTargetClick", &TForm1::mnuTargetClick, "target=\"_blank\"", " "},
    };
    return pairs;
}

// Linear search that gives null for handlers that are not tag commands, such as the edit buttons.
const Pair* pairOf(TNotifyEvent handler)
{
    for (const Pair& p : tagPairs())
        if (p.handler == handler) return &p;
    return nullptr;
}

// Joins the lines with CRLF, as SelText reports line breaks, without a final line break.
std::string text(synedit::TSynMemo* m)
{
    std::string all;
    const auto lines = m->Lines().ToVector();
    for (size_t i = 0; i < lines.size(); ++i)
        all += (i ? "\r\n" : "") + lines[i];
    return all;
}

// Puts the caret at 0 and clears Modified, so each case starts clean and a later Modified check
// sees only the command's effect.
void setText(synedit::TSynMemo* m, const std::vector<std::string>& lines)
{
    m->Lines().Assign(lines);
    m->SetSelStart(0);
    m->SetModified(false);
}

// The text of a menu item without its access-key mark or a shown key.
QString captionOf(const QAction* a) { return withoutAccessKey(a->text().section(QLatin1Char('\t'), 0, 0)); }

class CommandsTest : public EditorTest
{
  protected:
    // Activation is asynchronous, so events are processed up to 50 times until the form becomes
    // the active window. Focus and shortcut checks depend on that.
    TForm1& shownForm()
    {
        TForm1& f = makeForm();
        f.show();
        f.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &f; ++i)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &f);
        return f;
    }
    // Gives the editor the focus once the new tab has been shown.
    static void focus(QWidget* w)
    {
        QApplication::processEvents();
        w->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
    // Looks up a child by object name and type, and fails the test without stopping it when there
    // is none.
    template <class W> W* find(TForm1& f, const char* name)
    {
        W* w = f.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace

// Each of the 48 commands is tried four ways. With "<b>" on "xy" and the caret at 1, the text
// becomes "x<b></b>y", with SelStart 1 + 3 = 4 and CaretX 2 + 3 = 5, since CaretX counts from 1.
TEST_F(CommandsTest, EveryTagCommandWrapsTheSelectionOrTheCaret)
{
    EXPECT_EQ(tagPairs().size(), 48u);
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    for (const Pair& p : tagPairs()) {
        SCOPED_TRACE(p.name);
        const int open = int(p.open.size()), close = int(p.close.size());

        // Nothing selected: both texts at the caret, the caret between them.
        setText(m, {"xy"});
        m->SetSelStart(1);
        (f.*p.handler)(nullptr);
        EXPECT_EQ(text(m), "x" + p.open + p.close + "y");
        EXPECT_EQ(m->SelLength(), 0);
        EXPECT_EQ(m->SelStart(), 1 + open);
        EXPECT_EQ(m->CaretX(), 2 + open);
        EXPECT_TRUE(m->Modified());

        // A selection over two lines: wrapped, and selected again between the texts.
        setText(m, {"xab", "cdy"});
        // SelStart and SelLength count the CRLF as two characters, so a length of 6 covers "ab",
        // the break and "cd".
        m->SetSelStart(1);
        m->SetSelLength(6);
        ASSERT_EQ(m->SelText(), "ab\r\ncd");
        (f.*p.handler)(nullptr);
        EXPECT_EQ(text(m), "x" + p.open + "ab\r\ncd" + p.close + "y");
        EXPECT_EQ(m->SelText(), "ab\r\ncd");
        EXPECT_EQ(m->SelStart(), 1 + open);
        EXPECT_EQ(m->SelLength(), 6);
        EXPECT_TRUE(m->Modified());

        // The same up to the end of the second line: the closing text stays
        // whole, a closing blank too, when the caret goes back to the first line.
        setText(m, {"xab", "cd"});
        m->SetSelStart(1);
        m->SetSelLength(6);
        (f.*p.handler)(nullptr);
        EXPECT_EQ(text(m), "x" + p.open + "ab\r\ncd" + p.close);
        EXPECT_EQ(m->SelText(), "ab\r\ncd");

        // The caret two columns past the end of a middle line: blanks fill the
        // gap and the texts go in there, the caret between them.
        setText(m, {"ab", "cd", "ef"});
        m->SetCaretXY(5, 2);
        (f.*p.handler)(nullptr);
        EXPECT_EQ(text(m), "ab\r\ncd  " + p.open + p.close + "\r\nef");
        EXPECT_EQ(m->CaretY(), 2);
        EXPECT_EQ(m->CaretX(), 5 + open);
        (void)close;
    }
}

// The status panel and tab image report the change, and a single undo removes the whole wrap.
TEST_F(CommandsTest, InsertionShowsTheModifiedMarkAndUndoesInOneStep)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    setText(m, {"abc"});
    m->SetSelStart(0);
    m->SetSelLength(3);
    f.mnuBigClick(nullptr);
    EXPECT_EQ(text(m), "<b>abc</b>");
    EXPECT_EQ(f.Bar->PanelText(1), "   Zmieniony  ");
    EXPECT_EQ(f.ActiveTab()->ImageIndex(), 1);
    f.mnuUndoClick(nullptr);
    EXPECT_EQ(text(m), "abc");
}

// With no document, every tag handler, tag button and formatting tool button does nothing. The
// focus stays on Panel1 and no message box appears.
TEST_F(CommandsTest, NoDocumentOpenEveryTagCommandAndButtonChangesNothing)
{
    TForm1& f = shownForm();
    focus(f.Panel1);
    for (const Pair& p : tagPairs())
        (f.*p.handler)(nullptr);
    for (const TagButtonRow& row : tagBarRows())
        find<QPushButton>(f, row.name)->click();
    for (const char* tool :
         {"ToolButton19", "ToolButton20", "ToolButton21", "ToolButton22", "ToolButton23", "ToolButton24"})
        find<QToolButton>(f, tool)->click();
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.Panel1); // the focus stays where it was
    EXPECT_TRUE(dialogs.boxes.empty());
}

// mnuBig inserts "<b></b>" with the caret between. ToolButton20 then puts "<i></i>" inside, and
// both leave the focus on the editor.
TEST_F(CommandsTest, FocusAfterATagButtonIsTheWindowAfterAMenuOrToolButtonTheEditor)
{
    TForm1& f = shownForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();

    focus(m);
    f.findChild<QAction*>("mnuBig")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), m);
    find<QToolButton>(f, "ToolButton20")->click();
    EXPECT_EQ(QApplication::focusWidget(), m);
    EXPECT_EQ(text(m), "<b><i></i></b>");

    // A push button takes the focus when it is clicked.
    auto* div = find<QPushButton>(f, "bitDiv");
    // click() alone does not move the focus, so the focus a mouse click would give is set first.
    div->setFocus(Qt::MouseFocusReason);
    div->click();
    EXPECT_EQ(QApplication::focusWidget(), &f);
    EXPECT_EQ(text(m), "<b><i><div></div></i></b>");
}

// qt_sendShortcutOverrideEvent returns whether a shortcut took the key. The editor's SelectAll is
// rebound to Ctrl+R first. attachEditor must drop that binding, or Ctrl+R would select instead of
// reaching mnuReplace.
TEST_F(CommandsTest, MenuKeysReachTheMenuBeforeTheEditor)
{
    TForm1& f = shownForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    setText(m, {"abc"});
    // Even a key binding of the editor's own on a menu key gives way to the menu.
    m->standardCommands()
        ->find(QsciCommand::SelectAll)
        ->setKey(QKeyCombination(Qt::CTRL, Qt::Key_R).toCombined());
    commands::attachEditor(f, m);
    EXPECT_EQ(m->standardCommands()->boundTo(QKeyCombination(Qt::CTRL, Qt::Key_R).toCombined()), nullptr);
    focus(m);

    std::map<QString, int> fired;
    // Counts each menu action's triggers by object name, so each key must fire exactly one item
    // once.
    for (QAction* a : f.MainMenu1->findChildren<QAction*>())
        QObject::connect(a, &QAction::triggered, [&fired, a] { ++fired[a->objectName()]; });
    dialogs.modal([](QDialog*) { return 0; }); // F1 shows the help window

    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* item;
    } cases[] = {
        {Qt::Key_F3, Qt::NoModifier, "mnuFindNext"}, // not "mnuZamianaNext", which only shows F3
        {Qt::Key_F, Qt::ControlModifier, "mnuFind"},
        {Qt::Key_R, Qt::ControlModifier, "mnuReplace"},
        {Qt::Key_F1, Qt::NoModifier, "mnuPomoc"},
    };
    for (const Case& c : cases) {
        fired.clear();
        const bool taken = qt_sendShortcutOverrideEvent(m, 0, c.key, c.mods, QString(), false, 1);
        EXPECT_TRUE(taken) << c.item;
        // If no shortcut took the key, it is pressed into the editor, so a wrong handling shows in
        // the text or in fired as well.
        if (!taken) {
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
            QApplication::sendEvent(m, &press);
        }
        EXPECT_EQ(fired, (std::map<QString, int>{{c.item, 1}})) << c.item;
        EXPECT_EQ(text(m), "abc");
    }
}

TEST_F(CommandsTest, FileKeysAndTabKeysWorkFromTheEditor)
{
    TForm1& f = shownForm();
    const QString saved = write(QStringLiteral("a.htm"), "<p>a\r\n");
    f.OpenDocumentTab(QStringLiteral("a.htm"), saved);
    // The key goes to the active editor, or to the form once no document is left, and the menu
    // must take it by shortcut override.
    const auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QWidget* target = f.ActiveMemo() ? static_cast<QWidget*>(f.ActiveMemo()) : &f;
        focus(target);
        // The menu takes the key before the editor sees it.
        EXPECT_TRUE(qt_sendShortcutOverrideEvent(target, 0, key, mods, QString(), false, 1)) << key;
    };

    press(Qt::Key_N); // "Nowy"
    ASSERT_EQ(f.PC->PageCount(), 2);
    const QString created = f.ActiveTab()->Caption();
    EXPECT_TRUE(created.startsWith("Nowy ")) << created.toStdString();

    // Ctrl+PgUp and Ctrl+PgDn switch tabs as the user does, round the ends.
    press(Qt::Key_PageUp);
    EXPECT_EQ(f.ActiveTab()->Caption(), "a.htm");
    EXPECT_EQ(vcl::Application().Title, "a.htm");
    EXPECT_EQ(f.Bar->PanelText(3), saved);
    press(Qt::Key_PageUp);
    EXPECT_EQ(f.ActiveTab()->Caption(), created);
    press(Qt::Key_PageDown);
    EXPECT_EQ(f.ActiveTab()->Caption(), "a.htm");

    // "Zapisz" writes the changed document.
    f.ActiveMemo()->Lines().Put(0, "<p>b");
    // The document is marked changed by hand, so "Zapisz" writes it; the file gets CRLF line ends.
    f.ActiveMemo()->SetModified(true);
    press(Qt::Key_S);
    EXPECT_FALSE(f.ActiveMemo()->Modified());
    EXPECT_EQ(read(saved), "<p>b\r\n");

    // "Otwórz" shows the open dialog.
    dialogs.file(std::nullopt);
    press(Qt::Key_O);
    EXPECT_TRUE(dialogs.done());

    // "Zamknij ten plik" closes the active document; "Koniec" the window.
    press(Qt::Key_W);
    ASSERT_EQ(f.PC->PageCount(), 1);
    EXPECT_EQ(f.ActiveTab()->Caption(), created);
    // Ctrl+Q closes the remaining tab and hides the window.
    press(Qt::Key_Q);
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_FALSE(f.isVisible());

    // Each key is shown beside its item.
    for (const auto& [item, key] : std::map<QString, QString>{{"mnuNowy1", "Ctrl+N"},
                                                              {"mnuOpen", "Ctrl+O"},
                                                              {"mnuZapis", "Ctrl+S"},
                                                              {"mnuZamknij", "Ctrl+W"},
                                                              {"mnuKoniec", "Ctrl+Q"}})
        EXPECT_EQ(f.findChild<QAction*>(item)->shortcut().toString(QKeySequence::PortableText), key);
}

TEST_F(CommandsTest, MenusFollowTheTableWithDistinctAccessKeys)
{
    TForm1& f = makeForm();
    QMenuBar* bar = f.MainMenu1;
    ASSERT_EQ(bar, f.menuBar());
    EXPECT_EQ(bar->objectName(), "MainMenu1");

    // One walk over the rows: each menu's actions in row order, with caption,
    // kind and key; a key runs only the first item carrying it.
    std::vector<QWidget*> parents{bar};
    std::map<QWidget*, int> next;
    QSet<QString> runKeys;
    for (const MenuRow& row : mainMenuRows()) {
        SCOPED_TRACE(row.name);
        // row.level indexes a stack of open menus. Resizing to level + 1 drops deeper menus when a
        // row returns to a shallower level, and a submenu row pushes its menu for the rows under
        // it.
        parents.resize(row.level + 1);
        QWidget* parent = parents.back();
        const QList<QAction*> actions = parent->actions();
        ASSERT_LT(next[parent], actions.size());
        // next counts the actions already matched in each menu, so each row must match the next
        // action in order.
        QAction* a = actions[next[parent]++];
        EXPECT_EQ(a->objectName(), row.name);
        EXPECT_EQ(a->isSeparator(), row.kind == Kind::Separator);
        if (row.kind != Kind::Separator) {
            EXPECT_EQ(captionOf(a), QString::fromUtf8(row.caption));
        }
        EXPECT_EQ(a->menu() != nullptr, row.kind == Kind::Submenu);
        EXPECT_EQ(a->isCheckable(), row.kind == Kind::Radio);
        if (row.kind == Kind::Radio) {
            EXPECT_EQ(a->isChecked(), row.checked);
        }
        EXPECT_TRUE(a->isEnabled() && a->isVisible());
        const QString key = QString::fromLatin1(row.shortcut);
        if (key.isEmpty()) {
            EXPECT_TRUE(a->shortcut().isEmpty());
        } else if (runKeys.contains(key)) {
            EXPECT_TRUE(a->shortcut().isEmpty());
            EXPECT_EQ(a->text().section('\t', 1), key);
        } else {
            runKeys.insert(key);
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), key);
        }
        if (row.kind == Kind::Submenu) parents.push_back(a->menu());
    }
    // Every action in each visited menu must have been matched by a row.
    for (auto& [menu, used] : next)
        EXPECT_EQ(used, menu->actions().size()) << menu->objectName().toStdString();

    // The bar as the window shows it, trailing spaces included; "Pomoc" is a command.
    QStringList barCaptions;
    for (QAction* a : bar->actions())
        barCaptions << captionOf(a);
    EXPECT_EQ(barCaptions,
              (QStringList{"Plik  ", "Edycja  ", "Szukanie  ", "Nagłówki", "Tekst ", "Formatowanie", "Tabele",
                           "Formularze", "Opcje", "Kolorowanie", "Pomoc"}));
    QAction* help = bar->actions().last();
    EXPECT_EQ(help->menu(), nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(captionOf(f.findChild<QAction*>("mnuCharset")).size(), 14);
    EXPECT_EQ(captionOf(f.findChild<QAction*>("mnuMail")),
              QString::fromStdString(kMail) + QString::fromUtf8("odnośnik</a>"));

    // The three reopen items are one radio group.
    QActionGroup* group = f.SUBmnuUTF8->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions(), (QList<QAction*>{f.SUBmnuUTF8, f.SubmnuISO, f.SubmnuWin}));

    // Access keys: every item of every menu has one, and siblings differ.
    QList<QWidget*> menus{bar, f.PopupMenu2};
    for (QMenu* m : bar->findChildren<QMenu*>())
        menus << m;
    for (QWidget* menu : menus) {
        QSet<QString> keys;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString t = a->text();
            // The access key is the character after the first '&'. Case folding makes "A" and "a"
            // clash as siblings.
            const int amp = int(t.indexOf('&'));
            ASSERT_GE(amp, 0) << t.toStdString();
            const QString key = t.mid(amp + 1, 1).toCaseFolded();
            EXPECT_TRUE(t[amp + 1].isLetterOrNumber()) << t.toStdString();
            EXPECT_FALSE(keys.contains(key)) << t.toStdString() << " in " << menu->objectName().toStdString();
            keys.insert(key);
        }
    }
}

// The pop-up holds undo, a separator and four clipboard items, none with a key. A right click on
// the editor, the tab bar, the status bar, the tag panel, the tool bar or a tag button must open
// this same menu.
TEST_F(CommandsTest, PopupMenuServesTheEditorTheTabsAndTheBars)
{
    TForm1& f = shownForm();
    f.mnuNowy1Click(nullptr);
    QMenu* popup = f.PopupMenu2;
    QStringList captions;
    for (QAction* a : popup->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : captionOf(a));
    EXPECT_EQ(captions, (QStringList{"Cofnij", "-", "Wytnij", "Kopiuj", "Wklej", "Usuń"}));
    for (QAction* a : popup->actions())
        EXPECT_TRUE(a->shortcut().isEmpty());

    synedit::TSynMemo* m = f.ActiveMemo();
    QWidget* targets[] = {m->viewport(), f.PC->tabBar(), f.Bar,
                          f.pnlTaga,     f.ToolBar1,     f.findChild<QPushButton*>("bitTd")};
    for (QWidget* w : targets) {
        // The event is placed at (3, 3) in the widget, with the global position mapped from it.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 3), w->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(w, &e);
        EXPECT_TRUE(popup->isVisible()) << w->metaObject()->className();
        popup->hide();
        // No other menu (such as the editor's own) opened instead.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(CommandsTest, ToolBarAndTagBarFollowTheTable)
{
    TForm1& f = shownForm();
    EXPECT_EQ(f.pnlIkon->height(), kToolPanelHeight);
    EXPECT_EQ(f.pnlTaga->height(), kTagPanelHeight);
    EXPECT_EQ(f.ToolBar1->parentWidget(), f.pnlIkon);
    EXPECT_EQ(f.pnlIkon->parentWidget(), f.Panel1);
    EXPECT_EQ(f.pnlTaga->parentWidget(), f.Panel1);

    // The handler each button runs, as the command list names it.
    const std::map<std::string, TNotifyEvent> named = {
        {"ToolButton2", &TForm1::mnuNowy1Click},  {"ToolButton3", &TForm1::mnuOpenClick},
        {"ToolButton8", &TForm1::mnuUndoClick},   {"ToolButton9", &TForm1::mnuRedoClick},
        {"ToolButton10", &TForm1::mnuCutClick},   {"ToolButton11", &TForm1::mnuCopyClick},
        {"ToolButton12", &TForm1::mnuPasteClick}, {"ToolButton13", &TForm1::mnuDeleteClick},
        {"ToolButton19", &TForm1::mnuBigClick},   {"ToolButton20", &TForm1::mnuKursywaClick},
        {"ToolButton21", &TForm1::mnuBig2Click},  {"ToolButton22", &TForm1::mnuSmallClick},
        {"ToolButton23", &TForm1::mnuSubClick},   {"ToolButton24", &TForm1::mnuSupClick},
        {"bitDiv", &TForm1::subDIVClick},         {"bitP", &TForm1::subPClick},
        {"bitBR", &TForm1::subBRClick},           {"bitUL", &TForm1::mnuListaULClick},
        {"bitOL", &TForm1::mnuOlClick},           {"bitLI", &TForm1::mnuLiClick},
        {"bitTable", &TForm1::mnuTableClick},     {"bitTr", &TForm1::mnuTrClick},
        {"bitTd", &TForm1::mnuTdClick},           {"bitTh", &TForm1::mnuThClick},
        {"bitThead", &TForm1::mnuTheadClick},     {"bitHref", &TForm1::mnuHrefClick},
        {"bitImg", &TForm1::mnuImgClick},         {"bitHr", &TForm1::mnuLiniaClick},
        {"bitTarget", &TForm1::mnuTargetClick},
    };

    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    // x starts at -1, so a first widget at x 0 passes the left-to-right check.
    int buttons = 0, x = -1;
    for (const ToolRow& row : toolBarRows()) {
        SCOPED_TRACE(row.name);
        QWidget* w = find<QWidget>(f, row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_GT(w->x(), x); // left to right in row order
        x = w->x();
        if (row.kind == ToolKind::Separator) {
            EXPECT_EQ(w->width(), kToolSeparatorWidth);
            EXPECT_EQ(qobject_cast<QToolButton*>(w), nullptr);
            continue;
        }
        ++buttons;
        auto* b = qobject_cast<QToolButton*>(w);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->size(), QSize(kToolButtonWidth, kToolButtonHeight));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(row.hint));
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly);
        // Only rows listed in named have their handler compared; rows that are tag commands are
        // also proved by what their click inserts.
        if (named.count(row.name)) {
            EXPECT_EQ(row.handler, named.at(row.name));
        }
        // A tag command proves its binding by what the click inserts.
        if (const Pair* p = pairOf(row.handler)) {
            setText(m, {""});
            b->click();
            EXPECT_EQ(text(m), p->open + p->close);
        }
    }
    EXPECT_EQ(buttons, 20);

    std::vector<std::pair<int, QPushButton*>> order;
    for (const TagButtonRow& row : tagBarRows()) {
        SCOPED_TRACE(row.name);
        auto* b = find<QPushButton>(f, row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parentWidget(), f.pnlTaga);
        EXPECT_EQ(b->geometry(), QRect(row.left, kTagButtonTop, row.width, kTagButtonHeight));
        EXPECT_EQ(b->text(), QString::fromUtf8(row.caption));
        EXPECT_TRUE(b->toolTip().isEmpty());
        EXPECT_TRUE(b->font().bold());
        EXPECT_EQ(b->font().pixelSize(), 13);
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(128, 0, 0));
        EXPECT_EQ(row.handler, named.at(row.name));
        const Pair* p = pairOf(row.handler);
        ASSERT_NE(p, nullptr);
        setText(m, {""});
        b->click();
        EXPECT_EQ(text(m), p->open + p->close);
        order.emplace_back(row.tabOrder, b);
    }
    // Sorting by tabOrder gives the expected focus chain, and each button's next in the chain must
    // be the following one.
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    QStringList chain;
    for (auto& [i, b] : order)
        chain << b->objectName();
    EXPECT_EQ(chain, (QStringList{"bitDiv", "bitBR", "bitUL", "bitLI", "bitTable", "bitTr", "bitTd", "bitTh",
                                  "bitThead", "bitP", "bitOL", "bitHref", "bitImg", "bitHr", "bitTarget"}));
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i - 1].second->nextInFocusChain(), order[i].second) << i;
}

TEST_F(CommandsTest, EditToolButtonsRunTheEditCommands)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    auto click = [&](const char* name) { find<QToolButton>(f, name)->click(); };
    auto selectAll = [&] {
        m->SetSelStart(0);
        // The text is one line here, so its length covers it all without line breaks.
        m->SetSelLength(int(text(m).size()));
    };
    setText(m, {"abc"});
    selectAll();
    click("ToolButton10"); // "Wytnij"
    EXPECT_EQ(text(m), "");
    click("ToolButton12"); // "Wstaw" pastes
    EXPECT_EQ(text(m), "abc");
    click("ToolButton8"); // "Cofnij"
    EXPECT_EQ(text(m), "");
    click("ToolButton9"); // "Ponów"
    EXPECT_EQ(text(m), "abc");
    selectAll();
    click("ToolButton11"); // "Kopiuj"
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
    click("ToolButton13"); // "Usuń"
    EXPECT_EQ(text(m), "");
}

// With no document, triggering SubmnuISO from the open submenu reopens nothing, and the check mark
// stays on SUBmnuUTF8. The popup is opened first so the item is triggered as from a shown menu.
TEST_F(CommandsTest, ARadioItemThatRunsNothingLeavesTheMarkWhereItWas)
{
    TForm1& f = makeForm();
    QMenu* reopen = f.findChild<QMenu*>("mnuPrzekoduj");
    ASSERT_NE(reopen, nullptr);
    EXPECT_TRUE(f.SUBmnuUTF8->isChecked());
    // No document open: choosing another encoding changes nothing.
    reopen->popup(QPoint(0, 0));
    f.SubmnuISO->trigger();
    reopen->hide();
    EXPECT_TRUE(f.SUBmnuUTF8->isChecked());
    EXPECT_FALSE(f.SubmnuISO->isChecked());
    // The title of the submenu runs nothing either.
    f.findChild<QAction*>("mnuPrzekoduj")->trigger();
    EXPECT_EQ(f.PC->PageCount(), 0);
}

TEST_F(CommandsTest, TheDocumentThatBecomesActiveTakesTheKeyboardFocus)
{
    TForm1& f = shownForm();
    const QString a = write("a.htm", "a\r\n");
    const QString b = write("b.htm", "b\r\n");
    // Moves the focus to the form between steps, so each check sees focus that the step itself
    // gave.
    auto away = [&f] {
        f.setFocus();
        QApplication::processEvents();
    };
    auto expectFocusOnActive = [&f](const char* road) {
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.ActiveMemo()) << road;
    };
    f.OpenDocumentTab("a.htm", a);
    expectFocusOnActive("open");
    away();
    dialogs.file(std::optional<QString>(b));
    f.Run(&TForm1::mnuOpenClick);
    expectFocusOnActive("open dialog");
    away();
    f.Run(&TForm1::SubmnuISOClick);
    expectFocusOnActive("reopen");
    away();
    // Opening a.htm again brings its tab to the front. Closing it then makes its neighbour b.htm
    // active and focused.
    f.OpenDocumentTab("a.htm", a);
    expectFocusOnActive("an open file brought to the front");
    away();
    f.Run(&TForm1::mnuZamknijClick);
    expectFocusOnActive("the neighbour of a closed tab");
    EXPECT_EQ(f.ActiveTab()->Caption(), "b.htm");
}
