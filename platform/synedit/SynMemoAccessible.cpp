/*
 * Exposes a TSynMemo to assistive technology as one editable, multi-line text, and reports its
 * insertions, removals and caret moves. MemoAccessible answers Qt's text-interface queries by
 * asking the control directly and translating between the control's byte positions and character
 * offsets through CharOffsetOf and PositionOfChar. MemoAccessibleFactory builds it only for
 * TSynMemo objects. The three Accessible* functions post events, and each does nothing while no
 * accessibility client is active. AccessibleTextRemoved reads the removed text from the buffer, so
 * it has to run before that text is deleted.
 */
#include "platform/synedit/SynMemoAccessible.h"

#include "platform/synedit/SynMemo.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

// Offsets are characters as CharOffsetOf counts them (display breaks included), while positions
// are the control's buffer bytes; the private helpers at the end convert both ways.
class MemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
  public:
    explicit MemoAccessible(TSynMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        s.readOnly = memo()->isReadOnly();
        return s;
    }

    // The whole text is offered through the text interface, piece by piece;
    // as a value it would be copied whole on every request.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return {};
        return QAccessibleWidget::text(t);
    }

    // Only selection 0 exists. For any other index, or when nothing is selected, both offsets stay
    // 0.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || selectionCount() == 0) return;
        *startOffset = offset(sci(SB::SCI_GETSELECTIONSTART));
        *endOffset = offset(sci(SB::SCI_GETSELECTIONEND));
    }
    int selectionCount() const override { return sci(SB::SCI_GETSELECTIONEMPTY) ? 0 : 1; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0) return;
        const long caret = sci(SB::SCI_GETCURRENTPOS);
        // Setting both ends to the caret collapses the selection and leaves the caret where it
        // was.
        memo()->SendScintilla(SB::SCI_SETSEL, caret, caret);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0) return;
        memo()->SendScintilla(SB::SCI_SETSEL, position(startOffset), position(endOffset));
    }
    int cursorPosition() const override { return offset(sci(SB::SCI_GETCURRENTPOS)); }
    void setCursorPosition(int o) override
    {
        const long pos = position(o);
        memo()->SendScintilla(SB::SCI_SETSEL, pos, pos);
    }
    QString text(int startOffset, int endOffset) const override
    {
        const long from = position(startOffset), to = position(endOffset);
        // An empty or reversed range gives an empty string and never a negative length.
        if (to <= from) return {};
        // The bytes are read in place from the control's buffer, so only the requested range is
        // decoded.
        const auto* p =
            reinterpret_cast<const char*>(memo()->SendScintilla(SB::SCI_GETRANGEPOINTER, from, to - from));
        return QString::fromUtf8(p, static_cast<qsizetype>(to - from));
    }
    // The count is the offset of the buffer's end: a buffer holding "aé" is 3 bytes and gives 2.
    int characterCount() const override { return offset(sci(SB::SCI_GETLENGTH)); }
    QRect characterRect(int o) const override
    {
        const long pos = position(o);
        const long next = sci(SB::SCI_POSITIONAFTER, pos);
        const int x = static_cast<int>(memo()->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0, pos));
        const int y = static_cast<int>(memo()->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0, pos));
        const int x2 = static_cast<int>(memo()->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0, next));
        // The rectangle takes the height of the line that holds the position.
        const int h = static_cast<int>(
            sci(SB::SCI_TEXTHEIGHT, static_cast<unsigned long>(sci(SB::SCI_LINEFROMPOSITION, pos))));
        const QPoint topLeft = memo()->viewport()->mapToGlobal(QPoint(x, y));
        // At the end of the text, POSITIONAFTER returns pos itself, so x2 equals x; the width of
        // at least 1 still gives a usable rectangle.
        return {topLeft, QSize(std::max(x2 - x, 1), h)};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = memo()->viewport()->mapFromGlobal(point);
        const long pos = memo()->SendScintilla(SB::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
        // A point too far from any text gives -1, which is passed on as "no character".
        return pos < 0 ? -1 : offset(pos);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // SCROLLRANGE takes the secondary position first and the primary second, so the start is
        // the part kept in view.
        memo()->SendScintilla(SB::SCI_SCROLLRANGE, position(endIndex), position(startIndex));
    }
    QString attributes(int o, int* startOffset, int* endOffset) const override
    {
        *startOffset = o;
        *endOffset = o;
        return {};
    }

  private:
    TSynMemo* memo() const { return static_cast<TSynMemo*>(widget()); }
    long sci(unsigned msg, unsigned long w = 0, long l = 0) const { return memo()->SendScintilla(msg, w, l); }
    int offset(long pos) const { return static_cast<int>(memo()->CharOffsetOf(pos)); }
    long position(int o) const { return memo()->PositionOfChar(o); }
};

} // namespace

QAccessibleInterface* MemoAccessibleFactory(const QString&, QObject* object)
{
    auto* memo = qobject_cast<TSynMemo*>(object);
    return memo ? new MemoAccessible(memo) : nullptr;
}

void AccessibleTextInserted(TSynMemo& memo, long pos, std::string_view utf8)
{
    // Without an active client, no offset is computed and no text is converted.
    if (!QAccessible::isActive()) return;
    QAccessibleTextInsertEvent ev(&memo, static_cast<int>(memo.CharOffsetOf(pos)),
                                  QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    QAccessible::updateAccessibility(&ev);
}

void AccessibleTextRemoved(TSynMemo& memo, long pos, long length)
{
    if (!QAccessible::isActive()) return;
    // Length is in bytes, and the removed text must still be in the buffer here.
    const auto* p = reinterpret_cast<const char*>(memo.SendScintilla(SB::SCI_GETRANGEPOINTER, pos, length));
    QAccessibleTextRemoveEvent ev(&memo, static_cast<int>(memo.CharOffsetOf(pos)),
                                  QString::fromUtf8(p, static_cast<qsizetype>(length)));
    QAccessible::updateAccessibility(&ev);
}

void AccessibleCaretMoved(TSynMemo& memo, long pos)
{
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent ev(&memo, static_cast<int>(memo.CharOffsetOf(pos)));
    QAccessible::updateAccessibility(&ev);
}

} // namespace synedit
