#include "UTF8TextFile.h"

#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace
{
constexpr int kLineBufferSize = 2048;
// Files from kThreadedBytes on are read in segments on up to kMaxThreads
// threads at once.
constexpr long long kThreadedBytes = 4LL << 20;
constexpr unsigned kMaxThreads = 8;
} // namespace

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
    auto stream = win::TextStream::open(QString::fromUtf16(fileName), "rt", false, kMaxFileBytes);
    if (!stream) return false;
    m_file.Attach(stream.release());
    m_fileName = CString(fileName);
    m_lineNumber = 0;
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
    m_lineNumber = 0;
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

void UTF8TextFileReader::ThrowForLine(mfc::HRESULT code) const
{
    // The system's text, then which file and line it is about.
    mfc::COleException e(code);
    const QString name = m_fileName.toQString().section(u'/', -1);
    e.m_context = CString(QStringLiteral("File: %1\nLine: %2").arg(name).arg(m_lineNumber));
    throw e;
}

const char* UTF8TextFileReader::NextLineBytes(std::size_t& length)
{
    win::TextStream* f = m_file.Get();
    length = 0;
    if (!f || f->eof()) return nullptr;
    std::size_t got = 0;
    const char* text = nullptr;
    bool mayHoldZero = true;
    // Most lines stand whole in the stream's buffer and are taken from there.
    if (const char* inPlace = f->getsInPlace(kLineBufferSize, &got)) {
        text = inPlace;
        mayHoldZero = f->bufferHoldsZero();
        if (got == kLineBufferSize - 1 && inPlace[got - 1] != '\n') {
            // As long as the working buffer and still going on: gathered
            // below, from buffers that may hold a zero byte.
            m_longLine.assign(inPlace, got);
            text = nullptr;
            mayHoldZero = true;
        }
    } else if (f->gets(m_lineBuffer.data(), kLineBufferSize, &got)) {
        text = m_lineBuffer.data();
        if (got == kLineBufferSize - 1 && text[got - 1] != '\n') {
            m_longLine.assign(text, got);
            text = nullptr;
        }
    } else {
        m_readError = f->error();
        if (!m_readError && f->endOfTextMark()) {
            // The 1A byte would silently cut the text here.
            ++m_lineNumber;
            ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
        }
        return nullptr;
    }
    if (!text) {
        // A line longer than the working buffer is read whole.
        while (!f->eof()) {
            if (!f->gets(m_lineBuffer.data(), kLineBufferSize, &got)) {
                if (f->error()) {
                    m_readError = true;
                    return nullptr;
                }
                break;
            }
            m_longLine.append(m_lineBuffer.data(), got);
            if (m_lineBuffer[got - 1] == '\n') break;
        }
        text = m_longLine.data();
        got = m_longLine.size();
    }
    ++m_lineNumber;
    const bool endsInLF = text[got - 1] == '\n';
    length = endsInLF ? got - 1 : got;
    // A zero byte would end the line's text early: what follows it is lost.
    if (mayHoldZero && std::memchr(text, '\0', length))
        ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
    // A text cut by 1A right after this line: the cut is on the next line
    // when this one ended, else on this one.
    if (f->eof() && f->endOfTextMark()) {
        if (endsInLF) ++m_lineNumber;
        ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
    }
    return text;
}

bool UTF8TextFileReader::ReadLine(CString& line)
{
    if (!m_file) return false;
    std::size_t length = 0;
    const char* text = NextLineBytes(length);
    if (!text) {
        line.Empty();
        return false;
    }
    try {
        line = UTF8ToUTF16(text, length);
    } catch (const mfc::COleException& e) {
        ThrowForLine(e.m_sc);
    }
    return true;
}

bool UTF8TextFileReader::ReadAllLines(std::vector<CString>& lines)
{
    if (!m_file) return false;
    lines.clear();
    win::TextStream* f = m_file.Get();
    const long long size = std::max(0LL, f->length());
    // A large file, of which the stream has taken nothing but the mark, is
    // read in segments on several threads at once.
    if (size >= kThreadedBytes && m_lineNumber == 0 && !f->eof()) {
        const int threads = static_cast<int>(std::min(std::thread::hardware_concurrency(), kMaxThreads));
        if (threads > 1) {
            const int read = ReadSegments(size, threads, lines);
            if (read >= 0) return read == 1;
            // The file changed meanwhile: read through the stream after all.
        }
    }
    return ReadPieces(size, lines);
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
