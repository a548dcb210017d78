#include "platform/io/SafeWrite.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace io
{
namespace
{
constexpr std::size_t kBufferSize = 64 * 1024;

std::string dirName(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A link in a sticky folder that others may write (such as /tmp) is followed
// only when it belongs to this writer or to the folder's owner, as the kernel
// does for its own opens: anyone can plant a link there, and following it
// would let them choose which file gets overwritten.
bool mayFollow(const std::string& link, const struct stat& st)
{
    struct stat dir;
    if (::stat(dirName(link).c_str(), &dir) != 0) return false;
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

// Follows symbolic links to the file they name, which need not exist yet.
// 0, or the errno that stopped it.
int resolveLinks(std::string path, std::string& target)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return 0;
        }
        if (!mayFollow(path, st)) return EACCES;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n < 0) return errno;
        if (n == 0) return ENOENT;
        if (static_cast<std::size_t>(n) == sizeof link) return ENAMETOOLONG;
        const std::string next(link, static_cast<std::size_t>(n));
        path = next[0] == '/' ? next : dirName(path) + "/" + next;
    }
    return ELOOP;
}

bool writeAll(int fd, const char* p, std::size_t n, int& err)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (w == 0) {
            err = EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool pwriteAll(int fd, const char* p, std::size_t n, off_t at, int& err)
{
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, at);
        if (w < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (w == 0) {
            err = EIO;
            return false;
        }
        p += w;
        at += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool readAll(int fd, std::string& out, int& err)
{
    out.clear();
    char chunk[kBufferSize];
    off_t at = 0;
    for (;;) {
        const ssize_t r = ::pread(fd, chunk, sizeof chunk, at);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (r == 0) return true;
        out.append(chunk, static_cast<std::size_t>(r));
        at += r;
    }
}

// The temporary and backup files of a save are named ".NAME.XXXXXX.tmp" and
// ".NAME.XXXXXX.bak": the file's name (its first 200 bytes), six letters or
// digits, the suffix.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kUniqueLetters = 6;

std::string uniqueStem(const std::string& base) { return "." + base.substr(0, 200) + "."; }

// Creates a new file beside `base` in `dir` with a name nobody else uses.
int createUnique(const std::string& dir, const std::string& base, const char* suffix, mode_t mode,
                 std::string& name)
{
    const std::string stem = dir + "/" + uniqueStem(base);
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = stem;
        for (int i = 0; i < kUniqueLetters; ++i)
            candidate += kLetters[QRandomGenerator::global()->bounded(36)];
        candidate += suffix;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

void syncDir(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd); // the data itself is synced already; this makes the new name durable
    ::close(fd);
}

// A POSIX access list beyond the mode bits, which a new file would not inherit.
bool hasAccessList(const std::string& path)
{
    return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// Copies the user's extended attributes of `from` to the open file `to`.
// False only when `from` has some that could not be copied; a file system
// without them is no failure.
bool copyUserAttributes(const std::string& from, int to)
{
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return true; // none, or none supported
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(from.c_str(), names.data(), names.size());
    if (size < 0) return false;
    names.resize(static_cast<std::size_t>(size));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;
        at += std::strlen(name) + 1;
        if (std::strncmp(name, "user.", 5) != 0) continue;
        const ssize_t n = ::getxattr(from.c_str(), name, nullptr, 0);
        if (n < 0) return false;
        value.resize(static_cast<std::size_t>(n));
        if (n > 0 && ::getxattr(from.c_str(), name, value.data(), value.size()) != n) return false;
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, whose default
// ends the process and every unsaved document with it. Ignored, the write
// fails with EFBIG like one on a full disk. A handler of the program's own
// stays.
void ignoreFileSizeSignal()
{
    struct sigaction now {
    };
    if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) ::signal(SIGXFSZ, SIG_IGN);
}

std::string tempDir()
{
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}
} // namespace

SafeFile::~SafeFile() { cancel(); }

bool SafeFile::fail(WriteError error, int err)
{
    error_ = error;
    errno_ = err;
    cancel();
    return false;
}

void SafeFile::closeFds()
{
    if (tempFd_ >= 0) ::close(tempFd_);
    if (targetFd_ >= 0) ::close(targetFd_);
    tempFd_ = targetFd_ = -1;
}

void SafeFile::cancel()
{
    closeFds();
    if (!tempName_.empty()) ::unlink(tempName_.c_str());
    tempName_.clear();
    buffer_.clear();
    buffer_.shrink_to_fit();
    state_ = State::Closed;
}

bool SafeFile::open(const QString& path)
{
    cancel();
    path_ = path;
    error_ = WriteError::None;
    errno_ = 0;
    backupPath_.clear();
    ignoreFileSizeSignal();
    if (path.isEmpty()) return fail(WriteError::InvalidPath, EINVAL);
    if (const int err = resolveLinks(QFile::encodeName(path).toStdString(), target_))
        return fail(WriteError::Open, err);
    dir_ = dirName(target_);

    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return fail(WriteError::Open, errno);
    if (exists) {
        if (S_ISDIR(st.st_mode)) return fail(WriteError::InvalidPath, EISDIR);
        if (!S_ISREG(st.st_mode)) return fail(WriteError::InvalidPath, EINVAL);
        // The mode bits first: root passes every access check, but a file
        // nobody may write is meant to stay as it is.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(WriteError::ReadOnly, EACCES);
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(WriteError::ReadOnly, errno);
    }
    dirWritable_ = ::faccessat(AT_FDCWD, dir_.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    // A new file (replacing it) would lose the other links or its access list,
    // or could not be made.
    if (exists && (st.st_nlink > 1 || !dirWritable_ || hasAccessList(target_))) return openInPlace();

    // A new file gets the usual mode under the umask; a replacement is kept
    // private until it has the old file's owner and mode.
    tempFd_ = createUnique(dir_, baseName(target_), ".tmp", exists ? 0600 : 0666, tempName_);
    if (tempFd_ < 0) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM)) return openInPlace();
        return fail(WriteError::Open, err);
    }
    if (exists) {
        struct stat ts;
        bool kept = ::fstat(tempFd_, &ts) == 0;
        if (kept && (ts.st_uid != st.st_uid || ts.st_gid != st.st_gid))
            kept = ::fchown(tempFd_, st.st_uid, st.st_gid) == 0;
        // After the owner: changing the owner clears the set-id bits.
        if (kept) kept = ::fchmod(tempFd_, st.st_mode & 07777) == 0;
        if (kept) kept = copyUserAttributes(target_, tempFd_);
        if (!kept) {
            cancel();
            return openInPlace();
        }
    }
    state_ = State::Replace;
    buffer_.reserve(kBufferSize);
    return true;
}

bool SafeFile::openInPlace()
{
    targetFd_ = ::open(target_.c_str(), O_RDWR | O_CLOEXEC);
    if (targetFd_ < 0) return fail(WriteError::Open, errno);
    state_ = State::InPlace;
    return true;
}

bool SafeFile::flushBuffer()
{
    int err = 0;
    if (!buffer_.empty() && !writeAll(tempFd_, buffer_.data(), buffer_.size(), err))
        return fail(WriteError::Write, err);
    buffer_.clear();
    return true;
}

bool SafeFile::write(const void* data, std::size_t size)
{
    if (state_ == State::Closed) return false;
    const char* p = static_cast<const char*>(data);
    if (state_ == State::InPlace) {
        // The target is touched only at commit, after its content is kept aside.
        buffer_.append(p, size);
        return true;
    }
    if (buffer_.size() + size > kBufferSize && !flushBuffer()) return false;
    if (size >= kBufferSize) {
        int err = 0;
        if (!writeAll(tempFd_, p, size, err)) return fail(WriteError::Write, err);
        return true;
    }
    buffer_.append(p, size);
    return true;
}

bool SafeFile::restart()
{
    if (state_ == State::Closed) return false;
    buffer_.clear();
    if (state_ == State::Replace && (::ftruncate(tempFd_, 0) != 0 || ::lseek(tempFd_, 0, SEEK_SET) != 0))
        return fail(WriteError::Write, errno);
    return true;
}

bool SafeFile::commit()
{
    if (state_ == State::Closed) {
        if (error_ == WriteError::None) error_ = WriteError::Closed;
        return false;
    }
    const bool ok = state_ == State::Replace ? commitReplace() : commitInPlace();
    cancel(); // whatever is left: descriptors, the temporary file
    return ok;
}

bool SafeFile::commitReplace()
{
    if (!flushBuffer()) return false;
    if (::fsync(tempFd_) != 0) return fail(WriteError::Sync, errno);
    const int fd = tempFd_;
    tempFd_ = -1;
    if (::close(fd) != 0) return fail(WriteError::Write, errno);
    if (::rename(tempName_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        // The target cannot be replaced (a file mounted on its own, a folder
        // that refuses the rename): write the content into it instead.
        if (err != EXDEV && err != EBUSY && err != EPERM && err != EACCES)
            return fail(WriteError::Replace, err);
        int rerr = 0;
        const int in = ::open(tempName_.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) return fail(WriteError::Replace, err);
        const bool read = readAll(in, buffer_, rerr);
        ::close(in);
        ::unlink(tempName_.c_str());
        tempName_.clear();
        if (!read) return fail(WriteError::Replace, err);
        if (!openInPlace()) return false;
        return commitInPlace();
    }
    tempName_.clear();
    syncDir(dir_);
    return true;
}

bool SafeFile::commitInPlace()
{
    int err = 0;
    std::string old;
    if (!readAll(targetFd_, old, err)) return fail(WriteError::Backup, err);

    // The old content goes aside, synced, before the first byte of the target
    // changes; beside it when its folder allows, else in the temporary folder.
    const std::string backupDir = dirWritable_ ? dir_ : tempDir();
    std::string backup;
    const int bfd = createUnique(backupDir, baseName(target_), ".bak", 0600, backup);
    if (bfd < 0) return fail(WriteError::Backup, errno);
    bool saved = writeAll(bfd, old.data(), old.size(), err);
    if (saved && ::fsync(bfd) != 0) saved = (err = errno, false);
    if (::close(bfd) != 0 && saved) saved = (err = errno, false);
    if (!saved) {
        ::unlink(backup.c_str());
        return fail(WriteError::Backup, err);
    }
    syncDir(backupDir);

    // Over the old bytes, then cut: a failed write never needs more room to
    // put the old content back than the file already has.
    WriteError what = WriteError::Write;
    bool ok = pwriteAll(targetFd_, buffer_.data(), buffer_.size(), 0, err);
    if (ok && ::ftruncate(targetFd_, static_cast<off_t>(buffer_.size())) != 0) ok = (err = errno, false);
    if (ok && ::fsync(targetFd_) != 0) ok = (what = WriteError::Sync, err = errno, false);
    if (ok) {
        ::unlink(backup.c_str());
        return true;
    }

    int rerr = 0;
    const bool restored = pwriteAll(targetFd_, old.data(), old.size(), 0, rerr) &&
                          ::ftruncate(targetFd_, static_cast<off_t>(old.size())) == 0 &&
                          ::fsync(targetFd_) == 0;
    if (restored) {
        ::unlink(backup.c_str());
        return fail(what, err);
    }
    backupPath_ = QFile::decodeName(QByteArray::fromStdString(backup));
    fail(WriteError::Restore, err);
    qWarning("%s", qPrintable(errorString()));
    return false;
}

QString SafeFile::errorString() const
{
    const char* what = "";
    switch (error_) {
    case WriteError::None:
        return QString();
    case WriteError::InvalidPath:
        what = "cannot be written as a file";
        break;
    case WriteError::ReadOnly:
        what = "is read-only";
        break;
    case WriteError::Open:
        what = "cannot be opened for writing";
        break;
    case WriteError::Backup:
        what = "cannot be written: its old content could not be kept aside";
        break;
    case WriteError::Write:
        what = "cannot be written";
        break;
    case WriteError::Sync:
        what = "cannot be synced to disk";
        break;
    case WriteError::Replace:
        what = "cannot be replaced";
        break;
    case WriteError::Restore:
        return QStringLiteral("%1: the write failed (%2) and the old content is kept in %3")
            .arg(path_, QString::fromLocal8Bit(std::strerror(errno_)), backupPath_);
    case WriteError::Closed:
        return QStringLiteral("%1: no write is open").arg(path_);
    }
    QString text = path_ + ' ' + QLatin1String(what);
    if (errno_) text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno_));
    return text;
}

std::vector<Leftover> FindInterruptedSaves(const QString& path)
{
    std::vector<Leftover> found;
    std::string target;
    if (path.isEmpty() || resolveLinks(QFile::encodeName(path).toStdString(), target) != 0) return found;
    // The folder as the user would look for it, without "..".
    char* real = ::realpath(dirName(target).c_str(), nullptr);
    if (!real) return found;
    const std::string dir = real;
    std::free(real);
    const std::string stem = uniqueStem(baseName(target));
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.size() != stem.size() + kUniqueLetters + 4 || !name.starts_with(stem)) continue;
        const std::string_view letters = name.substr(stem.size(), kUniqueLetters);
        if (letters.find_first_not_of(kLetters) != std::string_view::npos) continue;
        const std::string_view suffix = name.substr(stem.size() + kUniqueLetters);
        if (suffix != ".bak" && suffix != ".tmp") continue;
        const std::string full = (dir == "/" ? dir : dir + "/") + std::string(name);
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back({QFile::decodeName(QByteArray::fromStdString(full)),
                         suffix == ".bak" ? Leftover::Kind::OldContent : Leftover::Kind::UnfinishedNew});
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(),
              [](const Leftover& a, const Leftover& b) { return a.path < b.path; });
    return found;
}

bool WriteFileSafely(const QString& path, std::string_view bytes, WriteError* error, QString* errorText)
{
    SafeFile file;
    const bool ok = file.open(path) && file.write(bytes) && file.commit();
    if (error) *error = file.error();
    if (errorText) *errorText = file.errorString();
    return ok;
}

} // namespace io
