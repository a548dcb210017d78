#pragma once
// The toolkit's own translations (file dialogs, standard buttons, the edit
// fields' menus) and those of the platform's standard texts (message box
// captions and buttons), for the user's language. The programs' own texts are
// never translated.
#include <QLocale>
#include <QString>

namespace ui
{

// Loads both for `locale` in place of any loaded before; the platform's
// English texts stay where there is no translation. True when the toolkit's
// translations for that language were found.
bool InstallTranslations(const QLocale& locale = QLocale());

// A standard text of the platform ("Confirm", "Warning", "Error",
// "Information"), in the language installed.
QString StandardText(const char* english);

} // namespace ui
