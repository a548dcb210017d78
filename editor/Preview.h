#pragma once
// The preview of a saved HTML document in the desktop's browser.
#include <QString>

namespace preview
{

// The part of `path` from its last "." on, when that dot stands after the last
// "/", "\" and ":"; otherwise empty.
QString ExtractFileExt(const QString& path);
// Exactly ".htm" or ".html", letter case counting.
bool IsHtmlFile(const QString& path);
// Hands the file, as it lies on disk, to the desktop's default program for it
// (the shell's "Open" verb): as one file URL, never through a command line.
// A relative path counts from the current folder. The result is not examined.
void OpenInBrowser(const QString& path);

} // namespace preview
