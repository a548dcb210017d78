/*
 * Converts layouts given in dialog units into pixels. DialogBaseUnits measures a font,
 * MapDialogRect scales a rectangle by those base units, and ApplyDialogTemplate applies both to a
 * dialog's child widgets and to its own size, which it then fixes.
 */
#include "platform/mfc/DialogUnits.h"

#include "platform/ui/Fonts.h"

#include <QFontMetrics>
#include <QWidget>

namespace mfc
{

QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int sum =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average width; adding 1 and halving rounds it. A
    // sum of 364 gives 14, then (14+1)/2 = 7.
    return QSize((sum / 26 + 1) / 2, fm.height());
}

QRect MapDialogRect(const QRect& du, QSize base)
{
    auto mulDiv = [](int v, int m, int d) {
        const long long p = static_cast<long long>(v) * m;
        // Rounds half away from zero. For example, v=3, m=7, d=4 gives (21+2)/4 = 5.
        return static_cast<int>(p >= 0 ? (p + d / 2) / d : (p - d / 2) / d);
    };
    const int left = mulDiv(du.left(), base.width(), 4);
    const int top = mulDiv(du.top(), base.height(), 8);
    // The right and bottom edges are converted from the unit edges rather than from the width and
    // height. Edges that meet in units then still meet after rounding.
    const int right = mulDiv(du.left() + du.width(), base.width(), 4);
    const int bottom = mulDiv(du.top() + du.height(), base.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}

void ApplyDialogTemplate(QWidget* dialog)
{
    ui::InstallFontSubstitutions();
    const QSize base = DialogBaseUnits(dialog->font());
    for (QObject* o : dialog->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Top-level windows parented to the dialog keep their own geometry.
        if (!w || w->isWindow()) continue;
        w->setGeometry(MapDialogRect(w->geometry(), base));
    }
    // The dialog's current size is read as a size in dialog units.
    const QRect client = MapDialogRect(QRect(QPoint(0, 0), dialog->size()), base);
    dialog->setFixedSize(client.size());
}

} // namespace mfc
