#pragma once
// Small helpers the in-process editor benches share.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>

inline double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Writes the bytes to `path` (the bench's own temporary file).
inline void writeBenchFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The number of runs from the first argument, 5 when none is given.
inline int benchRuns(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 5; }
