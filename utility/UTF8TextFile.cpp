#include "UTF8TextFile.h"

#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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
// The text is read and converted in pieces of this size.
constexpr long long kChunkBytes = 1LL << 20;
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

} // namespace

// The UTF-16 text of many lines in one shared block: each line's string
// refers to its stretch of the block (followed by a zero unit, as every
// string's text is), so a file costs one allocation instead of one per line,
// and the block goes when its last line does. Pages of the block that no
// line reaches are never touched and cost no memory.
class UTF8TextFileReader::LineBlock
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
    // The unit at the reserved place is left unused.
    void skip(qsizetype units) { next_ += units; }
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

namespace
{

// Where the next LF unit stands in [p, end), or end.
const char16_t* findLF(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16(u'\n');
    while (end - p >= 8) {
        const int mask =
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        if (mask) return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
        p += 8;
    }
#endif
    while (p < end && *p != u'\n')
        ++p;
    return p;
}

} // namespace

void UTF8TextFileReader::AppendLines(const char* text, std::size_t bytes, LineBlock& block,
                                     std::vector<CString>& lines)
{
    if (bytes == 0) return;
    // The lines together, LFs included, in the two calls: measured, then
    // converted into exactly that room. Each LF then ends its line's text.
    const bool asOne =
        bytes < static_cast<std::size_t>(std::numeric_limits<int>::max()) && !std::memchr(text, '\0', bytes);
    const int n = static_cast<int>(bytes);
    const int count = asOne ? win::MultiByteToWideCharUtf8(text, n, nullptr, 0) : 0;
    char16_t* out = count > 0 ? block.reserve(count + 1) : nullptr;
    if (count == 0 || win::MultiByteToWideCharUtf8(text, n, out, count) == 0) {
        // Something in these lines is refused: line by line, to name the first.
        AppendEachLine(text, bytes, block, lines);
        return;
    }
    const char16_t* const end = out + count;
    for (const char16_t* p = out; p < end;) {
        const char16_t* lf = findLF(p, end);
        ++m_lineNumber;
        if (lf == p)
            lines.emplace_back(), block.skip(1);
        else
            lines.push_back(block.take(lf - p));
        p = lf + 1;
    }
}

void UTF8TextFileReader::AppendEachLine(const char* text, std::size_t bytes, LineBlock& block,
                                        std::vector<CString>& lines)
{
    const char* const end = text + bytes;
    while (text < end) {
        const char* lf = static_cast<const char*>(std::memchr(text, '\n', end - text));
        const std::size_t length = (lf ? lf : end) - text;
        ++m_lineNumber;
        if (std::memchr(text, '\0', length)) ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
        if (length == 0) {
            lines.emplace_back();
        } else {
            if (length >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
                mfc::AtlThrow(win::E_INVALIDARG);
            const int n = static_cast<int>(length);
            const int count = win::MultiByteToWideCharUtf8(text, n, nullptr, 0);
            if (count == 0) ThrowForLine(win::HRESULT_FROM_WIN32(win::GetLastError()));
            char16_t* out = block.reserve(count + 1);
            if (win::MultiByteToWideCharUtf8(text, n, out, count) == 0)
                ThrowForLine(win::HRESULT_FROM_WIN32(win::GetLastError()));
            lines.push_back(block.take(count));
        }
        text += length + 1;
    }
}

bool UTF8TextFileReader::ReadAllLines(std::vector<CString>& lines)
{
    if (!m_file) return false;
    lines.clear();
    win::TextStream* f = m_file.Get();
    // A line's UTF-16 text and its zero take at most as many units as its
    // bytes and its LF, so the file's size is room for all of it. The list
    // gets room for lines of 16 bytes on average; what stays unused is never
    // touched.
    const long long size = std::max(0LL, f->length());
    LineBlock block(static_cast<qsizetype>(std::min<long long>(size + 1, kMaxBlockUnits)));
    lines.reserve(static_cast<std::size_t>(std::min<long long>(size / 16 + 1, kMaxReservedLines)));
    preferLargePages(lines.data(), lines.capacity() * sizeof(CString));
    // The text is read in large pieces; each piece's whole lines are
    // converted together, and a line begun at its end moves to the start of
    // the next. A line longer than the buffer makes it grow.
    std::vector<char> buffer(static_cast<std::size_t>(std::min<long long>(size + 1, kChunkBytes)));
    std::size_t held = 0;
    for (bool more = !f->eof(); more;) {
        const std::size_t room = buffer.size() - held;
        const std::size_t got = f->read(buffer.data() + held, 1, room);
        const std::size_t have = held + got;
        more = got == room;
        // At the end of the file the last line needs no LF; a 1A byte or a
        // read error leaves the line it cuts unread.
        const bool whole = !more && !f->error() && !f->endOfTextMark();
        std::size_t cut = have;
        if (!whole) {
            const void* lf = memrchr(buffer.data(), '\n', have);
            cut = lf ? static_cast<const char*>(lf) - buffer.data() + 1 : 0;
            if (more && cut == 0) {
                buffer.resize(buffer.size() * 2);
                held = have;
                continue;
            }
        }
        AppendLines(buffer.data(), cut, block, lines);
        held = have - cut;
        if (held) std::memmove(buffer.data(), buffer.data() + cut, held);
    }
    if (f->error()) m_readError = true;
    if (!m_readError && f->endOfTextMark()) {
        // The 1A byte would silently cut the text here.
        ++m_lineNumber;
        ThrowForLine(win::HRESULT_FROM_WIN32(win::ERROR_INVALID_DATA));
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
