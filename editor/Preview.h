#pragma once
// The preview of a saved HTML document in the desktop's browser, and the
// help window.
#include <QString>

class QWidget;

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
// "Zobacz": an HTML file goes to the browser; any other file gets a notice.
void showDocument(const QString& path);
// A fresh help window each time, owned by `owner`, run modally and freed
// when it closes.
void showHelp(QWidget* owner);

} // namespace preview
