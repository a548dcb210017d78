#include "platform/vcl/Fonts.h"

#include <QFont>
#include <QStringList>

namespace vcl {

void InstallFontSubstitutions()
{
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    const QStringList wide{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char* face : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Arial"})
        QFont::insertSubstitutions(QString::fromLatin1(face), sans);
    QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
    QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"), wide);
}

}  // namespace vcl
