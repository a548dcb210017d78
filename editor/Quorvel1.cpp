// Program entry of the editor.
#include "Startup.h"

#include "platform/vcl/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto windows = StartQuorvel(QCoreApplication::arguments().mid(1));
    const int rc = app.exec();
    vcl::Application().MainForm = nullptr;
    return rc;
}
