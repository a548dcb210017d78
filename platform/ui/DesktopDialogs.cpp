#include "platform/ui/DialogService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace ui
{
namespace
{

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button b)
{
    switch (b) {
    case Button::Ok:
    case Button::Yes:
    case Button::Retry:
        return QMessageBox::AcceptRole;
    case Button::No:
        return QMessageBox::NoRole;
    case Button::Cancel:
    case Button::Abort:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::ActionRole;
    }
}

} // namespace

QString ButtonText(Button b)
{
    // The toolkit's texts of its standard buttons, in the language installed;
    // the platform's own English where there is no translation.
    const auto text = [](const char* toolkit, const char* english) {
        const QString t = QCoreApplication::translate("QPlatformTheme", toolkit);
        return t == QLatin1String(toolkit) ? QString::fromLatin1(english) : t;
    };
    switch (b) {
    case Button::Ok:
        return text("OK", "OK");
    case Button::Cancel:
        return text("Cancel", "Cancel");
    case Button::Yes:
        return text("&Yes", "&Yes");
    case Button::No:
        return text("&No", "&No");
    case Button::Abort:
        return text("Abort", "&Abort");
    case Button::Retry:
        return text("Retry", "&Retry");
    case Button::Ignore:
        return text("Ignore", "&Ignore");
    case Button::None:
        break;
    }
    return {};
}

namespace
{

// A window not shown yet (the main window while its first show opens the
// command-line files) would place a box at its unset position: such a box is
// centred on the screen instead.
QWidget* shownOrNone(QWidget* parent) { return parent && parent->isVisible() ? parent : nullptr; }

} // namespace

void SetFileDialogFilters(QFileDialog& dlg, const std::vector<FileFilter>& filters, int index)
{
    // The toolkit's own dialog, so that the list shows each description as it
    // is written: the toolkit reads a filter's patterns from its text and would
    // show them after the description a second time.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (const auto& f : filters)
        texts << f.description + " (" + f.patterns.join(' ') + ")";
    dlg.setNameFilters(texts);
    if (index >= 0 && index < texts.size()) dlg.selectNameFilter(texts[index]);
    // The dialog picks the filter by its place in the list, not by the text shown.
    if (auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count() && i < static_cast<int>(filters.size()); ++i)
            combo->setItemText(i, filters[static_cast<std::size_t>(i)].description);
}

void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& r)
{
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
    SetFileDialogFilters(dlg, r.filters, r.filterIndex);
    // The toolkit would add the default extension to every name without one,
    // typed or picked, before the caller sees it; an open dialog leaves that
    // to its caller, which completes only a name of no file.
    if (r.save) dlg.setDefaultSuffix(r.defaultExtension);
    if (!r.initialPath.isEmpty()) dlg.selectFile(r.initialPath);
}

namespace
{

class DesktopDialogs final : public DialogService
{
  public:
    Button messageBox(QWidget* parent, const MessageBoxRequest& r) override
    {
        // A CR alone (as in the platform's message texts) is a line break too.
        QString text = r.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(toQt(r.icon), r.caption, text, QMessageBox::NoButton, shownOrNone(parent));
        std::vector<std::pair<QAbstractButton*, Button>> map;
        for (Button b : r.buttons) {
            QPushButton* pb = box.addButton(ButtonText(b), roleOf(b));
            map.emplace_back(pb, b);
            if (b == r.escapeButton) box.setEscapeButton(pb);
        }
        if (!map.empty()) box.setDefaultButton(static_cast<QPushButton*>(map.front().first));
        box.exec();
        for (auto& [qb, b] : map)
            if (box.clickedButton() == qb) return b;
        return r.escapeButton != Button::None ? r.escapeButton : Button::Cancel;
    }

    std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& r) override
    {
        QFileDialog dlg(shownOrNone(parent), r.title);
        SetUpFileDialog(dlg, r);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().first();
    }

    int runModal(QDialog* dialog) override { return dialog->exec(); }
};

DesktopDialogs& desktop()
{
    static DesktopDialogs d;
    return d;
}

DialogService* current = nullptr;

} // namespace

DialogService& dialogs() { return current ? *current : desktop(); }

DialogService* setDialogs(DialogService* service)
{
    DialogService* old = current;
    current = service;
    return old;
}

QString withDefaultExtension(const QString& path, const QString& defaultExtension)
{
    if (path.isEmpty() || defaultExtension.isEmpty()) return path;
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + '.' + defaultExtension;
}

QString openedName(const QString& path, const QString& defaultExtension)
{
    return QFileInfo(path).isFile() ? path : withDefaultExtension(path, defaultExtension);
}

} // namespace ui
