// Pellwick's save of a large text through the real dialog, after its file
// dialog: the box's lines taken into the line list, then the file writer.
// The text is a UTF-8 file (for instance one that utility_bench gen made),
// opened into the box as the open command does; the saved file is compared
// with what the open read before anything is timed.
//   utility_bench_save IN [RUNS]     RUNS defaults to 5
// Runs offscreen or under Xvfb.
#include "BenchSupport.h"
#include "PellwickDlg.h"
#include "UTF8TextFile.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s IN [RUNS]\n", argv[0]);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    CPellwickDlg dlg;
    dlg.Create();
    {
        UTF8TextFileReader reader(in.toStdU16String().c_str());
        std::vector<CString> lines;
        if (!reader.IsOpen() || !reader.ReadAllLines(lines)) return 1;
        SetEditControlLines(dlg.m_fileContentEdit, lines);
    }
    QTemporaryDir dir;
    const std::u16string out = dir.filePath("saved.txt").toStdU16String();
    std::vector<double> taken, written;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        std::vector<CString> lines;
        GetEditControlLines(dlg.m_fileContentEdit, lines);
        taken.push_back(ms(t));
        t.restart();
        UTF8TextFileWriter writer(out.c_str());
        for (const CString& l : lines)
            if (!writer.WriteLine(l.GetString())) return 1;
        if (!writer.Close()) return 1;
        written.push_back(ms(t));
    }
    // The box's lines are the file's (whose lines all end in LF); the mark
    // and the CR LF ends are the writer's.
    const QByteArray expected = "\xEF\xBB\xBF" + readBenchFile(in).replace("\n", "\r\n");
    if (readBenchFile(QString::fromStdU16String(out)) != expected) {
        std::fprintf(stderr, "the saved file is not the text that was opened\n");
        return 1;
    }
    std::printf("save of %s through the dialog, %d runs (saved file checked):\n", argv[1], runs);
    for (const auto& [what, v] : {std::pair{"lines from the box", taken}, {"writer", written}}) {
        const Spread s = medianAndRange(v);
        std::printf("  %-20s median %8.1f ms  (range %.1f - %.1f)\n", what, s.median, s.low, s.high);
    }
    return 0;
}
