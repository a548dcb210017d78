#include "Hex.h"
#include "editor/text/DocumentCodec.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>

using namespace codec;

// The document's text as the editor control holds it, written straight from
// that text, however the chunks fall.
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

// The text with every LF as CR LF and CR LF after the last line.
std::string crlfFile(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out + "\r\n";
}

} // namespace

TEST(WriteDocumentText, DocumentsThroughEveryRow)
{
    // "Łódź ąśź Ą±" as the control holds it.
    const std::string polish = "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC4\x85\xC5\x9B\xC5\xBA \xC4\x84\xC2\xB1";
    // ñ Ж → 😀, a C1 control (U+0085) and a zero-width space.
    const std::string wide = "\xC3\xB1\xD0\x96\xE2\x86\x92\xF0\x9F\x98\x80\xC2\x85\xE2\x80\x8B";
    struct Case {
        std::string text;
        bool hasLines;
        TCharsetKind kind;
        const char* bytes;
        std::size_t replaced;
    } cases[] = {
        {"", false, ckUtf8, "", 0}, // no lines, no bytes
        {"", false, ckUnknown, "", 0},
        {"", true, ckIso88592, "0D 0A", 0}, // one empty line
        {"", true, ckUtf8, "0D 0A", 0},
        {"a\nb", true, ckCp1250, "61 0D 0A 62 0D 0A", 0}, // the last line gains its break
        {"a\n\nb\n", true, ckUnknown, "61 0D 0A 0D 0A 62 0D 0A 0D 0A", 0},
        {polish, true, ckUtf8, "C5 81 C3 B3 64 C5 BA 20 C4 85 C5 9B C5 BA 20 C4 84 C2 B1 0D 0A", 0},
        {polish, true, ckIso88592, "A3 F3 64 BC 20 B1 B6 BC 20 A1 2B 2F 2D 0D 0A", 1}, // ISO-8859-2 lacks ±
        {polish, true, ckCp1250, "A3 F3 64 9F 20 B9 9C 9F 20 A5 B1 0D 0A", 0},         // ± is written as ±
        {polish, true, ckUnknown, "A3 F3 64 9F 20 B9 9C 9F 20 A5 B1 0D 0A", 0},
        // UTF-8 writes every character as it stands; the 8-bit files take a
        // fit or "?" for what they lack, ISO-8859-2 keeping its C1 controls.
        {wide, true, ckUtf8, "C3 B1 D0 96 E2 86 92 F0 9F 98 80 C2 85 E2 80 8B 0D 0A", 0},
        {wide, true, ckIso88592, "6E 3F 3F 3F 85 3F 0D 0A", 5},
        {wide, true, ckCp1250, "6E 3F 3F 3F 3F 3F 0D 0A", 6},
        {"\xE2\x82\xAC\xC2\x81 \xEF\xBB\xBF", true, ckCp1250, "80 81 20 0D 0A", 1}, // U+FEFF dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.text) + " kind " + std::to_string(c.kind));
        const TextWrite w = writeText(c.text, c.hasLines, c.kind);
        EXPECT_EQ(hex(w.bytes), c.bytes);
        EXPECT_EQ(w.stats.replaced, c.replaced);
        EXPECT_EQ(LostInText(c.text, c.kind).replaced, c.replaced);
    }
}

TEST(WriteDocumentText, EightBitRowsCountWhatTheyReplaceAndWhere)
{
    // „x” on the second line, … on the third, – at the end of a long fourth.
    const std::string text =
        "ok\n\xE2\x80\x9Ex\xE2\x80\x9D\n\xE2\x80\xA6\n" + std::string(100000, 'a') + "\xE2\x80\x93";
    const TextWrite w = writeText(text, true, ckIso88592);
    EXPECT_EQ(hex(w.bytes.substr(0, 17)), "6F 6B 0D 0A 22 78 22 0D 0A 2E 2E 2E 0D 0A 61 61 61");
    EXPECT_EQ(w.stats.replaced, 4u);
    EXPECT_EQ(w.stats.firstReplacedLine, 1);
    const EncodeStats counted = LostInText(text, ckIso88592);
    EXPECT_EQ(counted.replaced, 4u);
    EXPECT_EQ(counted.firstReplacedLine, 1);
    // CP-1250 has all four; UTF-8 keeps everything.
    EXPECT_EQ(writeText(text, true, ckCp1250).stats.replaced, 0u);
    EXPECT_EQ(writeText(text, true, ckUtf8).stats.replaced, 0u);
    EXPECT_EQ(writeText(text, true, ckUtf8).stats.firstReplacedLine, -1);
    EXPECT_EQ(writeText("\xC4\x85", true, ckIso88592).stats.firstReplacedLine, -1);
    // A character CP-1250 lacks, on the third line.
    const EncodeStats cyrillic = LostInText("a\nb\nc\xD0\xB6", ckCp1250);
    EXPECT_EQ(cyrillic.replaced, 1u);
    EXPECT_EQ(cyrillic.firstReplacedLine, 2);
}

TEST(WriteDocumentText, ChunksEndAnywhereInsideCharactersAndLines)
{
    // Two-, three- and four-byte characters and breaks at every offset of a chunk.
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += std::string(static_cast<std::size_t>(i % 7), 'x') + "\xC5\xBC\xE2\x80\x9E\xF0\x9F\x98\x80\n";
    EXPECT_EQ(writeText(text, true, ckUtf8).bytes, crlfFile(text));
    for (TCharsetKind kind : {ckUtf8, ckIso88592, ckCp1250, ckUnknown}) {
        const std::string whole = writeText(text, true, kind).bytes;
        for (std::size_t chunk = 320; chunk < 352; ++chunk) {
            const TextWrite w = writeText(text, true, kind, chunk);
            ASSERT_EQ(w.bytes, whole) << "kind " << kind << ", chunk " << chunk;
            EXPECT_LE(w.largestChunk, chunk);
        }
    }
}

TEST(WriteDocumentText, AnyBytesInAnyChunks)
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
        // UTF-8 writes the bytes as they stand.
        ASSERT_EQ(hex(writeText(text, true, ckUtf8, 320 + round % 17).bytes), hex(crlfFile(text)));
        for (TCharsetKind kind : {ckIso88592, ckCp1250, ckUnknown}) {
            const TextWrite whole = writeText(text, true, kind);
            const TextWrite w = writeText(text, true, kind, 320 + round % 17);
            ASSERT_EQ(hex(w.bytes), hex(whole.bytes)) << hex(text) << " kind " << kind;
            const EncodeStats counted = LostInText(text, kind);
            EXPECT_EQ(w.stats.replaced, counted.replaced);
            EXPECT_EQ(w.stats.firstReplacedLine, counted.firstReplacedLine);
            // Ordinary Polish text loses nothing in CP-1250.
            if (round % 2 == 0 && kind != ckIso88592) EXPECT_EQ(counted.replaced, 0u) << hex(text);
        }
    }
}

TEST(DecodeDocument, EveryRoad)
{
    struct Case {
        std::string bytes;
        int working;
        std::string text;
        std::size_t replaced;
        int firstLine;
    } cases[] = {
        // UTF-8 as it stands: every plane, combining marks, an inner U+FEFF,
        // C1 controls, U+2028; a leading byte-order mark dropped.
        {"\xEF\xBB\xBFz\xCC\x81 "
         "\xC3\xB1\xD0\x96\xE2\x86\x92\xF0\x9F\x98\x80\r\n\xEF\xBB\xBF\xC2\x85\xE2\x80\xA8"
         "\xF4\x8F\xBF\xBF",
         0,
         "z\xCC\x81 "
         "\xC3\xB1\xD0\x96\xE2\x86\x92\xF0\x9F\x98\x80\n\xEF\xBB\xBF\xC2\x85\xE2\x80\xA8\xF4\x8F\xBF\xBF",
         0, -1},
        // Each ill-formed byte one "?": a cut sequence, a stray continuation,
        // an overlong form, a surrogate, a value above U+10FFFF.
        {"ok\r\nx\xE2\x82y\x80z\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xFF", 0, "ok\nx??y?z??????????", 13, 1},
        {"\xEF\xBF\xBD", 0, "\xEF\xBF\xBD", 0, -1}, // U+FFFD itself is a character
        // ISO-8859-2: every byte its own character, the C1 controls too.
        {"\xA1\xB1\xA5\xB9\x80\x8F\x9F\xFF", 1,
         "\xC4\x84\xC4\x85\xC4\xBD\xC5\xA1\xC2\x80\xC2\x8F\xC2\x9F\xCB\x99", 0, -1},
        // CP-1250 after the six-letter repair; its five undefined bytes kept.
        {"\xA1\xB1\xB9\x81\x98\x80", 2, "\xC4\x84\xC4\x85\xC4\x85\xC2\x81\xC2\x98\xE2\x82\xAC", 0, -1},
        {"\xC5\xBC", 2, "\xC4\xB9\xC5\xBA", 0, -1}, // ż read as CP-1250: its second byte is repaired
        // Any other index: plain CP-1250.
        {"\xB1\r\xA5", -1, "\xC2\xB1\n\xC4\x84", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hex(c.bytes) + " working " + std::to_string(c.working));
        const DecodedDocument d = DecodeDocument(c.bytes, c.working);
        EXPECT_EQ(hex(d.text), hex(c.text));
        EXPECT_EQ(d.replaced, c.replaced);
        EXPECT_EQ(d.firstReplacedLine, c.firstLine);
    }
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
    EXPECT_TRUE(ReplacedCharactersWarning(1, 0).contains(QStringLiteral("1 błędny bajt, który")));
    EXPECT_TRUE(ReplacedCharactersWarning(1, 0).contains(QStringLiteral("Jest w wierszu 1.")));
    EXPECT_TRUE(ReplacedCharactersWarning(3, 41).contains(QStringLiteral("3 błędne bajty, które")));
    EXPECT_TRUE(ReplacedCharactersWarning(3, 41).contains(QStringLiteral("z nich jest w wierszu 42.")));
    EXPECT_TRUE(ReplacedCharactersWarning(12, 0).contains(QStringLiteral("12 błędnych bajtów,")));
    EXPECT_TRUE(ReplacedCharactersWarning(22, 0).contains(QStringLiteral("22 błędne bajty,")));
    EXPECT_TRUE(ReplacedCharactersWarning(5, 0).contains(QStringLiteral("5 błędnych bajtów,")));
}

TEST(LossyWriteQuestion, PolishNumberLineAndEncoding)
{
    EXPECT_EQ(LossyWriteQuestion(QStringLiteral("ISO-8859-2"), 1, 4),
              QStringLiteral(
                  "Zapis w kodowaniu ISO-8859-2 zastąpi 1 znak dokumentu, którego nie da się w nim "
                  "zachować (odpowiednikiem lub znakiem \"?\"). Jest w wierszu 5. Czy zapisać mimo to?"));
    EXPECT_TRUE(LossyWriteQuestion(QStringLiteral("CP-1250"), 3, 0)
                    .contains(QStringLiteral("kodowaniu CP-1250 zastąpi 3 znaki dokumentu, których")));
    EXPECT_TRUE(LossyWriteQuestion(QStringLiteral("CP-1250"), 3, 0)
                    .contains(QStringLiteral("Pierwszy z nich jest w wierszu 1.")));
    EXPECT_TRUE(LossyWriteQuestion(QStringLiteral("CP-1250"), 12, 0).contains(QStringLiteral("12 znaków")));
}
