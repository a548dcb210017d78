// Opening a 20 MiB (or, as the second argument says, bigger) UTF-8 HTML document with Polish text into a tab
// of the main window (raw load, charset detection, decoding from UTF-8, shown with the HTML lexer) against a
// bare QScintilla editor given the same text with setText and QScintilla's HTML lexer. Run with
// QT_QPA_PLATFORM=offscreen.
#include "BenchSupport.h"
#include "Unit1.h"

#include "platform/vcl/Application.h"

#include <Qsci/qscilexerhtml.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace
{

// HTML paragraphs of Polish words in UTF-8 under a charset=utf-8 declaration.
std::string polishHtml(std::size_t size)
{
    const std::vector<std::string> words = {
        "i",      "w",      "na",       "się",       "nie",    "że",
        "jest",   "jak",    "przez",    "był",       "może",   "również",
        "między", "dzień",  "ludzi",    "można",     "będzie", "został",
        "świat",  "życie",  "człowiek", "wiadomość", "Łódź",   "Kraków",
        "Gdańsk", "Poznań", "książka",  "język",     "ręka",   "głowa",
        "słowo",  "pięć",   "tysiąc",   "<b>",       "</b>",   "<a href=\"strona.htm\">",
        "</a>",   "zażółć", "gęślą",    "jaźń",      "dom",    "praca"};
    std::string out =
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
        "<title>Tekst</title>\r\n</head>\r\n<body>\r\n";
    return paragraphHtml(std::move(out), words, size);
}

// The CPU time the calling thread has used, in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("polish.htm");
    // The size in MiB: the second argument (20 by default).
    const std::size_t mib = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 20u;
    const std::string bytes = polishHtml(mib << 20);
    writeBenchFile(path, bytes);
    // "mem" / "mem-bare": the memory a fresh process holds after one open, per
    // input byte (resident set before and after, the document still open).
    if (argc > 1 && (std::string(argv[1]) == "mem" || std::string(argv[1]) == "mem-bare")) {
        const bool bareOnly = std::string(argv[1]) == "mem-bare";
        auto rss = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            status.open(QIODevice::ReadOnly);
            for (const QByteArray& l : status.readAll().split('\n'))
                if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toDouble() * 1024;
            return 0.0;
        };
        TForm1 form(dir.filePath(QStringLiteral("Quorvel")));
        vcl::Application().MainForm = &form;
        form.resize(800, 600);
        form.show();
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setLexer(new QsciLexerHTML(&editor));
        editor.resize(800, 600);
        if (bareOnly) editor.show();
        QCoreApplication::processEvents();
        const double before = rss();
        if (bareOnly) {
            editor.setText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
            editor.repaint();
        } else {
            form.OpenDocumentTab(QStringLiteral("polish.htm"), path);
            form.ActiveMemo()->repaint();
        }
        QCoreApplication::processEvents();
        const double after = rss();
        std::printf("%s: %.2f bytes of memory per input byte for the document (%.1f MiB for %.1f MiB); "
                    "the whole process %.2f\n",
                    bareOnly ? "QsciScintilla setText" : "Quorvel OpenDocumentTab",
                    (after - before) / bytes.size(), (after - before) / 1048576.0, bytes.size() / 1048576.0,
                    after / bytes.size());
        vcl::Application().MainForm = nullptr;
        return 0;
    }
    const int runs = benchRuns(argc, argv);
    std::vector<double> ours, bare, oursCpu, bareCpu;
    for (int run = 0; run < runs; ++run) {
        {
            QsciScintilla editor;
            editor.setUtf8(true);
            editor.setLexer(new QsciLexerHTML(&editor));
            editor.resize(800, 600);
            editor.show();
            QCoreApplication::processEvents();
            const double cpu = threadCpuMs();
            QElapsedTimer t;
            t.start();
            // The peer takes the text as a program holding it already decoded would.
            editor.setText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
            editor.repaint();
            QCoreApplication::processEvents();
            bare.push_back(ms(t));
            bareCpu.push_back(threadCpuMs() - cpu);
        }
        {
            TForm1 form(dir.filePath(QStringLiteral("Quorvel")));
            vcl::Application().MainForm = &form;
            form.resize(800, 600);
            form.show();
            QCoreApplication::processEvents();
            const double cpu = threadCpuMs();
            QElapsedTimer t;
            t.start();
            form.OpenDocumentTab(QStringLiteral("polish.htm"), path);
            form.ActiveMemo()->repaint();
            QCoreApplication::processEvents();
            ours.push_back(ms(t));
            oursCpu.push_back(threadCpuMs() - cpu);
            if (run == 0)
                std::printf("lines: %d, encoding %s, working %d\n", form.ActiveMemo()->Lines().Count(),
                            qPrintable(form.ActiveTab()->Hint()), form.ComboBox1->currentIndex());
            vcl::Application().MainForm = nullptr;
        }
    }
    const auto [o, oLow, oHigh] = medianAndRange(ours);
    const auto [b, bLow, bHigh] = medianAndRange(bare);
    const auto [oc, ocLow, ocHigh] = medianAndRange(oursCpu);
    const auto [bc, bcLow, bcHigh] = medianAndRange(bareCpu);
    std::printf("file: %zu bytes, %d runs, medians [ranges]\n", bytes.size(), runs);
    std::printf("Quorvel OpenDocumentTab (load, detect, decode, HTML lexer) + paint: %8.1f ms [%.1f..%.1f], "
                "CPU %.1f ms [%.1f..%.1f]\n",
                o, oLow, oHigh, oc, ocLow, ocHigh);
    std::printf("QsciScintilla setText with the HTML lexer + paint:               %8.1f ms [%.1f..%.1f], "
                "CPU %.1f ms [%.1f..%.1f]\n",
                b, bLow, bHigh, bc, bcLow, bcHigh);
    // The CPU time of the GUI thread tells the same on a busy machine, where
    // the elapsed time also counts waiting for a processor.
    std::printf("ratio: %.2f, of the CPU times %.2f (goal <= 0.7)\n", o / b, oc / bc);
    // The first run is the one a user meets: every page of its buffers is
    // fresh, where later runs may reuse what an earlier one freed.
    std::printf("first run: ours %.1f ms, bare %.1f ms, ratio %.2f\n", ours[0], bare[0], ours[0] / bare[0]);
    return 0;
}
