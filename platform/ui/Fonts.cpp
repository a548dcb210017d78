/*
 * Fills the toolkit's global font substitution table once per process, so the face names the forms
 * use resolve to fonts installed here. The function-local static runs its initialiser only on the
 * first call, and later calls return at once.
 */
#include "platform/ui/Fonts.h"

#include <QFont>
#include <QStringList>

namespace ui
{

void InstallFontSubstitutions()
{
    static const bool installed = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        // Six dialog and sans faces share one list, tried in order: the first family of the two
        // that is present is used.
        for (const char* face :
             {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "Arial", "Tahoma"})
            QFont::insertSubstitutions(QString::fromLatin1(face), sans);
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)installed;
}

} // namespace ui
