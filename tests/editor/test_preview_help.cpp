// The preview in the browser, the help window and the colouring commands.
#include "EditorFixture.h"
#include "Preview.h"
#include "pomoc.h"

#include "platform/shell/Shell.h"
#include "platform/synedit/SynHighlighterAttributes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <Qsci/qscilexer.h>
#include <cstdlib>

namespace
{

// Stands in for the system launcher. It records each URL passed to openUrl and answers with
// answer. It refuses and only counts any attempt to start a program. htmlOpenCommand, findProgram
// and isExecutable offer nothing. So the tests see exactly what preview would open, and whether it
// ever tried to run something instead.
class RecordingLauncher final : public shell::Launcher
{
  public:
    bool openUrl(const QString& url) override
    {
        // URLs are kept in call order. For example, three runs of the same command leave three
        // equal entries, which the tests compare as a list.
        urls << url;
        // A test sets this to false to stand for a system with no handler for the URL.
        return answer;
    }
    std::optional<QString> htmlOpenCommand() override { return std::nullopt; }
    QString findProgram(const QString&) override { return {}; }
    bool isExecutable(const QString&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override
    {
        // Counted so a test can show that preview never fell back to starting a program; it always
        // reports failure.
        ++started;
        return false;
    }
    QStringList urls;
    bool answer = true;
    int started = 0;
};

// Fixture that swaps the global launcher for the recording one for the length of each test.
class PreviewTest : public EditorTest
{
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // SetLauncher hands back the launcher it replaced; it is kept so TearDown can put it back.
        old = shell::SetLauncher(&launcher);
    }
    void TearDown() override
    {
        // Restored before the base teardown, the reverse of SetUp. This way the global launcher no
        // longer points at this fixture's member once the fixture is destroyed.
        shell::SetLauncher(old);
        EditorTest::TearDown();
    }
    // Makes a form and opens the file in a tab captioned with its file name, so that document is
    // the active one for the preview command.
    TForm1& formWith(const QString& path)
    {
        TForm1& f = makeForm();
        f.OpenDocumentTab(ExtractFileName(path), path);
        return f;
    }
    // Queues one expected message box and answers it with OK. The box must have the refusal text,
    // the application title as caption, no icon and only an OK button. Each refused preview needs
    // its own call before the command runs.
    void expectRefusal()
    {
        dialogs.box([](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, QString::fromUtf8(
                                  "Skarbie!!\r\nReaguję tylko na pliki HTML. Taki plik to ja mam ...!"));
            EXPECT_EQ(r.caption, vcl::Application().Title);
            EXPECT_EQ(r.icon, ui::Icon::None);
            EXPECT_EQ(r.buttons, ui::Buttons{ui::Button::Ok});
            return ui::Button::Ok;
        });
    }
    RecordingLauncher launcher;
    shell::Launcher* old = nullptr;
};

// Turns the URL the launcher got back into a path, failing if it is not a file URL. Paths are
// compared instead of URL strings, so the check does not depend on how characters were
// percent-encoded.
QString localFileOf(const QString& url)
{
    const QUrl u(url);
    EXPECT_TRUE(u.isLocalFile()) << url.toStdString();
    return u.toLocalFile();
}

// The extension is cut from the last dot after the last slash, backslash or colon, as the folder,
// backslash and stream cases show. Only exactly ".htm" or ".html" counts, in lower case. A name
// made only of ".htm" still counts.
TEST(PreviewExtension, OnlyExactHtmExtensionsOfTheFileNameCount)
{
    struct Case {
        const char* path;
        const char* ext;
        bool html;
    } cases[] = {
        {"/w/index.htm", ".htm", true},   {"/w/index.html", ".html", true},
        {"/w/INDEX.HTM", ".HTM", false},  {"/w/a.Html", ".Html", false},
        {"/w/site.htm/index", "", false}, // the dot belongs to a folder
        {"/w/a.htm.bak", ".bak", false},  {"/w/a.htmx", ".htmx", false},
        {"/w/x.htm\\index", "", false}, // a backslash ends the search too
        {"/w/x.htm:stream", "", false},   {"/w/.htm", ".htm", true},
        {"/w/noext", "", false},          {"", "", false},
    };
    // Each case reports its path on failure, so a single broken row is easy to find.
    for (const Case& c : cases) {
        EXPECT_EQ(preview::ExtractFileExt(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(preview::IsHtmlFile(QString::fromUtf8(c.path)), c.html) << c.path;
    }
}

TEST_F(PreviewTest, ASavedHtmDocumentGoesToTheBrowserAsItLiesOnDisk)
{
    const QString path = write("index.htm", "<p>saved</p>\r\n");
    TForm1& f = formWith(path);
    // Adds unsaved text, so the test can show that preview neither saves it nor clears the
    // modified flag.
    f.ActiveMemo()->SetSelText("unsaved ");
    ASSERT_TRUE(f.ActiveMemo()->Modified());

    f.mnuZobaczClick(nullptr);

    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(localFileOf(launcher.urls[0]), path);
    EXPECT_EQ(read(path), QByteArray("<p>saved</p>\r\n")); // nothing was saved first
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(launcher.started, 0);

    // The menu item and the globe button run the same command.
    f.findChild<QAction*>("mnuZobacz")->trigger();
    f.findChild<QToolButton*>("ToolButton28")->click();
    // The direct call, the menu action and the toolbar button each opened the same file once,
    // giving three identical URLs.
    EXPECT_EQ(launcher.urls, QStringList(3, launcher.urls[0]));
}

TEST_F(PreviewTest, APathWithUrlCharactersReachesTheOpenerWhole)
{
    // Characters that mean something in a URL or to a shell stay part of the path.
    QDir(dir.path()).mkpath(QString::fromUtf8("strony #1 ?%20 ; $(x) żółć"));
    // The name mixes '#', '?', ';', '$(...)', spaces, Polish letters and a literal "%41". "%41"
    // must stay those three characters and not become a letter. The test fails if any of these
    // were escaped wrongly or cut off.
    const QString path = write(QString::fromUtf8("strony #1 ?%20 ; $(x) żółć/a b#c%41.html"), "x\r\n");
    TForm1& f = formWith(path);
    f.mnuZobaczClick(nullptr);
    ASSERT_EQ(launcher.urls.size(), 1);
    EXPECT_EQ(localFileOf(launcher.urls[0]), path);
}

TEST_F(PreviewTest, ARelativePathCountsFromTheCurrentFolder)
{
    const QString path = write("rel.htm", "x\r\n");
    const QString cwd = QDir::currentPath();
    // The current folder is changed only around opening and preview. It is restored before any
    // ASSERT, because a failing ASSERT returns at once and would leave the process in the
    // temporary folder.
    QDir::setCurrent(dir.path());
    TForm1& f = formWith(QStringLiteral("rel.htm"));
    f.mnuZobaczClick(nullptr);
    QDir::setCurrent(cwd);
    ASSERT_EQ(launcher.urls.size(), 1);
    // The relative name was resolved against the folder that was current when the document was
    // opened and previewed.
    EXPECT_EQ(localFileOf(launcher.urls[0]), path);
}

TEST_F(PreviewTest, OtherFilesAndNewDocumentsGetTheRefusalBox)
{
    // Upper-case and mixed-case extensions are refused like any non-HTML file, since the check is
    // case-sensitive.
    for (const char* name : {"INDEX.HTM", "a.Html", "notes.txt"}) {
        expectRefusal();
        formWith(write(QString::fromLatin1(name), "x\r\n")).mnuZobaczClick(nullptr);
    }
    // A folder named site.htm holds a file with no extension; the dot in the folder name must not
    // make the file HTML.
    QDir(dir.path()).mkdir("site.htm");
    expectRefusal();
    formWith(write("site.htm/index", "x\r\n")).mnuZobaczClick(nullptr);

    TForm1& f = makeForm();
    // A new document has no file behind it, so it is refused as well.
    f.mnuNowy1Click(nullptr);
    expectRefusal();
    f.mnuZobaczClick(nullptr);
    // None of the refused cases reached the launcher.
    EXPECT_TRUE(launcher.urls.isEmpty());
}

TEST_F(PreviewTest, AMissingFileOrNoHandlerIsNotReported)
{
    const QString path = write("gone.htm", "x\r\n");
    TForm1& f = formWith(path);
    // The file is deleted after opening, so the command runs on a path that no longer exists.
    QFile::remove(path);
    launcher.answer = false;
    f.mnuZobaczClick(nullptr); // no box expected
    // The launcher was still called once: the command does not check that the file exists, and it
    // ignores the launcher's false answer.
    EXPECT_EQ(launcher.urls.size(), 1);
}

TEST_F(PreviewTest, WithoutADocumentPreviewAndColouringDoNothing)
{
    TForm1& f = makeForm();
    f.mnuZobaczClick(nullptr);
    // With no tab open, the colouring items neither create a page nor reach the launcher.
    for (const char* item : {"mnuHtm2", "podDelphi", "mnuSql"})
        f.findChild<QAction*>(item)->trigger();
    EXPECT_TRUE(launcher.urls.isEmpty());
    EXPECT_EQ(f.PC->PageCount(), 0);
}

// ---- colouring ----

TEST_F(EditorTest, EachColouringItemGivesTheActiveEditorItsComponent)
{
    // item is the menu action, component the highlighter's object name, and language what the
    // lexer reports. Note that mnuPhp gives an HTML lexer.
    struct Case {
        const char* item;
        const char* component;
        const char* language;
    } cases[] = {
        {"mnuXML", "XMLSyn", "XML"},         {"mnuCss", "CssSyn", "CSS"},
        {"mnuJava", "JavaSyn", "Java"},      {"mnuJavaJs", "JScriptSyn", "JavaScript"},
        {"mnuPhp", "PHPSyn", "HTML"},        {"mnuPerl", "PerlSyn", "Perl"},
        {"mnuPyton", "PythonSyn", "Python"}, {"podDelphi", "PasSyn", "Pascal"},
        {"mnuCpp", "CppSyn", "C++"},         {"mnuSql", "SqlSyn", "SQL"},
        {"mnuHtm2", "HTMLSyn", "HTML"},
    };
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* memo = f.ActiveMemo();
    EXPECT_EQ(memo->Highlighter(), nullptr); // a new document starts plain
    // All items run in turn on the same memo, so each case also checks the switch away from the
    // previous highlighter.
    for (const Case& c : cases) {
        f.findChild<QAction*>(c.item)->trigger();
        ASSERT_NE(memo->Highlighter(), nullptr) << c.item;
        EXPECT_EQ(memo->Highlighter()->objectName(), c.component) << c.item;
        // The highlighter belongs to the form, so one component is shared rather than made per
        // document.
        EXPECT_EQ(memo->Highlighter()->parent(), &f) << c.item;
        ASSERT_NE(memo->lexer(), nullptr) << c.item;
        EXPECT_EQ(QString::fromLatin1(memo->lexer()->language()), c.language) << c.item;
    }
}

TEST_F(EditorTest, AColouringChoiceBelongsToItsDocumentAlone)
{
    const QString a = write("a.pas", "begin end.\r\n");
    const QString b = write("b.htm", "<p>x</p>\r\n");
    TForm1& f = makeForm();
    // The form is shown so the tab bar has real geometry for the tabRect clicks below.
    f.show();
    f.OpenDocumentTab("a.pas", a);
    f.OpenDocumentTab("b.htm", b);
    f.PC->SetActivePage(f.PC->Pages(0));
    f.findChild<QAction*>("podDelphi")->trigger();

    auto memoOf = [&f](int i) { return f.PC->Pages(i)->findChild<synedit::TSynMemo*>(); };
    QTabBar* bar = f.PC->tabBar();
    // Tabs are switched with mouse presses on the tab bar, so the change goes through the widget's
    // own path rather than SetActivePage.
    for (int tab : {1, 0}) { // the user switches to the second tab and back
        const QPoint at = bar->tabRect(tab).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
    }
    EXPECT_EQ(f.ActiveTab(), f.PC->Pages(0));
    // Only the first tab got a menu command; the second got HTMLSyn from opening a .htm file.
    EXPECT_EQ(memoOf(0)->Highlighter(), f.PasSyn);
    EXPECT_EQ(memoOf(1)->Highlighter(), f.HTMLSyn);
    EXPECT_NE(memoOf(0)->lexer(), memoOf(1)->lexer());

    // One component serves several documents, each with a lexer of its own.
    f.PC->SetActivePage(f.PC->Pages(1));
    f.podDelphiClick(nullptr);
    EXPECT_EQ(memoOf(1)->Highlighter(), f.PasSyn);
    // Both documents now share PasSyn, yet each keeps its own lexer object.
    EXPECT_NE(memoOf(0)->lexer(), memoOf(1)->lexer());
}

// What the editor draws a lexer style with.
struct Drawn {
    // Only the attributes the colour tests compare.
    QColor fore;
    bool bold, italic, underline;
};
// Reads a style back from Scintilla itself rather than from the lexer, so it shows what the editor
// actually draws with.
Drawn drawn(synedit::TSynMemo* m, int style)
{
    // The colour comes back as 0xBBGGRR. For example, teal (0,128,128) reads as 0x808000, and the
    // shifts below split it into red 0x00, green 0x80 and blue 0x80.
    const long bgr = m->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
    // Any weight at or above DemiBold counts as bold.
    return {QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff),
            // QScintilla hands Qt's weight over negated.
            std::abs(static_cast<long>(m->SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, style))) >=
                QFont::DemiBold,
            m->SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0,
            m->SendScintilla(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0};
}

TEST_F(EditorTest, TheFormsColoursReachTheEditor)
{
    // component, lexer style, colour, bold, italic, underline
    struct Case {
        const char* item;
        int style;
        QColor fore;
        bool bold, italic, underline;
    } cases[] = {
        {"mnuHtm2", 1, QColor(0, 0, 255), false, false, false},     // tag: blue
        {"mnuHtm2", 0, QColor(0, 0, 0), true, false, false},        // text: black, bold
        {"mnuHtm2", 9, QColor(0, 128, 128), true, true, false},     // comment: teal, bold italic
        {"mnuHtm2", 3, QColor(255, 0, 0), false, false, false},     // attribute name: red
        {"mnuHtm2", 6, QColor(0, 128, 0), true, false, false},      // value: green, bold
        {"mnuHtm2", 10, QColor(128, 0, 0), false, false, false},    // entity: maroon
        {"mnuJava", 12, QColor(128, 0, 0), false, true, false},     // unclosed string: maroon, italic
        {"mnuJava", 3, QColor(0, 128, 128), false, false, false},   // doc comment: teal
        {"mnuJavaJs", 16, QColor(128, 0, 128), true, false, false}, // event name: purple, bold
        {"mnuPhp", 123, QColor(128, 0, 128), true, false, false},   // $variable: purple, bold
        {"mnuPerl", 12, QColor(128, 0, 0), false, false, false},    // $scalar: maroon
        {"mnuPyton", 3, QColor(0, 0, 128), true, false, false},     // string: navy, bold
        {"podDelphi", 5, QColor(0, 128, 128), true, true, false},   // directive: teal, bold italic
        {"podDelphi", 8, QColor(255, 0, 0), true, false, false},    // hex: red, bold
        {"mnuCpp", 9, QColor(0, 128, 128), true, false, false},     // directive: teal, bold
        {"mnuCpp", 12, QColor(128, 0, 0), true, true, false},       // invalid: maroon, bold italic
        {"mnuSql", 19, QColor(0, 128, 128), false, false, false},   // function: teal
        {"mnuSql", 21, QColor(128, 128, 0), true, false, false},    // table name: olive, bold
        {"mnuCss", 13, QColor(0, 0, 128), true, false, false},      // string: navy, bold
        {"mnuXML", 9, QColor(0, 128, 0), false, false, false},      // comment: green
    };
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    // All cases share one memo; triggering an item again re-applies its component's attributes.
    for (const Case& c : cases) {
        f.findChild<QAction*>(c.item)->trigger();
        const Drawn d = drawn(m, c.style);
        // A label such as "mnuCpp style 9" names the failing case.
        const std::string where = std::string(c.item) + " style " + std::to_string(c.style);
        EXPECT_EQ(d.fore, c.fore) << where;
        EXPECT_EQ(d.bold, c.bold) << where;
        EXPECT_EQ(d.italic, c.italic) << where;
        EXPECT_EQ(d.underline, c.underline) << where;
    }
}

TEST_F(EditorTest, AnAttributeGivenOnlyAColourOrOnlyAStyleKeepsTheRest)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();

    // XML attribute names: bold only; the colour stays the lexer's.
    f.mnuXMLClick(nullptr);
    // The form sets only bold for style 3, so the expected colour is whatever the XML lexer gives
    // by default.
    const QColor xmlAttribute = m->lexer()->defaultColor(3);
    EXPECT_EQ(drawn(m, 3).fore, xmlAttribute);
    EXPECT_TRUE(drawn(m, 3).bold);

    // HTML tag names: blue only; the weight stays the lexer's.
    f.mnuHtm2Click(nullptr);
    // The form sets only a colour for style 1, so its boldness must equal the lexer's default
    // font.
    EXPECT_EQ(drawn(m, 1).bold, m->lexer()->defaultFont(1).bold());
}

// ---- help window ----

QStringList helpLinesOf(const TFPomoc& w) { return w.Memo1->toPlainText().split(u'\n'); }

TEST(HelpText, FollowsTheStoredLayout)
{
    // Blank lines are expected to be exactly "" or runs of spaces, so the text is separated by
    // bare '\n' with no '\r' left on any line.
    const QStringList lines = TFPomoc::HelpText().split(u'\n');
    ASSERT_EQ(lines.size(), 73);
    struct Opening {
        int line;
        const char* words;
    } openings[] = {
        {2, "Aktualna, zbudowana od podstaw wersja"},
        {6, "Myślą przewodnią tej wersji była chęć dostarczenia kolejnego narzędzia"},
        {10, "Podczas pracy z dokumentem użytkownik może, w celu zwiększenia"},
        {16, "Z chwilą otworzenia w programie dokumentu (pliku) HTML ustalenie trybu"},
        {22, "Tagi najczęściej używane są ponadto dublowane w postaci widocznych"},
        {25, "Użytkownik posiada możliwość kontroli swojej pracy metodą aktywacji pliku"},
        {27, "W najbardziej pracochłonnej operacji, jaką jest tworzenie tabel, program niesie"},
        {30, "W odróżnieniu od wielu podobnych edytorów tego typu w programie zmiana"},
        {34, "Ze względu na możliwość pracy z dokumentami, pochodzącymi z różnych"},
        {42, "Odczytywanie zwykłych dokumentów bez BOM-u realizowane jest zwykle za"},
        {46, "Ta metoda sprowadza się do otwarcia dokumentu i w przypadku gdy na"},
        {51, "Dopiero po takiej operacji możliwa jest edycja tego dokumentu, zmiana"},
        {56, "Podczas pracy cennych dla użytkownika informacji dostarcza widoczny u dołu"},
        {65, "\"Quorvel\" dostarczany jest w postaci pliku skompresowanego EXE. Po jego"},
    };
    for (const Opening& o : openings) {
        // The table counts lines from 1.
        const QString line = lines[o.line - 1];
        const QString words = QString::fromUtf8(o.words);
        // The difference counts whitespace trimmed from both ends, leading and trailing alike.
        const qsizetype indent = line.size() - line.trimmed().size();
        EXPECT_TRUE(line.trimmed().startsWith(words)) << o.line;
        EXPECT_GE(indent, 3) << o.line;
        EXPECT_LE(indent, 6) << o.line;
    }
    // Some blank lines hold spaces, and their exact count is part of the stored layout.
    const std::map<int, QString> blankLines = {{1, "     "}, {15, ""}, {24, ""},        {29, ""},
                                               {33, ""},     {41, ""}, {50, "       "}, {55, ""},
                                               {64, " "},    {71, ""}, {73, ""}};
    for (const auto& [line, text] : blankLines)
        EXPECT_EQ(lines[line - 1], text) << line;
    EXPECT_TRUE(lines[1].contains("\"Quorvela\""));
    EXPECT_TRUE(lines[12].endsWith("XML, CSS, Java (*.java i *.js), PHP, Perl, "));
    EXPECT_TRUE(lines[13].startsWith("Pyton, Delphi, Cpp, SQL."));
    EXPECT_TRUE(lines[71].startsWith(QString(25, u' ') + QString::fromUtf8("opracował")));
    EXPECT_TRUE(TFPomoc::HelpText().contains("Pellwick"));
}

TEST_F(EditorTest, HelpOpensAFreshWindowEachTimeAndEscClosesIt)
{
    TForm1& f = makeForm();
    // QPointer lets the test see when the dialog object has been deleted.
    QPointer<TFPomoc> first;
    // The handler runs in place of the modal loop, and its return value stands for the dialog's
    // result.
    dialogs.modal([&](QDialog* d) {
        auto* w = qobject_cast<TFPomoc*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return 0;
        first = w;
        // While the window runs, the global FPomoc points at it and it is parented to the main
        // form.
        EXPECT_EQ(FPomoc.data(), w);
        EXPECT_EQ(w->parent(), &f);
        EXPECT_EQ(w->windowTitle(), "Pomoc");
        EXPECT_EQ(w->size(), QSize(596, 392));
        EXPECT_TRUE(w->windowFlags() & Qt::Tool);
        EXPECT_EQ(helpLinesOf(*w).size(), 73);
        // An edit, then Esc from inside the text box: the window sees it first.
        w->show();
        w->Memo1->setFocus();
        w->Memo1->appendPlainText("edited");
        // Because the window takes Esc before the text box, the edit does not swallow the key, and
        // the window hides.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w->Memo1, &esc);
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    f.mnuPomocClick(nullptr);    // no document is needed
    EXPECT_TRUE(first.isNull()); // freed after its run
    // The global pointer is cleared as well as the window being freed.
    EXPECT_TRUE(FPomoc.isNull());

    dialogs.modal([&](QDialog* d) {
        auto* w = qobject_cast<TFPomoc*>(d);
        if (!w) return 0;
        // The text is rebuilt on each opening, so an earlier edit never carries over.
        EXPECT_EQ(w->Memo1->toPlainText(), TFPomoc::HelpText()); // not the edit of the last time
        // Other keys reach the text box.
        w->show();
        w->Memo1->moveCursor(QTextCursor::Start);
        // The key carries the text "x", which the text box inserts at the start where the cursor
        // was moved.
        QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
        QApplication::sendEvent(w->Memo1, &x);
        EXPECT_TRUE(w->Memo1->toPlainText().startsWith("x"));
        EXPECT_TRUE(w->isVisible());
        // The close button hides the window just as Esc does.
        w->bitZamknij->click();
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    // The menu action opens a fresh window too, served by the second handler.
    f.findChild<QAction*>("mnuPomoc")->trigger();
}

TEST(HelpWindow, LayoutOfTheForm)
{
    TFPomoc w;
    // The bottom panel starts at 351 and is 41 high, ending at 392, the dialog's height. Panel1
    // fills the 351 pixels above it.
    EXPECT_EQ(w.pnlDolny->geometry(), QRect(0, 351, 596, 41));
    EXPECT_EQ(w.bitZamknij->geometry(), QRect(232, 8, 153, 28));
    EXPECT_EQ(w.bitZamknij->text(), "&Zamknij");
    EXPECT_FALSE(w.bitZamknij->icon().isNull());
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, 0, 596, 351));
    EXPECT_EQ(w.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The text stays editable; the first help test relies on this and shows that each opening
    // restores the text.
    EXPECT_FALSE(w.Memo1->isReadOnly());
    EXPECT_EQ(w.font().pixelSize(), 13);
    EXPECT_TRUE(w.font().bold());
}

} // namespace
