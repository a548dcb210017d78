// Program entry of the editor.
#include "Startup.h"

#include "platform/vcl/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Every argument is a document path, "-reverse" or "--style" as much as any
    // other name: the toolkit is given none of them (its environment variables
    // still apply).
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    auto windows = StartQuorvel(files);
    const int rc = app.exec();
    vcl::Application().MainForm = nullptr;
    return rc;
}
