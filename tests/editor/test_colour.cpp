// The colour generator: its codes, its strips, the dialog's controls as the
// user moves and types in them, and the command that inserts the code.
#include "ColourCode.h"
#include "EditorFixture.h"
#include "Kolor.h"

#include "platform/vcl/PaintBox.h"
#include "platform/vcl/UpDown.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <map>

namespace
{

using colour::Rgb;

// Keys typed into a widget as the user types them.
void typeInto(QWidget* w, const QString& text)
{
    // Each character goes as a key press whose key code is its upper-case code and whose text is
    // the character itself; no release is sent. sendEvent delivers it at once, so the widget has
    // reacted before the next line runs.
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

void selectAllAndType(QLineEdit* edit, const QString& text)
{
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    edit->selectAll();
    typeInto(edit, text);
}

// grab renders the widget into a pixmap, so the pixel read is what its painting produced, in
// widget coordinates.
QRgb pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y); }

} // namespace

// HtmlCode writes r, g, b as two upper-case hex digits each. DecimalCode packs them with red
// lowest, as r + 256*g + 65536*b. For example {255, 102, 0} gives 255 + 102*256 = 26367, and pure
// blue gives 255*65536 = 16711680.
TEST(ColourCode, HtmlAndDecimalOrderTheChannelsOppositely)
{
    const struct {
        Rgb c;
        const char* html;
        const char* decimal;
    } cases[] = {
        {{0, 0, 0}, "#000000", "0"},          {{255, 102, 0}, "#FF6600", "26367"},
        {{18, 52, 86}, "#123456", "5649426"}, {{255, 255, 255}, "#FFFFFF", "16777215"},
        {{255, 0, 0}, "#FF0000", "255"},      {{0, 0, 255}, "#0000FF", "16711680"},
        {{10, 0, 0}, "#0A0000", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colour::HtmlCode(c.c), c.html);
        EXPECT_EQ(colour::DecimalCode(c.c), c.decimal);
    }
}

// Channels 1, 2 and 3 select r, g and b. Entry i of the strip sets that channel to 2*i and keeps
// the other two from the given colour, so entry 127 holds 254. Any other channel number gives an
// empty optional.
TEST(ColourCode, StripRunsItsChannelFromZeroTo254)
{
    for (int channel : {1, 2, 3}) {
        const auto strip = colour::StripColours(channel, {10, 99, 20});
        ASSERT_TRUE(strip);
        for (int i : {0, 1, 64, 127}) {
            Rgb expected{10, 99, 20};
            (channel == 1 ? expected.r : channel == 2 ? expected.g : expected.b) = 2 * i;
            EXPECT_EQ((*strip)[i], expected) << channel << " " << i;
        }
    }
    for (int channel : {0, 4, -1})
        EXPECT_FALSE(colour::StripColours(channel, {}));
}

// Only plain digits whose value is 0..255 are accepted, and leading zeros are allowed, so "007"
// gives 7. A sign, a blank, a letter or an empty text gives nothing.
TEST(ColourCode, ChannelTextIsAWholeNumberUpTo255)
{
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"0", 0},
                 {"255", 255},
                 {"30", 30},
                 {"007", 7},
                 {"256", std::nullopt},
                 {"300", std::nullopt},
                 {"-1", std::nullopt},
                 {"+5", std::nullopt},
                 {"a1", std::nullopt},
                 {" 5", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(colour::ChannelFromText(c.text), c.value) << c.text;
}

// A fresh dialog is black. Moving a track bar rewrites that channel's edit, both code outputs and
// the colour panel.
TEST(ColourDialog, StartsBlackAndFollowsTheTrackBars)
{
    TFKolor d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dobór koloru"));
    EXPECT_EQ(d.size(), QSize(267, 206));
    EXPECT_EQ(d.HexOutEdit->text(), QStringLiteral("#000000"));
    EXPECT_EQ(d.DecOutEdit->text(), QStringLiteral("0"));
    for (QLineEdit* e : {d.EditR, d.EditG, d.EditB})
        EXPECT_EQ(e->text(), QStringLiteral("0"));

    d.TrackR->setValue(255);
    d.TrackG->setValue(102);
    EXPECT_EQ(d.EditR->text(), QStringLiteral("255"));
    EXPECT_EQ(d.EditG->text(), QStringLiteral("102"));
    EXPECT_EQ(d.EditB->text(), QStringLiteral("0"));
    EXPECT_EQ(d.HexOutEdit->text(), QStringLiteral("#FF6600"));
    EXPECT_EQ(d.DecOutEdit->text(), QStringLiteral("26367"));
    EXPECT_EQ(pixel(d.ColourPnl, 24, 40), qRgb(255, 102, 0));
}

// Keys arrive one at a time, so the edit passes through "3", "30" and "300". At "300"
// ChannelFromText fails and red keeps 30, which is 0x1E in "#1E0000".
TEST(ColourDialog, TypingInAChannelEdit)
{
    TFKolor d;
    selectAllAndType(d.EditR, QStringLiteral("3"));
    EXPECT_EQ(d.TrackR->value(), 3);
    typeInto(d.EditR, QStringLiteral("0"));
    EXPECT_EQ(d.TrackR->value(), 30);
    typeInto(d.EditR, QStringLiteral("0"));
    // 300 is out of range: red stays 30 while the edit shows what was typed.
    EXPECT_EQ(d.EditR->text(), QStringLiteral("300"));
    EXPECT_EQ(d.TrackR->value(), 30);
    EXPECT_EQ(d.HexOutEdit->text(), QStringLiteral("#1E0000"));
    typeInto(d.EditR, QStringLiteral("9")); // at most three characters
    EXPECT_EQ(d.EditR->text(), QStringLiteral("300"));

    selectAllAndType(d.EditR, QStringLiteral("200"));
    EXPECT_EQ(d.TrackR->value(), 200);
    EXPECT_EQ(d.HexOutEdit->text(), QStringLiteral("#C80000"));
    EXPECT_EQ(d.DecOutEdit->text(), QStringLiteral("200"));
    EXPECT_EQ(pixel(d.ColourPnl, 0, 0), qRgb(200, 0, 0));

    // Letters and an emptied edit leave the channel as it was.
    selectAllAndType(d.EditB, QStringLiteral("x"));
    EXPECT_EQ(d.TrackB->value(), 0);
    // Setting "52" moves green there. Clearing the edit then gives no number, so green stays 52
    // while the edit shows nothing.
    d.EditG->setText(QStringLiteral("52"));
    d.EditG->clear();
    EXPECT_EQ(d.TrackG->value(), 52);
    EXPECT_EQ(d.EditG->text(), QString());
}

// The arrows stop at 0 and 255. After "300" red is still 30, so Up gives 31 and rewrites the edit.
// "#1F00FF" keeps the blue of 255 set above.
TEST(ColourDialog, UpDownArrowsStepAndStopAtTheEnds)
{
    TFKolor d;
    d.UpDownB->DownButton()->click();
    EXPECT_EQ(d.TrackB->value(), 0);
    EXPECT_EQ(d.EditB->text(), QStringLiteral("0"));
    d.TrackB->setValue(255);
    d.UpDownB->UpButton()->click();
    EXPECT_EQ(d.TrackB->value(), 255); // no wrap-around

    // After an out-of-range text the arrow steps from the channel's value.
    selectAllAndType(d.EditR, QStringLiteral("30"));
    typeInto(d.EditR, QStringLiteral("0"));
    d.UpDownR->UpButton()->click();
    EXPECT_EQ(d.TrackR->value(), 31);
    EXPECT_EQ(d.EditR->text(), QStringLiteral("31"));
    EXPECT_EQ(d.HexOutEdit->text(), QStringLiteral("#1F00FF"));
}

TEST(ColourDialog, StripsShowTheirGradientAgainstTheOtherChannels)
{
    TFKolor d;
    d.TrackG->setValue(100);
    d.TrackB->setValue(40);
    // The strip of 128 columns fills its 128 x 7 box, one column per step of 2.
    for (int y : {0, 6}) {
        EXPECT_EQ(pixel(d.RedBox, 0, y), qRgb(0, 100, 40));
        EXPECT_EQ(pixel(d.RedBox, 127, y), qRgb(254, 100, 40));
    }
    EXPECT_EQ(pixel(d.GreenBox, 50, 3), qRgb(0, 100, 40));
    // Column 10 of the blue strip holds blue 2*10 = 20, with green and red taken from the dialog.
    EXPECT_EQ(pixel(d.BlueBox, 10, 3), qRgb(0, 100, 20));
}

// Each strip's paint handler is wrapped to count paints by the box's Tag property before calling
// the dialog's own painter. A green change must repaint the boxes tagged 1 and 3.
TEST(ColourDialog, AChannelChangeRepaintsTheOtherStrips)
{
    TFKolor d;
    std::map<int, int> paints;
    for (vcl::TPaintBox* box : {d.RedBox, d.GreenBox, d.BlueBox})
        box->OnPaint = [&](vcl::TPaintBox* sender, QPainter& canvas) {
            ++paints[sender->property("Tag").toInt()];
            d.OutBoxPaint(sender, canvas);
        };
    // Showing and processing events first lets the initial paints happen, and clearing the map
    // afterwards leaves only the paints the change caused.
    d.show();
    QApplication::processEvents();
    paints.clear();
    d.TrackG->setValue(120);
    QApplication::processEvents();
    EXPECT_GT(paints[1], 0);
    EXPECT_GT(paints[3], 0);
}

// "Wstaw" ends the dialog with result 1, and "Anuluj" or the close box with 2. Escape, Return and
// Enter sent to the dialog leave it open.
TEST(ColourDialog, ButtonsAndKeysEndItWithTheirResults)
{
    const struct {
        const char* what;
        std::function<void(TFKolor&)> act;
        int result;
    } cases[] = {
        {"Wstaw", [](TFKolor& d) { d.btnWstaw->click(); }, 1},
        {"Anuluj", [](TFKolor& d) { d.btnAnuluj->click(); }, 2},
        {"close box", [](TFKolor& d) { d.close(); }, 2},
    };
    for (const auto& c : cases) {
        TFKolor d;
        d.show();
        c.act(d);
        EXPECT_FALSE(d.isVisible()) << c.what;
        EXPECT_EQ(d.result(), c.result) << c.what;
    }
    TFKolor d;
    d.show();
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&d, &press);
        EXPECT_TRUE(d.isVisible()) << key;
    }
}

class ColourCommandTest : public EditorTest
{
};

// The caret at 6 stands before the ">" of "<font >". The command inserts "color=#FF6600 " there,
// and the caret ends at 6 + 13 = 19, the length of "color=#FF6600".
TEST_F(ColourCommandTest, WstawInsertsTheCodeAndABlank)
{
    TForm1& f = makeForm();
    f.Run(&TForm1::mnuNowy1Click);
    f.ActiveMemo()->SetSelText("<font >");
    f.ActiveMemo()->SetSelStart(6);
    QPointer<TFKolor> used;
    // The queued handler takes the place of the modal run and returns the result the dialog ends
    // with. Here it picks orange and returns 1, as "Wstaw" would. It also checks that the dialog's
    // parent is the form and that FKolor points at it while it runs.
    dialogs.modal([&](QDialog* dialog) {
        auto* d = qobject_cast<TFKolor*>(dialog);
        EXPECT_TRUE(d);
        if (!d) return 0;
        used = d;
        EXPECT_EQ(d->parent(), &f);
        EXPECT_EQ(FKolor.data(), d);
        d->TrackR->setValue(255);
        d->TrackG->setValue(102);
        return 1;
    });
    f.Run(&TForm1::mnuKolorClick);
    EXPECT_EQ(f.ActiveMemo()->Lines().ToVector(), (std::vector<std::string>{"<font color=#FF6600 >"}));
    // The caret stands before the blank.
    EXPECT_EQ(f.ActiveMemo()->SelStart(), 19);
    EXPECT_TRUE(f.ActiveMemo()->Modified());
    // A QPointer turns null once its object is deleted, which shows the dialog was freed after the
    // command.
    EXPECT_TRUE(used.isNull()); // freed when it ended
    EXPECT_TRUE(FKolor.isNull());
}

// Handlers are used in the order queued. The first cancels with 2 after changing blue, and the
// second must still see a black dialog.
TEST_F(ColourCommandTest, EachUseStartsBlackAndCancelInsertsNothing)
{
    TForm1& f = makeForm();
    f.Run(&TForm1::mnuNowy1Click);
    dialogs.modal([](QDialog* dialog) {
        auto* d = static_cast<TFKolor*>(dialog);
        d->TrackB->setValue(200);
        return 2;
    });
    dialogs.modal([](QDialog* dialog) {
        auto* d = static_cast<TFKolor*>(dialog);
        EXPECT_EQ(d->TrackB->value(), 0);
        EXPECT_EQ(d->HexOutEdit->text(), QStringLiteral("#000000"));
        return 1;
    });
    f.Run(&TForm1::mnuKolorClick);
    EXPECT_EQ(f.ActiveMemo()->Lines().ToVector(), std::vector<std::string>{});
    f.Run(&TForm1::mnuKolorClick);
    EXPECT_EQ(f.ActiveMemo()->Lines().ToVector(), (std::vector<std::string>{"color=#000000 "}));
}

TEST_F(ColourCommandTest, WithoutADocumentNoDialogIsShown)
{
    TForm1& f = makeForm();
    f.Run(&TForm1::mnuKolorClick); // an unexpected modal run would fail the test
    EXPECT_TRUE(dialogs.done());
}
