#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

using namespace win;

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::size_t replaced = 0;
    EXPECT_EQ(WideToAnsi(AnsiToWide(all), &replaced), all);
    EXPECT_EQ(replaced, 0u);
}

TEST(CodePage, PolishLettersAndUndefinedBytes)
{
    EXPECT_EQ(AnsiToWide("\xA5\xB9\x8C\x9C\x8F\x9F\xA3\xB3\xAF\xBF"), u"ĄąŚśŹźŁłŻż");
    EXPECT_EQ(AnsiToWide("\x81\x83\x88\x90\x98"), std::u16string({0x81, 0x83, 0x88, 0x90, 0x98}));
    EXPECT_EQ(AnsiToWide("\x80"), u"€");
}

TEST(CodePage, BestFitDefaultAndDroppedMark)
{
    struct Case {
        std::u16string in;
        std::string out;
        std::size_t replaced;
    } cases[] = {
        {u"ñ", "n", 1},                // base letter of the decomposition
        {u"Ǻ", "A", 1},                // two levels of decomposition
        {u"€", "\x80", 0},
        {u"ж", "?", 1},                // no fit at all
        {u"\U0001F600", "?", 1},        // a pair is one character
        {std::u16string(1, 0xD800), "?", 1},  // a lone surrogate
        {u"\uFEFFa", "a", 0},          // a byte-order mark is dropped, not counted
        {u"Łódź", "\xA3\xF3\x64\x9F", 0},
    };
    for (const auto& c : cases) {
        std::size_t replaced = 0;
        EXPECT_EQ(WideToAnsi(c.in, &replaced), c.out);
        EXPECT_EQ(replaced, c.replaced);
    }
}
