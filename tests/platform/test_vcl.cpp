/*
 * Checks StrToInt parsing and its EConvertError text, the error texts, Application().Dispatch, and
 * DesktopCenterPlacement. Message boxes go to a ScriptedDialogs that a Scope installs. Each box
 * callback checks the request it receives and returns the button to press.
 */
#include "ScriptedDialogs.h"
#include "platform/rtl/Errors.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(StrToInt, AcceptsBlanksAndSign)
{
    // Leading blanks, a sign and leading zeros are accepted across the whole int range. The
    // minimum is written as -2147483647 - 1 because 2147483648 does not fit in an int.
    struct Case {
        const char16_t* text;
        int value;
    } ok[] = {{u"0", 0},
              {u"800", 800},
              {u"  -5", -5},
              {u"+3", 3},
              {u"2147483647", 2147483647},
              {u"-2147483648", -2147483647 - 1},
              {u"007", 7}};
    for (const auto& c : ok)
        EXPECT_EQ(StrToInt(QString::fromUtf16(c.text)), c.value);
}

TEST(StrToInt, RejectsWithTheMessage)
{
    // Trailing blanks, a bare sign or a double sign, and overflow by one are all rejected, and the
    // message quotes the input exactly as given.
    for (const char16_t* bad : {u"", u" ", u"12 ", u"1a", u"2147483648", u"-", u"--1", u"x"}) {
        try {
            StrToInt(QString::fromUtf16(bad));
            ADD_FAILURE() << "accepted " << QString::fromUtf16(bad).toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf16(bad)));
        }
    }
}

TEST(Application, DispatchShowsEscapedErrorCaptionedWithTitle)
{
    ScriptedDialogs d;
    d.box([](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.caption, "Quorvel");
        EXPECT_EQ(r.text, "Cannot open file /x/y.htm");
        return ui::Button::Ok;
    });
    ScriptedDialogs::Scope scope(d);
    Application().Title = "Quorvel";
    bool after = false;
    // Dispatch returns false once the thrown error has been shown in the box with Title as its
    // caption. The second call throws nothing, so no box is needed and it returns true.
    EXPECT_FALSE(Application().Dispatch([] { throw EFOpenError("/x/y.htm"); }));
    EXPECT_TRUE(Application().Dispatch([&] { after = true; }));
    EXPECT_TRUE(after);
}

TEST(Errors, ListMessages)
{
    EXPECT_EQ(EListError::outOfBounds(2).Message(), "List index out of bounds (2)");
    EXPECT_EQ(EListError::invalidStringIndex(7).Message(), "Invalid stringlist index 7");
    EXPECT_EQ(EFCreateError("/a").Message(), "Cannot create file /a");
}

TEST(DesktopCenterPlacement, CentresTheFrameAndKeepsItOnTheFreeArea)
{
    const QRect desktop(0, 0, 1280, 1024);
    const QRect free(0, 0, 1280, 1000); // a panel along the bottom
    const QMargins frame(1, 24, 1, 1);  // title bar and borders
    // The frame (client plus margins) is centred on the whole desktop, then moved and shrunk to
    // fit the available area. For example, 781x536 with the frame gives 783x561, and y = (1024 -
    // 561) / 2 + 24 = 255. With a panel along the top, y = (1024 - 975) / 2 = 24 is pushed down to
    // 30, giving a client y of 54.
    struct Case {
        QRect available;
        QMargins frame;
        QSize client;
        QRect placed;
    } cases[] = {
        {free, frame, {781, 536}, {249, 255, 781, 536}}, // the frame centred, title bar included
        {free, {}, {781, 536}, {249, 244, 781, 536}},    // no frame drawn
        {free, frame, {1280, 1000}, {1, 24, 1278, 975}}, // the size a maximised window had
        {free, frame, {3000, 2000}, {1, 24, 1278, 975}}, // larger than the screen
        {{0, 30, 1280, 994}, frame, {1200, 950}, {40, 54, 1200, 950}}, // a panel along the top
        {{0, 0, 2560, 1000}, frame, {781, 536}, {889, 255, 781, 536}}, // two screens side by side
    };
    for (const Case& c : cases) {
        // Only the two-screen case, which is wider than 1280, is measured against a 2560-wide
        // desktop.
        const QRect desk = c.available.width() > 1280 ? QRect(0, 0, 2560, 1024) : desktop;
        EXPECT_EQ(vcl::DesktopCenterPlacement(desk, c.available, c.frame, c.client), c.placed)
            << c.client.width();
    }
}
