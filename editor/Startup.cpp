#include "Startup.h"

#include "platform/vcl/Application.h"
#include "platform/ui/Fonts.h"

#include <QCoreApplication>

std::unique_ptr<QuorvelWindows> StartQuorvel(const QStringList& params)
{
    ui::InstallFontSubstitutions();
    vcl::Application().Title = QStringLiteral("Quorvel");
    auto w = std::make_unique<QuorvelWindows>();
    w->Form1 = std::make_unique<TForm1>(QCoreApplication::applicationFilePath());
    vcl::Application().MainForm = w->Form1.get();
    w->Form2 = std::make_unique<TForm2>();
    w->Form3 = std::make_unique<TForm3>();
    w->Form1->Form2 = w->Form2.get();  // find and replace
    w->Form1->Form3 = w->Form3.get();
    w->FPrzekoduj = std::make_unique<TFPrzekoduj>();
    w->FKolor = std::make_unique<TFKolor>();
    w->FGenerator = std::make_unique<TFGenerator>();
    w->FPomoc = std::make_unique<TFPomoc>();
    w->Form1->FormShow(w->Form1.get(), params);
    w->Form1->show();
    return w;
}
