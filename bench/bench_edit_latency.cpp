// Key presses in the editor control, in process, at the top and at the end of
// a big document with the HTML highlighter: each key's time up to the end of
// the paint it causes, one line per key (the first ones show one-time costs).
//   bench_edit_latency FILE   (CP-1250 text; run_search.sh makes one in /tmp)
// Run with QT_QPA_PLATFORM=offscreen; run_window_keys.sh does the same through
// the real window.
#include "BenchSupport.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynMemo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>

namespace
{

double press(synedit::TSynMemo& memo, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&memo, &e);
    memo.repaint();
    QCoreApplication::processEvents();
    return ms(t);
}

void row(const char* what, synedit::TSynMemo& memo, int key, Qt::KeyboardModifiers mods, const QString& text,
         int times)
{
    std::printf("%-22s", what);
    for (int i = 0; i < times; ++i)
        std::printf(" %7.2f", press(memo, key, mods, text));
    std::printf("  ms\n");
}

// The user looking at the screen: the event loop runs, no key comes.
void rest(int msec)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_edit_latency FILE\n");
        return 2;
    }
    synedit::TSynHTMLSyn html;
    synedit::TSynMemo memo;
    memo.resize(800, 600);
    memo.show();
    QElapsedTimer t;
    t.start();
    memo.Lines().LoadFromFile(QString::fromLocal8Bit(argv[1]));
    memo.SetHighlighter(&html);
    memo.repaint();
    QCoreApplication::processEvents();
    std::printf("%s: %d lines, loaded and shown in %.0f ms\n", argv[1], memo.Lines().Count(), ms(t));
    memo.setFocus();
    row("top: typed letter", memo, Qt::Key_A, Qt::NoModifier, "a", 8);
    row("top: caret move", memo, Qt::Key_Left, Qt::NoModifier, {}, 8);
    row("top: undo", memo, Qt::Key_Z, Qt::ControlModifier, {}, 3);
    row("Ctrl+End", memo, Qt::Key_End, Qt::ControlModifier, {}, 1);
    row("end, colouring behind", memo, Qt::Key_Left, Qt::NoModifier, {}, 4);
    // The colouring catches up in the background; the keys below come after it.
    QElapsedTimer wait;
    wait.start();
    while (memo.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) <
               memo.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) &&
           wait.elapsed() < 20000)
        QCoreApplication::processEvents();
    std::printf("colouring caught up after %lld ms\n", static_cast<long long>(wait.elapsed()));
    row("end: typed letter", memo, Qt::Key_A, Qt::NoModifier, "a", 8);
    row("end: caret move", memo, Qt::Key_Left, Qt::NoModifier, {}, 8);
    row("end: undo", memo, Qt::Key_Z, Qt::ControlModifier, {}, 3);
    row("Ctrl+Home", memo, Qt::Key_Home, Qt::ControlModifier, {}, 1);
    row("top: typed letter", memo, Qt::Key_A, Qt::NoModifier, "a", 8);
    // Jumps with a rest after each, the way a user works: the first key at
    // the new place, then one undo there.
    for (int i = 0; i < 3; ++i) {
        row("Ctrl+End", memo, Qt::Key_End, Qt::ControlModifier, {}, 1);
        rest(300);
        row("end: key after a rest", memo, Qt::Key_A, Qt::NoModifier, "a", 2);
        row("end: undo", memo, Qt::Key_Z, Qt::ControlModifier, {}, 1);
        row("Ctrl+Home", memo, Qt::Key_Home, Qt::ControlModifier, {}, 1);
        rest(300);
        row("top: key after a rest", memo, Qt::Key_A, Qt::NoModifier, "a", 2);
        row("top: undo", memo, Qt::Key_Z, Qt::ControlModifier, {}, 1);
    }
    return 0;
}
