// A probe loaded into the editor with LD_PRELOAD by run_window_keys.sh: it
// times every key press from its arrival in the application to the end of the
// first paint of the window that follows it, and writes one line per key to
// the file named by KEY_LATENCY_LOG ("<key> <ms>"). Nothing of the editor is
// changed; the probe only watches the events.
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace
{

class Probe : public QObject
{
  public:
    explicit Probe(FILE* out) : out_(out) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && !pending_ && watched->isWidgetType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Control || k->key() == Qt::Key_Shift || k->key() == Qt::Key_Alt)
                return false;
            pending_ = true;
            name_ = QKeySequence(k->keyCombination()).toString();
            timer_.start();
            // A key that paints nothing ends when the event loop is idle again.
            QTimer::singleShot(0, this, [this] { finishIfIdle(); });
        } else if (e->type() == QEvent::Paint && pending_) {
            painted_ = true;
        }
        return false;
    }

  private:
    void finishIfIdle()
    {
        // Paints that the key asked for come in the same round of the event
        // loop, after the update request; wait until none is left.
        if (!pending_) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (!toldAccessibility_) {
            toldAccessibility_ = true;
            std::fprintf(out_, "! accessibility %s\n", QAccessible::isActive() ? "active" : "inactive");
        }
        std::fprintf(out_, "%s %.2f\n", name_.toUtf8().constData(),
                     static_cast<double>(timer_.nsecsElapsed()) / 1e6);
        std::fflush(out_);
        pending_ = false;
        painted_ = false;
    }

    FILE* out_;
    bool pending_ = false;
    bool painted_ = false;
    bool toldAccessibility_ = false;
    QString name_;
    QElapsedTimer timer_;
};

void install()
{
    const char* path = std::getenv("KEY_LATENCY_LOG");
    if (!path) return;
    FILE* out = std::fopen(path, "a");
    if (!out) return;
    auto* probe = new Probe(out);
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
