// A tab switch to a big document without a charset line, through the main
// window: the switch handler (the followed first "charset", status panels),
// the whole search of the editor's own buffer it rests on, and the
// line-by-line detection they replaced (every line read out of the control and
// searched), on the same document, 20 and 100 MiB.
// Run with QT_QPA_PLATFORM=offscreen; the first argument is the number of runs.
#include "BenchSupport.h"
#include "Unit1.h"

#include "Charset.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Polish HTML in UTF-8 with no "charset" anywhere.
std::string undeclaredHtml(std::size_t size)
{
    const std::vector<std::string> words = {
        "i",        "w",    "na",        "się",     "nie",   "że",    "jest",  "jak",
        "przez",    "był",  "może",      "również", "dzień", "ludzi", "świat", "życie",
        "człowiek", "Łódź", "Kraków",    "książka", "język", "<b>",   "</b>",  "zażółć",
        "gęślą",    "jaźń", "character", "set",     "chars", "dom",   "praca"};
    std::string out = "<html>\r\n<head>\r\n<title>Tekst</title>\r\n</head>\r\n<body>\r\n";
    return paragraphHtml(std::move(out), words, size);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int runs = benchRuns(argc, argv);
    for (const std::size_t mib : {20u, 100u}) {
        const QString path = dir.filePath(QStringLiteral("big%1.htm").arg(mib));
        writeBenchFile(path, undeclaredHtml(mib << 20));
        writeBenchFile(dir.filePath("small.htm"), "<p>small</p>\r\n");
        TForm1 form(dir.filePath(QStringLiteral("Quorvel")));
        vcl::Application().MainForm = &form;
        form.resize(800, 600);
        form.show();
        form.OpenDocumentTab(QStringLiteral("small.htm"), dir.filePath("small.htm"));
        form.OpenDocumentTab(QStringLiteral("big.htm"), path);
        QCoreApplication::processEvents();
        synedit::TSynMemo* big = form.ActiveMemo();
        std::vector<double> ours, lines, whole;
        for (int run = 0; run < runs; ++run) {
            form.PC->SetActivePage(form.PC->Pages(0));
            form.PCChange(nullptr);
            form.PC->SetActivePage(form.PC->Pages(1));
            QElapsedTimer t;
            t.start();
            form.PCChange(nullptr);
            ours.push_back(ms(t));
            // The one whole search of the buffer (made with the load; again
            // after an edit the followed offset cannot account for).
            t.restart();
            const std::size_t at = charset::FindCharsetWord(big->BufferText(), 0);
            whole.push_back(ms(t));
            if (at != std::string_view::npos) return 1;
            // The same detection line by line, as before.
            t.restart();
            const auto found =
                charset::FindCharsetLine(big->Lines().Count(), [big](int i) { return big->Lines().Get(i); });
            lines.push_back(ms(t));
            if (found || form.Label3->text() != QStringLiteral("00")) {
                std::fprintf(stderr, "a charset line was found: the bench document is wrong\n");
                return 1;
            }
        }
        const Spread o = medianAndRange(ours), l = medianAndRange(lines), w = medianAndRange(whole);
        std::printf(
            "%3zu MiB, %d lines, %d runs: tab switch median %.2f ms [%.2f..%.2f]; whole buffer search "
            "%.2f ms [%.2f..%.2f]; line by line (before) %.2f ms [%.2f..%.2f]; goal <= 10 ms at 100 MiB\n",
            mib, big->Lines().Count(), runs, o.median, o.low, o.high, w.median, w.low, w.high, l.median,
            l.low, l.high);
        vcl::Application().MainForm = nullptr;
    }
    return 0;
}
