/*
 * Tests the main editor window: loading and saving the four-line settings file (width, height, x,
 * y), where that file lives, and placing the window on screen. They also cover opening documents
 * from the command line, the open dialog and drops, where the same file reached by another path
 * reuses its tab. Further tests cover numbering of new documents, the status bar panels, charset
 * detection and the edit commands. Each test builds its form with makeForm and writes its files
 * into the fixture's folder dir. Before the call that triggers them, it queues the dialog answers
 * on dialogs and the expected error text with expectError.
 */
#include "EditorFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString panel(TForm1& f, int i) { return f.Bar->PanelText(i); }

// The free area of the primary screen. Stored sizes larger than it are cut to it.
QSize available() { return QGuiApplication::primaryScreen()->availableGeometry().size(); }

// A drag that enters a widget and drops there, as the desktop delivers it.
void dropOn(QWidget* target, const QMimeData& data)
{
    // Enter is sent before drop, both straight to the target, at point (10, 10) with a copy
    // action.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

TEST_F(EditorTest, WindowWithoutSettingsFileKeepsDesignSize)
{
    TForm1& f = makeForm();
    // With no settings file the window keeps its design size of 781×536, the combo box has no
    // selection and Label3 shows "00".
    EXPECT_EQ(f.size(), QSize(781, 536));
    EXPECT_EQ(f.windowTitle(), "Quorvel wer.1.2");
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(f.ComboBox1->count(), 4);
    EXPECT_EQ(f.Label3->text(), "00");
    EXPECT_FALSE(f.Label2->isVisibleTo(&f));
    EXPECT_EQ(f.Bar->PanelCount(), 4);
    EXPECT_GE(f.Bar->Panel(0)->width(), 70);
    // The settings file sits in the fixture's folder under the name the test expects.
    EXPECT_EQ(f.SettingsPath(), dir.filePath("Quorvel.dat"));
}

// Every text the window writes to panels 0 to 2 shows whole, at the window's
// font and at a larger one.
TEST_F(EditorTest, StatusPanelsHoldTheirTextsWhole)
{
    TForm1& f = makeForm();
    f.show();
    const QStringList texts[] = {
        {QString::asprintf("%4d: %2d", 12345, 123), QString::asprintf("%4d: %2d", 99999, 2049), "   1:  1",
         QString::asprintf("%4d: %2d", 1234567, 12345)},
        {"   Zmieniony  "},
        {"UTF-8", "ISO-8859-2", "CP-1250", "Nieznany"},
    };
    for (int pixels : {13, 20}) {
        QFont font = f.Bar->font();
        font.setPixelSize(pixels);
        f.Bar->setFont(font);
        // At 20 px the bar is pinned to the minimum height it asks for, so the panels must fit
        // within that height.
        if (pixels != 13) f.Bar->setFixedHeight(f.Bar->minimumHeight());
        QApplication::processEvents();
        for (int panel = 0; panel < 3; ++panel) {
            QLabel* label = f.Bar->Panel(panel);
            EXPECT_GE(label->width(), 70);
            for (const QString& text : texts[panel]) {
                f.Bar->SetPanelText(panel, text);
                const QFontMetrics fm(label->font());
                // The text must fit inside the label's contents rectangle, margins excluded, both
                // in width and in height.
                EXPECT_LE(fm.horizontalAdvance(text), label->contentsRect().width())
                    << pixels << " px: \"" << text.toStdString() << "\"";
                EXPECT_LE(fm.height(), label->contentsRect().height()) << pixels;
            }
        }
        // At the design font the bar's bottom edge lies above Panel2's height.
        if (pixels == 13) EXPECT_LT(f.Bar->geometry().bottom(), f.Panel2->height());
    }
    // The path panel takes the rest of the bar.
    EXPECT_EQ(f.Bar->Panel(3)->geometry().right(), f.Bar->width() - 1);
}

TEST_F(EditorTest, SettingsFileVariants)
{
    struct Case {
        QByteArray bytes;
        QSize size;
        QString error; // empty: none
    } cases[] = {
        {"1000\r\n700\r\n-5\r\n3\r\n", {1000, 700}, {}},
        {"900\n650\n10\n10\n99\n", {900, 650}, {}}, // lines after the fourth are ignored
        {"600\r700\r1\r2", {600, 700}, {}},         // CR alone, no final break
        {"820\r\n610\r\n", {820, 610}, "List index out of bounds (2)"},
        {"830\r\nabc\r\n1\r\n1\r\n", {830, 536}, "'abc' is not a valid integer value"},
        {"", {781, 536}, "List index out of bounds (0)"},
    };
    for (const auto& c : cases) {
        write("Quorvel.dat", c.bytes);
        if (!c.error.isEmpty()) expectError(c.error);
        TForm1& f = makeForm();
        // Every expected size is first cut to the screen's free area.
        EXPECT_EQ(f.size(), c.size.boundedTo(available())) << c.bytes.toStdString();
        // The page control is still visible after a reported error.
        EXPECT_TRUE(f.PC->isVisibleTo(&f));
    }
}

// A broken file of one line of megabytes is read no further than four values
// can reach, reported with its value cut short, and start-up goes on.
TEST_F(EditorTest, AHugeSettingsLineIsReportedShortAndTheWindowStillOpens)
{
    const QByteArray huge(1 << 20, '7');
    struct Case {
        QByteArray bytes;
        QSize size;
        QString error; // empty: none
    } cases[] = {
        {huge, {781, 536}, "'" + QString(40, u'7') + "…' is not a valid integer value"},
        {"900\r\n" + huge, {900, 536}, "'" + QString(40, u'7') + "…' is not a valid integer value"},
        {"1000\r\n700\r\n-5\r\n3\r\n" + huge, {1000, 700}, {}}, // never reached
        {"  00000000000000000900\r\n650\r\n1\r\n1\r\n", {900, 650}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.left(30).toStdString());
        write("Quorvel.dat", c.bytes);
        if (!c.error.isEmpty()) expectError(c.error);
        TForm1& f = makeForm();
        EXPECT_EQ(f.size(), c.size.boundedTo(available()));
    }
}

// The settings lie beside the program only in a folder the user owns: root
// may write every folder, but a system folder is not its own.
TEST_F(EditorTest, TheSettingsLieBesideTheProgramOnlyInTheUsersOwnFolder)
{
    // Only root can hand the folder to another owner with chown.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME points at a temporary folder, so the fallback settings path lands inside it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    struct Case {
        uid_t owner;
        mode_t mode;
        bool beside;
    } cases[] = {{0, 0755, true}, {65534, 0755, false}, {65534, 0777, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        QDir(dir.path()).mkpath("bin");
        const QByteArray bin = QFile::encodeName(dir.filePath("bin"));
        ASSERT_EQ(::chown(bin.constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(bin.constData(), c.mode), 0);
        // The form takes a program path inside bin, and the settings path is derived from it.
        const TForm1 f(dir.filePath("bin/Quorvel"));
        EXPECT_EQ(f.SettingsPath(),
                  c.beside ? dir.filePath("bin/Quorvel.dat") : config.path() + "/Quorvel/Quorvel.dat");
    }
    // The variable is put back as it was, unset when it was unset, so later tests see the same
    // environment.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(EditorTest, ShutDownWritesTheBoundsWithCrLf)
{
    TForm1& f = makeForm();
    f.resize(800, 600);
    f.move(12, 34);
    f.close();
    // Closing writes width, height, x and y, each followed by CRLF.
    EXPECT_EQ(read(dir.filePath("Quorvel.dat")), QByteArray("800\r\n600\r\n") + QByteArray::number(f.x()) +
                                                     "\r\n" + QByteArray::number(f.y()) + "\r\n");
    // The next start takes the stored size back.
    TForm1& g = makeForm();
    EXPECT_EQ(g.size(), QSize(800, 600));
}

TEST_F(EditorTest, UnwritableSettingsFileIsReportedAndTheWindowStillCloses)
{
    TForm1& f = makeForm();
    // A folder at the file's path makes creating the file fail.
    QDir(dir.path()).mkdir("Quorvel.dat"); // a folder where the file should go
    expectError("Cannot create file " + dir.filePath("Quorvel.dat"));
    f.show();
    QCloseEvent e;
    QApplication::sendEvent(&f, &e);
    // The failure is reported, but the close event is still accepted.
    EXPECT_TRUE(e.isAccepted());
}

// A stored size larger than the screen's free area is cut to it, and what is
// written back is the size the window really had.
TEST_F(EditorTest, HugeStoredSizesAreCutToTheScreen)
{
    for (const QByteArray& stored :
         {QByteArray("100000\r\n100000\r\n0\r\n0\r\n"), QByteArray("3000\r\n2000\r\n5\r\n5\r\n")}) {
        write("Quorvel.dat", stored);
        TForm1& f = makeForm();
        // Both stored sizes are cut to exactly the free area of the screen.
        EXPECT_EQ(f.size(), available()) << stored.toStdString();
        f.FormShow(&f);
        f.show();
        f.PlaceOnDesktop(); // by the frame, once the window is on the screen
        // The whole frame, decorations included, lies inside the free area.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(f.frameGeometry()))
            << f.frameGeometry().width() << "x" << f.frameGeometry().height() << "+" << f.frameGeometry().x()
            << "+" << f.frameGeometry().y();
        const QSize had = f.size();
        f.close();
        // What is written back is the size the window had after cutting, not the stored value.
        EXPECT_TRUE(read(dir.filePath("Quorvel.dat"))
                        .startsWith(QByteArray::number(had.width()) + "\r\n" +
                                    QByteArray::number(had.height()) + "\r\n"));
    }
}

TEST_F(EditorTest, FirstShowCentresOnTheDesktop)
{
    write("Quorvel.dat", "700\r\n500\r\n-5\r\n3\r\n");
    TForm1& f = makeForm();
    f.FormShow(&f);
    QRect desktop;
    for (QScreen* s : QGuiApplication::screens())
        desktop = desktop.united(s->geometry());
    EXPECT_EQ(f.size(), QSize(700, 500));
    // The frame is centred on the union of all screens and clamped at 0. On a 1920-wide desktop a
    // 702-wide frame gets x = (1920 − 702) / 2 = 609.
    EXPECT_EQ(f.frameGeometry().x(), std::max(0, (desktop.width() - f.frameGeometry().width()) / 2));
    EXPECT_EQ(f.frameGeometry().y(), std::max(0, (desktop.height() - f.frameGeometry().height()) / 2));
}

TEST_F(EditorTest, CommandLineFiles)
{
    const QString a = write("a.htm", "A\r\n");
    const QString b = write("b.htm", "B\r\n");
    const QString missing = dir.filePath("missing.htm");
    {
        TForm1& f = makeForm();
        // Files open in order and the last one opened becomes the active tab. The editor's hint
        // holds the file path.
        f.OpenCommandLineFiles({a, b});
        ASSERT_EQ(f.PC->PageCount(), 2);
        EXPECT_EQ(f.PC->Pages(0)->Caption(), "a.htm");
        EXPECT_EQ(f.ActiveTab()->Caption(), "b.htm");
        EXPECT_EQ(f.ActiveMemo()->Hint(), b);
    }
    {
        TForm1& f = makeForm();
        // When the first path is not a file, nothing opens and no error is expected.
        f.OpenCommandLineFiles({missing, a});
        EXPECT_EQ(f.PC->PageCount(), 0);
    }
    {
        TForm1& f = makeForm();
        f.OpenCommandLineFiles({dir.path(), a}); // a folder is not a file
        EXPECT_EQ(f.PC->PageCount(), 0);
    }
    {
        // A missing file after a good one is reported with this message. The files before it stay
        // open and b, after it, does not open.
        expectError("Cannot open file " + missing);
        TForm1& f = makeForm();
        f.OpenCommandLineFiles({a, missing, b});
        ASSERT_EQ(f.PC->PageCount(), 1);
        EXPECT_EQ(f.ActiveTab()->Caption(), "a.htm");
    }
}

TEST_F(EditorTest, OpeningAnOpenFileOnlyBringsItsTabToTheFront)
{
    QDir(dir.path()).mkdir("Sub");
    const QString a = write("Sub/Strona.htm", "x\r\n");
    write("strona.htm", "y\r\n");
    QFile::link(a, dir.filePath("link.htm"));
    TForm1& f = makeForm();
    // The first tab is edited, and a new document is opened so that another tab is active.
    f.OpenDocumentTab("Strona.htm", a);
    f.ActiveMemo()->Lines().Put(0, "edited");
    f.mnuNowy1Click(nullptr);
    // Taken while the new document is active, so the checks below can tell whether the title
    // changed.
    const QString title = vcl::Application().Title;

    // The same file by another road (a relative path with "..", a symbolic
    // link): the same document, not read again.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.filePath("Sub"));
    // A relative path with ".." and "." resolves to the same file. The tab comes to the front and
    // its "edited" line shows the file was not read again.
    f.OpenDocumentTab("Strona.htm", "../Sub/./Strona.htm");
    QDir::setCurrent(cwd);
    EXPECT_EQ(f.PC->PageCount(), 2);
    EXPECT_EQ(f.ActiveTab(), f.PC->Pages(0));
    EXPECT_EQ(f.ActiveMemo()->Lines().Get(0), "edited");
    // The status bar and title describe the document brought to the front.
    EXPECT_EQ(panel(f, 3), a);
    EXPECT_EQ(vcl::Application().Title, "Strona.htm");
    EXPECT_NE(title, "Strona.htm");
    // A symbolic link to the same file also reuses the tab.
    f.OpenDocumentTab("link.htm", dir.filePath("link.htm"));
    EXPECT_EQ(f.PC->PageCount(), 2);
    EXPECT_EQ(f.ActiveTab(), f.PC->Pages(0));

    // Another letter case is another file: a second tab from its own bytes,
    // with its absolute path in panel 3.
    f.OpenDocumentTab("strona.htm", dir.filePath("strona.htm"));
    EXPECT_EQ(f.PC->PageCount(), 3);
    EXPECT_EQ(f.ActiveMemo()->Lines().Get(0), "y");
    // The lookup is case-sensitive: "STRONA.htm" finds nothing, while "strona.htm" is tab 2.
    EXPECT_EQ(f.FindTabByFile(dir.filePath("STRONA.htm")), -1);
    EXPECT_EQ(f.FindTabByFile(dir.filePath("strona.htm")), 2);
}

TEST_F(EditorTest, ARelativePathEntersAsAnAbsoluteOne)
{
    write("t.htm", "x\r\n");
    TForm1& f = makeForm();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The relative path is resolved against the current folder at the moment of opening and stored
    // as an absolute path.
    f.OpenDocumentTab("t.htm", "t.htm");
    QDir::setCurrent(cwd);
    EXPECT_EQ(panel(f, 3), dir.filePath("t.htm"));
    EXPECT_EQ(f.ActiveMemo()->Hint(), dir.filePath("t.htm"));
    // Opened again from anywhere by its full path: the same tab.
    f.OpenDocumentTab("t.htm", dir.filePath("t.htm"));
    EXPECT_EQ(f.PC->PageCount(), 1);
}

TEST_F(EditorTest, NewDocumentsCountUpOverTheWholeRun)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    // mid(5) skips the caption's prefix and leaves the number.
    const int first = f.ActiveTab()->Caption().mid(5).toInt();
    EXPECT_EQ(f.ActiveTab()->Caption(), QString("Nowy %1").arg(first));
    f.mnuNowy1Click(nullptr);
    f.mnuNowy1Click(nullptr);
    EXPECT_EQ(f.ActiveTab()->Caption(), QString("Nowy %1").arg(first + 2));
    f.PC->FreePage(f.PC->Pages(1));
    f.mnuNowy1Click(nullptr);
    // Closing a tab does not free its number. After first + 2, the next new document is first + 3.
    EXPECT_EQ(f.ActiveTab()->Caption(), QString("Nowy %1").arg(first + 3));
    EXPECT_EQ(vcl::Application().Title, f.ActiveTab()->Caption());
    // A new document has no path in panel 3 and no highlighter.
    EXPECT_EQ(panel(f, 3), "");
    EXPECT_EQ(f.ActiveMemo()->Highlighter(), nullptr);
}

TEST_F(EditorTest, CaretPanelFormat)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    // 12345 lines of 200 characters, so both caret positions below exist.
    std::vector<std::string> lines(12345, std::string(200, 'x'));
    m->Lines().Assign(lines);
    m->SetCaretXY(5, 12);
    // The panel shows line then column: (5, 12) gives "  12:  5", and wider numbers only widen the
    // fields.
    EXPECT_EQ(panel(f, 0), "  12:  5");
    m->SetCaretXY(123, 12345);
    EXPECT_EQ(panel(f, 0), "12345: 123");
}

TEST_F(EditorTest, ModifiedMarkAndTabPicture)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    // Picture 0 marks an unmodified tab and picture 1 a modified one. Both the picture and panel 1
    // follow the modified flag back and forth.
    EXPECT_EQ(f.ActiveTab()->ImageIndex(), 0);
    m->SetSelText("abc");
    EXPECT_EQ(panel(f, 1), "   Zmieniony  ");
    EXPECT_EQ(f.ActiveTab()->ImageIndex(), 1);
    m->SetModified(false);
    EXPECT_EQ(panel(f, 1), "");
    EXPECT_EQ(f.ActiveTab()->ImageIndex(), 0);
}

TEST_F(EditorTest, FailedLoadLeavesNoTabAndPutsThePathPanelBack)
{
    const QString a = write("a.htm", "A\r\n");
    TForm1& f = makeForm();
    f.OpenDocumentTab("a.htm", a);
    const QString missing = dir.filePath("nope.htm");
    // A failed load throws EFOpenError, and the tab count, panel 3 and the active tab stay as they
    // were.
    EXPECT_THROW(f.OpenDocumentTab("nope.htm", missing), vcl::EFOpenError);
    EXPECT_EQ(f.PC->PageCount(), 1);
    EXPECT_EQ(panel(f, 3), a);
    EXPECT_EQ(f.ActiveTab()->Caption(), "a.htm");
}

TEST_F(EditorTest, OpenCommandRunsTheDetectionEvenWhenCancelled)
{
    const QString a = write("a.htm", "<meta content=\"text/html; charset=iso-8859-2\">\r\n");
    TForm1& f = makeForm();
    // Answering with no file opens nothing.
    dialogs.file(std::nullopt); // nothing open: nothing happens
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(f.PC->PageCount(), 0);

    dialogs.file([&](const ui::FileDialogRequest& r) {
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.defaultExtension, "htm");
        EXPECT_EQ(r.filters.size(), 11u);
        EXPECT_EQ(r.filters[1].description, "Dowolny plik  (*.*)");
        // The request is an open, not a save, with "htm" as default extension, 11 filters and the
        // first filter chosen.
        EXPECT_EQ(r.filterIndex, 0);
        return std::optional<QString>(a);
    });
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
    EXPECT_EQ(panel(f, 2), "ISO-8859-2");
    EXPECT_EQ(panel(f, 3), a);
    EXPECT_EQ(f.Label3->text(), "0");

    dialogs.file(std::optional<QString>(dir.filePath("typed-but-missing.htm")));
    expectError("Cannot open file " + dir.filePath("typed-but-missing.htm"));
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(f.PC->PageCount(), 1);
}

TEST_F(EditorTest, CharsetDetection)
{
    struct Case {
        QByteArray text;
        QString name;
        QString label3;
    } cases[] = {
        {"a\nb\nc\nd\ne\n<meta content=\"text/html; charset=windows-1250\">\n", "CP-1250", "5"},
        {"<META CHARSET=ISO-8859-2>\n", "ISO-8859-2", "0"},
        {"charset=iso-8859-1\n", "Nieznany", "0"},
        {"x\ncharset=koi8-r\n", "Nieznany", "1"},
        {"charset=utf-8 charset=windows-1250\n", "UTF-8", "0"},
        {"<!-- the charset comes below -->\ncharset=utf-8\n", "Nieznany", "0"},
        {"<meta charset=\"utf-8\">\n", "UTF-8", "0"},
        {"body{}\n@charset \"UTF-8\";\n", "UTF-8", "1"},
        {"no declaration\n", "Nieznany", "00"},
        {"", "Nieznany", "00"},
    };
    for (const auto& c : cases) {
        const QString path = write("d.htm", c.text);
        TForm1& f = makeForm();
        f.OpenDocumentTab("d.htm", path);
        EXPECT_EQ(f.ActiveTab()->Hint(), c.name) << c.text.toStdString();
        EXPECT_EQ(panel(f, 2), c.name) << c.text.toStdString();
        EXPECT_EQ(f.Label3->text(), c.label3) << c.text.toStdString();
    }
}

TEST_F(EditorTest, CharsetLineKeepsNonAsciiCapitals)
{
    const QString path = write("d.htm", "<META CHARSET=WINDOWS-1250 \xA5>\r\n");
    TForm1& f = makeForm();
    f.OpenDocumentTab("d.htm", path);
    // Label2 shows the found line with ASCII letters lowered and the byte \xA5 left as it is.
    EXPECT_EQ(f.Label2->text(), QString::fromLatin1("<meta charset=windows-1250 \xA5>"));
}

// The detection on a tab switch reads the editor's own buffer, where non-ASCII
// characters take more bytes than in the 8-bit lines; the line and its text
// are those of the lines.
TEST_F(EditorTest, DetectionOnTheBufferFindsTheLineOfTheLines)
{
    TForm1& f = makeForm();
    f.show();
    f.OpenDocumentTab("a.htm", write("a.htm", "plain\r\n"));
    f.mnuNowy1Click(nullptr);
    f.ActiveMemo()->Lines().Assign(
        {"\xB9\x9C\xA5\xA3\xBF", "\xA5\xA5 Charset \xA3", "\xB9 <META CHARSET=ISO-8859-2 \xA5>"});
    f.btnWykryjClick(nullptr);
    EXPECT_EQ(f.Label3->text(), "1");
    EXPECT_EQ(f.Label2->text(), QString::fromLatin1("\xA5\xA5 charset \xA3"));
    EXPECT_EQ(f.ActiveTab()->Hint(), "Nieznany");
    f.ActiveMemo()->Lines().Delete(1);
    f.PC->SetActivePage(f.PC->Pages(0));
    f.PC->SetActivePage(f.PC->Pages(1));
    f.btnWykryjClick(nullptr);
    EXPECT_EQ(f.Label3->text(), "1");
    EXPECT_EQ(f.Label2->text(), QString::fromLatin1("\xB9 <meta charset=iso-8859-2 \xA5>"));
    EXPECT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
}

TEST_F(EditorTest, DetectionKeepsANameAlreadySet)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    // A hint already set on the tab is kept, and panel 2 is rewritten from it.
    f.ActiveTab()->SetHint("UTF-8");
    f.Bar->SetPanelText(2, "other");
    f.btnWykryjClick(nullptr);
    EXPECT_EQ(f.ActiveTab()->Hint(), "UTF-8");
    EXPECT_EQ(panel(f, 2), "UTF-8"); // the panel shows the document's name
    f.mnuNowy1Click(nullptr);
    f.btnWykryjClick(nullptr);
    // A new document without a hint gets "Nieznany".
    EXPECT_EQ(f.ActiveTab()->Hint(), "Nieznany");
    EXPECT_EQ(panel(f, 2), "Nieznany");
}

TEST_F(EditorTest, OnlyAUserSwitchRunsTheSwitchHandlers)
{
    const QString a = write("a.htm", "charset=utf-8\r\n");
    const QString b = write("b.htm", "plain\r\n");
    TForm1& f = makeForm();
    f.show();
    f.OpenDocumentTab("a.htm", a);
    f.OpenDocumentTab("b.htm", b);
    // Loading by the program leaves Label3 at "00", and panel 2 shows the last document loaded.
    EXPECT_EQ(f.Label3->text(), "00");
    EXPECT_EQ(panel(f, 2), "Nieznany");

    // A click on the first tab.
    QTabBar* bar = f.PC->tabBar();
    const QPoint at = bar->tabRect(0).center();
    // A mouse press on tab 0 counts as a user switch: detection runs, and panel 3 and the title
    // follow the tab.
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    EXPECT_EQ(f.ActiveTab()->Caption(), "a.htm");
    EXPECT_EQ(panel(f, 2), "UTF-8");
    EXPECT_EQ(panel(f, 3), a);
    EXPECT_EQ(f.Label3->text(), "0");
    EXPECT_EQ(vcl::Application().Title, "a.htm");

    // The program activating a tab runs no detection.
    f.Label3->setText("7");
    f.PC->SetActivePage(f.PC->Pages(1));
    EXPECT_EQ(f.Label3->text(), "7");
}

TEST_F(EditorTest, EditCommandsWithoutADocumentDoNothing)
{
    TForm1& f = makeForm();
    // Every command is run with no tab open. None of them may create a document.
    for (TNotifyEvent c :
         {&TForm1::mnuUndoClick, &TForm1::mnuRedoClick, &TForm1::mnuCutClick, &TForm1::mnuCopyClick,
          &TForm1::mnuPasteClick, &TForm1::mnuDeleteClick, &TForm1::btnWykryjClick, &TForm1::PCChange})
        f.Run(c);
    EXPECT_EQ(f.PC->PageCount(), 0);
}

TEST_F(EditorTest, EditCommandsActOnTheActiveDocument)
{
    TForm1& f = makeForm();
    f.mnuNowy1Click(nullptr);
    synedit::TSynMemo* m = f.ActiveMemo();
    m->SetSelText("hello world");
    m->SetSelStart(0);
    m->SetSelLength(6);
    // Cutting the first 6 characters, "hello ", leaves "world". Pasting at 5 appends them, and
    // undo and redo step between the two texts.
    f.mnuCutClick(nullptr);
    EXPECT_EQ(m->Lines().Get(0), "world");
    m->SetSelStart(5);
    f.mnuPasteClick(nullptr);
    EXPECT_EQ(m->Lines().Get(0), "worldhello ");
    f.mnuUndoClick(nullptr);
    EXPECT_EQ(m->Lines().Get(0), "world");
    f.mnuRedoClick(nullptr);
    EXPECT_EQ(m->Lines().Get(0), "worldhello ");
    m->SetSelStart(0);
    m->SetSelLength(5);
    // Deleting the 5 selected characters removes "world".
    f.mnuDeleteClick(nullptr);
    EXPECT_EQ(m->Lines().Get(0), "hello ");
}

TEST_F(EditorTest, DroppedFilesOpenAsDocuments)
{
    const QString a = write("a.htm", "A\r\n");
    const QString b = write("b.htm", "B\r\n");
    TForm1& f = makeForm();
    f.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    // Each dropped URL opens as its own tab.
    dropOn(&f, data);
    ASSERT_EQ(f.PC->PageCount(), 2);
    // Dropped on an editor: opened too, not pasted as text.
    const QString c = write("c.htm", "C\r\n");
    data.setUrls({QUrl::fromLocalFile(c)});
    // Dropped on the editor's viewport the file opens as a third tab, and the tabs before it keep
    // their own text.
    dropOn(f.ActiveMemo()->viewport(), data);
    EXPECT_EQ(f.PC->PageCount(), 3);
    EXPECT_EQ(f.PC->Pages(1)->findChild<synedit::TSynMemo*>()->Lines().Get(0), "B");
}

TEST_F(EditorTest, TheOpenDialogsDefaultExtensionCompletesOnlyANameOfNoFile)
{
    const QString readme = write("README", "r\r\n");
    write("page.htm", "p\r\n");
    TForm1& f = makeForm();
    // A picked file without an extension opens as it is; a typed name of no
    // file gets "htm", and so finds page.htm.
    dialogs.file(std::optional<QString>(readme));
    // An existing file without an extension opens under its own name.
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(panel(f, 3), readme);
    EXPECT_EQ(f.ActiveMemo()->Lines().Get(0), "r");
    // A name of no file gets ".htm" appended and so opens page.htm.
    dialogs.file(std::optional<QString>(dir.filePath("page")));
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(panel(f, 3), dir.filePath("page.htm"));
    dialogs.file(std::optional<QString>(dir.filePath("none")));
    // "none.htm" does not exist either, so the completed name is reported and the tab count stays
    // at 2.
    expectError("Cannot open file " + dir.filePath("none.htm"));
    f.Run(&TForm1::mnuOpenClick);
    EXPECT_EQ(f.PC->PageCount(), 2);
}
