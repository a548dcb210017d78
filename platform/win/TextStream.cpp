/*
 * Gives a stdio-like stream over one file, opened by open for reading or for writing. Reading goes
 * through a raw descriptor into a 64 KiB buffer. There, toText turns CR LF into LF in place and
 * ends the text at the first 0x1A byte; a CR that ends one read is held in pendingCR_ until the
 * next read shows what follows it. Writing collects bytes in the same buffer, with each LF written
 * as CR LF in text mode. flush hands the buffer to either a replacing SafeFile or a truncated
 * QFile, and close (called by the destructor if still open) ends either kind.
 */
#include "platform/win/TextStream.h"

#include "platform/io/OpenRead.h"
#include "platform/io/SafeWrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win
{
namespace
{
constexpr std::size_t kBufferSize = 64 * 1024;
}

std::unique_ptr<TextStream> TextStream::open(const QString& path, const char* mode, bool replaceOnClose,
                                             long long maxBytes)
{
    if (!mode || path.isEmpty()) return nullptr;
    std::unique_ptr<TextStream> s(new TextStream);
    const std::string_view m(mode);
    // The first letter of the mode, 'r' or 'w', decides the direction. A 'b' anywhere turns off
    // line-end conversion; any other letter is ignored.
    if (m.empty() || (m[0] != 'r' && m[0] != 'w')) return nullptr;
    s->mode_ = m[0] == 'r' ? Mode::Read : Mode::Write;
    s->text_ = m.find('b') == std::string_view::npos;
    if (s->mode_ == Mode::Read) {
        const int fd = io::OpenForReading(path, maxBytes);
        if (fd < 0) return nullptr;
        s->fd_ = fd;
        // One more byte for a CR held back from the last read.
        s->buf_.resize(kBufferSize + 1);
        s->closed_ = false;
        return s;
    }
    if (replaceOnClose) {
        auto f = std::make_unique<io::SafeFile>();
        if (!f->open(path)) return nullptr;
        s->safe_ = std::move(f);
    } else {
        auto f = std::make_unique<QFile>(path);
        if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return nullptr;
        s->file_ = std::move(f);
    }
    s->buf_.reserve(kBufferSize);
    s->closed_ = false;
    return s;
}

TextStream::~TextStream()
{
    if (!closed_) close();
}

bool TextStream::fill()
{
    const bool filled = fillBuffer();
    zeroInBuffer_ = filled && std::memchr(buf_.data(), 0, len_) != nullptr;
    return filled;
}

bool TextStream::fillBuffer()
{
    pos_ = len_ = 0;
    // This loops because a read can yield no text. A chunk that is only a held-back CR, or one
    // that starts at a 0x1A byte, leaves len_ at zero.
    while (len_ == 0) {
        if (textEnded_ || atEnd_ || error_) return false;
        // A CR held back from the last read goes before the new bytes.
        const std::size_t held = pendingCR_ ? 1 : 0;
        const ssize_t n = readRaw(buf_.data() + held, kBufferSize);
        if (n < 0) return false;
        if (n == 0) {
            if (pendingCR_) {
                pendingCR_ = false;
                buf_[len_++] = '\r';
            }
            return len_ > 0;
        }
        // Conversion happens in place: the text is written from buf_.data() and read from one byte
        // further on when a CR is held. Output never overtakes input, since each output byte
        // consumes at least one input byte.
        len_ = text_ ? toText(buf_.data() + held, static_cast<std::size_t>(n), buf_.data(), pendingCR_,
                              textEnded_)
                     : static_cast<std::size_t>(n);
    }
    return true;
}

ssize_t TextStream::readRaw(char* out, std::size_t n)
{
    ssize_t got;
    do
        got = ::read(fd_, out, n);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        error_ = true;
    else if (got == 0)
        atEnd_ = true;
    return got;
}

// For example, "a\r\nb\r" gives "a\nb" with pendingCR set. A CR followed by anything other than LF
// stays as it is. n must be at least 1 when pendingCR is set.
std::size_t TextStream::toText(const char* src, std::size_t n, char* out, bool& pendingCR, bool& ended)
{
    char* const start = out;
    const char* end = src + n;
    if (pendingCR) {
        pendingCR = false;
        if (*src == '\n') {
            *out++ = '\n';
            ++src;
        } else {
            *out++ = '\r';
        }
    }
    // Bytes from the first 0x1A onward are dropped, and ended stops any further reads.
    if (const void* z = std::memchr(src, 0x1A, end - src)) {
        end = static_cast<const char*>(z);
        ended = true;
    }
    while (src < end) {
        const char* cr = static_cast<const char*>(std::memchr(src, '\r', end - src));
        const std::size_t plain = (cr ? cr : end) - src;
        // Text with no CR stays where it is when read in place.
        if (out != src) std::memmove(out, src, plain);
        out += plain;
        if (!cr) break;
        src = cr + 1;
        // A CR that is last in the chunk waits for the next chunk to show whether an LF follows,
        // unless the text ended here.
        if (src == end) {
            if (ended)
                *out++ = '\r';
            else
                pendingCR = true;
            break;
        }
        if (*src == '\n') {
            *out++ = '\n';
            ++src;
        } else {
            *out++ = '\r';
        }
    }
    return static_cast<std::size_t>(out - start);
}

// Returns whole items as fread does. With size 4 and 10 bytes available, it returns 2, and the two
// extra bytes are consumed all the same.
std::size_t TextStream::read(void* buffer, std::size_t size, std::size_t count)
{
    if (mode_ != Mode::Read || closed_ || size == 0 || count == 0) return 0;
    const std::size_t want = size * count;
    auto* out = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < want) {
        if (pos_ == len_ && want - got > kBufferSize && !textEnded_ && !atEnd_ && !error_) {
            // A large read with nothing buffered: straight from the file into
            // the caller's buffer, made text there.
            const std::size_t held = pendingCR_ ? 1 : 0;
            // Reading want - got - held bytes leaves room for the held CR, which toText places at
            // out + got. A failed read sets error_, and the next pass then stops in fill.
            const ssize_t n = readRaw(out + got + held, want - got - held);
            if (n == 0 && pendingCR_) {
                pendingCR_ = false;
                out[got++] = '\r';
            } else if (n > 0) {
                got += text_ ? toText(out + got + held, static_cast<std::size_t>(n), out + got, pendingCR_,
                                      textEnded_)
                             : static_cast<std::size_t>(n);
            }
            continue;
        }
        if (pos_ == len_ && !fill()) {
            if (!error_) eof_ = true;
            break;
        }
        const std::size_t n = std::min(want - got, len_ - pos_);
        std::memcpy(out + got, buf_.data() + pos_, n);
        pos_ += n;
        got += n;
    }
    return got / size;
}

// Reads at most n - 1 bytes and stops after the first LF, which is kept. bytesRead gives the
// length even when the line holds NUL bytes.
char* TextStream::gets(char* buffer, int n, std::size_t* bytesRead)
{
    if (bytesRead) *bytesRead = 0;
    if (mode_ != Mode::Read || closed_ || !buffer || n <= 0) return nullptr;
    std::size_t room = static_cast<std::size_t>(n - 1);
    std::size_t got = 0;
    while (got < room) {
        if (pos_ == len_ && !fill()) {
            if (!error_) eof_ = true;
            break;
        }
        const std::size_t avail = std::min(room - got, len_ - pos_);
        const char* start = buf_.data() + pos_;
        const void* lf = std::memchr(start, '\n', avail);
        const std::size_t take = lf ? static_cast<const char*>(lf) - start + 1 : avail;
        std::memcpy(buffer + got, start, take);
        pos_ += take;
        got += take;
        if (lf) break;
    }
    // Like fgets: nothing read, or a read error, gives no line.
    if (got == 0 || error_) return nullptr;
    buffer[got] = '\0';
    if (bytesRead) *bytesRead = got;
    return buffer;
}

// Gives a line straight from the buffer, without a terminating NUL and valid only until the next
// read. It never reads the file: with nothing buffered, or with no LF among fewer than n - 1
// buffered bytes, it gives null. bytesRead must not be null.
const char* TextStream::getsInPlace(int n, std::size_t* bytesRead)
{
    *bytesRead = 0;
    if (mode_ != Mode::Read || closed_ || error_ || n <= 1 || pos_ == len_) return nullptr;
    const std::size_t room = static_cast<std::size_t>(n - 1);
    const std::size_t avail = std::min(room, len_ - pos_);
    const char* start = buf_.data() + pos_;
    const void* lf = std::memchr(start, '\n', avail);
    if (!lf && avail < room) return nullptr; // the line goes on past the buffered bytes
    const std::size_t take = lf ? static_cast<const char*>(lf) - start + 1 : avail;
    pos_ += take;
    *bytesRead = take;
    return start;
}

bool TextStream::flush()
{
    if (buf_.empty()) return true;
    const qint64 want = static_cast<qint64>(buf_.size());
    // SafeFile's write reports only success, so it is turned into want or -1 to compare like
    // QFile's count. The buffer is emptied even on failure; those bytes are lost, and error_
    // records the failure.
    const qint64 n =
        safe_ ? (safe_->write(buf_.data(), buf_.size()) ? want : -1) : file_->write(buf_.data(), want);
    buf_.clear();
    if (n != want) {
        error_ = true;
        return false;
    }
    return true;
}

bool TextStream::put(const char* data, std::size_t n)
{
    while (n > 0) {
        if (buf_.size() == kBufferSize && !flush()) return false;
        const std::size_t take = std::min(n, kBufferSize - buf_.size());
        buf_.insert(buf_.end(), data, data + take);
        data += take;
        n -= take;
    }
    return true;
}

// In text mode every LF goes out as CR LF, but the count is in source bytes. For example, writing
// "a\nb" with size 1 puts "a\r\nb" and returns 3.
std::size_t TextStream::write(const void* data, std::size_t size, std::size_t count)
{
    if (mode_ != Mode::Write || closed_ || size == 0 || count == 0) return 0;
    const char* p = static_cast<const char*>(data);
    const std::size_t total = size * count;
    std::size_t done = 0;
    while (done < total) {
        const std::size_t left = total - done;
        const void* lf = text_ ? std::memchr(p + done, '\n', left) : nullptr;
        const std::size_t seg = lf ? static_cast<const char*>(lf) - (p + done) : left;
        if (!put(p + done, seg)) return done / size;
        done += seg;
        if (lf) {
            if (!put("\r\n", 2)) return done / size;
            ++done;
        }
    }
    return done / size;
}

int TextStream::print(std::string_view text)
{
    if (mode_ != Mode::Write || closed_ || error_) return -1;
    if (write(text.data(), 1, text.size()) != text.size()) return -1;
    return static_cast<int>(text.size());
}

// Discards the buffered text and any held CR and sets the end flags, so every later read reports
// end of file.
void TextStream::markEnd()
{
    if (mode_ != Mode::Read || closed_) return;
    ::lseek(fd_, 0, SEEK_END);
    pos_ = len_ = 0;
    pendingCR_ = false;
    atEnd_ = eof_ = true;
}

// pread leaves the file position alone, so the buffered sequential reading is not disturbed. The
// bytes come back raw, with no line-end conversion.
long long TextStream::readAt(void* buffer, std::size_t n, long long offset) const
{
    if (mode_ != Mode::Read || closed_) return -1;
    ssize_t got;
    do
        got = ::pread(fd_, buffer, n, static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got;
}

// This is the size on disk, which counts CRs and any bytes after a 0x1A.
long long TextStream::length() const
{
    struct stat st;
    if (mode_ != Mode::Read || closed_ || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

// For reading, this restarts at byte 0 with the held CR and end flags cleared. For a plain written
// file, it flushes and seeks to 0, so later bytes overwrite from the start.
void TextStream::rewind()
{
    if (closed_) return;
    if (mode_ == Mode::Read) {
        ::lseek(fd_, 0, SEEK_SET);
        pos_ = len_ = 0;
        pendingCR_ = textEnded_ = atEnd_ = false;
    } else if (safe_) {
        // The replacing stream starts its content anew.
        buf_.clear();
        safe_->restart();
    } else {
        flush();
        file_->seek(0);
    }
    eof_ = error_ = false;
}

// A second close gives -1. Writing flushes first. A replacing stream then commits only if nothing
// failed and cancels otherwise; either kind reports a failed write as -1.
int TextStream::close()
{
    if (closed_) return -1;
    closed_ = true;
    if (mode_ == Mode::Read) {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : -1;
    }
    const bool flushed = flush();
    int result = 0;
    if (safe_) {
        // The target changes only when every write succeeded and the new
        // content is synced; otherwise it keeps its old bytes.
        if (!flushed || error_) {
            safe_->cancel();
            result = -1;
        } else if (!safe_->commit()) {
            result = -1;
        }
        safe_.reset();
    } else {
        static_cast<QFile*>(file_.get())->close();
        if (!flushed || error_) result = -1;
    }
    file_.reset();
    return result;
}

} // namespace win
