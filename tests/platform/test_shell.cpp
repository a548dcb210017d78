#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

namespace
{

TEST(SplitCommandLine, DesktopEntryQuoting)
{
    struct Case {
        const char* line;
        QStringList args;
    } cases[] = {
        {"firefox", {"firefox"}},
        {"  /usr/bin/browser  --new-window  ", {"/usr/bin/browser", "--new-window"}},
        {R"("/opt/My Browser/run" -a "x\"y" "a\\b")", {"/opt/My Browser/run", "-a", "x\"y", "a\\b"}},
        {R"(run "mailto:a b" 100%%)", {"run", "mailto:a b", "100%"}},
        {"sh -c 'echo; rm -rf x' mailto:x@example.org;reboot",
         {"sh", "-c", "'echo;", "rm", "-rf", "x'", "mailto:x@example.org;reboot"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::SplitCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
    bool ok = true;
    shell::SplitCommandLine(R"(run "open)", &ok);
    EXPECT_FALSE(ok);
}

class RecordingLauncher final : public shell::Launcher
{
  public:
    bool openUrl(const QString&) override { return false; }
    std::optional<QString> htmlOpenCommand() override { return std::nullopt; }
    QString findProgram(const QString& p) override
    {
        return p == "browser" ? "/usr/bin/browser" : p == "locked" ? "/x/locked" : QString();
    }
    bool isExecutable(const QString& p) override { return p != "/x/locked"; }
    bool startDetached(const QString& path, const QStringList& args) override
    {
        started = path;
        arguments = args;
        return startWorks;
    }
    QString started;
    QStringList arguments;
    bool startWorks = true;
};

TEST(StartCommand, LaunchResultCodes)
{
    RecordingLauncher l;
    shell::Launcher* old = shell::SetLauncher(&l);
    EXPECT_GT(shell::StartCommand({"browser", "mailto:a@example.org"}), 32);
    EXPECT_EQ(l.started, "/usr/bin/browser");
    EXPECT_EQ(l.arguments, QStringList{"mailto:a@example.org"});
    EXPECT_EQ(shell::StartCommand({"nothing-here"}), 2);
    EXPECT_EQ(shell::StartCommand({}), 2);
    EXPECT_EQ(shell::StartCommand({"locked"}), 5);
    l.startWorks = false;
    EXPECT_EQ(shell::StartCommand({"browser"}), shell::kLaunchFailed);
    EXPECT_EQ(shell::ShellExecuteOpen("mailto:a@example.org"), 31);
    shell::SetLauncher(old);
    // The desktop's own lookup of a program that is not there.
    EXPECT_EQ(shell::StartCommand({"/nonexistent/program-of-no-one"}), 2);
}

} // namespace
