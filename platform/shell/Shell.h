#pragma once
// Opening a URL or document with the desktop's handler, the program the
// desktop registers for HTML documents, and starting a command line.
//
// Launch results follow the shell's codes: above 32 on success; 2 when the
// program cannot be found, 5 when it may not be run, 27 when the handler's
// command line cannot be read, 31 when nothing is associated with the URL,
// and kLaunchFailed when a found program could not be started.
#include <QString>
#include <QStringList>
#include <optional>

namespace shell
{

constexpr int kLaunchSucceeded = 33;
constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int kLaunchFailed = 1;

// What the functions below ask of the desktop; tests install their own.
class Launcher
{
  public:
    virtual ~Launcher() = default;
    // The desktop's handler for the URL (xdg-open); false when it has none.
    virtual bool openUrl(const QString& url) = 0;
    // The Exec line of the desktop's handler for a URL scheme ("mailto"):
    // empty when the desktop names none or its entry has no Exec line;
    // nothing when the desktop cannot tell, and then openUrl is asked.
    virtual std::optional<QString> schemeHandlerCommand(const QString&) { return std::nullopt; }
    // The Exec line of the desktop's default application for text/html.
    virtual std::optional<QString> htmlOpenCommand() = 0;
    // The full path of a program named on a command line, or empty.
    virtual QString findProgram(const QString& program) = 0;
    virtual bool isExecutable(const QString& path) = 0;
    // Starts the program with the arguments, detached and without a shell.
    virtual bool startDetached(const QString& path, const QStringList& arguments) = 0;
};

// The .desktop file of the desktop's default application for a MIME type
// (x-scheme-handler/<scheme> for a URL scheme), as xdg-mime names it; empty
// when there is none or it is not installed; nothing when xdg-mime itself
// cannot be run, so that it cannot be told.
std::optional<QString> DefaultApplication(const QString& mimeType);

// Installs a launcher (nullptr puts the desktop one back); returns the previous one.
Launcher* SetLauncher(Launcher* launcher);

// ShellExecute with the verb "open". A URL of a scheme is handed to the
// program of the scheme's handler, and the result is that of starting it
// (StartCommand), so a handler whose program is missing or cannot be run
// is a failure; other URLs go to the desktop's opener (kLaunchSucceeded, or
// SE_ERR_NOASSOC).
int ShellExecuteOpen(const QString& url);

// The command the desktop registers for opening HTML documents, as the
// registry's ".htm" open command; nothing when there is none.
std::optional<QString> QueryHtmlOpenCommand();

// Splits a command line into its program and arguments by the desktop-entry
// quoting rules: blanks separate arguments; inside double quotes a backslash
// escapes '"', '`', '$' and '\'; outside them a backslash escapes the next
// character; "%%" is a percent sign. False in `ok` for an unclosed quote.
QStringList SplitCommandLine(const QString& commandLine, bool* ok = nullptr);

// A handler's Exec line as the argument vector that opens the URL: split as
// above, %u %U %f %F (outside quotes) replaced by the URL as one argument,
// the other field codes dropped, and the URL appended when the line has no
// place for it.
QStringList ExpandExecLine(const QString& exec, const QString& url, bool* ok = nullptr);

// WinExec: starts the program of an argument vector (no shell is involved,
// so nothing in an argument can run another command) and returns the launch
// result.
int StartCommand(const QStringList& argv);

} // namespace shell
