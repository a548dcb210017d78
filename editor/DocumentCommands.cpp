// The main window's document commands: decoding a loaded file, reopening it
// under another encoding, writing, saving and closing. The document tab reads
// and writes its file; this is the window glue around it.
#include "DocumentCodec.h"
#include "Unit1.h"

#include "platform/vcl/Dialogs.h"

#include <QAction>
#include <QFileInfo>

namespace
{

// The row a write uses: the tab's encoding when asked and its name selects one,
// else the working encoding; none leaves the editor control's own write.
std::optional<TCharsetKind> writeRow(const DocumentTab& doc, int workingEncoding, bool tabEncoding)
{
    if (tabEncoding)
        if (auto kind = doc.encoding()) return kind;
    return codec::KindFromWorkingEncoding(workingEncoding);
}

} // namespace

// ---- Decoding and reopening ----------------------------------------------------

void TForm1::DecodeLoadedText(DocumentTab* doc, DocumentTab::RawFile raw)
{
    // The detection of btnWykryjClick, on the lines as they stand in the file.
    doc->detect(raw.lines);
    if (auto index = codec::DecodeIndexFromName(doc->encodingName())) setWorkingEncoding(*index);
    decodeInto(doc, std::move(raw));
}

void TForm1::decodeInto(DocumentTab* doc, DocumentTab::RawFile raw)
{
    const codec::DecodedText text = doc->takeDecoded(std::move(raw), FWorkingEncoding);
    // Characters CP-1250 lacks are not lost unknowingly.
    if (text.replaced)
        vcl::MessageDlg(codec::ReplacedCharactersWarning(text.replaced, text.firstReplacedLine),
                        vcl::mtWarning, {vcl::mbOK});
}

void TForm1::SUBmnuUTF8Click(QObject*) { reopen(ckUtf8); }
void TForm1::SubmnuISOClick(QObject*) { reopen(ckIso88592); }
void TForm1::SubmnuWinClick(QObject*) { reopen(ckCp1250); }

void TForm1::reopen(int kind)
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    const QString name = charset::Name(static_cast<TCharsetKind>(kind));
    // Unsaved changes are only given up when the user says so.
    if (doc->modified() &&
        vcl::MessageDlg(
            QStringLiteral("Dokument \"%1\" został zmodyfikowany. Czy porzucić zmiany i otworzyć go "
                           "ponownie jako %2?")
                .arg(doc->Caption(), name),
            vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    // Read first: a file that cannot be read changes nothing.
    DocumentTab::RawFile raw = DocumentTab::readFile(doc->path());
    FReopenChoice = kind;
    QAction* items[] = {SUBmnuUTF8, SubmnuISO, SubmnuWin};
    for (int k = 0; k < 3; ++k)
        if (items[k]) items[k]->setChecked(k == kind);
    // The user's choice stays the document's name until it is reopened,
    // converted or closed; later detections do not override it.
    doc->chooseEncoding(static_cast<TCharsetKind>(kind));
    setWorkingEncoding(kind);
    decodeInto(doc, std::move(raw));
    showActiveDocument(false);
    focusActiveEditor();
}

// ---- Writing -----------------------------------------------------------------

void TForm1::writeFile(DocumentTab* doc, const QString& path, std::optional<TCharsetKind> row)
{
    const codec::EncodeStats stats = doc->writeTo(path, row);
    // Characters the encoding lacks are not lost unknowingly.
    if (stats.replaced)
        vcl::MessageDlg(codec::IsoWriteWarning(stats.replaced, stats.firstReplacedLine), vcl::mtWarning,
                        {vcl::mbOK});
}

void TForm1::WriteInWorkingEncoding()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    if (auto row = codec::KindFromWorkingEncoding(FWorkingEncoding)) writeFile(doc, doc->path(), row);
}

void TForm1::WriteInTabEncoding()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    if (auto row = doc->encoding()) writeFile(doc, doc->path(), row);
}

// The control's own write and the encoding writes after it would each replace
// the file; only the last one's content stays, so that one is written alone,
// in one step, and a failure leaves the old file whole.
void TForm1::writeDocument(DocumentTab* doc, const QString& path, bool tabEncoding)
{
    writeFile(doc, path, writeRow(*doc, FWorkingEncoding, tabEncoding));
}

void TForm1::SaveMemoAs(synedit::TSynMemo* memo, const QString& path)
{
    auto* doc = qobject_cast<DocumentTab*>(memo->parentWidget());
    if (!doc) return;
    writeDocument(doc, path, false);
    doc->markSaved(path);
    Bar->SetPanelText(3, path);
}

std::optional<QString> TForm1::askSavePath()
{
    // An existing file is replaced only after the dialog's own question.
    SaveD.OverwritePrompt = true;
    if (!SaveD.Execute()) return std::nullopt;
    return QFileInfo(SaveD.FileName).absoluteFilePath();
}

bool TForm1::saveActive()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return true;
    if (QFileInfo(doc->path()).isFile()) {
        writeDocument(doc, doc->path(), false);
        doc->memo()->SetModified(false);
        return true;
    }
    const auto path = askSavePath();
    if (!path) return false;
    SaveMemoAs(doc->memo(), *path);
    return true;
}

bool TForm1::SaveTabForClose(int index)
{
    auto* doc = qobject_cast<DocumentTab*>(PC->Pages(index));
    if (!doc || !doc->modified()) return true;
    QString path = doc->path();
    if (!QFileInfo(path).isFile()) {
        const auto chosen = askSavePath();
        if (!chosen) return false;
        path = *chosen;
    }
    writeDocument(doc, path, true);
    doc->markSaved(path);
    Bar->SetPanelText(3, path);
    return true;
}

// ---- Commands ----------------------------------------------------------------

void TForm1::mnuZapisClick(QObject*) { saveActive(); }

void TForm1::mnuZapisJakoClick(QObject*)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (const auto path = askSavePath()) SaveMemoAs(memo, *path);
}

int TForm1::askToSave()
{
    return vcl::MessageDlg(QStringLiteral("Dokument \"") + ActiveTab()->Caption() +
                               QStringLiteral("\" został zmodyfikowany.\rCzy chcesz go zapisać?"),
                           vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel}, 0);
}

void TForm1::closeActiveTab()
{
    PC->FreePage(ActiveTab());
    // The neighbour the page control shows now is described as after a switch.
    showActiveDocument();
    focusActiveEditor();
}

void TForm1::mnuZamknijClick(QObject*)
{
    if (!ActiveTab()) return;
    if (DocumentTab* doc = activeDocument(); doc && doc->modified()) {
        const int answer = askToSave();
        if (answer == vcl::mrCancel) return; // the document stays open
        if (answer == vcl::mrYes && !saveActive()) return;
    }
    closeActiveTab();
}

bool TForm1::closeAllDocuments()
{
    while (vcl::TTabSheet* tab = ActiveTab()) {
        if (DocumentTab* doc = activeDocument(); doc && doc->modified()) {
            const int answer = askToSave();
            if (answer == vcl::mrCancel) return false; // stops here, this one open
            if (answer == vcl::mrYes && !SaveTabForClose(tab->PageIndex())) return false;
        }
        closeActiveTab();
    }
    return true;
}

void TForm1::mnuZamykaAllClick(QObject*) { closeAllDocuments(); }
