/*
 * Tests the shell helpers that turn a desktop entry's Exec line into an argument list, start a
 * program, and open a URL through the handler registered for its scheme or MIME type. Launch
 * results follow the ShellExecute convention: above 32 is success, and smaller values are error
 * codes. RecordingLauncher is swapped in through SetLauncher, records what would be started, and
 * is swapped back out before the test that uses the desktop's own lookup. The IsolatedDesktop
 * tests register and remove handler entries through the fixture before each lookup.
 */
#include "platform/shell/Shell.h"

#include "IsolatedDesktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace
{

// Blanks separate words, and runs of blanks are dropped. Double quotes group words, and a
// backslash inside them escapes a quote or a backslash. %% gives %. Single quotes and semicolons
// mean nothing, so shell syntax passes through as plain words.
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
    // ok starts true, so only the function clearing it can satisfy the check on an unclosed double
    // quote.
    bool ok = true;
    shell::SplitCommandLine(R"(run "open)", &ok);
    EXPECT_FALSE(ok);
}

TEST(ExpandExecLine, FieldCodesTakeTheUrl)
{
    // The blank, quote, semicolon and $( ) in the URL must each reach the program inside one
    // argument.
    const QString url = "mailto:a@example.org?subject=a b\"c;$(reboot)";
    // %u, %U and %f each become the whole URL as one argument, and %i, %c and %k are dropped. A
    // line with no field code gets the URL appended as the last argument.
    struct Case {
        const char* exec;
        QStringList args;
    } cases[] = {
        {"mailer %u", {"mailer", url}},
        {"mailer --compose %U --new", {"mailer", "--compose", url, "--new"}},
        {R"("/opt/My Mail/run" %f)", {"/opt/My Mail/run", url}},
        {"mailer %i --name %c %k %u", {"mailer", "--name", url}},
        {"mailer", {"mailer", url}},
        {"mailer --rate 100%% %u", {"mailer", "--rate", "100%", url}},
        // Inside quotes nothing is expanded: no shell ever sees the URL.
        {R"(sh -c "run '%u'")", {"sh", "-c", "run '%u'", url}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::ExpandExecLine(QString::fromUtf8(c.exec), url), c.args) << c.exec;
    bool ok = true;
    shell::ExpandExecLine(R"("/opt/run %u)", url, &ok);
    EXPECT_FALSE(ok);
}

// findProgram resolves only "browser" and "locked", and only "/x/locked" fails isExecutable, so
// each error path of StartCommand can be reached on demand.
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
    // The first element names the program, and only the rest reach startDetached as arguments.
    EXPECT_GT(shell::StartCommand({"browser", "mailto:a@example.org"}), 32);
    EXPECT_EQ(l.started, "/usr/bin/browser");
    EXPECT_EQ(l.arguments, QStringList{"mailto:a@example.org"});
    EXPECT_EQ(shell::StartCommand({"nothing-here"}), 2);
    // An empty command is treated like a program that cannot be found.
    EXPECT_EQ(shell::StartCommand({}), 2);
    // A program that is found but is not executable gives 5, not 2.
    EXPECT_EQ(shell::StartCommand({"locked"}), 5);
    l.startWorks = false;
    EXPECT_EQ(shell::StartCommand({"browser"}), shell::kLaunchFailed);
    EXPECT_EQ(shell::ShellExecuteOpen("mailto:a@example.org"), 31);
    // The launcher is restored before the last check, and so the fake never outlives this test.
    shell::SetLauncher(old);
    // The desktop's own lookup of a program that is not there.
    EXPECT_EQ(shell::StartCommand({"/nonexistent/program-of-no-one"}), 2);
}

TEST_F(IsolatedDesktop, NoHandlerForTheSchemeIsNoAssociation)
{
    EXPECT_EQ(shell::ShellExecuteOpen("mailto:nobody@example.org"), shell::SE_ERR_NOASSOC);
    EXPECT_EQ(shell::ShellExecuteOpen("https://example.org/"), shell::SE_ERR_NOASSOC);
    EXPECT_EQ(shell::QueryHtmlOpenCommand(), std::nullopt);
    // A handler named in the list but not installed does not count either.
    QFile list(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
    // ASSERT stops the test, so the checks below never run against an unchanged list.
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nx-scheme-handler/mailto=gone.desktop\ntext/html=gone.desktop\n");
    list.close();
    EXPECT_EQ(shell::ShellExecuteOpen("mailto:nobody@example.org"), shell::SE_ERR_NOASSOC);
    EXPECT_EQ(shell::QueryHtmlOpenCommand(), std::nullopt);
}

TEST_F(IsolatedDesktop, RegisteredHandlersAreFound)
{
    // `true` takes the URL and does nothing with it.
    registerApp("pellwick-test-mail.desktop", "true %u", {"x-scheme-handler/mailto", "text/html"});
    // The Exec line comes back as written, with %u not expanded.
    EXPECT_EQ(shell::QueryHtmlOpenCommand(), std::optional<QString>("true %u"));
    const std::optional<QString> mail = shell::DefaultApplication("x-scheme-handler/mailto");
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->endsWith("/applications/pellwick-test-mail.desktop")) << mail->toStdString();
    // A scheme with no handler gives an engaged optional holding an empty string, not nullopt.
    EXPECT_EQ(shell::DefaultApplication("x-scheme-handler/news"), std::optional<QString>(QString()));
}

// A URL of a scheme counts as opened only when its handler's program was
// found and started.
TEST_F(IsolatedDesktop, SchemeHandlerResultIsThatOfItsLaunch)
{
    const QString url = "mailto:nobody@example.org";
    const QString mailer = recordingProgram("mail dir/mailer", "args");
    struct Case {
        QString exec;
        int result;
    } cases[] = {
        {"/no/such/mailer %u", shell::ERROR_FILE_NOT_FOUND},
        {mailer + " %u", shell::ERROR_FILE_NOT_FOUND}, // the blank ends the program's path
        {"\"" + mailer + " %u", shell::SE_ERR_ASSOCINCOMPLETE},
        {"", shell::SE_ERR_NOASSOC},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case starts with nothing registered, so the handler found is that case's own.
        unregisterAll();
        registerApp(QString("case%1.desktop").arg(n++), c.exec, {"x-scheme-handler/mailto"});
        EXPECT_EQ(shell::ShellExecuteOpen(url), c.result) << c.exec.toStdString();
    }
    unregisterAll();
    registerApp("quoted.desktop", "\"" + mailer + "\" --compose %u", {"x-scheme-handler/mailto"});
    EXPECT_GT(shell::ShellExecuteOpen(url), 32);
    // The recorded arguments leave out the program itself, and the URL arrives whole after
    // --compose.
    EXPECT_EQ(recorded("args"), (QStringList{"--compose", url}));
}

} // namespace
