/*
 * Decides by file extension whether a document can be previewed: showDocument passes .htm and
 * .html files to the shell as a file URL built from the absolute path, and answers anything else
 * with a message box. showHelp makes one help window per call and points FPomoc at it.
 */
#include "Preview.h"

#include "pomoc.h"

#include "platform/shell/Shell.h"
#include "platform/ui/DialogService.h"
#include "platform/vcl/Dialogs.h"

#include <QFileInfo>
#include <QUrl>
#include <memory>

namespace preview
{

QString ExtractFileExt(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0) return {};
    // A dot inside a folder name gives no extension: for "a.b/c" the "/" stands after the dot, so
    // the result is empty.
    for (QChar delimiter : {u'/', u'\\', u':'})
        if (path.lastIndexOf(delimiter) > dot) return {};
    return path.mid(dot);
}

bool IsHtmlFile(const QString& path)
{
    const QString ext = ExtractFileExt(path);
    return ext == QLatin1String(".htm") || ext == QLatin1String(".html");
}

void OpenInBrowser(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    shell::ShellExecuteOpen(url.toString(QUrl::FullyEncoded));
}

void showDocument(const QString& path)
{
    if (IsHtmlFile(path)) {
        OpenInBrowser(path);
        return;
    }
    vcl::MessageDlg(QStringLiteral("Skarbie!!\r\nReaguję tylko na pliki HTML. Taki plik to ja mam ...!"),
                    vcl::mtCustom, {vcl::mbOK});
}

void showHelp(QWidget* owner)
{
    std::unique_ptr<TFPomoc> window(new TFPomoc(owner));
    FPomoc = window.get();
    ui::dialogs().runModal(window.get());
}

} // namespace preview
