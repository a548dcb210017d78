// Start-up to the first painted main window, as a whole command:
//   bench_startup quorvel   the editor's own start-up
//   bench_startup bare      a bare Qt window holding one QsciScintilla
// Each run quits once the window has painted; time runs with hyperfine
// (bench/run_startup.sh).
#include "Startup.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>

namespace
{

class QuitOnPaint : public QObject
{
  public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    QApplication app(argc, argv);
    QuitOnPaint quit;
    if (std::strcmp(argv[1], "bare") == 0) {
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(new QsciScintilla(&w));
        w.resize(781, 536);
        w.installEventFilter(&quit);
        w.show();
        return app.exec();
    }
    auto windows = StartQuorvel({});
    windows->Form1->installEventFilter(&quit);
    return app.exec();
}
