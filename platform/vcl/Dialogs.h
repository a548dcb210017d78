#pragma once
// MessageDlg, ShowMessage and the open and save dialogs, all through the
// dialog service.
#include "platform/ui/DialogService.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace vcl
{

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };
using TMsgDlgButtons = std::vector<TMsgDlgBtn>;

// Box captioned by its type ("Confirm" for a confirmation); Esc answers Cancel
// when the box has Cancel.
int MessageDlg(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int helpContext = 0);
// A box captioned with the application Title and an OK button.
void ShowMessage(const QString& msg);

// TOpenDialog / TSaveDialog: the filter as description|patterns pairs.
class TFileDialog
{
  public:
    explicit TFileDialog(bool save) : save_(save) {}
    QString DefaultExt;
    std::vector<ui::FileFilter> Filter;
    int FilterIndex = 1; // 1-based, as the form designer keeps it
    QString FileName;
    QStringList Files;
    bool OverwritePrompt = false;
    QString Title;
    QWidget* Owner = nullptr;
    // Shows the dialog; true when the user confirmed it.
    bool Execute();

  private:
    bool save_;
};

class TOpenDialog : public TFileDialog
{
  public:
    TOpenDialog() : TFileDialog(false) {}
};
class TSaveDialog : public TFileDialog
{
  public:
    TSaveDialog() : TFileDialog(true) {}
};

} // namespace vcl
