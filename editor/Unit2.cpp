/*
 * Handles the find dialog's input and closing. The constructor fixes the border and size, points
 * the public control fields at the widgets setupUi made, and wires the two buttons and the search
 * box's keys. OK and Enter both go through RememberFindText, which ends the dialog with mrOk.
 * Cancel and Esc end it with mrCancel.
 */
#include "Unit2.h"

#include "ui_Unit2.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

TForm2::TForm2(QWidget* parent) : searchdlg::TSearchDialog(parent), ui_(std::make_unique<Ui::TForm2Ui>())
{
    ui_->setupUi(this);
    // Dialog border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(353, 227);
    // These fields alias widgets that setupUi created as children of this dialog, so they live
    // exactly as long as the dialog does.
    Label1 = ui_->Label1;
    FindText = ui_->FindText;
    Options = ui_->Options;
    CaseSensitive = ui_->CaseSensitive;
    Wholewords = ui_->Wholewords;
    Scope = ui_->Scope;
    Direction = ui_->Direction;
    Origin = ui_->Origin;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    searchdlg::ApplyDialogFonts(this, {FindText});
    vcl::KeepTypedText(FindText);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(vcl::mrCancel); });
    searchdlg::WatchKeys(FindText, this, [this](QObject* s, char16_t& k) { FindTextKeyPress(s, k); });
}

TForm2::~TForm2() = default;

void TForm2::RememberFindText()
{
    searchdlg::RememberText(FindText);
    done(vcl::mrOk);
}

void TForm2::Button1Click(QObject*) { RememberFindText(); }

void TForm2::FindTextKeyPress(QObject*, char16_t& Key)
{
    // Enter accepts the way Button1 does and Esc cancels the way Button2 does; each zeroes Key
    // before closing.
    if (Key == u'\r') {
        Key = 0;
        RememberFindText();
    } else if (Key == u'\x1b') {
        Key = 0;
        done(vcl::mrCancel);
    }
}

void TForm2::FormShow(QObject*) { FindText->setFocus(); }

void TForm2::showEvent(QShowEvent* e)
{
    // The dialog is centred before the base show runs, so it appears already in place; FormShow
    // then puts the focus in the search box.
    searchdlg::centreOnMainForm(this);
    FormShow(this);
    searchdlg::TSearchDialog::showEvent(e);
}
