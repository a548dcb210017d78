#include "Startup.h"

#include "platform/ui/Fonts.h"
#include "platform/vcl/Application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <functional>

namespace
{

// Runs an action once, from the event loop, after the watched window's first paint.
class FirstPaint : public QObject
{
  public:
    FirstPaint(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                action_();
                deleteLater();
            });
        }
        return false;
    }

  private:
    std::function<void()> action_;
};

} // namespace

void CreateOtherWindows(QuorvelWindows& w)
{
    if (w.Form2) return;
    w.Form2 = std::make_unique<TForm2>();
    w.Form3 = std::make_unique<TForm3>();
    w.Form1->Form2 = w.Form2.get(); // find and replace
    w.Form1->Form3 = w.Form3.get();
    new TFPrzekoduj(w.Form1.get()); // FPrzekoduj, owned by the main window
    w.FKolor = std::make_unique<TFKolor>();
    w.FGenerator = std::make_unique<TFGenerator>();
    w.FPomoc = std::make_unique<TFPomoc>();
}

std::unique_ptr<QuorvelWindows> StartQuorvel(const QStringList& params)
{
    ui::InstallFontSubstitutions();
    vcl::Application().Title = QStringLiteral("Quorvel");
    auto w = std::make_unique<QuorvelWindows>();
    w->Form1 = std::make_unique<TForm1>(QCoreApplication::applicationFilePath());
    vcl::Application().MainForm = w->Form1.get();
    w->Form1->FormShow(w->Form1.get(), params);
    w->Form1->show();
    // The other six windows are never visible at start: they are made, in
    // their order, right after the main window's first paint (or a moment
    // later if it is not painted at once), so that the user sees it sooner.
    QuorvelWindows* windows = w.get();
    auto* firstPaint = new FirstPaint(w->Form1.get(), [windows] { CreateOtherWindows(*windows); });
    w->Form1->installEventFilter(firstPaint);
    QTimer::singleShot(500, w->Form1.get(), [windows] { CreateOtherWindows(*windows); });
    return w;
}
