// The charset detection over a document's lines and over its whole text, the
// declaration a line holds, and the maps between ISO-8859-2 and CP-1250.
#include "FuzzSupport.h"

#include "editor/text/Charset.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr unsigned char kIso[6] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
constexpr unsigned char kCp[6] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};

std::size_t charsetWordAt(const std::string& lowered, std::size_t from)
{
    return from > lowered.size() ? std::string::npos : lowered.find("charset", from);
}

void checkLower(std::string_view line)
{
    const std::string lowered = charset::AsciiLower(line);
    FUZZ_CHECK(lowered.size() == line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        FUZZ_CHECK(lowered[i] == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
}

void checkWholeText(std::string_view text, const std::vector<std::string>& lines)
{
    // The word search, from every start that matters.
    const std::string lowered = charset::AsciiLower(text);
    std::size_t from = 0;
    while (true) {
        const std::size_t at = charset::FindCharsetWord(text, from);
        FUZZ_CHECK(at == charsetWordAt(lowered, from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    FUZZ_CHECK(charset::CountLineFeeds(text) == std::count(text.begin(), text.end(), '\n'));

    // The whole text and its lines give the same line.
    const auto found = charset::FindCharsetLine(lines);
    const auto index = charset::FindCharsetLineIndex(text);
    FUZZ_CHECK(index.has_value() == found.has_value());
    if (found) FUZZ_CHECK(*index == found->index);

    // The line that declares: both searches agree, never before the first
    // line that mentions "charset", and that very line unless its <meta>
    // declaration stands outside markup.
    const auto declared = charset::FindDeclaredCharsetLine(text);
    const auto declaredIndex = charset::FindDeclaredCharsetLineIndex(text);
    FUZZ_CHECK(declared.has_value() == declaredIndex.has_value());
    if (declared) FUZZ_CHECK(declared->index == *declaredIndex);
    FUZZ_CHECK(charset::StandsInMarkup(text, 0));
    if (text.find('\r') != std::string_view::npos) return; // a CR breaks lines there, not in `lines`
    FUZZ_CHECK(!declared || found);
    if (declared) {
        FUZZ_CHECK(declared->index >= found->index);
        FUZZ_CHECK(declared->lowered == charset::AsciiLower(lines[declared->index]));
    }
    if (found) {
        const auto d = charset::FindDeclaration(lines[found->index]);
        if (!d || d->kind != charset::Declaration::MetaElement)
            FUZZ_CHECK(declared && declared->index == found->index);
    }
}

void checkDetection(const std::vector<std::string>& lines)
{
    int first = -1;
    for (std::size_t i = 0; i < lines.size() && first < 0; ++i)
        if (charset::AsciiLower(lines[i]).find("charset") != std::string::npos) first = static_cast<int>(i);
    const auto found = charset::FindCharsetLine(lines);
    const auto foundByLine = charset::FindCharsetLine(static_cast<int>(lines.size()), [&](int i) {
        FUZZ_CHECK(i >= 0 && i < static_cast<int>(lines.size()));
        return lines[i];
    });
    FUZZ_CHECK(found.has_value() == (first >= 0));
    FUZZ_CHECK(foundByLine.has_value() == found.has_value());
    if (found) {
        FUZZ_CHECK(found->index == first);
        FUZZ_CHECK(found->lowered == charset::AsciiLower(lines[first]));
        FUZZ_CHECK(foundByLine->index == first && foundByLine->lowered == found->lowered);
    }
    for (const std::string& line : lines) {
        const std::string lowered = charset::AsciiLower(line);
        const bool mentions = lowered.find("charset") != std::string::npos;
        const auto kind = charset::DeclaredCharset(lowered);
        if (kind) FUZZ_CHECK(*kind == ckUtf8 || *kind == ckIso88592 || *kind == ckCp1250);
        // Nothing is declared without the word, and a UTF-8 declaration wins.
        if (!mentions) FUZZ_CHECK(!kind);
        FUZZ_CHECK(charset::DeclaredCharset(lowered + " charset=utf-8") == ckUtf8);

        const auto declaration = charset::FindDeclaration(line);
        FUZZ_CHECK(declaration.has_value() == mentions);
        if (declaration) {
            FUZZ_CHECK(declaration->begin < declaration->end && declaration->end <= line.size());
            if (declaration->kind == charset::Declaration::Mention) {
                FUZZ_CHECK(lowered.compare(declaration->begin, 7, "charset") == 0);
                FUZZ_CHECK(declaration->charset == kind);
            } else {
                FUZZ_CHECK(declaration->charset.has_value());
                FUZZ_CHECK(declaration->charset ==
                           charset::DeclaredCharset(std::string_view(lowered).substr(
                               declaration->begin, declaration->end - declaration->begin)));
            }
        }
    }
}

void checkMaps(std::string_view line)
{
    // The repair: the six letters, nothing else.
    const std::string repaired = charset::IsoToCp1250Replace(line);
    FUZZ_CHECK(repaired.size() == line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const auto* k = std::find(std::begin(kIso), std::end(kIso), b);
        FUZZ_CHECK(static_cast<unsigned char>(repaired[i]) == (k != std::end(kIso) ? kCp[k - kIso] : b));
    }

    // Reading ISO-8859-2: byte for byte; ASCII stays.
    const std::string cp = charset::IsoToCp1250(line);
    FUZZ_CHECK(cp.size() == line.size());
    bool c1 = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x80) FUZZ_CHECK(cp[i] == line[i]);
        c1 |= b >= 0x80 && b < 0xA0;
    }
    // Text of ISO-8859-2's printable characters comes back whole.
    std::size_t replaced = 0;
    if (!c1) {
        FUZZ_CHECK(charset::Cp1250ToIso(cp, &replaced) == line);
        FUZZ_CHECK(replaced == 0);
    }

    // Writing ISO-8859-2: what it keeps whole reads back the same.
    replaced = 0;
    const std::string iso = charset::Cp1250ToIso(line, &replaced);
    FUZZ_CHECK(iso.size() <= charset::kIsoFitMax * line.size());
    if (replaced == 0) FUZZ_CHECK(charset::IsoToCp1250(iso) == line);
    FUZZ_CHECK((replaced == 0) == (iso.size() == line.size() && charset::IsoToCp1250(iso) == line));

    // The buffer forms, into exactly the room they promise, also in place.
    std::unique_ptr<char[]> buf(new char[charset::kIsoFitMax * line.size() + 1]);
    std::size_t replacedToo = 0;
    const char* end = charset::Cp1250ToIso(line.data(), line.size(), buf.get(), &replacedToo);
    FUZZ_CHECK(std::string_view(buf.get(), end - buf.get()) == iso && replacedToo == replaced);
    std::copy(line.begin(), line.end(), buf.get());
    charset::IsoToCp1250(buf.get(), line.size(), buf.get());
    FUZZ_CHECK(std::string_view(buf.get(), line.size()) == cp);
    std::copy(line.begin(), line.end(), buf.get());
    charset::IsoToCp1250Replace(buf.get(), line.size(), buf.get());
    FUZZ_CHECK(std::string_view(buf.get(), line.size()) == repaired);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Lines as the editor holds them: split at LF, the last one without.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
        if (i == size || bytes[i] == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    checkLower(bytes);
    checkWholeText(bytes, lines);
    checkDetection(lines);
    checkMaps(bytes);
    return 0;
}
