/*
 * Shows errors that escape a command in one error box through the dialog service, and creates the
 * single application object on first use. Dispatch runs a command and sorts what it throws: an
 * abort ends quietly, memory exhaustion gets a fixed text, and any other standard exception is
 * shown by its message.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Errors.h"
#include "platform/ui/DialogService.h"

#include <QApplication>

namespace vcl
{

TApplication& Application()
{
    static TApplication app;
    return app;
}

void TApplication::ShowException(const QString& message)
{
    ui::MessageBoxRequest r;
    r.caption = Title;
    r.text = message;
    r.icon = ui::Icon::Error;
    r.buttons = {ui::Button::Ok};
    r.escapeButton = ui::Button::Ok;
    ui::dialogs().messageBox(MainForm, r);
}

void TApplication::ShowException(const std::exception& e)
{
    // Platform exceptions carry their own message; any other gives what(), read in the local 8-bit
    // encoding.
    if (auto* v = dynamic_cast<const Exception*>(&e))
        ShowException(v->Message());
    else
        ShowException(QString::fromLocal8Bit(e.what()));
}

bool TApplication::Dispatch(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const EAbort&) {
    } catch (const std::bad_alloc&) {
        ShowException(QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        ShowException(e);
    }
    return false;
}

} // namespace vcl
