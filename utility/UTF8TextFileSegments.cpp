// The segment road of ReadAllLines: a large file read in segments of whole
// lines on several threads at once (see UTF8TextFile.h).
#include "UTF8TextFile.h"
#include "UTF8TextFileLineBlock.h"
#include "UTF8TextFileScan.h"
#include "UTF8TextFileWorkers.h"

#include "platform/io/LargeBuffer.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace utf8file;

namespace
{
// A large file is read in up to kSegmentsPerThread segments for each
// thread, of at least kMinSegmentBytes each.
constexpr int kSegmentsPerThread = 4;
constexpr long long kMinSegmentBytes = 1LL << 20;
// What each thread reads of its segment at a time.
constexpr long long kSegmentBufferBytes = 256 << 10;

enum class Outcome { Done, Refused, TooLong, ReadError, TextCut, Changed };

struct Segment {
    long long from = 0, to = 0; // the file's bytes, whole lines
    long long units = 0;        // at most the units of its text
    std::size_t lineCount = 0;  // its lines
    bool endsInLF = false;
    char16_t* out = nullptr;    // its room in the block, units and a zero
    CString* entries = nullptr; // its place in the list
    // What its reading came to: the lines done up to the first that failed.
    Outcome outcome = Outcome::Done;
    std::size_t done = 0;
    mfc::HRESULT code = 0;
};

// Whole lines of text (each but the last ended by LF) into `out` (bounded
// by outEnd) and the list entries from `entry` on, converted together; when
// they are refused, one by one up to the first refused.
Outcome convertLines(const char* text, std::size_t bytes, char16_t*& out, char16_t* outEnd, CString*& entry,
                     std::size_t& done, mfc::HRESULT& code, LineBlock::Maker& maker)
{
    constexpr auto kMaxInt = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (bytes < kMaxInt && !std::memchr(text, '\0', bytes)) {
        const int n = static_cast<int>(bytes);
        // Converted in one call straight into the room, which must keep a
        // unit to spare for the last line's zero; the room was counted from
        // this text, so a text that does not fit has changed since.
        const int room = static_cast<int>(std::min<std::ptrdiff_t>(outEnd - out - 1, kMaxInt));
        if (room < 1) return Outcome::Changed;
        const int count = win::MultiByteToWideCharUtf8(text, n, out, room);
        if (count == 0 && win::GetLastError() == win::ERROR_INSUFFICIENT_BUFFER) return Outcome::Changed;
        if (count > 0) {
            const char16_t* const end = out + count;
            for (char16_t* q = out; q < end; ++entry, ++done) {
                char16_t* lf = const_cast<char16_t*>(findLF(q, end));
                if (lf != q) *entry = maker.line(q, lf - q);
                q = lf + 1;
            }
            out += count;
            return Outcome::Done;
        }
    }
    for (const char* const end = text + bytes; text < end; ++entry, ++done) {
        const char* lf = static_cast<const char*>(std::memchr(text, '\n', end - text));
        const std::size_t length = (lf ? lf : end) - text;
        if (std::memchr(text, '\0', length)) {
            code = win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA);
            return Outcome::Refused;
        }
        if (length >= kMaxInt) return Outcome::TooLong;
        if (length > 0) {
            const int n = static_cast<int>(length);
            const int count = win::MultiByteToWideCharUtf8(text, n, nullptr, 0);
            if (count > 0 && outEnd - out <= count) return Outcome::Changed;
            if (count == 0 || win::MultiByteToWideCharUtf8(text, n, out, count) == 0) {
                code = win::HRESULT_FROM_WIN32(win::GetLastError());
                return Outcome::Refused;
            }
            *entry = maker.line(out, count);
            out += count + 1;
        }
        text += length + 1;
    }
    return Outcome::Done;
}

} // namespace

long long UTF8TextFileReader::NextLineStart(long long at, long long size) const
{
    win::TextStream* f = m_file.Get();
    char window[64 << 10];
    while (at < size) {
        const long long got =
            f->readAt(window, static_cast<std::size_t>(std::min<long long>(size - at, sizeof window)), at);
        if (got <= 0) return -1;
        if (const void* lf = std::memchr(window, '\n', static_cast<std::size_t>(got)))
            return at + (static_cast<const char*>(lf) - window) + 1;
        at += got;
    }
    return size;
}

int UTF8TextFileReader::ReadSegments(long long size, int threads, std::vector<CString>& lines)
{
    win::TextStream* f = m_file.Get();
    // Segments of whole lines, a few for each thread so that a thread held
    // up by others on the machine leaves its share to the rest; each read
    // apart from the stream (which has taken nothing but the mark).
    const int parts = static_cast<int>(std::clamp<long long>(
        size / kMinSegmentBytes, threads, static_cast<long long>(threads) * kSegmentsPerThread));
    std::vector<Segment> segments;
    for (long long from = m_hasBOM ? 3 : 0, i = 1; from < size && i <= parts; ++i) {
        long long to = size;
        if (i < parts) {
            to = NextLineStart(std::max(from, size * i / parts), size);
            if (to < 0) return -1;
        }
        if (to > from) segments.push_back(Segment{from, to});
        from = to;
    }
    Workers workers(threads);
    const int count = static_cast<int>(segments.size());
    // Each thread's buffer serves all its segments, in both passes.
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(workers.count()));
    const auto bufferOf = [&](int worker) -> std::vector<char>& {
        std::vector<char>& b = buffers[static_cast<std::size_t>(worker)];
        if (b.size() < static_cast<std::size_t>(kSegmentBufferBytes)) b.resize(kSegmentBufferBytes);
        return b;
    };
    // What each segment's text can take at most: a unit for each byte that
    // begins a character, two for a 4-byte form; and its lines.
    workers.run(count, [&](int i, int worker) {
        Segment& s = segments[i];
        unsigned char* const buffer = reinterpret_cast<unsigned char*>(bufferOf(worker).data());
        long long lfs = 0;
        for (long long at = s.from; at < s.to;) {
            const long long got = f->readAt(
                buffer, static_cast<std::size_t>(std::min<long long>(s.to - at, kSegmentBufferBytes)), at);
            if (got <= 0) {
                s.outcome = Outcome::Changed;
                return;
            }
            countBounds(buffer, static_cast<std::size_t>(got), s.units, lfs);
            at += got;
            s.endsInLF = buffer[got - 1] == '\n';
        }
        s.lineCount = static_cast<std::size_t>(lfs) + (s.endsInLF ? 0 : 1);
    });
    long long units = 0;
    std::size_t entries = 0;
    for (const Segment& s : segments) {
        if (s.outcome != Outcome::Done || (!s.endsInLF && &s != &segments.back())) return -1;
        units += s.units + 1;
        entries += s.lineCount;
    }
    if (units > kMaxBlockUnits || entries > static_cast<std::size_t>(kMaxReservedLines)) return -1;
    // The text's room and the list's, backed with memory ahead on all the
    // threads at once: fresh memory costs most at its first touch, and those
    // touches are quicker side by side.
    LineBlock block(static_cast<qsizetype>(units));
    lines.reserve(entries);
    io::PreferHugePages(lines.data(), entries * sizeof(CString));
    char16_t* const room = block.claim(static_cast<qsizetype>(units));
    workers.run(parts, [&](int i, int) {
        const auto part = [&](std::size_t total) {
            return std::pair{total * i / parts, total * (i + 1) / parts};
        };
        const auto [from, to] = part(static_cast<std::size_t>(units));
        populate(room + from, (to - from) * sizeof(char16_t));
        const auto [first, last] = part(entries);
        populate(lines.data() + first, (last - first) * sizeof(CString));
    });
    lines.resize(entries);
    char16_t* out = room;
    CString* entry = lines.data();
    for (Segment& s : segments) {
        s.out = out;
        s.entries = entry;
        out += s.units + 1;
        entry += s.lineCount;
    }
    // Each segment read and converted on its own thread, in pieces of whole
    // lines, in text mode as the stream reads.
    workers.run(count, [&](int i, int worker) {
        Segment& s = segments[i];
        LineBlock::Maker maker(block);
        std::vector<char>& buffer = bufferOf(worker);
        std::size_t held = 0;
        bool pendingCR = false;
        bool ended = false;
        char16_t* out = s.out;
        char16_t* const outEnd = s.out + s.units + 1;
        CString* entry = s.entries;
        for (long long at = s.from;;) {
            if (buffer.size() - held < 2) buffer.resize(buffer.size() * 2);
            const std::size_t hold = pendingCR ? 1 : 0;
            const std::size_t want =
                static_cast<std::size_t>(std::min<long long>(buffer.size() - held - hold, s.to - at));
            const long long got = f->readAt(buffer.data() + held + hold, want, at);
            if (got < 0) {
                s.outcome = Outcome::ReadError;
                return;
            }
            if (got == 0) {
                s.outcome = Outcome::Changed;
                return;
            }
            at += got;
            std::size_t have =
                held + win::TextStream::toText(buffer.data() + held + hold, static_cast<std::size_t>(got),
                                               buffer.data() + held, pendingCR, ended);
            const bool last = ended || at == s.to;
            if (last && pendingCR) { // a CR that ends the file stays
                buffer[have++] = '\r';
                pendingCR = false;
            }
            std::size_t cut = have;
            if (!last || ended) {
                const void* lf = memrchr(buffer.data(), '\n', have);
                cut = lf ? static_cast<const char*>(lf) - buffer.data() + 1 : 0;
            }
            if (cut > 0) {
                s.outcome = convertLines(buffer.data(), cut, out, outEnd, entry, s.done, s.code, maker);
                if (s.outcome != Outcome::Done) return;
            }
            held = have - cut;
            if (held) std::memmove(buffer.data(), buffer.data() + cut, held);
            if (last) break;
        }
        if (ended) s.outcome = Outcome::TextCut;
    });
    // The first segment that did not read whole decides, as it would have
    // reading line by line.
    std::size_t kept = 0;
    for (const Segment& s : segments) {
        if (s.outcome == Outcome::Done && s.done == s.lineCount) {
            kept += s.done;
            continue;
        }
        if (s.outcome == Outcome::Changed || s.outcome == Outcome::Done) {
            lines.clear();
            return -1;
        }
        lines.resize(kept + s.done);
        m_lineNumber = static_cast<int>(kept + s.done);
        f->markEnd();
        switch (s.outcome) {
        case Outcome::Refused:
            ++m_lineNumber;
            ThrowForLine(s.code);
        case Outcome::TooLong:
            ++m_lineNumber;
            mfc::AtlThrow(win::E_INVALIDARG);
        case Outcome::TextCut:
            ++m_lineNumber;
            ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
        default:
            m_readError = true;
            lines.clear();
            return 0;
        }
    }
    m_lineNumber = static_cast<int>(kept);
    f->markEnd();
    return 1;
}
