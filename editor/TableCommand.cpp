// "Generator tabel": a fresh table generator, run modally, whose text goes in
// at the caret.
#include "Generator.h"
#include "Unit1.h"

#include "platform/ui/DialogService.h"

#include <memory>

void TForm1::mnuGenTableClick(QObject*)
{
    if (!ActiveMemo())
        return;
    // Owned by this window and freed when it has closed, whatever the result.
    auto dialog = std::make_unique<TFGenerator>(this);
    FGenerator = dialog.get();
    struct Forget {
        ~Forget() { FGenerator = nullptr; }
    } forget;
    if (ui::dialogs().runModal(dialog.get()) == vcl::mrOk)
        InsertTag(dialog->Memo1Text(), " ");
}
