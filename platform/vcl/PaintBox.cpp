/*
 * Each paint request goes to OnPaint with a painter on the box, if one is set.
 */
#include "PaintBox.h"

#include <QPainter>

namespace vcl
{

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint) return;
    QPainter canvas(this);
    OnPaint(this, canvas);
}

} // namespace vcl
