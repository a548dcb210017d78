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
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace
{

QString appTitle() { return mfc::AfxGetAppName().toQString(); }

using Handler = std::function<ui::Button(const ui::MessageBoxRequest&)>;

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

class MainDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override { dlg.Create(); }
    mfc::MultiLineEdit* edit()
    {
        return qobject_cast<mfc::MultiLineEdit*>(dlg.GetDlgItem(IDC_EDIT_FILE_CONTENT));
    }
    void key(QWidget* w, int k, const QString& t = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m, t);
        QApplication::sendEvent(w, &press);
    }
    QComboBox* combo() { return qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_COMBO_FONT_SIZE)); }
    void click(int id) { qobject_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The edit box's text as the user sees it, lines ended by LF here.
    void setText(QString t)
    {
        dlg.m_fileContentEdit.SetWindowText(CString(t.replace(u'\n', QStringLiteral("\r\n"))));
    }
    QString text() const
    {
        QString t = dlg.m_fileContentEdit.GetWindowText().toQString();
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }

    // Open with the file dialog answering `file`; the boxes are checked by the caller's script.
    void open(ScriptedDialogs& d, const QString& file)
    {
        d.file([file](const ui::FileDialogRequest& r) {
            EXPECT_FALSE(r.save);
            return std::optional<QString>(file);
        });
    }
    void openFile(const QString& file)
    {
        ScriptedDialogs d;
        open(d, file);
        d.box(expectBox(QString("File ''%1'' read successfully.").arg(QFileInfo(file).fileName()),
                        ui::Icon::Information));
        ScriptedDialogs::Scope scope(d);
        click(IDC_BUTTON_OPEN);
    }
    void saveFile(const QString& file)
    {
        ScriptedDialogs d;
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
    EXPECT_EQ(banner->pixmap().size(), QSize(459, 98));
}

TEST_F(MainDialogTest, FontChoiceChangesOnlyTheFont)
{
    setText("tekst");
    for (auto [index, points] : {std::pair{2, 36}, {1, 20}, {0, 12}}) {
        combo()->setCurrentIndex(index);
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
        EXPECT_EQ(r.filters[0].description, "Text Files");
        EXPECT_EQ(r.filters[0].patterns, QStringList{"*.txt"});
        EXPECT_EQ(r.filters[1].description, "All Files");
        // Every file, also those without a dot in their name.
        EXPECT_EQ(r.filters[1].patterns, QStringList{"*"});
        return std::nullopt;
    });
    d.box(expectBox("No file opened.", ui::Icon::Information));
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
    open(d, dir.path()); // a folder: the first read fails
    d.box(expectBox("Error reading from file.", ui::Icon::Error));
    open(d, path("bad.txt"));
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
    for (int i = 0; i < 5; ++i)
        click(IDC_BUTTON_OPEN);
    EXPECT_EQ(text(), "before");
}

TEST_F(MainDialogTest, LoadAndSaveOfAnUnchangedFileKeepItsBytes)
{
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
        writeBytes(path("in'put.txt"), c.before);
        openFile(path("in'put.txt"));
        EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), c.editLines);
        saveFile(path("out.txt"));
        EXPECT_EQ(readBytes(path("out.txt")).toHex(' '), c.after.toHex(' '));
        // and once more: nothing grows
        openFile(path("out.txt"));
        saveFile(path("out.txt"));
        EXPECT_EQ(readBytes(path("out.txt")).toHex(' '), c.after.toHex(' '));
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
    EXPECT_EQ(readBytes(path("cleared.txt")), hex("EF BB BF 0D 0A"));
}

TEST_F(MainDialogTest, SaveFailures)
{
    setText("new text");
    ScriptedDialogs d;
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
    for (int i = 0; i < 300; ++i)
        big += QString(100, u'y') + "\n";
    setText(big);
    ScriptedDialogs d;
    d.file(std::optional<QString>(path("keep.txt")));
    d.box(expectBox("Cannot save file.", ui::Icon::Error));
    ScriptedDialogs::Scope scope(d);
    {
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        l.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &l);
        click(IDC_BUTTON_SAVE);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(readBytes(path("keep.txt")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(MainDialogTest, LinesLongerThanSixtyFiveThousandComeBackWhole)
{
    const QString longLine = QString(70000, u'\u0105') + "end";
    setText("first\n" + longLine + "\n");
    std::vector<CString> lines;
    GetEditControlLines(dlg.m_fileContentEdit, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].toQString(), "first");
    EXPECT_EQ(lines[1].toQString(), longLine);
    EXPECT_EQ(lines[2].toQString(), "");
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
    EXPECT_GT(edit()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 3);
    EXPECT_EQ(dlg.m_fileContentEdit.GetLineCount(), 3);
    EXPECT_EQ(dlg.m_fileContentEdit.LineIndex(2), 5 + 2 + longLine.size() + 2);
    EXPECT_EQ(text(), "first\n" + longLine + "\nlast");
    // Typing inside a segment, and at the very place of a display break.
    const long breakAt = edit()->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 1);
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, breakAt);
    key(edit(), Qt::Key_A, "A");
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, breakAt + 2);
    key(edit(), Qt::Key_B, "B");
    edit()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 10);
    key(edit(), Qt::Key_C, "C");
    QString typed = longLine;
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
    EXPECT_EQ(QApplication::clipboard()->text(), "first\r\n" + typed + "\r\nlast");
}

TEST_F(MainDialogTest, ClosingAsksOnlyWhenTheTextWasChanged)
{
    auto closeBy = [&](int how) {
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
        click(IDC_BUTTON_CLEAR);
        // Nothing typed: the dialog ends at once.
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), mfc::IDCANCEL);
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
        {
            ScriptedDialogs d;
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
        click(IDC_BUTTON_CLEAR);
        closeBy(how);
        EXPECT_FALSE(dlg.isVisible());
        writeBytes(path("in.txt"), hex("61 0A"));
        dlg.show();
        key(edit(), Qt::Key_Z, "z");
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
    EXPECT_EQ(theApp.InitInstance(), mfc::FALSE);
    EXPECT_EQ(QCoreApplication::organizationName(), "Local AppWizard-Generated Applications");
    EXPECT_EQ(mfc::AfxGetMainWnd(), nullptr);
}

} // namespace
