// The main window's side of the change-of-encoding dialog. The meta line and its place are EncodingChange's;
// the colour codes are ColourCode's; the document tab writes the file.
#include "DocumentCodec.h"
#include "DocumentCommands.h"
#include "EncodingChange.h"
#include "Przekoduj.h"
#include "Unit1.h"

#include "platform/vcl/Dialogs.h"

void TForm1::mnuKodowanieClick(QObject*)
{
    if (!ActiveMemo()) return;
    // The dialog made at start-up, or one made now; either way this window
    // owns it, so it stays above it and closing this window ends the program
    // even while the dialog is visible.
    TFPrzekoduj* dialog = ::FPrzekoduj ? ::FPrzekoduj.data() : new TFPrzekoduj(this);
    if (dialog->parentWidget() != this) dialog->setParent(this, dialog->windowFlags());
    dialog->OnOK = [this](int target, bool rewriteDeclaration) {
        encodingChangeConfirmed(target, rewriteDeclaration);
    };
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    FEncodingDialogDocument = activeDocument();
    dialog->setDocument(activeDocument()->encodingName(), activeDocument()->hasMetaDeclaration());
    dialog->show();
}

void TForm1::encodingChangeConfirmed(int target, bool rewriteDeclaration)
{
    // A target that names no encoding changes nothing.
    DocumentTab* doc = activeDocument();
    if (!doc || target < 0) return;
    // The dialog was shown for another document: the box follows the one
    // converted now, as it would have been shown for it.
    if (doc != FEncodingDialogDocument) rewriteDeclaration = doc->hasMetaDeclaration();
    setWorkingEncoding(target);
    ApplyEncodingChange(rewriteDeclaration);
}

void TForm1::ApplyEncodingChange(bool rewriteDeclaration)
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    const auto kind = codec::KindFromWorkingEncoding(FWorkingEncoding);
    if (!kind || *kind == ckUnknown) return;
    if (rewriteDeclaration) {
        // The <meta> declaration is looked up afresh (edits since the last
        // detection may have moved it) and only that element is replaced;
        // without one the meta line goes in as a new line.
        synedit::TSynEditStringList& lines = doc->memo()->Lines();
        int index;
        if (const auto at = encodingchange::FindMetaDeclarationLine(doc->memo()->BufferText())) {
            index = *at;
            lines.Put(index, encodingchange::RewriteDeclaration(lines.Get(index), *kind));
        } else {
            index = encodingchange::NewMetaLineIndex(lines.Count());
            lines.Insert(index, encodingchange::MetaLine(*kind));
        }
        doc->setDeclaration(index, lines.Get(index));
    }
    try {
        documents::writeFile(*doc, doc->path(), kind);
    } catch (...) {
        // The document keeps its name; the window shows it as it is.
        showActiveDocument(false);
        throw;
    }
    // The file is in the new encoding now, whatever its declaration says.
    doc->chooseEncoding(*kind);
    showActiveDocument(false);
}
