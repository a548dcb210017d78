#pragma once
// Placing a main window centred on the desktop, the whole frame on the screen.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vcl
{

// Where a window stands when centred on `desktop` (all screens together):
// its frame, of `frame` margins around a client area of `client`, is centred
// (left and top raised to 0 when negative) and then kept whole within
// `available` (the screen's area left free by panels), the client area made
// smaller where the frame would not fit. Gives the client area's rectangle.
QRect DesktopCenterPlacement(const QRect& desktop, const QRect& available, const QMargins& frame,
                             QSize client);

// The largest client area whose frame fits `available`: `client`, made smaller
// where it does not.
QSize FitClientSize(QSize client, const QRect& available, const QMargins& frame);

// Centres a top-level window by its frame as the window system draws it (no
// frame before it is first shown), on the available area of its screen.
void PlaceDesktopCenter(QWidget* window);

} // namespace vcl
