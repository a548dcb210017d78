#pragma once
// The main window's two image lists, drawn as SVG in the program's resources:
// ImageList1 holds the document tab marks (0 unchanged, 1 modified),
// ImageList2 the twenty tool bar pictures.
#include <QIcon>

namespace images
{

inline constexpr int kImageList1Count = 2;
inline constexpr int kImageList2Count = 20;

// The picture at index of the list, 16 x 16 (with a sharper copy for
// high-density screens); a null icon for an index the list does not hold.
QIcon imageList1(int index);
QIcon imageList2(int index);

} // namespace images
