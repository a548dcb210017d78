#include "Hex.h"
#include "editor/text/DocumentCodec.h"

#include <gtest/gtest.h>

#include <QString>

using namespace codec;

TEST(EncodeDocument, RowsOfTheWritingTable)
{
    struct Case {
        std::vector<std::string> lines;
        TCharsetKind kind;
        const char* bytes;
    } cases[] = {
        {{"\xB9"}, ckUtf8, "C4 85 0D 0A"},
        {{"\xB9"}, ckIso88592, "B1 0D 0A"},
        {{"\xB9"}, ckCp1250, "B9 0D 0A"},
        {{"\xB1"}, ckCp1250, "B9 0D 0A"}, // the plus-minus sign becomes ą
        {{"\xB1\xB9"}, ckUnknown, "B1 B9 0D 0A"},
        {{"\xA3\xF3\x64\x9F"}, ckUtf8, "C5 81 C3 B3 64 C5 BA 0D 0A"},
        {{}, ckUtf8, ""},
        {{}, ckUnknown, ""},
        {{""}, ckIso88592, "0D 0A"},
        {{"a", "", "b"}, ckCp1250, "61 0D 0A 0D 0A 62 0D 0A"},
        {{"\x80\x81"}, ckUtf8, "E2 82 AC C2 81 0D 0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hex(EncodeDocument(c.lines, c.kind)), c.bytes) << c.kind;
        std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
        EXPECT_EQ(hex(EncodeDocument(views, c.kind)), c.bytes) << c.kind;
    }
}

TEST(EncodeDocument, IsoRowCountsWhatItReplacesAndWhere)
{
    const std::vector<std::string> lines = {"ok", "\x84x\x94", "\x85", std::string(100000, 'a') + "\x96"};
    EncodeStats stats;
    EXPECT_EQ(hex(EncodeDocument(lines, ckIso88592, &stats).substr(0, 17)),
              "6F 6B 0D 0A 22 78 22 0D 0A 2E 2E 2E 0D 0A 61 61 61");
    EXPECT_EQ(stats.replaced, 4u);
    EXPECT_EQ(stats.firstReplacedLine, 1);
    // Written in chunks, a line longer than a chunk included: the same bytes, the same count.
    std::string written;
    EncodeStats chunked;
    WriteDocument(
        lines, ckIso88592, [&](std::string_view chunk) { written += chunk; }, &chunked);
    EXPECT_EQ(written, EncodeDocument(lines, ckIso88592));
    EXPECT_EQ(chunked.replaced, 4u);
    EXPECT_EQ(chunked.firstReplacedLine, 1);
    // The other rows keep everything.
    EncodeStats none;
    EncodeDocument(lines, ckUtf8, &none);
    EXPECT_EQ(none.replaced, 0u);
    EXPECT_EQ(none.firstReplacedLine, -1);
}

TEST(DecodeLines, EachWorkingEncoding)
{
    struct Case {
        std::vector<std::string> raw;
        int working;
        std::vector<std::string> lines;
    } cases[] = {
        {{"<meta charset=utf-8>", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},
         0,
         {"<meta charset=utf-8>", "\xA3\xF3\x64\x9F"}},
        {{"\xB1\xB6\xBC"}, 1, {"\xB9\x9C\x9F"}},
        {{"\xA1", "\xC5\xBC"}, 2, {"\xA5", "\xC5\x9F"}}, // ż read as CP-1250: its second byte is replaced
        {{"\xEF\xBB\xBF"
          "a"},
         1,
         {"\xEF\x9D\xBF"
          "a"}},                                 // ISO-8859-2 ť is BB
        {{"\xB9\xBE\xA9"}, 1, {"\x9A\x9E\x8A"}}, // š ž Š
        {{"\xB9\xBE\xA9"}, 2, {"\xB9\xBE\xA9"}}, // the CP-1250 road: only the six
        {{"\xEF\xBB\xBF"
          "a"},
         0,
         {"a"}},
        {{}, 0, {}},
        {{"", ""}, 2, {"", ""}},
    };
    for (const auto& c : cases) {
        const DecodedText text = DecodeLines(c.raw, c.working);
        EXPECT_EQ(text.lines, c.lines) << c.working;
        EXPECT_EQ(text.replaced, 0u);
        EXPECT_EQ(text.firstReplacedLine, -1);
    }
}

TEST(DecodeLines, Utf8RoadCountsReplacedCharactersAndTheirFirstLine)
{
    const std::vector<std::string> raw = {"\xEF\xBB\xBF<p>", "zwykły", "\xD0\xB6 i \xC3\xB1", "\xE2\x86\x92"};
    const DecodedText text = DecodeLines(raw, ckUtf8);
    EXPECT_EQ(text.lines, (std::vector<std::string>{"<p>", "zwyk\xB3y", "? i n", "?"}));
    EXPECT_EQ(text.replaced, 3u);
    EXPECT_EQ(text.firstReplacedLine, 2);
    // The other roads never replace anything.
    EXPECT_EQ(DecodeLines(raw, ckCp1250).replaced, 0u);
}

TEST(WorkingEncoding, FromNames)
{
    struct Case {
        const char* name;
        std::optional<int> decode, reopen;
    } cases[] = {
        {"UTF-8", 0, 0},
        {"ISO-8859-2", 1, 1},
        {"CP-1250", 2, 2},
        {"Nieznany", 2, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"utf-8", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeIndexFromName(QString::fromLatin1(c.name)), c.decode) << c.name;
        EXPECT_EQ(ReopenIndexFromName(QString::fromLatin1(c.name)), c.reopen) << c.name;
    }
    EXPECT_EQ(KindFromWorkingEncoding(-1), std::nullopt);
    EXPECT_EQ(KindFromWorkingEncoding(0), ckUtf8);
    EXPECT_EQ(KindFromWorkingEncoding(2), ckCp1250);
    EXPECT_EQ(KindFromWorkingEncoding(3), ckUnknown);
    EXPECT_EQ(KindFromWorkingEncoding(4), std::nullopt);
}

TEST(ReplacedCharactersWarning, PolishNumberAndLine)
{
    EXPECT_TRUE(ReplacedCharactersWarning(1, 0).contains(QStringLiteral("zastąpiono 1 znak,")));
    EXPECT_TRUE(ReplacedCharactersWarning(1, 0).contains(QStringLiteral("w wierszu 1.")));
    EXPECT_TRUE(ReplacedCharactersWarning(3, 41).contains(QStringLiteral("3 znaki,")));
    EXPECT_TRUE(ReplacedCharactersWarning(3, 41).contains(QStringLiteral("w wierszu 42.")));
    EXPECT_TRUE(ReplacedCharactersWarning(12, 0).contains(QStringLiteral("12 znaków,")));
    EXPECT_TRUE(ReplacedCharactersWarning(22, 0).contains(QStringLiteral("22 znaki,")));
    EXPECT_TRUE(ReplacedCharactersWarning(5, 0).contains(QStringLiteral("5 znaków,")));
}
