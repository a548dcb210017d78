#include "platform/win/Utf8.h"

#include <cstring>

namespace win {
namespace {

thread_local unsigned long lastError = ERROR_SUCCESS;

inline bool asciiWord(const unsigned char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

// Length of the well-formed sequence at p (at most `left` bytes), or 0.
inline int sequenceLength(const unsigned char* p, long left)
{
    const unsigned char b = p[0];
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < left && p[i] >= lo && p[i] <= hi;
    };
    if (b < 0x80) return 1;
    if (b < 0xC2) return 0;
    if (b < 0xE0) return cont(1) ? 2 : 0;
    if (b < 0xF0) {
        const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (b < 0xF5) {
        const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

int fail(unsigned long error)
{
    lastError = error;
    return 0;
}

}  // namespace

unsigned long GetLastError() { return lastError; }
void SetLastError(unsigned long error) { lastError = error; }

int MultiByteToWideCharUtf8(const char* src, int srcBytes, char16_t* dst, int dstUnits)
{
    if (!src || srcBytes <= 0 || dstUnits < 0 || (dstUnits > 0 && !dst)) return fail(ERROR_INVALID_PARAMETER);
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    const auto* end = p + srcBytes;
    long units = 0;
    if (dstUnits == 0) {
        // Size only: validate and count.
        while (p < end) {
            while (end - p >= 8 && asciiWord(p)) {
                p += 8;
                units += 8;
            }
            if (p == end) break;
            if (*p < 0x80) {
                ++p;
                ++units;
                continue;
            }
            const int n = sequenceLength(p, end - p);
            if (n == 0) return fail(ERROR_NO_UNICODE_TRANSLATION);
            p += n;
            units += n == 4 ? 2 : 1;
        }
        if (units > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
        return static_cast<int>(units);
    }
    char16_t* out = dst;
    char16_t* const outEnd = dst + dstUnits;
    while (p < end) {
        while (end - p >= 8 && outEnd - out >= 8 && asciiWord(p)) {
            for (int i = 0; i < 8; ++i) out[i] = p[i];
            p += 8;
            out += 8;
        }
        if (p == end) break;
        const int n = sequenceLength(p, end - p);
        if (n == 0) return fail(ERROR_NO_UNICODE_TRANSLATION);
        const int need = n == 4 ? 2 : 1;
        if (outEnd - out < need) return fail(ERROR_INSUFFICIENT_BUFFER);
        switch (n) {
        case 1: *out++ = p[0]; break;
        case 2: *out++ = static_cast<char16_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F)); break;
        case 3: *out++ = static_cast<char16_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)); break;
        default: {
            const char32_t c = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        }
        p += n;
    }
    return static_cast<int>(out - dst);
}

int WideCharToMultiByteUtf8(const char16_t* src, int srcUnits, char* dst, int dstBytes)
{
    if (!src || srcUnits <= 0 || dstBytes < 0 || (dstBytes > 0 && !dst)) return fail(ERROR_INVALID_PARAMETER);
    const char16_t* p = src;
    const char16_t* const end = src + srcUnits;
    auto* out = reinterpret_cast<unsigned char*>(dst);
    auto* const outEnd = out + dstBytes;
    const bool sizeOnly = dstBytes == 0;
    long bytes = 0;
    while (p < end) {
        if (sizeOnly) {
            while (p < end && *p < 0x80) {
                ++p;
                ++bytes;
            }
        } else {
            while (p < end && *p < 0x80 && out < outEnd) *out++ = static_cast<unsigned char>(*p++);
        }
        if (p == end) break;
        char32_t c = *p++;
        if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        const int n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (sizeOnly) {
            bytes += n;
            continue;
        }
        if (outEnd - out < n) return fail(ERROR_INSUFFICIENT_BUFFER);
        switch (n) {
        case 1: *out++ = static_cast<unsigned char>(c); break;
        case 2:
            *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            break;
        case 3:
            *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            break;
        default:
            *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    if (sizeOnly) {
        if (bytes > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
        return static_cast<int>(bytes);
    }
    if (p < end) return fail(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<int>(out - reinterpret_cast<unsigned char*>(dst));
}

}  // namespace win
