#include "Hex.h"
#include "editor/text/Unicode.h"

#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace
{

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

std::u16string units(std::initializer_list<int> list)
{
    std::u16string s;
    for (int u : list)
        s.push_back(static_cast<char16_t>(u));
    return s;
}

} // namespace

TEST(WideTextToUtf8, EncodesEachUnitByItself)
{
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {u"A", "\x41"},
        {units({0x7F, 0x80}), bytes({0x7F, 0xC2, 0x80})},
        {units({0x7FF, 0x800}), bytes({0xDF, 0xBF, 0xE0, 0xA0, 0x80})},
        {u"ą", bytes({0xC4, 0x85})},
        {u"€", bytes({0xE2, 0x82, 0xAC})},
        {units({0xFFFF}), bytes({0xEF, 0xBF, 0xBF})},
        {units({0xD83D, 0xDE00}), bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {u"Łódź", bytes({0xC5, 0x81, 0xC3, 0xB3, 0x64, 0xC5, 0xBA})},
        {u"abcdefgh\u0105ijk", "abcdefgh" + bytes({0xC4, 0x85}) + "ijk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(WideTextToUtf8(c.in)), hex(c.out));
}

TEST(Utf8ToWideText, WellFormedInput)
{
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {bytes({0xC5, 0x81, 0xC3, 0xB3, 0x64, 0xC5, 0xBA}), u"Łódź"},
        {bytes({0xE2, 0x82, 0xAC}), u"€"},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), units({0xD83D, 0xDE00})},
        {bytes({0xEF, 0xBB, 0xBF, 0x41}), units({0xFEFF, 0x41})},
        {bytes({0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80}), units({0x7F, 0x80, 0x7FF, 0x800})},
        {bytes({0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80, 0xEF, 0xBF, 0xBF}), units({0xD7FF, 0xE000, 0xFFFF})},
        {bytes({0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}), units({0xD800, 0xDC00, 0xDBFF, 0xDFFF})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWideText(c.in), c.out) << hex(c.in);
}

// Each maximal ill-formed part is one U+FFFD; what follows it is read as if
// the part were not there.
TEST(Utf8ToWideText, EachIllFormedPartIsOneReplacement)
{
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    } cases[] = {
        {"cut short by markup", "cena 5 " + bytes({0xE2, 0x82}) + "</p>", u"cena 5 \uFFFD</p>"},
        {"lead before ASCII", bytes({0xC3, 0x41}), u"\uFFFDA"},
        {"lead before a line feed", bytes({0xE2, 0x0A, 0x41}), u"\uFFFD\nA"},
        {"stray continuation", bytes({0x80, 0x41, 0xBF}), u"\uFFFDA\uFFFD"},
        {"two strays", bytes({0x80, 0x80}), u"\uFFFD\uFFFD"},
        {"overlong slash", bytes({0xC0, 0xAF}), u"\uFFFD"},
        {"overlong line feed", "a" + bytes({0xC0, 0x8A}) + "b", u"a\uFFFDb"},
        {"overlong NUL", bytes({0xC0, 0x80}), u"\uFFFD"},
        {"overlong in three", bytes({0xE0, 0x80, 0xAF}), u"\uFFFD"},
        {"overlong in four", bytes({0xF0, 0x80, 0x80, 0xAF}), u"\uFFFD"},
        {"encoded surrogate", bytes({0xED, 0xA0, 0x80}), u"\uFFFD"},
        {"surrogate pair as two", bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), u"\uFFFD\uFFFD"},
        {"above U+10FFFF", bytes({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD"},
        {"five bytes", bytes({0xF8, 0x88, 0x80, 0x80, 0x80}), u"\uFFFD"},
        {"six bytes", bytes({0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}), u"\uFFFD"},
        {"FE and FF", bytes({0xFE, 0xFF, 0x41}), u"\uFFFD\uFFFDA"},
        {"lead before a lead", bytes({0xC5, 0xC5, 0x81}), u"\uFFFDŁ"},
        {"four cut after two", bytes({0xF0, 0x9F, 0x41}), u"\uFFFDA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWideText(c.in), c.out) << c.what;
}

TEST(Utf8ToWideText, SequenceCutShortGivesOneReplacementAndReadsNothingPast)
{
    // The view ends inside the sequence; the bytes behind it would complete it.
    const std::string buffer = "ab" + bytes({0xF0, 0x9F, 0x98, 0x80});
    for (std::size_t cut = 3; cut < buffer.size(); ++cut)
        EXPECT_EQ(Utf8ToWideText(std::string_view(buffer).substr(0, cut)), u"ab\uFFFD") << cut;
    EXPECT_EQ(Utf8ToWideText(bytes({0xC5})), u"\uFFFD");
    EXPECT_EQ(Utf8ToWideText("0123456789" + bytes({0xE2, 0x82})), u"0123456789\uFFFD");
    EXPECT_EQ(Utf8ToAnsi(bytes({0xC5})), "?");
    // The reading road, with the cut at every place against its word-sized steps.
    for (int pad = 0; pad <= 17; ++pad) {
        const std::string text = std::string(pad, 'x') + bytes({0xC5, 0x81, 0xE2, 0x82, 0xAC});
        const std::string_view view(text);
        EXPECT_EQ(Utf8ToAnsi(view.substr(0, pad + 1)), std::string(pad, 'x') + "?") << pad;
        EXPECT_EQ(Utf8ToAnsi(view.substr(0, pad + 3)), std::string(pad, 'x') + "\xA3?") << pad;
        EXPECT_EQ(Utf8ToAnsi(view.substr(0, pad + 4)), std::string(pad, 'x') + "\xA3?") << pad;
        EXPECT_EQ(AnsiToUtf8(std::string_view(text).substr(0, pad)), std::string(pad, 'x'));
    }
}

TEST(Utf8ToWideText, AsciiBeforeASequenceNeverChangesIt)
{
    // Every alignment of a sequence against the eight-byte ASCII runs.
    const std::string tails[] = {bytes({0xC5, 0x81}), bytes({0xC3, 0x41}), bytes({0xF0, 0x9F, 0x98, 0x80}),
                                 bytes({0xE2, 0x82}), bytes({0x80, 0x41, 0xC4, 0x85})};
    for (const auto& tail : tails) {
        const std::u16string alone = Utf8ToWideText(tail);
        for (int pad = 0; pad <= 17; ++pad) {
            const std::string ascii(pad, 'x');
            EXPECT_EQ(Utf8ToWideText(ascii + tail), std::u16string(pad, u'x') + alone) << pad << hex(tail);
            EXPECT_EQ(Utf8ToWideText(ascii + tail + ascii),
                      std::u16string(pad, u'x') + Utf8ToWideText(tail + ascii));
        }
    }
}

TEST(Utf8Codec, LongLinesAreEncodedWholeAndDecodeBack)
{
    std::u16string mixed;
    for (int i = 0; i < 200000; ++i)
        mixed.push_back(static_cast<char16_t>(u"aąŁ€z"[i % 5]));
    const std::string mixedBytes = WideTextToUtf8(mixed);
    EXPECT_EQ(Utf8ToWideText(mixedBytes), mixed);

    std::u16string wide;
    for (int i = 0; i < 100000; ++i)
        wide.push_back(static_cast<char16_t>(0x800 + i % 0xD000));
    const std::string wideBytes = WideTextToUtf8(wide);
    ASSERT_EQ(wideBytes.size(), 300000u);
    EXPECT_EQ(Utf8ToWideText(wideBytes), wide);
}

TEST(Utf8Roads, PolishTextBothWays)
{
    const std::string utf8 = bytes({0xC5, 0x81, 0xC3, 0xB3, 0x64, 0xC5, 0xBA});
    const std::string ansi = bytes({0xA3, 0xF3, 0x64, 0x9F});
    std::size_t replaced = 0;
    EXPECT_EQ(hex(Utf8ToAnsi(utf8, &replaced)), hex(ansi));
    EXPECT_EQ(replaced, 0u);
    EXPECT_EQ(hex(AnsiToUtf8(ansi)), hex(utf8));
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST(Utf8Roads, ReadingCountsWhatCp1250Lacks)
{
    struct Case {
        std::string in;
        std::string out;
        std::size_t replaced;
    } cases[] = {
        {"\xEF\xBB\xBF<html>", "<html>", 1},   // a byte-order mark is dropped, counted
        {"\xC3\xB1", "n", 1},                  // ñ: its base letter
        {"\xD0\xB6", "?", 1},                  // ж: no fit
        {"\xF0\x9F\x98\x80", "?", 1},          // one character above U+FFFF
        {"\xED\xA0\xBD\xED\xB8\x80", "??", 2}, // two encoded surrogates: ill-formed
        {"\xF4\x90\x80\x80", "?", 1},          // above U+10FFFF
        {"\xC1\x81", "?", 1},                  // overlong A
        {"x\xE2\x82</p>", "x?</p>", 1},        // cut short: the markup stays
        {"\xEF\xBF\xBD", "?", 1},              // U+FFFD itself
    };
    for (const auto& c : cases) {
        std::size_t replaced = 0;
        EXPECT_EQ(hex(Utf8ToAnsi(c.in, &replaced)), hex(c.out)) << hex(c.in);
        EXPECT_EQ(replaced, c.replaced) << hex(c.in);
    }
}

// The roads are built in one pass; they must give exactly what the codec
// followed by the system's conversion gives, on any bytes whatever.
TEST(Utf8Roads, SameAsCodecThenCodePageOnArbitraryBytes)
{
    const int alphabet[] = {0x41, 0x20, 0x7F, 0x00, 0x80, 0xBF, 0xA5, 0xC0, 0xC3, 0xC4, 0xC5, 0xDF, 0xE2,
                            0xED, 0xEF, 0xBB, 0xA0, 0xB8, 0xF0, 0xF4, 0xF8, 0xFC, 0xFE, 0xFF, 0x9F, 0x85};
    // Mostly Polish two-byte sequences, so that long stretches take the
    // block-at-a-time ways, with now and then a byte that makes them refuse.
    const std::string polish[] = {"\xC4\x85", "\xC5\x82", "\xC3\xB3", "\xC5\xBC", "\xC2\xA7", "\xC5\x9A"};
    std::mt19937 rng(1250);
    std::uniform_int_distribution<int> pick(0, std::size(alphabet) - 1), pickPolish(0, std::size(polish) - 1),
        length(0, 40), longLength(0, 300), coin(0, 3), rare(0, 150);
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        if (round % 2) {
            const int n = length(rng);
            for (int i = 0; i < n; ++i)
                s.push_back(static_cast<char>(coin(rng) ? alphabet[pick(rng)] : 'a' + i % 26));
        } else {
            const int n = longLength(rng);
            while (static_cast<int>(s.size()) < n) {
                if (!rare(rng))
                    s.push_back(static_cast<char>(alphabet[pick(rng)]));
                else if (coin(rng))
                    s.push_back(static_cast<char>('a' + s.size() % 26));
                else
                    s += polish[pickPolish(rng)];
            }
        }
        std::size_t expectedLost = 0, lost = 0;
        const std::u16string wide = Utf8ToWideText(s);
        const std::string expected = win::WideToAnsi(wide, &expectedLost);
        expectedLost += static_cast<std::size_t>(std::count(wide.begin(), wide.end(), u'\uFEFF'));
        ASSERT_EQ(hex(Utf8ToAnsi(s, &lost)), hex(expected)) << hex(s);
        ASSERT_EQ(lost, expectedLost) << hex(s);
        ASSERT_EQ(hex(AnsiToUtf8(s)), hex(WideTextToUtf8(win::AnsiToWide(s)))) << hex(s);
    }
}

TEST(Utf8Roads, WritingEveryCp1250ByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_EQ(utf8, WideTextToUtf8(win::AnsiToWide(all)));
    std::size_t replaced = 0;
    EXPECT_EQ(hex(Utf8ToAnsi(utf8, &replaced)), hex(all));
    EXPECT_EQ(replaced, 0u);
}
