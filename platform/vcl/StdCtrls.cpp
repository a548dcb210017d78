#include "platform/vcl/StdCtrls.h"

#include <QComboBox>

namespace vcl
{

void KeepTypedText(QComboBox* box)
{
    // Without a completer the box matches its entries case-sensitively and
    // completes nothing while the user types.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
}

} // namespace vcl
