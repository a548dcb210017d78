#pragma once
// TSynMemo: the editor control of one document, on QsciScintilla.
//
// The document is kept in QScintilla in UTF-8 mode and holds any character:
// what is typed, pasted, dropped or inserted by a command stays as it is.
// `BufferText()` is the document's text (UTF-8, LF between lines); the
// selection's text and the *Utf8 line operations give and take UTF-8 too.
// `Lines()` also offers the 8-bit CP-1250 view of the lines (Get, Put,
// Insert, Assign, ToVector, LoadFromFile): a character CP-1250 lacks reads
// there as its best fit or "?".
//
// A line longer than kLongLine bytes is shown as rows of about kRowBytes
// (DisplayBreaks.h): the breaks between them are the control's own and never
// part of the text, its lines, their count, the selection's text, what is
// copied or what is saved. Home and End stop at a row's ends.
#include <Qsci/qsciscintilla.h>

#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace synedit
{

// Kinds of status change an editor reports (a set of bits).
enum TSynStatusChange : unsigned {
    scAll = 1u << 0,
    scCaretX = 1u << 1,
    scCaretY = 1u << 2,
    scLeftChar = 1u << 3,
    scTopLine = 1u << 4,
    scInsertMode = 1u << 5,
    scModified = 1u << 6,
    scSelection = 1u << 7,
    scReadOnly = 1u << 8,
};
using TSynStatusChanges = unsigned;

enum class TLineBreak { CRLF, LF, CR };

class TSynMemo;
class TSynCustomHighlighter;

// The editor's lines, without line-break characters: as UTF-8 (GetUtf8,
// PutUtf8, InsertUtf8) or as 8-bit CP-1250 text (the others).
//
// The line model: the document's text is its lines joined by line breaks, with
// no break after the last line. A load drops the break that ends the file, so an
// empty file gives no lines, "a" CR LF and "a" both give the one line "a", and a
// file holding only CR LF gives one empty line. The one case the joined text
// cannot tell apart, no lines against one empty line, is kept as a flag: an
// empty document counts one empty line after an edit or a line operation left it
// so, and none after Clear, an empty Assign, an empty load or the deletion of
// its last line. A line given with CR or LF in it becomes several lines.
//
// Line operations are not the user's edits: they leave the modified flag as it
// was. Clear, Assign and LoadFromFile start a fresh undo history; Put, Insert
// and Delete are undoable. Each reports through OnStatusChange (the bulk ones
// with scAll).
class TSynEditStringList
{
  public:
    explicit TSynEditStringList(TSynMemo& memo) : memo_(memo) {}

    int Count() const;
    // Raises vcl::EListError ("List index out of bounds (%d)") outside 0..Count-1.
    std::string GetUtf8(int index) const;
    void PutUtf8(int index, std::string_view line);
    // 0..Count; raises "Invalid stringlist index %d" outside.
    void InsertUtf8(int index, std::string_view line);

    // The same in CP-1250.
    std::string Get(int index) const;
    std::string operator[](int index) const { return Get(index); }
    // Raises "List index out of bounds (%d)" outside 0..Count-1.
    void Put(int index, std::string_view line);
    // 0..Count; raises "Invalid stringlist index %d" outside.
    void Insert(int index, std::string_view line);
    void Add(std::string_view line) { Insert(Count(), line); }
    // Raises "List index out of bounds (%d)" outside 0..Count-1.
    void Delete(int index);
    void Clear();
    // Every line at once; the whole text in one step (one clear and one bulk add).
    std::vector<std::string> ToVector() const;
    void Assign(const std::vector<std::string>& lines);

    // Raw load: the file's bytes taken as 8-bit text, split at CR, LF and CR LF;
    // remembers the break style (LF alone when the file held LF but no CR, CR alone
    // when it held CR but no LF, CR LF otherwise). The lines are replaced only
    // after the file was read. Raises vcl::EFOpenError("Cannot open file %s").
    void LoadFromFile(const QString& path);
    // Assign of a file's lines (converted or not, split at CR, LF and CR LF)
    // with the file's break style: the document LoadFromFile would have left,
    // in one step.
    void AssignLoaded(const std::vector<std::string>& lines, TLineBreak lineBreak);
    // The same from a loaded file's whole text as the document holds it
    // (UTF-8 of CP-1250 characters, LF between lines, none after the last);
    // `anyLine` false only for an empty file, whose document has no line.
    void AssignLoadedText(std::string documentUtf8, TLineBreak lineBreak, bool anyLine);
    // The control's own write: every line in CP-1250 (a character CP-1250
    // lacks as its best fit or "?"), followed by the remembered break (CR LF
    // for a document never loaded), the last one too.
    // Raises vcl::EFCreateError("Cannot create file %s"); a failed write leaves
    // the old file as it was.
    void SaveToFile(const QString& path) const;
    TLineBreak LineBreak() const { return lineBreak_; }

  private:
    friend class TSynMemo;
    TSynMemo& memo_;
    TLineBreak lineBreak_ = TLineBreak::CRLF;
};

// Use the operations below (and Lines()) rather than QScintilla's own text
// setters: they keep the document's line model and its display breaks.
class TSynMemo : public QsciScintilla
{
    Q_OBJECT
  public:
    // Horizontal scroll range in columns.
    static constexpr int kMaxLeftChar = 2048;
    // The most text the control takes, in its own bytes: its positions are
    // 32-bit, and its buffers need some room beyond the text.
    static constexpr long long kMaxTextBytes = 2000LL << 20;

    explicit TSynMemo(QWidget* parent = nullptr);
    ~TSynMemo() override;

    TSynEditStringList& Lines() { return lines_; }
    const TSynEditStringList& Lines() const { return lines_; }

    // A position of the control's own buffer as the number of characters
    // before it (display breaks counted), and back; both go through an index
    // of line starts, not the whole text.
    long CharOffsetOf(long pos) const;
    long PositionOfChar(long offset) const;

    // Whether the control may hold display breaks: it did since its text was
    // last set whole. Without, buffer and control positions are the same.
    bool HasDisplayBreaks() const;
    // A position of the control's buffer as a position of BufferText(), and
    // back: where a display break stands, the end of the row before it, or
    // with `afterBreak` the start of the row after it.
    long BufferPosOf(long controlPos) const;
    long ControlPosOf(long bufferPos, bool afterBreak = false) const;
    // The index of the line that holds a position of BufferText().
    int LineOfBufferPos(long bufferPos) const;

    // The document's path (data only, never shown as a tooltip).
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }

    // The document's text: UTF-8, lines ending in LF. Read in place, or, while display breaks show a long
    // line in rows, a copy without them. Valid until the next edit.
    std::string_view BufferText() const;

    // Set by the user's edits; SetModified(false) marks the current text as saved.
    bool Modified() const;
    void SetModified(bool modified);

    // Caret, counted from 1; the column in characters (a tab is one), past the
    // end of the line when the caret stands beyond it.
    int CaretX() const;
    int CaretY() const;
    // Moves the caret (dropping the selection); a column past the end of the
    // line puts the caret there, a line past the last goes to the last.
    void SetCaretX(int x);
    void SetCaretY(int y);
    void SetCaretXY(int x, int y);

    // Selection as an offset into the text with every line break counted as two
    // characters (CR LF), and its length counted the same way.
    int SelStart() const;
    void SetSelStart(int start); // also collapses the selection there
    int SelLength() const;
    // Selects `length` characters from SelStart, the caret staying at the start.
    void SetSelLength(int length);
    // The selected text in UTF-8 with CR LF breaks.
    std::string SelText() const;
    // Replaces the selection (or inserts at the caret) by UTF-8 text; CR LF,
    // CR or LF in it become line breaks.
    void SetSelText(std::string_view text);

    // A command's edit of the document text itself: the bytes [from, to) of
    // BufferText() become `utf8` (document text: UTF-8 with LF breaks) in one
    // undoable step, then the caret stands at `caret` (a position in the new
    // text) with nothing selected. Lines it makes long are shown in rows.
    void ReplaceBufferRange(long from, long to, std::string_view utf8, long caret);
    // The same for many places: each range [from, to) of BufferText(), in
    // order and apart, becomes `utf8`, all of it one undoable step; `caret` is
    // a position in the new text. The places are edited one by one where the
    // control's rows stay as they are, else the stretch from the first to the
    // last goes in anew.
    void ReplaceBufferRanges(const std::vector<std::pair<long, long>>& ranges, std::string_view utf8,
                             long caret);

    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();

    // One highlighter component may serve any number of editors; nullptr: none.
    void SetHighlighter(TSynCustomHighlighter* highlighter);
    TSynCustomHighlighter* Highlighter() const { return highlighter_; }

    // The menu the right mouse button shows; none: no menu.
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

    // Raised synchronously from within the edit or line operation that causes it.
    std::function<void(TSynMemo* sender, TSynStatusChanges changes)> OnStatusChange;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;

  private:
    friend class TSynEditStringList;
    struct Impl;
    Impl* d;
    TSynEditStringList lines_{*this};
    QString hint_;
    TSynCustomHighlighter* highlighter_ = nullptr;
    QPointer<QMenu> popupMenu_;
};

// A highlighter component: a description of a lexer with its colours; each
// editor that uses it gets its own QScintilla lexer made from it.
class TSynCustomHighlighter : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;
    // A new lexer for one editor (owned by that editor), or nullptr for plain text.
    virtual QsciLexer* CreateLexer(QObject* parent) const = 0;
};

} // namespace synedit
