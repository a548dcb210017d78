#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <QString>
#include <array>

using namespace win;

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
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
        {u"ñ", "n", 1}, // base letter of the decomposition
        {u"Ǻ", "A", 1}, // two levels of decomposition
        {u"€", "\x80", 0},
        {u"ж", "?", 1},                      // no fit at all
        {u"\U0001F600", "?", 1},             // a pair is one character
        {std::u16string(1, 0xD800), "?", 1}, // a lone surrogate
        {u"\uFEFFa", "a", 0},                // a byte-order mark is dropped, not counted
        {u"Łódź", "\xA3\xF3\x64\x9F", 0},
    };
    for (const auto& c : cases) {
        std::size_t replaced = 0;
        EXPECT_EQ(WideToAnsi(c.in, &replaced), c.out);
        EXPECT_EQ(replaced, c.replaced);
    }
}

// The best-fit table agrees with the canonical decompositions of Qt's Unicode
// data: a unit CP-1250 lacks takes the base letter when CP-1250 has it.
TEST(CodePage, BestFitFollowsTheCanonicalDecompositions)
{
    std::array<bool, 0x10000> exact{};
    for (int b = 0; b < 256; ++b)
        exact[cp1250ToUnicode(static_cast<unsigned char>(b))] = true;
    int checked = 0;
    for (int u = 0x80; u < 0x10000; ++u) {
        if (exact[u] || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF) continue;
        char32_t c = static_cast<char32_t>(u);
        for (int depth = 0; depth < 4; ++depth) {
            QChar qc(static_cast<char16_t>(c));
            if (qc.decompositionTag() != QChar::Canonical) break;
            const QString d = qc.decomposition();
            if (d.isEmpty() || d.at(0).isSurrogate()) break;
            c = d.at(0).unicode();
        }
        const AnsiFit fit = unicodeToCp1250(static_cast<char16_t>(u));
        if (c != static_cast<char32_t>(u) && c < 0x10000 && exact[c]) {
            EXPECT_EQ(fit.kind, AnsiFit::BestFit) << std::hex << u;
            EXPECT_EQ(fit.byte, unicodeToCp1250(static_cast<char16_t>(c)).byte) << std::hex << u;
            ++checked;
        } else {
            EXPECT_EQ(fit.kind, AnsiFit::Default) << std::hex << u;
            EXPECT_EQ(fit.byte, '?') << std::hex << u;
        }
    }
    EXPECT_GT(checked, 300);
}
