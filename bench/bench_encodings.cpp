// One road of the editor's encodings over a whole file, for timing beside a
// peer command on the same bytes (bench/run_encodings.sh):
//   bench_encodings read-utf8 IN OUT      UTF-8 lines -> CP-1250 (the reading road), LF kept
//   bench_encodings iso-to-cp1250 IN OUT  IsoToCp1250 on every line, LF kept
//   bench_encodings write-utf8 IN OUT     the document as the editor control holds it (UTF-8,
//                                         LF breaks, none after the last line) -> the UTF-8
//                                         file a save writes, through the save's own road
//   bench_encodings start-up              nothing: the start-up alone
// Input and output go in chunks, as the peers stream theirs.
#include "editor/text/Charset.h"
#include "editor/text/DocumentCodec.h"
#include "editor/text/Unicode.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Reads a file in chunks that end after a line feed (the last one may not),
// as the peers read theirs; the buffer grows only for a line longer than it.
template <class Chunk> bool forEachChunk(int fd, Chunk chunk)
{
    std::string buffer(256 * 1024, '\0');
    std::size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + have, buffer.size() - have);
        if (n < 0) return false;
        have += static_cast<std::size_t>(n);
        if (n == 0) {
            if (have) chunk(std::string_view(buffer.data(), have));
            return true;
        }
        const void* last = memrchr(buffer.data(), '\n', have);
        if (!last) {
            if (have == buffer.size()) buffer.resize(buffer.size() * 2);
            continue;
        }
        const std::size_t whole =
            static_cast<std::size_t>(static_cast<const char*>(last) - buffer.data()) + 1;
        chunk(std::string_view(buffer.data(), whole));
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

int main(int argc, char** argv)
{
    // The command's own start-up (loading its libraries), timed by the script
    // so that it can be told apart from the road.
    if (argc == 2 && std::string_view(argv[1]) == "start-up") return 0;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s read-utf8|iso-to-cp1250|write-utf8 IN OUT\n", argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode != "read-utf8" && mode != "iso-to-cp1250" && mode != "write-utf8") {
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
        // The control's buffer is in memory when the editor saves: the file is
        // mapped whole, then written as a save in UTF-8 writes it.
        struct stat st;
        if (::fstat(in, &st) != 0) return 1;
        const std::size_t size = static_cast<std::size_t>(st.st_size);
        void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, in, 0) : nullptr;
        if (map == MAP_FAILED) {
            std::perror("mmap");
            return 1;
        }
        Output out(fd);
        codec::WriteDocumentText(std::string_view(static_cast<const char*>(map), size), size > 0, ckUtf8,
                                 [&](std::string_view chunk) { out.write(chunk); });
        if (map) ::munmap(map, size);
    } else {
        Output out(fd);
        std::size_t replaced = 0;
        ok = forEachChunk(in, [&](std::string_view text) {
            if (mode == "read-utf8") {
                forEachLine(text, [&](std::string_view line, bool withBreak) {
                    char* o = Utf8ToAnsi(line, out.reserve(line.size() + 1), &replaced);
                    if (withBreak) *o++ = '\n';
                    out.commit(o);
                });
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
        if (replaced) std::fprintf(stderr, "%zu characters replaced\n", replaced);
    }
    ::close(in);
    return ::close(fd) == 0 && ok ? 0 : 1;
}
