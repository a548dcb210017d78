#pragma once
// Dialog templates give positions and sizes in dialog units: a quarter of the
// dialog font's average character width horizontally, an eighth of its height
// vertically. This is the one place where they become pixels.
#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace mfc
{

// Average character width and height of the font, in pixels.
QSize DialogBaseUnits(const QFont& font);
// MapDialogRect: dialog units to pixels with the given base units.
QRect MapDialogRect(const QRect& dialogUnits, QSize baseUnits);

// A form whose geometry was laid out in dialog units (the dialog's size and
// each child's position and size, as its template gives them) is converted
// to pixels for the dialog's own font, and its size is fixed.
void ApplyDialogTemplate(QWidget* dialog);

} // namespace mfc
