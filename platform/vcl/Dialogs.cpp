/*
 * Maps the message and file dialog calls onto ui::dialogs(): each call builds a request, hands it
 * to the service with the main form (or a file dialog's Owner) as parent, and turns the answer
 * into a modal result or into FileName and Files. Typed captions come from StandardText and so
 * follow the installed translations; mtCustom and ShowMessage use the application Title instead.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/ui/Translations.h"
#include "platform/vcl/Application.h"

namespace vcl
{

int MessageDlg(const QString& msg, TMsgDlgType type, const TMsgDlgButtons& buttons, int)
{
    ui::MessageBoxRequest r;
    r.text = msg;
    switch (type) {
    case mtWarning:
        r.caption = ui::StandardText("Warning");
        r.icon = ui::Icon::Warning;
        break;
    case mtError:
        r.caption = ui::StandardText("Error");
        r.icon = ui::Icon::Error;
        break;
    case mtInformation:
        r.caption = ui::StandardText("Information");
        r.icon = ui::Icon::Information;
        break;
    case mtConfirmation:
        r.caption = ui::StandardText("Confirm");
        r.icon = ui::Icon::Question;
        break;
    case mtCustom:
        r.caption = Application().Title;
        break;
    }
    // The request starts with an OK button; clearing it leaves only the buttons asked for, in the
    // order given.
    r.buttons.clear();
    for (TMsgDlgBtn b : buttons) {
        switch (b) {
        case mbYes:
            r.buttons.push_back(ui::Button::Yes);
            break;
        case mbNo:
            r.buttons.push_back(ui::Button::No);
            break;
        case mbOK:
            r.buttons.push_back(ui::Button::Ok);
            break;
        case mbCancel:
            r.buttons.push_back(ui::Button::Cancel);
            // Esc gets an answer only when Cancel is among the buttons; otherwise escapeButton
            // stays None.
            r.escapeButton = ui::Button::Cancel;
            break;
        }
    }
    switch (ui::dialogs().messageBox(Application().MainForm, r)) {
    case ui::Button::Yes:
        return mrYes;
    case ui::Button::No:
        return mrNo;
    case ui::Button::Ok:
        return mrOk;
    case ui::Button::Cancel:
        return mrCancel;
    // Any other answer, None included, reads as mrCancel.
    default:
        return mrCancel;
    }
}

void ShowMessage(const QString& msg)
{
    ui::MessageBoxRequest r;
    r.caption = Application().Title;
    r.text = msg;
    r.buttons = {ui::Button::Ok};
    r.escapeButton = ui::Button::Ok;
    ui::dialogs().messageBox(Application().MainForm, r);
}

bool TFileDialog::Execute()
{
    ui::FileDialogRequest r;
    r.save = save_;
    r.title = Title;
    r.filters = Filter;
    // FilterIndex is 1-based and the request's index 0-based: FilterIndex 1 selects the first
    // filter.
    r.filterIndex = FilterIndex - 1;
    r.defaultExtension = DefaultExt;
    r.initialPath = FileName;
    r.confirmOverwrite = OverwritePrompt;
    auto chosen = ui::dialogs().fileDialog(Owner ? Owner : Application().MainForm, r);
    if (!chosen) return false;
    // Completion is applied to whatever the service returns: a saved name without an extension
    // gets DefaultExt, and an opened name of an existing file stays as it is.
    FileName = save_ ? ui::withDefaultExtension(*chosen, DefaultExt) : ui::openedName(*chosen, DefaultExt);
    // Files holds just the one chosen name.
    Files = QStringList{FileName};
    return true;
}

} // namespace vcl
