#pragma once
// Small helpers the in-process editor benches share.
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

inline double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// Writes the bytes to `path` (the bench's own temporary file).
inline void writeBenchFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The bytes of `path` (empty when it cannot be read).
inline QByteArray readBenchFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The median of a set of timings, with its lowest and highest.
struct Spread {
    double median, low, high;
};
inline Spread medianAndRange(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// The number of runs from the first argument, 5 when none is given.
inline int benchRuns(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 5; }

// `head`, then paragraphs of words drawn from `words` by a fixed sequence until
// the text is about `size` bytes, then the closing tags: the same document on
// every run.
inline std::string paragraphHtml(std::string out, const std::vector<std::string>& words, std::size_t size)
{
    unsigned seed = 2024;
    std::size_t lineStart = out.size();
    out += "<p>";
    while (out.size() < size - 64) {
        seed = seed * 1103515245u + 12345u;
        out += words[(seed >> 16) % words.size()];
        if (out.size() - lineStart > 50 + (seed >> 8) % 50) {
            out += "</p>\r\n<p>";
            lineStart = out.size() - 3;
        } else {
            out += ' ';
        }
    }
    out += "</p>\r\n</body>\r\n</html>\r\n";
    return out;
}
