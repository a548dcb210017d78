#pragma once
// Every modal interaction of both programs goes through this service: message
// boxes, file dialogs and modal runs of our own forms. The desktop service
// shows real dialogs; tests install a scripted one.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;
class QDialog;
class QFileDialog;

namespace ui
{

enum class Icon { None, Information, Warning, Question, Error };

// Buttons a box offers, and the one it returns.
enum class Button { None = 0, Ok, Cancel, Yes, No, Abort, Retry, Ignore };
using Buttons = std::vector<Button>;

struct MessageBoxRequest {
    QString caption;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons{Button::Ok};
    Button escapeButton = Button::None; // what Esc or the close box answers
};

struct FileFilter {
    QString description;
    QStringList patterns; // "*.htm", "*.html"
};

struct FileDialogRequest {
    bool save = false;
    QString title; // empty: the system's own
    std::vector<FileFilter> filters;
    int filterIndex = 0;
    QString defaultExtension; // without the dot
    QString initialPath;
    bool confirmOverwrite = false;
};

class DialogService
{
  public:
    virtual ~DialogService() = default;
    virtual Button messageBox(QWidget* parent, const MessageBoxRequest& request) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> fileDialog(QWidget* parent, const FileDialogRequest& request) = 0;
    // Runs one of our own forms modally and returns its result code.
    virtual int runModal(QDialog* dialog) = 0;
};

// The text of a standard button, in the language installed (Translations.h).
QString ButtonText(Button button);

// The service in use; the desktop one unless a test installed another.
DialogService& dialogs();
// Installs a service (nullptr puts the desktop one back); returns the previous one.
DialogService* setDialogs(DialogService* service);

// Gives a file dialog these filters, each shown by its description alone, and
// selects the one at `index` (0-based).
void SetFileDialogFilters(QFileDialog& dialog, const std::vector<FileFilter>& filters, int index);

// Sets a file dialog up as the request asks (the desktop service's dialogs).
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Applies a request's filters and default extension to a typed name the way the
// file dialogs do: a name without an extension gets the default one.
QString withDefaultExtension(const QString& path, const QString& defaultExtension);
// The name an open dialog gives: a file that exists as it is, with or without
// an extension; the default extension completes only a name of no file.
QString openedName(const QString& path, const QString& defaultExtension);

} // namespace ui
