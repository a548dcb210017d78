#include "platform/synedit/SynMemo.h"

#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/Cp1250Text.h"
#include "platform/synedit/GapWarm.h"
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

bool fitsCp1250(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80 && win::unicodeToCp1250(c.unicode()).kind != win::AnsiFit::Exact)
            return false;
    return true;
}

QString fitToCp1250(const QString& s) { return win::fromAnsi(win::toAnsi(s)); }

// CP-1250 text as the document holds it: UTF-8 with LF breaks.
std::string toDocText(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    appendCp1250AsDocText(ansi, out);
    return out;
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
    bool charIndex = false;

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

    // Insertions that reached the document with characters CP-1250 lacks.
    std::vector<std::pair<long, long>> unfitted;
    bool fixScheduled = false;
    bool reportScheduled = false;
    bool fixing = false;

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

    int count() const { return length() == 0 ? (oneEmptyLine ? 1 : 0) : static_cast<int>(lineCount()); }

    Snapshot take() const
    {
        Snapshot s;
        s.caret = sci(SB::SCI_GETCURRENTPOS);
        s.anchor = sci(SB::SCI_GETANCHOR);
        const long main = sci(SB::SCI_GETMAINSELECTION);
        s.caretVs = sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, main);
        s.anchorVs = sci(SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE, main);
        s.selections = sci(SB::SCI_GETSELECTIONS);
        const long line = lineOf(s.caret);
        s.y = static_cast<int>(line) + 1;
        s.x = static_cast<int>(chars(lineStart(line), s.caret) + s.caretVs) + 1;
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
    void replaceAll(const char* text, std::size_t size, bool emptyIsOneLine)
    {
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
        forcedModified = op.wasModified();
        oneEmptyLine = emptyIsOneLine;
        editedLine = -1;
        touched.clear();
        unfitted.clear();
    }

    void ensureCharIndex()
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
        const long line = lineOf(pos);
        return static_cast<int>(lineIndex(line) + chars(lineStart(line), pos) + line);
    }

    long positionOf(int offset)
    {
        ensureCharIndex();
        if (offset <= 0) return 0;
        long lo = 0, hi = lineCount() - 1;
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

    // Shifts the remembered line numbers and ranges over an insertion or deletion.
    void shift(long pos, long len, bool inserted, long linesAdded)
    {
        if (linesAdded != 0) {
            const long line = lineOf(pos);
            auto move = [&](int& l) {
                if (l <= line) return;
                l = static_cast<int>(std::max<long>(l + linesAdded, line));
            };
            if (editedLine >= 0) move(editedLine);
            for (int& l : touched)
                move(l);
        }
        for (auto& [start, size] : unfitted) {
            if (inserted) {
                if (start >= pos) start += len;
            } else if (start >= pos + len) {
                start -= len;
            } else if (start + size > pos) {
                const long end = std::max(pos, start + size - len);
                start = std::min(start, pos);
                size = end - start;
            }
        }
    }

    // The lines an insertion adds (a deletion removes: negative).
    long linesIn(std::string_view text) const
    {
        return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    }

    // An insertion seen just before it was made: it is taken into account once
    // its text is in the document (at the next notification, report or action).
    struct PendingInsert {
        long pos = 0, len = 0;
        bool lineOp = false, recording = false, fixing = false, command = false;
    };
    std::optional<PendingInsert> pendingInsert;

    bool recordingNow(int type) const
    {
        return busy == 0 && !trimming && !fixing && commandEdit == 0 &&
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
        if (inserted) {
            pendingInsert = PendingInsert{pos, len, busy > 0, recordingNow(type), fixing, commandEdit > 0};
        } else {
            AccessibleTextRemoved(q, pos, len);
            const bool recording = recordingNow(type);
            long linesAdded = 0;
            if (editedLine >= 0 || !touched.empty()) linesAdded = -linesIn(range(pos, pos + len));
            shift(pos, len, false, linesAdded);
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
        shift(p.pos, p.len, true, linesAdded);
        if (p.lineOp) return;
        oneEmptyLine = true;
        if (p.recording) {
            const int line = static_cast<int>(lineOf(p.pos));
            touched.push_back(line);
            if (linesAdded > 0) touched.push_back(line + static_cast<int>(linesAdded));
        }
        // A command's text was made from CP-1250 text and fits already.
        if (!p.fixing && !p.command) {
            std::string fitted;
            if (fitUtf8ToCp1250(text, fitted, true)) {
                unfitted.emplace_back(p.pos, p.len);
                scheduleFix();
            }
        }
    }

    void scheduleFix()
    {
        if (fixScheduled) return;
        fixScheduled = true;
        QTimer::singleShot(0, &q, [this] { afterAction(); });
    }

    // Brings insertions that bypassed the input paths into CP-1250.
    void fixUnfitted()
    {
        settleInsert();
        fixScheduled = false;
        if (unfitted.empty()) return;
        auto ranges = std::move(unfitted);
        unfitted.clear();
        fixing = true;
        sci(SB::SCI_BEGINUNDOACTION);
        for (auto [start, size] : ranges) {
            const long docLength = length();
            if (start > docLength) continue;
            const long from = lineStart(lineOf(start));
            const long lastLine = lineOf(std::min(start + size, docLength));
            const long to = lastLine + 1 < lineCount() ? lineStart(lastLine + 1) : docLength;
            std::string fitted;
            if (fitUtf8ToCp1250(range(from, to), fitted, true)) replaceRange(from, to, fitted);
        }
        sci(SB::SCI_ENDUNDOACTION);
        fixing = false;
    }

    void trimLine(long line)
    {
        if (line < 0 || line >= lineCount()) return;
        const long start = lineStart(line), end = lineEnd(line);
        long keep = end;
        const std::string_view text = range(start, end);
        while (keep > start && (text[keep - start - 1] == ' ' || text[keep - start - 1] == '\t'))
            --keep;
        if (keep < end) sci(SB::SCI_DELETERANGE, keep, end - keep);
    }

    void trimLeftLines()
    {
        if (touched.empty() && editedLine < 0) return;
        if (sci(SB::SCI_GETSELECTIONS) > 1) return; // a column edit in progress
        const int caretLine = static_cast<int>(lineOf(sci(SB::SCI_GETCURRENTPOS)));
        std::vector<int> lines = std::move(touched);
        touched.clear();
        const bool stillOnEdited =
            editedLine == caretLine || std::find(lines.begin(), lines.end(), caretLine) != lines.end();
        if (editedLine >= 0) lines.push_back(editedLine);
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        trimming = true;
        bool grouped = false;
        for (int line : lines) {
            if (line == caretLine) continue;
            if (!grouped) {
                sci(SB::SCI_BEGINUNDOACTION);
                grouped = true;
            }
            trimLine(line);
        }
        if (grouped) sci(SB::SCI_ENDUNDOACTION);
        trimming = false;
        editedLine = stillOnEdited ? caretLine : -1;
    }

    // After anything the user did: fit what bypassed the input paths, trim the
    // lines left behind, report.
    void afterAction()
    {
        settleInsert();
        if (busy > 0) return;
        fixUnfitted();
        trimLeftLines();
        report();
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

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int len, int, int, int, int, int, int) {
                d->onModified(pos, type, len);
            });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, [this] { d->report(); });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, [this] { d->report(); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) { d->report(); });
    // The first key after a jump across a big document finds the buffers there.
    new GapWarm(*this);
    d->last = d->take();
}

TSynMemo::~TSynMemo()
{
    // QScintilla's own teardown may still notify; nothing of ours listens then.
    disconnect(this, nullptr, this, nullptr);
    delete findChild<GapWarm*>(QString(), Qt::FindDirectChildrenOnly);
    OnStatusChange = nullptr;
    delete d;
    d = nullptr;
}

std::string_view TSynMemo::BufferText() const
{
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
    const long line = std::clamp<long>(y - 1, 0, d->lineCount() - 1);
    const long start = d->lineStart(line), end = d->lineEnd(line);
    const long lineChars = d->chars(start, end);
    const long col = std::max(x - 1, 0);
    long pos = end, vs = 0;
    if (col <= lineChars)
        pos = col == 0 ? start : SendScintilla(SCI_POSITIONRELATIVE, start, col);
    else
        vs = col - lineChars;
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
    std::string out;
    if (SendScintilla(SCI_SELECTIONISRECTANGLE)) {
        std::vector<std::pair<long, long>> parts;
        const long n = SendScintilla(SCI_GETSELECTIONS);
        for (long i = 0; i < n; ++i)
            parts.emplace_back(SendScintilla(SCI_GETSELECTIONNSTART, i),
                               SendScintilla(SCI_GETSELECTIONNEND, i));
        std::sort(parts.begin(), parts.end());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) out += "\r\n";
            appendUtf8AsCp1250(d->range(parts[i].first, parts[i].second), out, "\r\n");
        }
        return out;
    }
    appendUtf8AsCp1250(d->range(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND)),
                       out, "\r\n");
    return out;
}

void TSynMemo::SetSelText(std::string_view text)
{
    const std::string utf8 = toDocText(text);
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
        const std::string inserted = std::string(static_cast<std::size_t>(std::max(vs, 0L)), ' ') + utf8;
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
    ++d->commandEdit;
    SendScintilla(SCI_BEGINUNDOACTION);
    d->replaceRange(from, to, utf8);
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
    if (e->key() == Qt::Key_Tab && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        d->smartTab()) {
        e->accept();
        d->afterAction();
        return;
    }
    const QString text = e->text();
    if (!text.isEmpty() && !fitsCp1250(text)) {
        const QString fitted = fitToCp1250(text);
        if (fitted.isEmpty()) {
            e->accept();
        } else {
            QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                           e->nativeModifiers(), fitted, e->isAutoRepeat(), static_cast<quint16>(e->count()));
            QsciScintilla::keyPressEvent(&copy);
            e->setAccepted(copy.isAccepted());
        }
    } else {
        QsciScintilla::keyPressEvent(e);
    }
    d->afterAction();
}

void TSynMemo::inputMethodEvent(QInputMethodEvent* e)
{
    if (!fitsCp1250(e->commitString())) {
        QInputMethodEvent copy(e->preeditString(), e->attributes());
        copy.setCommitString(fitToCp1250(e->commitString()), e->replacementStart(), e->replacementLength());
        QsciScintilla::inputMethodEvent(&copy);
    } else {
        QsciScintilla::inputMethodEvent(e);
    }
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

QByteArray TSynMemo::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
    std::string fitted;
    if (fitUtf8ToCp1250(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), fitted,
                        true))
        return QByteArray(fitted.data(), static_cast<qsizetype>(fitted.size()));
    return text;
}

// ---------------------------------------------------------------------------
// TSynEditStringList

int TSynEditStringList::Count() const { return memo_.d->count(); }

std::string TSynEditStringList::Get(int index) const
{
    auto& d = *memo_.d;
    if (index < 0 || index >= d.count()) throw vcl::EListError::outOfBounds(index);
    std::string out;
    if (d.length() > 0) appendUtf8AsCp1250(d.range(d.lineStart(index), d.lineEnd(index)), out);
    return out;
}

void TSynEditStringList::Put(int index, std::string_view line)
{
    auto& d = *memo_.d;
    if (index < 0 || index >= d.count()) throw vcl::EListError::outOfBounds(index);
    TSynMemo::Impl::LineOp op(d);
    const std::string text = toDocText(line);
    if (d.length() == 0)
        d.replaceRange(0, 0, text);
    else
        d.replaceRange(d.lineStart(index), d.lineEnd(index), text);
    d.oneEmptyLine = true;
}

void TSynEditStringList::Insert(int index, std::string_view line)
{
    auto& d = *memo_.d;
    const int n = d.count();
    if (index < 0 || index > n) throw vcl::EListError::invalidStringIndex(index);
    TSynMemo::Impl::LineOp op(d);
    std::string text = toDocText(line);
    if (n == 0) {
        d.replaceRange(0, 0, text);
    } else if (index < n) {
        text.push_back('\n');
        const long pos = d.lineStart(index);
        d.replaceRange(pos, pos, text);
    } else {
        text.insert(text.begin(), '\n');
        const long end = d.length();
        d.replaceRange(end, end, text);
    }
    d.oneEmptyLine = true;
}

void TSynEditStringList::Delete(int index)
{
    auto& d = *memo_.d;
    const int n = d.count();
    if (index < 0 || index >= n) throw vcl::EListError::outOfBounds(index);
    TSynMemo::Impl::LineOp op(d);
    if (n == 1)
        d.replaceRange(0, d.length(), {});
    else if (index < n - 1)
        d.replaceRange(d.lineStart(index), d.lineStart(index + 1), {});
    else
        d.replaceRange(d.lineEnd(index - 1), d.length(), {});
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
    lines.reserve(static_cast<std::size_t>(d.lineCount()));
    const auto* p =
        reinterpret_cast<const char*>(memo_.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const std::string_view all(p, static_cast<std::size_t>(length));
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
    memo_.d->replaceAll(documentUtf8.data(), documentUtf8.size(), anyLine);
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
