#include "ImageLists.h"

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

namespace images {

namespace {

QIcon render(const QString& path)
{
    initImageResources();
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QIcon icon;
    for (int scale : {1, 2}) {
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

}  // namespace

QIcon imageList1(int index)
{
    if (index < 0 || index >= kImageList1Count)
        return {};
    return render(QStringLiteral(":/ImageList1/%1.svg").arg(index));
}

QIcon imageList2(int index)
{
    if (index < 0 || index >= kImageList2Count)
        return {};
    return render(QStringLiteral(":/ImageList2/%1.svg").arg(index));
}

}  // namespace images
