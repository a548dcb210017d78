#pragma once
// Opening a file for reading without hanging on a named pipe.
#include <QString>

namespace io
{

// Opens `path` read-only (close-on-exec) and returns its descriptor, or -1
// with errno set. A named pipe is opened without waiting for a writer (with
// none it reads as empty); the reads after that block as usual.
int OpenForReading(const QString& path);

} // namespace io
