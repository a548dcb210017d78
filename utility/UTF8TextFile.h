#pragma once
// UTF-8 text files: the reader loads a file line by line (an optional
// byte-order mark at the start is skipped), the writer writes the mark and
// then each line followed by CR LF. Both read and write through the C run
// time's text-mode stream.
//
// ReadLine takes one line at a time from the stream. ReadAllLines takes the
// whole rest of the file by one of two roads; both give the lines, errors and
// line numbers that reading line by line would:
// - The stream road (UTF8TextFilePieces.cpp), on the caller's thread, for a
//   file under 4 MiB, one the stream has begun to read, or one that changes
//   while it is read: the text comes through the stream in pieces of whole
//   lines, and each piece is measured and converted in two calls and then
//   cut at its LFs.
// - The segment road (UTF8TextFileSegments.cpp), for a larger file: the file
//   is cut at line starts into a few segments for each of up to 8 threads
//   (UTF8TextFileWorkers.h), so that a thread held up by others on the
//   machine leaves its share to the rest. Each thread reads its segments
//   apart from the stream (pread), first to count their units and lines,
//   which gives the text's block and the list their exact room, backed with
//   memory on all threads at once; then again to convert them straight into
//   that room. The first segment that did not read whole decides the result.
// All lines of one read refer to one shared block of UTF-16 text
// (UTF8TextFileLineBlock.h); the block's reference count is raised in
// batches, each thread with a batch of its own.
#include "UTF8Conv.h"

#include <string>
#include <vector>

namespace win
{
class TextStream;
}
namespace utf8file
{
class LineBlock;
}

// The owner of one open stream; closes it when destroyed.
class FileHandle
{
  public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    win::TextStream* Get() const { return m_stream; }
    explicit operator bool() const { return m_stream != nullptr; }
    void Attach(win::TextStream* stream);
    // Closes the held stream; fclose's result (0 when all went well), or -1
    // when none was held.
    int Close();

  private:
    win::TextStream* m_stream = nullptr;
};

class UTF8TextFileReader
{
  public:
    // The largest file Open takes: its text, with every line end made CR LF,
    // still fits the main dialog's edit control (half of what it holds).
    static constexpr long long kMaxFileBytes = 1000LL << 20;

    explicit UTF8TextFileReader(const char16_t* fileName);
    ~UTF8TextFileReader();
    UTF8TextFileReader(const UTF8TextFileReader&) = delete;
    UTF8TextFileReader& operator=(const UTF8TextFileReader&) = delete;

    // False for a file that cannot be opened, a device, or a file larger than
    // kMaxFileBytes.
    bool Open(const char16_t* fileName);
    void Close();
    bool IsOpen() const { return static_cast<bool>(m_file); }
    bool HasBOM() const { return m_hasBOM; }

    // The next line without its line end; false at the end or on an error.
    // A line longer than the working buffer is read whole. Ill-formed UTF-8,
    // a zero byte or the 1A byte raise COleException naming the file and line.
    bool ReadLine(CString& line);
    // Every remaining line; false on a read error (the list is then empty).
    bool ReadAllLines(std::vector<CString>& lines);

  private:
    using LineBlock = utf8file::LineBlock;

    void CheckBOM();
    // The next line's bytes without its LF (valid until the next read), or
    // nullptr at the end or on a read error. A zero byte in the line, or the
    // 1A byte that ends the text, raises as a line the box cannot hold.
    const char* NextLineBytes(std::size_t& length);
    // Raises COleException(code) naming the file and the current line.
    [[noreturn]] void ThrowForLine(mfc::HRESULT code) const;

    // The stream road (UTF8TextFilePieces.cpp): reads the rest of a file of
    // `size` bytes through the stream; returns and raises as ReadAllLines.
    bool ReadPieces(long long size, std::vector<CString>& lines);
    // Appends the lines of `bytes` > 0 bytes of whole lines, measured and
    // converted together; raises as ReadLine would for the first line refused.
    void AppendPiece(const char* text, std::size_t bytes, LineBlock& block, std::vector<CString>& lines);
    // Appends the lines of `bytes` bytes of text (each but the last ended by
    // an LF) one at a time.
    void AppendEachLine(const char* text, std::size_t bytes, LineBlock& block, std::vector<CString>& lines);

    // The segment road (UTF8TextFileSegments.cpp): reads the file's `size`
    // bytes past the mark into the list, in segments of whole lines on
    // `threads` threads at once, and leaves the stream at its end: 1 when
    // read, 0 on a read error (the list is then empty), -1 when the file
    // changed meanwhile (nothing taken from the stream). Raises as
    // ReadAllLines does.
    int ReadSegments(long long size, int threads, std::vector<CString>& lines);
    // Where the line after the first LF at or after `at` begins (size when
    // none); -1 when the file cannot be read.
    long long NextLineStart(long long at, long long size) const;

    FileHandle m_file;
    CString m_fileName;
    std::vector<char> m_lineBuffer; // 2048 bytes, reused for every line
    bool m_hasBOM = false;
    bool m_readError = false;
    int m_lineNumber = 0;   // lines begun so far, counted from 1
    std::string m_longLine; // a line longer than the working buffer
};

class UTF8TextFileWriter
{
  public:
    explicit UTF8TextFileWriter(const char16_t* fileName);
    ~UTF8TextFileWriter();
    UTF8TextFileWriter(const UTF8TextFileWriter&) = delete;
    UTF8TextFileWriter& operator=(const UTF8TextFileWriter&) = delete;

    // Opens a new file that takes the place of `fileName` when it is closed
    // (the old file, if any, stays untouched until then) and writes the mark.
    bool Open(const char16_t* fileName);
    // Puts the written file in place of the target, keeping the target's
    // permissions; when a write failed, the old file stays as it was and the
    // new one is removed. True when the file is in place.
    bool Close();
    bool IsOpen() const { return static_cast<bool>(m_file); }

    bool WriteLine(const char16_t* text);

  private:
    void WriteBOM();

    FileHandle m_file;
    CString m_fileName;
    std::vector<char> m_utf8; // each line's UTF-8 form and its LF, reused
};
