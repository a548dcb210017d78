#include "editor/text/Charset.h"

#include <gtest/gtest.h>

#include <QString>

using namespace charset;

namespace {

std::string allBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace

TEST(CharsetNames, OrderAndExactComparison)
{
    EXPECT_EQ(Name(ckUtf8), "UTF-8");
    EXPECT_EQ(Name(ckIso88592), "ISO-8859-2");
    EXPECT_EQ(Name(ckCp1250), "CP-1250");
    EXPECT_EQ(Name(ckUnknown), "Nieznany");
    for (int k = ckUtf8; k <= ckUnknown; ++k)
        EXPECT_EQ(KindFromName(Name(static_cast<TCharsetKind>(k))), static_cast<TCharsetKind>(k));
    for (const char* other : {"", "utf-8", "UTF8", "cp-1250", "NIEZNANY", " UTF-8"})
        EXPECT_EQ(KindFromName(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(CharsetDetection, FirstLineMentioningCharset)
{
    const std::vector<std::string> lines = {
        "<html>", "<head>", "<title>x</title>", "", "<!-- no -->",
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
        "<meta charset=utf-8>"};
    const auto found = FindCharsetLine(lines);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 5);
    EXPECT_EQ(found->lowered, "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1250\">");
    EXPECT_EQ(DeclaredCharset(found->lowered), ckCp1250);

    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{"CharSet=UTF-8", "charset=iso-8859-2"})->index, 0);
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{"<html>", "no char set here", "chars"}), std::nullopt);
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{}), std::nullopt);
}

TEST(CharsetDetection, CommentBeforeTheDeclarationHidesIt)
{
    const std::vector<std::string> lines = {"<!-- the charset is declared below -->", "<meta content=\"charset=utf-8\">"};
    const auto found = FindCharsetLine(lines);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 0);
    EXPECT_EQ(DeclaredCharset(found->lowered), std::nullopt);
}

TEST(CharsetDetection, LowerCasingIsAsciiOnly)
{
    // Ł (A3) and Ą (A5) in CP-1250 stay upper case; every other byte but A..Z stays too.
    const auto found = FindCharsetLine(std::vector<std::string>{"\xA3\xA5 CHARSET=ISO-8859-2 \xC9"});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lowered, "\xA3\xA5 charset=iso-8859-2 \xC9");
    const std::string all = allBytes();
    const std::string lowered = AsciiLower(all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned char>(lowered[b]), b >= 'A' && b <= 'Z' ? b + 32 : b) << b;
    // A byte that folds to a letter only outside ASCII does not make "charset".
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{"\xE3harset=utf-8"}), std::nullopt);
}

TEST(CharsetDetection, GetterStopsAtTheFirstHit)
{
    std::vector<int> asked;
    const auto found = FindCharsetLine(1000, [&](int i) {
        asked.push_back(i);
        return i == 2 ? std::string("charset=koi8-r") : std::string("x");
    });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 2);
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
}

TEST(CharsetDetection, Patterns)
{
    struct Case {
        const char* line;
        std::optional<TCharsetKind> kind;
    } cases[] = {
        {"content=\"text/html; charset=windows-1250\"", ckCp1250},
        {"charset=windows-1251", ckCp1250},
        {"charset=windows-1252", ckCp1250},
        {"charset=win", ckCp1250},
        {"charset=iso-8859-2", ckIso88592},
        {"xcharset=iso-8859-2y", ckIso88592},
        {"charset=utf-8", ckUtf8},
        {"charset=utf-8 charset=windows-1250", ckUtf8},
        {"charset=windows-1250 charset=iso-8859-2", ckIso88592},
        {"charset=iso-8859-2 charset=utf-8 charset=win", ckUtf8},
        {"charset=iso-8859-1", std::nullopt},
        {"charset=koi8-r", std::nullopt},
        {"charset=\"utf-8\"", std::nullopt},
        {"charset='utf-8'", std::nullopt},
        {"charset = utf-8", std::nullopt},
        {"@charset \"utf-8\";", std::nullopt},
        {"<meta charset=\"iso-8859-2\">", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DeclaredCharset(c.line), c.kind) << c.line;
    // Capitals in the document match once the line is lowered.
    EXPECT_EQ(DeclaredCharset(FindCharsetLine(std::vector<std::string>{"CHARSET=ISO-8859-2"})->lowered), ckIso88592);
}

TEST(LetterMaps, EveryByteAlone)
{
    const int iso[] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
    const int cp[] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};
    for (int b = 0; b < 256; ++b) {
        int toCp = b, toIso = b;
        for (int i = 0; i < 6; ++i) {
            if (b == iso[i]) toCp = cp[i];
            if (b == cp[i]) toIso = iso[i];
        }
        const std::string line(1, static_cast<char>(b));
        EXPECT_EQ(static_cast<unsigned char>(IsoToCp1250(line)[0]), toCp) << b;
        EXPECT_EQ(IsoToCp1250Replace(line), IsoToCp1250(line)) << b;
        EXPECT_EQ(static_cast<unsigned char>(Cp1250ToIso(line)[0]), toIso) << b;
    }
}

TEST(LetterMaps, WholeLinesAtEveryAlignment)
{
    const std::string all = allBytes();
    std::string expected;
    for (unsigned char c : all) expected += IsoToCp1250(std::string(1, static_cast<char>(c)));
    EXPECT_EQ(IsoToCp1250(all), expected);
    EXPECT_EQ(IsoToCp1250Replace(all), expected);
    EXPECT_EQ(Cp1250ToIso(IsoToCp1250("\xA1\xA6\xAC\xB1\xB6\xBC")), "\xA1\xA6\xAC\xB1\xB6\xBC");
    EXPECT_EQ(IsoToCp1250("\xA1\xA6\xAC\xB1\xB6\xBC"), "\xA5\x8C\x8F\xB9\x9C\x9F");
    for (int pad = 0; pad < 17; ++pad) {
        const std::string ascii(pad, 'q');
        EXPECT_EQ(IsoToCp1250(ascii + "\xB1" + ascii), ascii + "\xB9" + ascii);
        EXPECT_EQ(Cp1250ToIso(ascii + "\x9C" + ascii), ascii + "\xB6" + ascii);
    }
    EXPECT_EQ(IsoToCp1250(""), "");
    // The ISO-8859-2 letters Ľ (A5) and š (B9) pass loading unchanged and are
    // written in ISO-8859-2 as A1 and B1.
    EXPECT_EQ(IsoToCp1250("\xA5\xB9"), "\xA5\xB9");
    EXPECT_EQ(Cp1250ToIso("\xA5\xB9"), "\xA1\xB1");
}
