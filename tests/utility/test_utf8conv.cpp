#include "UTF8Conv.h"
#include "UtilityTestSupport.h"

#include "platform/mfc/Exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace
{

uint32_t codeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const mfc::COleException& e) {
        return static_cast<uint32_t>(e.m_sc);
    }
    return 0;
}

TEST(Utf8Conv, EmptyAndNull)
{
    EXPECT_TRUE(UTF8ToUTF16("").IsEmpty());
    EXPECT_TRUE(UTF16ToUTF8(u"").IsEmpty());
    EXPECT_EQ(codeOf([] { UTF8ToUTF16(nullptr); }), 0x80004003u);
    EXPECT_EQ(codeOf([] { UTF16ToUTF8(nullptr); }), 0x80004003u);
}

TEST(Utf8Conv, AcceptsWellFormedText)
{
    struct Case {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"41", u"A"},
        {"7F", u"\x7F"},
        {"C2 80", u"\x80"},
        {"DF BF", u"\x7FF"},
        {"E0 A0 80", u"\x800"},
        {"ED 9F BF", u"\xD7FF"},
        {"EE 80 80", u"\xE000"},
        {"EF BF BF", u"\xFFFF"},
        {"F0 90 80 80", u"\xD800\xDC00"},
        {"F4 8F BF BF", u"\xDBFF\xDFFF"},
        {"5A 61 C5 BC C3 B3 C5 82 C4 87 20 67 C4 99 C5 9B 6C C4 85 20 6A 61 C5 BA C5 84",
         u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144"},
    };
    for (const auto& c : cases) {
        const QByteArray b = hex(c.bytes);
        EXPECT_EQ(UTF8ToUTF16(b.constData()).toQString(), mfc::CString::fromUnits(c.text, -1)) << c.bytes;
        EXPECT_EQ(QByteArray(UTF16ToUTF8(c.text).GetString()), b) << c.bytes;
    }
}

TEST(Utf8Conv, RejectsEveryIllFormedSequence)
{
    for (const char* bytes : {"80", "BF", "C0 80", "C1 BF", "C2", "C2 41", "E0 80 80", "E0 9F BF", "ED A0 80",
                              "ED BF BF", "E1 80", "F0 80 80 80", "F0 8F BF BF", "F4 90 80 80", "F5 80 80 80",
                              "FF", "FE", "E9", "41 42 43 44 45 46 47 E9 48"}) {
        const QByteArray b = hex(bytes);
        EXPECT_EQ(codeOf([&] { UTF8ToUTF16(b.constData()); }), 0x80070459u) << bytes;
    }
}

TEST(Utf8Conv, UnpairedSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(QByteArray(UTF16ToUTF8(u"\xD83D").GetString()), hex("EF BF BD"));
    EXPECT_EQ(QByteArray(UTF16ToUTF8(u"a\xDE00"
                                     u"b")
                             .GetString()),
              hex("61 EF BF BD 62"));
    EXPECT_EQ(QByteArray(UTF16ToUTF8(u"\xDE00\xD83D").GetString()), hex("EF BF BD EF BF BD"));
}

TEST(Utf8Conv, LongMixedTextRoundTrips)
{
    std::u16string text;
    for (int i = 0; i < 5000; ++i)
        text += i % 7 == 0 ? u"\u0142\U0001F600" : u"abcdefghij";
    const CStringA utf8 = UTF16ToUTF8(text.c_str());
    EXPECT_EQ(UTF8ToUTF16(utf8.GetString()).toQString(), QString::fromStdU16String(text));
}

} // namespace

namespace
{

// The decoder takes long runs of ASCII and two-byte letters in blocks: a fault
// at any offset, also across a block's edge, must still be found.
TEST(Utf8Conv, FindsFaultsAtEveryOffsetOfLongText)
{
    const QByteArray polish = hex("C5 BC C3 B3 C5 82 77 20 61 C4 85 C4 99 C5 9B 62 63"); // żółw ąęśbc
    QByteArray text;
    while (text.size() < 80)
        text += polish;
    const QString good = UTF8ToUTF16(text.constData()).toQString();
    EXPECT_EQ(QByteArray(UTF16ToUTF8(reinterpret_cast<const char16_t*>(good.utf16())).GetString()), text);
    for (int i = 0; i < 64; ++i) {
        for (const char* bad : {"FF", "C0", "E9", "F5"}) { // wrong wherever they stand here
            QByteArray b = text;
            b[i] = hex(bad)[0];
            EXPECT_EQ(codeOf([&] { UTF8ToUTF16(b.constData()); }), 0x80070459u)
                << "offset " << i << " byte " << bad;
        }
    }
    // A lead byte closing a 16-byte block, its continuation opening the next.
    for (int pad = 0; pad < 20; ++pad) {
        const QByteArray b = QByteArray(pad, 'a') + text;
        EXPECT_EQ(UTF8ToUTF16(b.constData()).GetLength(), pad + good.size()) << pad;
    }
}

} // namespace

namespace
{

// Every character of the first plane outside the surrogates, in runs that the
// block-wise paths take and in runs that fall back to single characters,
// agrees with Qt's own codec both ways.
TEST(Utf8Conv, AgreesWithQtOverThePlane)
{
    QString text;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        text += QChar(static_cast<char16_t>(c));
        if (c % 13 == 0) text += QStringLiteral("abcdefgh"); // ASCII stretches of several lengths
        if (c % 29 == 0) text += QString::fromUcs4(U"\U0001F600");
    }
    const QByteArray expected = text.toUtf8();
    const CStringA utf8 = UTF16ToUTF8(reinterpret_cast<const char16_t*>(text.utf16()));
    ASSERT_EQ(QByteArray(utf8.GetString(), utf8.GetLength()), expected);
    EXPECT_EQ(UTF8ToUTF16(expected.constData()).toQString(), text);
    // Two-byte text that sometimes ends a 16-byte block with a lead byte.
    QString latin;
    for (int i = 0; i < 4000; ++i)
        latin += QChar(static_cast<char16_t>(i % 7 == 0 ? 0x41 + i % 26 : 0x80 + (i * 37) % 0x780));
    const QByteArray latinUtf8 = latin.toUtf8();
    EXPECT_EQ(QByteArray(UTF16ToUTF8(reinterpret_cast<const char16_t*>(latin.utf16())).GetString()),
              latinUtf8);
    EXPECT_EQ(UTF8ToUTF16(latinUtf8.constData()).toQString(), latin);
}

} // namespace

namespace
{

// A plain strict decoder, one code point at a time: the reference for the
// block-wise one. Empty optional: ill-formed.
std::optional<std::u16string> referenceDecode(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80                 ? 1
                : b >= 0xC2 && b <= 0xDF ? 2
                : b >= 0xE0 && b <= 0xEF ? 3
                : b >= 0xF0 && b <= 0xF4 ? 4
                                         : 0;
        if (n == 0 || i + n > s.size()) return std::nullopt;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const auto x = static_cast<unsigned char>(s[i + k]);
            if ((x & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (x & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

// Random text made mostly of the pieces the fast paths take (ASCII runs and
// two-byte letters), with longer characters, edge code points and, in some
// strings, one or a few damaged bytes; lengths from a few bytes to past the
// reader's 2047-byte piece.
TEST(Utf8Conv, AgreesWithAPlainDecoderOnRandomText)
{
    std::mt19937 rng(20240611);
    const char* pieces[] = {"a",
                            "Zb ",
                            "\xC5\xBC",
                            "\xC3\xB3",
                            "\xC4\x85",
                            "\xC2\x80",
                            "\xDF\xBF",
                            "\xE2\x82\xAC",
                            "\xE0\xA0\x80",
                            "\xED\x9F\xBF",
                            "\xEF\xBF\xBF",
                            "\xF0\x9F\x98\x80",
                            "\xF4\x8F\xBF\xBF",
                            "0123456789abcdef",
                            "\x7F"};
    const char* faults[] = {"\x80", "\xBF",         "\xC0",     "\xC1",     "\xE9",    "\xF5",
                            "\xFF", "\xED\xA0\x80", "\xE0\x80", "\xF0\x8F", "\xF4\x90"};
    const int sizes[] = {1, 7, 15, 16, 17, 31, 33, 120, 200, 2046, 2047, 2048, 2100, 5000};
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        const int want = sizes[rng() % std::size(sizes)] + static_cast<int>(rng() % 3);
        std::string s;
        while (static_cast<int>(s.size()) < want) {
            const unsigned r = rng() % 100;
            s += r < 55   ? pieces[r % 3 == 0 ? 13 : 0]
                 : r < 85 ? pieces[2 + r % 3]
                          : pieces[rng() % std::size(pieces)];
        }
        if (round % 3 == 0) { // damage it: a wrong byte, or a cut character
            for (int k = 1 + static_cast<int>(rng() % 2); k > 0; --k) {
                const std::size_t at = rng() % s.size();
                if (rng() % 2)
                    s.insert(at, faults[rng() % std::size(faults)]);
                else
                    s[at] = static_cast<char>(0x80 | (rng() & 0x7F));
            }
        }
        const auto expected = referenceDecode(s);
        try {
            const CString got = UTF8ToUTF16(s.c_str());
            ASSERT_TRUE(expected.has_value()) << "accepted ill-formed text, round " << round;
            ASSERT_EQ(got.toQString(), QString::fromStdU16String(*expected)) << "round " << round;
        } catch (const mfc::COleException& e) {
            ASSERT_FALSE(expected.has_value()) << "rejected well-formed text, round " << round;
            ASSERT_EQ(static_cast<uint32_t>(e.m_sc), 0x80070459u);
            ++failed;
        }
    }
    EXPECT_GT(failed, 100); // the damaged strings did reach the failing road
}

// The reused-buffer form against the one-string form: every length around the
// vector widths, at both 2-byte alignments inside a larger block, with the
// buffer carried over from longer and shorter strings before.
TEST(Utf8Conv, ReusedBufferFormMatchesTheStringForm)
{
    const char16_t units[] = {u'a', u'\u0105', u'\u20AC', 0xD83D, 0xDE00, 0xDE00, u' ', u'\n', u'\r', 0xD800};
    std::mt19937 rng(7);
    std::vector<char> buffer;
    std::vector<char16_t> block(4200);
    const int lengths[] = {0, 1, 2, 7, 8, 9, 15, 16, 17, 23, 31, 32, 33, 2047, 2048, 4100, 3, 1};
    for (int offset = 0; offset < 9; ++offset) {
        for (const int n : lengths) {
            for (int i = 0; i < n; ++i)
                block[offset + i] = units[rng() % std::size(units)];
            block[offset + n] = u'\0';
            block[offset + n + 1] = u'x'; // past the end: must not be read as text
            const char16_t* text = block.data() + offset;
            const CStringA expected = UTF16ToUTF8(text);
            const std::size_t got = UTF16ToUTF8(text, buffer);
            ASSERT_EQ(std::string(buffer.data(), got), std::string(expected.GetString()))
                << offset << " " << n;
        }
    }
    EXPECT_EQ(codeOf([&] { UTF16ToUTF8(nullptr, buffer); }), 0x80004003u);
}

// The size count takes long runs without surrogates in large batches: text of
// hundreds of thousands of units, ASCII, two- and three-byte units mixed (with
// a surrogate pair now and then, or not at all), against Qt's encoder.
TEST(Utf8Conv, CountsLongTextWithoutSurrogatesExactly)
{
    std::mt19937 rng(3);
    const char16_t units[] = {u'a',      u'Z',      u'\u0142', u'\u00F3', u'\u07FF',
                              u'\u0800', u'\uFFFF', u'\uE000', u'\x7F',   u'\x80'};
    for (const bool pairs : {false, true}) {
        std::u16string text;
        for (int i = 0; i < 700000; ++i) {
            if (pairs && i % 100003 == 5)
                text += u"\U0001F600";
            else // mostly ASCII, as in Latin text
                text += units[rng() % 4 == 0 ? rng() % std::size(units) : 0];
        }
        const QByteArray expected = QString::fromStdU16String(text).toUtf8();
        const CStringA utf8 = UTF16ToUTF8(text.c_str());
        ASSERT_EQ(utf8.GetLength(), expected.size());
        EXPECT_TRUE(QByteArray(utf8.GetString()) == expected);
    }
}

} // namespace
