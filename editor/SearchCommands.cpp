#include "SearchCommands.h"

#include "Unit2.h"
#include "Unit3.h"

#include "platform/synedit/SynSearch.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace
{

using namespace synedit;

const char16_t* const kNotFound = u"Takiej frazy już nie znaleziono.";
const char16_t* const kTextNotFound = u"Takiego tekstu już nie znaleziono.";

// The word at the caret becomes the box's text, all of it selected.
void putWordAtCaret(TSynMemo* memo, QComboBox* box)
{
    box->setEditText(win::fromAnsi(WordAtCursor(*memo)));
    if (QLineEdit* edit = box->lineEdit()) edit->selectAll();
}

// Bits 0 to 4 from the controls both dialogs share.
TSynSearchOptions fromControls(const QCheckBox* caseSensitive, const QCheckBox* wholeWords,
                               const QGroupBox* scope, const QGroupBox* direction, const QGroupBox* origin)
{
    TSynSearchOptions o = 0;
    if (caseSensitive->isChecked()) o |= ssoMatchCase;
    if (wholeWords->isChecked()) o |= ssoWholeWord;
    if (searchdlg::ItemIndex(direction) == 1) o |= ssoBackwards;
    if (searchdlg::ItemIndex(origin) == 1) o |= ssoEntireScope;
    if (searchdlg::ItemIndex(scope) == 1) o |= ssoSelectedOnly;
    return o;
}

} // namespace

void SearchCommands::find(TSynMemo& memo, TForm2& dialog)
{
    putWordAtCaret(&memo, dialog.FindText);
    if (ui::dialogs().runModal(&dialog) != vcl::mrOk) return;
    const QString text = dialog.FindText->currentText();
    if (text.isEmpty()) return;
    options_ =
        fromControls(dialog.CaseSensitive, dialog.Wholewords, dialog.Scope, dialog.Direction, dialog.Origin) |
        ssoPrompt;
    searchText_ = win::toAnsi(text);
    replaceText_ = searchText_;
    if (SearchReplace(memo, searchText_, searchText_, options_) == 0)
        vcl::ShowMessage(QString::fromUtf16(kNotFound));
}

void SearchCommands::findNext(TSynMemo& memo, TForm2* dialog)
{
    if (searchText_.empty()) {
        if (dialog) find(memo, *dialog);
        return;
    }
    // A repeat always goes on from the caret.
    options_ &= static_cast<TSynSearchOptions>(~ssoEntireScope);
    if (SearchReplace(memo, searchText_, replaceText_, options_) == 0)
        vcl::ShowMessage(QString::fromUtf16(kNotFound));
}

void SearchCommands::replace(TSynMemo& memo, TForm3& dialog)
{
    putWordAtCaret(&memo, dialog.FindText);
    const int result = ui::dialogs().runModal(&dialog);
    if (result != vcl::mrOk && result != mrReplaceAll) return;
    options_ =
        fromControls(dialog.CaseSensitive, dialog.Wholewords, dialog.Scope, dialog.Direction, dialog.Origin) |
        ssoReplace;
    if (result == mrReplaceAll) options_ |= ssoReplaceAll;
    if (dialog.Prompt->isChecked()) options_ |= ssoPrompt;
    // An empty search text is taken too; it finds nothing.
    searchText_ = win::toAnsi(dialog.FindText->currentText());
    replaceText_ = win::toAnsi(dialog.ReplaceText->currentText());
    if (SearchReplace(memo, searchText_, replaceText_, options_) == 0)
        vcl::ShowMessage(QString::fromUtf16(kTextNotFound));
}
