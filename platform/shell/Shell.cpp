/*
 * Opens URLs and starts programs through a replaceable Launcher. ShellExecuteOpen asks the
 * launcher for a URL scheme's handler Exec line, splits and expands it, and runs it through
 * StartCommand. Files, and schemes whose handler cannot be told, go to the desktop opener instead.
 * The desktop launcher finds handlers by running xdg-mime and reading the Exec key of the .desktop
 * file it names. One module-level pointer, set by SetLauncher, replaces that static desktop
 * launcher for every later call.
 */
#include "platform/shell/Shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace shell
{
namespace
{

// Unescapes a desktop-entry string value (\s \n \t \r \\).
QString unescapeValue(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is copied as it is by the else
        // branch.
        if (v[i] == u'\\' && i + 1 < v.size()) {
            const QChar c = v[++i];
            if (c == u's')
                out += u' ';
            else if (c == u'n')
                out += u'\n';
            else if (c == u't')
                out += u'\t';
            else if (c == u'r')
                out += u'\r';
            else if (c == u'\\')
                out += u'\\';
            else
                out += u'\\', out += c;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Returns the first Exec key of the [Desktop Entry] group. Returns nothing when the file cannot be
// opened or has no such key.
std::optional<QString> execLineOf(const QString& desktopFile)
{
    QFile f(desktopFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&f);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header clears inEntry, so Exec keys in groups such as [Desktop
            // Action ...] are ignored.
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QStringLiteral("Exec"))) {
            const qsizetype eq = line.indexOf(u'=');
            // Comparing the whole key skips keys like "ExecFoo=" and still accepts "Exec = ...".
            if (eq < 0 || line.left(eq).trimmed() != QStringLiteral("Exec")) continue;
            return unescapeValue(line.mid(eq + 1).trimmed());
        }
    }
    return std::nullopt;
}

} // namespace

// Nothing means xdg-mime could not start within 20 s. An empty string means it hung, crashed,
// exited above 0, printed no name, or named a file that cannot be located.
std::optional<QString> DefaultApplication(const QString& mimeType)
{
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // The query is a shell script of many small programs: on a busy machine
    // it can take seconds, and only a hung one should count as no answer.
    constexpr int kQueryMs = 20000;
    if (!p.waitForStarted(kQueryMs)) return std::nullopt;
    if (!p.waitForFinished(kQueryMs) || p.exitStatus() != QProcess::NormalExit) return QString();
    // A failed query (exit status above 0) names no application either.
    const QString name = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().section(u';', 0, 0);
    if (p.exitCode() != 0 || name.isEmpty()) return QString();
    QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, name);
    // Every hyphen is replaced, e.g. "vendor-app.desktop" is looked up as "vendor/app.desktop".
    if (path.isEmpty() && name.contains(u'-')) // vendor-name.desktop may live in vendor/name.desktop
        path =
            QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QString(name).replace(u'-', u'/'));
    return path;
}

namespace
{

class DesktopLauncher final : public Launcher
{
  public:
    bool openUrl(const QString& url) override { return QDesktopServices::openUrl(QUrl(url)); }

    // Keeps xdg-mime's three outcomes apart. An unreadable entry or one without an Exec key
    // becomes empty through value_or, so ShellExecuteOpen reports SE_ERR_NOASSOC rather than
    // trying openUrl.
    std::optional<QString> schemeHandlerCommand(const QString& scheme) override
    {
        const std::optional<QString> path = DefaultApplication(QStringLiteral("x-scheme-handler/") + scheme);
        if (!path) return std::nullopt;
        if (path->isEmpty()) return QString();
        return execLineOf(*path).value_or(QString());
    }

    std::optional<QString> htmlOpenCommand() override
    {
        const std::optional<QString> path = DefaultApplication(QStringLiteral("text/html"));
        // Unlike the scheme query, "none" and "cannot tell" both become nothing here.
        if (!path || path->isEmpty()) return std::nullopt;
        return execLineOf(*path);
    }

    QString findProgram(const QString& program) override
    {
        // A path containing a slash is only checked for existence; StartCommand then asks
        // isExecutable.
        if (program.contains(u'/')) return QFileInfo::exists(program) ? program : QString();
        return QStandardPaths::findExecutable(program);
    }

    bool isExecutable(const QString& path) override
    {
        const QFileInfo fi(path);
        return fi.isFile() && fi.isExecutable();
    }

    bool startDetached(const QString& path, const QStringList& arguments) override
    {
        return QProcess::startDetached(path, arguments);
    }
};

DesktopLauncher& desktop()
{
    // A function-local static, built on the first call that finds no installed launcher.
    static DesktopLauncher d;
    return d;
}

Launcher* current = nullptr;
Launcher& launcher() { return current ? *current : desktop(); }

} // namespace

// Only the pointer is stored: the caller keeps the launcher alive while it is installed.
Launcher* SetLauncher(Launcher* l)
{
    Launcher* old = current;
    current = l;
    return old;
}

int ShellExecuteOpen(const QString& url)
{
    // The desktop's opener starts in the background and reports success
    // whether or not its handler can be run, so a URL of a scheme (mailto:,
    // http: ...) is opened by starting the handler's program here. Files go
    // to the opener as they are: it picks the program by the file's type.
    Launcher& l = launcher();
    // A plain path parses with an empty scheme, so it goes to openUrl like a file: URL.
    const QString scheme = QUrl(url).scheme().toLower();
    if (!scheme.isEmpty() && scheme != QStringLiteral("file")) {
        // Nothing from the launcher skips this branch and falls through to openUrl.
        if (const std::optional<QString> exec = l.schemeHandlerCommand(scheme)) {
            if (exec->trimmed().isEmpty()) return SE_ERR_NOASSOC;
            bool ok = true;
            const QStringList argv = ExpandExecLine(*exec, url, &ok);
            // An Exec line with an unclosed quote gives 27 without starting anything.
            if (!ok) return SE_ERR_ASSOCINCOMPLETE;
            return StartCommand(argv);
        }
    }
    return l.openUrl(url) ? kLaunchSucceeded : SE_ERR_NOASSOC;
}

std::optional<QString> QueryHtmlOpenCommand() { return launcher().htmlOpenCommand(); }

namespace
{

// The desktop-entry splitting; with a URL, the field codes outside quotes
// are expanded too.
QStringList splitExec(const QString& line, bool* ok, const QString* url)
{
    QStringList args;
    QString cur;
    // `placed` records whether a field code has put the URL anywhere, which decides the append at
    // the end.
    bool inArg = false, quoted = false, placed = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Field codes are expanded only with a URL and only outside quotes. "%%" is not a letter
        // pair, so it reaches the literal-percent case below. Without a URL, "%u" stays the two
        // characters "%u".
        if (url && !quoted && c == u'%' && i + 1 < line.size() && line[i + 1].isLetter()) {
            const QChar code = line[++i];
            if (QStringLiteral("uUfF").contains(code)) {
                // The URL joins the current word, e.g. "--open=%u" becomes "--open=mailto:x", and
                // "app %u" becomes ["app", "mailto:x"].
                cur += *url;
                inArg = placed = true;
            }
            // The letter is consumed without setting inArg, so a lone "%i" between blanks adds no
            // empty argument.
            continue; // %i, %c, %k and the old codes give nothing here
        }
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1])) {
                cur += line[++i];
            } else {
                cur += c;
            }
            continue;
        }
        // Runs of blanks give a single split because inArg is already false after the first.
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArg) args << cur;
            cur.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        // Setting inArg before the quote opens makes "" an empty argument of its own.
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' && i + 1 < line.size()) {
            cur += line[++i];
        } else if (c == u'%' && i + 1 < line.size() && line[i + 1] == u'%') {
            cur += u'%';
            ++i;
        } else {
            cur += c;
        }
    }
    if (inArg) args << cur;
    // The arguments split so far are returned even when a quote is left open.
    if (ok) *ok = !quoted;
    // A line with no field code gets the URL as its last argument, e.g. "app" gives ["app", url].
    // An empty line stays empty.
    if (url && !placed && !args.isEmpty()) args << *url;
    return args;
}

} // namespace

QStringList SplitCommandLine(const QString& line, bool* ok) { return splitExec(line, ok, nullptr); }

QStringList ExpandExecLine(const QString& exec, const QString& url, bool* ok)
{
    return splitExec(exec, ok, &url);
}

int StartCommand(const QStringList& argv)
{
    if (argv.isEmpty() || argv.front().isEmpty()) return ERROR_FILE_NOT_FOUND;
    Launcher& l = launcher();
    const QString path = l.findProgram(argv.front());
    if (path.isEmpty()) return ERROR_FILE_NOT_FOUND;
    // Found but not an executable regular file gives 5, kept apart from not found (2).
    if (!l.isExecutable(path)) return SE_ERR_ACCESSDENIED;
    return l.startDetached(path, argv.mid(1)) ? kLaunchSucceeded : kLaunchFailed;
}

} // namespace shell
