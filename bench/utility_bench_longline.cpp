// A file of one very long line in Pellwick's edit box, through the real
// dialog: the open (reading the file, filling the box, the first paint), then
// key presses and caret moves near the start and at the end of the line, each
// timed up to the end of the repaint it causes. The same text in the bare
// editor control (no segments, its default settings) runs beside it as the
// reference, on a smaller line since it takes seconds per key.
//   utility_bench_longline [MB [REFERENCE_MB [RUNS]]]     defaults 20, 1, 7
// Run under Xvfb for a real window, or offscreen.
#include "BenchSupport.h"
#include "PellwickDlg.h"
#include "UTF8TextFile.h"
#include "resource.h"

#include "platform/mfc/MultiLineEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Minified JSON, no line end anywhere, Polish letters in it.
std::string jsonLine(long bytes)
{
    std::string s;
    s.reserve(bytes + 64);
    for (long i = 0; static_cast<long>(s.size()) < bytes; ++i)
        s += "{\"id\":" + std::to_string(i) +
             ",\"name\":\"zażółć gęślą jaźń\",\"tags\":[\"a\",\"b\"],\"ok\":true},";
    return s;
}

void print(const char* what, const Spread& s)
{
    std::printf("  %-34s median %8.1f ms  (range %.1f - %.1f)\n", what, s.median * 1e3, s.low * 1e3,
                s.high * 1e3);
}

// A key press (or a caret move) answered: the event, then the repaint.
double press(QsciScintillaBase* edit, int key, const QString& text)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &e);
    edit->viewport()->repaint();
    return t.nsecsElapsed() / 1e9;
}

void keys(QsciScintillaBase* edit, long position, int runs, const char* where)
{
    edit->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, position);
    edit->viewport()->repaint();
    std::vector<double> typed, moved;
    for (int i = 0; i < runs; ++i) {
        typed.push_back(press(edit, Qt::Key_X, "x"));
        moved.push_back(press(edit, Qt::Key_Left, {}));
    }
    print((std::string("key press, ") + where).c_str(), medianAndRange(typed));
    print((std::string("caret move, ") + where).c_str(), medianAndRange(moved));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const long mb = argc > 1 ? std::atol(argv[1]) : 20;
    const long refMb = argc > 2 ? std::atol(argv[2]) : 1;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath("line.json");
    const std::string line = jsonLine(mb * 1000 * 1000);
    {
        FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }

    std::printf("Pellwick's box, one line of %ld MB (%zu bytes):\n", mb, line.size());
    CPellwickDlg dlg;
    dlg.Create();
    dlg.show();
    QApplication::processEvents();
    auto* edit = qobject_cast<mfc::MultiLineEdit*>(dlg.GetDlgItem(IDC_EDIT_FILE_CONTENT));
    std::vector<double> opens;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        // The open command's work after its file dialog: read, fill, paint.
        UTF8TextFileReader reader(path.toStdU16String().c_str());
        std::vector<CString> lines;
        if (!reader.ReadAllLines(lines)) return 1;
        SetEditControlLines(dlg.m_fileContentEdit, lines);
        edit->viewport()->repaint();
        opens.push_back(t.nsecsElapsed() / 1e9);
    }
    // The box gives the line back whole before anything counts.
    std::vector<CString> back;
    GetEditControlLines(dlg.m_fileContentEdit, back);
    if (back.size() != 1 || back[0].toQString().toUtf8() != QByteArray::fromStdString(line)) {
        std::fprintf(stderr, "the box did not give the line back whole\n");
        return 1;
    }
    std::printf("  line given back whole (%d display segments)\n", edit->displayBreakCount() + 1);
    print("open (read, fill, first paint)", medianAndRange(opens));
    keys(edit, 100, runs, "near the start");
    keys(edit, edit->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), runs, "at the end");
    dlg.hide();

    std::printf("reference: the bare editor control, one line of %ld MB:\n", refMb);
    QsciScintillaBase bare;
    bare.resize(edit->size());
    bare.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    bare.show();
    QApplication::processEvents();
    const std::string refLine = line.substr(0, refMb * 1000 * 1000);
    QElapsedTimer t;
    t.start();
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, refLine.c_str());
    bare.viewport()->repaint();
    print("open (fill, first paint)",
          {t.nsecsElapsed() / 1e9, t.nsecsElapsed() / 1e9, t.nsecsElapsed() / 1e9});
    keys(&bare, 100, std::min(runs, 3), "near the start");
    keys(&bare, bare.SendScintilla(QsciScintillaBase::SCI_GETLENGTH), std::min(runs, 3), "at the end");
    return 0;
}
