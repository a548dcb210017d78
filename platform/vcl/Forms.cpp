/*
 * Computes and applies a centred window placement. FitClientSize and DesktopCenterPlacement are
 * pure geometry on rectangles and margins; PlaceDesktopCenter measures the real frame from the
 * widget's geometry and frame geometry, passes both to them, then resizes and moves the window.
 */
#include "platform/vcl/Forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vcl
{

QSize FitClientSize(QSize client, const QRect& available, const QMargins& frame)
{
    // With available 1920x1040 and a frame of 8, 31, 8, 8 the room is 1904x1001, so a 2000x900
    // client becomes 1904x900: boundedTo keeps the smaller value of each dimension.
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    return client.boundedTo(room);
}

QRect DesktopCenterPlacement(const QRect& desktop, const QRect& available, const QMargins& frame,
                             QSize client)
{
    client = FitClientSize(client, available, frame);
    const int frameWidth = client.width() + frame.left() + frame.right();
    const int frameHeight = client.height() + frame.top() + frame.bottom();
    // The frame is centred on the whole desktop: on a desktop 3840 wide, a frame 1000 wide starts
    // at 1420.
    int left = std::max(0, desktop.x() + (desktop.width() - frameWidth) / 2);
    int top = std::max(0, desktop.y() + (desktop.height() - frameHeight) / 2);
    // The upper bound is raised to at least the lower one because std::clamp needs lo <= hi; a
    // frame wider than the area then starts at its left edge. right()+1 is used since QRect's
    // right edge is inclusive.
    left = std::clamp(left, available.left(), std::max(available.left(), available.right() + 1 - frameWidth));
    top = std::clamp(top, available.top(), std::max(available.top(), available.bottom() + 1 - frameHeight));
    // The frame's top-left moves in by the margins to give the client area's.
    return QRect(QPoint(left + frame.left(), top + frame.top()), client);
}

void PlaceDesktopCenter(QWidget* window)
{
    QRect desktop;
    // The union of every screen's geometry is the desktop's bounding box.
    for (QScreen* s : QGuiApplication::screens())
        desktop = desktop.united(s->geometry());
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // The margins are the differences between the two rectangles; they are all zero while the
    // window has no frame yet.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // No larger than one screen's free area; on several screens the frame
    // stays centred on all of them, within their free areas together.
    const QSize client = FitClientSize(inner.size(), screen->availableGeometry(), frame);
    const QRect placed = DesktopCenterPlacement(desktop, screen->availableVirtualGeometry(), frame, client);
    // The window is resized only when fitting made it smaller.
    if (placed.size() != inner.size()) window->resize(placed.size());
    // A window's position is that of its frame.
    window->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace vcl
