/*
 * Checks the MFC-style layer built on Qt: CString formatting in the printf and FormatMessage
 * manners, the message box shown when a callback run through AfxCallWndProc throws,
 * AfxMessageBox's icon and button choice by type, dialog-unit mapping, and the clipboard's open,
 * set and close rules. Each message box test gives a ScriptedDialogs answerer to a Scope for one
 * loop pass; its callback sees each box request, checks its text, icon, buttons or caption, and
 * returns the button pressed.
 */
#include "ScriptedDialogs.h"
#include "platform/mfc/Clipboard.h"
#include "platform/mfc/DialogUnits.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Fonts.h"
#include "platform/win/Utf8.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

using namespace mfc;

namespace
{

// The caption every box is expected to carry: the executable's file name without its last suffix.
QString title() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

TEST(CString, FormatAndFormatMessage)
{
    CString s;
    // Each directive takes its argument in order: 0xabc under %04X gives 0ABC, 7 under %02X gives
    // 07, %-3s pads a to three on the right, %5d pads 42 to five on the left, and %% gives one
    // percent sign.
    s.Format(u"0x%04X|%s0x%02X|%d|%-3s|%5d|%%", 0xabcu, u", ", 0x7u, -12, u"a", 42);
    EXPECT_EQ(s.toQString(), "0x0ABC|, 0x07|-12|a  |   42|%");
    // FormatMessage inserts by number; %1!s! takes the first argument as a string, and the doubled
    // quotes pass through unchanged.
    s.FormatMessage(u"File ''%1!s!'' read successfully.", u"z\u0142oty.txt");
    EXPECT_EQ(s.toQString(), QString::fromUtf8("File ''złoty.txt'' read successfully."));
    // Arguments go by their number, not by their place: %2 names the second argument even though
    // it comes first.
    s.FormatMessage(u"%2 before %1!d!", 7, u"text");
    EXPECT_EQ(s.toQString(), "text before 7");
    EXPECT_EQ(CString(u"\uFEFFa").GetLength(), 2); // a leading U+FEFF is text
}

TEST(StandardErrorBox, SystemTextsIconsAndCaption)
{
    // Each case raises inside AfxCallWndProc; both forms of running out of memory show a warning,
    // the other failures an error.
    struct Case {
        std::function<void()> raise;
        const char* text;
        ui::Icon icon;
    } cases[] = {
        {[] { AtlThrow(win::HRESULT_FROM_WIN32(win::ERROR_NO_UNICODE_TRANSLATION)); },
         "No mapping for the Unicode character exists in the target multi-byte code page.", ui::Icon::Error},
        {[] { AtlThrow(static_cast<HRESULT>(0x8004DEAD)); }, "Internal application error.", ui::Icon::Error},
        {[] { AtlThrow(win::E_OUTOFMEMORY); }, "Out of memory.", ui::Icon::Warning},
        {[] { throw std::bad_alloc(); }, "Out of memory.", ui::Icon::Warning},
    };
    for (const auto& c : cases) {
        ScriptedDialogs d;
        d.box([&](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.text, c.text);
            EXPECT_EQ(r.icon, c.icon);
            EXPECT_EQ(r.caption, title());
            return ui::Button::Ok;
        });
        ScriptedDialogs::Scope scope(d);
        bool after = false;
        // A throwing callback makes AfxCallWndProc answer false after the box is shown; the next
        // call must still run and answer true.
        EXPECT_FALSE(AfxCallWndProc(c.raise));
        EXPECT_TRUE(AfxCallWndProc([&] { after = true; })); // the program goes on
        EXPECT_TRUE(after);
    }
    // HRESULT_FROM_WIN32 adds the failure bit and the Win32 facility: 1113 is 0x459, which becomes
    // 0x80070459, while 0 stays 0.
    EXPECT_EQ(win::HRESULT_FROM_WIN32(1113), static_cast<HRESULT>(0x80070459));
    EXPECT_EQ(win::HRESULT_FROM_WIN32(0), 0);
}

TEST(AfxMessageBox, IconsAndButtonsByType)
{
    struct Case {
        UINT type;
        ui::Icon icon;
        ui::Buttons buttons;
    } cases[] = {
        {MB_OK, ui::Icon::Warning, {ui::Button::Ok}}, // no icon asked: the exclamation
        {MB_ICONINFORMATION, ui::Icon::Information, {ui::Button::Ok}},
        {MB_ICONERROR, ui::Icon::Error, {ui::Button::Ok}},
        {MB_YESNO, ui::Icon::Question, {ui::Button::Yes, ui::Button::No}},
    };
    for (const auto& c : cases) {
        ScriptedDialogs d;
        d.box([&](const ui::MessageBoxRequest& r) {
            EXPECT_EQ(r.icon, c.icon);
            EXPECT_EQ(r.buttons, c.buttons);
            // The box answers with its last button, so a one-button box returns IDOK and the
            // Yes/No box returns IDNO, as checked below.
            return c.buttons.back();
        });
        ScriptedDialogs::Scope scope(d);
        const int id = AfxMessageBox(CString(u"x"), c.type);
        EXPECT_EQ(id, c.buttons.size() == 1 ? IDOK : IDNO);
    }
}

TEST(DialogUnits, QuarterWidthEighthHeight)
{
    const QSize base(6, 13);
    // A unit is a quarter of the base width and an eighth of the base height, so 4x8 units are
    // 6x13 pixels. The second rectangle matches rounding each edge: left 7·6/4=10.5 becomes 11 and
    // right 340·6/4=510 gives width 499; top 7·13/8 becomes 11 and bottom 67·13/8≈108.9 becomes
    // 109, giving height 98.
    EXPECT_EQ(MapDialogRect(QRect(0, 0, 4, 8), base), QRect(0, 0, 6, 13));
    EXPECT_EQ(MapDialogRect(QRect(7, 7, 333, 60), base), QRect(11, 11, 499, 98));
    // Only bounds are checked, because the measured units depend on the font the substitution
    // finds for MS Shell Dlg.
    ui::InstallFontSubstitutions();
    QFont f(QStringLiteral("MS Shell Dlg"));
    f.setPointSize(8);
    const QSize units = DialogBaseUnits(f);
    EXPECT_GE(units.width(), 4);
    EXPECT_LE(units.width(), 9);
    EXPECT_GE(units.height(), 10);
    EXPECT_LE(units.height(), 17);
}

TEST(Clipboard, BlocksAndSteps)
{
    // Six bytes hold u"ab" with its terminating zero: three 16-bit units.
    HGLOBAL b = GlobalAlloc(GMEM_MOVEABLE, 6);
    ASSERT_TRUE(b);
    EXPECT_EQ(GlobalSize(b), 6u);
    std::memcpy(GlobalLock(b), u"ab", 6);
    GlobalUnlock(b);
    // A block of zero bytes is refused.
    EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 0));
    EXPECT_FALSE(SetClipboardData(CF_UNICODETEXT, b)); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // held open already
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, b));
    EXPECT_TRUE(CloseClipboard());
    // The first close released the clipboard, so a second close fails.
    EXPECT_FALSE(CloseClipboard());
}

} // namespace
