#pragma once
// Opening a file for reading: without hanging on a named pipe, and never a
// device or a file too big for the program that asks.
#include <QString>

namespace io
{

// Opens `path` read-only (close-on-exec) and returns its descriptor, or -1
// with errno set. A named pipe is opened without waiting for a writer (with
// none it reads as empty); the reads after that block as usual. A character
// or block device or a socket is refused (ENODEV): one like /dev/zero would
// be read until memory runs out. A regular file larger than `maxBytes` (when
// not negative) is refused (EFBIG) before any of it is read.
int OpenForReading(const QString& path, long long maxBytes = -1);

} // namespace io
