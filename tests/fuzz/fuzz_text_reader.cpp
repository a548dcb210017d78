// The utility's reader on a file of arbitrary bytes: its lines are the file's
// text (read in text mode, the mark skipped) split at LF; a line that is not
// well-formed UTF-8 or holds a zero byte, and the 1A byte, fail the read.
#include "FuzzSupport.h"

#include "UTF8TextFile.h"
#include "platform/mfc/Exceptions.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const std::string& scratchPath()
{
    static const std::string path = [] {
        std::string p = (QDir::tempPath() + "/reader-fuzz-XXXXXX").toStdString();
        const int fd = mkstemp(p.data());
        FUZZ_CHECK(fd >= 0);
        close(fd);
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return p;
    }();
    return path;
}

// What a text-mode read gives: the byte 1A ends the text, CR LF becomes LF.
std::string textModeBytes(std::string_view file)
{
    file = file.substr(0, std::min(file.find('\x1A'), file.size()));
    std::string text;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
        text.push_back(file[i]);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = scratchPath();
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        FUZZ_CHECK(f);
        FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
        FUZZ_CHECK(std::fclose(f) == 0);
    }

    std::string text = textModeBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const bool mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (mark) text.erase(0, 3);
    // The expected lines: none for no text; otherwise the final LF ends the
    // last line, and there is one line more than the LFs before it.
    std::vector<std::string> expected;
    if (!text.empty()) {
        if (text.back() == '\n') text.pop_back();
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == '\n') {
                expected.push_back(text.substr(start, i - start));
                start = i + 1;
            }
    }
    bool valid = std::memchr(data, 0x1A, size) == nullptr && text.find('\0') == std::string::npos;
    std::u16string joined;
    for (std::size_t i = 0; valid && i < expected.size(); ++i) {
        const auto wide = fuzzref::strictUtf8ToUtf16(expected[i]);
        if (!wide) {
            valid = false;
            break;
        }
        if (i > 0) joined.push_back(u'\n');
        joined += *wide;
    }

    const std::u16string name = QString::fromStdString(path).toStdU16String();
    UTF8TextFileReader reader(name.c_str());
    FUZZ_CHECK(reader.IsOpen());
    FUZZ_CHECK(reader.HasBOM() == mark);
    std::vector<CString> lines;
    try {
        FUZZ_CHECK(reader.ReadAllLines(lines));
        FUZZ_CHECK(valid);
    } catch (const mfc::COleException&) {
        FUZZ_CHECK(!valid);
        return 0;
    }
    FUZZ_CHECK(lines.size() == expected.size());
    std::u16string got;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) got.push_back(u'\n');
        got.append(lines[i].GetString(), lines[i].GetLength());
    }
    FUZZ_CHECK(got == joined);
    return 0;
}
