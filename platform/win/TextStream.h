#pragma once
// The C run time's buffered file stream, in text or binary mode.
//
// Text mode, reading: CR LF is read as LF, a CR not followed by LF stays, the
// byte 1A ends the text (it and everything after it are never read).
// Text mode, writing: every LF is written as CR LF.
//
// A stream opened for writing with `replaceOnClose` writes through the safe
// file writer (platform/io): close() puts the new content in place of the
// target, synced and keeping the file's mode, owner, group and links, only when
// every write succeeded; otherwise the target keeps its old bytes. A read-only
// target does not open.
#include <QString>
#include <cstddef>
#include <memory>
#include <string_view>
#include <sys/types.h>
#include <vector>

class QFileDevice;

namespace io
{
class SafeFile;
}

namespace win
{

class TextStream
{
  public:
    enum class Mode { Read, Write };

    // _wfopen_s: mode "r", "rt", "rb", "w", "wt" or "wb". Nothing on failure.
    // Reading opens neither a device nor a file larger than `maxBytes` (when
    // not negative).
    static std::unique_ptr<TextStream> open(const QString& path, const char* mode,
                                            bool replaceOnClose = false, long long maxBytes = -1);
    ~TextStream(); // closes the stream when still open; the result is lost

    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // fread: up to `count` items of `size` bytes; the number of whole items read.
    std::size_t read(void* buffer, std::size_t size, std::size_t count);
    // fgets: up to n - 1 bytes, through the next LF, then a zero byte. nullptr
    // when nothing could be read. `bytesRead`, when given, receives the number
    // of bytes stored before the zero (zero bytes of the text included).
    char* gets(char* buffer, int n, std::size_t* bytesRead = nullptr);
    // gets without the copy: when the next line (up to n - 1 bytes, through
    // its LF) already stands whole in the stream's buffer, takes it and
    // returns where it stands there, valid until the next read; no zero byte
    // follows it. nullptr, with nothing taken, when it does not (gets then
    // reads it).
    const char* getsInPlace(int n, std::size_t* bytesRead);
    // fwrite: the number of whole items written.
    std::size_t write(const void* data, std::size_t size, std::size_t count);
    // fputs / fprintf("%s"): the number of bytes taken, or -1 on an error.
    int print(std::string_view text);

    // pread: up to n of the file's own bytes from `offset` on, as they stand
    // (no text mode), leaving the stream as it is; -1 on an error. Safe on
    // several threads at once.
    long long readAt(void* buffer, std::size_t n, long long offset) const;
    // Text mode for bytes read apart from the stream: the n > 0 bytes read at
    // src as text at out (out may be src, or src - 1 when a CR is held back),
    // CR LF as LF, cut at 1A; their number. `pendingCR` carries a CR that
    // ended the last bytes over to the next; `ended` is set at a 1A byte.
    static std::size_t toText(const char* src, std::size_t n, char* out, bool& pendingCR, bool& ended);
    // Reading: the whole text has been taken apart from the stream; it is at
    // its end from now on.
    void markEnd();
    // _filelength: the size of the file being read, in bytes; -1 when unknown.
    long long length() const;

    bool eof() const { return eof_; } // feof
    // Reading in text mode: a 1A byte was met, so the text ends there and
    // the rest of the file is never read.
    bool endOfTextMark() const { return textEnded_; }
    // Reading: the text now in the stream's buffer holds a zero byte, so a
    // line taken in place from there may hold one.
    bool bufferHoldsZero() const { return zeroInBuffer_; }
    bool error() const { return error_; } // ferror
    void rewind();                        // back to the first byte; clears both indicators
    // fclose: 0, or -1 when the last writes or putting the file in place failed.
    int close();

  private:
    TextStream() = default;
    bool fill();
    bool fillBuffer();
    // read(2) into out, EINTR retried; sets the error or end indicator.
    ssize_t readRaw(char* out, std::size_t n);

    bool flush();
    bool put(const char* data, std::size_t n);

    Mode mode_ = Mode::Read;
    bool text_ = true;
    bool eof_ = false;
    bool error_ = false;
    bool closed_ = true; // until open() succeeds
    // Reading.
    int fd_ = -1;
    std::vector<char> buf_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool pendingCR_ = false;
    bool zeroInBuffer_ = false;
    bool textEnded_ = false;
    bool atEnd_ = false;
    // Writing.
    std::unique_ptr<QFileDevice> file_;  // a plain stream
    std::unique_ptr<io::SafeFile> safe_; // a replacing stream
};

} // namespace win
