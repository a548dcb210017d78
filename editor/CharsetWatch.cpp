#include "CharsetWatch.h"

#include "Charset.h"

#include <algorithm>
#include <string>

namespace
{

// The first "charset" of one editor's text, followed through its edits so that
// a tab switch searches a big document whole only once.
class CharsetWatch : public QObject
{
  public:
    explicit CharsetWatch(synedit::TSynMemo* memo) : QObject(memo), memo_(memo)
    {
        setObjectName(QStringLiteral("CharsetWatch"));
        connect(memo, &QsciScintillaBase::SCN_MODIFIED, this,
                [this](int pos, int type, const char*, int len, int, int, int, int, int, int) {
                    if (type & QsciScintillaBase::SC_MOD_INSERTTEXT) edited(pos, len, true);
                    if (type & QsciScintillaBase::SC_MOD_DELETETEXT) edited(pos, len, false);
                    // The editor may report only the notice before a change:
                    // a change before the end of the word found (or anywhere,
                    // when none was found) may give an earlier one, so the
                    // next look searches afresh.
                    if (type &
                        (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE))
                        beforeEdit(pos);
                });
    }

    // The offset of the first "charset" in the buffer, or none.
    std::optional<std::size_t> First()
    {
        if (!tracker_.Known()) tracker_.Set(charset::FindCharsetWord(memo_->BufferText(), 0));
        return tracker_.Offset();
    }

  private:
    void beforeEdit(long pos)
    {
        if (!tracker_.Known()) return;
        // Positions of a control that shows long lines in rows are not those
        // of its text: any edit makes the next look search afresh.
        if (memo_->HasDisplayBreaks()) {
            tracker_.Forget();
            return;
        }
        const auto offset = tracker_.Offset();
        if (!offset || static_cast<std::size_t>(pos) < *offset + 7) tracker_.Forget();
    }

    void edited(long pos, long len, bool inserted)
    {
        if (!tracker_.Known() || memo_->HasDisplayBreaks()) return;
        constexpr long kWindow = charset::FirstCharsetTracker::EditWindow;
        const long size = memo_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const long from = std::max(0L, pos - kWindow);
        const long to = std::min(size, pos + (inserted ? len : 0) + kWindow);
        if (to - from > 4096) { // a big paste: searched afresh when next asked
            tracker_.Forget();
            return;
        }
        // Read byte by byte: the buffer is not to be moved inside a notification.
        std::string around(static_cast<std::size_t>(to - from), '\0');
        for (long i = from; i < to; ++i)
            around[static_cast<std::size_t>(i - from)] =
                static_cast<char>(memo_->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, i));
        if (inserted)
            tracker_.Inserted(pos, len, around, from);
        else
            tracker_.Deleted(pos, len, around, from);
    }

    synedit::TSynMemo* memo_;
    charset::FirstCharsetTracker tracker_;
};

} // namespace

std::optional<std::size_t> FirstCharsetOffset(synedit::TSynMemo* memo)
{
    auto* watch = memo->findChild<CharsetWatch*>(QStringLiteral("CharsetWatch"), Qt::FindDirectChildrenOnly);
    if (!watch) watch = new CharsetWatch(memo);
    return watch->First();
}
