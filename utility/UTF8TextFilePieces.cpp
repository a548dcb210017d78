// The stream road of ReadAllLines: the text read through the stream in pieces
// of whole lines, on the caller's thread (see UTF8TextFile.h).
#include "UTF8TextFile.h"
#include "UTF8TextFileLineBlock.h"
#include "UTF8TextFileScan.h"

#include "platform/io/LargeBuffer.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"
#include "platform/win/TextStream.h"
#include "platform/win/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace utf8file;

namespace
{
// The text is read in pieces of 1/256 of the file within these bounds.
constexpr long long kMinPieceBytes = 64LL << 10;
constexpr long long kMaxPieceBytes = 4LL << 20;
} // namespace

bool UTF8TextFileReader::ReadPieces(long long size, std::vector<CString>& lines)
{
    win::TextStream* f = m_file.Get();
    // A line's UTF-16 text and its zero take at most as many units as its
    // bytes and its LF, so the file's size is room for all of it. The list
    // gets room for lines of 16 bytes on average; what stays unused is never
    // touched.
    LineBlock block(static_cast<qsizetype>(std::min<long long>(size + 1, kMaxBlockUnits)));
    lines.reserve(static_cast<std::size_t>(std::min<long long>(size / 16 + 1, kMaxReservedLines)));
    io::PreferHugePages(lines.data(), lines.capacity() * sizeof(CString));
    const std::size_t pieceBytes =
        static_cast<std::size_t>(std::clamp(size / 256, kMinPieceBytes, kMaxPieceBytes));
    // A line begun at a piece's end moves to the start of the next; one
    // longer than the buffer makes it grow.
    std::vector<char> buffer(std::min<std::size_t>(static_cast<std::size_t>(size) + 1, pieceBytes));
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
        if (cut > 0) AppendPiece(buffer.data(), cut, block, lines);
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

void UTF8TextFileReader::AppendPiece(const char* text, std::size_t bytes, LineBlock& block,
                                     std::vector<CString>& lines)
{
    // The piece's units measured (and its text checked) in one call and
    // converted in a second, into its room in the block (a zero unit more
    // for a last line without LF); then each LF ends its line's text.
    const bool open = text[bytes - 1] != '\n';
    int units = 0;
    if (bytes < static_cast<std::size_t>(std::numeric_limits<int>::max()) && !std::memchr(text, '\0', bytes))
        units = win::MultiByteToWideCharUtf8(text, static_cast<int>(bytes), nullptr, 0);
    if (units > 0) {
        char16_t* const out = block.claim(units + (open ? 1 : 0));
        if (win::MultiByteToWideCharUtf8(text, static_cast<int>(bytes), out, units) != 0) {
            const std::size_t first = lines.size();
            lines.resize(first + countLF(text, bytes) + (open ? 1 : 0));
            LineBlock::Maker maker(block);
            CString* entry = lines.data() + first;
            const char16_t* const end = out + units;
            for (char16_t* q = out; q < end; ++entry) {
                char16_t* lf = const_cast<char16_t*>(findLF(q, end));
                if (lf != q) *entry = maker.line(q, lf - q);
                q = lf + 1;
            }
            m_lineNumber += static_cast<int>(lines.size() - first);
            return;
        }
    }
    // A piece refused is read line by line, to name the line at fault.
    AppendEachLine(text, bytes, block, lines);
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
