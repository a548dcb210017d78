/*
 * Checks the editor's charset helpers against fixed tables and against each other. The helpers are
 * the name table with its exact reverse lookup, the search for the first line mentioning
 * "charset", and the patterns that read a declared charset from a lowered line. Also covered are
 * the finder that classifies a declaration as a meta element, an @charset rule or a bare mention,
 * and the byte maps between ISO-8859-2 and CP-1250 in both directions. Whole-string maps are
 * compared with per-byte results and the in-place map with the copying one. The incremental
 * first-"charset" tracker is compared after each random edit with a fresh FindCharsetWord over the
 * whole text.
 */
#include "editor/text/Charset.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>

using namespace charset;

namespace
{

// Builds a 256-byte string whose byte at index b has value b, so a byte map can be checked for
// every value at once and looked up by index. The cast to char lets values above 127 through as
// they are.
std::string allBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

// Names must match exactly. Trailing or leading blanks, another letter case, a missing hyphen or
// the empty string all give no kind.
TEST(CharsetNames, OrderAndExactComparison)
{
    EXPECT_EQ(Name(ckUtf8), "UTF-8");
    EXPECT_EQ(Name(ckIso88592), "ISO-8859-2");
    EXPECT_EQ(Name(ckCp1250), "CP-1250");
    EXPECT_EQ(Name(ckUnknown), "Nieznany");
    // Walks every kind from ckUtf8 to ckUnknown as an int, which relies on those enumerators being
    // consecutive, and requires KindFromName to give back the kind whose Name it is given.
    for (int k = ckUtf8; k <= ckUnknown; ++k)
        EXPECT_EQ(KindFromName(Name(static_cast<TCharsetKind>(k))), static_cast<TCharsetKind>(k));
    for (const char* other : {"", "utf-8", "UTF8", "cp-1250", "NIEZNANY", " UTF-8"})
        EXPECT_EQ(KindFromName(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(CharsetDetection, FirstLineMentioningCharset)
{
    const std::vector<std::string> lines = {
        "<html>",
        "<head>",
        "<title>x</title>",
        "",
        "<!-- no -->",
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
        "<meta charset=utf-8>"};
    const auto found = FindCharsetLine(lines);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 5);
    EXPECT_EQ(found->lowered,
              "<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1250\">");
    EXPECT_EQ(DeclaredCharset(found->lowered), ckCp1250);

    // "CharSet=UTF-8" at index 0 shows the word is found in any case before lowering. "char set"
    // and "chars" are not the whole word, so the second list has no hit, and an empty list gives
    // nullopt.
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{"CharSet=UTF-8", "charset=iso-8859-2"})->index, 0);
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{"<html>", "no char set here", "chars"}), std::nullopt);
    EXPECT_EQ(FindCharsetLine(std::vector<std::string>{}), std::nullopt);
}

// The search stops at the first mention even inside an HTML comment. The real declaration on the
// next line is then never read, and the comment line itself yields no charset.
TEST(CharsetDetection, CommentBeforeTheDeclarationHidesIt)
{
    const std::vector<std::string> lines = {"<!-- the charset is declared below -->",
                                            "<meta content=\"charset=utf-8\">"};
    const auto found = FindCharsetLine(lines);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, 0);
    EXPECT_EQ(DeclaredCharset(found->lowered), std::nullopt);
}

// Lowering adds 32 only to bytes 'A'..'Z', so 0x43 becomes 0x63. Every byte from 0x80 up passes
// unchanged, code-page capitals included.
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

// This overload takes a line count and a getter instead of a vector. It records each index asked
// for, to show lines after the hit at 2 are never fetched out of the 1000. A value DeclaredCharset
// would not recognise, such as koi8-r, still makes the line a hit.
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

// DeclaredCharset wants lowered text and accepts "charset", optional blanks, an optional "=",
// optional blanks and at most one quote before the value. Any value starting "win" maps to
// ckCp1250, so windows-1251 and windows-1252 do too. When several appear on a line, the expected
// kind follows a fixed preference and not position: utf-8 over iso-8859-2 over win. So
// "charset=windows-1250 charset=iso-8859-2" gives ckIso88592. No word boundary is needed, as
// "xcharset=iso-8859-2y" shows.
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
        // Today's forms: blanks, "=", a quote, each optional.
        {"<meta charset=\"utf-8\">", ckUtf8},
        {"<meta charset=utf-8>", ckUtf8},
        {"charset='utf-8'", ckUtf8},
        {"charset = utf-8", ckUtf8},
        {"charset\t=\t\"utf-8\"", ckUtf8},
        {"@charset \"utf-8\";", ckUtf8},
        {"@charset 'iso-8859-2';", ckIso88592},
        {"<meta charset=\"iso-8859-2\">", ckIso88592},
        {"content=\"text/html; charset = 'windows-1250'\"", ckCp1250},
        {"charset=\"iso-8859-1\"", std::nullopt},
        {"charset \"\"utf-8\"", std::nullopt},
        {"charset: utf-8", std::nullopt},
        {"the charset is utf-8", std::nullopt},
        {"charset=\"windows-1250\" charset='utf-8'", ckUtf8},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeclaredCharset(c.line), c.kind) << c.line;
    // Capitals in the document match once the line is lowered.
    EXPECT_EQ(DeclaredCharset(FindCharsetLine(std::vector<std::string>{"CHARSET=ISO-8859-2"})->lowered),
              ckIso88592);
}

// FindDeclaration reports the first declaration on a line as a whole <meta ...> element, an
// @charset rule through its ';', or else a Mention spanning just the word. Begin and end are byte
// offsets into the unlowered line. "<meta charset=koi8-r>" is only a Mention because koi8-r is not
// recognised. A continuation line without "<meta" is a Mention yet still yields ckUtf8. A line
// without the word gives nothing.
TEST(CharsetDeclaration, ElementRuleOrMention)
{
    using D = Declaration;
    struct Case {
        std::string line;
        std::optional<D::Kind> kind;
        std::optional<TCharsetKind> charset;
        std::string element; // the text in [begin, end)
    } cases[] = {
        {"<head><META CHARSET=\"UTF-8\"><title>t</title>", D::MetaElement, ckUtf8,
         "<META CHARSET=\"UTF-8\">"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\" />", D::MetaElement,
         ckIso88592, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\" />"},
        // Another <meta> before the declaring one stays out of it; a ">" inside quotes does not end it.
        {"<meta name=a content=\"x>y\"><meta content='a>b; charset=windows-1250'>x", D::MetaElement, ckCp1250,
         "<meta content='a>b; charset=windows-1250'>"},
        {"@charset \"UTF-8\"; body{}", D::CharsetRule, ckUtf8, "@charset \"UTF-8\";"},
        {"<!-- the charset is set below -->", D::Mention, std::nullopt, "charset"},
        {"<meta charset=koi8-r>", D::Mention, std::nullopt, "charset"},
        {"<meta http-equiv=content-type", std::nullopt, std::nullopt, ""},
        {"      content=\"text/html; charset=utf-8\">", D::Mention, ckUtf8, "charset"},
        {"<p>no declaration</p>", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto found = FindDeclaration(c.line);
        // ASSERT stops this test on a mismatch, so a missing result is never dereferenced below.
        ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.line;
        if (!found) continue;
        EXPECT_EQ(found->kind, *c.kind) << c.line;
        EXPECT_EQ(found->charset, c.charset) << c.line;
        // The span is cut from the original line, so the expected element keeps its capitals, such
        // as "<META CHARSET=\"UTF-8\">".
        EXPECT_EQ(c.line.substr(found->begin, found->end - found->begin), c.element) << c.line;
    }
}

namespace
{

// A character with its byte in ISO-8859-2 (iso) and in CP-1250 (cp); what holds the character as
// UTF-8 text.
struct Letter {
    const char* what;
    int iso, cp;
};
// Every code in which the two code pages differ for a character both have.
constexpr Letter kDiffering[] = {
    {"Ą", 0xA1, 0xA5}, {"Ľ", 0xA5, 0xBC}, {"Ś", 0xA6, 0x8C}, {"Š", 0xA9, 0x8A}, {"Ť", 0xAB, 0x8D},
    {"Ź", 0xAC, 0x8F}, {"Ž", 0xAE, 0x8E}, {"ą", 0xB1, 0xB9}, {"ľ", 0xB5, 0xBE}, {"ś", 0xB6, 0x9C},
    {"ˇ", 0xB7, 0xA1}, {"š", 0xB9, 0x9A}, {"ť", 0xBB, 0x9D}, {"ź", 0xBC, 0x9F}, {"ž", 0xBE, 0x9E},
};

} // namespace

// For each byte, IsoToCp1250 must give the table's cp value when the byte is one of the iso codes,
// and the byte itself otherwise. For example 0xA1 becomes 0xA5, while 0x41 stays 0x41.
TEST(LetterMaps, IsoRoadUsesTheWholeCorrespondence)
{
    for (int b = 0; b < 256; ++b) {
        int cp = b;
        for (const Letter& l : kDiffering)
            if (b == l.iso) cp = l.cp;
        const std::string line(1, static_cast<char>(b));
        EXPECT_EQ(static_cast<unsigned char>(IsoToCp1250(line)[0]), cp) << b;
        // Every ISO-8859-2 byte but the C1 controls is a character CP-1250 has,
        // and the write gives it back.
        if (b < 0x80 || b >= 0xA0) {
            std::size_t replaced = 0;
            EXPECT_EQ(Cp1250ToIso(IsoToCp1250(line), &replaced), line) << b;
            EXPECT_EQ(replaced, 0u) << b;
        }
    }
    // The Polish letters come out as before.
    EXPECT_EQ(IsoToCp1250("\xA1\xA6\xAC\xB1\xB6\xBC"), "\xA5\x8C\x8F\xB9\x9C\x9F");
    EXPECT_EQ(Cp1250ToIso("\xA5\x8C\x8F\xB9\x9C\x9F"), "\xA1\xA6\xAC\xB1\xB6\xBC");
}

TEST(LetterMaps, IsoWriteFitsWhatIsoLacks)
{
    // Where a hex escape is followed by a letter a-f, the literal is split into adjacent pieces.
    // Otherwise the escape would swallow that letter, so "\x84cytat" would not end the escape at
    // 0x84.
    struct Case {
        const char* what;
        std::string cp, iso;
        // replaced counts characters swapped for something else, once per character even when its
        // spelling is longer. The euro byte becomes "EUR" and counts 1. A byte with no spelling
        // becomes "?" and counts too. Letters both code pages have, and the five undefined bytes,
        // count 0.
        std::size_t replaced;
    } cases[] = {
        {"quotes",
         "\x84"
         "cytat\x94",
         "\"cytat\"", 2},
        {"English quotes",
         "\x93"
         "a\x94 \x91"
         "b\x92",
         "\"a\" 'b'", 4},
        {"dashes", "a \x96 b \x97 c", "a - b - c", 2},
        {"ellipsis", "i tak dalej\x85", "i tak dalej...", 1},
        {"euro", "5 \x80", "5 EUR", 1},
        {"apostrophe", "O\x92Neill", "O'Neill", 1},
        {"no fit", "\x89 \xB6", "? ?", 2},
        {"signs", "\xA9 \xAE \x99 \xB1", "(c) (R) TM +/-", 4},
        {"angle quotes",
         "\xAB"
         "a\xBB \x8B"
         "b\x9B",
         "<<a>> <b>", 4},
        {"letters stay letters", "\x8A\x8D\x8E\x9A\x9D\x9E\xBC\xBE\xA3\xB3",
         "\xA9\xAB\xAE\xB9\xBB\xBE\xA5\xB5\xA3\xB3", 0},
        {"the five undefined bytes", "\x81\x83\x88\x90\x98", "\x81\x83\x88\x90\x98", 0},
        {"ASCII", "<p>abc</p>", "<p>abc</p>", 0},
    };
    for (const auto& c : cases) {
        std::size_t replaced = 0;
        EXPECT_EQ(Cp1250ToIso(c.cp, &replaced), c.iso) << c.what;
        EXPECT_EQ(replaced, c.replaced) << c.what;
    }
    // No CP-1250 byte is written as a C1 control.
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string out = Cp1250ToIso(std::string(1, static_cast<char>(b)));
        // These five bytes pass through unchanged, as the table above shows, so they would land in
        // 0x80..0x9F and are left out of the check.
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98) continue;
        for (unsigned char o : out)
            EXPECT_FALSE(o >= 0x80 && o < 0xA0) << b;
    }
}

// IsoToCp1250Replace moves only the six bytes of iso[] to their cp[] partners. A byte such as
// 0xA9, which IsoToCp1250 maps, is left as it is.
TEST(LetterMaps, CpRoadRepairsTheSixLettersOnly)
{
    const int iso[] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
    const int cp[] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};
    for (int b = 0; b < 256; ++b) {
        int repaired = b;
        for (int i = 0; i < 6; ++i)
            if (b == iso[i]) repaired = cp[i];
        EXPECT_EQ(static_cast<unsigned char>(IsoToCp1250Replace(std::string(1, static_cast<char>(b)))[0]),
                  repaired)
            << b;
    }
}

// The per-byte results, concatenated, are what a whole string must map to. Cutting the 256 bytes
// at every position checks prefixes and suffixes of every length and starting offset, so a result
// may not depend on where a byte sits.
TEST(LetterMaps, WholeLinesAtEveryAlignment)
{
    const std::string all = allBytes();
    std::string expected, repaired;
    for (unsigned char c : all) {
        expected += IsoToCp1250(std::string(1, static_cast<char>(c)));
        repaired += IsoToCp1250Replace(std::string(1, static_cast<char>(c)));
    }
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
        // Comparing with expected.substr at the same cut relies on both ISO maps turning each byte
        // into exactly one byte.
        ASSERT_EQ(IsoToCp1250(all.substr(0, cut)), expected.substr(0, cut)) << cut;
        ASSERT_EQ(IsoToCp1250(all.substr(cut)), expected.substr(cut)) << cut;
        ASSERT_EQ(IsoToCp1250Replace(all.substr(cut)), repaired.substr(cut)) << cut;
    }
    // Puts one mapped byte at every offset 0..69 inside runs of 'q'. The Cp1250ToIso case also
    // checks that text after a one-byte-to-three expansion ("\x85" to "...") is not shifted
    // wrongly.
    for (int pad = 0; pad < 70; ++pad) {
        const std::string ascii(pad, 'q');
        EXPECT_EQ(IsoToCp1250(ascii + "\xB9" + ascii), ascii + "\x9A" + ascii);
        EXPECT_EQ(IsoToCp1250Replace(ascii + "\xB1" + ascii), ascii + "\xB9" + ascii);
        EXPECT_EQ(Cp1250ToIso(ascii + "\x9C\x85" + ascii), ascii + "\xB6..." + ascii);
    }
    // In place, as the decode maps them.
    std::string line = all;
    // This overload takes a source, a length and a destination. Passing one buffer as both must
    // give the same bytes as the copying overload.
    IsoToCp1250(line.data(), line.size(), line.data());
    EXPECT_EQ(line, expected);
    EXPECT_EQ(IsoToCp1250(""), "");
    EXPECT_EQ(Cp1250ToIso(""), "");
}

// After any run of edits the tracker knows what a whole search would find, or
// says it does not know.
TEST(FirstCharsetTracker, FollowsEditsAsAWholeSearchWould)
{
    // The pieces mix the whole word in two cases, halves that can join into it across an edit,
    // single letters that complete or break it, a line feed, and a near miss with a two-byte
    // non-ASCII sequence in place of one letter.
    const std::string pieces[] = {"charset", "CHARSET", "char",           "set", "c", "t",
                                  "x",       "\n",      "ch\xC4\x85rset", "s"};
    // A fixed seed makes all 300 rounds of 40 edits repeat exactly on each run, so a failure can
    // be replayed.
    std::mt19937 rng(7);
    // coin yields 0..2: a nonzero value (two chances in three) inserts, zero deletes. An empty
    // text always inserts.
    std::uniform_int_distribution<int> pick(0, std::size(pieces) - 1), coin(0, 2);
    // EditWindow is how many bytes of context on each side of an edit the tracker is given.
    constexpr std::size_t w = FirstCharsetTracker::EditWindow;
    int unknown = 0;
    for (int round = 0; round < 300; ++round) {
        // Every third round (round % 3 == 0) starts with "charset" at offset 20, so the tracker
        // begins with a hit. The others start with none.
        std::string text =
            round % 3 ? std::string(50, 'a') : std::string(20, 'a') + "charset" + std::string(20, 'b');
        FirstCharsetTracker tracker;
        tracker.Set(FindCharsetWord(text, 0));
        for (int edit = 0; edit < 40; ++edit) {
            std::uniform_int_distribution<std::size_t> at(0, text.size());
            const std::size_t pos = at(rng);
            if (coin(rng) || text.empty()) {
                const std::string& add = pieces[pick(rng)];
                text.insert(pos, add);
                // The window is clipped to the text: it starts w before pos but not below 0, and
                // ends w past the inserted bytes but not past the end. The tracker also gets from,
                // so it can turn a position in the slice into a text offset.
                const std::size_t from = pos > w ? pos - w : 0,
                                  to = std::min(text.size(), pos + add.size() + w);
                tracker.Inserted(pos, add.size(), std::string_view(text).substr(from, to - from), from);
            } else {
                // The length cycles 1..9 with the edit number but is capped by the bytes after
                // pos. Since pos may equal text.size(), a deletion can remove nothing.
                const std::size_t len = std::min<std::size_t>(text.size() - pos, 1 + edit % 9);
                text.erase(pos, len);
                const std::size_t from = pos > w ? pos - w : 0, to = std::min(text.size(), pos + w);
                tracker.Deleted(pos, len, std::string_view(text).substr(from, to - from), from);
            }
            const std::size_t whole = FindCharsetWord(text, 0);
            // When the window is not enough to decide, the tracker reports not Known. It is then
            // reseeded from the whole search and counted.
            if (!tracker.Known()) {
                ++unknown;
                tracker.Set(whole);
                continue;
            }
            // An empty Offset is compared as npos, which is what FindCharsetWord returns when
            // there is no occurrence.
            ASSERT_EQ(tracker.Offset().value_or(std::string_view::npos), whole) << text;
        }
    }
    // The tracker may give up on fewer than a quarter of the 12000 edits.
    EXPECT_LT(unknown, 300 * 40 / 4); // most edits keep it known
}

// FindCharsetWord(text, from) gives the offset of the first "charset" in any case at or after
// from, or npos. The padding ends in 'c', so "harsex" forms "charsex", a near miss. The word then
// starts at pad + 6 + 7 = pad + 13. Steps of 3 up to 138 vary its alignment.
TEST(FindCharsetWord, EveryPlaceAndCase)
{
    for (std::size_t pad = 0; pad < 140; pad += 3) {
        for (const char* word : {"charset", "CharSet", "CHARSET"}) {
            // Near misses first: "c" and "t" six bytes apart, and "charse" cut short.
            const std::string text = std::string(pad, 'c') + "harsex" + "cXXXXXt" + word + "xx";
            const std::size_t at = pad + 13;
            EXPECT_EQ(FindCharsetWord(text, 0), at) << pad << word;
            EXPECT_EQ(FindCharsetWord(text, at), at) << pad << word;
            EXPECT_EQ(FindCharsetWord(text, at + 1), std::string_view::npos) << pad << word;
        }
        // Eight bytes where a non-ASCII pair replaces one letter must not count as the word.
        EXPECT_EQ(FindCharsetWord(std::string(pad, 'x') + "chars\xC5\x82t", 0), std::string_view::npos);
    }
    // CountLineFeeds counts '\n' bytes: 200 leading ones plus one after "a" give 201.
    EXPECT_EQ(CountLineFeeds(std::string(200, '\n') + "a\n"), 201);
}
