#include "UTF8TextFile.h"

#include "platform/win/HeapPrepare.h"
#include "platform/win/TextStream.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace
{
constexpr int kLineBufferSize = 2048;
}

// --- FileHandle ----------------------------------------------------------------

FileHandle::~FileHandle() { Close(); }

void FileHandle::Attach(win::TextStream* stream)
{
    Close();
    m_stream = stream;
}

int FileHandle::Close()
{
    if (!m_stream) return -1;
    const int result = m_stream->close();
    delete m_stream;
    m_stream = nullptr;
    return result;
}

// --- UTF8TextFileReader ----------------------------------------------------------

UTF8TextFileReader::UTF8TextFileReader(const char16_t* fileName) : m_lineBuffer(kLineBufferSize, 0)
{
    Open(fileName);
}

UTF8TextFileReader::~UTF8TextFileReader() { Close(); }

bool UTF8TextFileReader::Open(const char16_t* fileName)
{
    Close();
    if (!fileName) return false;
    auto stream = win::TextStream::open(QString::fromUtf16(fileName), "rt");
    if (!stream) return false;
    m_file.Attach(stream.release());
    m_fileName = CString(fileName);
    CheckBOM();
    return true;
}

void UTF8TextFileReader::Close()
{
    if (!m_file) return;
    m_file.Close();
    m_fileName.Empty();
    m_hasBOM = false;
    m_readError = false;
}

void UTF8TextFileReader::CheckBOM()
{
    m_hasBOM = false;
    unsigned char bom[3] = {};
    win::TextStream* f = m_file.Get();
    const std::size_t got = f->read(bom, 1, 3);
    if (got == 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) {
        m_hasBOM = true;
        return;
    }
    if (got < 3 && f->error()) throw std::runtime_error("UTF8TextFileReader::CheckBOM - File read error.");
    f->rewind();
}

bool UTF8TextFileReader::ReadLine(CString& line)
{
    win::TextStream* f = m_file.Get();
    if (!f) return false;
    if (f->eof()) {
        line.Empty();
        return false;
    }
    std::size_t got = 0;
    // Most lines stand whole in the stream's buffer and are taken from there.
    if (const char* inPlace = f->getsInPlace(kLineBufferSize, &got)) {
        if (got < kLineBufferSize - 1 || inPlace[got - 1] == '\n') {
            // The text ends at its first zero byte; one final LF is dropped.
            const void* zero = std::memchr(inPlace, '\0', got);
            std::size_t length = zero ? static_cast<const char*>(zero) - inPlace : got;
            if (!zero && inPlace[length - 1] == '\n') --length;
            line = UTF8ToUTF16(inPlace, length);
            return true;
        }
        // A line as long as the working buffer: gathered below, as gets gives it.
        std::memcpy(m_lineBuffer.data(), inPlace, got);
        m_lineBuffer[got] = '\0';
    } else if (!f->gets(m_lineBuffer.data(), kLineBufferSize, &got)) {
        line.Empty();
        m_readError = f->error();
        return false;
    }
    char* buffer = m_lineBuffer.data();
    const char* text = buffer;
    std::string longLine;
    if (got == kLineBufferSize - 1 && buffer[got - 1] != '\n') {
        // The line goes on past the working buffer: gather it whole.
        longLine.assign(buffer, got);
        while (!f->eof()) {
            if (!f->gets(buffer, kLineBufferSize, &got)) {
                if (f->error()) {
                    line.Empty();
                    m_readError = true;
                    return false;
                }
                break;
            }
            longLine.append(buffer, got);
            if (buffer[got - 1] == '\n') break;
        }
        text = longLine.c_str();
    }
    // The text ends at its first zero byte; one final LF is dropped.
    std::size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\n') {
        if (text == buffer)
            buffer[length - 1] = '\0';
        else
            longLine.resize(length - 1);
        text = text == buffer ? buffer : longLine.c_str();
        --length;
    }
    line = UTF8ToUTF16(text, length);
    return true;
}

bool UTF8TextFileReader::ReadAllLines(std::vector<CString>& lines)
{
    if (!m_file) return false;
    lines.clear();
    // The list takes up to about three bytes per byte of the file: two per
    // UTF-16 unit, and each line's own header.
    const long long size = m_file.Get()->length();
    win::HeapPrepare heap(size > 0 ? static_cast<std::size_t>(size) * 3 : 0);
    CString line;
    while (ReadLine(line))
        lines.push_back(std::move(line));
    if (m_readError) {
        lines.clear();
        return false;
    }
    return true;
}

// --- UTF8TextFileWriter ----------------------------------------------------------

UTF8TextFileWriter::UTF8TextFileWriter(const char16_t* fileName) { Open(fileName); }

UTF8TextFileWriter::~UTF8TextFileWriter() { Close(); }

bool UTF8TextFileWriter::Open(const char16_t* fileName)
{
    Close();
    if (!fileName) return false;
    auto stream = win::TextStream::open(QString::fromUtf16(fileName), "wt", /*replaceOnClose=*/true);
    if (!stream) return false;
    m_file.Attach(stream.release());
    m_fileName = CString(fileName);
    WriteBOM();
    return true;
}

bool UTF8TextFileWriter::Close()
{
    if (!m_file) return false;
    const bool inPlace = m_file.Close() == 0;
    m_fileName.Empty();
    return inPlace;
}

void UTF8TextFileWriter::WriteBOM()
{
    static const unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
    if (m_file.Get()->write(bom, 1, 3) < 3)
        throw std::runtime_error("UTF8TextFileWriter::WriteBOM() - Error in writing BOM bytes.");
}

bool UTF8TextFileWriter::WriteLine(const char16_t* text)
{
    win::TextStream* f = m_file.Get();
    if (!f || !text) return false;
    const std::size_t length = UTF16ToUTF8(text, m_utf8);
    // fprintf("%s\n"): the bytes, then LF, which text mode writes as CR LF.
    if (m_utf8.size() <= length) m_utf8.resize(length + 1);
    m_utf8[length] = '\n';
    return f->print(std::string_view(m_utf8.data(), length + 1)) >= 0;
}
