/*
 * Keeps the constructor's arguments. DoModal turns them into a dialog service request: save or
 * open, the default extension without its dot, the initial path, an overwrite prompt for saves
 * only, and filters parsed from the '|' pairs. When a file is chosen, it stores the path, adjusted
 * by the extension helper that suits the mode.
 */
#include "platform/mfc/FileDialog.h"

#include "platform/ui/DialogService.h"

#include <QFileInfo>

namespace mfc
{

CFileDialog::CFileDialog(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName,
                         DWORD flags, const char16_t* filter, QWidget* parent)
    : open_(openFileDialog), defaultExt_(defaultExt), fileName_(fileName), flags_(flags), filter_(filter),
      parent_(parent)
{
}

INT_PTR CFileDialog::DoModal()
{
    ui::FileDialogRequest r;
    r.save = !open_;
    QString ext = defaultExt_.toQString();
    // ".txt" becomes "txt"; "txt" stays as it is.
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    r.defaultExtension = ext;
    r.initialPath = fileName_.toQString();
    // An open dialog never asks about overwriting, whatever the flags say.
    r.confirmOverwrite = r.save && (flags_ & OFN_OVERWRITEPROMPT);
    const QStringList parts = filter_.toQString().split(u'|');
    // i + 1 < size makes sure each description has its patterns. "Text (*.txt)|*.txt|All
    // (*.*)|*.*||" splits into six parts, and the empty fifth part ends the loop at the break.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        ui::FileFilter f;
        f.patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" is every file there; here it would hide the names without a
        // dot (README, Makefile), so it becomes "*".
        for (QString& p : f.patterns)
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        // The text is shown as it stands, "(*.*)" included.
        f.description = parts[i];
        r.filters.push_back(f);
    }
    const std::optional<QString> chosen = ui::dialogs().fileDialog(parent_, r);
    // An empty choice is treated as a cancel, and m_path keeps its previous value.
    if (!chosen || chosen->isEmpty()) return IDCANCEL;
    m_path = CString(r.save ? ui::withDefaultExtension(*chosen, r.defaultExtension)
                            : ui::openedName(*chosen, r.defaultExtension));
    return IDOK;
}

// Derived from m_path, so it is empty until DoModal has returned IDOK.
CString CFileDialog::GetFileName() const { return CString(QFileInfo(m_path.toQString()).fileName()); }

} // namespace mfc
