// The charset detection over a document's lines and the letter maps between
// ISO-8859-2 and CP-1250.
#include "FuzzSupport.h"

#include "editor/text/Charset.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr unsigned char kIso[6] = {0xA1, 0xA6, 0xAC, 0xB1, 0xB6, 0xBC};
constexpr unsigned char kCp[6] = {0xA5, 0x8C, 0x8F, 0xB9, 0x9C, 0x9F};

int indexIn(const unsigned char (&codes)[6], unsigned char b)
{
    for (int k = 0; k < 6; ++k)
        if (codes[k] == b) return k;
    return -1;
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
        const auto kind = charset::DeclaredCharset(lowered);
        if (kind) FUZZ_CHECK(*kind == ckUtf8 || *kind == ckIso88592 || *kind == ckCp1250);
        // Nothing is declared without the word.
        if (lowered.find("charset") == std::string::npos) FUZZ_CHECK(!kind);
    }
}

void checkMaps(std::string_view line)
{
    const std::string cp = charset::IsoToCp1250(line);
    const std::string iso = charset::Cp1250ToIso(line);
    FUZZ_CHECK(charset::IsoToCp1250Replace(line) == cp);
    FUZZ_CHECK(cp.size() == line.size() && iso.size() == line.size());
    bool holdsCp = false, holdsIso = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        const int k = indexIn(kIso, b);
        const int l = indexIn(kCp, b);
        FUZZ_CHECK(static_cast<unsigned char>(cp[i]) == (k >= 0 ? kCp[k] : b));
        FUZZ_CHECK(static_cast<unsigned char>(iso[i]) == (l >= 0 ? kIso[l] : b));
        holdsCp |= l >= 0;
        holdsIso |= k >= 0;
    }
    // Each map undoes the other on text it produced.
    if (!holdsCp) FUZZ_CHECK(charset::Cp1250ToIso(cp) == line);
    if (!holdsIso) FUZZ_CHECK(charset::IsoToCp1250(iso) == line);

    // The buffer forms, also in place, into exactly the room of the line.
    std::unique_ptr<char[]> buf(new char[line.size() + 1]);
    charset::IsoToCp1250(line.data(), line.size(), buf.get());
    FUZZ_CHECK(std::string_view(buf.get(), line.size()) == cp);
    charset::Cp1250ToIso(buf.get(), line.size(), buf.get());
    if (!holdsCp) FUZZ_CHECK(std::string_view(buf.get(), line.size()) == line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
        if (i == size || bytes[i] == '\n') {
            lines.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    checkLower(bytes);
    checkDetection(lines);
    checkMaps(bytes);
    return 0;
}
