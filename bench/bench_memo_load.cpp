// Loading a 20 MiB CP-1250 file into the editor control (raw load, split into
// lines, shown) against a bare QScintilla editor given the same text with setText.
// Run with QT_QPA_PLATFORM=offscreen.
#include "BenchSupport.h"
#include "platform/synedit/SynMemo.h"
#include "platform/win/CodePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Builds exactly `size` bytes from a fixed word list picked by a linear congruential sequence
// seeded with 12345, so every run writes the same file, with CRLF line breaks.
std::string polishText(std::size_t size)
{
    // Words with the Polish letters in their CP-1250 codes, lines of 40 to 100 bytes.
    const std::vector<std::string> words = {
        "Za\xBF\xF3\xB3\xE6",
        "g\xEA\x9C"
        "l\xB9",
        "ja\x9F\xF1",
        "<p>",
        "</p>",
        "\xA3\xF3"
        "d\x9F",
        "\x8C"
        "wi\xEAty",
        "ksi\xB9\xBF"
        "ka",
        "i",
        "w",
        "na",
        "charset=windows-1250",
        "\xAF\xF3\xB3ty",
        "pi\xEA"
        "kny",
        "dzie\xF1",
        "<a href=\"x.htm\">",
        "tekst",
        "\x8F"
        "d\x9F"
        "b\xB3o",
    };
    std::string out;
    out.reserve(size + 128);
    unsigned seed = 12345;
    std::size_t lineStart = 0;
    while (out.size() < size) {
        seed = seed * 1103515245u + 12345u;
        out += words[(seed >> 16) % words.size()];
        // The threshold is 40 plus (seed >> 8) % 60, so 40 to 99 bytes; with a remainder of 15,
        // the line breaks after the first word that takes it past 55 bytes.
        if (out.size() - lineStart > 40 + (seed >> 8) % 60) {
            out += "\r\n";
            lineStart = out.size();
        } else {
            out += ' ';
        }
    }
    // The loop can overshoot by one word and its separator; cutting back to `size` may split a
    // word or a CRLF at the very end.
    out.resize(size);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("polish.htm");
    const std::string bytes = polishText(20u << 20);
    writeBenchFile(path, bytes);
    // The bare editor gets the text already converted to UTF-16 outside its timing, so its figure
    // covers only setText and the paint, while the memo's figure also covers reading and decoding
    // the file.
    const QString unicode = QString::fromStdU16String(win::AnsiToWide(bytes));

    const int runs = benchRuns(argc, argv);
    std::vector<double> memoTimes, bareTimes;
    for (int run = 0; run < runs; ++run) {
        {
            QsciScintilla bare;
            bare.setUtf8(true);
            bare.resize(800, 600);
            bare.show();
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            bare.setText(unicode);
            bare.repaint();
            QCoreApplication::processEvents();
            bareTimes.push_back(ms(t));
        }
        {
            synedit::TSynMemo memo;
            memo.resize(800, 600);
            memo.show();
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            memo.Lines().LoadFromFile(path);
            memo.repaint();
            QCoreApplication::processEvents();
            memoTimes.push_back(ms(t));
            // On the first run only, it times reading every line one by one, taking them all as a
            // vector, and assigning that vector back.
            if (run == 0) {
                std::printf("lines: %d\n", memo.Lines().Count());
                QElapsedTimer g;
                g.start();
                std::size_t total = 0;
                for (int i = 0, n = memo.Lines().Count(); i < n; ++i)
                    total += memo.Lines().Get(i).size();
                const double getAll = ms(g);
                g.restart();
                const auto all = memo.Lines().ToVector();
                const double toVector = ms(g);
                g.restart();
                memo.Lines().Assign(all);
                const double assign = ms(g);
                std::printf("Get of every line: %.1f ms (%zu bytes); ToVector: %.1f ms; Assign: %.1f ms\n",
                            getAll, total, toVector, assign);
            }
        }
    }
    // Medians are the middle element after sorting; with the default 5 runs, index 2. benchRuns
    // keeps runs at least 1, so neither vector is empty.
    std::sort(memoTimes.begin(), memoTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    const double memo = memoTimes[memoTimes.size() / 2], bare = bareTimes[bareTimes.size() / 2];
    std::printf("file: %zu bytes, %d runs, medians\n", bytes.size(), runs);
    std::printf("TSynMemo LoadFromFile + paint: %8.1f ms\n", memo);
    std::printf("QsciScintilla setText + paint: %8.1f ms\n", bare);
    // Above 1 the memo is slower than the bare editor.
    std::printf("ratio: %.2f (goal <= 1.5)\n", memo / bare);
    return 0;
}
