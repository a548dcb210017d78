#include "UTF8TextFile.h"

#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace
{
constexpr int kLineBufferSize = 2048;
// Caps on what ReadAllLines sets aside ahead of reading.
constexpr long long kMaxBlockUnits = 1LL << 31;
constexpr long long kMaxReservedLines = 1LL << 27;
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
    auto stream = win::TextStream::open(QString::fromUtf16(fileName), "rt");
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
            // As long as the working buffer and still going on: gathered below.
            m_longLine.assign(inPlace, got);
            text = nullptr;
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

namespace
{

// Fresh memory is mapped in one 4 KiB page at a time, on first touch, and at
// a file of megabytes those faults cost more than the conversion itself. A
// large block is therefore asked to be backed by 2 MiB pages where the system
// offers them; only speed changes, and where it does not, nothing happens.
void preferLargePages(void* block, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

// The UTF-16 text of many lines in one shared block: each line's string
// refers to its stretch of the block (followed by a zero unit, as every
// string's text is), so a file costs one allocation instead of one per line,
// and the block goes when its last line does. Pages of the block that no
// line reaches are never touched and cost no memory.
class LineBlock
{
  public:
    using Data = QTypedArrayData<char16_t>;

    // Room for `units` units, zeros included.
    explicit LineBlock(qsizetype units) { allocate(units); }
    ~LineBlock() { release(); }
    LineBlock(const LineBlock&) = delete;
    LineBlock& operator=(const LineBlock&) = delete;

    // Room for `units` more units at the end; a new block when this one is full.
    char16_t* reserve(qsizetype units)
    {
        if (end_ - next_ < units) {
            release();
            allocate(std::max<qsizetype>(units, qsizetype(1) << 20));
        }
        return next_;
    }
    // The `units` units at the reserved place become a line.
    CString take(qsizetype units)
    {
        char16_t* text = next_;
        text[units] = u'\0';
        next_ += units + 1;
        // Each line holds a reference to the block; they are counted in
        // batches, and the unused ones are given back in release().
        if (spareRefs_ == 0) {
            header_->ref_.fetchAndAddRelaxed(kRefBatch);
            spareRefs_ = kRefBatch;
        }
        --spareRefs_;
        return CString(QString(QStringPrivate(header_, text, units)));
    }

  private:
    static constexpr int kRefBatch = 4096;

    void release()
    {
        if (!header_) return;
        header_->ref_.fetchAndSubOrdered(spareRefs_);
        spareRefs_ = 0;
        if (!header_->deref()) Data::deallocate(header_);
        header_ = nullptr;
    }

    void allocate(qsizetype units)
    {
        auto [header, data] = Data::allocate(units);
        if (!header) mfc::AtlThrow(win::E_OUTOFMEMORY);
        header_ = header;
        next_ = data;
        end_ = data + units;
        preferLargePages(data, static_cast<std::size_t>(units) * sizeof(char16_t));
    }

    Data* header_ = nullptr;
    int spareRefs_ = 0;
    char16_t* next_ = nullptr;
    char16_t* end_ = nullptr;
};

} // namespace

bool UTF8TextFileReader::ReadAllLines(std::vector<CString>& lines)
{
    if (!m_file) return false;
    lines.clear();
    // A line's UTF-16 text and its zero take at most as many units as its
    // bytes and its LF, so the file's size is room for all of it. The list
    // gets room for lines of 16 bytes on average; what stays unused is never
    // touched.
    const long long size = std::max(0LL, m_file.Get()->length());
    LineBlock block(static_cast<qsizetype>(std::min<long long>(size + 1, kMaxBlockUnits)));
    lines.reserve(static_cast<std::size_t>(std::min<long long>(size / 16 + 1, kMaxReservedLines)));
    preferLargePages(lines.data(), lines.capacity() * sizeof(CString));
    std::size_t length = 0;
    while (const char* text = NextLineBytes(length)) {
        if (length == 0) {
            lines.emplace_back();
            continue;
        }
        if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            mfc::AtlThrow(win::E_INVALIDARG);
        // Measured first, then converted into exactly that room.
        const int n = static_cast<int>(length);
        const int count = win::MultiByteToWideCharUtf8(text, n, nullptr, 0);
        if (count == 0) ThrowForLine(win::HRESULT_FROM_WIN32(win::GetLastError()));
        char16_t* out = block.reserve(count + 1);
        if (win::MultiByteToWideCharUtf8(text, n, out, count) == 0)
            ThrowForLine(win::HRESULT_FROM_WIN32(win::GetLastError()));
        lines.push_back(block.take(count));
    }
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
