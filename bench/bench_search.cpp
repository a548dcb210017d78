// Find and replace-all in the editor control over a big CP-1250 file, against
// `grep -i` and `sed` over the same file (whole commands); the replace-all's
// saved output is first compared with sed's, and the times per MiB show how
// they grow with the file.
//   bench_search FILE WORD [RUNS]
// FILE: CP-1250 text (make it with run_search.sh, in /tmp); WORD: a word in
// UTF-8, as typed in the dialog, that stands only near the end of FILE. Run
// with QT_QPA_PLATFORM=offscreen.
#include "BenchSupport.h"
#include "platform/synedit/SynMemo.h"
#include "platform/synedit/SynSearch.h"
#include "platform/win/CodePage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

struct Stats {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median()
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double lo() { return *std::min_element(v.begin(), v.end()); }
    double hi() { return *std::max_element(v.begin(), v.end()); }
};

void line(const char* what, Stats& ours, Stats& ref, const char* refName)
{
    const double m = ours.median(), r = ref.median();
    std::printf("%-28s ours %8.1f ms [%.1f-%.1f]  %s %8.1f ms [%.1f-%.1f]  ratio %.2f\n", what, m, ours.lo(),
                ours.hi(), refName, r, ref.lo(), ref.hi(), m / r);
}

void run_command(const std::string& command)
{
    if (std::system(command.c_str()) == -1) std::printf("cannot run: %s\n", command.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_search FILE WORD [RUNS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const std::string word = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    synedit::TSynMemo memo;
    memo.resize(800, 600);
    memo.show();
    memo.Lines().LoadFromFile(path);
    QCoreApplication::processEvents();
    std::printf("file: %s, %zu bytes in the control, %d lines, %d runs, medians [range]\n", argv[1],
                memo.BufferText().size(), memo.Lines().Count(), runs);

    // The references as whole commands (through the shell, which adds about 1 ms).
    // grep reads the file's CP-1250 bytes, so it gets the word in CP-1250.
    const std::string grepCommand =
        "grep -i '" + win::toAnsi(QString::fromUtf8(word)) + "' '" + argv[1] + "' >/dev/null";
    const std::string sedCommand = std::string("sed 's/jest/by\xB3/gi' '") + argv[1] + "' >/dev/null";

    // Find from the top, letter case ignored, as "Znajdź frazę" from the caret.
    Stats find, grep;
    for (int run = 0; run < runs; ++run) {
        memo.SetCaretXY(1, 1);
        QElapsedTimer t;
        t.start();
        const int found = synedit::SearchReplace(memo, word, word, 0);
        find.add(ms(t));
        if (found != 1) std::printf("find: %s not found\n", word.c_str());
        t.restart();
        run_command(grepCommand);
        grep.add(ms(t));
        if (run == 0) std::printf("find ends at line %d of %d\n", memo.CaretY(), memo.Lines().Count());
    }
    line("find near the end", find, grep, "grep -i");

    // "jest" -> "był" in the whole text, then its undo.
    Stats replace, undo, sed;
    const std::string byl = "był";
    for (int run = 0; run < runs; ++run) {
        memo.SetCaretXY(1, 1);
        QElapsedTimer t;
        t.start();
        const int n = synedit::SearchReplace(
            memo, "jest", byl, synedit::ssoReplace | synedit::ssoReplaceAll | synedit::ssoEntireScope);
        QCoreApplication::processEvents();
        replace.add(ms(t));
        if (run == 0) {
            // The outputs first: ours saved against sed's, byte for byte.
            const QString ours = QStringLiteral("/tmp/bench_search_ours.txt"),
                          theirs = QStringLiteral("/tmp/bench_search_sed.txt");
            memo.Lines().SaveToFile(ours);
            run_command(std::string("sed 's/jest/by\xB3/gi' '") + argv[1] + "' > " + theirs.toStdString());
            const QByteArray a = readBenchFile(ours), b = readBenchFile(theirs);
            std::printf("replace-all: %d matches, output %s sed's (%lld bytes)\n", n,
                        a == b ? "the same as" : "DIFFERENT from", static_cast<long long>(a.size()));
            QFile::remove(ours);
            QFile::remove(theirs);
        }
        t.restart();
        memo.Undo();
        QCoreApplication::processEvents();
        undo.add(ms(t));
        t.restart();
        run_command(sedCommand);
        sed.add(ms(t));
    }
    line("replace-all jest -> by\xC5\x82", replace, sed, "sed s///gi");
    line("its undo", undo, sed, "sed s///gi");
    const double mib = static_cast<double>(memo.BufferText().size()) / (1 << 20);
    std::printf("per MiB: replace-all %.1f ms, undo %.1f ms, sed %.1f ms\n", replace.median() / mib,
                undo.median() / mib, sed.median() / mib);
    return 0;
}
