// Saving a 20 and a 100 MiB Polish HTML document in UTF-8 through the main
// window's "Zapisz" (written straight from the editor control's buffer)
// against a plain safe write of the same bytes from memory (what any save of
// them costs), in one run, after checking that both give the same bytes; and
// the most memory each adds while it saves. The files
// lie in /dev/shm, so that the disk is not what is timed. Run with
// QT_QPA_PLATFORM=offscreen; the argument is the number of runs (5).
#include "BenchSupport.h"
#include "DocumentCodec.h"
#include "Unit1.h"

#include "platform/io/SafeWrite.h"
#include "platform/vcl/Application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

std::string polishHtml(std::size_t size)
{
    const std::vector<std::string> words = {
        "i",    "w",     "na",     "się",     "nie",      "że",        "jest",    "jak",    "przez",
        "był",  "może",  "między", "dzień",   "człowiek", "wiadomość", "Łódź",    "Kraków", "Gdańsk",
        "ręka", "głowa", "słowo",  "pięć",    "tysiąc",   "<b>",       "</b>",    "zażółć", "gęślą",
        "jaźń", "dom",   "praca",  "„cytat”", "–",        "…",         "książka", "język",  "życie"};
    std::string out =
        "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
        "<title>Tekst</title>\r\n</head>\r\n<body>\r\n";
    return paragraphHtml(std::move(out), words, size);
}

double statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith(field))
            return l.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ').first().toDouble();
    return 0;
}

// The most memory the process held above what it held before `work`, in MiB:
// the peak resident set is reset first (clear_refs 5).
double peakExtraMiB(const std::function<void()>& work)
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
    clear.close();
    const double before = statusKiB("VmRSS:");
    work();
    return (statusKiB("VmHWM:") - before) / 1024;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int runs = benchRuns(argc, argv);
    bool same = true;
    for (const std::size_t mib : {20u, 100u}) {
        QTemporaryDir dir(QStringLiteral("/dev/shm/quorvel-save.XXXXXX"));
        const QString path = dir.filePath(QStringLiteral("polish.htm"));
        const QString oldPath = dir.filePath(QStringLiteral("plain-write.htm"));
        const std::string bytes = polishHtml(mib << 20);
        writeBenchFile(path, bytes);

        TForm1 form(dir.filePath(QStringLiteral("Quorvel")));
        vcl::Application().MainForm = &form;
        form.resize(800, 600);
        form.show();
        form.OpenDocumentTab(QStringLiteral("polish.htm"), path);
        QCoreApplication::processEvents();
        synedit::TSynMemo* memo = form.ActiveMemo();
        const auto kind = codec::KindFromWorkingEncoding(form.ComboBox1->currentIndex());
        if (!kind) {
            std::printf("no working encoding after the open\n");
            return 1;
        }
        auto saveInTheWindow = [&] { form.Run(&TForm1::mnuZapisClick); };
        auto lineRoad = [&] {
            io::SafeFile file(oldPath);
            file.write(bytes);
            file.commit();
        };

        // Outputs first (the file emptied, so that a save that wrote nothing shows).
        QFile(path).resize(0);
        saveInTheWindow();
        lineRoad();
        const QByteArray saved = readBenchFile(path), old = readBenchFile(oldPath);
        if (saved != old || saved.size() != static_cast<qsizetype>(bytes.size())) {
            std::printf("%zu MiB: the two roads wrote different bytes (%lld and %lld)\n", mib,
                        static_cast<long long>(saved.size()), static_cast<long long>(old.size()));
            same = false;
            continue;
        }

        std::vector<double> ours, before;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer t;
            t.start();
            saveInTheWindow();
            ours.push_back(ms(t));
            t.start();
            lineRoad();
            before.push_back(ms(t));
        }
        const double oursMiB = peakExtraMiB(saveInTheWindow), beforeMiB = peakExtraMiB(lineRoad);
        const Spread o = medianAndRange(ours), b = medianAndRange(before);
        std::printf("%3zu MiB, %d lines, %s, %d runs, outputs identical:\n", mib, memo->Lines().Count(),
                    qPrintable(form.ActiveTab()->Hint()), runs);
        std::printf("  \"Zapisz\" from the buffer: %7.1f ms [%.1f..%.1f], at most %6.1f MiB more memory\n",
                    o.median, o.low, o.high, oursMiB);
        std::printf("  a plain safe write:       %7.1f ms [%.1f..%.1f], at most %6.1f MiB more memory\n",
                    b.median, b.low, b.high, beforeMiB);
        std::printf("  %.2fx the plain write's time\n", o.median / b.median);
        vcl::Application().MainForm = nullptr;
    }
    return same ? 0 : 1;
}
