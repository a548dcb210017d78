#pragma once
// What the find and replace dialogs share: the text histories of their boxes,
// the item index of their radio groups, their placement and their keys.
#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;

namespace searchdlg
{

// Entries a text history holds once its first text was remembered.
inline constexpr int kHistorySize = 10;

// Remembers the box's text at the top of its item list, unless an entry
// already equals it regardless of letter case. The box keeps its text.
void RememberText(QComboBox* box);

// The index of the chosen radio button of a group (in the order of the
// group's buttons), -1 when none is chosen.
int ItemIndex(const QGroupBox* group);
void SetItemIndex(QGroupBox* group, int index);

// The dialog's font, and the smaller one of its text boxes.
void ApplyDialogFonts(QDialog* dialog, const QList<QComboBox*>& boxes);

// Centres the dialog on the main window (on the screen when there is none)
// and makes it that window's dialog.
void centreOnMainForm(QDialog* dialog);

// Base of both dialogs: no button is a default or cancel button, so Enter and
// Esc act only where a text box handles them; closing the window gives
// modal result 2.
class TSearchDialog : public QDialog
{
  public:
    using QDialog::QDialog;
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Watches a text box's keys and hands Enter ('\r') and Esc ('\x1b') to
// `press`, which sets the key to 0 when it took it.
void WatchKeys(QComboBox* box, QObject* owner, std::function<void(QObject* sender, char16_t& key)> press);

} // namespace searchdlg
