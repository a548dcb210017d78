/*
 * Registers substitutes in the toolkit's global font table for three dialog faces, a monospace
 * face and a wide-coverage face; the first installed family of each list is the one used. The
 * static initialiser runs only on the first call, so repeated calls leave the table untouched.
 */
#include "platform/vcl/Fonts.h"

#include <QFont>
#include <QStringList>

namespace vcl
{

void InstallFontSubstitutions()
{
    static const bool installed = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"), sans);
        QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg 2"), sans);
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)installed;
}

} // namespace vcl
