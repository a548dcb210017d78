#include "platform/synedit/GapWarm.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <cstdlib>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

// A line this long is laid out (and wrapped) anew after any edit in it: such
// a line is left alone.
constexpr long kLongLine = 64 * 1024;

} // namespace

GapWarm::GapWarm(QsciScintillaBase& editor) : QObject(&editor), editor_(editor)
{
    rest_.setSingleShot(true);
    rest_.setInterval(kRestMs);
    connect(&rest_, &QTimer::timeout, this, [this] {
        if (Cold()) WarmNow();
    });
    // Every edit leaves the style gap and the line shift at its place. The
    // control reports each recorded insertion and deletion once as it is
    // made, once as it is undone (last first) and once as it is redone.
    connect(&editor, &SB::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int len, int, int, int, int, int, int) {
                if (type & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_INSERTTEXT))
                    lastEdit_ = static_cast<long>(pos) + len;
                else if (type & (SB::SC_MOD_BEFOREDELETE | SB::SC_MOD_DELETETEXT))
                    lastEdit_ = pos;
                else
                    return;
                // Only one of the two reports of a change (the control asks for
                // those before it).
                if (!(type & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE))) return;
                if (type & SB::SC_PERFORMED_UNDO) {
                    if (done_ > 0) --done_;
                } else if (type & SB::SC_PERFORMED_REDO) {
                    if (done_ < actions_.size()) ++done_;
                } else if (sci(SB::SCI_GETUNDOCOLLECTION)) {
                    // What could be redone is gone. (After the history is
                    // emptied, as by a load, the entries before stay unused:
                    // the control has nothing to undo when they come next.)
                    actions_.resize(done_);
                    actions_.push_back(pos);
                    ++done_;
                }
            });
    // The caret or the selection moved, or a whole-text read (a save) moved
    // the text gap to the end.
    connect(&editor, &SB::SCN_UPDATEUI, this, [this](int) { check(); });
    connect(&editor, &SB::SCN_SAVEPOINTREACHED, this, [this] { check(); });
    editor.installEventFilter(this);
}

long GapWarm::sci(unsigned msg, unsigned long w, long l) const { return editor_.SendScintilla(msg, w, l); }

long GapWarm::UndoPlace() const
{
    if (done_ == 0 || !sci(SB::SCI_CANUNDO)) return -1;
    return actions_[done_ - 1];
}

long GapWarm::midway(long from, long to) const
{
    // A line's start, never inside a character; a line too long for a cheap
    // edit is passed over for the next.
    const long line = sci(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from + (to - from) / 2));
    const long lines = sci(SB::SCI_GETLINECOUNT);
    for (long l = line; l < lines && l <= line + 1; ++l)
        if (sci(SB::SCI_LINELENGTH, static_cast<unsigned long>(l)) <= kLongLine)
            return sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    return -1;
}

long GapWarm::target() const
{
    const long at = sci(SB::SCI_GETSELECTIONSTART);
    const long undo = UndoPlace();
    if (undo >= 0 && std::labs(undo - at) > 2 * kFar) {
        const long mid = midway(at, undo);
        if (mid >= 0) return mid;
    }
    return at;
}

bool GapWarm::Cold() const
{
    if (sci(SB::SCI_GETLENGTH) <= kFar) return false;
    const long at = target();
    return std::labs(at - sci(SB::SCI_GETGAPPOSITION)) > kFar || std::labs(at - lastEdit_) > kFar;
}

void GapWarm::check()
{
    if (Cold()) rest_.start(); // from now: the caret has to stay put
}

bool GapWarm::eventFilter(QObject* watched, QEvent* event)
{
    // A tab brought to the front or the editor given the keyboard: the reads
    // of the whole text (detection, search) may have moved the text gap.
    if (watched == &editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::Show)) check();
    return false;
}

bool GapWarm::safeNow() const
{
    // Only while nothing else is going on: no dialog or menu of its own, no
    // drag, a single plain selection, an editable document.
    if (!editor_.isVisible()) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    if (QApplication::mouseButtons() != Qt::NoButton) return false;
    if (sci(SB::SCI_GETREADONLY)) return false;
    if (sci(SB::SCI_GETSELECTIONS) != 1 || sci(SB::SCI_SELECTIONISRECTANGLE)) return false;
    if (sci(SB::SCI_AUTOCACTIVE) || sci(SB::SCI_CALLTIPACTIVE)) return false;
    return true;
}

bool GapWarm::WarmNow()
{
    if (!safeNow()) return false;
    // Only at a caret: putting text in drops a selection (and its claim on
    // the X primary selection), which no message restores unseen.
    const long caret = sci(SB::SCI_GETCURRENTPOS);
    const long vs = sci(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0);
    if (sci(SB::SCI_GETANCHOR) != caret || sci(SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0) != vs)
        return false;
    long at = target();
    if (at == caret) {
        // A caret in the virtual space past its line's end would take a blank
        // put in at its place as part of that space: the blank goes in at the
        // line's start then.
        const long line = sci(SB::SCI_LINEFROMPOSITION, caret);
        if (vs > 0) at = sci(SB::SCI_POSITIONFROMLINE, line);
        if (vs > 0 && at == caret) return false; // an empty line
        if (sci(SB::SCI_LINELENGTH, line) > kLongLine) return false;
    }

    const long length = sci(SB::SCI_GETLENGTH);
    const long styled = sci(SB::SCI_GETENDSTYLED);
    const long mask = sci(SB::SCI_GETMODEVENTMASK);
    const bool undo = sci(SB::SCI_GETUNDOCOLLECTION) != 0;
    // Unseen by the listeners of changes and of the selection (the net change
    // is none), and unrecorded: the undo history and the save point stay as
    // they are.
    const bool blocked = editor_.blockSignals(true);
    sci(SB::SCI_SETMODEVENTMASK, 0);
    if (undo) sci(SB::SCI_SETUNDOCOLLECTION, 0);
    editor_.SendScintilla(SB::SCI_INSERTTEXT, static_cast<unsigned long>(at), " ");
    const bool inserted = sci(SB::SCI_GETLENGTH) == length + 1;
    if (inserted) sci(SB::SCI_DELETERANGE, static_cast<unsigned long>(at), 1);
    if (undo) sci(SB::SCI_SETUNDOCOLLECTION, 1);
    sci(SB::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
    if (vs > 0) {
        sci(SB::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, vs);
        sci(SB::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, vs);
    }
    editor_.blockSignals(blocked);
    // The styles are those of the same text: what was coloured stays so, and
    // the colouring does not start over from here.
    if (sci(SB::SCI_GETENDSTYLED) < styled)
        sci(SB::SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0xff);
    if (!inserted) return false;
    lastEdit_ = at;
    return true;
}

} // namespace synedit
