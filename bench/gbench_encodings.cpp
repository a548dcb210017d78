// In-process throughput of the editor's conversions on Polish text.
#include "editor/text/Charset.h"
#include "editor/text/DocumentCodec.h"
#include "editor/text/Unicode.h"

#include "platform/win/CodePage.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <string>
#include <vector>

namespace
{

// Lines of Polish prose in UTF-8, about `bytes` long in all.
const std::vector<std::string>& polishUtf8Lines()
{
    // Built on the first call and kept for the program's life, so every benchmark reads the same
    // lines and none pays for making them inside its timed loop.
    static const std::vector<std::string> lines = [] {
        const char* words[] = {"i",
                               "w",
                               "na",
                               "się",
                               "nie",
                               "że",
                               "jest",
                               "jak",
                               "przez",
                               "był",
                               "może",
                               "zażółć",
                               "gęślą",
                               "jaźń",
                               "źdźbło",
                               "łódź",
                               "żółw",
                               "ściana",
                               "źródło",
                               "książka",
                               "język",
                               "człowiek",
                               "społeczeństwo",
                               "Łódź",
                               "Kraków",
                               "Gdańsk",
                               "Świętokrzyskie",
                               "Żywiec",
                               "wiadomość",
                               "odpowiedź",
                               "dom",
                               "okno",
                               "praca"};
        // A fixed seed gives the same text on every run, so throughputs from different runs
        // compare.
        std::mt19937 rng(1250);
        // pick covers every index of words; count gives 6 to 16 words per line, both ends
        // included.
        std::uniform_int_distribution<int> pick(0, std::size(words) - 1), count(6, 16);
        std::vector<std::string> out;
        std::size_t total = 0;
        // Lines are added until the total reaches 4 MiB (4194304 bytes); the last line may carry
        // it past that by up to one line's length.
        while (total < (4u << 20)) {
            std::string line;
            for (int n = count(rng), i = 0; i < n; ++i) {
                if (i) line += ' ';
                line += words[pick(rng)];
            }
            line += '.';
            // The +1 counts the line's break, as totalBytes does, so total here equals totalBytes
            // of the result.
            total += line.size() + 1;
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

// Each line counts one byte more for its break; lines "a." and "bc." give 3 + 4 = 7.
std::size_t totalBytes(const std::vector<std::string>& lines)
{
    std::size_t n = 0;
    for (const auto& l : lines)
        n += l.size() + 1;
    return n;
}

// The same lines as CP-1250 bytes.
const std::vector<std::string>& cp1250Lines()
{
    // Converted once from the UTF-8 lines, in the same order and count.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        for (const auto& l : polishUtf8Lines())
            out.push_back(win::toAnsi(QString::fromStdString(l)));
        return out;
    }();
    return lines;
}

// The lines as one file's text, LF between them.
std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& l : lines) {
        // A break goes only between lines, so the text is one byte shorter than totalBytes of the
        // same lines.
        if (!text.empty()) text += '\n';
        text += l;
    }
    return text;
}

void BM_Utf8ToWideText(benchmark::State& state)
{
    const auto& lines = polishUtf8Lines();
    for (auto _ : state)
        for (const auto& l : lines)
            benchmark::DoNotOptimize(Utf8ToWideText(l));
    // The bytes processed are the UTF-8 input, with one byte per line for a break that is never
    // converted.
    state.SetBytesProcessed(state.iterations() * totalBytes(lines));
}

// The reading roads over a whole file into the control's text.
void BM_DecodeDocument(benchmark::State& state)
{
    // The argument is a charset kind: ckUtf8 decodes the UTF-8 lines; any other kind decodes the
    // CP-1250 lines.
    const int working = static_cast<int>(state.range(0));
    const std::string file = joined(working == ckUtf8 ? polishUtf8Lines() : cp1250Lines());
    for (auto _ : state) {
        // DecodeDocument takes the string by move, so each iteration needs a fresh copy; it is
        // made with the clock paused so only the decode is timed.
        state.PauseTiming();
        std::string bytes = file; // the bytes a load reads, taken over by the decode
        state.ResumeTiming();
        benchmark::DoNotOptimize(codec::DecodeDocument(std::move(bytes), working));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

void BM_WideTextToUtf8(benchmark::State& state)
{
    std::vector<std::u16string> wide;
    for (const auto& l : polishUtf8Lines())
        wide.push_back(Utf8ToWideText(l));
    for (auto _ : state)
        for (const auto& w : wide)
            benchmark::DoNotOptimize(WideTextToUtf8(w));
    state.SetBytesProcessed(state.iterations() * totalBytes(cp1250Lines()));
}

// The save's road from the control's buffer: the same lines as the control
// holds them (UTF-8, LF breaks), written in chunks to a sink that only keeps
// their size.
void BM_WriteDocumentTextUtf8(benchmark::State& state)
{
    // The same text that joined gives for these lines.
    std::string text;
    for (const auto& l : polishUtf8Lines()) {
        if (!text.empty()) text += '\n';
        text += l;
    }
    for (auto _ : state) {
        std::size_t written = 0;
        // The sink only adds up chunk sizes, so the time is the conversion and chunking without
        // any copy or file write.
        codec::WriteDocumentText(text, true, static_cast<TCharsetKind>(state.range(0)),
                                 [&](std::string_view chunk) { written += chunk.size(); });
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_IsoToCp1250(benchmark::State& state)
{
    std::vector<std::string> iso;
    for (const auto& l : cp1250Lines())
        iso.push_back(charset::Cp1250ToIso(l));
    // Sized once to the lines plus one byte each; the loop writes them back to back, so the last
    // bytes are never written.
    std::string out(totalBytes(iso), '\0');
    for (auto _ : state) {
        char* o = out.data();
        for (const auto& l : iso) {
            // The pointer advances by each input line's length, so the conversion is taken to
            // write exactly one byte per input byte.
            charset::IsoToCp1250(l.data(), l.size(), o);
            o += l.size();
        }
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(state.iterations() * totalBytes(iso));
}

void BM_FindCharsetLine(benchmark::State& state)
{
    const auto& lines = cp1250Lines();
    // The whole list is searched each iteration, so the throughput is over the full 4 MiB.
    for (auto _ : state)
        benchmark::DoNotOptimize(charset::FindCharsetLine(lines));
    state.SetBytesProcessed(state.iterations() * totalBytes(lines));
}

} // namespace

BENCHMARK(BM_Utf8ToWideText);
// Each argument is a separate benchmark with its own result line.
BENCHMARK(BM_DecodeDocument)->Arg(ckUtf8)->Arg(ckIso88592)->Arg(ckCp1250);
BENCHMARK(BM_WideTextToUtf8);
BENCHMARK(BM_WriteDocumentTextUtf8)->Arg(ckUtf8)->Arg(ckIso88592)->Arg(ckCp1250)->Arg(ckUnknown);
BENCHMARK(BM_IsoToCp1250);
BENCHMARK(BM_FindCharsetLine);
BENCHMARK_MAIN();
