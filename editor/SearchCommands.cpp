// The find and replace commands of the main window. The dialogs only hold the
// texts and options; the editor control's search engine does the work.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "platform/synedit/SynSearch.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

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
TSynSearchOptions fromControls(const QCheckBox* caseSensitive, const QCheckBox* wholeWords, const QGroupBox* scope,
                               const QGroupBox* direction, const QGroupBox* origin)
{
    TSynSearchOptions o = 0;
    if (caseSensitive->isChecked()) o |= ssoMatchCase;
    if (wholeWords->isChecked()) o |= ssoWholeWord;
    if (searchdlg::ItemIndex(direction) == 1) o |= ssoBackwards;
    if (searchdlg::ItemIndex(origin) == 1) o |= ssoEntireScope;
    if (searchdlg::ItemIndex(scope) == 1) o |= ssoSelectedOnly;
    return o;
}

}  // namespace

void TForm1::mnuFindClick(QObject*)
{
    TSynMemo* memo = ActiveMemo();
    // A main window made without its dialogs (as in some tests) has nothing to show.
    if (!memo || !Form2) return;
    putWordAtCaret(memo, Form2->FindText);
    if (ui::dialogs().runModal(Form2) != vcl::mrOk) return;
    const QString text = Form2->FindText->currentText();
    if (text.isEmpty()) return;
    FSearchOptions = fromControls(Form2->CaseSensitive, Form2->Wholewords, Form2->Scope, Form2->Direction,
                                  Form2->Origin) |
                     ssoPrompt;
    FSearchText = win::toAnsi(text);
    FReplaceText = FSearchText;
    if (SearchReplace(*memo, FSearchText, FSearchText, FSearchOptions) == 0)
        vcl::ShowMessage(QString::fromUtf16(kNotFound));
}

void TForm1::mnuFindNextClick(QObject* Sender)
{
    TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (FSearchText.empty()) {
        mnuFindClick(Sender);
        return;
    }
    // A repeat always goes on from the caret.
    FSearchOptions &= static_cast<TSynSearchOptions>(~ssoEntireScope);
    if (SearchReplace(*memo, FSearchText, FReplaceText, FSearchOptions) == 0)
        vcl::ShowMessage(QString::fromUtf16(kNotFound));
}

void TForm1::mnuZamianaNextClick(QObject* Sender) { mnuFindNextClick(Sender); }

void TForm1::mnuReplaceClick(QObject*)
{
    TSynMemo* memo = ActiveMemo();
    if (!memo || !Form3) return;
    putWordAtCaret(memo, Form3->FindText);
    const int result = ui::dialogs().runModal(Form3);
    if (result != vcl::mrOk && result != mrReplaceAll) return;
    FSearchOptions = fromControls(Form3->CaseSensitive, Form3->Wholewords, Form3->Scope, Form3->Direction,
                                  Form3->Origin) |
                     ssoReplace;
    if (result == mrReplaceAll) FSearchOptions |= ssoReplaceAll;
    if (Form3->Prompt->isChecked()) FSearchOptions |= ssoPrompt;
    // An empty search text is taken too; it finds nothing.
    FSearchText = win::toAnsi(Form3->FindText->currentText());
    FReplaceText = win::toAnsi(Form3->ReplaceText->currentText());
    if (SearchReplace(*memo, FSearchText, FReplaceText, FSearchOptions) == 0)
        vcl::ShowMessage(QString::fromUtf16(kTextNotFound));
}
