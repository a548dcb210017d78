#include "Hex.h"
#include "editor/text/DocumentCodec.h"
#include "platform/synedit/Cp1250Text.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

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

// The document's text as the editor control holds it, written straight from
// that text: the same bytes as the line road, however the chunks fall.
namespace
{

struct TextWrite {
    std::string bytes;
    EncodeStats stats;
    std::size_t largestChunk = 0;
};

TextWrite writeText(std::string_view text, bool hasLines, TCharsetKind kind, std::size_t chunk = kWriteChunk)
{
    TextWrite w;
    WriteDocumentText(
        text, hasLines, kind,
        [&](std::string_view c) {
            EXPECT_FALSE(c.empty());
            w.largestChunk = std::max(w.largestChunk, c.size());
            w.bytes += c;
        },
        &w.stats, chunk);
    return w;
}

// The line road's input for the same text: its lines in CP-1250.
std::vector<std::string> linesOf(std::string_view text, bool hasLines)
{
    std::vector<std::string> lines;
    if (!hasLines) return lines;
    for (std::size_t from = 0;;) {
        const std::size_t nl = text.find('\n', from);
        synedit::appendUtf8AsCp1250(text.substr(from, nl == std::string_view::npos ? nl : nl - from),
                                    lines.emplace_back());
        if (nl == std::string_view::npos) return lines;
        from = nl + 1;
    }
}

} // namespace

TEST(WriteDocumentText, DocumentsThroughEveryRow)
{
    // "Łódź ąśź Ą±" as the control holds it.
    const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC4\x85\xC5\x9B\xC5\xBA \xC4\x84\xC2\xB1";
    struct Case {
        std::string text;
        bool hasLines;
        TCharsetKind kind;
        const char* bytes;
    } cases[] = {
        {"", false, ckUtf8, ""}, // no lines, no bytes
        {"", false, ckUnknown, ""},
        {"", true, ckIso88592, "0D 0A"}, // one empty line
        {"", true, ckUtf8, "0D 0A"},
        {"a\nb", true, ckCp1250, "61 0D 0A 62 0D 0A"}, // the last line gains its break
        {"a\n\nb\n", true, ckUnknown, "61 0D 0A 0D 0A 62 0D 0A 0D 0A"},
        {polish, true, ckUtf8, "C5 81 C3 B3 64 C5 BA 20 C4 85 C5 9B C5 BA 20 C4 84 C2 B1 0D 0A"},
        {polish, true, ckIso88592, "A3 F3 64 BC 20 B1 B6 BC 20 A1 2B 2F 2D 0D 0A"}, // ISO-8859-2 lacks ±
        {polish, true, ckCp1250, "A3 F3 64 9F 20 B9 9C 9F 20 A5 B9 0D 0A"}, // the plus-minus sign becomes ą
        {polish, true, ckUnknown, "A3 F3 64 9F 20 B9 9C 9F 20 A5 B1 0D 0A"},
        // € and an undefined byte; a character CP-1250 lacks takes its fit on the way.
        {"\xE2\x82\xAC\xC2\x81 \xC3\xB1\xD0\xB6", true, ckUtf8, "E2 82 AC C2 81 20 6E 3F 0D 0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.text) + " kind " + std::to_string(c.kind));
        const TextWrite w = writeText(c.text, c.hasLines, c.kind);
        EXPECT_EQ(hex(w.bytes), c.bytes);
        EXPECT_EQ(w.bytes, EncodeDocument(linesOf(c.text, c.hasLines), c.kind));
    }
}

TEST(WriteDocumentText, IsoRowCountsWhatItReplacesAndWhere)
{
    // „x” on the second line, … on the third, – at the end of a long fourth.
    const std::string text =
        "ok\n\xE2\x80\x9Ex\xE2\x80\x9D\n\xE2\x80\xA6\n" + std::string(100000, 'a') + "\xE2\x80\x93";
    const TextWrite w = writeText(text, true, ckIso88592);
    EXPECT_EQ(hex(w.bytes.substr(0, 17)), "6F 6B 0D 0A 22 78 22 0D 0A 2E 2E 2E 0D 0A 61 61 61");
    EXPECT_EQ(w.stats.replaced, 4u);
    EXPECT_EQ(w.stats.firstReplacedLine, 1);
    EXPECT_EQ(w.bytes, EncodeDocument(linesOf(text, true), ckIso88592));
    // The other rows keep everything.
    EXPECT_EQ(writeText(text, true, ckUtf8).stats.replaced, 0u);
    EXPECT_EQ(writeText(text, true, ckUtf8).stats.firstReplacedLine, -1);
    EXPECT_EQ(writeText("\xC4\x85", true, ckIso88592).stats.firstReplacedLine, -1);
}

TEST(WriteDocumentText, ChunksEndAnywhereInsideCharactersAndLines)
{
    // Two- and three-byte characters and breaks at every offset of a chunk.
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += std::string(static_cast<std::size_t>(i % 7), 'x') + "\xC5\xBC\xE2\x80\x9E\n";
    for (TCharsetKind kind : {ckUtf8, ckIso88592, ckCp1250, ckUnknown}) {
        const std::string whole = EncodeDocument(linesOf(text, true), kind);
        for (std::size_t chunk = 320; chunk < 352; ++chunk) {
            const TextWrite w = writeText(text, true, kind, chunk);
            ASSERT_EQ(w.bytes, whole) << "kind " << kind << ", chunk " << chunk;
            EXPECT_LE(w.largestChunk, chunk);
        }
    }
}

TEST(WriteDocumentText, AgreesWithTheLineRoadOnAnyBytes)
{
    // Valid and malformed UTF-8 alike, a byte-order mark, a surrogate, a
    // character beyond U+FFFF, cut sequences at the end; every other round
    // only the characters of ordinary text, in long runs.
    const std::vector<std::string> pieces = {
        "<p>zwykły tekst</p>",
        "\xE2\x80\x9E",
        "\xC2\x81",
        "\xE2\x82\xAC",
        "a",
        "\n",
        "\r",
        "\xC4\x85",
        "\xC5\x81",
        "\xC2\xB1",
        "\xC3\xB1",
        "\xD0\xB6",
        "\x80",
        "\xC0\x80",
        "\xC2",
        "\xE2\x82",
        "\xEF\xBB\xBF",
        "\xED\xA0\x80",
        "\xF0\x9F\x98\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
    };
    const std::size_t ordinary = 10; // the pieces up to "\xC2\xB1"
    unsigned seed = 1250;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = round % 200;
        const std::size_t from = round % 2 ? pieces.size() : ordinary;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % from];
        }
        for (TCharsetKind kind : {ckUtf8, ckIso88592, ckCp1250, ckUnknown}) {
            EncodeStats expected;
            const std::string whole = EncodeDocument(linesOf(text, true), kind, &expected);
            const TextWrite w = writeText(text, true, kind, 320 + round % 17);
            ASSERT_EQ(hex(w.bytes), hex(whole)) << hex(text) << " kind " << kind;
            EXPECT_EQ(w.stats.replaced, expected.replaced);
            EXPECT_EQ(w.stats.firstReplacedLine, expected.firstReplacedLine);
        }
    }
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
