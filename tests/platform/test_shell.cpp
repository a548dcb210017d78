#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// A desktop of its own: empty XDG data and config folders, so that only what
// a test writes there is registered.
class IsolatedDesktop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : kNames) {
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            const QString sub = dir_.filePath(QString::fromLatin1(name));
            QDir().mkpath(sub);
            qputenv(name, QFile::encodeName(sub));
        }
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
    }
    void TearDown() override
    {
        for (const auto& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    // Registers an application for the MIME types.
    void registerApp(const QString& file, const QString& exec, const QStringList& mimeTypes)
    {
        const QString apps = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("applications");
        QDir().mkpath(apps);
        QFile entry(QDir(apps).filePath(file));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec.toUtf8() +
                    "\nMimeType=" + mimeTypes.join(';').toUtf8() + ";\n");
        QFile list(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Append));
        list.write("[Default Applications]\n");
        for (const QString& m : mimeTypes)
            list.write((m + "=" + file + "\n").toUtf8());
    }

  private:
    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                             "XDG_CONFIG_DIRS"};
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir dir_;
    std::vector<Saved> saved_;
};

TEST_F(IsolatedDesktop, NoHandlerForTheSchemeIsNoAssociation)
{
    EXPECT_EQ(shell::ShellExecuteOpen("mailto:nobody@example.org"), shell::SE_ERR_NOASSOC);
    EXPECT_EQ(shell::ShellExecuteOpen("https://example.org/"), shell::SE_ERR_NOASSOC);
    EXPECT_EQ(shell::QueryHtmlOpenCommand(), std::nullopt);
    // A handler named in the list but not installed does not count either.
    QFile list(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("mimeapps.list"));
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
    EXPECT_EQ(shell::QueryHtmlOpenCommand(), std::optional<QString>("true %u"));
    const std::optional<QString> mail = shell::DefaultApplication("x-scheme-handler/mailto");
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->endsWith("/applications/pellwick-test-mail.desktop")) << mail->toStdString();
    EXPECT_EQ(shell::DefaultApplication("x-scheme-handler/news"), std::optional<QString>(QString()));
}

} // namespace
