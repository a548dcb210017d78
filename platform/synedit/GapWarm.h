#pragma once
// Keeps an editor control's buffers ready for an edit where its caret rests.
//
// QScintilla holds the text and its styles in buffers with a gap, and the line
// starts with one pending shift. The first edit far from the last one moves
// both gaps and applies the shift over every line in between: tens of
// milliseconds in a document of a hundred megabytes, paid by the key press
// after a jump. Once the caret has rested far from where the buffers stand, a
// blank put in at the caret and taken out again does that moving while the
// user is idle. It leaves no trace: nothing is recorded for undo, the save
// point, the selection, the view and the colouring are as before, and no
// change is notified.
//
// With one gap, the buffers cannot stand both at the caret and where the next
// undo edits. When that place lies far from the caret (an edit at the end, then
// a jump to the top), they rest midway between the two instead: the first key
// at the caret and the undo each pay for half the distance. The place of the
// next undo comes from a mirror of the undo history, one position per
// recorded insertion or deletion; a mirror gone wrong costs only speed.
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <vector>

class QsciScintillaBase;

namespace synedit
{

class GapWarm : public QObject
{
    Q_OBJECT
  public:
    // Follows `editor` (and is owned by it) from now on.
    explicit GapWarm(QsciScintillaBase& editor);

    // Bytes between the next edit's place and the buffers' before a move pays.
    static constexpr long kFar = 256 * 1024;
    // How long the caret stays put before the buffers follow it.
    static constexpr int kRestMs = 60;

    // Whether the buffers stand far from where they should rest: the start of
    // the selection, or midway to the next undo's place when that lies far.
    bool Cold() const;
    // Where the next undo would edit first, or -1 when nothing is known.
    long UndoPlace() const;
    // Moves the buffers there now unless the editor is in a state where even
    // an invisible edit is out of place; whether it moved them.
    bool WarmNow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void check();
    bool safeNow() const;
    long target() const;
    long midway(long from, long to) const;
    long sci(unsigned msg, unsigned long w = 0, long l = 0) const;

    QsciScintillaBase& editor_;
    QTimer rest_;
    // Where the last edit left the style buffer's gap and the line shift.
    long lastEdit_ = 0;
    // Where each recorded insertion or deletion was made, oldest first (an
    // undo takes them back one by one, last first), and how many of them are
    // in the document now (the rest are there to be redone).
    std::vector<long> actions_;
    std::size_t done_ = 0;
};

} // namespace synedit
