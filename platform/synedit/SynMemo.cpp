// Minimal editor control: the full one replaces this file.
#include "platform/synedit/SynMemo.h"

#include "platform/vcl/Errors.h"
#include "platform/win/CodePage.h"

#include <QFile>
#include <QSaveFile>

namespace synedit {
namespace {
QString toQ(std::string_view s)
{
    std::u16string w = win::AnsiToWide(s);
    return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}
std::string fromQ(const QString& s)
{
    return win::WideToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else
            cur.push_back(c);
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}
}  // namespace

struct TSynMemo::Impl {
    int lastLine = -1, lastCol = -1;
};

TSynMemo::TSynMemo(QWidget* parent) : QsciScintilla(parent), d(new Impl)
{
    setUtf8(true);
    setEolMode(EolWindows);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int, int) {
        if (OnStatusChange) OnStatusChange(this, scCaretX | scCaretY);
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool) {
        if (OnStatusChange) OnStatusChange(this, scModified);
    });
}
TSynMemo::~TSynMemo() { delete d; }

int TSynEditStringList::Count() const { return static_cast<int>(ToVector().size()); }
std::string TSynEditStringList::Get(int index) const
{
    auto v = ToVector();
    if (index < 0 || index >= static_cast<int>(v.size())) throw vcl::EListError::outOfBounds(index);
    return v[index];
}
void TSynEditStringList::Put(int index, std::string_view line)
{
    auto v = ToVector();
    v.at(index) = std::string(line);
    Assign(v);
}
void TSynEditStringList::Insert(int index, std::string_view line)
{
    auto v = ToVector();
    v.insert(v.begin() + index, std::string(line));
    Assign(v);
}
void TSynEditStringList::Delete(int index)
{
    auto v = ToVector();
    v.erase(v.begin() + index);
    Assign(v);
}
void TSynEditStringList::Clear() { Assign({}); }
std::vector<std::string> TSynEditStringList::ToVector() const { return split(fromQ(memo_.text())); }
void TSynEditStringList::Assign(const std::vector<std::string>& lines)
{
    std::string all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) all += "\r\n";
        all += lines[i];
    }
    memo_.setText(toQ(all));
    if (memo_.OnStatusChange) memo_.OnStatusChange(&memo_, scAll);
}
void TSynEditStringList::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw vcl::EFOpenError(path);
    QByteArray b = f.readAll();
    bool cr = b.contains('\r'), lf = b.contains('\n');
    lineBreak_ = (lf && !cr) ? TLineBreak::LF : (cr && !lf) ? TLineBreak::CR : TLineBreak::CRLF;
    Assign(split(b.toStdString()));
}
void TSynEditStringList::SaveToFile(const QString& path) const
{
    const char* br = lineBreak_ == TLineBreak::LF ? "\n" : lineBreak_ == TLineBreak::CR ? "\r" : "\r\n";
    QByteArray out;
    for (auto& l : ToVector()) out += QByteArray::fromStdString(l) + br;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) throw vcl::EFCreateError(path);
}

bool TSynMemo::Modified() const { return isModified(); }
void TSynMemo::SetModified(bool m) { setModified(m); }
int TSynMemo::CaretX() const
{
    int l, c;
    getCursorPosition(&l, &c);
    return c + 1;
}
int TSynMemo::CaretY() const
{
    int l, c;
    getCursorPosition(&l, &c);
    return l + 1;
}
static int offsetOf(const std::vector<std::string>& v, int line, int col)
{
    int o = 0;
    for (int i = 0; i < line && i < static_cast<int>(v.size()); ++i) o += static_cast<int>(v[i].size()) + 2;
    return o + col;
}
static void posOf(const std::vector<std::string>& v, int off, int& line, int& col)
{
    line = 0;
    while (line < static_cast<int>(v.size()) && off > static_cast<int>(v[line].size())) {
        off -= static_cast<int>(v[line].size()) + 2;
        ++line;
    }
    col = std::max(0, off);
}
int TSynMemo::SelStart() const
{
    int l1, c1, l2, c2;
    getSelection(&l1, &c1, &l2, &c2);
    if (l1 < 0) getCursorPosition(&l1, &c1);
    return offsetOf(lines_.ToVector(), l1, c1);
}
void TSynMemo::SetSelStart(int start)
{
    int l, c;
    posOf(lines_.ToVector(), start, l, c);
    setCursorPosition(l, c);
}
int TSynMemo::SelLength() const { return static_cast<int>(SelText().size()); }
void TSynMemo::SetSelLength(int length)
{
    auto v = lines_.ToVector();
    int s = SelStart(), l1, c1, l2, c2;
    posOf(v, s, l1, c1);
    posOf(v, s + length, l2, c2);
    setSelection(l1, c1, l2, c2);
}
std::string TSynMemo::SelText() const
{
    std::string s = fromQ(selectedText());
    return s;
}
void TSynMemo::SetSelText(std::string_view text) { replaceSelectedText(toQ(text)); }
void TSynMemo::Undo() { undo(); }
void TSynMemo::Redo() { redo(); }
void TSynMemo::CutToClipboard() { cut(); }
void TSynMemo::CopyToClipboard() { copy(); }
void TSynMemo::PasteFromClipboard() { paste(); }
void TSynMemo::ClearSelection() { removeSelectedText(); }
void TSynMemo::SetHighlighter(TSynCustomHighlighter* h)
{
    highlighter_ = h;
    setLexer(h ? h->CreateLexer(this) : nullptr);
}

}  // namespace synedit
