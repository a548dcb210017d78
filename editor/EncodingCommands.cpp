// The main window's side of the change-of-encoding dialog and of the colour
// generator. The meta line and its place are EncodingChange's; the colour
// codes are ColourCode's.
#include "DocumentCodec.h"
#include "EncodingChange.h"
#include "Kolor.h"
#include "Przekoduj.h"
#include "Unit1.h"

#include "platform/vcl/Dialogs.h"

#include <QLineEdit>

void TForm1::mnuKodowanieClick(QObject*)
{
    if (!ActiveMemo()) return;
    if (!FPrzekoduj) new TFPrzekoduj(this); // none made at start-up: one owned by this window
    FPrzekoduj->Form1 = this;
    // Owned by this window: it stays above it, and closing this window ends
    // the program even while the dialog is visible.
    if (FPrzekoduj->parentWidget() != this) FPrzekoduj->setParent(this, FPrzekoduj->windowFlags());
    if (FPrzekoduj->isVisible()) {
        FPrzekoduj->raise();
        FPrzekoduj->activateWindow();
        return;
    }
    FPrzekoduj->show();
}

void TForm1::ApplyEncodingChange(bool rewriteDeclaration)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    const auto kind = codec::KindFromWorkingEncoding(ComboBox1->currentIndex());
    if (!kind || *kind == ckUnknown) return;
    if (rewriteDeclaration) {
        // The <meta> declaration is looked up afresh (edits since the last
        // detection may have moved it) and only that element is replaced;
        // without one the meta line goes in as a new line.
        synedit::TSynEditStringList& lines = memo->Lines();
        int index;
        if (const auto at = encodingchange::FindMetaDeclarationLine(memo->BufferText())) {
            index = *at;
            lines.Put(index, encodingchange::RewriteDeclaration(lines.Get(index), *kind));
        } else {
            index = encodingchange::NewMetaLineIndex(lines.Count());
            lines.Insert(index, encodingchange::MetaLine(*kind));
        }
        Label3->setText(QString::number(index));
    }
    WriteInWorkingEncoding();
    if (rewriteDeclaration) {
        ActiveTab()->SetHint(charset::Name(*kind));
        Bar->SetPanelText(2, charset::Name(*kind));
    }
}

void TForm1::mnuKolorClick(QObject*)
{
    if (!ActiveMemo()) return;
    // A fresh dialog each time, owned by this window and freed when it ends.
    const auto dialog = std::make_unique<TFKolor>(this);
    FKolor = dialog.get();
    if (ui::dialogs().runModal(dialog.get()) == vcl::mrOk)
        InsertTag("color=" + dialog->HexOutEdit->text().toStdString(), " ");
}
