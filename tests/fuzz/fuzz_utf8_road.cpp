// The editor's UTF-8 codec (the decoder and WideTextToUtf8), a whole file
// decoded into the control's text by every road, and the document's text
// written by every row and read back.
#include "FuzzSupport.h"

#include "editor/text/Charset.h"
#include "editor/text/DocumentCodec.h"
#include "editor/text/Unicode.h"
#include "platform/win/CodePage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The length of the sequence a lead byte announces (0 for a byte that leads none).
std::size_t leadLength(unsigned char b)
{
    return b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
}

// One line (no CR, no LF) as the UTF-8 reading road gives it: each
// well-formed sequence as it stands, each other byte a "?".
std::string readUtf8Line(std::string_view line, std::size_t& broken)
{
    std::string out;
    for (std::size_t p = 0; p < line.size();) {
        const std::size_t n = leadLength(static_cast<unsigned char>(line[p]));
        if (n && p + n <= line.size() && fuzzref::strictUtf8ToUtf16(line.substr(p, n))) {
            out += line.substr(p, n);
            p += n;
        } else {
            out += '?';
            ++broken;
            ++p;
        }
    }
    return out;
}

// One line as an 8-bit road gives it: 1 ISO-8859-2, 2 CP-1250 after the
// six-letter repair, anything else plain CP-1250.
std::string readByteLine(std::string_view line, int working)
{
    std::string out;
    for (char c : line) {
        char byte = c;
        if (working == 2) charset::IsoToCp1250Replace(&c, 1, &byte);
        const auto b = static_cast<unsigned char>(byte);
        fuzzref::appendUtf8(out, working == 1 ? charset::IsoToUnicode(b) : win::cp1250ToUnicode(b));
    }
    return out;
}

void checkDecoder(std::string_view bytes)
{
    const std::u16string wide = Utf8ToWideText(bytes);
    // Well-formed input decodes as the standard says, whatever the decoder
    // makes of ill-formed input.
    if (const auto expected = fuzzref::strictUtf8ToUtf16(bytes)) FUZZ_CHECK(wide == *expected);
    FUZZ_CHECK(wide.size() <= bytes.size());
}

void checkEncoder(const std::u16string& units)
{
    const std::string utf8 = WideTextToUtf8(units);
    FUZZ_CHECK(utf8.size() <= 3 * units.size());
    if (!fuzzref::hasSurrogate(units)) {
        FUZZ_CHECK(utf8 == fuzzref::utf16ToUtf8Replacing(units));
        FUZZ_CHECK(Utf8ToWideText(utf8) == units);
    }
}

// A file decoded whole into the control's text gives what its lines (split at
// CR LF, CR and LF) give read one by one, joined by LF; the detection finds
// the same on the bytes as on the lines.
void checkWholeFile(std::string_view bytes)
{
    std::vector<std::string> lines;
    bool cr = false, lf = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r') {
            cr = true;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i, lf = true;
        } else {
            lf = true;
        }
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));

    const auto whole = charset::FindCharsetLineInFile(bytes), byLine = charset::FindCharsetLine(lines);
    FUZZ_CHECK(whole.has_value() == byLine.has_value());
    if (whole) FUZZ_CHECK(whole->index == byLine->index && whole->lowered == byLine->lowered);
    // Taken for undeclared UTF-8 only when well-formed (a leading mark aside)
    // and holding more than ASCII.
    if (codec::IsUndeclaredUtf8(bytes)) {
        const std::string_view body = bytes.substr(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
        FUZZ_CHECK(fuzzref::strictUtf8ToUtf16(body).has_value());
        FUZZ_CHECK(std::any_of(body.begin(), body.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    }

    for (int working : {0, 1, 2, 3, -1}) {
        std::string expected;
        std::size_t broken = 0;
        int firstBroken = -1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            if (working == 0 && i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            if (i > 0) expected.push_back('\n');
            const std::size_t before = broken;
            expected += working == 0 ? readUtf8Line(line, broken) : readByteLine(line, working);
            if (broken != before && firstBroken < 0) firstBroken = static_cast<int>(i);
        }
        const codec::DecodedDocument text = codec::DecodeDocument(std::string(bytes), working);
        FUZZ_CHECK(text.text == expected);
        FUZZ_CHECK(text.anyLine == !lines.empty());
        FUZZ_CHECK(text.hasCR == cr && text.hasLF == lf);
        FUZZ_CHECK(text.replaced == broken && text.firstReplacedLine == firstBroken);
    }
}

// The bytes (their CRs left out) as the document's text, written by every
// row: in any chunks the same bytes, counted as the count alone counts them;
// UTF-8 as it stands; and read back by the same encoding's road, the same
// text whenever the write kept every character.
void checkWriting(std::string_view bytes)
{
    std::string text(bytes);
    std::erase(text, '\r');
    const bool wellFormed = fuzzref::strictUtf8ToUtf16(text).has_value();
    for (TCharsetKind kind : {ckUtf8, ckIso88592, ckCp1250, ckUnknown}) {
        std::string whole, chunked;
        codec::EncodeStats stats, chunkStats;
        codec::WriteDocumentText(
            text, true, kind, [&](std::string_view c) { whole.append(c); }, &stats);
        codec::WriteDocumentText(
            text, true, kind,
            [&](std::string_view c) {
                FUZZ_CHECK(!c.empty() && c.size() <= 320 + bytes.size() % 17);
                chunked.append(c);
            },
            &chunkStats, 320 + bytes.size() % 17);
        FUZZ_CHECK(chunked == whole);
        const codec::EncodeStats counted = codec::LostInText(text, kind);
        FUZZ_CHECK(stats.replaced == counted.replaced &&
                   stats.firstReplacedLine == counted.firstReplacedLine);
        FUZZ_CHECK(chunkStats.replaced == counted.replaced);
        if (kind == ckUtf8) {
            std::string expected;
            for (char c : text)
                expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
            FUZZ_CHECK(whole == expected + "\r\n");
            FUZZ_CHECK(counted.replaced == 0);
        }
        if (!wellFormed || counted.replaced != 0) continue;
        const int road = kind == ckUtf8 ? 0 : kind == ckIso88592 ? 1 : -1;
        if (road == 0 && text.substr(0, 3) == "\xEF\xBB\xBF") continue; // a leading mark is dropped
        const codec::DecodedDocument back = codec::DecodeDocument(whole, road);
        FUZZ_CHECK(back.text == text);
        FUZZ_CHECK(back.replaced == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDecoder(bytes);
    checkEncoder(fuzzref::unitsOf(data, size));
    checkWholeFile(bytes);
    checkWriting(bytes);
    return 0;
}
