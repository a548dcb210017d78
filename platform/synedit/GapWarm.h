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
#include <QObject>
#include <QTimer>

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

    // Whether an edit at the start of the selection would move the buffers far.
    bool Cold() const;
    // Moves the buffers there now unless the editor is in a state where even
    // an invisible edit is out of place; whether it moved them.
    bool WarmNow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void check();
    bool safeNow() const;
    long sci(unsigned msg, unsigned long w = 0, long l = 0) const;

    QsciScintillaBase& editor_;
    QTimer rest_;
    // Where the last edit left the style buffer's gap and the line shift.
    long lastEdit_ = 0;
};

} // namespace synedit
