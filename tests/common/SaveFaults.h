#pragma once
// What a save meets in real use, for the tests of both programs' writes: a
// small real file system that fills up, a process killed in the middle of a
// save, and a writer that runs as another user.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The user the tests hand files to or write as: nobody.
inline constexpr uid_t kNobody = 65534;

// The file's status; zeroed when it cannot be read.
inline struct stat statOf(const QString& path)
{
    struct stat st {
    };
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A tmpfs of `size` (mount's size= option) mounted on a new folder inside
// `parent` for the life of the object. Mounting needs privileges; when it is
// refused, mounted() is false and reason() says why.
class SmallTmpfs
{
  public:
    SmallTmpfs(const QString& parent, const char* size)
    {
        path_ = QDir(parent).filePath("small");
        QDir().mkpath(path_);
        const std::string options = std::string("size=") + size + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            reason_ = std::string("mounting a tmpfs was refused: ") + std::strerror(errno);
    }
    ~SmallTmpfs()
    {
        if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }
    const QString& path() const { return path_; }

  private:
    QString path_;
    bool mounted_ = false;
    std::string reason_;
};

// Every entry of a folder, hidden ones too: a save must leave nothing behind.
inline QStringList allEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs `save` in a child process and kills it (SIGKILL) once some file in
// `dir` other than `target` has grown to `bytes`, i.e. in the middle of the
// save. True when the child was killed before it could finish.
inline bool killInTheMiddleOfASave(const QString& dir, const QString& target, qint64 bytes,
                                   const std::function<void()>& save)
{
    const pid_t child = ::fork();
    if (child == 0) {
        save();
        ::_exit(0);
    }
    if (child < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName() != target && f.size() >= bytes) seen = true;
        int status = 0;
        if (!seen && ::waitpid(child, &status, WNOHANG) == child) return false; // it finished
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Runs `work` in a child process as user and group `id` (no other groups);
// its result is the child's exit code, -1 when the child could not switch.
inline int runAsUser(uid_t id, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(255);
        ::_exit(work());
    }
    if (child < 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

// Runs `work` in a child process as a program starts (SIGXFSZ at its
// default, which ends the process) under a file-size limit of `bytes`, as
// `ulimit -f` sets one. Its result is the child's exit code, or minus the
// signal that ended it.
inline int runWithFileSizeLimit(rlim_t bytes, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(255);
        ::_exit(work());
    }
    if (child < 0) return 255;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}
