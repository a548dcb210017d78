#include "ImageLists.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

static void initImageResources()
{
    // The resources live in a static library: register them before first use.
    static const bool done = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)done;
}

namespace images
{

namespace
{

QIcon render(const QString& path)
{
    initImageResources();
    QSvgRenderer svg(path);
    if (!svg.isValid()) return {};
    QIcon icon;
    // A sharper copy only where a screen needs one.
    const int sharpest = qApp && qApp->devicePixelRatio() > 1.0 ? 2 : 1;
    for (int scale = 1; scale <= sharpest; ++scale) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon imageList1(int index)
{
    if (index < 0 || index >= kImageList1Count) return {};
    return render(QStringLiteral(":/ImageList1/%1.svg").arg(index));
}

QIcon imageList2(int index)
{
    if (index < 0 || index >= kImageList2Count) return {};
    return render(QStringLiteral(":/ImageList2/%1.svg").arg(index));
}

} // namespace images
