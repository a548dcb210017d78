// Every character a document holds survives opening, editing and saving:
// UTF-8 and ISO-8859-2 files come back byte for byte, CP-1250 files as their
// road reads them, and a write that would replace characters asks first.
#include "Charset.h"
#include "EditorFixture.h"
#include "Hex.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>

#include <random>

namespace
{

std::string utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Random well-formed text for one line: characters of every plane, combining
// marks, emoji sequences, C0 and C1 controls (no NUL, CR or LF), U+2028,
// U+2029, U+FEFF and zero-width spaces.
std::string randomLine(std::mt19937& rng, int length)
{
    static const char* const sequences[] = {
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",                                         // thumbs up, skin tone
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", // a family joined by ZWJ
        "\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1",                                         // a flag
        "1\xEF\xB8\x8F\xE2\x83\xA3",                                                // a keycap
        "\xF0\x9F\x94\x8E\xEF\xB8\x8E",                                  // a search icon, text style
        "e\xCC\x81\xCC\xA8",                                             // combining marks
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85", // Polish
    };
    static const char32_t singles[] = {0x2028, 0x2029, 0xFEFF, 0x200B, 0xFFFD,
                                       0xFFFF, 0x85,   0x9F,   0x7F,   0x1A};
    std::uniform_int_distribution<int> kind(0, 9);
    std::string line;
    for (int i = 0; i < length; ++i) {
        char32_t c;
        switch (kind(rng)) {
        case 0:
            c = std::uniform_int_distribution<char32_t>(0x80, 0x7FF)(rng);
            break;
        case 1:
            do
                c = std::uniform_int_distribution<char32_t>(0x800, 0xFFFF)(rng);
            while (c >= 0xD800 && c <= 0xDFFF);
            break;
        case 2:
            c = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(rng);
            break;
        case 3:
            line += sequences[std::uniform_int_distribution<std::size_t>(0, std::size(sequences) - 1)(rng)];
            continue;
        case 4:
            c = singles[std::uniform_int_distribution<std::size_t>(0, std::size(singles) - 1)(rng)];
            break;
        case 5:
            do
                c = std::uniform_int_distribution<char32_t>(1, 0x1F)(rng);
            while (c == '\n' || c == '\r');
            break;
        default:
            c = std::uniform_int_distribution<char32_t>(0x20, 0x7E)(rng);
        }
        line += utf8Of(c);
    }
    return line;
}

void typeKey(synedit::TSynMemo* memo, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(memo, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(memo, &release);
}

const QByteArray kTyped = "\xC3\xB1 \xD0\x96 \xE2\x86\x92 \xF0\x9F\x98\x80"; // ñ Ж → 😀

} // namespace

class CharactersKeptTest : public EditorTest
{
  protected:
    // Expects the question before a write that would replace characters.
    void expectLossQuestion(const QString& encoding, int count, int line, ui::Button answer)
    {
        dialogs.box([=](const ui::MessageBoxRequest& r) {
            EXPECT_TRUE(r.text.startsWith(
                QStringLiteral("Zapis w kodowaniu %1 zastąpi %2 ").arg(encoding).arg(count)))
                << r.text.toStdString();
            EXPECT_TRUE(r.text.contains(QStringLiteral("w wierszu %1.").arg(line))) << r.text.toStdString();
            EXPECT_EQ(r.buttons, (ui::Buttons{ui::Button::Yes, ui::Button::No}));
            return answer;
        });
    }
};

TEST_F(CharactersKeptTest, Utf8FilesComeBackByteIdentical)
{
    std::mt19937 rng(65001);
    const char* declarations[] = {"", "<meta charset=\"utf-8\">", "<meta charset=UTF-8 />",
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
                                  "@charset 'utf-8';"};
    for (int round = 0; round < 40; ++round) {
        const std::string declaration = declarations[round % std::size(declarations)];
        std::vector<std::string> lines;
        // Undeclared, the text is known as UTF-8 by a character of more than one byte.
        lines.push_back(declaration.empty() ? std::string("\xC5\xBC") : declaration);
        const int count = std::uniform_int_distribution<int>(1, 12)(rng);
        for (int i = 0; i < count; ++i)
            lines.push_back(randomLine(rng, std::uniform_int_distribution<int>(0, 60)(rng)));
        // Now and then a line long enough to be shown in rows.
        if (round % 8 == 3) lines.push_back(randomLine(rng, 3000));
        // The file: a byte-order mark in some, LF or CR LF between lines, the
        // last break in some.
        std::string file = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
        std::string expected;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            file += lines[i];
            expected += lines[i] + "\r\n";
            if (i + 1 < lines.size() || round % 2) file += rng() % 2 ? "\r\n" : "\n";
        }
        SCOPED_TRACE(hex(file.substr(0, 200)));
        const QString name = QStringLiteral("u%1.htm").arg(round);
        TForm1& f = open(name, QByteArray::fromStdString(file));
        ASSERT_EQ(f.ActiveTab()->Hint(), "UTF-8");
        f.Run(&TForm1::mnuZapisClick);
        ASSERT_EQ(hex(read(dir.filePath(name)).toStdString()), hex(expected));

        // The same after an edit elsewhere: a word typed at the start.
        f.ActiveMemo()->SetCaretXY(1, 1);
        for (QChar c : QStringLiteral("ok"))
            typeKey(f.ActiveMemo(), c);
        ASSERT_TRUE(f.ActiveMemo()->Modified());
        f.Run(&TForm1::mnuZapisClick);
        ASSERT_EQ(hex(read(dir.filePath(name)).toStdString()), hex("ok" + expected));
        ASSERT_FALSE(f.ActiveMemo()->Modified());
        f.Run(&TForm1::mnuZamknijClick);
    }
}

TEST_F(CharactersKeptTest, IsoFilesOfAnyBytesComeBackByteIdentical)
{
    std::mt19937 rng(88592);
    std::uniform_int_distribution<int> byte(1, 0xFF);
    for (int round = 0; round < 20; ++round) {
        std::string file = "<meta charset=\"iso-8859-2\">\r\n";
        for (int b = 0x80; b < 0x100; ++b) // every byte of the upper half at least once
            file += static_cast<char>(b);
        file += "\r\n";
        for (int l = 0; l < 10; ++l) {
            for (int i = 0; i < 50; ++i)
                if (const int b = byte(rng); b != '\r' && b != '\n') file += static_cast<char>(b);
            file += "\r\n";
        }
        const QString name = QStringLiteral("i%1.htm").arg(round);
        TForm1& f = open(name, QByteArray::fromStdString(file));
        ASSERT_EQ(f.ActiveTab()->Hint(), "ISO-8859-2");
        f.Run(&TForm1::mnuZapisClick);
        ASSERT_EQ(hex(read(dir.filePath(name)).toStdString()), hex(file));
        f.Run(&TForm1::mnuZamknijClick);
    }
}

TEST_F(CharactersKeptTest, Cp1250FilesComeBackAsTheirRoadReadsThem)
{
    // Declared or not, a CP-1250 file comes back with the six letters in
    // their CP-1250 codes and every other byte as it was.
    std::mt19937 rng(1250);
    std::uniform_int_distribution<int> byte(1, 0xFF);
    for (int round = 0; round < 20; ++round) {
        std::string file = round % 2 ? "<meta charset=windows-1250>\r\n" : "\xFF<p>\r\n";
        for (int l = 0; l < 10; ++l) {
            for (int i = 0; i < 50; ++i)
                if (const int b = byte(rng); b != '\r' && b != '\n') file += static_cast<char>(b);
            file += "\r\n";
        }
        const QString name = QStringLiteral("c%1.htm").arg(round);
        TForm1& f = open(name, QByteArray::fromStdString(file));
        ASSERT_EQ(f.ActiveTab()->Hint(), round % 2 ? "CP-1250" : "Nieznany");
        f.Run(&TForm1::mnuZapisClick);
        ASSERT_EQ(hex(read(dir.filePath(name)).toStdString()), hex(charset::IsoToCp1250Replace(file)));
        f.Run(&TForm1::mnuZamknijClick);
    }
}

TEST_F(CharactersKeptTest, TypedPastedAndDroppedIntoUtf8)
{
    const QByteArray file = "<meta charset=utf-8>\r\nab\r\n";
    // Typed key by key between a and b.
    TForm1& f = open("typed.htm", file);
    f.ActiveMemo()->SetCaretXY(2, 2);
    const QString typed = QString::fromUtf8(kTyped);
    for (int i = 0; i < typed.size(); ++i) {
        const int n = typed[i].isHighSurrogate() ? 2 : 1; // one key per character
        typeKey(f.ActiveMemo(), typed.mid(i, n));
        i += n - 1;
    }
    EXPECT_EQ(f.Bar->PanelText(0), "   2:  9"); // the emoji is one column
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("typed.htm"))), hex("<meta charset=utf-8>\r\na" + kTyped + "b\r\n"));

    // Pasted at the same place.
    open("pasted.htm", file);
    f.ActiveMemo()->SetCaretXY(2, 2);
    QApplication::clipboard()->setText(typed);
    f.Run(&TForm1::mnuPasteClick);
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("pasted.htm"))), hex("<meta charset=utf-8>\r\na" + kTyped + "b\r\n"));
    // Cut and pasted back, undone and redone: still every character.
    f.ActiveMemo()->SetCaretXY(2, 2);
    f.ActiveMemo()->SetSelLength(typed.size() - 1); // in characters: the emoji is one
    EXPECT_EQ(f.ActiveMemo()->SelText(), kTyped.toStdString());
    f.Run(&TForm1::mnuCutClick);
    f.Run(&TForm1::mnuPasteClick);
    f.Run(&TForm1::mnuUndoClick);
    f.Run(&TForm1::mnuRedoClick);
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("pasted.htm"))), hex("<meta charset=utf-8>\r\na" + kTyped + "b\r\n"));

    // Dropped onto the text, with a break in it.
    open("dropped.htm", file);
    synedit::TSynMemo* memo = f.ActiveMemo();
    f.resize(600, 400);
    f.show();
    QApplication::processEvents();
    QMimeData data;
    data.setText(typed + QStringLiteral("\r\n"));
    const QPoint at = memo->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
    f.Run(&TForm1::mnuZapisClick);
    const QByteArray saved = read(dir.filePath("dropped.htm"));
    EXPECT_TRUE(saved.contains(kTyped + "\r\n")) << hex(saved.toStdString());
    EXPECT_EQ(saved.size(), file.size() + kTyped.size() + 2);
}

TEST_F(CharactersKeptTest, IsoC1ControlsStayAsTheyAre)
{
    // Bytes 80..9F are ISO-8859-2's C1 controls: shown as themselves, saved
    // unchanged, and converted to UTF-8 as those characters.
    const QByteArray file = "<meta charset=iso-8859-2>\r\n\x80\x85\x8F\x9C\x9F\xA1\xAC\r\n";
    TForm1& f = open("c1.htm", file);
    EXPECT_EQ(hex(f.ActiveMemo()->Lines().GetUtf8(1)),
              hex("\xC2\x80\xC2\x85\xC2\x8F\xC2\x9C\xC2\x9F\xC4\x84\xC5\xB9"));
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("c1.htm"))), hex(file));
}

TEST_F(CharactersKeptTest, ALossyZapiszAsksFirst)
{
    const QByteArray file = "<meta charset=iso-8859-2>\r\n\xB1\r\n";
    TForm1& f = open("iso.htm", file);
    f.ActiveMemo()->SetCaretXY(1, 2);
    typeKey(f.ActiveMemo(), QString::fromUtf8("\xF0\x9F\x98\x80"));
    typeKey(f.ActiveMemo(), QString::fromUtf8("\xD0\x96"));
    // No: the file stays as it was, the document modified.
    expectLossQuestion("ISO-8859-2", 2, 2, ui::Button::No);
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("iso.htm"))), hex(file));
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(f.Bar->PanelText(1), "   Zmieniony  ");
    // Yes: written with "?" in their place; the document keeps them.
    expectLossQuestion("ISO-8859-2", 2, 2, ui::Button::Yes);
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("iso.htm"))), hex("<meta charset=iso-8859-2>\r\n??\xB1\r\n"));
    EXPECT_FALSE(f.ActiveMemo()->Modified());
    EXPECT_EQ(f.ActiveMemo()->Lines().GetUtf8(1), "\xF0\x9F\x98\x80\xD0\x96\xC4\x85");
    // "Zapisz jako": the same question; No leaves the new file unmade.
    const QString other = dir.filePath("other.htm");
    dialogs.file([other](const ui::FileDialogRequest&) { return std::optional<QString>(other); });
    expectLossQuestion("ISO-8859-2", 2, 2, ui::Button::No);
    f.Run(&TForm1::mnuZapisJakoClick);
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_EQ(f.ActiveTab()->Caption(), "iso.htm");
    // Nothing to replace: no question.
    open("plain.htm", "<meta charset=iso-8859-2>\r\n\xB1\r\n");
    f.ActiveMemo()->SetSelText("x");
    f.Run(&TForm1::mnuZapisClick);
    EXPECT_EQ(hex(read(dir.filePath("plain.htm"))), hex("x<meta charset=iso-8859-2>\r\n\xB1\r\n"));
}

TEST_F(CharactersKeptTest, ALossySaveOnClosingAsksAndNoKeepsTheDocumentOpen)
{
    const QByteArray file = "<meta charset=windows-1250>\r\nok\r\n";
    TForm1& f = open("cp.htm", file);
    f.ActiveMemo()->SetCaretXY(1, 2);
    typeKey(f.ActiveMemo(), QString::fromUtf8("\xE2\x86\x92")); // →, which CP-1250 lacks
    // "Zamknij ten plik": Yes to saving, No to the replacement: nothing
    // written, the document stays open and modified.
    const QString question =
        QStringLiteral("Dokument \"cp.htm\" został zmodyfikowany.\rCzy chcesz go zapisać?");
    dialogs.box([question](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, question);
        return ui::Button::Yes;
    });
    expectLossQuestion("CP-1250", 1, 2, ui::Button::No);
    f.Run(&TForm1::mnuZamknijClick);
    EXPECT_EQ(f.PC->PageCount(), 1);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    EXPECT_EQ(hex(read(dir.filePath("cp.htm"))), hex(file));

    // Closing all (as on quitting): No stops there, the next one not visited.
    open("second.htm", "<meta charset=utf-8>\r\n");
    f.ActiveMemo()->SetSelText("x");
    f.PC->SetActivePage(f.PC->Pages(0));
    dialogs.box([question](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, question);
        return ui::Button::Yes;
    });
    expectLossQuestion("CP-1250", 1, 2, ui::Button::No);
    f.Run(&TForm1::mnuZamykaAllClick);
    EXPECT_EQ(f.PC->PageCount(), 2);
    EXPECT_EQ(hex(read(dir.filePath("cp.htm"))), hex(file));

    // Yes: written with the fit, closed; the next one is asked about.
    dialogs.box([question](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, question);
        return ui::Button::Yes;
    });
    expectLossQuestion("CP-1250", 1, 2, ui::Button::Yes);
    dialogs.box([](const ui::MessageBoxRequest& r) {
        EXPECT_TRUE(r.text.contains("second.htm")) << r.text.toStdString();
        return ui::Button::No;
    });
    f.Run(&TForm1::mnuZamykaAllClick);
    EXPECT_EQ(f.PC->PageCount(), 0);
    EXPECT_EQ(hex(read(dir.filePath("cp.htm"))), hex("<meta charset=windows-1250>\r\n?ok\r\n"));
}
