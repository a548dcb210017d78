// Decoding, reopening, writing, saving and closing documents, driven through
// the main window's commands; files are checked byte for byte.
#include "Charset.h"
#include "EditorFixture.h"
#include "Hex.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTabBar>

#include "platform/win/CodePage.h"

#include <csignal>
#include <random>
#include <sys/resource.h>

namespace
{

using Lines = std::vector<std::string>;

Lines lines(TForm1& f) { return f.ActiveMemo()->Lines().ToVector(); }

// A click on a tab, as the user switches.
void clickTab(TForm1& f, int index)
{
    QTabBar* bar = f.PC->tabBar();
    const QPoint at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

// An edit as the user makes it: the document becomes modified.
void type(TForm1& f, const char* text) { f.ActiveMemo()->SetSelText(text); }

const QString kQuestion = QStringLiteral("Dokument \"%1\" został zmodyfikowany.\rCzy chcesz go zapisać?");

} // namespace

class DocumentsTest : public EditorTest
{
  protected:
    // Expects the save question for `caption`, answered with `answer`.
    void expectQuestion(const QString& caption, ui::Button answer)
    {
        dialogs.box([caption, answer](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, kQuestion.arg(caption));
            return answer;
        });
    }
};

TEST_F(DocumentsTest, DecodingAfterALoad)
{
    struct Case {
        QByteArray file;
        Lines lines;
        const char* name;
        int working;
    } cases[] = {
        {"<meta charset=utf-8>\r\n\xC5\x81\xC3\xB3\x64\xC5\xBA",
         {"<meta charset=utf-8>", "\xA3\xF3\x64\x9F"},
         "UTF-8",
         0},
        {"charset=iso-8859-2\r\n\xB1\xB6\xBC\r\n", {"charset=iso-8859-2", "\xB9\x9C\x9F"}, "ISO-8859-2", 1},
        {"plain\n\xA1\n", {"plain", "\xA5"}, "Nieznany", 2},
        // Today's declaration forms.
        {"<meta charset=\"utf-8\">\r\n\xC5\xBC", {"<meta charset=\"utf-8\">", "\xBF"}, "UTF-8", 0},
        {"@charset 'iso-8859-2';\r\n\xB9", {"@charset 'iso-8859-2';", "\x9A"}, "ISO-8859-2", 1},
        // A comment that mentions charset first hides the declaration.
        {"<!-- charset -->\r\n<meta charset=utf-8>\r\n\xB1",
         {"<!-- charset -->", "<meta charset=utf-8>", "\xB9"},
         "Nieznany",
         2},
        {"", {}, "Nieznany", 2},
        // A byte-order mark read as text: dropped on the UTF-8 road, kept as bytes on the others.
        {"\xEF\xBB\xBF<meta charset=utf-8>\r\n", {"<meta charset=utf-8>"}, "UTF-8", 0},
        {"\xEF\xBB\xBF"
         "charset=windows-1250\r\n\xB1",
         {"\xEF\xBB\xBF"
          "charset=windows-1250",
          "\xB9"},
         "CP-1250",
         2},
    };
    int n = 0;
    for (const auto& c : cases) {
        TForm1& f = makeForm();
        const QString name = QStringLiteral("d%1.htm").arg(n++);
        f.OpenDocumentTab(name, write(name, c.file));
        EXPECT_EQ(lines(f), c.lines) << c.file.toStdString();
        EXPECT_EQ(f.ActiveTab()->Hint(), c.name);
        EXPECT_EQ(f.Bar->PanelText(2), c.name);
        EXPECT_EQ(f.ComboBox1->currentIndex(), c.working);
        EXPECT_EQ(f.ActiveMemo()->Highlighter(), f.HTMLSyn);
        EXPECT_FALSE(f.ActiveMemo()->Modified());
    }
    // A new document has no highlighter and leaves the working encoding.
    form->Run(&TForm1::mnuNowy1Click);
    EXPECT_EQ(form->ActiveMemo()->Highlighter(), nullptr);
    EXPECT_EQ(form->ComboBox1->currentIndex(), 2);
}

TEST_F(DocumentsTest, WorkingEncodingFollowsTheActiveDocument)
{
    TForm1& f = open("a.htm", "charset=utf-8\r\n\xC4\x85\r\n");
    open("b.htm", "charset=iso-8859-2\r\n\xB1\r\n");
    f.show();
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    clickTab(f, 0);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    // So "Zapisz" writes the first document in its own encoding.
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("a.htm"))), hex("charset=utf-8\r\n\xC4\x85\r\n"));
    // A tab the program brings to the front is followed too.
    f.OpenDocumentTab("b.htm", dir.filePath("b.htm"));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(f.Bar->PanelText(3), dir.filePath("b.htm"));
}

TEST_F(DocumentsTest, ReopenUnderAnotherEncoding)
{
    TForm1& f = open("a.htm", "<meta charset=utf-8>\r\n\xC5\xBC\xC2\xB1\r\n");
    open("b.htm", "other\r\n");
    f.show();
    clickTab(f, 0);
    EXPECT_EQ(lines(f), (Lines{"<meta charset=utf-8>", "\xBF\xB1"}));

    f.Run(&TForm1::SubmnuISOClick);
    // Decoded byte by byte, no detection.
    EXPECT_EQ(lines(f), (Lines{"<meta charset=utf-8>", "\xC5\x9F\xC2\xB9"}));
    EXPECT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
    EXPECT_EQ(f.Bar->PanelText(2), "ISO-8859-2");
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(f.ReopenChoice(), ckIso88592);
    EXPECT_FALSE(f.SUBmnuUTF8->isChecked());
    EXPECT_TRUE(f.SubmnuISO->isChecked());
    EXPECT_FALSE(f.SubmnuWin->isChecked());
    EXPECT_EQ(f.Label3->text(), "0");

    // The name the user chose outlives a switch and back: the declaration
    // does not override it, and the working encoding follows it.
    clickTab(f, 1);
    clickTab(f, 0);
    EXPECT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
    EXPECT_EQ(f.Bar->PanelText(2), "ISO-8859-2");
    EXPECT_EQ(lines(f), (Lines{"<meta charset=utf-8>", "\xC5\x9F\xC2\xB9"}));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    EXPECT_TRUE(f.SubmnuISO->isChecked());
}

TEST_F(DocumentsTest, ReopenLoadsTheDocumentsOwnFile)
{
    TForm1& f = open("a.htm", "\xB1\r\n");
    const QString other = write("b.htm", "not this\r\n");
    f.Bar->SetPanelText(3, other);
    f.Run(&TForm1::SubmnuWinClick);
    EXPECT_EQ(lines(f), Lines{"\xB9"});
    EXPECT_EQ(f.ActiveMemo()->Hint(), dir.filePath("a.htm"));
    EXPECT_EQ(f.Bar->PanelText(3), dir.filePath("a.htm"));
}

TEST_F(DocumentsTest, ReopenOfANeverSavedDocumentFails)
{
    TForm1& f = open("a.htm", "charset=iso-8859-2\r\n");
    f.Run(&TForm1::mnuNowy1Click);
    f.ActiveMemo()->Lines().Assign({"kept"});
    expectError("Cannot open file ");
    f.Run(&TForm1::SubmnuWinClick);
    // Nothing changes: the text, the working encoding, the name, the mark.
    EXPECT_EQ(lines(f), Lines{"kept"});
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(f.ActiveTab()->Hint(), "");
    EXPECT_TRUE(f.SUBmnuUTF8->isChecked());
    EXPECT_EQ(f.Bar->PanelText(3), "");
}

TEST_F(DocumentsTest, ReopeningAModifiedDocumentAsksFirst)
{
    TForm1& f = open("a.htm", "charset=utf-8\r\n\xC4\x85\r\n");
    type(f, "edit ");
    const Lines edited = lines(f);
    dialogs.box([](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.caption, "Confirm");
        EXPECT_EQ(r.buttons, (ui::Buttons{ui::Button::Yes, ui::Button::No}));
        EXPECT_TRUE(r.text.contains("a.htm"));
        return ui::Button::No;
    });
    f.Run(&TForm1::SubmnuWinClick);
    EXPECT_EQ(lines(f), edited);
    EXPECT_EQ(f.ActiveTab()->Hint(), "UTF-8");
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_TRUE(f.SUBmnuUTF8->isChecked());

    dialogs.box(ui::Button::Yes);
    f.Run(&TForm1::SubmnuWinClick);
    EXPECT_EQ(lines(f), (Lines{"charset=utf-8", "\xC4\x85"}));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 2);
    EXPECT_TRUE(f.ActiveMemo()->Modified()); // the mark stays as it was
    EXPECT_TRUE(f.SubmnuWin->isChecked());
}

TEST_F(DocumentsTest, WritingTableRowsByteExact)
{
    struct Case {
        Lines lines;
        int working;
        const char* bytes;
    } cases[] = {
        {{"\xB9"}, 0, "C4 85 0D 0A"},
        {{"\xB9"}, 1, "B1 0D 0A"},
        {{"\x9A\x8A\x9E\x8E\x9D\x8D\xBE\xBC"}, 1, "B9 A9 BE AE BB AB B5 A5 0D 0A"}, // š Š ž Ž ť Ť ľ Ľ
        {{"\xB9"}, 2, "B9 0D 0A"},
        {{"\xB1"}, 2, "B1 0D 0A"},                // a "±" the document holds stays "±"
        {{"\xB9", "a"}, -1, "B9 0D 0A 61 0D 0A"}, // none: the control's own write, CR LF
        {{}, 0, ""},
        {{}, -1, ""},
        {{""}, 1, "0D 0A"},
    };
    TForm1& f = makeForm();
    int n = 0;
    for (const auto& c : cases) {
        f.Run(&TForm1::mnuNowy1Click);
        f.ActiveMemo()->Lines().Assign(c.lines);
        f.setWorkingEncoding(c.working);
        const QString path = dir.filePath(QStringLiteral("w%1.htm").arg(n++));
        dialogs.file([path](const ui::FileDialogRequest& r) {
            EXPECT_TRUE(r.save);
            EXPECT_TRUE(r.confirmOverwrite); // an existing file is replaced only after asking
            return std::optional<QString>(path);
        });
        f.Run(&TForm1::mnuZapisJakoClick);
        EXPECT_EQ(hex(read(path)), c.bytes) << c.working;
        EXPECT_EQ(f.ActiveTab()->Caption(), QFileInfo(path).fileName());
        EXPECT_EQ(f.Bar->PanelText(3), path);
        EXPECT_EQ(f.ActiveMemo()->Hint(), path);
        EXPECT_EQ(f.ActiveTab()->Hint(), ""); // the encoding name is not changed
        EXPECT_FALSE(f.ActiveMemo()->Modified());
    }
}

TEST_F(DocumentsTest, SavedFilesEndEveryLineWithCrLf)
{
    TForm1& f = open("lf.txt", "a\nb");
    open("cr.txt", "c\rd\r");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("cr.txt"))), hex("c\r\nd\r\n"));
    f.PC->SetActivePage(f.PC->Pages(0));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("lf.txt"))), hex("a\r\nb\r\n"));
}

TEST_F(DocumentsTest, SaveOfANewDocumentCancelled)
{
    TForm1& f = makeForm();
    f.Run(&TForm1::mnuNowy1Click);
    type(f, "x");
    dialogs.file(std::nullopt);
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(dialogs.fileRequests.back().confirmOverwrite);
}

TEST_F(DocumentsTest, SaveQuestionAndItsAnswers)
{
    TForm1& f = open("a.htm", "abc\r\n");
    type(f, "x");
    // Cancel (and Esc) keeps the document open.
    dialogs.box([](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, kQuestion.arg("a.htm"));
        EXPECT_EQ(r.caption, "Confirm");
        EXPECT_EQ(r.icon, ui::Icon::Question);
        EXPECT_EQ(r.buttons, (ui::Buttons{ui::Button::Yes, ui::Button::No, ui::Button::Cancel}));
        EXPECT_EQ(r.escapeButton, ui::Button::Cancel);
        return ui::Button::Cancel;
    });
    f.Run(&TForm1::mnuZamknijClick);
    ASSERT_EQ(f.PC->PageCount(), 1);

    // No closes without saving.
    expectQuestion("a.htm", ui::Button::No);
    f.Run(&TForm1::mnuZamknijClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_EQ(read(dir.filePath("a.htm")), "abc\r\n");

    // Yes saves, then closes.
    open("a.htm", "abc\r\n");
    type(f, "x");
    expectQuestion("a.htm", ui::Button::Yes);
    f.Run(&TForm1::mnuZamknijClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_EQ(read(dir.filePath("a.htm")), "xabc\r\n");

    // Yes for a new document, then Cancel in the save dialog: it stays open.
    // (Its number counts the whole run's new documents, so it is read off the tab.)
    f.Run(&TForm1::mnuNowy1Click);
    type(f, "y");
    ASSERT_TRUE(f.ActiveTab()->Caption().startsWith("Nowy "));
    expectQuestion(f.ActiveTab()->Caption(), ui::Button::Yes);
    dialogs.file(std::nullopt);
    f.Run(&TForm1::mnuZamknijClick);
    EXPECT_EQ(f.PC->PageCount(), 1);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
}

TEST_F(DocumentsTest, CloseAllVisitsFromTheActiveTabAndStopsAtCancel)
{
    TForm1& f = makeForm();
    for (const char* name : {"A", "B", "C", "D"}) {
        open(name, "text\r\n");
        type(f, "x");
    }
    f.PC->SetActivePage(f.PC->Pages(2));
    // C, then D; Cancel at D stops there with D, A and B still open.
    expectQuestion("C", ui::Button::No);
    expectQuestion("D", ui::Button::Cancel);
    f.Run(&TForm1::mnuZamykaAllClick);
    ASSERT_EQ(f.PC->PageCount(), 3);
    EXPECT_EQ(f.ActiveTab()->Caption(), "D");

    expectQuestion("D", ui::Button::No);
    expectQuestion("A", ui::Button::No);
    expectQuestion("B", ui::Button::No);
    f.Run(&TForm1::mnuZamykaAllClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
    // An unmodified document closes without a question.
    open("E", "e\r\n");
    f.Run(&TForm1::mnuZamykaAllClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
}

TEST_F(DocumentsTest, CloseAllWritesEachDocumentInItsOwnEncoding)
{
    TForm1& f = open("u.htm", "charset=utf-8\r\n\xC4\x85\r\n");
    open("i.htm", "charset=iso-8859-2\r\n\xB1\r\n");
    type(f, "x");
    f.PC->SetActivePage(f.PC->Pages(0));
    type(f, "y");
    f.setWorkingEncoding(2); // the working encoding is neither's
    expectQuestion("u.htm", ui::Button::Yes);
    expectQuestion("i.htm", ui::Button::Yes);
    f.Run(&TForm1::mnuZamykaAllClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_EQ(hex(read(dir.filePath("u.htm"))), hex("ycharset=utf-8\r\n\xC4\x85\r\n"));
    EXPECT_EQ(hex(read(dir.filePath("i.htm"))), hex("xcharset=iso-8859-2\r\n\xB1\r\n"));
}

TEST_F(DocumentsTest, QuittingStopsAtCancel)
{
    TForm1& f = open("a.htm", "a\r\n");
    f.show();
    type(f, "x");
    expectQuestion("a.htm", ui::Button::Cancel);
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.PC->PageCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(f.SettingsPath()));

    expectQuestion("a.htm", ui::Button::No);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(f.SettingsPath()));
}

TEST_F(DocumentsTest, AFailedWriteLeavesTheOldFileAndTheDocumentModified)
{
    // A read-only file is not replaced.
    TForm1& f = open("ro.htm", "old\r\n");
    QFile::setPermissions(dir.filePath("ro.htm"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    type(f, "x");
    expectError("Cannot create file " + dir.filePath("ro.htm"));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(read(dir.filePath("ro.htm")), "old\r\n");
    EXPECT_TRUE(f.ActiveMemo()->Modified());

    // A write that fails part way (the file size limit) leaves the old file whole.
    open("big.htm", "old\r\n");
    f.ActiveMemo()->Lines().Assign(Lines(2000, std::string(60, 'z')));
    type(f, "x");
    struct rlimit before {
    };
    getrlimit(RLIMIT_FSIZE, &before);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &small);
    expectError("Cannot create file " + dir.filePath("big.htm"));
    f.Run(&TForm1::mnuZapisClick);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(read(dir.filePath("big.htm")), "old\r\n");
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    // Nothing is left behind beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"big.htm", "ro.htm"}));

    // A save that works keeps the file's permissions.
    open("perm.htm", "old\r\n");
    QFile::setPermissions(dir.filePath("perm.htm"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    type(f, "x");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(read(dir.filePath("perm.htm")), "xold\r\n");
    EXPECT_EQ(QFile::permissions(dir.filePath("perm.htm")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(DocumentsTest, BrokenBytesAreReportedOnceAfterTheLoadAndTheReopen)
{
    auto warning = [](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.caption, "Warning");
        EXPECT_TRUE(r.text.contains(QStringLiteral("3 błędne bajty"))) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("w wierszu 3."))) << r.text.toStdString();
        return ui::Button::Ok;
    };
    dialogs.box(warning);
    // Characters CP-1250 lacks are kept without a word; only the broken bytes count.
    TForm1& f = open("ru.htm", "<meta charset=utf-8>\r\nok\r\n\xD0\xB6\xD0\xB6 \xC3\xB1 \xFF\xFE\x80\r\n");
    EXPECT_EQ(f.ActiveMemo()->Lines().GetUtf8(2), "\xD0\xB6\xD0\xB6 \xC3\xB1 ???");
    dialogs.box(warning);
    f.Run(&TForm1::SUBmnuUTF8Click);
    // A byte-order mark alone is dropped without a warning, and saving leaves it out.
    open("bom.htm", "\xEF\xBB\xBF<meta charset=utf-8>\r\n\xC4\x85\r\n");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("bom.htm"))), hex("<meta charset=utf-8>\r\n\xC4\x85\r\n"));
}

namespace
{

// Random text of `n` characters, each one CP-1250 has (no controls but tab).
std::u16string cp1250Text(std::mt19937& rng, int n)
{
    std::uniform_int_distribution<int> byte(0x20, 0xFF), kind(0, 3);
    std::u16string out;
    while (static_cast<int>(out.size()) < n) {
        const int b = kind(rng) ? byte(rng) : 'a' + static_cast<int>(out.size()) % 26;
        if (b == 0x7F) continue;
        out.push_back(win::cp1250ToUnicode(static_cast<unsigned char>(b)));
    }
    return out;
}

} // namespace

// Open and an unchanged save give the file back, whatever form its UTF-8
// declaration takes, or none; only the line ends become CR LF.
TEST_F(DocumentsTest, Utf8FilesComeBackByteIdentical)
{
    const char* declarations[] = {
        "<meta charset=\"utf-8\">",
        "<meta charset='UTF-8' />",
        "<meta charset = utf-8>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
        "<META HTTP-EQUIV=Content-Type CONTENT=\"text/html; charset=UTF-8\">",
        "@charset \"UTF-8\";",
        "# -*- coding: utf-8 -*- (no charset word)",
        nullptr,
    };
    std::mt19937 rng(1250);
    int n = 0;
    for (const char* declaration : declarations) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(declaration ? declaration : "none");
            QByteArray file, expected;
            if (declaration) {
                file += QByteArray(declaration) + "\n";
                expected += QByteArray(declaration) + "\r\n";
            }
            // Fixed lines with the characters that the old roads damaged, then random ones.
            for (const char* fixed : {"\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC \xE2\x80\x9E"
                                      "a\xE2\x80\x9D",
                                      "cena 5 \xE2\x82\xAC</p>"}) {
                file += QByteArray(fixed) + "\n";
                expected += QByteArray(fixed) + "\r\n";
            }
            for (int l = 0; l < 6; ++l) {
                const QByteArray line = QString::fromStdU16String(cp1250Text(rng, 1 + l * 13)).toUtf8();
                file += line + (l % 2 ? "\r\n" : "\n");
                expected += line + "\r\n";
            }
            const QString name = QStringLiteral("u%1.htm").arg(n++);
            TForm1& f = makeForm();
            f.OpenDocumentTab(name, write(name, file));
            EXPECT_EQ(f.ActiveTab()->Hint(), "UTF-8");
            f.Run(&TForm1::mnuZapisClick);
            ASSERT_EQ(hex(read(dir.filePath(name))), hex(expected));
        }
    }
}

// The same for ISO-8859-2 files of characters CP-1250 has too: every byte but
// the C1 controls.
TEST_F(DocumentsTest, IsoFilesComeBackByteIdentical)
{
    std::mt19937 rng(88592);
    std::uniform_int_distribution<int> byte(0x20, 0xFF);
    for (const char* declaration : {"<meta charset=\"iso-8859-2\">",
                                    "<meta http-equiv=Content-Type "
                                    "content=\"text/html; charset=ISO-8859-2\">",
                                    "@charset 'iso-8859-2';"}) {
        SCOPED_TRACE(declaration);
        QByteArray file = QByteArray(declaration) + "\r\n";
        // Every letter and sign at least once, then random text.
        for (int b = 0xA0; b < 0x100; ++b)
            file += static_cast<char>(b);
        file += "\r\n";
        for (int l = 0; l < 8; ++l) {
            for (int i = 0; i < 40; ++i) {
                const int b = byte(rng);
                if (b != 0x7F) file += static_cast<char>(b);
            }
            file += "\r\n";
        }
        TForm1& f = makeForm();
        f.OpenDocumentTab("iso.htm", write("iso.htm", file));
        EXPECT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
        f.Run(&TForm1::mnuZapisClick);
        ASSERT_EQ(hex(read(dir.filePath("iso.htm"))), hex(file));
    }
}

TEST_F(DocumentsTest, IsoLettersBeyondTheSixAreShownAndWrittenAsThemselves)
{
    // š ž ť Ľ ľ Š Ž Ť in ISO-8859-2, then ą ś ź for the six.
    TForm1& f =
        open("sk.htm", "<meta charset=iso-8859-2>\r\n\xB9\xBE\xBB\xA5\xB5\xA9\xAE\xAB \xB1\xB6\xBC\r\n");
    EXPECT_EQ(hex(lines(f)[1]), hex("\x9A\x9E\x9D\xBC\xBE\x8A\x8E\x8D \xB9\x9C\x9F"));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("sk.htm"))),
              hex("<meta charset=iso-8859-2>\r\n\xB9\xBE\xBB\xA5\xB5\xA9\xAE\xAB \xB1\xB6\xBC\r\n"));
}

TEST_F(DocumentsTest, UndeclaredUtf8IsReadAsUtf8AndOtherTextsKeepTheirRoad)
{
    struct Case {
        const char* what;
        QByteArray file;
        const char* name;
        int working;
        Lines lines;
    } cases[] = {
        {"a style sheet",
         "a::after { content: \"\xC5\xBC\xC3\xB3\xC5\x82w \xE2\x80\x93 \xE2\x82\xAC\"; }\n",
         "UTF-8",
         0,
         {"a::after { content: \"\xBF\xF3\xB3w \x96 \x80\"; }"}},
        {"a script",
         "// za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\nvar s = 'g\xC4\x99\xC5\x9Bl\xC4\x85';\r\n",
         "UTF-8",
         0,
         {"// za\xBF\xF3\xB3\xE6", "var s = 'g\xEA\x9Cl\xB9';"}},
        {"ISO-8859-2 Polish prose",
         "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1. \xA3\xF3\x64\xBC i \xA6wi\xEAtokrzyskie.\n",
         "Nieznany",
         2,
         {"Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1. \xA3\xF3\x64\x9F i \x8Cwi\xEAtokrzyskie."}},
        {"CP-1250 Polish prose",
         "\xAF\xF3\xB3ta \xBF\xF3\xB3w, \x9Cwi\xEAty \x9F"
         "d\x9F"
         "b\xB3o.\n",
         "Nieznany",
         2,
         {"\xAF\xF3\xB3ta \xBF\xF3\xB3w, \x9Cwi\xEAty \x9F"
          "d\x9F"
          "b\xB3o."}},
        {"ASCII only", "plain text\n", "Nieznany", 2, {"plain text"}},
        {"ASCII after a byte-order mark", "\xEF\xBB\xBFplain\n", "Nieznany", 2, {"\xEF\xBB\xBFplain"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& f = makeForm();
        const QString name = QStringLiteral("x%1.css").arg(n++);
        f.OpenDocumentTab(name, write(name, c.file));
        EXPECT_EQ(f.ActiveTab()->Hint(), c.name);
        EXPECT_EQ(f.Bar->PanelText(2), c.name);
        EXPECT_EQ(f.ComboBox1->currentIndex(), c.working);
        EXPECT_EQ(lines(f), c.lines);
    }
}

TEST_F(DocumentsTest, BrokenUtf8KeepsTheMarkupAndTheLines)
{
    dialogs.box([](const ui::MessageBoxRequest& r) {
        EXPECT_TRUE(r.text.contains(QStringLiteral("zastąpiono znakiem \"?\" 10 błędnych bajtów, które")))
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("w wierszu 2."))) << r.text.toStdString();
        return ui::Button::Ok;
    });
    TForm1& f = open("broken.htm", "<meta charset=utf-8>\r\n<p>cena 5 \xE2\x82</p> \xC3"
                                   "A\r\n"
                                   "a\xC0\x8A"
                                   "b \xC0\xAF \xED\xA0\x80\r\nend\r\n");
    EXPECT_EQ(lines(f), (Lines{"<meta charset=utf-8>",
                               "<p>cena 5 ??"
                               "</p> ?A",
                               "a??b ?? ???", "end"}));
}

TEST_F(DocumentsTest, WarningsCountInPolish)
{
    struct Case {
        QByteArray line;
        const char* text;
    } cases[] = {
        {"a\xFF"
         "b",
         "zastąpiono znakiem \"?\" 1 błędny bajt, który nie tworzy poprawnego znaku UTF-8"},
        {"\xD0\xB6\xC3\xC3", "2 błędne bajty, które nie tworzą"},
        {"\x80\x80\x80\x80\x80", "5 błędnych bajtów, które nie tworzą"},
    };
    int n = 0;
    for (const auto& c : cases) {
        dialogs.box([&c](const ui::MessageBoxRequest& r) {
            EXPECT_TRUE(r.text.contains(QString::fromUtf8(c.text))) << r.text.toStdString();
            return ui::Button::Ok;
        });
        const QString name = QStringLiteral("w%1.htm").arg(n++);
        TForm1& f = makeForm();
        f.OpenDocumentTab(name, write(name, "<meta charset=utf-8>\r\n" + c.line + "\r\n"));
    }
    // Writing in ISO-8859-2 asks first about what ISO-8859-2 lacks.
    dialogs.box([](const ui::MessageBoxRequest& r) {
        EXPECT_TRUE(
            r.text.contains(QStringLiteral("Zapis w kodowaniu ISO-8859-2 zastąpi 1 znak dokumentu, którego")))
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("Jest w wierszu 2."))) << r.text.toStdString();
        return ui::Button::Yes;
    });
    TForm1& f = open("iso.htm", "<meta charset=iso-8859-2>\r\n\xB1\r\n");
    f.ActiveMemo()->Lines().Put(1, "\xB9\x85");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("iso.htm"))), hex("<meta charset=iso-8859-2>\r\n\xB1...\r\n"));
}

// The document's encoding state through the window: a name the user chose
// holds, and the tab's name, panel 2 and the working encoding agree.
class EncodingStateTest : public DocumentsTest
{
  protected:
    void expectAgreement(TForm1& f, const char* name, int working)
    {
        EXPECT_EQ(f.ActiveTab()->Hint(), name);
        EXPECT_EQ(f.Bar->PanelText(2), name);
        EXPECT_EQ(f.ComboBox1->currentIndex(), working);
    }
};

TEST_F(EncodingStateTest, AReopenedNameOutlivesSwitchesAndTheOpenDialog)
{
    // A UTF-8 page that wrongly declares iso-8859-2, reopened as UTF-8.
    const QByteArray page = "<meta charset=iso-8859-2>\r\n\xC5\xBC\xC3\xB3\xC5\x82w\r\n";
    TForm1& f = open("a.htm", page);
    f.show();
    f.Run(&TForm1::SUBmnuUTF8Click);
    EXPECT_EQ(lines(f)[1], "\xBF\xF3\xB3w");
    expectAgreement(f, "UTF-8", 0);

    // Another file, then back by the user's click; then the open dialog cancelled.
    open("b.htm", "charset=windows-1250\r\n");
    expectAgreement(f, "CP-1250", 2);
    clickTab(f, 0);
    expectAgreement(f, "UTF-8", 0);
    dialogs.file(std::nullopt);
    f.Run(&TForm1::mnuOpenClick);
    expectAgreement(f, "UTF-8", 0);

    // "Zapisz" and quitting with Yes both write the page as UTF-8 again.
    type(f, "x");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("a.htm"))), hex("x" + page));
    type(f, "y");
    expectQuestion("a.htm", ui::Button::Yes);
    f.close();
    EXPECT_EQ(hex(read(dir.filePath("a.htm"))), hex("xy" + page));
}

TEST_F(EncodingStateTest, APageIsWrittenInTheEncodingItsDeclarationNamesAtTheSave)
{
    // A CP-1250 page loaded first leaves its working encoding behind.
    TForm1& f = open("other.htm", "charset=windows-1250\r\n");
    f.show();
    expectAgreement(f, "CP-1250", 2);

    // A new page that declares UTF-8 (the quoted form) with Polish text:
    // "Zapisz", "Zapisz jako..." and the save on closing all write UTF-8.
    const QByteArray utf8Page = "<meta charset=\"utf-8\">\r\n\xE2\x80\x9E\xC4\x85\xE2\x80\x9D\r\n";
    f.mnuNowy1Click(nullptr);
    type(f, "<meta charset=\"utf-8\">\r\n\xE2\x80\x9E\xC4\x85\xE2\x80\x9D"); // „ą”
    const QString index = dir.filePath("index.htm");
    dialogs.file(std::optional<QString>(index));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(index)), hex(utf8Page));
    expectAgreement(f, "UTF-8", 0);
    const QString copy = dir.filePath("copy.htm");
    dialogs.file(std::optional<QString>(copy));
    f.Run(&TForm1::mnuZapisJakoClick);
    EXPECT_EQ(hex(read(copy)), hex(utf8Page));

    // A declaration typed over the old one: the next writes follow it.
    const QString iso = write("iso.htm", "<meta charset=iso-8859-2>\r\n\xB1\r\n");
    f.OpenDocumentTab("iso.htm", iso);
    expectAgreement(f, "ISO-8859-2", 1);
    f.ActiveMemo()->Lines().Put(0, "<meta charset=utf-8>");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(iso)), hex("<meta charset=utf-8>\r\n\xC4\x85\r\n"));
    expectAgreement(f, "UTF-8", 0);
    f.ActiveMemo()->Lines().Put(0,
                                "<meta http-equiv=content-type content=\"text/html; charset=windows-1250\">");
    f.ActiveMemo()->SetModified(true);
    dialogs.box(ui::Button::Yes); // the question on closing
    f.Run(&TForm1::mnuZamknijClick);
    EXPECT_EQ(hex(read(iso)),
              hex("<meta http-equiv=content-type content=\"text/html; charset=windows-1250\">\r\n\xB9\r\n"));

    // A page without a declaration keeps the working encoding's road: that
    // of other.htm, shown again after the close.
    expectAgreement(f, "CP-1250", 2);
    f.mnuNowy1Click(nullptr);
    type(f, "\xE2\x80\x9E\xC4\x85"); // „ą
    const QString plain = dir.filePath("plain.htm");
    dialogs.file(std::optional<QString>(plain));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(plain)), hex("\x84\xB9\r\n"));
}

TEST_F(EncodingStateTest, TheDetectionAfterTheOpenDialogMovesTheWorkingEncodingToo)
{
    // No declaration at load; one typed in since: the detection after a
    // cancelled open dialog names the document, and everything follows.
    TForm1& f = open("a.htm", "\xB1\r\n");
    expectAgreement(f, "Nieznany", 2);
    type(f, "charset=iso-8859-2\r\n");
    dialogs.file(std::nullopt);
    f.Run(&TForm1::mnuOpenClick);
    expectAgreement(f, "ISO-8859-2", 1);
    EXPECT_EQ(f.Label3->text(), "0");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("a.htm"))), hex("charset=iso-8859-2\r\n\xB1\r\n"));
}

TEST_F(EncodingStateTest, ClosingADocumentShowsTheNeighboursOwnDeclaration)
{
    const QByteArray css = "body { color: red; }\r\np { margin: 0; }\r\nh1 { }\r\nh2 { }\r\n";
    TForm1& f = open("style.css", css);
    open("a.html", "<html>\r\n<head>\r\n<title>t</title>\r\n<meta charset=iso-8859-2>\r\n");
    EXPECT_EQ(f.Label3->text(), "3");
    f.Run(&TForm1::mnuZamknijClick);
    ASSERT_EQ(f.ActiveTab()->Caption(), "style.css");
    EXPECT_EQ(f.Label3->text(), "00");
    expectAgreement(f, "Nieznany", 2);
    EXPECT_EQ(f.Bar->PanelText(3), dir.filePath("style.css"));
}

// A one-line minified page, shown in rows: detected, edited and saved as the
// bytes it was, in either encoding.
TEST_F(DocumentsTest, OneLinePagesComeBackByteIdentical)
{
    struct Case {
        const char* name;
        const char* charset;
        const char* letters; // "żółw" in the file's encoding
    } cases[] = {
        {"min8.htm", "utf-8", "\xC5\xBC\xC3\xB3\xC5\x82w"},
        {"min1250.htm", "windows-1250", "\xBF\xF3\xB3w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray page = QByteArray("<html><head><meta charset=\"") + c.charset + "\"></head><body>";
        for (int i = 0; page.size() < 200000; ++i)
            page += QByteArray("<p class=\"a") + QByteArray::number(i) + "\">" + c.letters + " jest, " +
                    c.letters + "</p>";
        page += "</body></html>\r\n";
        TForm1& f = open(c.name, page);
        synedit::TSynMemo* memo = f.ActiveMemo();
        EXPECT_EQ(f.Bar->PanelText(2), c.charset == std::string("utf-8") ? "UTF-8" : "CP-1250");
        EXPECT_TRUE(memo->HasDisplayBreaks());
        EXPECT_EQ(memo->Lines().Count(), 1);
        // A letter typed far into the line, another one taken back.
        memo->SetCaretXY(100000, 1);
        memo->SetSelText("X");
        EXPECT_EQ(f.Bar->PanelText(0), "   1: 100001");
        memo->SetSelText("Y");
        f.Run(&TForm1::mnuUndoClick);
        f.Run(&TForm1::mnuZapisClick);
        const QByteArray out = read(dir.filePath(c.name));
        const qsizetype at =
            c.charset == std::string("utf-8") ? QString::fromUtf8(page).left(99999).toUtf8().size() : 99999;
        page.insert(at, 'X');
        EXPECT_EQ(out.size(), page.size());
        EXPECT_TRUE(out == page);
    }
}
