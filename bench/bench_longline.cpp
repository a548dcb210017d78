// A page minified onto one very long line, opened in a tab of the main
// window (load, detection, decoding, HTML colouring, first paint), then the
// keys a user presses first, each timed up to the end of the paint it
// causes, and the window's closing. Beside it, as the reference, a bare
// QScintilla editor with its HTML lexer holding a much shorter line of the
// same text (the whole line takes it tens of seconds per key).
//   bench_longline [MB [REFERENCE_MB [RUNS]]]     defaults 50, 1, 5
// Run with QT_QPA_PLATFORM=offscreen, or under Xvfb for a real window. Each
// step is given as wall time and as the CPU time the process spent in it:
// the same on a quiet machine, and the CPU time still holds when other work
// shares the processors.
#include "BenchSupport.h"
#include "DocumentTab.h"
#include "Unit1.h"

#include "platform/synedit/SynMemo.h"
#include "platform/vcl/Application.h"

#include <Qsci/qscilexerhtml.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall and CPU time since its start.
struct Timer {
    QElapsedTimer wall;
    double cpu0 = 0;
    Timer() { restart(); }
    void restart()
    {
        wall.start();
        cpu0 = cpuMs();
    }
    std::pair<double, double> elapsed() { return {ms(wall), cpuMs() - cpu0}; }
};
using Samples = std::map<std::string, std::vector<std::pair<double, double>>>;

// One line of minified HTML with a script in it, UTF-8, Polish letters.
std::string oneLinePage(std::size_t bytes)
{
    std::string s = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Strona</title></head><body>";
    s.reserve(bytes + 256);
    for (long i = 0; s.size() + 140 < bytes; ++i) {
        if (i % 4 == 0)
            s += "<script>var o" + std::to_string(i) + "={id:" + std::to_string(i) +
                 ",n:\"zażółć gęślą jaźń\",t:[1,2,3]};</script>";
        else
            s += "<div class=\"k" + std::to_string(i % 97) + "\"><b>Łódź</b> jest, był i będzie.</div>";
    }
    s += "</body></html>\r\n";
    return s;
}

// The key, then the paint it causes.
std::pair<double, double> press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                                const QString& text = {})
{
    Timer t;
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
    w->repaint();
    QCoreApplication::processEvents();
    return t.elapsed();
}

const char* const kSteps[] = {
    "open + first paint", "Ctrl+End at once", "colouring caught up", "Ctrl+Home", "End",
    "Ctrl+End",           "typed letter",     "Backspace",           "undo",      "close"};

// The keys of one run; `w` is the editor control that has the focus. The
// first Ctrl+End comes at once; the others after the colouring, which goes
// on in the background, has reached the end.
void keys(QsciScintillaBase* w, Samples& out)
{
    out["Ctrl+End at once"].push_back(press(w, Qt::Key_End, Qt::ControlModifier));
    Timer wait;
    while (w->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) <
               w->SendScintilla(QsciScintillaBase::SCI_GETLENGTH) &&
           wait.wall.elapsed() < 120000)
        QCoreApplication::processEvents();
    out["colouring caught up"].push_back(wait.elapsed());
    out["Ctrl+Home"].push_back(press(w, Qt::Key_Home, Qt::ControlModifier));
    out["End"].push_back(press(w, Qt::Key_End));
    out["Ctrl+End"].push_back(press(w, Qt::Key_End, Qt::ControlModifier));
    out["typed letter"].push_back(press(w, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    out["Backspace"].push_back(press(w, Qt::Key_Backspace));
    out["undo"].push_back(press(w, Qt::Key_Z, Qt::ControlModifier));
    press(w, Qt::Key_Z, Qt::ControlModifier); // the letter too: nothing left to save
}

void report(const char* who, Samples& m)
{
    std::printf("%s\n", who);
    for (const char* step : kSteps) {
        auto& v = m[step];
        if (v.empty()) continue;
        std::vector<double> wall, cpu;
        for (auto [w, c] : v) {
            wall.push_back(w);
            cpu.push_back(c);
        }
        std::sort(wall.begin(), wall.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf(
            "  %-20s wall median %8.1f ms (range %.1f - %.1f), cpu median %8.1f ms (range %.1f - %.1f)\n",
            step, wall[wall.size() / 2], wall.front(), wall.back(), cpu[cpu.size() / 2], cpu.front(),
            cpu.back());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double mb = argc > 1 ? std::atof(argv[1]) : 50;
    const double refMb = argc > 2 ? std::atof(argv[2]) : 1;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath("min.htm");
    const std::string page = oneLinePage(static_cast<std::size_t>(mb * 1e6));
    writeBenchFile(path, page);
    std::printf("one line of %zu bytes, %d runs\n", page.size(), runs);

    Samples ours, bare;
    for (int run = 0; run < runs; ++run) {
        auto form = std::make_unique<TForm1>(dir.filePath(QStringLiteral("Quorvel")));
        vcl::Application().MainForm = form.get();
        form->resize(1000, 700);
        form->show();
        QCoreApplication::processEvents();
        Timer t;
        form->OpenDocumentTab(QStringLiteral("min.htm"), path);
        synedit::TSynMemo* memo = form->ActiveMemo();
        memo->repaint();
        QCoreApplication::processEvents();
        ours["open + first paint"].push_back(t.elapsed());
        if (run == 0) {
            // The bytes come back unchanged before any figure counts.
            const QString copy = dir.filePath("saved.htm");
            static_cast<DocumentTab*>(form->ActiveTab())->writeTo(copy, TCharsetKind{ckUtf8});
            const bool same = readBenchFile(copy) == QByteArray::fromStdString(page);
            std::printf("encoding %s, %d line(s), %ld rows shown; saved bytes %s\n",
                        qPrintable(form->ActiveTab()->Hint()), memo->Lines().Count(),
                        memo->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT),
                        same ? "equal the input" : "DIFFER");
            if (!same) return 1;
        }
        memo->setFocus();
        keys(memo, ours);
        if (memo->Modified()) std::printf("still modified after the undo\n");
        t.restart();
        form->close();
        vcl::Application().MainForm = nullptr;
        form.reset();
        QCoreApplication::processEvents();
        ours["close"].push_back(t.elapsed());
    }
    report("Quorvel main window:", ours);

    const std::string ref = page.substr(0, static_cast<std::size_t>(refMb * 1e6));
    for (int run = 0; run < std::min(runs, 3); ++run) {
        auto editor = std::make_unique<QsciScintilla>();
        editor->setUtf8(true);
        editor->setLexer(new QsciLexerHTML(editor.get()));
        editor->resize(1000, 700);
        editor->show();
        QCoreApplication::processEvents();
        Timer t;
        editor->setText(QString::fromUtf8(ref.data(), static_cast<qsizetype>(ref.size())));
        editor->repaint();
        QCoreApplication::processEvents();
        bare["open + first paint"].push_back(t.elapsed());
        editor->setFocus();
        keys(editor.get(), bare);
        t.restart();
        editor.reset();
        QCoreApplication::processEvents();
        bare["close"].push_back(t.elapsed());
    }
    char who[128];
    std::snprintf(who, sizeof who,
                  "reference: bare QsciScintilla, HTML lexer, one line of %zu bytes:", ref.size());
    report(who, bare);
    return 0;
}
