#pragma once
// Bytes as upper-case hex pairs separated by blanks ("C4 85 0D 0A"), for
// byte-exact expectations that read like a dump.
#include <QByteArray>
#include <string>
#include <string_view>

inline std::string hex(std::string_view s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string hex(const QByteArray& bytes)
{
    return hex(std::string_view(bytes.constData(), bytes.size()));
}
inline std::string hex(const std::string& bytes) { return hex(std::string_view(bytes)); }
inline std::string hex(const char* bytes) { return hex(std::string_view(bytes)); }
