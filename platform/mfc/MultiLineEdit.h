#pragma once
// The multi-line edit control. It holds exactly the characters it is given
// (U+2028, U+2029 and the noncharacters among them): CR LF, a CR alone and an
// LF alone end its lines, and nothing else does. Enter inserts CR LF, Tab
// moves the focus as in a dialog, Esc goes to the dialog.
//
// Text controls lay out a whole line at a time, so a line of megabytes would
// take seconds for each key press. A line longer than kSegmentBytes is
// therefore shown as segments of about that length, each on a row of its
// own; the breaks between them are for display only and are never part of
// the text, its lines or their count, nor of what is copied, whatever edits,
// undos and redos come. A break is an LF alone, so a text given with an LF
// alone of its own is shown without segments.
#include <Qsci/qsciscintillabase.h>

#include <QString>
#include <vector>

namespace mfc
{

class MultiLineEdit : public QsciScintillaBase
{
    Q_OBJECT

  public:
    static constexpr long kSegmentBytes = 1000;
    // The most text the control takes, in UTF-8 bytes: its positions are
    // 32-bit, and its buffers need some room beyond the text.
    static constexpr long long kMaxTextBytes = 2000LL << 20;

    explicit MultiLineEdit(QWidget* parent = nullptr);

    // WM_SETTEXT: replaces the whole text, forgets the undo history and the
    // modified state, and puts the caret at the start.
    void setText(const QString& text);
    QString text() const;

    // EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH and EM_GETLINE on the
    // text's lines (never on display segments); indices count the UTF-16
    // units of the text, line ends included.
    int lineCount() const;
    int lineIndex(int line) const; // -1 past the last line
    int lineFromIndex(int index) const;
    int lineLength(int line) const;
    QString line(int line) const;

    // EM_GETMODIFY / EM_SETMODIFY: typed or changed since the last setText
    // or setModified(false).
    bool isModified() const;
    void setModified(bool modified);

    // How many display breaks the text is shown with (for tests).
    int displayBreakCount() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

  private:
    long send(unsigned int msg, unsigned long w = 0, long l = 0) const;
    void applyFont();
    bool isDisplayBreak(long position) const;
    // The bytes from start to end without the display breaks among them.
    QByteArray bytes(long start, long end) const;

    // A line of the text, when display breaks split some: where its bytes
    // lie in the document and where its units lie in the text.
    struct Line {
        long start;
        long end; // where its line end (or the document's end) begins
        int index;
        int length;
    };
    const std::vector<Line>& segmentedLines() const;

    mutable std::vector<Line> lines_;
    mutable bool linesValid_ = false;
    bool hasBreaks_ = false;
};

} // namespace mfc
