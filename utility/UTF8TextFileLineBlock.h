#pragma once
// The block that the UTF-16 text of a whole-file read stands in, and the caps
// on what such a read sets aside ahead of reading.
#include "UTF8TextFile.h"

#include "platform/io/LargeBuffer.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win/SystemErrors.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace utf8file
{

// Caps on what ReadAllLines sets aside ahead of reading.
constexpr long long kMaxBlockUnits = 1LL << 31;
constexpr long long kMaxReservedLines = 1LL << 27;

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
        // Lines of a string's own buffer, which the string must not share
        // with another (its units are overwritten with the lines' zeros).
        explicit Maker(QString& text) : header_(text.data_ptr().d_ptr()) {}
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
        // A large block begins on a huge-page bound and has room to end on
        // one, so that none of its text lies in small pages, whose first
        // touches cost the most; the room before the bound is never touched.
        constexpr qsizetype kHugeUnits = qsizetype(1) << 20;
        const qsizetype slack = units >= 2 * kHugeUnits ? 2 * kHugeUnits : 0;
        auto [header, data] = Data::allocate(units + slack);
        if (!header) mfc::AtlThrow(win::E_OUTOFMEMORY);
        header_ = header;
        next_ = data;
        if (slack) {
            constexpr std::uintptr_t kHugeBytes = kHugeUnits * sizeof(char16_t);
            const auto at = reinterpret_cast<std::uintptr_t>(data);
            next_ = data + ((kHugeBytes - at % kHugeBytes) % kHugeBytes) / sizeof(char16_t);
        }
        end_ = next_ + units;
        io::PreferHugePages(data, static_cast<std::size_t>(units + slack) * sizeof(char16_t));
    }

    Data* header_ = nullptr;
    int spareRefs_ = 0;
    char16_t* next_ = nullptr;
    char16_t* end_ = nullptr;
};

} // namespace utf8file
