#include "platform/synedit/SynMemo.h"

#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/Cp1250Text.h"
#include "platform/synedit/DisplayBreaks.h"
#include "platform/synedit/GapWarm.h"
#include "platform/synedit/StyleCatch.h"
#include "platform/synedit/SynMemoAccessible.h"
#include "platform/ui/Fonts.h"
#include "platform/win/AnsiWrite.h"
#include "platform/win/CodePage.h"

#include <Qsci/qscilexer.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

QColor btnFace() { return QApplication::palette().color(QPalette::Button); }
QColor btnHighlight() { return QApplication::palette().color(QPalette::Light); }

// QScintilla types a key's text only when its first unit is printable: a
// character beyond U+FFFF (a surrogate pair) or a format character (a
// zero-width space, U+FEFF) would be lost. Such a text, with no control
// character and no Ctrl or Meta held, is typed here instead.
bool typedButRefused(const QKeyEvent& e)
{
    const QString text = e.text();
    if (text.isEmpty() || text.front().isPrint()) return false;
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// CP-1250 text as the document holds it: UTF-8 with LF breaks.
std::string toDocText(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    appendCp1250AsDocText(ansi, out);
    return out;
}

// UTF-8 text as the document holds it: CR LF and CR made LF (a CR in the
// control is a display break).
std::string_view lfText(std::string_view utf8, std::string& buffer)
{
    if (utf8.find('\r') == std::string_view::npos) return utf8;
    buffer.clear();
    buffer.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r')
            buffer.push_back(utf8[i]);
        else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n')
            buffer.push_back('\n');
    }
    return buffer;
}

// Document text with every LF as CR LF, appended.
void appendCrLf(std::string_view text, std::string& out)
{
    for (std::size_t from = 0;;) {
        const std::size_t lf = text.find('\n', from);
        out.append(text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from));
        if (lf == std::string_view::npos) return;
        out.append("\r\n");
        from = lf + 1;
    }
}

std::string_view breakText(TLineBreak b)
{
    switch (b) {
    case TLineBreak::LF:
        return "\n";
    case TLineBreak::CR:
        return "\r";
    case TLineBreak::CRLF:
        break;
    }
    return "\r\n";
}

} // namespace

struct TSynMemo::Impl {
    explicit Impl(TSynMemo& memo) : q(memo) {}

    TSynMemo& q;
    // An empty document holds one empty line rather than none.
    bool oneEmptyLine = false;
    // Modified although QScintilla is at its save point (its undo history was
    // emptied by a line operation on a modified document).
    bool forcedModified = false;
    // Inside a line operation: reports wait for its end.
    int busy = 0;
    TSynStatusChanges pending = 0;
    mutable bool charIndex = false;

    struct Snapshot {
        int x = 1, y = 1;
        bool modified = false;
        long anchor = 0, caret = 0, anchorVs = 0, caretVs = 0, selections = 1;
        long topLine = 0, xOffset = 0;
        bool overtype = false, readOnly = false;
        bool selEmpty() const { return anchor == caret && anchorVs == caretVs && selections == 1; }
    } last;

    // Trailing blanks are trimmed from the lines the user edited once the caret
    // has left them.
    int editedLine = -1;
    std::vector<int> touched;
    bool trimming = false;
    // Inside an insertion made by a command rather than typed.
    int commandEdit = 0;
    bool reportScheduled = false;

    long sci(unsigned msg, unsigned long w = 0, long l = 0) const { return q.SendScintilla(msg, w, l); }
    long length() const { return sci(SB::SCI_GETLENGTH); }
    long lineCount() const { return sci(SB::SCI_GETLINECOUNT); }
    long lineStart(long line) const { return sci(SB::SCI_POSITIONFROMLINE, line); }
    long lineEnd(long line) const { return sci(SB::SCI_GETLINEENDPOSITION, line); }
    long lineOf(long pos) const { return sci(SB::SCI_LINEFROMPOSITION, pos); }
    long chars(long from, long to) const { return sci(SB::SCI_COUNTCHARACTERS, from, to); }
    std::string_view range(long from, long to) const
    {
        if (to <= from) return {};
        const auto* p = reinterpret_cast<const char*>(sci(SB::SCI_GETRANGEPOINTER, from, to - from));
        return {p, static_cast<std::size_t>(to - from)};
    }
    void replaceRange(long from, long to, std::string_view text)
    {
        if (text.empty()) {
            if (to > from) sci(SB::SCI_DELETERANGE, from, to - from);
            return;
        }
        sci(SB::SCI_SETTARGETRANGE, from, to);
        q.SendScintilla(SB::SCI_REPLACETARGET, text.size(), text.data());
    }

    int count() const { return length() == 0 ? (oneEmptyLine ? 1 : 0) : static_cast<int>(docLineCount()); }

    // --- display breaks (DisplayBreaks.h) ---------------------------------
    // None are looked for in a document that held none since its text was
    // last set whole.
    bool mayHaveBreaks = false;
    // Where the breaks stand, found afresh after each change when asked for.
    struct BreakMap {
        long length = -1;
        bool valid = false;
        std::vector<long> at; // every CR of the control, in order
        // rowEnds[i]: how many of at[0..i) end a row of their own (a CR just
        // before an LF shares the LF's row end).
        std::vector<long> rowEnds{0};
    };
    mutable BreakMap map;
    // The document text without its breaks, made when first asked for.
    mutable std::string stripped;
    mutable long strippedLength = -1;
    // The characters of the caret's line before the caret's row.
    struct RowChars {
        long row = -1, length = -1, chars = 0;
    };
    mutable RowChars rowChars;

    void breaksChanged()
    {
        map.valid = false;
        rowChars = {};
        if (strippedLength >= 0) {
            stripped = std::string();
            strippedLength = -1;
        }
    }

    const BreakMap& breaks() const
    {
        const long len = length();
        if (map.valid && map.length == len) return map;
        map.at.clear();
        map.rowEnds.assign(1, 0);
        if (mayHaveBreaks && len > 0) {
            // In the two parts on either side of the gap: reading never moves it.
            const long gap = std::clamp(sci(SB::SCI_GETGAPPOSITION), 0L, len);
            for (auto [from, to] : {std::pair{0L, gap}, std::pair{gap, len}}) {
                const std::string_view part = range(from, to);
                for (std::size_t i = 0; i < part.size();) {
                    const void* cr = std::memchr(part.data() + i, kDisplayBreak, part.size() - i);
                    if (!cr) break;
                    const std::size_t k =
                        static_cast<std::size_t>(static_cast<const char*>(cr) - part.data());
                    map.at.push_back(from + static_cast<long>(k));
                    i = k + 1;
                }
            }
            map.rowEnds.reserve(map.at.size() + 1);
            for (long b : map.at) {
                const bool beforeLf = b + 1 < len && sci(SB::SCI_GETCHARAT, b + 1) == '\n';
                map.rowEnds.push_back(map.rowEnds.back() + (beforeLf ? 0 : 1));
            }
        }
        map.length = len;
        map.valid = true;
        return map;
    }
    bool holdsBreaks() const { return mayHaveBreaks && !breaks().at.empty(); }
    long breaksBefore(long pos) const
    {
        const auto& m = breaks();
        return static_cast<long>(std::lower_bound(m.at.begin(), m.at.end(), pos) - m.at.begin());
    }
    long rowBreaksBefore(long pos) const
    {
        return breaks().rowEnds[static_cast<std::size_t>(breaksBefore(pos))];
    }
    long totalRowBreaks() const { return mayHaveBreaks ? breaks().rowEnds.back() : 0; }

    // A control position as a position of the document text, and back; a
    // document position where a break stands is the end of the row before
    // it, or with `afterBreak` the start of the row after it.
    long docPos(long pos) const { return mayHaveBreaks ? pos - breaksBefore(pos) : pos; }
    long ctrlPos(long doc, bool afterBreak) const
    {
        if (!mayHaveBreaks) return doc;
        const auto& m = breaks();
        const long n = static_cast<long>(m.at.size());
        long lo = 0, hi = n;
        while (lo < hi) {
            const long mid = (lo + hi) / 2;
            if (m.at[static_cast<std::size_t>(mid)] - mid < doc)
                lo = mid + 1;
            else
                hi = mid;
        }
        long pos = doc + lo;
        if (afterBreak)
            for (long i = lo; i < n && m.at[static_cast<std::size_t>(i)] == pos; ++i)
                ++pos;
        return std::min(pos, length());
    }

    // Rows are the control's lines; a document line is one row or several
    // joined by breaks.
    long docLineCount() const { return lineCount() - totalRowBreaks(); }
    long docLineOfRow(long row) const { return mayHaveBreaks ? row - rowBreaksBefore(lineStart(row)) : row; }
    long docLineOf(long pos) const { return docLineOfRow(lineOf(pos)); }
    long firstRowOf(long docLine) const
    {
        if (!mayHaveBreaks) return docLine;
        long lo = docLine, hi = std::min(docLine + totalRowBreaks(), lineCount() - 1);
        while (lo < hi) {
            const long mid = (lo + hi) / 2;
            if (docLineOfRow(mid) < docLine)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    long lastRowOf(long docLine) const
    {
        if (!mayHaveBreaks) return docLine;
        return docLine + 1 < docLineCount() ? firstRowOf(docLine + 1) - 1 : lineCount() - 1;
    }
    long docLineStart(long docLine) const { return lineStart(firstRowOf(docLine)); }
    long docLineEnd(long docLine) const { return lineEnd(lastRowOf(docLine)); }
    // The characters of the document before a control position.
    long docChars(long pos) const
    {
        ensureCharIndex();
        const long row = lineOf(pos);
        return lineIndex(row) + chars(lineStart(row), pos) - (mayHaveBreaks ? breaksBefore(pos) : 0);
    }

    // The characters of [from, to), breaks among them, counted in place on
    // either side of the gap: quicker than a first look at the control's
    // index of characters per row, which counts the whole text.
    long countChars(long from, long to) const
    {
        const long gap = std::clamp(sci(SB::SCI_GETGAPPOSITION), 0L, length());
        long n = 0;
        auto count = [&](long a, long b) {
            if (b <= a) return;
            const std::string_view v = range(a, b);
            // Every byte but the continuation bytes (10xxxxxx), eight at a time.
            std::size_t i = 0, continuations = 0;
            constexpr std::uint64_t high = 0x8080808080808080ull;
            for (; i + 8 <= v.size(); i += 8) {
                std::uint64_t w;
                std::memcpy(&w, v.data() + i, 8);
                continuations += static_cast<std::size_t>(std::popcount(w & ~(w << 1) & high));
            }
            for (; i < v.size(); ++i)
                continuations += (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80;
            n += static_cast<long>(v.size() - continuations);
        };
        count(from, std::min(to, gap));
        count(std::max(from, gap), to);
        return n;
    }

    // The document text of [from, to): in place, or without its breaks in `buffer`.
    std::string_view docRange(long from, long to, std::string& buffer) const
    {
        const std::string_view raw = range(from, to);
        if (!mayHaveBreaks || breaksBefore(to) == breaksBefore(from)) return raw;
        buffer.clear();
        AppendWithoutBreaks(raw, buffer);
        return buffer;
    }

    // Document text as it goes into the control: long lines in rows.
    std::string rowsOf(std::string text)
    {
        if (!HasLongLine(text)) return text;
        mayHaveBreaks = true;
        return WithDisplayBreaks(text);
    }

    Snapshot take() const
    {
        Snapshot s;
        s.caret = sci(SB::SCI_GETCURRENTPOS);
        s.anchor = sci(SB::SCI_GETANCHOR);
        const long main = sci(SB::SCI_GETMAINSELECTION);
        s.caretVs = sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, main);
        s.anchorVs = sci(SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
        s.selections = sci(SB::SCI_GETSELECTIONS);
        if (mayHaveBreaks) {
            const long row = lineOf(s.caret), line = docLineOfRow(row), first = firstRowOf(line);
            s.y = static_cast<int>(line) + 1;
            // In its line's first row the caret's column is counted in place;
            // further on through the control's index of characters per row
            // once it is made, else by a count of the bytes before it.
            const long from = lineStart(first);
            long before = chars(lineStart(row), s.caret);
            if (row != first) {
                if (charIndex) {
                    before += docChars(lineStart(row)) - docChars(from);
                } else {
                    // The characters of the rows before the caret's, counted
                    // once for each row and text.
                    if (rowChars.row != row || rowChars.length != length()) {
                        const long rowStart = lineStart(row);
                        rowChars = {row, length(),
                                    countChars(from, rowStart) -
                                        (breaksBefore(rowStart) - breaksBefore(from))};
                    }
                    before += rowChars.chars;
                }
            }
            s.x = static_cast<int>(before + s.caretVs) + 1;
        } else {
            const long line = lineOf(s.caret);
            s.y = static_cast<int>(line) + 1;
            s.x = static_cast<int>(chars(lineStart(line), s.caret) + s.caretVs) + 1;
        }
        s.modified = q.Modified();
        s.topLine = sci(SB::SCI_GETFIRSTVISIBLELINE);
        s.xOffset = sci(SB::SCI_GETXOFFSET);
        s.overtype = sci(SB::SCI_GETOVERTYPE) != 0;
        s.readOnly = sci(SB::SCI_GETREADONLY) != 0;
        return s;
    }

    // Compares the state with the last report and tells the owner what changed.
    void report(TSynStatusChanges extra = 0)
    {
        settleInsert();
        const Snapshot s = take();
        TSynStatusChanges kinds = extra;
        if (s.x != last.x) kinds |= scCaretX;
        if (s.y != last.y) kinds |= scCaretY;
        if (s.modified != last.modified) kinds |= scModified;
        if (!(s.selEmpty() && last.selEmpty()) &&
            (s.anchor != last.anchor || s.caret != last.caret || s.anchorVs != last.anchorVs ||
             s.caretVs != last.caretVs || s.selections != last.selections))
            kinds |= scSelection;
        if (s.topLine != last.topLine) kinds |= scTopLine;
        if (s.xOffset != last.xOffset) kinds |= scLeftChar;
        if (s.overtype != last.overtype) kinds |= scInsertMode;
        if (s.readOnly != last.readOnly) kinds |= scReadOnly;
        if (s.caret != last.caret || s.caretVs != last.caretVs) AccessibleCaretMoved(q, s.caret);
        last = s;
        if (busy > 0) {
            pending |= kinds;
            return;
        }
        if (kinds != 0 && q.OnStatusChange) q.OnStatusChange(&q, kinds);
    }

    // A line operation: gathers the reports, keeps the modified flag.
    class LineOp
    {
      public:
        explicit LineOp(Impl& d) : d_(d), wasModified_(d.q.Modified()) { ++d_.busy; }
        LineOp(const LineOp&) = delete;
        LineOp& operator=(const LineOp&) = delete;
        ~LineOp()
        {
            if (!wasModified_ && d_.q.Modified()) {
                d_.forcedModified = false;
                d_.sci(SB::SCI_SETSAVEPOINT);
            }
            --d_.busy;
            if (d_.busy == 0) {
                TSynStatusChanges kinds = d_.pending | extra;
                d_.pending = 0;
                d_.report(kinds);
            }
        }
        bool wasModified() const { return wasModified_; }
        TSynStatusChanges extra = 0;

      private:
        Impl& d_;
        bool wasModified_;
    };

    // The whole text at once, with a fresh undo history.
    // `owned`, when given, holds the text and may be taken over.
    void replaceAll(const char* text, std::size_t size, bool emptyIsOneLine, std::string* owned = nullptr)
    {
        // The document text holds no CR: any left in what comes in is a line break.
        std::string own;
        if (size > 0 && std::memchr(text, '\r', size)) {
            own.reserve(size);
            for (std::size_t i = 0; i < size; ++i) {
                if (text[i] != '\r')
                    own.push_back(text[i]);
                else if (i + 1 >= size || text[i + 1] != '\n')
                    own.push_back('\n');
            }
        }
        const std::string_view in =
            own.empty() && size > 0 ? std::string_view(text, size) : std::string_view(own);
        std::string rows;
        if (HasLongLine(in)) rows = WithDisplayBreaks(in);
        const std::string_view shown = rows.empty() ? in : std::string_view(rows);
        text = shown.data();
        size = shown.size();
        mayHaveBreaks = !rows.empty();
        breaksChanged();
        LineOp op(*this);
        op.extra = scAll;
        if (charIndex) {
            sci(SB::SCI_RELEASELINECHARACTERINDEX, SB::SC_LINECHARACTERINDEX_UTF32);
            charIndex = false;
        }
        sci(SB::SCI_SETUNDOCOLLECTION, 0);
        sci(SB::SCI_CLEARALL);
        // Room for typing beyond the text itself: without it the first few
        // keys would make the control copy the whole text to a bigger buffer.
        // A fixed amount of room: the control writes all of it at once, for the
        // text and again for its styles, so more would only cost memory.
        if (size > (1u << 20)) sci(SB::SCI_ALLOCATE, static_cast<unsigned long>(size + (256u << 10)));
        if (size > 0) q.SendScintilla(SB::SCI_APPENDTEXT, size, text);
        sci(SB::SCI_SETUNDOCOLLECTION, 1);
        sci(SB::SCI_EMPTYUNDOBUFFER);
        sci(SB::SCI_SETSAVEPOINT);
        if (!rows.empty()) {
            // The text without its breaks is what came in: kept for BufferText().
            if (!own.empty())
                stripped = std::move(own);
            else if (owned)
                stripped = std::move(*owned);
            if (!stripped.empty()) strippedLength = length();
        }
        forcedModified = op.wasModified();
        oneEmptyLine = emptyIsOneLine;
        editedLine = -1;
        touched.clear();
    }

    void ensureCharIndex() const
    {
        if (charIndex) return;
        sci(SB::SCI_ALLOCATELINECHARACTERINDEX, SB::SC_LINECHARACTERINDEX_UTF32);
        charIndex = true;
    }
    long lineIndex(long line) const
    {
        return sci(SB::SCI_INDEXPOSITIONFROMLINE, line, SB::SC_LINECHARACTERINDEX_UTF32);
    }

    // Offset of a position with every line break counted as two characters.
    int streamOffset(long pos)
    {
        ensureCharIndex();
        if (mayHaveBreaks) return static_cast<int>(docChars(pos) + docLineOf(pos));
        const long line = lineOf(pos);
        return static_cast<int>(lineIndex(line) + chars(lineStart(line), pos) + line);
    }

    long positionOf(int offset)
    {
        ensureCharIndex();
        if (offset <= 0) return 0;
        long lo = 0, hi = lineCount() - 1;
        if (mayHaveBreaks) {
            // The last row that starts at or before the offset.
            while (lo < hi) {
                const long mid = (lo + hi + 1) / 2;
                if (streamOffset(lineStart(mid)) <= offset)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            const long start = lineStart(lo);
            const long col = std::min<long>(offset - streamOffset(start), chars(start, lineEnd(lo)));
            return col == 0 ? start : sci(SB::SCI_POSITIONRELATIVE, start, col);
        }
        while (lo < hi) {
            const long mid = (lo + hi + 1) / 2;
            if (lineIndex(mid) + mid <= offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        const long start = lineStart(lo);
        const long col = std::min<long>(offset - (lineIndex(lo) + lo), chars(start, lineEnd(lo)));
        return col == 0 ? start : sci(SB::SCI_POSITIONRELATIVE, start, col);
    }

    // Shifts the remembered line numbers over an insertion or deletion.
    void shift(long pos, long linesAdded)
    {
        if (linesAdded == 0) return;
        const long line = lineOf(pos);
        auto move = [&](int& l) {
            if (l <= line) return;
            l = static_cast<int>(std::max<long>(l + linesAdded, line));
        };
        if (editedLine >= 0) move(editedLine);
        for (int& l : touched)
            move(l);
    }

    // The lines an insertion adds (a deletion removes: negative).
    long linesIn(std::string_view text) const
    {
        return static_cast<long>(
            std::count_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == kDisplayBreak; }));
    }

    // An insertion seen just before it was made: it is taken into account once
    // its text is in the document (at the next notification, report or action).
    struct PendingInsert {
        long pos = 0, len = 0;
        bool lineOp = false, recording = false;
    };
    std::optional<PendingInsert> pendingInsert;

    bool recordingNow(int type) const
    {
        return busy == 0 && !trimming && commandEdit == 0 &&
               !(type & (SB::SC_PERFORMED_UNDO | SB::SC_PERFORMED_REDO));
    }

    // Called before each insertion and deletion (the control asks for no
    // notification after them; see the constructor).
    void onModified(int pos, int type, int len)
    {
        settleInsert();
        const bool inserted = type & SB::SC_MOD_BEFOREINSERT;
        if (!inserted && !(type & SB::SC_MOD_BEFOREDELETE)) return;
        if (len <= 0) return;
        breaksChanged();
        if (inserted) {
            pendingInsert = PendingInsert{pos, len, busy > 0, recordingNow(type)};
        } else {
            AccessibleTextRemoved(q, pos, len);
            const bool recording = recordingNow(type);
            long linesAdded = 0;
            if (editedLine >= 0 || !touched.empty()) linesAdded = -linesIn(range(pos, pos + len));
            shift(pos, linesAdded);
            if (busy > 0) return;
            oneEmptyLine = true;
            if (recording) touched.push_back(static_cast<int>(lineOf(pos)));
        }
        // The change is not made yet: it is reported right after it, by the
        // operation that made it, or else once control returns to the event loop.
        if (!reportScheduled) {
            reportScheduled = true;
            QTimer::singleShot(0, &q, [this] {
                reportScheduled = false;
                settleInsert();
                if (busy == 0) report();
            });
        }
    }

    void settleInsert()
    {
        if (!pendingInsert) return;
        const PendingInsert p = *pendingInsert;
        pendingInsert.reset();
        if (p.pos + p.len > length()) return; // taken back already
        const std::string_view text = range(p.pos, p.pos + p.len);
        AccessibleTextInserted(q, p.pos, text);
        long linesAdded = 0;
        if (editedLine >= 0 || !touched.empty() || p.recording) linesAdded = linesIn(text);
        shift(p.pos, linesAdded);
        if (p.lineOp) return;
        oneEmptyLine = true;
        if (p.recording) {
            const int line = static_cast<int>(lineOf(p.pos));
            touched.push_back(line);
            if (linesAdded > 0) touched.push_back(line + static_cast<int>(linesAdded));
        }
    }

    // The trailing blanks of a document line (display breaks among them go too).
    void trimLine(long line)
    {
        if (line < 0 || line >= docLineCount()) return;
        const long start = docLineStart(line), end = docLineEnd(line);
        long keep = end;
        bool blank = false;
        const std::string_view text = range(start, end);
        for (char c; keep > start && ((c = text[keep - start - 1]) == ' ' || c == '\t' || c == kDisplayBreak);
             --keep)
            blank = blank || c != kDisplayBreak;
        if (blank) sci(SB::SCI_DELETERANGE, keep, end - keep);
    }

    void trimLeftLines()
    {
        if (touched.empty() && editedLine < 0) return;
        if (sci(SB::SCI_GETSELECTIONS) > 1) return; // a column edit in progress
        // Rows are remembered, document lines are trimmed.
        const int caretRow = static_cast<int>(lineOf(sci(SB::SCI_GETCURRENTPOS)));
        const long rows = lineCount();
        auto docLine = [&](int row) {
            return static_cast<int>(docLineOfRow(std::clamp<long>(row, 0, rows - 1)));
        };
        const int caretLine = docLine(caretRow);
        std::vector<int> lines = std::move(touched);
        touched.clear();
        if (editedLine >= 0) lines.push_back(editedLine);
        for (int& l : lines)
            l = l < rows ? docLine(l) : -1;
        const bool stillOnEdited = std::find(lines.begin(), lines.end(), caretLine) != lines.end();
        // From the last line up: a trim never moves the lines still to come.
        std::sort(lines.begin(), lines.end(), std::greater<>());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        trimming = true;
        bool grouped = false;
        for (int line : lines) {
            if (line == caretLine || line < 0) continue;
            if (!grouped) {
                sci(SB::SCI_BEGINUNDOACTION);
                grouped = true;
            }
            trimLine(line);
        }
        if (grouped) sci(SB::SCI_ENDUNDOACTION);
        trimming = false;
        editedLine = stillOnEdited ? caretRow : -1;
    }

    // After anything the user did: trim the lines left behind, report.
    void afterAction()
    {
        settleInsert();
        if (busy > 0) return;
        trimLeftLines();
        report();
    }

    // Keys next to a display break act on the document as if it were not
    // there: Backspace and Delete take the character beyond it, Enter puts a
    // line break in its place, Left and Right step over it with the next
    // character.
    void stepOverBreak(QKeyEvent* e)
    {
        if (sci(SB::SCI_GETSELECTIONS) != 1 || sci(SB::SCI_SELECTIONISRECTANGLE) ||
            sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0) > 0)
            return;
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        const bool empty = sci(SB::SCI_GETSELECTIONEMPTY) != 0;
        const long caret = sci(SB::SCI_GETCURRENTPOS), len = length();
        auto at = [&](long pos) {
            return pos >= 0 && pos < len ? static_cast<char>(sci(SB::SCI_GETCHARAT, pos)) : '\0';
        };
        // A break of its own row (a CR before an LF is part of that line end).
        auto rowBreakAt = [&](long pos) { return at(pos) == kDisplayBreak && at(pos + 1) != '\n'; };
        // Backspace and Delete only plain on an empty selection; Left and
        // Right plain or with Shift, but not when they just drop a selection.
        auto declined = [&](bool deletes) {
            return deletes ? !empty || mods != Qt::NoModifier
                           : (mods & ~Qt::ShiftModifier) != Qt::NoModifier ||
                                 (!empty && !(mods & Qt::ShiftModifier));
        };
        long past = caret;
        switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Left:
            if (declined(e->key() == Qt::Key_Backspace)) return;
            while (past > 0 && rowBreakAt(past - 1))
                --past;
            break;
        case Qt::Key_Delete:
        case Qt::Key_Right:
            if (declined(e->key() == Qt::Key_Delete)) return;
            while (past < len && rowBreakAt(past))
                ++past;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!empty || (mods & ~Qt::ShiftModifier) != Qt::NoModifier) return;
            if (rowBreakAt(caret))
                sci(SB::SCI_SETSEL, caret, caret + 1);
            else if (rowBreakAt(caret - 1))
                sci(SB::SCI_SETSEL, caret - 1, caret);
            return;
        default:
            return;
        }
        if (past == caret) return;
        if (mods & Qt::ShiftModifier)
            sci(SB::SCI_SETCURRENTPOS, past);
        else
            sci(SB::SCI_SETEMPTYSELECTION, past);
    }

    // Tab: to the start of the next word of the nearest longer line above.
    bool smartTab()
    {
        if (sci(SB::SCI_GETSELECTIONS) != 1 || !sci(SB::SCI_GETSELECTIONEMPTY)) return false;
        const long caret = sci(SB::SCI_GETCURRENTPOS);
        const long vs = sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
        const long line = lineOf(caret);
        const long col = sci(SB::SCI_GETCOLUMN, caret) + vs;
        long target = -1;
        for (long above = line - 1; above >= 0 && target < 0; --above) {
            const long end = lineEnd(above);
            long p = sci(SB::SCI_FINDCOLUMN, above, col);
            if (p >= end || sci(SB::SCI_GETCOLUMN, p) < col) continue; // too short
            const std::string_view text = range(p, end);
            std::size_t i = 0;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t')
                ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i == text.size()) return false;
            target = sci(SB::SCI_GETCOLUMN, p + static_cast<long>(i));
        }
        if (target <= col) return false;
        const long n = target - col;
        if (caret == lineEnd(line)) {
            sci(SB::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, vs + n);
            sci(SB::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, vs + n);
        } else {
            const std::string spaces(static_cast<std::size_t>(n), ' ');
            q.SendScintilla(SB::SCI_ADDTEXT, spaces.size(), spaces.data());
        }
        sci(SB::SCI_CHOOSECARETX);
        sci(SB::SCI_SCROLLCARET);
        return true;
    }

    void applyFont()
    {
        const QFont font(QStringLiteral("Courier New"), 10);
        q.setFont(font);
        updateScrollWidth();
    }

    void updateScrollWidth()
    {
        const long charWidth = q.SendScintilla(SB::SCI_TEXTWIDTH, SB::STYLE_DEFAULT, "W");
        sci(SB::SCI_SETSCROLLWIDTH, static_cast<unsigned long>(std::max<long>(charWidth, 1) * kMaxLeftChar));
    }
};

// ---------------------------------------------------------------------------
// TSynMemo

TSynMemo::TSynMemo(QWidget* parent) : QsciScintilla(parent), d(new Impl(*this))
{
    ui::InstallFontSubstitutions();
    setUtf8(true);
    setEolMode(EolUnix);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    d->applyFont();
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 0);

    setTabWidth(8);
    setIndentationWidth(0);
    setIndentationsUseTabs(false); // tabs to spaces
    setTabIndents(true);
    setBackspaceUnindents(true); // smart tab delete
    setAutoIndent(true);
    setOverwriteMode(false);

    setEdgeMode(EdgeLine);
    setEdgeColumn(80);
    setEdgeColor(btnHighlight());

    for (int m = 0; m < 5; ++m)
        setMarginWidth(m, 0);
    setMarginLineNumbers(0, false);
    setMarginType(0, SymbolMarginColor);
    setMarginBackgroundColor(0, btnFace());
    setMarginWidth(0, 30);

    SendScintilla(SCI_SETHSCROLLBAR, 1);
    SendScintilla(SCI_SETVSCROLLBAR, 1);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    SendScintilla(SCI_SETMULTIPLESELECTION, 0);
    viewport()->setAcceptDrops(true);

    // Only the notifications before a change: after one, QScintilla's own
    // accessibility code would count the characters from the start of the
    // document on every insertion and deletion. Our accessible object serves
    // assistive technology instead, through an index of line starts.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(MemoAccessibleFactory);
        return true;
    }();
    (void)accessibleInstalled;
    // Colouring goes up to what is shown a little at a time, in the
    // background, so that a jump to the end of a big document is not held up
    // by colouring everything before it.
    SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_TOVISIBLE);
    // The rows shown are laid out once and kept while their text and colours
    // stay: a key press lays out only the row it changed.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int len, int, int, int, int, int, int) {
                d->onModified(pos, type, len);
            });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] { d->report(); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] { d->report(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { d->report(); });
    // The first key after a jump across a big document finds the buffers there.
    new GapWarm(*this);
    // After an edit in a big page, the colouring after it catches up in the
    // background, keeping the styles that still hold.
    new StyleCatch(*this);
    d->last = d->take();
}

TSynMemo::~TSynMemo()
{
    // QScintilla's own teardown may still notify; nothing of ours listens then.
    disconnect(this, nullptr, this, nullptr);
    delete findChild<GapWarm*>(QString(), Qt::FindDirectChildrenOnly);
    delete findChild<StyleCatch*>(QString(), Qt::FindDirectChildrenOnly);
    OnStatusChange = nullptr;
    delete d;
    d = nullptr;
}

std::string_view TSynMemo::BufferText() const
{
    if (d->holdsBreaks()) {
        const long length = d->length();
        if (d->strippedLength != length) {
            d->stripped.clear();
            d->stripped.reserve(static_cast<std::size_t>(length));
            const long gap = std::clamp(SendScintilla(SCI_GETGAPPOSITION), 0L, length);
            AppendWithoutBreaks(d->range(0, gap), d->stripped);
            AppendWithoutBreaks(d->range(gap, length), d->stripped);
            d->strippedLength = length;
        }
        return d->stripped;
    }
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto* p = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return length > 0 && p ? std::string_view(p, static_cast<std::size_t>(length)) : std::string_view();
}

long TSynMemo::CharOffsetOf(long pos) const
{
    d->ensureCharIndex();
    const long line = d->lineOf(pos);
    return d->lineIndex(line) + d->chars(d->lineStart(line), pos);
}

long TSynMemo::PositionOfChar(long offset) const
{
    d->ensureCharIndex();
    if (offset <= 0) return 0;
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, offset, SC_LINECHARACTERINDEX_UTF32);
    const long start = d->lineStart(line);
    const long pos = SendScintilla(SCI_POSITIONRELATIVE, start, offset - d->lineIndex(line));
    // Past the end of the text: its end.
    return pos == 0 && offset > d->lineIndex(line) ? d->length() : pos;
}

bool TSynMemo::HasDisplayBreaks() const { return d->mayHaveBreaks; }

long TSynMemo::BufferPosOf(long controlPos) const { return d->docPos(controlPos); }

long TSynMemo::ControlPosOf(long bufferPos, bool afterBreak) const
{
    return d->ctrlPos(bufferPos, afterBreak);
}

std::string TSynMemo::BufferStart(std::size_t n) const
{
    return std::string(d->range(0, std::min(d->length(), static_cast<long>(n))));
}

int TSynMemo::LineOfBufferPos(long bufferPos) const
{
    return static_cast<int>(d->docLineOf(d->ctrlPos(bufferPos, true)));
}

bool TSynMemo::Modified() const { return d->forcedModified || SendScintilla(SCI_GETMODIFY) != 0; }

void TSynMemo::SetModified(bool modified)
{
    d->forcedModified = modified;
    if (!modified) SendScintilla(SCI_SETSAVEPOINT);
    d->report();
}

int TSynMemo::CaretX() const { return d->take().x; }
int TSynMemo::CaretY() const { return d->take().y; }

void TSynMemo::SetCaretX(int x) { SetCaretXY(x, CaretY()); }
void TSynMemo::SetCaretY(int y) { SetCaretXY(CaretX(), y); }

void TSynMemo::SetCaretXY(int x, int y)
{
    const long col = std::max(x - 1, 0);
    long pos = 0, vs = 0;
    if (d->mayHaveBreaks) {
        // The row of the line that holds the column.
        const long line = std::clamp<long>(y - 1, 0, std::max(d->docLineCount() - 1, 0L));
        const long first = d->firstRowOf(line), last = d->lastRowOf(line);
        const long base = d->docChars(d->lineStart(first));
        const long lineChars = d->docChars(d->lineEnd(last)) - base;
        if (col <= lineChars) {
            long lo = first, hi = last;
            while (lo < hi) {
                const long mid = (lo + hi + 1) / 2;
                if (d->docChars(d->lineStart(mid)) - base <= col)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            const long start = d->lineStart(lo);
            const long inRow = col - (d->docChars(start) - base);
            pos = inRow == 0 ? start : SendScintilla(SCI_POSITIONRELATIVE, start, inRow);
        } else {
            pos = d->lineEnd(last);
            vs = col - lineChars;
        }
    } else {
        const long line = std::clamp<long>(y - 1, 0, d->lineCount() - 1);
        const long start = d->lineStart(line), end = d->lineEnd(line);
        const long lineChars = d->chars(start, end);
        pos = end;
        if (col <= lineChars)
            pos = col == 0 ? start : SendScintilla(SCI_POSITIONRELATIVE, start, col);
        else
            vs = col - lineChars;
    }
    SendScintilla(SCI_SETSEL, pos, pos);
    if (vs > 0) {
        SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, vs);
        SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, vs);
    }
    SendScintilla(SCI_CHOOSECARETX);
    SendScintilla(SCI_SCROLLCARET);
    d->afterAction();
}

int TSynMemo::SelStart() const { return d->streamOffset(SendScintilla(SCI_GETSELECTIONSTART)); }

void TSynMemo::SetSelStart(int start)
{
    const long pos = d->positionOf(start);
    SendScintilla(SCI_SETSEL, pos, pos);
    d->afterAction();
}

int TSynMemo::SelLength() const
{
    return d->streamOffset(SendScintilla(SCI_GETSELECTIONEND)) -
           d->streamOffset(SendScintilla(SCI_GETSELECTIONSTART));
}

void TSynMemo::SetSelLength(int length)
{
    const int start = SelStart();
    const long caret = d->positionOf(start);
    const long anchor = d->positionOf(start + length);
    SendScintilla(SCI_SETSEL, anchor, caret);
    d->afterAction();
}

std::string TSynMemo::SelText() const
{
    std::string out, buffer;
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        std::vector<std::pair<long, long>> parts;
        const long n = SendScintilla(SCI_GETSELECTIONS);
        for (long i = 0; i < n; ++i)
            parts.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, i),
                               SendScintilla(SCI_GETSELECTIONNEND, i));
        std::sort(parts.begin(), parts.end());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) out += "\r\n";
            appendCrLf(d->docRange(parts[i].first, parts[i].second, buffer), out);
        }
        return out;
    }
    appendCrLf(d->docRange(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND), buffer),
               out);
    return out;
}

void TSynMemo::SetSelText(std::string_view text)
{
    std::string buffer;
    const std::string_view utf8 = lfText(text, buffer);
    // What a command inserts is its own text: the trailing-blank trimming of
    // edited lines leaves it alone.
    ++d->commandEdit;
    SendScintilla(SCI_BEGINUNDOACTION);
    if (!SendScintilla(SCI_GETSELECTIONEMPTY)) {
        SendScintilla(SCI_REPLACESEL, "");
        if (!utf8.empty()) SendScintilla(SCI_ADDTEXT, utf8.size(), utf8.data());
    } else {
        // A caret beyond the line end: the blanks that fill the gap go in with
        // the text, and the caret is put after both once (an insertion at the
        // caret would otherwise move it over the gap a second time).
        const long vs = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
        std::string inserted(static_cast<std::size_t>(std::max(vs, 0L)), ' ');
        inserted.append(utf8);
        if (!inserted.empty()) {
            const long pos = SendScintilla(SCI_GETCURRENTPOS);
            SendScintilla(SCI_INSERTTEXT, pos, inserted.c_str());
            const long after = pos + static_cast<long>(inserted.size());
            SendScintilla(SCI_SETEMPTYSELECTION, after);
        }
    }
    SendScintilla(SCI_ENDUNDOACTION);
    --d->commandEdit;
    SendScintilla(SCI_CHOOSECARETX);
    SendScintilla(SCI_SCROLLCARET);
    d->afterAction();
}

void TSynMemo::ReplaceBufferRange(long from, long to, std::string_view utf8, long caret)
{
    // The range in the control: breaks at its ends stay.
    long cf = d->ctrlPos(from, true), ct = d->ctrlPos(to, false);
    if (ct < cf) cf = ct = d->ctrlPos(from, false);
    // The rows the new text lands in: cut anew when a line of them grows long.
    const long rowFrom = d->lineStart(d->lineOf(cf)), rowTo = std::max(ct, d->lineEnd(d->lineOf(ct)));
    const std::size_t lead = static_cast<std::size_t>(cf - rowFrom),
                      trail = static_cast<std::size_t>(rowTo - ct);
    const std::size_t firstLf = utf8.find('\n'), lastLf = utf8.rfind('\n');
    const bool longRows =
        firstLf == std::string_view::npos
            ? lead + utf8.size() + trail > kLongLine
            : lead + firstLf > kLongLine || utf8.size() - lastLf - 1 + trail > kLongLine || HasLongLine(utf8);
    std::string rows;
    if (longRows) {
        std::string text(d->range(rowFrom, cf));
        text.append(utf8);
        text.append(d->range(ct, rowTo));
        rows = d->rowsOf(std::move(text));
        cf = rowFrom;
        ct = rowTo;
        utf8 = rows;
    }
    ++d->commandEdit;
    SendScintilla(SCI_BEGINUNDOACTION);
    d->replaceRange(cf, ct, utf8);
    SendScintilla(SCI_ENDUNDOACTION);
    --d->commandEdit;
    caret = d->ctrlPos(caret, false);
    SendScintilla(SCI_SETSEL, caret, caret);
    SendScintilla(SCI_CHOOSECARETX);
    SendScintilla(SCI_SCROLLCARET);
    d->afterAction();
}

void TSynMemo::ReplaceBufferRanges(const std::vector<std::pair<long, long>>& ranges, std::string_view utf8,
                                   long caret)
{
    if (ranges.empty()) return;
    // One by one only where no display break stands and no line grows long;
    // a line of the control is a document line then.
    bool inPlace = !d->mayHaveBreaks;
    if (inPlace) {
        long line = -1, length = 0;
        for (auto [from, to] : ranges) {
            const long growth = static_cast<long>(utf8.size()) - (to - from);
            if (growth <= 0) continue;
            const long l = d->lineOf(from);
            if (l != line) {
                line = l;
                length = d->lineEnd(l) - d->lineStart(l);
            }
            length += growth;
            if (length > static_cast<long>(kLongLine)) {
                inPlace = false;
                break;
            }
        }
    }
    if (!inPlace) {
        const long first = ranges.front().first, last = ranges.back().second;
        std::string text;
        text.reserve(static_cast<std::size_t>(last - first) + ranges.size() * utf8.size());
        const std::string_view all = BufferText();
        long copied = first;
        for (auto [from, to] : ranges) {
            text.append(
                all.substr(static_cast<std::size_t>(copied), static_cast<std::size_t>(from - copied)));
            text.append(utf8);
            copied = to;
        }
        ReplaceBufferRange(first, last, text, caret);
        return;
    }
    ++d->commandEdit;
    SendScintilla(SCI_BEGINUNDOACTION);
    long shift = 0;
    for (auto [from, to] : ranges) {
        d->replaceRange(from + shift, to + shift, utf8);
        shift += static_cast<long>(utf8.size()) - (to - from);
    }
    SendScintilla(SCI_ENDUNDOACTION);
    --d->commandEdit;
    SendScintilla(SCI_SETSEL, caret, caret);
    SendScintilla(SCI_CHOOSECARETX);
    SendScintilla(SCI_SCROLLCARET);
    d->afterAction();
}

void TSynMemo::Undo()
{
    SendScintilla(SCI_UNDO);
    d->afterAction();
}

void TSynMemo::Redo()
{
    SendScintilla(SCI_REDO);
    d->afterAction();
}

void TSynMemo::CutToClipboard()
{
    if (!SendScintilla(SCI_GETSELECTIONEMPTY)) SendScintilla(SCI_CUT);
    d->afterAction();
}

void TSynMemo::CopyToClipboard()
{
    if (!SendScintilla(SCI_GETSELECTIONEMPTY)) SendScintilla(SCI_COPY);
}

void TSynMemo::PasteFromClipboard()
{
    SendScintilla(SCI_PASTE);
    d->afterAction();
}

void TSynMemo::ClearSelection()
{
    if (!SendScintilla(SCI_GETSELECTIONEMPTY)) SendScintilla(SCI_CLEAR);
    d->afterAction();
}

void TSynMemo::SetHighlighter(TSynCustomHighlighter* highlighter)
{
    QsciLexer* old = lexer();
    QsciLexer* made = highlighter ? highlighter->CreateLexer(this) : nullptr;
    if (made) {
        // The editor's face and size for every style; the lexer keeps its
        // weights and slants.
        const QFont base(QStringLiteral("Courier New"), 10);
        made->setDefaultFont(base);
        for (int style = 0; style < 128; ++style) {
            if (made->description(style).isEmpty()) continue;
            QFont f = base;
            const QFont lexerFont = made->font(style);
            f.setBold(lexerFont.bold());
            f.setItalic(lexerFont.italic());
            f.setUnderline(lexerFont.underline());
            made->setFont(f, style);
        }
    }
    highlighter_ = highlighter;
    if (auto* catchUp = findChild<StyleCatch*>(QString(), Qt::FindDirectChildrenOnly)) catchUp->Forget();
    setLexer(made);
    if (old && old->parent() == this) delete old;
    if (made)
        d->updateScrollWidth();
    else
        d->applyFont();
    setEdgeColor(btnHighlight());
    setMarginBackgroundColor(0, btnFace());
}

void TSynMemo::keyPressEvent(QKeyEvent* e)
{
    if (d->mayHaveBreaks) d->stepOverBreak(e);
    if (e->key() == Qt::Key_Tab && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        d->smartTab()) {
        e->accept();
        d->afterAction();
        return;
    }
    if (typedButRefused(*e)) {
        // Typed as QScintilla types a printable character.
        const QByteArray utf8 = e->text().toUtf8();
        SendScintilla(SCI_REPLACESEL, utf8.constData());
        e->accept();
    } else {
        QsciScintilla::keyPressEvent(e);
    }
    d->afterAction();
}

void TSynMemo::inputMethodEvent(QInputMethodEvent* e)
{
    QsciScintilla::inputMethodEvent(e);
    d->afterAction();
}

bool TSynMemo::viewportEvent(QEvent* e)
{
    bool result;
    const auto type = e->type();
    auto* me = dynamic_cast<QMouseEvent*>(e);
    if (me &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
         type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) &&
        (me->modifiers() & Qt::AltModifier) && !(me->modifiers() & Qt::ControlModifier)) {
        // QScintilla here makes a column block on a drag with Ctrl; Alt asks for one.
        QMouseEvent column(type, me->position(), me->scenePosition(), me->globalPosition(), me->button(),
                           me->buttons(), (me->modifiers() & ~Qt::AltModifier) | Qt::ControlModifier,
                           me->source());
        result = QsciScintilla::viewportEvent(&column);
        e->setAccepted(column.isAccepted());
    } else {
        result = QsciScintilla::viewportEvent(e);
    }
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Drop:
        d->afterAction();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        d->report();
        break;
    default:
        break;
    }
    return result;
}

void TSynMemo::contextMenuEvent(QContextMenuEvent* e)
{
    if (popupMenu_) popupMenu_->popup(e->globalPos());
    e->accept();
}

QMimeData* TSynMemo::toMimeData(const QByteArray& text, bool rectangular) const
{
    if (!d->mayHaveBreaks || !text.contains(kDisplayBreak))
        return QsciScintilla::toMimeData(text, rectangular);
    std::string kept;
    AppendWithoutBreaks(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), kept);
    return QsciScintilla::toMimeData(QByteArray(kept.data(), static_cast<qsizetype>(kept.size())),
                                     rectangular);
}

QByteArray TSynMemo::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    // A dropped text's CR LF and CR become LF: a CR in the control is a display break.
    QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    std::string buffer;
    const std::string_view in(text.constData(), static_cast<std::size_t>(text.size()));
    const std::string_view lf = lfText(in, buffer);
    if (lf.data() != in.data()) return QByteArray(lf.data(), static_cast<qsizetype>(lf.size()));
    return text;
}

// ---------------------------------------------------------------------------
// TSynEditStringList

int TSynEditStringList::Count() const { return memo_.d->count(); }

std::string TSynEditStringList::GetUtf8(int index) const
{
    auto& d = *memo_.d;
    if (index < 0 || index >= d.count()) throw vcl::EListError::outOfBounds(index);
    std::string buffer;
    if (d.length() == 0) return {};
    return std::string(d.docRange(d.docLineStart(index), d.docLineEnd(index), buffer));
}

std::string TSynEditStringList::Get(int index) const
{
    std::string out;
    appendUtf8AsCp1250(GetUtf8(index), out);
    return out;
}

void TSynEditStringList::PutUtf8(int index, std::string_view line)
{
    auto& d = *memo_.d;
    if (index < 0 || index >= d.count()) throw vcl::EListError::outOfBounds(index);
    TSynMemo::Impl::LineOp op(d);
    std::string buffer;
    const std::string text = d.rowsOf(std::string(lfText(line, buffer)));
    if (d.length() == 0)
        d.replaceRange(0, 0, text);
    else
        d.replaceRange(d.docLineStart(index), d.docLineEnd(index), text);
    d.oneEmptyLine = true;
}

void TSynEditStringList::Put(int index, std::string_view line) { PutUtf8(index, toDocText(line)); }

void TSynEditStringList::InsertUtf8(int index, std::string_view line)
{
    auto& d = *memo_.d;
    const int n = d.count();
    if (index < 0 || index > n) throw vcl::EListError::invalidStringIndex(index);
    TSynMemo::Impl::LineOp op(d);
    std::string buffer;
    std::string text = d.rowsOf(std::string(lfText(line, buffer)));
    if (n == 0) {
        d.replaceRange(0, 0, text);
    } else if (index < n) {
        text.push_back('\n');
        const long pos = d.docLineStart(index);
        d.replaceRange(pos, pos, text);
    } else {
        text.insert(text.begin(), '\n');
        const long end = d.length();
        d.replaceRange(end, end, text);
    }
    d.oneEmptyLine = true;
}

void TSynEditStringList::Insert(int index, std::string_view line) { InsertUtf8(index, toDocText(line)); }

void TSynEditStringList::Delete(int index)
{
    auto& d = *memo_.d;
    const int n = d.count();
    if (index < 0 || index >= n) throw vcl::EListError::outOfBounds(index);
    TSynMemo::Impl::LineOp op(d);
    if (n == 1)
        d.replaceRange(0, d.length(), {});
    else if (index < n - 1)
        d.replaceRange(d.docLineStart(index), d.docLineStart(index + 1), {});
    else
        d.replaceRange(d.docLineEnd(index - 1), d.length(), {});
    d.oneEmptyLine = n - 1 == 1;
}

void TSynEditStringList::Clear() { memo_.d->replaceAll(nullptr, 0, false); }

std::vector<std::string> TSynEditStringList::ToVector() const
{
    auto& d = *memo_.d;
    std::vector<std::string> lines;
    const long length = d.length();
    if (length == 0) {
        if (d.oneEmptyLine) lines.emplace_back();
        return lines;
    }
    lines.reserve(static_cast<std::size_t>(d.docLineCount()));
    const std::string_view all = memo_.BufferText();
    std::size_t from = 0;
    for (;;) {
        const std::size_t nl = all.find('\n', from);
        std::string& line = lines.emplace_back();
        appendUtf8AsCp1250(
            all.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from), line);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

void TSynEditStringList::Assign(const std::vector<std::string>& lines)
{
    std::string text;
    std::size_t total = 0;
    for (const auto& l : lines)
        total += l.size() + 1;
    text.reserve(total + total / 4);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text.push_back('\n');
        if (lines[i].find('\r') == std::string::npos)
            appendCp1250AsUtf8(lines[i], text);
        else
            text += toDocText(lines[i]);
    }
    memo_.d->replaceAll(text.data(), text.size(), !lines.empty());
}

namespace
{

// The file's bytes; a folder, a missing or unreadable file raise "Cannot open file".
QByteArray readWholeFile(const QString& path)
{
    if (QFileInfo(path).isDir()) throw vcl::EFOpenError(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw vcl::EFOpenError(path);
    QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) throw vcl::EFOpenError(path);
    return raw;
}

} // namespace

void TSynEditStringList::LoadFromFile(const QString& path)
{
    const QByteArray raw = readWholeFile(path);

    const std::size_t n = static_cast<std::size_t>(raw.size());
    std::unique_ptr<char[]> buffer(new char[n * 3 + 1]);
    bool hasCR = false, hasLF = false;
    std::size_t size = rawCp1250ToUtf8Lf(raw.constData(), n, buffer.get(), hasCR, hasLF);
    if (size > 0 && buffer[size - 1] == '\n') --size; // the break that ends the file
    memo_.d->replaceAll(buffer.get(), size, n > 0);
    lineBreak_ = hasLF && !hasCR ? TLineBreak::LF : hasCR && !hasLF ? TLineBreak::CR : TLineBreak::CRLF;
}

void TSynEditStringList::AssignLoaded(const std::vector<std::string>& lines, TLineBreak lineBreak)
{
    Assign(lines);
    lineBreak_ = lineBreak;
}

void TSynEditStringList::AssignLoadedText(std::string documentUtf8, TLineBreak lineBreak, bool anyLine)
{
    memo_.d->replaceAll(documentUtf8.data(), documentUtf8.size(), anyLine, &documentUtf8);
    lineBreak_ = lineBreak;
}

void TSynEditStringList::SaveToFile(const QString& path) const
{
    // Straight from the buffer, in chunks. The old file stays whole unless the
    // new content is written and synced; a read-only file is refused.
    io::SafeFile file(path);
    win::WriteAnsiText(memo_.BufferText(), win::identityForms(), breakText(lineBreak_), Count() > 0,
                       [&](std::string_view chunk) { file.write(chunk); });
    if (!file.commit()) throw vcl::EFCreateError(path);
}

} // namespace synedit
