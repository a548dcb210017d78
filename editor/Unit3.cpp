/*
 * Handles the replace dialog's input and closing. Three buttons each close it with their own modal
 * result: mrReplaceAll, mrOk or mrCancel. The two result-giving buttons first store both texts in
 * their histories. Enter in either text box acts like OK and Esc like Cancel. Each showing centres
 * the dialog over the main form, selects the old search text and focuses that box.
 */
#include "Unit3.h"

#include "ui_Unit3.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

#include <QLineEdit>

TForm3::TForm3(QWidget* parent) : searchdlg::TSearchDialog(parent), ui_(std::make_unique<Ui::TForm3Ui>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(361, 253);
    Label1 = ui_->Label1;
    Label2 = ui_->Label2;
    FindText = ui_->FindText;
    ReplaceText = ui_->ReplaceText;
    Options = ui_->Options;
    CaseSensitive = ui_->CaseSensitive;
    Wholewords = ui_->Wholewords;
    Prompt = ui_->Prompt;
    Scope = ui_->Scope;
    Direction = ui_->Direction;
    Origin = ui_->Origin;
    ReplaceAll = ui_->ReplaceAll;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    // Prompt is never shown, so the user cannot change its state from this dialog.
    Prompt->hide();
    searchdlg::ApplyDialogFonts(this, {FindText, ReplaceText});
    vcl::KeepTypedText(FindText);
    vcl::KeepTypedText(ReplaceText);

    // Each button closes with its own modal result after its handler ran.
    connect(ReplaceAll, &QPushButton::clicked, this, [this] {
        // The handler only stores the texts; done() follows it, so the histories are updated
        // before the caller reads mrReplaceAll (10).
        ReplaceAllClick(ReplaceAll);
        done(mrReplaceAll);
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click(Button1);
        done(vcl::mrOk);
    });
    connect(Button2, &QPushButton::clicked, this, [this] { done(vcl::mrCancel); });
    // One handler serves both boxes, so Enter in the replacement box also closes with mrOk and
    // never with mrReplaceAll.
    const auto press = [this](QObject* s, char16_t& k) { FindTextKeyPress(s, k); };
    searchdlg::WatchKeys(FindText, this, press);
    searchdlg::WatchKeys(ReplaceText, this, press);
}

TForm3::~TForm3() = default;

void TForm3::RememberTexts()
{
    searchdlg::RememberText(FindText);
    searchdlg::RememberText(ReplaceText);
}

void TForm3::Button1Click(QObject*) { RememberTexts(); }
void TForm3::ReplaceAllClick(QObject*) { RememberTexts(); }

void TForm3::FindTextKeyPress(QObject*, char16_t& Key)
{
    if (Key == u'\r') {
        Key = 0;
        RememberTexts();
        done(vcl::mrOk);
    } else if (Key == u'\x1b') {
        Key = 0;
        done(vcl::mrCancel);
    }
}

void TForm3::FormShow(QObject*)
{
    // lineEdit() is null when the combo box is not editable. When there is one, the whole previous
    // search text is selected, so typing replaces it.
    if (QLineEdit* edit = FindText->lineEdit()) edit->selectAll();
    FindText->setFocus();
}

void TForm3::showEvent(QShowEvent* e)
{
    searchdlg::centreOnMainForm(this);
    FormShow(this);
    searchdlg::TSearchDialog::showEvent(e);
}
