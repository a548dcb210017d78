#pragma once
// Lets the colouring of a big document catch up after an edit without
// colouring everything after it anew.
//
// Any edit sets the control's styled end back to its place, so everything
// after an edit near the top of a big page counts as uncoloured, and a jump to
// the end (or an undo there) pays for colouring it all. Yet the styles after
// the edited lines still belong to that unchanged text once the lexer,
// colouring on from the edit, ends a line in the state it ended it in before:
// the lexer starts every line from the state of the line before (its line
// state, its fold level and the style of its last byte) and the text after.
//
// So, after edits in a big document, this keeps how far the old styles reach
// (shifted by each edit) and where the edits are, and when idle colours on
// from the styled end in small slices, comparing each line end with what it
// held before. Once two lines in a row past every edit before them end as they
// did, the styles up to the next edit (or up to where the old ones end) are
// declared valid. Only the lexer of pages is followed; a match counts only in
// states from which it restarts without looking back, and the lexer is
// restarted only after such states too (restarted inside a script or a PHP
// string it may colour the rest otherwise than colouring through).
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <vector>

class QsciScintillaBase;

namespace synedit
{

class StyleCatch : public QObject
{
    Q_OBJECT
  public:
    // Follows `editor` (and is owned by it) from now on.
    explicit StyleCatch(QsciScintillaBase& editor);

    // Documents shorter than this are coloured as the control does it alone.
    static constexpr long kMinLength = 1L << 20;
    // More edited stretches than this waiting to be caught up: give up.
    static constexpr std::size_t kMaxPlaces = 64;

    void SetMinLength(long length) { minLength_ = length; }
    // The text, its lexer or its styles were replaced: nothing old holds.
    void Forget();
    // Whether old styles wait to be taken over.
    bool Pending() const { return validEnd_ > 0; }
    // Colours one slice; whether anything is left to do.
    bool Step();
    // Catches up completely now.
    void Finish();

  private:
    struct LineEnd {
        int style = -1, state = 0, level = 0;
        bool operator==(const LineEnd&) const = default;
    };
    void onEdit(long pos, bool insert, long len);
    void extendTo(long styled);
    bool followed() const;
    bool plainRestart(int style) const;
    LineEnd lineEnd(long line) const;
    long sci(unsigned msg, unsigned long w = 0, long l = 0) const;

    QsciScintillaBase& editor_;
    QTimer timer_;
    long minLength_ = kMinLength;
    // Where the old styles end (0: nothing followed), and the text's length
    // as the edits seen so far leave it (an edit unseen shows as a mismatch).
    long validEnd_ = 0;
    long length_ = -1;
    // Stretches, ascending and apart, whose line ends may differ from the old
    // text's: each edit before validEnd_, and what was coloured anew after it
    // without coming back to the old colouring.
    struct Dirty {
        long from, to;
    };
    std::vector<Dirty> dirty_;
    long slice_ = 0;
};

} // namespace synedit
