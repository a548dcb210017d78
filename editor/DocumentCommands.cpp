// The main window's document commands: decoding a loaded file, reopening it
// under another encoding, writing, saving and closing. The conversions are
// the codec's (DocumentCodec, Charset); this is the window glue around them.
#include "CharsetWatch.h"
#include "DocumentCodec.h"
#include "Unit1.h"

#include "platform/vcl/Dialogs.h"

#include <QAction>
#include <QFileInfo>

namespace {

synedit::TSynMemo* memoOf(vcl::TTabSheet* tab)
{
    if (!tab) return nullptr;
    const auto memos = tab->findChildren<synedit::TSynMemo*>();
    return memos.isEmpty() ? nullptr : memos.last();
}

// The row a write uses: the tab's encoding when asked and its name selects one,
// else the working encoding; none leaves the editor control's own write.
std::optional<TCharsetKind> writeRow(const QString& tabName, int workingEncoding, bool tabEncoding)
{
    if (tabEncoding)
        if (auto kind = charset::KindFromName(tabName)) return kind;
    return codec::KindFromWorkingEncoding(workingEncoding);
}

// Writes a document in an encoding; characters the encoding lacks are not
// lost unknowingly.
void writeInEncoding(synedit::TSynMemo* memo, const QString& path, TCharsetKind kind)
{
    const codec::EncodeStats stats = codec::WriteDocumentFile(path, memo->Lines().ToVector(), kind);
    if (stats.replaced)
        vcl::MessageDlg(codec::IsoWriteWarning(stats.replaced, stats.firstReplacedLine), vcl::mtWarning,
                        {vcl::mbOK});
}

// Writes a document to `path` by a row, or by the control's own write.
void writeDocument(synedit::TSynMemo* memo, const QString& path, std::optional<TCharsetKind> row)
{
    if (row)
        writeInEncoding(memo, path, *row);
    else
        memo->Lines().SaveToFile(path);
}

}  // namespace

// ---- Decoding and reopening ----------------------------------------------------

void TForm1::DecodeLoadedText(std::vector<std::string> raw, synedit::TLineBreak lineBreak)
{
    // The detection of btnWykryjClick, on the lines as they stand in the file.
    DetectCharset(charset::FindCharsetLine(raw));
    // Read as CP-1250, an undeclared UTF-8 file would be damaged by its next save.
    if (ActiveTab()->Hint() == charset::Name(ckUnknown) && codec::IsUndeclaredUtf8(raw)) {
        ActiveTab()->SetHint(charset::Name(ckUtf8));
        Bar->SetPanelText(2, charset::Name(ckUtf8));
    }
    if (auto index = codec::DecodeIndexFromName(Bar->PanelText(2))) ComboBox1->setCurrentIndex(*index);
    DecodeIntoActive(std::move(raw), lineBreak);
}

void TForm1::DecodeIntoActive(std::vector<std::string> raw, synedit::TLineBreak lineBreak)
{
    const codec::DecodedText text = codec::DecodeLines(std::move(raw), ComboBox1->currentIndex());
    ActiveMemo()->Lines().AssignLoaded(text.lines, lineBreak);
    // The one whole search of the buffer, here with the load, not on a tab switch.
    FirstCharsetOffset(ActiveMemo());
    // Characters CP-1250 lacks are not lost unknowingly.
    if (text.replaced)
        vcl::MessageDlg(codec::ReplacedCharactersWarning(text.replaced, text.firstReplacedLine), vcl::mtWarning,
                        {vcl::mbOK});
}

void TForm1::SUBmnuUTF8Click(QObject*) { Reopen(ckUtf8); }
void TForm1::SubmnuISOClick(QObject*) { Reopen(ckIso88592); }
void TForm1::SubmnuWinClick(QObject*) { Reopen(ckCp1250); }

void TForm1::Reopen(int kind)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    const QString name = charset::Name(static_cast<TCharsetKind>(kind));
    // Unsaved changes are only given up when the user says so.
    if (memo->Modified() &&
        vcl::MessageDlg(QStringLiteral("Dokument \"%1\" został zmodyfikowany. Czy porzucić zmiany i otworzyć go "
                                       "ponownie jako %2?")
                            .arg(ActiveTab()->Caption(), name),
                        vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    FReopenChoice = kind;
    QAction* items[] = {SUBmnuUTF8, SubmnuISO, SubmnuWin};
    for (int k = 0; k < 3; ++k)
        if (items[k]) items[k]->setChecked(k == kind);
    ActiveTab()->SetHint(name);
    Bar->SetPanelText(2, name);
    ReopenAs();
}

void TForm1::ReopenAs()
{
    synedit::TSynMemo* memo = ActiveMemo();
    // The document's own file, whatever another document left in panel 3.
    const QString path = memo->Hint();
    Bar->SetPanelText(3, path);
    // The raw load; the document keeps its text when the file cannot be read.
    synedit::TLineBreak lineBreak = synedit::TLineBreak::CRLF;
    std::vector<std::string> raw = synedit::TSynEditStringList::ReadFile(path, lineBreak);
    if (auto index = codec::ReopenIndexFromName(Bar->PanelText(2))) ComboBox1->setCurrentIndex(*index);
    DecodeIntoActive(std::move(raw), lineBreak);
}

void TForm1::FollowActiveEncoding()
{
    if (vcl::TTabSheet* tab = ActiveTab())
        if (auto index = codec::DecodeIndexFromName(tab->Hint())) ComboBox1->setCurrentIndex(*index);
}

// ---- Writing -----------------------------------------------------------------

void TForm1::WriteInWorkingEncoding()
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (auto row = codec::KindFromWorkingEncoding(ComboBox1->currentIndex()))
        writeInEncoding(memo, memo->Hint(), *row);
}

void TForm1::WriteInTabEncoding()
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (auto row = charset::KindFromName(ActiveTab()->Hint())) writeInEncoding(memo, memo->Hint(), *row);
}

// The control's own write and the encoding writes after it would each replace
// the file; only the last one's content stays, so that one is written alone,
// in one step, and a failure leaves the old file whole.
void TForm1::WriteActiveDocument(const QString& path, bool tabEncoding)
{
    writeDocument(ActiveMemo(), path, writeRow(ActiveTab()->Hint(), ComboBox1->currentIndex(), tabEncoding));
}

void TForm1::SaveMemoAs(synedit::TSynMemo* memo, const QString& path)
{
    writeDocument(memo, path, writeRow(QString(), ComboBox1->currentIndex(), false));
    memo->SetHint(path);
    memo->SetModified(false);
    ActiveTab()->SetCaption(ExtractFileName(path));
    Bar->SetPanelText(3, path);
}

std::optional<QString> TForm1::AskSavePath()
{
    // An existing file is replaced only after the dialog's own question.
    SaveD.OverwritePrompt = true;
    if (!SaveD.Execute()) return std::nullopt;
    return SaveD.FileName;
}

bool TForm1::SaveActive()
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return true;
    if (QFileInfo(memo->Hint()).isFile()) {
        WriteActiveDocument(memo->Hint(), false);
        memo->SetModified(false);
        return true;
    }
    const auto path = AskSavePath();
    if (!path) return false;
    SaveMemoAs(memo, *path);
    return true;
}

bool TForm1::SaveTabForClose(int index)
{
    vcl::TTabSheet* tab = PC->Pages(index);
    synedit::TSynMemo* memo = memoOf(tab);
    if (!memo || !memo->Modified()) return true;
    QString path = memo->Hint();
    if (!QFileInfo(path).isFile()) {
        const auto chosen = AskSavePath();
        if (!chosen) return false;
        path = *chosen;
    }
    writeDocument(memo, path, writeRow(tab->Hint(), ComboBox1->currentIndex(), true));
    memo->SetHint(path);
    memo->SetModified(false);
    tab->SetCaption(ExtractFileName(path));
    Bar->SetPanelText(3, path);
    return true;
}

// ---- Commands ----------------------------------------------------------------

void TForm1::mnuZapisClick(QObject*) { SaveActive(); }

void TForm1::mnuZapisJakoClick(QObject*)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (const auto path = AskSavePath()) SaveMemoAs(memo, *path);
}

int TForm1::AskToSave()
{
    return vcl::MessageDlg(QStringLiteral("Dokument \"") + ActiveTab()->Caption() +
                               QStringLiteral("\" został zmodyfikowany.\rCzy chcesz go zapisać?"),
                           vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel}, 0);
}

void TForm1::CloseActiveTab()
{
    PC->FreePage(ActiveTab());
    // The neighbour the page control shows now is described as after a switch.
    ShowActiveDocument();
}

void TForm1::mnuZamknijClick(QObject*)
{
    if (!ActiveTab()) return;
    if (synedit::TSynMemo* memo = ActiveMemo(); memo && memo->Modified()) {
        const int answer = AskToSave();
        if (answer == vcl::mrCancel) return;  // the document stays open
        if (answer == vcl::mrYes && !SaveActive()) return;
    }
    CloseActiveTab();
}

bool TForm1::CloseAllDocuments()
{
    while (vcl::TTabSheet* tab = ActiveTab()) {
        if (synedit::TSynMemo* memo = memoOf(tab); memo && memo->Modified()) {
            const int answer = AskToSave();
            if (answer == vcl::mrCancel) return false;  // stops here, this one open
            if (answer == vcl::mrYes && !SaveTabForClose(tab->PageIndex())) return false;
        }
        CloseActiveTab();
    }
    return true;
}

void TForm1::mnuZamykaAllClick(QObject*) { CloseAllDocuments(); }
