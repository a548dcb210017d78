/*
 * Runs the user-facing steps of loading, reopening and saving one document tab, asking each
 * question before the action it guards. The window supplies the working encoding; writeRow picks
 * the encoding row, confirmLossyWrite asks about characters the row would drop, and writeFile
 * writes only after a Yes. Reading and writing themselves are left to DocumentTab, and interrupted
 * earlier saves are only reported.
 */
#include "DocumentCommands.h"

#include "DocumentCodec.h"

#include "platform/io/SafeWrite.h"

#include <QFileInfo>

namespace documents
{

void decodeInto(DocumentTab& doc, DocumentTab::RawFile raw, int workingEncoding)
{
    // The text is already in the control when the warning appears, so the user sees it alongside
    // the loaded document.
    const codec::DecodedDocument text = doc.takeDecoded(std::move(raw), workingEncoding);
    // Broken bytes are not lost unknowingly.
    if (text.replaced)
        vcl::MessageDlg(codec::ReplacedCharactersWarning(text.replaced, text.firstReplacedLine),
                        vcl::mtWarning, {vcl::mbOK});
}

// When the document is unmodified the dialog is never shown and reopening goes ahead.
bool confirmReopen(const DocumentTab& doc, TCharsetKind kind)
{
    // Unsaved changes are only given up when the user says so.
    return !doc.modified() ||
           vcl::MessageDlg(
               QStringLiteral("Dokument \"%1\" został zmodyfikowany. Czy porzucić zmiany i otworzyć go "
                              "ponownie jako %2?")
                   .arg(doc.Caption(), charset::Name(kind)),
               vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

std::optional<TCharsetKind> writeRow(const DocumentTab& doc, int workingEncoding, bool tabEncoding)
{
    // The tab's own encoding wins only when asked for and its name resolves to a kind; otherwise
    // the working index decides, and an out-of-range index leaves no row.
    if (tabEncoding)
        if (auto kind = doc.encoding()) return kind;
    return codec::KindFromWorkingEncoding(workingEncoding);
}

bool confirmLossyWrite(const codec::EncodeStats& lost, std::optional<TCharsetKind> row)
{
    // Characters the encoding lacks are not lost unknowingly.
    if (!lost.replaced) return true;
    // Having no row or the Nieznany row is named CP-1250, the form those writes produce.
    const QString encoding = charset::Name(row && *row != ckUnknown ? *row : ckCp1250);
    return vcl::MessageDlg(codec::LossyWriteQuestion(encoding, lost.replaced, lost.firstReplacedLine),
                           vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
}

bool writeFile(DocumentTab& doc, const QString& path, std::optional<TCharsetKind> row)
{
    // The question comes first so that a No leaves the file untouched; writeTo can still throw
    // after a Yes.
    if (!confirmLossyWrite(doc.lostIn(row), row)) return false;
    doc.writeTo(path, row);
    return true;
}

std::optional<QString> askSavePath(vcl::TSaveDialog& dialog)
{
    dialog.OverwritePrompt = true;
    if (!dialog.Execute()) return std::nullopt;
    // The chosen name is made absolute, matching the absolute paths DocumentTab keeps.
    return QFileInfo(dialog.FileName).absoluteFilePath();
}

int askToSave(const QString& caption)
{
    return vcl::MessageDlg(QStringLiteral("Dokument \"") + caption +
                               QStringLiteral("\" został zmodyfikowany.\rCzy chcesz go zapisać?"),
                           vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel}, 0);
}

void reportInterruptedSaves(const QString& path)
{
    const std::vector<io::Leftover> leftovers = io::FindInterruptedSaves(path);
    // Without leftovers nothing is shown at all.
    if (leftovers.empty()) return;
    QString text = QStringLiteral("Zapis pliku %1 został kiedyś przerwany. Obok niego leży:").arg(path);
    for (const io::Leftover& l : leftovers)
        text += QStringLiteral("\n%1 – %2")
                    .arg(l.path, l.kind == io::Leftover::Kind::OldContent
                                     ? QStringLiteral("cała dawna treść pliku")
                                     : QStringLiteral("niedokończona nowa treść pliku"));
    text += QStringLiteral("\nNic nie zostało usunięte ani przywrócone: porównaj te pliki i zachowaj "
                           "właściwą treść.");
    vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbOK});
}

} // namespace documents
