#include "platform/synedit/StyleCatch.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintillabase.h>

#include <QElapsedTimer>

#include <algorithm>

namespace synedit
{
namespace
{

using SB = QsciScintillaBase;

// Bytes coloured in the first slice after an edit (most edits are caught up
// within a line or two), and at most in one slice as the catching up goes on.
constexpr long kFirstSlice = 4 * 1024;
constexpr long kMaxSlice = 64 * 1024;
// How long one turn of the event loop may spend colouring: a key arriving
// meanwhile waits no longer.
constexpr int kTurnMs = 4;
// A slice grown this long without ending in a state to restart from is given
// up (a script or a string running on).
constexpr long kMaxRun = 2L << 20;

} // namespace

StyleCatch::StyleCatch(QsciScintillaBase& editor) : QObject(&editor), editor_(editor)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        QElapsedTimer turn;
        turn.start();
        while (Step())
            if (turn.elapsed() >= kTurnMs) {
                timer_.start(0);
                return;
            }
    });
    // The control reports every insertion and deletion (made, undone or
    // redone) before it makes it, while its styled end is still the old one.
    connect(&editor, &SB::SCN_MODIFIED, this,
            [this](int pos, int type, const char*, int len, int, int, int, int, int, int) {
                if (len <= 0) return;
                if (type & SB::SC_MOD_BEFOREINSERT)
                    onEdit(pos, true, len);
                else if (type & SB::SC_MOD_BEFOREDELETE)
                    onEdit(pos, false, len);
            });
}

long StyleCatch::sci(unsigned msg, unsigned long w, long l) const { return editor_.SendScintilla(msg, w, l); }

void StyleCatch::Forget()
{
    validEnd_ = 0;
    dirty_.clear();
    timer_.stop();
}

bool StyleCatch::followed() const
{
    // The lexer of pages (and of PHP) starts a line from the line before's
    // state, fold level and last style, looking further back only from inside
    // a tag, a PHP string or a script. The same lexer in its XML mode is left
    // alone: after some edits its line states did not come out as when
    // colouring through.
    return sci(SB::SCI_GETLEXER) == SB::SCLEX_HTML;
}

bool StyleCatch::plainRestart(int style) const
{
    // The states from which that lexer restarts without reading back: text,
    // comments and CDATA sections of the page, PHP code and its comments.
    using L = QsciLexerHTML;
    switch (style) {
    case L::Default:
    case L::HTMLComment:
    case L::CDATA:
    case L::PHPDefault:
    case L::PHPComment:
        return true;
    default:
        return false;
    }
}

StyleCatch::LineEnd StyleCatch::lineEnd(long line) const
{
    LineEnd e;
    const long next = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    e.style = static_cast<int>(sci(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(next - 1)));
    e.state = static_cast<int>(sci(SB::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
    e.level = static_cast<int>(sci(SB::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)));
    return e;
}

void StyleCatch::extendTo(long styled)
{
    // Lines coloured anew after an edit, without their colouring having come
    // back to the old one, end as the old text's did nowhere.
    for (Dirty& d : dirty_)
        if (d.from < styled) d.to = std::max(d.to, styled);
}

void StyleCatch::onEdit(long pos, bool insert, long len)
{
    const long length = sci(SB::SCI_GETLENGTH);
    const long after = insert ? length + len : length - len;
    // A change made unseen (nothing should make one that changes the length)
    // leaves the positions kept here meaningless.
    if (Pending() && length != length_) Forget();
    length_ = after;
    if (after < minLength_ || !followed()) {
        Forget();
        return;
    }
    const long styled = sci(SB::SCI_GETENDSTYLED);
    if (!Pending()) {
        validEnd_ = styled;
        dirty_.clear();
    }
    if (pos >= validEnd_) {
        // Past the old styles: nothing of them changes.
        if (dirty_.empty()) Forget();
        return;
    }
    extendTo(styled);
    Dirty made{pos, pos};
    if (insert) {
        for (Dirty& d : dirty_) {
            if (d.from >= pos) d.from += len;
            if (d.to >= pos) d.to += len;
        }
        validEnd_ += len;
        made.to = pos + len;
    } else {
        const long end = pos + len;
        auto shift = [&](long p) { return p >= end ? p - len : std::min(p, pos); };
        for (Dirty& d : dirty_) {
            d.from = shift(d.from);
            d.to = shift(d.to);
        }
        validEnd_ = end >= validEnd_ ? pos : validEnd_ - len;
    }
    dirty_.push_back(made);
    // Ascending and apart.
    std::sort(dirty_.begin(), dirty_.end(), [](const Dirty& x, const Dirty& y) { return x.from < y.from; });
    std::vector<Dirty> merged;
    for (const Dirty& d : dirty_) {
        if (d.from >= validEnd_) break;
        if (!merged.empty() && d.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, d.to);
        else
            merged.push_back(d);
    }
    dirty_ = std::move(merged);
    if (validEnd_ <= 0 || dirty_.empty() || dirty_.size() > kMaxPlaces) {
        Forget();
        return;
    }
    slice_ = kFirstSlice;
    if (!timer_.isActive()) timer_.start(1);
}

bool StyleCatch::Step()
{
    if (!Pending()) return false;
    if (sci(SB::SCI_GETLENGTH) != length_ || !followed()) {
        Forget();
        return false;
    }
    const long styled = sci(SB::SCI_GETENDSTYLED);
    const long lines = sci(SB::SCI_GETLINECOUNT);
    const long first = sci(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(styled));
    // The old styles end here, or no line after this one has an end to
    // compare: the control colours on as it does alone.
    if (styled >= validEnd_ || first >= lines - 1) {
        Forget();
        return false;
    }
    extendTo(styled);
    // The lines that ended otherwise before than the old text's did.
    struct Span {
        long from, to;
    };
    std::vector<Span> spans;
    spans.reserve(dirty_.size());
    for (const Dirty& d : dirty_)
        spans.push_back({sci(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(d.from)),
                         sci(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(d.to))});

    // From the styled end's line back to one after a state to restart from:
    // the lexer restarted inside a script, a tag or a PHP string may colour on
    // otherwise than it colours through.
    long from = first;
    const long at = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    for (long p = at; p > 0 && !plainRestart(static_cast<int>(
                                   sci(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(p - 1))));) {
        if (at - p > kMaxRun) {
            Forget();
            return false;
        }
        p = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(--from));
    }
    const long start = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(from));
    std::vector<LineEnd> old; // what each line ended with before
    long last = first, stop = at;
    // The slice ends after a line that ends in such a state too, so the next
    // one restarts where the lexer reads nothing further back.
    for (long upTo = std::min(at + slice_, validEnd_);;) {
        const long to = std::clamp(sci(SB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(upTo)) + 1,
                                   last + 1, lines - 1);
        for (long l = last; l < to; ++l)
            old.push_back(lineEnd(l));
        last = to;
        stop = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last));
        sci(SB::SCI_COLOURISE, static_cast<unsigned long>(start), stop);
        if (plainRestart(static_cast<int>(sci(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1)))) ||
            last >= lines - 1)
            break;
        if (stop - start > kMaxRun || stop >= validEnd_) {
            // Past any state to restart from: the control colours on from
            // where this slice began, as it would have alone.
            sci(SB::SCI_STARTSTYLING, static_cast<unsigned long>(start), 0);
            Forget();
            return false;
        }
        upTo = std::min(stop + slice_, validEnd_);
    }
    slice_ = std::min(slice_ * 2, kMaxSlice);

    std::size_t k = 0, resolved = 0;
    int run = 0;
    for (long l = first; l < last; ++l) {
        const long end = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l + 1)) - 1;
        if (end >= validEnd_) {
            Forget();
            return false;
        }
        while (k < spans.size() && spans[k].to < l)
            ++k;
        if (k < spans.size() && spans[k].from <= l) {
            run = 0; // what it ended with before proves nothing
            continue;
        }
        const LineEnd now = lineEnd(l);
        run = now == old[static_cast<std::size_t>(l - first)] && plainRestart(now.style) ? run + 1 : 0;
        if (run < 2) continue;
        // Caught up: what follows up to the next edited line holds.
        resolved = k;
        if (k == spans.size()) {
            sci(SB::SCI_STARTSTYLING, static_cast<unsigned long>(validEnd_), 0);
            Forget();
            return false;
        }
        const long next = sci(SB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(spans[k].from));
        if (next > sci(SB::SCI_GETENDSTYLED) &&
            plainRestart(static_cast<int>(sci(SB::SCI_GETSTYLEAT, static_cast<unsigned long>(next - 1))))) {
            sci(SB::SCI_STARTSTYLING, static_cast<unsigned long>(next), 0);
            slice_ = kFirstSlice;
            break;
        }
    }
    dirty_.erase(dirty_.begin(), dirty_.begin() + static_cast<long>(resolved));
    extendTo(sci(SB::SCI_GETENDSTYLED));
    return true;
}

void StyleCatch::Finish()
{
    timer_.stop();
    while (Step()) {
    }
}

} // namespace synedit
