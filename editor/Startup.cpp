#include "Startup.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Translations.h"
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

std::unique_ptr<QuorvelWindows> StartQuorvel(const QStringList& params, const QString& programPath)
{
    ui::InstallFontSubstitutions();
    ui::InstallTranslations();
    vcl::Application().Title = QStringLiteral("Quorvel");
    auto w = std::make_unique<QuorvelWindows>();
    w->Form1 = std::make_unique<TForm1>(programPath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                              : programPath);
    vcl::Application().MainForm = w->Form1.get();
    w->Form1->FormShow(w->Form1.get());
    w->Form1->show();
    // Once the window is on the screen (its first paint, or a moment later if
    // it is not painted at once) it is centred again by the frame the window
    // manager gave it, the command-line files open over it, and the other six
    // windows, never visible at start, are made in their order.
    QuorvelWindows* windows = w.get();
    const auto shown = [windows, params] {
        if (windows->shown) return;
        windows->shown = true;
        windows->Form1->PlaceOnDesktop();
        windows->Form1->OpenCommandLineFiles(params);
        CreateOtherWindows(*windows);
    };
    w->Form1->installEventFilter(new FirstPaint(w->Form1.get(), shown));
    QTimer::singleShot(500, w->Form1.get(), shown);
    return w;
}
