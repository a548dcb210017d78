#include "platform/mfc/MultiLineEdit.h"

#include "platform/io/LargeBuffer.h"
#include "platform/ui/DisplayRows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace mfc
{
namespace
{

using Sci = QsciScintillaBase;

// The control's bytes as text, every character kept: the toolkit's plain
// UTF-8 decoding drops a U+FEFF at the start, which here is a character of
// the text (at the start of a line, or of a copied stretch).
QString decodeAll(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // A large text is decoded into room with huge pages: filling that many
    // fresh small pages would cost more than the decoding.
    constexpr qsizetype kLarge = qsizetype(4) << 20;
    if (utf8.size() < kLarge) return decoder.decode(utf8);
    QString text(decoder.requiredSpace(utf8.size()), Qt::Uninitialized);
    io::PreferHugePages(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    const QChar* const end = decoder.appendToBuffer(text.data(), utf8);
    text.truncate(end - text.constData());
    return text;
}

// The control's own accessibility counts every character before the caret
// on each caret move; this one names the box and its role without that cost.
QAccessibleInterface* accessibleEdit(const QString&, QObject* object)
{
    if (auto* edit = qobject_cast<MultiLineEdit*>(object))
        return new QAccessibleWidget(edit, QAccessible::EditableText);
    return nullptr;
}

} // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent) : QsciScintillaBase(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleEdit);
        return true;
    }();
    (void)factoryInstalled;
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETEOLMODE, SC_EOL_CRLF);
    send(SCI_SETPASTECONVERTENDINGS, 1);
    // Only the notices that the line table needs; the ones after each change
    // would make the control's accessibility count the text up to there.
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    // The lines shown are laid out once and kept until they change.
    send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    send(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    for (int margin = 0; margin < 5; ++margin)
        send(SCI_SETMARGINWIDTHN, margin, 0);
    send(SCI_SETMARGINLEFT, 0, 2);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, [this] { linesValid_ = false; });
    applyFont();
}

long MultiLineEdit::send(unsigned int msg, unsigned long w, long l) const { return SendScintilla(msg, w, l); }

void MultiLineEdit::setText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* const src = utf8.constData();
    const long size = utf8.size();
    auto endsLine = [&](long i) { return i == size || src[i] == '\r' || src[i] == '\n'; };
    // A display break is an LF alone, so a text that holds an LF alone of
    // its own is shown as it is, without breaks. (Lines read from a file and
    // joined by CR LF never hold one.)
    bool needsBreaks = false, loneLf = false;
    for (long i = 0, run = 0; i < size && !loneLf; ++i) {
        run = endsLine(i) ? 0 : run + 1;
        needsBreaks = needsBreaks || run > kSegmentBytes;
        loneLf = src[i] == '\n' && (i == 0 || src[i - 1] != '\r');
    }
    needsBreaks = needsBreaks && !loneLf;
    QByteArray shown;
    bool broken = false;
    if (needsBreaks) {
        // Each long line in segments, never cut inside a character; a break
        // always has text of its line on both sides.
        shown.reserve(size + size / kSegmentBytes + 1);
        long runStart = 0;
        for (long i = 0; i <= size; ++i) {
            if (!endsLine(i)) continue;
            long at = runStart;
            while (i - at > kSegmentBytes) {
                const long cut =
                    static_cast<long>(ui::DisplayCut(std::string_view(src, static_cast<std::size_t>(i)),
                                                     static_cast<std::size_t>(at + kSegmentBytes)));
                if (cut >= i) break;
                shown.append(src + at, cut - at);
                shown.append('\n');
                broken = true;
                at = cut;
            }
            shown.append(src + at, i - at);
            if (i < size) shown.append(src[i]);
            runStart = i + 1;
        }
    }
    const QByteArray& doc = broken ? shown : utf8;
    send(SCI_SETUNDOCOLLECTION, 0);
    send(SCI_CLEARALL);
    if (!doc.isEmpty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(doc.size()), doc.constData());
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    send(SCI_SETSAVEPOINT);
    send(SCI_GOTOPOS, 0);
    hasBreaks_ = broken;
    linesValid_ = false;
}

// While the text is shown with breaks, every LF alone is one: the box's own
// line ends are CR LF (typed, pasted and dropped text is converted) or a CR
// alone. So a break is told by the bytes alone, and one that an undo, a redo
// or a case change puts back is a break again, never a line end.
bool MultiLineEdit::isDisplayBreak(long position) const
{
    if (!hasBreaks_ || send(SCI_GETCHARAT, position) != '\n') return false;
    return position == 0 || send(SCI_GETCHARAT, position - 1) != '\r';
}

QByteArray MultiLineEdit::bytes(long start, long end) const
{
    if (end <= start) return QByteArray("");
    const char* p = reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, start, end - start));
    if (!hasBreaks_) return QByteArray(p, end - start);
    QByteArray out;
    out.reserve(end - start);
    long i = start;
    while (i < end) {
        const void* lf = std::memchr(p + (i - start), '\n', end - i);
        const long stop = lf ? start + (static_cast<const char*>(lf) - p) : end;
        out.append(p + (i - start), stop - i);
        if (stop == end) break;
        // An LF after a CR ends a line of the text; an LF alone is a break.
        const bool lineEnd = stop > start ? p[stop - 1 - start] == '\r' : !isDisplayBreak(stop);
        if (lineEnd) out.append('\n');
        i = stop + 1;
    }
    return out;
}

QString MultiLineEdit::text() const
{
    const long length = send(SCI_GETLENGTH);
    if (hasBreaks_ || length == 0) return decodeAll(bytes(0, length));
    // Without display breaks the control's bytes are the text, decoded where
    // they stand.
    const auto* p = reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, 0, length));
    return decodeAll(QByteArrayView(p, length));
}

const std::vector<MultiLineEdit::Line>& MultiLineEdit::segmentedLines() const
{
    if (linesValid_) return lines_;
    lines_.clear();
    const int rows = static_cast<int>(send(SCI_GETLINECOUNT));
    Line current{0, 0, 0, 0};
    int index = 0;
    for (int row = 0; row < rows; ++row) {
        const long start = send(SCI_POSITIONFROMLINE, row);
        const long end = send(SCI_GETLINEENDPOSITION, row);
        current.length += static_cast<int>(send(SCI_COUNTCODEUNITS, start, end));
        if (row + 1 < rows && isDisplayBreak(end)) continue;
        current.end = end;
        lines_.push_back(current);
        const long next = row + 1 < rows ? send(SCI_POSITIONFROMLINE, row + 1) : end;
        index = current.index + current.length + static_cast<int>(send(SCI_COUNTCODEUNITS, end, next));
        current = Line{next, next, index, 0};
    }
    linesValid_ = true;
    return lines_;
}

int MultiLineEdit::lineCount() const
{
    if (hasBreaks_) return static_cast<int>(segmentedLines().size());
    return static_cast<int>(send(SCI_GETLINECOUNT));
}

int MultiLineEdit::lineIndex(int line) const
{
    if (line < 0 || line >= lineCount()) return -1;
    if (hasBreaks_) return segmentedLines()[line].index;
    return static_cast<int>(send(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16));
}

int MultiLineEdit::lineFromIndex(int index) const
{
    if (!hasBreaks_)
        return static_cast<int>(
            send(SCI_LINEFROMINDEXPOSITION, std::max(index, 0), SC_LINECHARACTERINDEX_UTF16));
    const auto& lines = segmentedLines();
    auto it =
        std::upper_bound(lines.begin(), lines.end(), index, [](int i, const Line& l) { return i < l.index; });
    return it == lines.begin() ? 0 : static_cast<int>(it - lines.begin()) - 1;
}

int MultiLineEdit::lineLength(int line) const
{
    if (line < 0 || line >= lineCount()) return 0;
    if (hasBreaks_) return segmentedLines()[line].length;
    return static_cast<int>(
        send(SCI_COUNTCODEUNITS, send(SCI_POSITIONFROMLINE, line), send(SCI_GETLINEENDPOSITION, line)));
}

QString MultiLineEdit::line(int line) const
{
    if (line < 0 || line >= lineCount()) return {};
    if (hasBreaks_) {
        const Line& l = segmentedLines()[line];
        return decodeAll(bytes(l.start, l.end));
    }
    return decodeAll(bytes(send(SCI_POSITIONFROMLINE, line), send(SCI_GETLINEENDPOSITION, line)));
}

bool MultiLineEdit::isModified() const { return send(SCI_GETMODIFY) != 0; }

void MultiLineEdit::setModified(bool modified)
{
    if (!modified) send(SCI_SETSAVEPOINT);
    // A change that no undo can take back: the state stays "changed" until
    // the next save point.
    else if (!isModified()) {
        send(SCI_SETUNDOCOLLECTION, 0);
        send(SCI_EMPTYUNDOBUFFER);
        send(SCI_SETUNDOCOLLECTION, 1);
    }
}

int MultiLineEdit::displayBreakCount() const
{
    if (!hasBreaks_) return 0;
    int n = 0;
    const int rows = static_cast<int>(send(SCI_GETLINECOUNT));
    for (int row = 0; row + 1 < rows; ++row)
        n += isDisplayBreak(send(SCI_GETLINEENDPOSITION, row));
    return n;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape) {
        event->ignore(); // the dialog's
        return;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && !(mods & Qt::ControlModifier)) {
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return;
    }
    QsciScintillaBase::keyPressEvent(event);
}

void MultiLineEdit::changeEvent(QEvent* event)
{
    QsciScintillaBase::changeEvent(event);
    if (event->type() == QEvent::FontChange) applyFont();
}

void MultiLineEdit::applyFont()
{
    const QFont f = font();
    const QByteArray family = f.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    send(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, static_cast<long>(f.pointSizeF() * 100 + 0.5));
    send(SCI_STYLESETBOLD, STYLE_DEFAULT, f.bold());
    send(SCI_STYLESETITALIC, STYLE_DEFAULT, f.italic());
    send(SCI_STYLECLEARALL);
}

QMimeData* MultiLineEdit::toMimeData(const QByteArray& text, bool rectangular) const
{
    QByteArray kept;
    if (hasBreaks_) {
        // A copied stretch that crosses a display break leaves the break out.
        kept.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] != '\n' || (i > 0 && text[i - 1] == '\r')) kept.append(text[i]);
    }
    const QByteArray& copied = hasBreaks_ ? kept : text;
    QMimeData* data = QsciScintillaBase::toMimeData(copied, rectangular);
    data->setText(decodeAll(copied));
    return data;
}

} // namespace mfc
