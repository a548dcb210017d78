#include "SearchDialogs.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

namespace searchdlg
{

void RememberText(QComboBox* box)
{
    const QString text = box->currentText();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    while (items.size() < kHistorySize)
        items << QString();
    for (int i = kHistorySize - 1; i > 0; --i)
        items[i] = items[i - 1];
    items[0] = text;
    // Filling the list would change the box's text; it is put back.
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

namespace
{
QList<QRadioButton*> buttonsOf(const QGroupBox* group)
{
    return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}
} // namespace

int ItemIndex(const QGroupBox* group)
{
    const auto buttons = buttonsOf(group);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void SetItemIndex(QGroupBox* group, int index)
{
    const auto buttons = buttonsOf(group);
    if (index >= 0 && index < buttons.size()) buttons[index]->setChecked(true);
}

void ApplyDialogFonts(QDialog* dialog, const QList<QComboBox*>& boxes)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    dialog->setFont(font);
    font.setPixelSize(11);
    for (QComboBox* box : boxes)
        box->setFont(font);
}

void centreOnMainForm(QDialog* dialog)
{
    QRect area;
    if (QWidget* main = vcl::Application().MainForm) {
        area = main->frameGeometry();
        // A dialog of the main window: the window manager gives it no
        // minimise or maximise box and keeps it above the main window.
        if (dialog->windowHandle() && main->windowHandle())
            dialog->windowHandle()->setTransientParent(main->windowHandle());
    } else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    const QRect frame = dialog->frameGeometry();
    dialog->move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
}

void TSearchDialog::reject() { done(vcl::mrCancel); }

void TSearchDialog::keyPressEvent(QKeyEvent* e)
{
    // Without a cancel button Esc does nothing here; a text box handles its own.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace
{
class KeyWatcher : public QObject
{
  public:
    KeyWatcher(QComboBox* box, QObject* owner, std::function<void(QObject*, char16_t&)> press)
        : QObject(owner), box_(box), press_(std::move(press))
    {
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        char16_t key = 0;
        if (k == Qt::Key_Return || k == Qt::Key_Enter)
            key = u'\r';
        else if (k == Qt::Key_Escape)
            key = u'\x1b';
        else
            return false;
        press_(box_, key);
        (void)watched;
        // A key the handler took (set to 0) goes no further.
        return key == 0;
    }

  private:
    QComboBox* box_;
    std::function<void(QObject*, char16_t&)> press_;
};
} // namespace

void WatchKeys(QComboBox* box, QObject* owner, std::function<void(QObject* sender, char16_t& key)> press)
{
    auto* watcher = new KeyWatcher(box, owner, std::move(press));
    // The focused box hands its keys to its line edit directly, past that
    // edit's filters, so the box itself is watched; the edit too, for keys sent
    // to it. A key taken at either goes no further, so none is handled twice.
    box->installEventFilter(watcher);
    if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(watcher);
}

} // namespace searchdlg
