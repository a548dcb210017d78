#include "UTF8TextFile.h"

#include "platform/io/LargeBuffer.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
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
// The text is read in pieces of 1/256 of the file within these bounds, in
// batches of one piece per thread; files from kThreadedBytes on are converted
// on up to kMaxThreads threads at once.
constexpr long long kMinPieceBytes = 64LL << 10;
constexpr long long kMaxPieceBytes = 4LL << 20;
constexpr long long kThreadedBytes = 4LL << 20;
constexpr unsigned kMaxThreads = 8;
// A large file is read in up to kSegmentsPerThread segments for each
// thread, of at least kMinSegmentBytes each.
constexpr int kSegmentsPerThread = 4;
constexpr long long kMinSegmentBytes = 1LL << 20;
// What each thread reads of its segment at a time.
constexpr long long kSegmentBufferBytes = 256 << 10;
// No thread gets less of a batch than this.
constexpr std::size_t kMinShareBytes = 16 << 10;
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

    // The room left at the end: where it begins and its units.
    std::pair<char16_t*, qsizetype> room() const { return {next_, end_ - next_}; }
    // Room for `units` units at the end, taken at once; where they begin.
    char16_t* claim(qsizetype units)
    {
        char16_t* at = reserve(units);
        next_ += units;
        return at;
    }

    // Makes lines of the current block on several threads at once: each
    // maker takes its references in batches of its own and gives back the
    // unused ones when it goes; the block outlives its makers.
    class Maker
    {
      public:
        explicit Maker(LineBlock& block) : header_(block.header_) {}
        ~Maker()
        {
            if (spareRefs_) header_->ref_.fetchAndSubOrdered(spareRefs_);
        }
        Maker(const Maker&) = delete;
        Maker& operator=(const Maker&) = delete;
        // The `units` units at `text`, in the block, become a line.
        CString line(char16_t* text, qsizetype units)
        {
            text[units] = u'\0';
            if (spareRefs_ == 0) {
                header_->ref_.fetchAndAddRelaxed(kRefBatch);
                spareRefs_ = kRefBatch;
            }
            --spareRefs_;
            return CString(QString(QStringPrivate(header_, text, units)));
        }

      private:
        Data* header_;
        int spareRefs_ = 0;
    };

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
        io::PreferHugePages(data, static_cast<std::size_t>(units) * sizeof(char16_t));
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

// The number of LF bytes among the n bytes at p.
std::size_t countLF(const char* p, std::size_t n)
{
    std::size_t count = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (n >= 16) {
        // Each byte lane counts its LFs, for at most 255 rounds.
        const std::size_t rounds = std::min<std::size_t>(n / 16, 255);
        __m128i lanes = zero;
        for (std::size_t i = 0; i < rounds; ++i, p += 16)
            lanes =
                _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        n -= rounds * 16;
    }
#endif
    for (; n > 0; --n)
        count += *p++ == '\n';
    return count;
}

// Has the system back the whole pages of [p, p + bytes) with memory now, as
// first writes would, where it can. Fresh memory costs most at its first
// touch, and pages touched on several threads at once come in that much
// sooner.
void populate(void* p, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t kPage = 4096;
    const auto start = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kPage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

// Adds up, over n bytes: those that begin a character (all but continuation
// bytes) and those that lead a 4-byte form, which makes two units; and LFs.
void countBounds(const unsigned char* p, std::size_t n, long long& units, long long& lfs)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i c80 = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i f0 = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i lf = _mm_set1_epi8('\n');
    while (n >= 16) {
        // Each byte lane counts, for at most 255 rounds.
        const std::size_t rounds = std::min<std::size_t>(n / 16, 255);
        __m128i cont = zero, four = zero, ends = zero;
        for (std::size_t i = 0; i < rounds; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            cont = _mm_sub_epi8(cont, _mm_cmpeq_epi8(_mm_and_si128(v, c0), c80));
            four = _mm_sub_epi8(four, _mm_cmpeq_epi8(_mm_max_epu8(v, f0), v));
            ends = _mm_sub_epi8(ends, _mm_cmpeq_epi8(v, lf));
        }
        auto sum = [&](__m128i lanes) {
            const __m128i s = _mm_sad_epu8(lanes, zero);
            return static_cast<long long>(_mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4));
        };
        units += static_cast<long long>(rounds * 16) - sum(cont) + sum(four);
        lfs += sum(ends);
        n -= rounds * 16;
    }
#endif
    for (; n > 0; --n, ++p) {
        units += ((*p & 0xC0) != 0x80) + (*p >= 0xF0);
        lfs += *p == '\n';
    }
}

} // namespace

// Runs a job on several threads at once: run(n, job) calls job(i) for each i
// below n, spread over the threads and the caller, and returns when all have
// run. With one thread everything runs on the caller's.
class UTF8TextFileReader::Workers
{
  public:
    explicit Workers(int threads)
    {
        try {
            for (int i = 1; i < threads; ++i)
                threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // Fewer threads only make it slower.
        }
    }
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    template <typename Job> void run(int tasks, const Job& job)
    {
        if (threads_.empty() || tasks <= 1) {
            for (int i = 0; i < tasks; ++i)
                job(i);
            return;
        }
        const std::function<void(int)> call(std::cref(job));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &call;
            tasks_ = tasks;
            next_.store(0);
            busy_ = threads_.size();
            ++round_;
        }
        wake_.notify_all();
        work();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
        if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    }

  private:
    void serve()
    {
        unsigned long long seen = 0;
        while (true) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
            }
            work();
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
    void work()
    {
        for (int i; (i = next_.fetch_add(1)) < tasks_;) {
            try {
                (*job_)(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!error_) error_ = std::current_exception();
            }
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    std::size_t busy_ = 0;
    unsigned long long round_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
};

void UTF8TextFileReader::AppendPieces(std::vector<Piece>& pieces, int count, LineBlock& block,
                                      std::vector<CString>& lines, Workers& workers)
{
    // The first call for each piece: its units measured (and the text
    // checked), and its lines counted.
    workers.run(count, [&](int i) {
        Piece& p = pieces[i];
        p.units = 0;
        p.open = p.bytes > 0 && p.text[p.bytes - 1] != '\n';
        p.lineCount = countLF(p.text, p.bytes) + (p.open ? 1 : 0);
        if (p.bytes > 0 && p.bytes < static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
            !std::memchr(p.text, '\0', p.bytes))
            p.units = win::MultiByteToWideCharUtf8(p.text, static_cast<int>(p.bytes), nullptr, 0);
    });
    // Up to the first piece refused, each gets its room in the block (a zero
    // unit more for a last line without LF) and its place in the list.
    int good = 0;
    qsizetype units = 0;
    std::size_t newLines = 0;
    for (; good < count && pieces[good].units > 0; ++good) {
        pieces[good].linesAt = lines.size() + newLines;
        units += pieces[good].units + (pieces[good].open ? 1 : 0);
        newLines += pieces[good].lineCount;
    }
    if (good > 0) {
        char16_t* out = block.claim(units);
        for (int i = 0; i < good; ++i) {
            pieces[i].out = out;
            out += pieces[i].units + (pieces[i].open ? 1 : 0);
        }
        // The second call, into that room.
        workers.run(good, [&](int i) {
            Piece& p = pieces[i];
            p.converted =
                win::MultiByteToWideCharUtf8(p.text, static_cast<int>(p.bytes), p.out, p.units) != 0;
        });
        for (int i = 0; i < good; ++i)
            if (!pieces[i].converted) {
                good = i;
                break;
            }
        // Each LF ends its line's text.
        const std::size_t first = lines.size();
        lines.resize(good > 0 ? pieces[good - 1].linesAt + pieces[good - 1].lineCount : first);
        workers.run(good, [&](int i) {
            Piece& p = pieces[i];
            LineBlock::Maker maker(block);
            CString* entry = lines.data() + p.linesAt;
            const char16_t* const end = p.out + p.units;
            for (char16_t* q = p.out; q < end; ++entry) {
                char16_t* lf = const_cast<char16_t*>(findLF(q, end));
                if (lf != q) *entry = maker.line(q, lf - q);
                q = lf + 1;
            }
        });
        m_lineNumber += static_cast<int>(lines.size() - first);
    }
    // A piece refused is read line by line, to name the line at fault.
    for (int i = good; i < count; ++i)
        AppendEachLine(pieces[i].text, pieces[i].bytes, block, lines);
}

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

namespace
{
enum class Outcome { Done, Refused, TooLong, ReadError, TextCut, Changed };
} // namespace

struct UTF8TextFileReader::Segment {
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

namespace
{

// Whole lines of text (each but the last ended by LF) into `out` (bounded
// by outEnd) and the list entries from `entry` on, together in the two
// calls; when they are refused, one by one up to the first refused.
Outcome convertLines(const char* text, std::size_t bytes, char16_t*& out, char16_t* outEnd, CString*& entry,
                     std::size_t& done, mfc::HRESULT& code, UTF8TextFileReader::LineBlock::Maker& maker);

} // namespace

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
    // What each segment's text can take at most: a unit for each byte that
    // begins a character, two for a 4-byte form; and its lines.
    workers.run(count, [&](int i) {
        Segment& s = segments[i];
        std::vector<unsigned char> buffer(kSegmentBufferBytes);
        long long lfs = 0;
        for (long long at = s.from; at < s.to;) {
            const long long got =
                f->readAt(buffer.data(),
                          static_cast<std::size_t>(std::min<long long>(s.to - at, kSegmentBufferBytes)), at);
            if (got <= 0) {
                s.outcome = Outcome::Changed;
                return;
            }
            countBounds(buffer.data(), static_cast<std::size_t>(got), s.units, lfs);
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
    workers.run(parts, [&](int i) {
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
    workers.run(count, [&](int i) {
        Segment& s = segments[i];
        LineBlock::Maker maker(block);
        std::vector<char> buffer(kSegmentBufferBytes);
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

namespace
{

Outcome convertLines(const char* text, std::size_t bytes, char16_t*& out, char16_t* outEnd, CString*& entry,
                     std::size_t& done, mfc::HRESULT& code, UTF8TextFileReader::LineBlock::Maker& maker)
{
    constexpr auto kMaxInt = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (bytes < kMaxInt && !std::memchr(text, '\0', bytes)) {
        const int n = static_cast<int>(bytes);
        const int count = win::MultiByteToWideCharUtf8(text, n, nullptr, 0);
        if (count > 0 && outEnd - out <= count) return Outcome::Changed;
        if (count > 0 && win::MultiByteToWideCharUtf8(text, n, out, count) != 0) {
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
    // Otherwise the text is read through the stream in pieces; each piece's
    // whole lines are measured and converted together. A line begun at a
    // piece's end moves to the start of the next; one longer than the buffer
    // makes it grow.
    const int threads = 1;
    Workers workers(threads);
    LineBlock block(static_cast<qsizetype>(std::min<long long>(size + 1, kMaxBlockUnits)));
    lines.reserve(static_cast<std::size_t>(std::min<long long>(size / 16 + 1, kMaxReservedLines)));
    io::PreferHugePages(lines.data(), lines.capacity() * sizeof(CString));
    const std::size_t pieceBytes =
        static_cast<std::size_t>(std::clamp(size / 256, kMinPieceBytes, kMaxPieceBytes));
    std::vector<char> buffer(std::min<std::size_t>(static_cast<std::size_t>(size) + 1, pieceBytes * threads));
    std::vector<Piece> pieces(static_cast<std::size_t>(threads));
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
        // The batch's pieces end at line ends, one piece per thread.
        int count = 0;
        const char* const text = buffer.data();
        const std::size_t share = std::max<std::size_t>(cut / threads + 1, kMinShareBytes);
        for (std::size_t from = 0; from < cut; ++count) {
            std::size_t to = cut;
            if (count + 1 < threads && cut - from > share) {
                const void* lf = std::memchr(text + from + share - 1, '\n', cut - (from + share - 1));
                to = lf ? static_cast<const char*>(lf) - text + 1 : cut;
            }
            pieces[count].text = text + from;
            pieces[count].bytes = to - from;
            from = to;
        }
        AppendPieces(pieces, count, block, lines, workers);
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
