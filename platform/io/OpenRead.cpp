/*
 * Opens a file for reading, refuses devices, sockets and oversized regular files, then turns off
 * non-blocking mode.
 */
#include "platform/io/OpenRead.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io
{

int OpenForReading(const QString& path, long long maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    // close can change errno, so the reason is set after it.
    const auto refuse = [fd](int err) {
        ::close(fd);
        errno = err;
        return -1;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return refuse(errno);
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode)) return refuse(ENODEV);
    if (maxBytes >= 0 && S_ISREG(st.st_mode) && st.st_size > maxBytes) return refuse(EFBIG);
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking only kept a named pipe's open from waiting for a writer; reads must block.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refuse(errno);
    return fd;
}

} // namespace io
