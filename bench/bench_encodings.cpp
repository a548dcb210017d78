// One road of the editor's encodings over a whole file, for timing beside a
// peer command on the same bytes (bench/run_encodings.sh):
//   bench_encodings read-utf8 IN OUT      the UTF-8 reading road into the control's text
//   bench_encodings read-iso IN OUT       the ISO-8859-2 reading road into the control's text
//   bench_encodings iso-to-cp1250 IN OUT  IsoToCp1250 on every line, LF kept
//   bench_encodings write-utf8 IN OUT     the document as the editor control holds it (UTF-8,
//                                         LF breaks, none after the last line) -> the UTF-8
//                                         file a save writes, through the save's own road
//   bench_encodings start-up              nothing: the start-up alone
//   bench_encodings read-in-process UTF8 ISO RUNS
//                                         the UTF-8 and ISO-8859-2 reading roads beside
//                                         iconv(3) in one process
//   bench_encodings save-in-process BUFFER CP1250 RUNS
//                                         the save's road beside iconv(3) in one process
// Input and output go in chunks, as the peers stream theirs.
#include "editor/text/Charset.h"
#include "editor/text/DocumentCodec.h"
#include "editor/text/Unicode.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Reads a file in chunks that end after a line feed (the last one may not),
// as the peers read theirs; the buffer grows only for a line longer than it.
// A chunk may be changed in place.
template <class Chunk> bool forEachChunk(int fd, Chunk chunk)
{
    std::string buffer(256 * 1024, '\0');
    std::size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + have, buffer.size() - have);
        if (n < 0) return false;
        have += static_cast<std::size_t>(n);
        if (n == 0) {
            if (have) chunk(buffer.data(), have);
            return true;
        }
        const void* last = memrchr(buffer.data(), '\n', have);
        if (!last) {
            if (have == buffer.size()) buffer.resize(buffer.size() * 2);
            continue;
        }
        const std::size_t whole =
            static_cast<std::size_t>(static_cast<const char*>(last) - buffer.data()) + 1;
        chunk(buffer.data(), whole);
        std::memmove(buffer.data(), buffer.data() + whole, have - whole);
        have -= whole;
    }
}

class Output
{
  public:
    explicit Output(int fd) : fd_(fd), buffer_(kChunk, '\0') {}
    ~Output() { flush(); }
    // Room for n bytes at the returned pointer; commit() what was written.
    char* reserve(std::size_t n)
    {
        if (n > buffer_.size() - used_) flush();
        if (n > buffer_.size()) buffer_.resize(n);
        return buffer_.data() + used_;
    }
    void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n <= 0) {
                std::perror("write");
                std::exit(1);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void flush()
    {
        write(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

  private:
    static constexpr std::size_t kChunk = 256 * 1024;
    int fd_;
    std::string buffer_;
    std::size_t used_ = 0;
};

// Calls line(view, withBreak) for every line split at LF.
template <class Line> void forEachLine(std::string_view data, Line line)
{
    std::size_t start = 0;
    while (start < data.size()) {
        const void* hit = std::memchr(data.data() + start, '\n', data.size() - start);
        const std::size_t end =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data.data()) : data.size();
        line(data.substr(start, end - start), hit != nullptr);
        start = end + 1;
    }
}

} // namespace

// Reads a whole file into memory (empty when it cannot be read).
std::string slurp(const char* path)
{
    std::string data;
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return data;
    forEachChunk(fd, [&](const char* text, std::size_t size) { data.append(text, size); });
    ::close(fd);
    return data;
}

// One road beside iconv(3) in one process, each over its input already in
// memory and into a buffer of its own (no process start, no file system).
// `ours(out)` writes our output from the start of `out` and returns its end;
// iconv converts `peerInput` from `from` to `to`. Outputs compared first;
// medians with their range, the two sides taking turns.
template <class Ours>
int besideIconv(const char* what, Ours ours, const std::string& peerInput, const char* from, const char* to,
                std::size_t room, int runs)
{
    std::string mine(room, '\0'), peer(room, '\0');
    std::size_t mineSize = 0, peerSize = 0;
    auto runOurs = [&] { mineSize = static_cast<std::size_t>(ours(mine.data()) - mine.data()); };
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return 1;
    auto runPeer = [&] {
        char* in = const_cast<char*>(peerInput.data());
        std::size_t inLeft = peerInput.size(), outLeft = peer.size();
        char* o = peer.data();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &o, &outLeft);
        peerSize = static_cast<std::size_t>(o - peer.data());
    };
    runOurs();
    runPeer();
    if (mineSize != peerSize || std::memcmp(mine.data(), peer.data(), mineSize) != 0) {
        std::fprintf(stderr, "%s: the outputs differ (%zu and %zu bytes)\n", what, mineSize, peerSize);
        return 1;
    }
    std::vector<double> a, b;
    for (int r = 0; r < runs; ++r) {
        for (int side = 0; side < 2; ++side) {
            const auto start = std::chrono::steady_clock::now();
            side ? runPeer() : runOurs();
            const double t =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (side ? b : a).push_back(t);
        }
    }
    iconv_close(cd);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::printf(
        "%s, in one process, outputs identical (%zu bytes): ours %.1f ms [%.1f..%.1f]  iconv(3) %.1f ms "
        "[%.1f..%.1f]  ratio %.2fx\n",
        what, mineSize, a[a.size() / 2], a.front(), a.back(), b[b.size() / 2], b.front(), b.back(),
        b[b.size() / 2] / a[a.size() / 2]);
    return 0;
}

const ByteUtf8Forms& isoForms()
{
    static const ByteUtf8Forms forms = [] {
        std::array<char16_t, 256> characters{};
        for (int b = 0; b < 256; ++b)
            characters[b] = charset::IsoToUnicode(static_cast<unsigned char>(b));
        return MakeByteUtf8Forms(characters);
    }();
    return forms;
}

// The reading roads over the whole file at once (the bytes copied in, then
// read in place as a load does), beside iconv(3) to UTF-8 over the same bytes.
int readInProcess(const char* utf8File, const char* isoFile, int runs)
{
    const std::string utf8 = slurp(utf8File), iso = slurp(isoFile);
    auto ours = [&](char* out) {
        std::memcpy(out, utf8.data(), utf8.size());
        return out + Utf8ToDocText(out, utf8.size()).length;
    };
    auto oursIso = [&](char* out) {
        return SingleByteToDocText(iso.data(), iso.size(), isoForms(), out, nullptr);
    };
    return besideIconv("(a) read UTF-8 ", ours, utf8, "UTF-8", "UTF-8", utf8.size() + 16, runs) |
           besideIconv("(d) read ISO   ", oursIso, iso, "ISO-8859-2", "UTF-8", 2 * iso.size() + 16, runs);
}

// The save's road over the document as the control holds it, beside
// iconv(3) from CP-1250 to UTF-8 over the same document's CP-1250 file.
int saveInProcess(const char* bufferFile, const char* cp1250File, int runs)
{
    const std::string text = slurp(bufferFile), cp1250 = slurp(cp1250File);
    auto ours = [&](char* o) {
        codec::WriteDocumentText(text, !text.empty(), ckUtf8, [&](std::string_view chunk) {
            std::memcpy(o, chunk.data(), chunk.size());
            o += chunk.size();
        });
        return o;
    };
    return besideIconv("(c) save UTF-8 ", ours, cp1250, "CP1250", "UTF-8", 3 * cp1250.size() + 16, runs);
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::string_view(argv[1]) == "save-in-process")
        return saveInProcess(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
    if (argc == 5 && std::string_view(argv[1]) == "read-in-process")
        return readInProcess(argv[2], argv[3], std::max(1, std::atoi(argv[4])));
    // The command's own start-up (loading its libraries), timed by the script
    // so that it can be told apart from the road.
    if (argc == 2 && std::string_view(argv[1]) == "start-up") return 0;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s read-utf8|read-iso|iso-to-cp1250|write-utf8 IN OUT\n", argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode != "read-utf8" && mode != "read-iso" && mode != "iso-to-cp1250" && mode != "write-utf8") {
        std::fprintf(stderr, "unknown mode %s\n", argv[1]);
        return 2;
    }
    const int in = ::open(argv[2], O_RDONLY);
    if (in < 0) {
        std::perror(argv[2]);
        return 1;
    }
    const int fd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(argv[3]);
        return 1;
    }
    bool ok = true;
    if (mode == "write-utf8") {
        // The save's road over the document, read in pieces that end after an
        // LF as the peer streams its input: each piece written as the road
        // writes that part of a whole document, then the last line's break.
        Output out(fd);
        auto sink = [&](std::string_view chunk) { out.write(chunk); };
        bool any = false;
        ok = forEachChunk(in, [&](const char* text, std::size_t size) {
            any = true;
            codec::WriteDocumentText(std::string_view(text, size), false, ckUtf8, sink);
        });
        if (any) codec::WriteDocumentText({}, true, ckUtf8, sink);
    } else {
        Output out(fd);
        std::size_t replaced = 0;
        ok = forEachChunk(in, [&](char* data, std::size_t size) {
            const std::string_view text(data, size);
            if (mode == "read-utf8") {
                // The whole chunk at once and in place, as the editor decodes
                // a file: the line feeds pass as they are, and the result is
                // never longer.
                const DocTextRead read = Utf8ToDocText(data, size);
                replaced += read.replaced;
                out.flush();
                out.write(std::string_view(data, read.length));
            } else if (mode == "read-iso") {
                char* o = out.reserve(SingleByteDocTextSize(data, size, isoForms()));
                out.commit(SingleByteToDocText(data, size, isoForms(), o, nullptr));
            } else {
                forEachLine(text, [&](std::string_view line, bool withBreak) {
                    char* o = out.reserve(line.size() + 1);
                    charset::IsoToCp1250(line.data(), line.size(), o);
                    o += line.size();
                    if (withBreak) *o++ = '\n';
                    out.commit(o);
                });
            }
        });
        if (replaced) std::fprintf(stderr, "%zu broken bytes replaced\n", replaced);
    }
    ::close(in);
    return ::close(fd) == 0 && ok ? 0 : 1;
}
