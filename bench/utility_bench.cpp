// The utility's file roads as commands, to be timed beside iconv:
//   utility_bench gen OUT MIB     Polish UTF-8 text, lines of 20 to 200 characters, LF ends
//   utility_bench read IN [OUT]   UTF-8 file -> line list [-> UTF-16LE, each line ended by LF]
//   utility_bench write IN OUT    UTF-16LE (mark, CR LF ends) -> line list as the dialog cuts it -> the
//   writer utility_bench iconv-write IN OUT   the same UTF-16LE -> iconv(3) -> OUT, in-process
// With BENCH_TIMES set, both print the time of their in-process phase on
// stderr; otherwise write prints the writer's time, in seconds, on stdout.
// BENCH_RUNS=n makes write run the writer n times on the same list.
#include "TextLines.h"
#include "UTF8TextFile.h"
#include "platform/io/LargeBuffer.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

const char* const kWords[] = {
    "zażółć",      "gęślą",       "jaźń",       "pójdźże",   "kiń",         "tę",      "chmurność",
    "w",           "głąb",        "flaszy",     "książka",   "źródło",      "łódź",    "ściana",
    "żółw",        "mężczyzna",   "dzień",      "noc",       "miasto",      "wieś",    "rzeka",
    "góra",        "las",         "pole",       "słońce",    "księżyc",     "gwiazda", "człowiek",
    "kobieta",     "dziecko",     "szkoła",     "praca",     "dom",         "ogród",   "kwiat",
    "drzewo",      "ptak",        "pies",       "kot",       "koń",         "krowa",   "świnia",
    "kura",        "gęś",         "kaczka",     "ryba",      "woda",        "ogień",   "ziemia",
    "powietrze",   "i",           "a",          "że",        "się",         "na",      "do",
    "nie",         "jest",        "był",        "będzie",    "bardzo",      "dobrze",  "źle",
    "szybko",      "wolno",       "często",     "rzadko",    "zawsze",      "nigdy",   "dziś",
    "jutro",       "wczoraj",     "teraz",      "potem",     "Łódź",        "Gdańsk",  "Kraków",
    "Wrocław",     "Poznań",      "Szczecin",   "Białystok", "Częstochowa", "Żywiec",  "Śląsk",
    "umiejętność", "rozwiązanie", "przyjaciel", "wiadomość", "pieniądze",   "zwierzę", "jabłko",
    "gruszka",
};

int generate(const char* out, long mib)
{
    FILE* f = std::fopen(out, "wb");
    if (!f) return 1;
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const long target = mib * 1024 * 1024;
    long written = 0;
    std::string line;
    const int nWords = sizeof kWords / sizeof kWords[0];
    while (written < target) {
        const int want = 20 + static_cast<int>(next() % 181); // characters
        line.clear();
        int chars = 0;
        while (true) {
            const char* w = kWords[next() % nWords];
            const int wchars = QString::fromUtf8(w).size();
            if (chars + wchars + (chars ? 1 : 0) > want) break;
            if (chars)
                line += next() % 9 == 0 ? ", " : " ",
                    chars += 1 + (line.back() == ' ' && line[line.size() - 2] == ',');
            line += w;
            chars += wchars;
        }
        while (chars < want)
            line += '.', ++chars;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), f);
        written += static_cast<long>(line.size());
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

// Reads IN into the line list. With OUT, then writes the list as UTF-16LE
// (each line ended by LF) for comparison with iconv; without, exits right away.
int readRoad(const char* in, const char* out)
{
    const std::u16string path = QString::fromLocal8Bit(in).toStdU16String();
    const auto t0 = Clock::now();
    std::vector<CString> lines;
    {
        UTF8TextFileReader reader(path.c_str());
        if (!reader.IsOpen() || !reader.ReadAllLines(lines)) return 1;
    }
    const auto t1 = Clock::now();
    if (std::getenv("BENCH_TIMES"))
        std::fprintf(stderr, "read: %zu lines into the list in %.3f s (in-process)\n", lines.size(),
                     seconds(t0, t1));
    if (!out) return 0;
    FILE* f = std::fopen(out, "wb");
    if (!f) return 1;
    std::vector<char16_t> buf;
    buf.reserve(1 << 16);
    for (const CString& l : lines) {
        const char16_t* p = l.GetString();
        buf.insert(buf.end(), p, p + l.GetLength());
        buf.push_back(u'\n');
        if (buf.size() >= (1 << 15)) {
            std::fwrite(buf.data(), 2, buf.size(), f);
            buf.clear();
        }
    }
    std::fwrite(buf.data(), 2, buf.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}

// Builds the line list from IN (UTF-16LE with the mark and CR LF ends, as
// iconv makes it from a marked CR LF text) as the main dialog builds the one
// it saves, from the text in one piece, then writes it with the file writer.
// The input's last CR LF is its last line's own end, which the writer writes.
int writeRoad(const char* in, const char* out)
{
    std::vector<CString> lines;
    {
        FILE* f = std::fopen(in, "rb");
        if (!f) return 1;
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
        io::PreferHugePages(text.data(), static_cast<std::size_t>(text.size()) * 2);
        const std::size_t got = std::fread(text.data(), 2, static_cast<std::size_t>(text.size()), f);
        std::fclose(f);
        text.truncate(static_cast<qsizetype>(got));
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
        SplitTextLines(std::move(text), lines);
    }
    const std::u16string target = QString::fromLocal8Bit(out).toStdU16String();
    const int runs = std::getenv("BENCH_RUNS") ? std::max(1, std::atoi(std::getenv("BENCH_RUNS"))) : 1;
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        UTF8TextFileWriter writer(target.c_str());
        if (!writer.IsOpen()) return 1;
        for (const CString& l : lines)
            if (!writer.WriteLine(l.GetString())) return 1;
        if (!writer.Close()) return 1;
        best = std::min(best, seconds(t0, Clock::now()));
    }
    if (std::getenv("BENCH_TIMES"))
        std::fprintf(stderr, "write: %zu lines by the writer in %.3f s (in-process, best of %d)\n",
                     lines.size(), best, runs);
    else
        std::printf("%.6f\n", best);
    return 0;
}

// The writer's like in-process: iconv(3) converting the same UTF-16LE text
// (mark and CR LF ends included, so its bytes equal the writer's file) and
// writing it to OUT; the input is in memory before the clock starts. Prints
// the time in seconds.
int iconvWrite(const char* in, const char* out)
{
    FILE* f = std::fopen(in, "rb");
    if (!f) return 1;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<char> all(static_cast<std::size_t>(size));
    const std::size_t got = std::fread(all.data(), 1, all.size(), f);
    std::fclose(f);
    const auto t0 = Clock::now();
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 1;
    FILE* o = std::fopen(out, "wb");
    if (!o) return 1;
    std::vector<char> buf(64 * 1024);
    char* src = all.data();
    std::size_t left = got;
    while (left > 0) {
        char* dst = buf.data();
        std::size_t room = buf.size();
        if (iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1) && errno != E2BIG) return 1;
        std::fwrite(buf.data(), 1, buf.size() - room, o);
    }
    iconv_close(cd);
    if (std::fclose(o) != 0) return 1;
    std::printf("%.6f\n", seconds(t0, Clock::now()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && !std::strcmp(argv[1], "gen")) return generate(argv[2], std::atol(argv[3]));
    if ((argc == 3 || argc == 4) && !std::strcmp(argv[1], "read"))
        return readRoad(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 4 && !std::strcmp(argv[1], "write")) return writeRoad(argv[2], argv[3]);
    if (argc == 4 && !std::strcmp(argv[1], "iconv-write")) return iconvWrite(argv[2], argv[3]);
    std::fprintf(stderr, "usage: %s gen OUT MIB | read IN [OUT] | write IN OUT | iconv-write IN OUT\n",
                 argv[0]);
    return 2;
}
