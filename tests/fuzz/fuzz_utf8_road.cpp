// The editor's UTF-8 roads: the decoder and WideTextToUtf8, the reading and
// writing roads through CP-1250, a whole document encoded and decoded, and a
// whole file decoded into the control's text at once.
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

std::string utf8OfCp1250(std::string_view ansi)
{
    std::string out;
    for (unsigned char b : ansi)
        fuzzref::appendUtf8(out, win::cp1250ToUnicode(b));
    return out;
}

// UTF-8 whose every character CP-1250 holds as it is.
bool isCp1250Utf8(std::string_view utf8)
{
    const auto wide = fuzzref::strictUtf8ToUtf16(utf8);
    if (!wide) return false;
    for (char16_t u : *wide)
        if (win::unicodeToCp1250(u).kind != win::AnsiFit::Exact) return false;
    return true;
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

void checkCp1250Roads(std::string_view bytes)
{
    // The bytes as CP-1250 text: UTF-8 and back, unchanged, nothing replaced.
    const std::string utf8 = AnsiToUtf8(bytes);
    FUZZ_CHECK(utf8 == utf8OfCp1250(bytes));
    std::size_t replaced = 0;
    FUZZ_CHECK(Utf8ToAnsi(utf8, &replaced) == bytes);
    FUZZ_CHECK(replaced == 0);

    // CP-1250 -> UTF-16 -> CP-1250.
    const std::u16string wide = win::AnsiToWide(bytes);
    FUZZ_CHECK(wide.size() == bytes.size());
    replaced = 0;
    FUZZ_CHECK(win::WideToAnsi(wide, &replaced) == bytes);
    FUZZ_CHECK(replaced == 0);

    // The buffer forms write only the room they promise to need.
    std::unique_ptr<char[]> out(new char[3 * bytes.size() + 1]);
    const char* end = AnsiToUtf8(bytes, out.get());
    FUZZ_CHECK(std::string_view(out.get(), end - out.get()) == utf8);
}

void checkReadingRoad(std::string_view bytes)
{
    // The bytes as UTF-8 read into the editor.
    std::size_t replaced = 0;
    const std::string ansi = Utf8ToAnsi(bytes, &replaced);
    FUZZ_CHECK(ansi.size() <= bytes.size());
    std::unique_ptr<char[]> out(new char[bytes.size() + 1]);
    std::size_t replacedToo = 0;
    const char* end = Utf8ToAnsi(bytes, out.get(), &replacedToo);
    FUZZ_CHECK(std::string_view(out.get(), end - out.get()) == ansi);
    FUZZ_CHECK(replacedToo == replaced);
    // Valid UTF-8 of CP-1250 characters survives reading and writing unchanged.
    if (isCp1250Utf8(bytes)) {
        FUZZ_CHECK(replaced == 0);
        FUZZ_CHECK(AnsiToUtf8(ansi) == bytes);
    }
}

void checkDocument(std::string_view bytes)
{
    // The input's lines (split at LF, no CR kept) as the editor's text.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n') {
            std::string line(bytes.substr(start, i - start));
            std::erase(line, '\r');
            lines.push_back(std::move(line));
            start = i + 1;
        }
    }
    for (TCharsetKind kind : {ckUtf8, ckIso88592, ckCp1250, ckUnknown}) {
        const std::string file = codec::EncodeDocument(lines, kind);
        std::string chunks;
        codec::WriteDocument(lines, kind, [&](std::string_view chunk) { chunks.append(chunk); });
        FUZZ_CHECK(chunks == file);
        std::size_t breaks = 0;
        for (std::size_t i = 0; i + 1 < file.size(); ++i)
            breaks += file[i] == '\r' && file[i + 1] == '\n';
        FUZZ_CHECK(breaks == lines.size());
        FUZZ_CHECK(file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0);
    }
    // A document written in UTF-8 and read back is the same text.
    const std::string file = codec::EncodeDocument(lines, ckUtf8);
    std::vector<std::string> raw;
    start = 0;
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] == '\r' && file[i + 1] == '\n') {
            raw.push_back(file.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    const codec::DecodedText decoded = codec::DecodeLines(raw, 0);
    FUZZ_CHECK(decoded.lines == lines);
    FUZZ_CHECK(decoded.replaced == 0);

    // In ISO-8859-2 too, when the write kept every character; the count of
    // those it could not keep is the letter map's.
    codec::EncodeStats stats;
    const std::string isoFile = codec::EncodeDocument(lines, ckIso88592, &stats);
    std::size_t replaced = 0;
    int firstReplaced = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t r = 0;
        charset::Cp1250ToIso(lines[i], &r);
        if (r > 0 && firstReplaced < 0) firstReplaced = static_cast<int>(i);
        replaced += r;
    }
    FUZZ_CHECK(stats.replaced == replaced && stats.firstReplacedLine == firstReplaced);
    if (replaced == 0) {
        std::vector<std::string> isoRaw;
        start = 0;
        for (std::size_t i = 0; i + 1 < isoFile.size(); ++i) {
            if (isoFile[i] == '\r' && isoFile[i + 1] == '\n') {
                isoRaw.push_back(isoFile.substr(start, i - start));
                start = i + 2;
                ++i;
            }
        }
        FUZZ_CHECK(codec::DecodeLines(isoRaw, 1).lines == lines);
    }
    for (int index : {1, 2, 3})
        FUZZ_CHECK(codec::DecodeLines(lines, index).lines.size() == lines.size());

    // Taken for undeclared UTF-8 only when well-formed (a leading mark aside)
    // and holding more than ASCII.
    if (codec::IsUndeclaredUtf8(lines)) {
        bool wide = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
            FUZZ_CHECK(fuzzref::strictUtf8ToUtf16(line).has_value());
            wide |= std::any_of(line.begin(), line.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        }
        FUZZ_CHECK(wide);
    }
}

// A file decoded whole into the control's text gives what its lines (split at
// CR LF, CR and LF) give decoded one by one, each line as the UTF-8 form of its
// CP-1250 bytes, joined by LF; the detection finds the same on the bytes.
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

    FUZZ_CHECK(codec::IsUndeclaredUtf8(bytes) == codec::IsUndeclaredUtf8(lines));
    const auto whole = charset::FindCharsetLineInFile(bytes), byLine = charset::FindCharsetLine(lines);
    FUZZ_CHECK(whole.has_value() == byLine.has_value());
    if (whole) FUZZ_CHECK(whole->index == byLine->index && whole->lowered == byLine->lowered);

    for (int working : {0, 1, 2, 3, -1}) {
        const codec::DecodedText decoded = codec::DecodeLines(lines, working);
        std::string expected;
        for (std::size_t i = 0; i < decoded.lines.size(); ++i) {
            if (i > 0) expected.push_back('\n');
            expected += AnsiToUtf8(decoded.lines[i]);
        }
        const codec::DecodedDocument text = codec::DecodeDocument(std::string(bytes), working);
        FUZZ_CHECK(text.text == expected);
        FUZZ_CHECK(text.anyLine == !lines.empty());
        FUZZ_CHECK(text.hasCR == cr && text.hasLF == lf);
        FUZZ_CHECK(text.replaced == decoded.replaced && text.firstReplacedLine == decoded.firstReplacedLine);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDecoder(bytes);
    checkEncoder(fuzzref::unitsOf(data, size));
    checkCp1250Roads(bytes);
    checkReadingRoad(bytes);
    checkDocument(bytes);
    checkWholeFile(bytes);
    return 0;
}
