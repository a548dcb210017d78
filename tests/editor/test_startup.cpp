// The start of the program: the main window first, centred, then the
// command-line files over it.
#include "EditorFixture.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>

TEST_F(EditorTest, CommandLineFilesOpenOnceTheWindowIsShownAndCentred)
{
    // The first raises the warning on broken bytes, the second cannot be read.
    const QString first = write("ru.htm", "<meta charset=utf-8>\r\n\xD0\r\n");
    const QString missing = dir.filePath("missing.htm");
    std::unique_ptr<QuorvelWindows> windows;
    const auto standsOverTheWindow = [&] {
        ASSERT_TRUE(windows);
        const TForm1& f = *windows->Form1;
        EXPECT_TRUE(f.isVisible());
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        EXPECT_LE(std::abs(f.frameGeometry().center().x() - desktop.center().x()), 1);
        EXPECT_LE(std::abs(f.frameGeometry().center().y() - desktop.center().y()), 1);
    };
    dialogs.box([&](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.caption, "Warning");
        standsOverTheWindow();
        return ui::Button::Ok;
    });
    dialogs.box([&](const ui::MessageBoxRequest& r) {
        EXPECT_EQ(r.text, "Cannot open file " + missing);
        standsOverTheWindow();
        return ui::Button::Ok;
    });
    windows = StartQuorvel({first, missing}, dir.filePath("Quorvel"));
    TForm1& f = *windows->Form1;
    EXPECT_EQ(vcl::Application().Title, "Quorvel");
    EXPECT_EQ(f.windowIconText(), "Quorvel");
    EXPECT_EQ(f.PC->PageCount(), 0); // not before the window is on the screen
    const QDeadlineTimer deadline(5000);
    while (!windows->Form2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(f.PC->PageCount(), 1);
    EXPECT_EQ(f.ActiveTab()->Caption(), "ru.htm");
    EXPECT_TRUE(windows->FPomoc); // the other windows follow
}
