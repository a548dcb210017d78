/*
 * Checks the editor's UTF-8 handling from three sides: the codec between UTF-16 units and UTF-8,
 * the reading road Utf8ToDocText that turns file bytes into document text, and the single-byte
 * roads built from a 256-entry character table. The codec cases pin exact outputs for well-formed,
 * ill-formed and cut-short input. On ill-formed input the codec gives one U+FFFD per part, while
 * the road gives one "?" per byte and counts them. The random test holds the road against a
 * reference loop built on IsWellFormedUtf8.
 */
#include "Hex.h"
#include "editor/text/Unicode.h"

#include "platform/win/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace
{

// Each int is narrowed to char, so bytes above 0x7F can be written as numbers; {0xC5, 0x81} gives
// a two-byte string.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// Spells UTF-16 unit by unit, so that unpaired surrogates, which a u"" literal cannot hold, can
// appear in cases.
std::u16string units(std::initializer_list<int> list)
{
    std::u16string s;
    for (int u : list)
        s.push_back(static_cast<char16_t>(u));
    return s;
}

// The UTF-8 reading road over a copy of the bytes; `broken` gets its count.
std::string readUtf8(std::string_view in, std::size_t* broken = nullptr)
{
    // The road writes its result over this copy, and r.length says how much of the buffer is text
    // afterwards.
    std::string text(in);
    const DocTextRead r = Utf8ToDocText(text.data(), text.size());
    text.resize(r.length);
    if (broken) *broken = r.replaced;
    return text;
}

} // namespace

// Surrogates are not paired: D83D DE00 comes out as two three-byte forms, ED A0 BD and ED B8 80,
// not one four-byte character.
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

// The last cases sit on the edges of the surrogate range, and F4 8F BF BF is U+10FFFF, which gives
// DBFF DFFF. A leading EF BB BF stays as FEFF here, unlike on the road.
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
        // `what` labels the case in the failure message.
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
    // cut runs from 3 to 5, so the view ends after one, two or three bytes of the four-byte
    // sequence. Each cut gives one U+FFFD, and the bytes beyond the view must not be used to
    // complete it.
    for (std::size_t cut = 3; cut < buffer.size(); ++cut)
        EXPECT_EQ(Utf8ToWideText(std::string_view(buffer).substr(0, cut)), u"ab\uFFFD") << cut;
    EXPECT_EQ(Utf8ToWideText(bytes({0xC5})), u"\uFFFD");
    EXPECT_EQ(Utf8ToWideText("0123456789" + bytes({0xE2, 0x82})), u"0123456789\uFFFD");
    // The road gives "?" for the lone lead byte, not U+FFFD.
    EXPECT_EQ(readUtf8(bytes({0xC5})), "?");
    // The reading road, with the cut at every place against its word-sized
    // and block-sized steps: one "?" for each byte of the cut sequence.
    for (int pad = 0; pad <= 70; ++pad) {
        const std::string text = std::string(pad, 'x') + bytes({0xC5, 0x81, 0xE2, 0x82, 0xAC});
        const std::string_view view(text);
        EXPECT_EQ(readUtf8(view.substr(0, pad + 1)), std::string(pad, 'x') + "?") << pad;
        EXPECT_EQ(readUtf8(view.substr(0, pad + 3)), std::string(pad, 'x') + "\xC5\x81?") << pad;
        EXPECT_EQ(readUtf8(view.substr(0, pad + 4)), std::string(pad, 'x') + "\xC5\x81??") << pad;
        EXPECT_EQ(readUtf8(view), text) << pad;
    }
}

TEST(Utf8ToWideText, AsciiBeforeASequenceNeverChangesIt)
{
    // Every alignment of a sequence against the eight-byte ASCII runs.
    const std::string tails[] = {bytes({0xC5, 0x81}), bytes({0xC3, 0x41}), bytes({0xF0, 0x9F, 0x98, 0x80}),
                                 bytes({0xE2, 0x82}), bytes({0x80, 0x41, 0xC4, 0x85})};
    for (const auto& tail : tails) {
        const std::u16string alone = Utf8ToWideText(tail);
        // Pads from 0 to 17 cover more than two eight-byte runs, both with ASCII after the tail
        // and without it.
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
    // Each group of five units takes 1+2+2+3+1 = 9 bytes, so 200000 units make 360000 bytes.
    for (int i = 0; i < 200000; ++i)
        mixed.push_back(static_cast<char16_t>(u"aąŁ€z"[i % 5]));
    const std::string mixedBytes = WideTextToUtf8(mixed);
    EXPECT_EQ(Utf8ToWideText(mixedBytes), mixed);

    std::u16string wide;
    // 0x800 + i % 0xD000 stays between 0x800 and 0xD7FF, so every unit is a three-byte form and
    // none is a surrogate. That makes the 300000 bytes asserted below.
    for (int i = 0; i < 100000; ++i)
        wide.push_back(static_cast<char16_t>(0x800 + i % 0xD000));
    const std::string wideBytes = WideTextToUtf8(wide);
    ASSERT_EQ(wideBytes.size(), 300000u);
    EXPECT_EQ(Utf8ToWideText(wideBytes), wide);
}

TEST(Utf8Roads, ReadingKeepsEveryWellFormedCharacter)
{
    struct Case {
        std::string in;
        std::string out;
        // broken is the number of bytes replaced by "?".
        std::size_t broken;
    } cases[] = {
        {"\xEF\xBB\xBF<html>\xEF\xBB\xBF", "<html>\xEF\xBB\xBF", 0}, // only a leading mark goes
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\xB1\xD0\xB6", "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\xB1\xD0\xB6", 0},
        {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBD", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBD", 0},
        {"a\r\nb\rc\n", "a\nb\nc\n", 0},           // breaks become LF
        {"\xED\xA0\xBD\xED\xB8\x80", "??????", 6}, // two encoded surrogates: ill-formed
        {"\xF4\x90\x80\x80", "????", 4},           // above U+10FFFF
        {"\xC1\x81", "??", 2},                     // overlong A
        {"x\xE2\x82</p>",
         "x??"
         "</p>",
         2},                                            // cut short: the markup stays
        {"\xC3\r\n\x80", "?\n?", 2},                    // a break ends a sequence
        {"\xF8\x88\x80\x80\x80\xFF\xFE", "???????", 7}, // five-byte forms, FE, FF
    };
    for (const auto& c : cases) {
        std::size_t broken = 0;
        EXPECT_EQ(hex(readUtf8(c.in, &broken)), hex(c.out)) << hex(c.in);
        EXPECT_EQ(broken, c.broken) << hex(c.in);
    }
    // "ok\n" takes three bytes and D0 B6 two, so the lone C3 is at offset 5.
    std::string where = "ok\n\xD0\xB6\xC3";
    const DocTextRead r = Utf8ToDocText(where.data(), where.size());
    EXPECT_EQ(r.firstReplaced, 5u);
}

// The road is built for speed; it must give exactly what the codec finds
// well-formed, sequence by sequence, on any bytes whatever.
TEST(Utf8Roads, SameAsTheCodecOnArbitraryBytes)
{
    const int alphabet[] = {0x41, 0x20, 0x7F, 0x00, 0x80, 0xBF, 0xA5, 0xC0, 0xC3, 0xC4, 0xC5, 0xDF, 0xE2,
                            0xED, 0xEF, 0xBB, 0xA0, 0xB8, 0xF0, 0xF4, 0xF8, 0xFC, 0xFE, 0xFF, 0x9F, 0x85};
    // Mostly Polish two-byte sequences, so that long stretches take the
    // block-at-a-time ways, with now and then a byte that makes them refuse.
    const std::string polish[] = {"\xC4\x85", "\xC5\x82", "\xC3\xB3", "\xC5\xBC", "\xC2\xA7", "\xC5\x9A"};
    // A fixed seed makes any failing round repeat on each run.
    std::mt19937 rng(1250);
    std::uniform_int_distribution<int> pick(0, std::size(alphabet) - 1), pickPolish(0, std::size(polish) - 1),
        length(0, 40), longLength(0, 300), coin(0, 3), rare(0, 150);
    // Gives the sequence length a lead byte asks for, e.g. 0xE2 gives 3. Continuation bytes and
    // bytes from 0xF8 up give 0 and so always become "?".
    auto leadLength = [](unsigned char b) -> std::size_t {
        return b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        // Odd rounds make up to 40 bytes, about three in four taken from alphabet and the rest
        // letters. Even rounds make up to about 300 bytes: about one in 151 from alphabet,
        // otherwise three in four letters and the rest the two-byte sequences.
        if (round % 2) {
            const int n = length(rng);
            for (int i = 0; i < n; ++i)
                s.push_back(static_cast<char>(coin(rng) ? alphabet[pick(rng)] : 'a' + i % 26));
        } else {
            // The loop can overshoot n by one byte when a two-byte sequence is appended last.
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
        std::string expected;
        std::size_t expectedBroken = 0;
        // A leading EF BB BF is skipped, as the road drops it. No generated byte is CR or LF, so
        // the reference needs no break handling.
        const std::size_t from = s.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        for (std::size_t p = from; p < s.size();) {
            const std::size_t n = leadLength(static_cast<unsigned char>(s[p]));
            // A whole well-formed sequence is copied. Otherwise one byte becomes "?" and reading
            // goes on at the next byte, so a cut three-byte sequence yields one "?" per byte.
            if (n && p + n <= s.size() && IsWellFormedUtf8(std::string_view(s).substr(p, n))) {
                expected += s.substr(p, n);
                p += n;
            } else {
                expected += '?';
                ++expectedBroken;
                ++p;
            }
        }
        std::size_t broken = 0;
        // ASSERT stops at the first failing round and prints its input in hex.
        ASSERT_EQ(hex(readUtf8(s, &broken)), hex(expected)) << hex(s);
        ASSERT_EQ(broken, expectedBroken) << hex(s);
    }
}

TEST(Utf8Roads, SingleByteRoadsGiveEachByteItsCharacter)
{
    std::array<char16_t, 256> characters{};
    std::string all;
    std::u16string wide;
    for (int b = 0; b < 256; ++b) {
        // ASCII bytes map to themselves and others to 0x100 + b*7, e.g. 0x80 maps to 0x480. All
        // values differ, and the largest, 0x8F9, stays below the surrogates.
        characters[b] = b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(0x100 + b * 7);
        all.push_back(static_cast<char>(b));
        // The input holds CR (0x0D) followed by 0x0E, a lone CR, so both CR and LF are expected as
        // LF.
        wide.push_back(b == '\n' || b == '\r' ? u'\n' : characters[b]); // a CR alone is a break
    }
    const ByteUtf8Forms forms = MakeByteUtf8Forms(characters);
    // The size is asked first, and the conversion must end exactly at that size.
    std::string text(SingleByteDocTextSize(all.data(), all.size(), forms), '\0');
    bool cr = false;
    const char* end = SingleByteToDocText(all.data(), all.size(), forms, text.data(), &cr);
    EXPECT_EQ(end, text.data() + text.size());
    // cr reports that a CR was seen in the input.
    EXPECT_TRUE(cr);
    EXPECT_EQ(hex(text), hex(WideTextToUtf8(wide)));
}
