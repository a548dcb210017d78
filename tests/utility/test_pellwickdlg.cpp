/*
 * Google Test checks of the Pellwick main dialog, driven through ScriptedDialogs, which answers
 * file dialogs, message boxes and modal dialogs from handlers queued in advance. The fixture
 * builds a fresh CPellwickDlg and a temporary folder for each test. Its helpers turn LF into CR LF
 * and back at the edit box, send key presses, click buttons by resource id, and run a whole open
 * or save with its result box. Each test fills a ScriptedDialogs first, then creates a
 * ScriptedDialogs::Scope over it, then clicks inside that scope. The tests cover byte-exact load
 * and save, long lines shown in display rows, undo and redo, and close confirmation.
 */
#include "Pellwick.h"
#include "PellwickDlg.h"
#include "UtilityTestSupport.h"
#include "resource.h"

#include "ScriptedDialogs.h"

#include "platform/mfc/MultiLineEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <random>
#include <string>
#include <sys/resource.h>

namespace
{

// Every result box the tests expect must carry the application's name as its caption.
QString appTitle() { return mfc::AfxGetAppName().toQString(); }

using Handler = std::function<ui::Button(const ui::MessageBoxRequest&)>;

// Builds a box handler that checks text, icon, caption and an OK-only button set, then answers OK
// as if the user pressed it.
Handler expectBox(QString text, ui::Icon icon)
{
    return [text, icon](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, text);
        EXPECT_EQ(r.icon, icon);
        EXPECT_EQ(r.caption, appTitle());
        EXPECT_EQ(r.buttons, ui::Buttons{ui::Button::Ok});
        return ui::Button::Ok;
    };
}

// Each test gets its own dialog and temporary folder. The folder is declared first, so it is built
// before the dialog and removed after it.
class MainDialogTest : public ::testing::Test
{
  protected:
    // The dialog must be created before any test reads its controls through GetDlgItem or its
    // member edit.
    void SetUp() override { dlg.Create(); }
    mfc::MultiLineEdit* edit()
    {
        return qobject_cast<mfc::MultiLineEdit*>(dlg.GetDlgItem(IDC_EDIT_FILE_CONTENT));
    }
    // Sends only a key press, with no release. sendEvent delivers it at once, so the effect can be
    // checked on the next line.
    void key(QWidget* w, int k, const QString& t = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m, t);
        QApplication::sendEvent(w, &press);
    }
    QComboBox* combo() { return qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_COMBO_FONT_SIZE)); }
    // The id must name a push button: the cast result is used without a check.
    void click(int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The edit box's text as the user sees it, lines ended by LF here.
    void setText(QString t)
    {
        // t is a copy, so the caller's string keeps its LF ends. The box itself holds CR LF, so
        // "a\nb" goes in as "a\r\nb".
        dlg.m_fileContentEdit.SetWindowText(CString(t.replace(u'\n', QStringLiteral("\r\n"))));
    }
    QString text() const
    {
        // Undoes setText's conversion, so tests can compare against texts written with LF.
        QString t = dlg.m_fileContentEdit.GetWindowText().toQString();
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    // Open with the file dialog answering `file`; the boxes are checked by the caller's script.
    void open(ScriptedDialogs& d, const QString& file)
    {
        // Queues only the file dialog's answer and checks that it is an open dialog; the caller
        // queues the box that follows.
        d.file([file](const ui::FileDialogRequest& r) {
            EXPECT_FALSE(r.save);
            return std::optional<QString>(file);
        });
    }
    void openFile(const QString& file)
    {
        ScriptedDialogs d;
        open(d, file);
        // The expected success text has two apostrophes on each side of the bare file name; the
        // icon is Information.
        d.box(expectBox(QString("File ''%1'' read successfully.").arg(QFileInfo(file).fileName()),
                        ui::Icon::Information));
        // The click below raises the file dialog and then the box, which are answered from d in
        // the order they were queued.
        ScriptedDialogs::Scope scope(d);
        click(IDC_BUTTON_OPEN);
    }
    void saveFile(const QString& file)
    {
        ScriptedDialogs d;
        // Unlike open, this handler does not check the request's save flag. The expected "saved"
        // box carries the Warning icon.
        d.file([file](const ui::FileDialogRequest&) { return std::optional<QString>(file); });
        d.box(expectBox(QString("File ''%1'' saved.").arg(QFileInfo(file).fileName()), ui::Icon::Warning));
        ScriptedDialogs::Scope scope(d);
        click(IDC_BUTTON_SAVE);
    }

    QTemporaryDir dir;
    CPellwickDlg dlg;
};

TEST_F(MainDialogTest, TemplateAndStartState)
{
    EXPECT_EQ(dlg.windowTitle(), "Pellwick");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(edit()->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), QsciScintillaBase::SC_WRAP_NONE);
    ASSERT_EQ(combo()->count(), 3);
    EXPECT_EQ(combo()->itemText(0), "Normal");
    EXPECT_EQ(combo()->itemText(1), "Medium");
    EXPECT_EQ(combo()->itemText(2), "Big");
    EXPECT_EQ(combo()->currentIndex(), 0);
    // Index 0, "Normal", stands for 12 points; the font test below maps index 1 to 20 and index 2
    // to 36.
    EXPECT_EQ(edit()->font().pointSize(), 12);
    for (auto [id, text] : {std::pair{IDC_BUTTON_OPEN, "Open ..."},
                            {IDC_BUTTON_SAVE, "Save ..."},
                            {IDC_BUTTON_CLEAR, "Clear"},
                            {IDC_BUTTON_EXPLORE_UTF8, "Explore UTF-8 ..."},
                            {IDC_BUTTON_ABOUT, "About ..."}})
        EXPECT_EQ(qobject_cast<QPushButton*>(dlg.GetDlgItem(id))->text(), text);
    EXPECT_FALSE(dlg.windowIcon().isNull());
    auto* banner = dlg.findChild<QLabel*>("IDC_STATIC_BANNER");
    ASSERT_TRUE(banner);
    // The banner label is found by object name and must hold a pixmap of exactly 459 by 98 pixels.
    EXPECT_EQ(banner->pixmap().size(), QSize(459, 98));
}

TEST_F(MainDialogTest, FontChoiceChangesOnlyTheFont)
{
    setText("tekst");
    // Goes from the biggest size back to Normal, so the last check also shows that a return to 12
    // points works.
    for (auto [index, points] : {std::pair{2, 36}, {1, 20}, {0, 12}}) {
        combo()->setCurrentIndex(index);
        // Qt emits activated only on user interaction, not on setCurrentIndex, so the test emits
        // it to reach the dialog's handler.
        emit combo()->activated(index);
        EXPECT_EQ(edit()->font().pointSize(), points);
        EXPECT_EQ(edit()->font().family(), QFont("Arial Unicode MS").family());
        EXPECT_EQ(text(), "tekst");
    }
}

TEST_F(MainDialogTest, FileDialogsUseTheFilterAndAskBeforeReplacing)
{
    ScriptedDialogs d;
    d.file([](const ui::FileDialogRequest& r) {
        EXPECT_FALSE(r.save);
        EXPECT_TRUE(r.defaultExtension.isEmpty());
        EXPECT_EQ(r.filters.size(), 2u);
        EXPECT_EQ(r.filters[0].description, "Text Files (*.txt)");
        EXPECT_EQ(r.filters[0].patterns, QStringList{"*.txt"});
        EXPECT_EQ(r.filters[1].description, "All Files (*.*)");
        // Every file, also those without a dot in their name.
        EXPECT_EQ(r.filters[1].patterns, QStringList{"*"});
        // The desktop's dialog lists each text exactly once, as written.
        QFileDialog desktop;
        // Feeds the requested filters into a real QFileDialog to see how its file type combo lists
        // them.
        ui::SetFileDialogFilters(desktop, r.filters, r.filterIndex);
        // The combo is looked up by its object name; when it is absent, the check above fails and
        // the loop is skipped.
        auto* types = desktop.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        EXPECT_TRUE(types);
        if (types) {
            QStringList shown;
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            EXPECT_EQ(shown, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));
            EXPECT_EQ(types->currentIndex(), 0);
        }
        // An empty answer means the user cancelled, which leads to the "No file opened." box
        // queued next.
        return std::nullopt;
    });
    d.box(expectBox("No file opened.", ui::Icon::Information));
    // The second click, Save, asks for a save dialog with overwrite confirmation and the default
    // extension "txt".
    d.file([](const ui::FileDialogRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_TRUE(r.confirmOverwrite);
        EXPECT_EQ(r.defaultExtension, "txt");
        EXPECT_EQ(r.filters.size(), 2u);
        return std::nullopt;
    });
    d.box(expectBox("File not saved.", ui::Icon::Information));
    ScriptedDialogs::Scope scope(d);
    setText("kept");
    click(IDC_BUTTON_OPEN);
    EXPECT_EQ(text(), "kept");
    click(IDC_BUTTON_SAVE);
    // The cancelled save must not create any file in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(MainDialogTest, OpenFailuresLeaveTheTextAlone)
{
    writeBytes(path("bad.txt"), hex("61 0A E9 0A"));
    writeBytes(path("zero.txt"), hex("61 0A 62 0A 63 00 64 0A"));
    writeBytes(path("cut.txt"), hex("61 1A 62 0A"));
    ScriptedDialogs d;
    open(d, path("missing.txt"));
    d.box(expectBox("Cannot open file.", ui::Icon::Error));
    // A folder can be opened but not read, so this case yields the read error rather than the open
    // error.
    open(d, dir.path()); // a folder: the first read fails
    d.box(expectBox("Error reading from file.", ui::Icon::Error));
    open(d, path("bad.txt"));
    // The reading errors name the file and the line where decoding stopped, below a blank line.
    d.box(expectBox("No mapping for the Unicode character exists in the target multi-byte code page."
                    "\n\nFile: bad.txt\nLine: 2",
                    ui::Icon::Error));
    // A zero byte or a 1A byte would cut the text: refused as the box cannot hold it.
    open(d, path("zero.txt"));
    d.box(expectBox("The data is invalid.\n\nFile: zero.txt\nLine: 3", ui::Icon::Error));
    open(d, path("cut.txt"));
    d.box(expectBox("The data is invalid.\n\nFile: cut.txt\nLine: 1", ui::Icon::Error));
    ScriptedDialogs::Scope scope(d);
    setText("before");
    // Five clicks use up the five file answers and five boxes in queue order; no failure may touch
    // the box text.
    for (int i = 0; i < 5; ++i)
        click(IDC_BUTTON_OPEN);
    EXPECT_EQ(text(), "before");
}

TEST_F(MainDialogTest, LoadAndSaveOfAnUnchangedFileKeepItsBytes)
{
    // before is written to disk, after is what one save must produce, and editLines is the line
    // count the edit control must report after loading.
    struct Case {
        const char* name;
        QByteArray before, after;
        int editLines;
    } cases[] = {
        {"two lines", hex("EF BB BF 61 0D 0A 62 0D 0A"), hex("EF BB BF 61 0D 0A 62 0D 0A"), 2},
        {"Polish", hex("EF BB BF C5 BC C3 B3 C5 82 77 0D 0A 0D 0A F0 9F 98 80 0D 0A"),
         hex("EF BB BF C5 BC C3 B3 C5 82 77 0D 0A 0D 0A F0 9F 98 80 0D 0A"), 3},
        {"no final line end gains one", hex("EF BB BF 61 0D 0A 62"), hex("EF BB BF 61 0D 0A 62 0D 0A"), 2},
        {"no mark, LF ends", hex("61 0A 62 0A"), hex("EF BB BF 61 0D 0A 62 0D 0A"), 2},
        {"long line", QByteArray("\xEF\xBB\xBF") + QByteArray(5000, 'x') + "\r\n",
         QByteArray("\xEF\xBB\xBF") + QByteArray(5000, 'x') + "\r\n", 1},
        // Characters a text document would take as paragraph breaks.
        {"U+2029", hex("EF BB BF 61 E2 80 A9 62 0D 0A"), hex("EF BB BF 61 E2 80 A9 62 0D 0A"), 1},
        {"U+2028, U+FDD0, U+FDD1, U+FFFE", hex("EF BB BF E2 80 A8 EF B7 90 0D 0A EF B7 91 EF BF BE 0D 0A"),
         hex("EF BB BF E2 80 A8 EF B7 90 0D 0A EF B7 91 EF BF BE 0D 0A"), 2},
        // U+FEFF after the file's own mark is text, at the start of a line too.
        {"marks at line starts", hex("EF BB BF 61 0D 0A EF BB BF 62 0D 0A"),
         hex("EF BB BF 61 0D 0A EF BB BF 62 0D 0A"), 2},
        {"a second mark right after the first", hex("EF BB BF EF BB BF 61"),
         hex("EF BB BF EF BB BF 61 0D 0A"), 1},
        {"marks alone and at the start of a long line",
         hex("EF BB BF EF BB BF 0D 0A EF BB BF EF BB BF") + QByteArray(3000, 'x') + hex("0D 0A"),
         hex("EF BB BF EF BB BF 0D 0A EF BB BF EF BB BF") + QByteArray(3000, 'x') + hex("0D 0A"), 2},
        // A CR alone is a line break of the box, saved as CR LF.
        {"CR before CR LF", hex("61 0D 0D 0A 62"), hex("EF BB BF 61 0D 0A 0D 0A 62 0D 0A"), 3},
        {"CR inside a line", hex("61 0D 62 0D 0A"), hex("EF BB BF 61 0D 0A 62 0D 0A"), 2},
        // Long lines shown in segments come back whole, whatever falls at a cut.
        {"long Polish line", QByteArray("\xEF\xBB\xBF") + QString(3001, u'\u0105').toUtf8() + "\r\nb\r\n",
         QByteArray("\xEF\xBB\xBF") + QString(3001, u'\u0105').toUtf8() + "\r\nb\r\n", 2},
        {"long line of mixed widths",
         QByteArray("\xEF\xBB\xBF") +
             QString::fromUtf8("a\xC5\xBC\xE2\x82\xAC\xF0\x9F\x98\x80").repeated(700).toUtf8() + "\r\n",
         QByteArray("\xEF\xBB\xBF") +
             QString::fromUtf8("a\xC5\xBC\xE2\x82\xAC\xF0\x9F\x98\x80").repeated(700).toUtf8() + "\r\n",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The apostrophe in the name is part of what the success box text is checked against.
        writeBytes(path("in'put.txt"), c.before);
        openFile(path("in'put.txt"));
        EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), c.editLines);
        saveFile(path("out.txt"));
        // Comparing hex dumps makes a failure print readable byte lists rather than raw bytes.
        EXPECT_EQ(readBytes(path("out.txt")).toHex(' '), c.after.toHex(' '));
        // and once more: nothing grows
        openFile(path("out.txt"));
        saveFile(path("out.txt"));
        EXPECT_EQ(readBytes(path("out.txt")).toHex(' '), c.after.toHex(' '));
    }
}

// Every way the box's text leaves it keeps a U+FEFF that starts the text, a
// line or a copied stretch: the lines for a save, the window text, the
// clipboard, and from there the inspector's input.
TEST_F(MainDialogTest, MarksInsideTheTextLeaveTheBoxWithIt)
{
    // The file starts with the mark, then U+FEFF begins each of its two lines.
    writeBytes(path("marks.txt"), hex("EF BB BF EF BB BF 61 0D 0A EF BB BF 62 0D 0A"));
    openFile(path("marks.txt"));
    const QString mark(QChar(0xFEFF));
    std::vector<CString> lines;
    GetEditControlLines(dlg.m_fileContentEdit, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].toQString(), mark + "a");
    EXPECT_EQ(lines[1].toQString(), mark + "b");
    EXPECT_EQ(dlg.m_fileContentEdit.LineLength(dlg.m_fileContentEdit.LineIndex(1)), 2);
    EXPECT_EQ(text(), mark + "a\n" + mark + "b");

    edit()->setFocus();
    // Ctrl+A then Ctrl+C copies the whole text, and the clipboard gets CR LF between the lines.
    key(edit(), Qt::Key_A, {}, Qt::ControlModifier);
    key(edit(), Qt::Key_C, {}, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), mark + "a\r\n" + mark + "b");
    // A stretch that starts at the second line's mark.
    const long second = edit()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1);
    // Positions here are bytes: the mark takes three bytes in UTF-8 and "b" takes one, so second +
    // 4 selects exactly the second line.
    edit()->SendScintilla(QsciScintillaBase::SCI_SETSEL, second, second + 4);
    edit()->SendScintilla(QsciScintillaBase::SCI_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), mark + "b");

    ScriptedDialogs d;
    d.modal([](QDialog* inspector) {
        auto* input = qobject_cast<QLineEdit*>(mfc::GetDlgItem(inspector, IDC_EDIT_UTF16_INPUT));
        auto* process = qobject_cast<QPushButton*>(mfc::GetDlgItem(inspector, IDC_BUTTON_PROCESS));
        auto* words = qobject_cast<QLineEdit*>(mfc::GetDlgItem(inspector, IDC_EDIT_UTF16_WORDS));
        EXPECT_TRUE(input && process && words);
        // Returns IDCANCEL even when a control is missing, so the modal dialog still ends and the
        // test does not hang.
        if (!input || !process || !words) return mfc::IDCANCEL;
        input->paste();
        process->click();
        // The inspector lists the UTF-16 words of the pasted text, ending in a zero word.
        EXPECT_EQ(words->text(), "{0xFEFF, 0x0062, 0x0000}");
        return mfc::IDCANCEL;
    });
    ScriptedDialogs::Scope scope(d);
    click(IDC_BUTTON_EXPLORE_UTF8);
}

// A text of megabytes leaves the box by another road than a short one; it
// too comes back whole, every mark and line end kept, with and without the
// display breaks of a long line.
TEST_F(MainDialogTest, LargeTextsLeaveTheBoxWhole)
{
    const QString mark(QChar(0xFEFF));
    QString lines;
    // Grows the text to at least 3 << 20 = 3,145,728 UTF-16 units of numbered lines, each ended by
    // CR LF.
    for (int i = 0; lines.size() < (3 << 20); ++i)
        lines += QString("%1 zażółć gęślą jaźń \U0001F600\r\n").arg(i);
    for (const QString& longLine : {QString(), QString(5000, u'\u0142')}) {
        SCOPED_TRACE(longLine.isEmpty() ? "no breaks" : "a long line in segments");
        // The text begins with a marked "a" line and a marked second line, and ends with a lone CR
        // before "end", so every kind of line end and mark is present.
        const QString all = mark + "a\r\n" + mark + lines + longLine + "\rend";
        dlg.m_fileContentEdit.SetWindowText(CString(QString(all)));
        // Only the 5000-character line needs display breaks; the text without it must have none.
        EXPECT_EQ(edit()->displayBreakCount() > 0, !longLine.isEmpty());
        EXPECT_EQ(dlg.m_fileContentEdit.GetWindowText().toQString(), all);
        std::vector<CString> got;
        GetEditControlLines(dlg.m_fileContentEdit, got);
        // The expected lines split on CR LF, a lone CR or a lone LF, matching the box's own view
        // of line ends.
        const QStringList expected = all.split(QRegularExpression("\r\n|\r|\n"));
        ASSERT_EQ(got.size(), static_cast<std::size_t>(expected.size()));
        EXPECT_EQ(got[0].toQString(), mark + "a");
        // expected[1] starts with the mark; dropping it with mid(1) and adding it back checks the
        // mark on its own.
        EXPECT_EQ(got[1].toQString(), mark + expected[1].mid(1));
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i].toQString(), expected[static_cast<qsizetype>(i)]) << "line " << i;
    }
}

TEST_F(MainDialogTest, EmptyFilesAndAnEmptyBox)
{
    writeBytes(path("empty.txt"), {});
    setText("x");
    openFile(path("empty.txt"));
    EXPECT_EQ(text(), "");
    click(IDC_BUTTON_CLEAR);
    saveFile(path("cleared.txt"));
    // A cleared box still saves one empty line: the mark followed by a single CR LF.
    EXPECT_EQ(readBytes(path("cleared.txt")), hex("EF BB BF 0D 0A"));
}

// A zero character pasted into a line is saved as a zero byte; the rest of
// the line after it is not lost.
TEST_F(MainDialogTest, AZeroCharacterInALineIsSavedWithTheRestOfTheLine)
{
    // setText turns the LF into CR LF, so the box holds "a", a zero, "b" on one line and "c" on
    // the next.
    setText(QString("a") + QChar(0) + "b\nc");
    saveFile(path("zero.txt"));
    EXPECT_EQ(readBytes(path("zero.txt")).toHex(' '), hex("EF BB BF 61 00 62 0D 0A 63 0D 0A").toHex(' '));
}

TEST_F(MainDialogTest, SaveFailures)
{
    setText("new text");
    ScriptedDialogs d;
    // This overload gives d a fixed answer instead of a handler; the missing folders make the
    // write fail.
    d.file(std::optional<QString>(path("no/such/folder/x.txt")));
    d.box(expectBox("Cannot save file.", ui::Icon::Error));
    ScriptedDialogs::Scope scope(d);
    click(IDC_BUTTON_SAVE);
}

TEST_F(MainDialogTest, FailedSaveKeepsTheOldFile)
{
    const QByteArray old = hex("EF BB BF 6F 6C 64 0D 0A");
    writeBytes(path("keep.txt"), old);
    QString big;
    // 300 lines of 101 characters give about 30,300 bytes, far past the 4096-byte file size limit
    // set below.
    for (int i = 0; i < 300; ++i)
        big += QString(100, u'y') + "\n";
    setText(big);
    ScriptedDialogs d;
    d.file(std::optional<QString>(path("keep.txt")));
    d.box(expectBox("Cannot save file.", ui::Icon::Error));
    ScriptedDialogs::Scope scope(d);
    {
        // Past RLIMIT_FSIZE the system raises SIGXFSZ, whose default action ends the process;
        // ignored, the write fails instead and the dialog reports it.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        l.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &l);
        // The limit and the handler are restored right after the click, so later tests can write
        // files of any size again.
        click(IDC_BUTTON_SAVE);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(readBytes(path("keep.txt")), old);
    // Besides the old bytes staying intact, no other file may be left in the folder after the
    // failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(MainDialogTest, LinesLongerThanSixtyFiveThousandComeBackWhole)
{
    // 70,003 characters, more than a 16-bit length could hold.
    const QString longLine = QString(70000, u'\u0105') + "end";
    setText("first\n" + longLine + "\n");
    std::vector<CString> lines;
    GetEditControlLines(dlg.m_fileContentEdit, lines);
    // The final LF yields a third, empty line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].toQString(), "first");
    EXPECT_EQ(lines[1].toQString(), longLine);
    EXPECT_EQ(lines[2].toQString(), "");
    // Writing the lines back puts line ends only between them, so the three lines give back the
    // text with its final LF.
    SetEditControlLines(dlg.m_fileContentEdit, lines);
    EXPECT_EQ(text(), "first\n" + longLine + "\n");
}

// A long line is shown in segments; editing, counting and copying see the
// line alone.
TEST_F(MainDialogTest, SegmentsOfALongLineAreForDisplayOnly)
{
    const QString longLine = QString(2500, u'x') + QString(2500, u'\u0142');
    setText("first\n" + longLine + "\nlast");
    EXPECT_GE(edit()->displayBreakCount(), 5);
    // Scintilla counts each display row as a line, while the control reports only the three lines
    // of the text.
    EXPECT_GT(edit()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 3);
    EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), 3);
    // Character offsets count CR LF as two: 5 for "first", 2 for its line end, 5000 for the long
    // line and 2 more gives 5009.
    EXPECT_EQ(dlg.m_fileContentEdit.LineIndex(2), 5 + 2 + longLine.size() + 2);
    EXPECT_EQ(text(), "first\n" + longLine + "\nlast");
    // Typing inside a segment, and at the very place of a display break.
    const long breakAt = edit()->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, breakAt);
    key(edit(), Qt::Key_A, "A");
    // breakAt + 2 skips the typed "A" and the one-byte break, so "B" lands right after "A" in the
    // text.
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, breakAt + 2);
    key(edit(), Qt::Key_B, "B");
    // Byte 10 is 3 past "first\r\n", so "C" goes in at index 3 of the long line.
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 10);
    key(edit(), Qt::Key_C, "C");
    QString typed = longLine;
    // Inserting A and B first and C last gives the same string as the typing order, since C lies
    // before the other two.
    typed.insert(1000, "A").insert(1001, "B").insert(3, "C");
    std::vector<CString> lines;
    GetEditControlLines(dlg.m_fileContentEdit, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].toQString(), "first");
    EXPECT_EQ(lines[1].toQString(), typed);
    EXPECT_EQ(lines[2].toQString(), "last");
    // A copy across the breaks holds the text alone.
    edit()->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    edit()->SendScintilla(QsciScintillaBase::SCI_COPY);
    // The copy holds CR LF between the lines and no break bytes.
    EXPECT_EQ(QApplication::clipboard()->text(), "first\r\n" + typed + "\r\nlast");
}

// A file of four lines, one of 5 KB, shown in several rows.
QByteArray fourLinesOneLong()
{
    QByteArray longLine;
    // Words with two-byte letters are appended until the line reaches at least 5000 bytes, enough
    // for several display rows.
    for (int i = 0; longLine.size() < 5000; ++i)
        longLine += QString("word%1 \u0142\u00F3d\u017A, ").arg(i).toUtf8();
    // The mark comes first, then four lines each ended by CR LF; the second one is the long one.
    return hex("EF BB BF") + "first line\r\n" + longLine + "\r\nthird\r\nfourth\r\n";
}

// Undo and redo across a row cut give back the text as it was before, with
// no line break where a row ended.
TEST_F(MainDialogTest, UndoAndRedoAcrossRowsKeepTheLineWhole)
{
    const QByteArray file = fourLinesOneLong();
    auto ctrl = [&](int k) { key(edit(), k, {}, Qt::ControlModifier); };
    auto savedAs = [&](const char* name) {
        saveFile(path(name));
        return readBytes(path(name));
    };
    writeBytes(path("long.txt"), file);
    openFile(path("long.txt"));
    // At least four breaks ensure that the edits below cross rows.
    ASSERT_GE(edit()->displayBreakCount(), 4);
    const long firstRowEnd = edit()->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);

    // Everything replaced by one letter, then taken back.
    ctrl(Qt::Key_A);
    key(edit(), Qt::Key_X, "x");
    // The whole text replaced by one typed letter saves as the mark, that letter and a single line
    // end.
    EXPECT_EQ(savedAs("typed.txt"), hex("EF BB BF 78 0D 0A"));
    ctrl(Qt::Key_Z);
    EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), 4);
    EXPECT_EQ(savedAs("undone.txt"), file);
    ctrl(Qt::Key_Y);
    EXPECT_EQ(savedAs("redone.txt"), hex("EF BB BF 78 0D 0A"));
    ctrl(Qt::Key_Z);
    EXPECT_EQ(savedAs("undone-again.txt"), file);

    // Delete at the end of a row, then taken back.
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOLINE, 1);
    key(edit(), Qt::Key_End);
    ASSERT_EQ(edit()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), firstRowEnd);
    key(edit(), Qt::Key_Delete);
    // Delete at a row's end meets only a display break, so the saved text stays as it was.
    EXPECT_EQ(savedAs("deleted.txt"), file);
    ctrl(Qt::Key_Z);
    EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), 4);
    EXPECT_EQ(savedAs("delete-undone.txt"), file);

    // A selection across a row cut, cut out and put back.
    const long from = edit()->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, firstRowEnd, -10);
    const long to = edit()->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, firstRowEnd, 11);
    edit()->SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to);
    ctrl(Qt::Key_X);
    // body drops the three-byte mark. No break lies before the first row end, so positions up to
    // it match body's offsets.
    const QByteArray body = file.mid(3);
    // The selection spans to - from bytes, one of which is the break, so the text removed is one
    // byte shorter.
    const QByteArray removed = body.mid(from, to - from - 1); // the break is not among them
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(removed));
    // After the cut, the text resumes at to - 1, the text offset of the control's byte position
    // to.
    EXPECT_EQ(savedAs("cut.txt"), hex("EF BB BF") + body.left(from) + body.mid(to - 1));
    ctrl(Qt::Key_Z);
    EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), 4);
    EXPECT_EQ(savedAs("cut-undone.txt"), file);
}

// Random edits, undos and redos over the rows of a long line, against a plain
// model of the control's bytes in which each byte knows whether it is a row
// break: the text saved, counted and copied is always the model's text.
TEST_F(MainDialogTest, RandomEditsUndosAndRedosOverRowsMatchAPlainModel)
{
    // bytes mirrors the control's buffer, and isBreak flags each byte the control added as a row
    // break.
    struct Doc {
        std::string bytes;
        std::vector<bool> isBreak;
        // The text without the break bytes is what saving, counting and copying must show.
        std::string text() const
        {
            std::string t;
            for (std::size_t i = 0; i < bytes.size(); ++i)
                if (!isBreak[i]) t += bytes[i];
            return t;
        }
        // Replaces bytes [a, b) and keeps isBreak aligned with them; inserted bytes are never
        // breaks.
        void replace(std::size_t a, std::size_t b, const std::string& with)
        {
            bytes.replace(a, b - a, with);
            isBreak.erase(isBreak.begin() + static_cast<long>(a), isBreak.begin() + static_cast<long>(b));
            isBreak.insert(isBreak.begin() + static_cast<long>(a), with.size(), false);
        }
        // Equal only when both the bytes and the break flags match, so a moved break counts as a
        // change.
        bool operator==(const Doc& o) const { return bytes == o.bytes && isBreak == o.isBreak; }
    };
    auto scintilla = [&](unsigned msg, unsigned long w = 0, long l = 0) {
        return edit()->SendScintilla(msg, w, l);
    };
    auto boxBytes = [&] {
        const long n = scintilla(QsciScintillaBase::SCI_GETLENGTH);
        // The character pointer gives the control's whole buffer as one run of GETLENGTH bytes.
        const auto* p = reinterpret_cast<const char*>(scintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        return std::string(p, static_cast<std::size_t>(n));
    };
    // A UTF-8 continuation byte has the top two bits 10.
    auto isCont = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    // Where two byte strings first differ, with a few bytes around.
    auto diff = [](const std::string& got, const std::string& want) {
        std::size_t i = 0;
        while (i < got.size() && i < want.size() && got[i] == want[i])
            ++i;
        auto around = [i](const std::string& t) {
            // The window starts 12 bytes before the first difference, or at 0, and holds up to 24
            // bytes.
            const std::size_t from = i < 12 ? 0 : i - 12;
            return QByteArray::fromStdString(t.substr(from, 24)).toHex(' ').toStdString();
        };
        return "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size()) +
               ", first difference at " + std::to_string(i) + ": got " + around(got) + " want " +
               around(want);
    };
    auto linesOf = [](const std::string& t) {
        // Splits on CR LF only and always yields at least one line, so "a\r\n" gives "a" and an
        // empty line.
        std::vector<std::string> out{""};
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t.compare(i, 2, "\r\n") == 0) {
                out.emplace_back();
                ++i;
            } else {
                out.back() += t[i];
            }
        }
        return out;
    };

    const QByteArray file = fourLinesOneLong();
    writeBytes(path("long.txt"), file);
    int steps = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        openFile(path("long.txt"));
        // The model starts from the text and the control's bytes: the text
        // holds no LF alone, so each byte the control adds is a break.
        Doc doc;
        doc.bytes = boxBytes();
        // The expected text drops the three-byte mark and the final CR LF, which the control does
        // not hold after loading.
        const std::string text0 = file.mid(3, file.size() - 5).toStdString();
        // Walks the control's bytes, matching each against the next unmatched text byte: a match
        // advances the text, and a byte that does not match is flagged as a break.
        for (std::size_t i = 0, t = 0; i < doc.bytes.size(); ++i) {
            const bool same = t < text0.size() && doc.bytes[i] == text0[t];
            doc.isBreak.push_back(!same);
            t += same;
        }
        ASSERT_EQ(doc.text(), text0);
        ASSERT_GE(std::count(doc.isBreak.begin(), doc.isBreak.end(), true), 4);

        std::vector<Doc> undo, redo;
        std::string clip;
        // A place between characters, often next to a break.
        auto place = [&] {
            // Any byte position from 0 to the size; half the time it is moved to a break or up to
            // two bytes past it.
            std::size_t p = rng() % (doc.bytes.size() + 1);
            if (chance(50)) {
                std::vector<std::size_t> breaks;
                for (std::size_t i = 0; i < doc.isBreak.size(); ++i)
                    if (doc.isBreak[i]) breaks.push_back(i);
                if (!breaks.empty())
                    p = std::min(doc.bytes.size(), breaks[rng() % breaks.size()] + rng() % 3);
            }
            // Steps back off continuation bytes and off the LF of a CR LF, so the caret never
            // splits a character or a line end.
            while (p > 0 && p < doc.bytes.size() &&
                   (isCont(doc.bytes[p]) || (doc.bytes[p] == '\n' && doc.bytes[p - 1] == '\r')))
                --p;
            return p;
        };
        // Until the edits have taken every break out, then the text is saved.
        auto anyBreak = [&] {
            return std::find(doc.isBreak.begin(), doc.isBreak.end(), true) != doc.isBreak.end();
        };
        // Each seed runs up to 150 steps, stopping early once the edits have removed every break.
        for (int step = 0; step < 150 && anyBreak(); ++step, ++steps) {
            SCOPED_TRACE(step);
            // Mostly a caret or a short selection, now and then a long one.
            std::size_t a = place(), b = a;
            // A 3% chance picks two free places; otherwise 45% of the time there is a selection of
            // up to 39 bytes, extended to a character boundary.
            if (chance(3)) {
                b = place();
            } else if (chance(45)) {
                b = std::min(doc.bytes.size(), a + rng() % 40);
                while (b < doc.bytes.size() &&
                       (isCont(doc.bytes[b]) || (doc.bytes[b] == '\n' && doc.bytes[b - 1] == '\r')))
                    ++b;
            }
            if (a > b) std::swap(a, b);
            const Doc before = doc;
            const int op = static_cast<int>(rng() % 9);
            // Each edit is one step of the undo history, as when the caret
            // is moved between key presses.
            scintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
            scintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
            scintilla(QsciScintillaBase::SCI_SETSEL, a, static_cast<long>(b));
            std::string op_name;
            if (op == 0) {
                op_name = "type";
                key(edit(), Qt::Key_L, QString(u'\u0142'));
                doc.replace(a, b, "\xC5\x82");
            } else if (op == 1) {
                op_name = "enter";
                key(edit(), Qt::Key_Return, "\r");
                // Enter inserts CR LF in the model.
                doc.replace(a, b, "\r\n");
            } else if (op == 2 || op == 3) {
                op_name = op == 2 ? "delete" : "backspace";
                key(edit(), op == 2 ? Qt::Key_Delete : Qt::Key_Backspace);
                // With no selection, Delete removes the next CR LF as a pair, or one character
                // with its continuation bytes, and Backspace does the same backwards; at either
                // end of the text nothing is removed.
                if (a == b && op == 2 && a < doc.bytes.size()) {
                    b = doc.bytes.compare(a, 2, "\r\n") == 0 ? a + 2 : a + 1;
                    while (b < doc.bytes.size() && isCont(doc.bytes[b]))
                        ++b;
                } else if (a == b && op == 3 && a > 0) {
                    a = a >= 2 && doc.bytes.compare(a - 2, 2, "\r\n") == 0 ? a - 2 : a - 1;
                    while (a > 0 && isCont(doc.bytes[a]))
                        --a;
                }
                doc.replace(a, b, "");
            } else if (op == 4 && a < b) {
                op_name = "cut";
                key(edit(), Qt::Key_X, {}, Qt::ControlModifier);
                Doc part;
                part.bytes = doc.bytes.substr(a, b - a);
                part.isBreak.assign(doc.isBreak.begin() + static_cast<long>(a),
                                    doc.isBreak.begin() + static_cast<long>(b));
                // The clipboard must hold the cut bytes minus any break bytes inside them.
                clip = part.text();
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(), clip);
                doc.replace(a, b, "");
            } else if (op == 5 && !clip.empty()) {
                op_name = "paste";
                key(edit(), Qt::Key_V, {}, Qt::ControlModifier);
                doc.replace(a, b, clip);
            } else if (op == 6 && a < b) {
                op_name = "upper case";
                key(edit(), Qt::Key_U, {}, Qt::ControlModifier | Qt::ShiftModifier);
                // The control maps the ASCII letters; the break inside is put back.
                for (std::size_t i = a; i < b; ++i)
                    if (doc.bytes[i] >= 'a' && doc.bytes[i] <= 'z')
                        doc.bytes[i] = static_cast<char>(doc.bytes[i] - 32);
            } else if ((op == 7 && !undo.empty()) || (op == 8 && !redo.empty())) {
                op_name = op == 7 ? "undo" : "redo";
                key(edit(), op == 7 ? Qt::Key_Z : Qt::Key_Y, {}, Qt::ControlModifier);
                // Undo moves the current state onto the redo stack and takes the last saved state;
                // redo does the reverse.
                std::vector<Doc>& from = op == 7 ? undo : redo;
                (op == 7 ? redo : undo).push_back(doc);
                doc = from.back();
                from.pop_back();
            } else {
                // An operation that does not apply leaves the control untouched; the loop's
                // counters still advance.
                continue;
            }
            SCOPED_TRACE(op_name);
            // Typing, Enter, a cut and a paste are steps even when they give
            // the same bytes again (a letter typed over the same letter).
            const bool alwaysAStep = op == 0 || op == 1 || op == 4 || op == 5;
            // Other edits join the undo history only if they changed the bytes or the break flags,
            // and any new step clears redo.
            if (op != 7 && op != 8 && (alwaysAStep || !(doc == before))) {
                undo.push_back(before);
                redo.clear();
            }
            // After each step the buffer, the window text and the line count must all match the
            // model.
            ASSERT_TRUE(boxBytes() == doc.bytes) << diff(boxBytes(), doc.bytes);
            const std::string want = doc.text();
            const std::string got = dlg.m_fileContentEdit.GetWindowText().toQString().toStdString();
            ASSERT_TRUE(got == want) << diff(got, want);
            const std::vector<std::string> lines = linesOf(want);
            ASSERT_EQ(dlg.m_fileContentEdit.GetLineCount(), static_cast<int>(lines.size()));
        }
        QByteArray expected = hex("EF BB BF");
        // The saved file is the mark followed by each line of the model's text with CR LF.
        for (const std::string& l : linesOf(doc.text()))
            expected += QByteArray::fromStdString(l) + "\r\n";
        saveFile(path("edited.txt"));
        EXPECT_EQ(readBytes(path("edited.txt")), expected);
    }
    // steps counts every loop pass over all 20 seeds, including those whose operation did not
    // apply.
    EXPECT_GT(steps, 1000); // most of them over rows
}

TEST_F(MainDialogTest, ClosingAsksOnlyWhenTheTextWasChanged)
{
    auto closeBy = [&](int how) {
        // A result that is not a dialog code, so the check after each close sees only that close's
        // result.
        dlg.setResult(-1);
        if (how == 0)
            key(edit(), Qt::Key_Escape);
        else
            dlg.close();
    };
    auto question = [](ui::Button answer) {
        return [answer](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, "The text has been changed. Discard it?");
            EXPECT_EQ(r.icon, ui::Icon::Question);
            EXPECT_EQ(r.buttons, (ui::Buttons{ui::Button::Yes, ui::Button::No}));
            return answer;
        };
    };
    for (int how : {0, 1}) {
        SCOPED_TRACE(how == 0 ? "Esc" : "close box");
        dlg.show();
        // Clear leaves the text unchanged, so the first close needs no question.
        click(IDC_BUTTON_CLEAR);
        // Nothing typed: the dialog ends at once.
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mfc::IDCANCEL);
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
        {
            ScriptedDialogs d;
            // Two questions are queued: No keeps the dialog open, and Yes on the next close ends
            // it.
            d.box(question(ui::Button::No)).box(question(ui::Button::Yes));
            ScriptedDialogs::Scope scope(d);
            closeBy(how); // No: the dialog stays, text and all
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(text(), "z");
            closeBy(how);
            EXPECT_FALSE(dlg.isVisible());
        }
        // After Clear, Open and Save the text counts as unchanged again.
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
        // Clear after typing makes the text count as unchanged again, so the close below asks
        // nothing.
        click(IDC_BUTTON_CLEAR);
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
        writeBytes(path("in.txt"), hex("61 0A"));
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
        // A successful open resets the changed state in the same way; the successful save below
        // does so too.
        openFile(path("in.txt"));
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
        saveFile(path("out.txt"));
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(MainDialogTest, AboutAndInspectorRunThroughTheDialogService)
{
    ScriptedDialogs d;
    // The About dialog is answered first, then the inspector, in the order the buttons are clicked
    // below.
    d.modal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "About Pellwick");
        return mfc::IDOK;
    });
    d.modal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "UTF-8 Inspector");
        return mfc::IDCANCEL;
    });
    ScriptedDialogs::Scope scope(d);
    click(IDC_BUTTON_ABOUT);
    click(IDC_BUTTON_EXPLORE_UTF8);
}

TEST(PellwickApp, RunsTheDialogModallyAndEnds)
{
    EXPECT_EQ(mfc::AfxGetApp(), &theApp);
    ScriptedDialogs d;
    d.modal([](QDialog* dialog) {
        EXPECT_EQ(mfc::AfxGetMainWnd(), dialog);
        EXPECT_EQ(dialog->windowTitle(), "Pellwick");
        return mfc::IDCANCEL;
    });
    ScriptedDialogs::Scope scope(d);
    // InitInstance runs the dialog modally and returns FALSE, so the application ends once the
    // dialog closes.
    EXPECT_EQ(theApp.InitInstance(), mfc::FALSE);
    EXPECT_EQ(QCoreApplication::organizationName(), "Local AppWizard-Generated Applications");
    // Once the dialog has ended, the application no longer has a main window.
    EXPECT_EQ(mfc::AfxGetMainWnd(), nullptr);
}

} // namespace
