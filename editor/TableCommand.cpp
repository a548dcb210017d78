/*
 * Runs a new table generator modally; FGenerator points at it only during the call, and the
 * guard's destructor clears it on every return.
 */
#include "TableCommand.h"

#include "Generator.h"

#include "platform/ui/DialogService.h"
#include "platform/vcl/Dialogs.h"

#include <memory>

namespace tablecommand
{

std::optional<std::string> askTableText(QWidget* owner)
{
    auto dialog = std::make_unique<TFGenerator>(owner);
    FGenerator = dialog.get();
    struct Forget {
        ~Forget() { FGenerator = nullptr; }
    } forget;
    if (ui::dialogs().runModal(dialog.get()) != vcl::mrOk) return std::nullopt;
    return dialog->Memo1Text();
}

} // namespace tablecommand
