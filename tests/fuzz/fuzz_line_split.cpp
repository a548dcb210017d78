// The editor's load: a file's bytes split into lines (the document's read)
// and turned into its UTF-8 text with LF breaks (the control's own load). Both
// must see the same lines and the same break style.
#include "FuzzSupport.h"

#include "platform/synedit/Cp1250Text.h"

#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* p = reinterpret_cast<const char*>(data);
    bool hasCR = true, hasLF = true;
    const std::vector<std::string> lines = synedit::splitRawLines(p, size, hasCR, hasLF);

    // The breaks, CR LF counted once, and the text they end normalised to LF.
    std::size_t breaks = 0;
    bool cr = false, lf = false;
    std::string normal;
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] == '\r') {
            cr = true;
            if (i + 1 < size && p[i + 1] == '\n') lf = true, ++i;
            normal.push_back('\n');
            ++breaks;
        } else if (p[i] == '\n') {
            lf = true;
            normal.push_back('\n');
            ++breaks;
        } else {
            normal.push_back(p[i]);
        }
    }
    FUZZ_CHECK(hasCR == cr && hasLF == lf);
    // A final break ends the last line and starts none: the text without it
    // has one line more than breaks.
    const bool endsWithBreak = !normal.empty() && normal.back() == '\n';
    if (endsWithBreak) {
        normal.pop_back();
        --breaks;
    }
    if (size == 0)
        FUZZ_CHECK(lines.empty());
    else
        FUZZ_CHECK(lines.size() == breaks + 1);

    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find_first_of("\r\n") == std::string::npos);
        if (i > 0) joined.push_back('\n');
        joined += lines[i];
    }
    FUZZ_CHECK(joined == normal);

    // The whole load's text is the lines' UTF-8 forms, each ended by LF
    // (the last one only when the file ended with a break).
    std::unique_ptr<char[]> out(new char[3 * size + 1]);
    bool loadCR = true, loadLF = true;
    const std::size_t n = synedit::rawCp1250ToUtf8Lf(p, size, out.get(), loadCR, loadLF);
    FUZZ_CHECK(n <= 3 * size);
    FUZZ_CHECK(loadCR == cr && loadLF == lf);
    std::string expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        synedit::appendCp1250AsUtf8(lines[i], expected);
        if (i + 1 < lines.size() || endsWithBreak) expected.push_back('\n');
    }
    FUZZ_CHECK(std::string_view(out.get(), n) == expected);

    // And the control's own write gives the 8-bit lines back.
    std::string written;
    synedit::appendUtf8AsCp1250(expected, written, "\r\n");
    std::string crlf;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        crlf += lines[i];
        if (i + 1 < lines.size() || endsWithBreak) crlf += "\r\n";
    }
    FUZZ_CHECK(written == crlf);
    return 0;
}
