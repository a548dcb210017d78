#include "SearchCommands.h"

#include "Unit2.h"
#include "Unit3.h"

#include "platform/synedit/SynSearch.h"
#include "platform/vcl/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace
{

using namespace synedit;

const char16_t* const kNotFound = u"Takiej frazy już nie znaleziono.";
const char16_t* const kTextNotFound = u"Takiego tekstu już nie znaleziono.";

// A box's text in UTF-8. A lone surrogate is no character: in a search text
// it keeps its three bytes, which no well-formed text holds, so the search
// finds nothing; in a replacement it becomes U+FFFD.
std::string utf8Of(const QString& text, bool searchText)
{
    std::string out;
    qsizetype from = 0;
    const auto flush = [&](qsizetype to) {
        const QByteArray piece = QStringView(text).mid(from, to - from).toUtf8();
        out.append(piece.constData(), static_cast<std::size_t>(piece.size()));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (!QChar::isSurrogate(u)) continue;
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        flush(i);
        if (searchText) {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += "\xEF\xBF\xBD";
        }
        from = i + 1;
    }
    flush(text.size());
    return out;
}

// The word at the caret becomes the box's text, all of it selected.
void putWordAtCaret(TSynMemo* memo, QComboBox* box)
{
    box->setEditText(QString::fromUtf8(WordAtCursor(*memo)));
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
    searchText_ = utf8Of(text, true);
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
    searchText_ = utf8Of(dialog.FindText->currentText(), true);
    replaceText_ = utf8Of(dialog.ReplaceText->currentText(), false);
    if (SearchReplace(memo, searchText_, replaceText_, options_) == 0)
        vcl::ShowMessage(QString::fromUtf16(kTextNotFound));
}
