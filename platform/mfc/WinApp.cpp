/*
 * Keeps the framework's process-wide state: the resource module and the current application
 * object, both held as file-scope pointers that are not owned. AfxWinMain makes the QApplication,
 * installs fonts and translations, settles the title, runs InitInstance and then the Qt event
 * loop. AfxMessageBox turns the type bits into a request for the dialog service and maps the
 * pressed button back to an ID result. Every handler connected through the detail helpers runs
 * inside AfxCallWndProc, which routes CException and std::bad_alloc to the application's
 * ProcessWndProcException, or to the standard error box when no application exists.
 */
#include "platform/mfc/WinApp.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Translations.h"

#include "platform/mfc/DialogUnits.h"
#include "platform/mfc/Exceptions.h"
#include "platform/ui/DialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

#include <new>

namespace mfc
{
namespace
{

// Set by AfxSetResourceHandle and not owned; the module must outlive its use, and while it is null
// every icon, bitmap and string lookup fails.
const ResourceModule* resources = nullptr;
// The most recently constructed CWinApp; AfxWinMain needs one to exist before it is called.
CWinApp* theApplication = nullptr;

ui::Icon iconOf(UINT type)
{
    // Only bits 4 to 7 count: MB_ICONSTOP | MB_OKCANCEL (0x11) gives Error, while a value such as
    // 0x50 matches no case and gives None.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return ui::Icon::Error;
    case MB_ICONQUESTION:
        return ui::Icon::Question;
    case MB_ICONEXCLAMATION:
        return ui::Icon::Warning;
    case MB_ICONASTERISK:
        return ui::Icon::Information;
    default:
        return ui::Icon::None;
    }
}

int idOf(ui::Button b)
{
    switch (b) {
    case ui::Button::Ok:
        return IDOK;
    case ui::Button::Cancel:
        return IDCANCEL;
    case ui::Button::Yes:
        return IDYES;
    case ui::Button::No:
        return IDNO;
    case ui::Button::Abort:
        return IDABORT;
    case ui::Button::Retry:
        return IDRETRY;
    case ui::Button::Ignore:
        return IDIGNORE;
    case ui::Button::None:
        break;
    }
    // A box closed without a button (None) reads as IDCANCEL.
    return IDCANCEL;
}

// CException::ReportError's box: the exception's message, else the string
// table's row `messageId`, else the framework's own text.
int reportError(const CException& e, UINT type, UINT messageId)
{
    CString message;
    // An empty exception message counts as none; a failed LoadString leaves the message empty, so
    // the framework's text is used instead.
    if (!e.GetErrorMessage(message) || message.IsEmpty()) {
        if (messageId == 0 || !message.LoadString(messageId)) message = CString(AfxInternalFailureText());
    }
    return AfxMessageBox(message, type);
}

// Registers reportError as a side effect of initialising this constant; the constant's value is
// never read.
[[maybe_unused]] const bool errorReporterInstalled = (AfxSetErrorReporter(&reportError), true);

void showStandardError(const CException& e)
{
    // Memory exceptions get the fixed out-of-memory text in a system-modal box and never reach
    // ReportError.
    if (dynamic_cast<const CMemoryException*>(&e))
        AfxMessageBox(CString(AfxOutOfMemoryText()), MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    else
        e.ReportError(MB_ICONSTOP);
}

} // namespace

void AfxSetResourceHandle(const ResourceModule* module) { resources = module; }
const ResourceModule* AfxGetResourceHandle() { return resources; }

QIcon AfxLoadIcon(UINT id)
{
    if (!resources) return {};
    auto it = resources->icons.find(id);
    return it == resources->icons.end() ? QIcon() : QIcon(it->second);
}

QPixmap AfxLoadBitmap(UINT id)
{
    if (!resources) return {};
    auto it = resources->bitmaps.find(id);
    return it == resources->bitmaps.end() ? QPixmap() : QPixmap(it->second);
}

CWinApp::CWinApp(const char16_t* appName)
{
    // A null name leaves the title empty, and AfxWinMain later fills it from the program file's
    // name.
    if (appName) m_pszAppName = CString(appName);
    theApplication = this;
}

CWinApp::~CWinApp()
{
    // Clears the pointer only when it still names this object, so destroying an older application
    // object does not drop a newer one.
    if (theApplication == this) theApplication = nullptr;
}

void CWinApp::ProcessWndProcException(const CException& e) { showStandardError(e); }

void CWinApp::SetRegistryKey(const char16_t* key)
{
    QCoreApplication::setOrganizationName(QString::fromUtf16(key));
}

CWinAppEx::CWinAppEx(BOOL, const char16_t* appName) : CWinApp(appName) {}

CWinApp* AfxGetApp() { return theApplication; }

QWidget* AfxGetMainWnd() { return theApplication ? theApplication->m_pMainWnd : nullptr; }

CString AfxGetAppName()
{
    if (theApplication && !theApplication->m_pszAppName.IsEmpty()) return theApplication->m_pszAppName;
    // completeBaseName drops only the last suffix: a program file "/opt/my.tool.bin" gives
    // "my.tool".
    return CString(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
}

int AfxWinMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fonts and translations are installed before InitInstance, so the windows it builds already
    // see them.
    ui::InstallFontSubstitutions();
    ui::InstallTranslations();
    CWinApp* theApp = AfxGetApp();
    // Without a constructed CWinApp the program ends with code 1.
    if (!theApp) return 1;
    if (theApp->m_pszAppName.IsEmpty()) theApp->m_pszAppName = AfxGetAppName();
    QApplication::setApplicationName(theApp->m_pszAppName.toQString());
    // When InitInstance fails, ExitInstance's value becomes the exit code and no event loop runs.
    if (!theApp->InitInstance()) return theApp->ExitInstance();
    const int code = QApplication::exec();
    // After the loop, ExitInstance's return value is discarded and the exit code comes from exec.
    theApp->ExitInstance();
    return code;
}

int AfxMessageBox(const CString& text, UINT type, UINT)
{
    ui::MessageBoxRequest r;
    r.caption = AfxGetAppName().toQString();
    r.text = text.toQString();
    // The default branch covers MB_OK and any unknown kind from 6 to 15. The Abort/Retry/Ignore
    // and Yes/No boxes leave escapeButton unset.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        r.buttons = {ui::Button::Ok, ui::Button::Cancel};
        r.escapeButton = ui::Button::Cancel;
        break;
    case MB_ABORTRETRYIGNORE:
        r.buttons = {ui::Button::Abort, ui::Button::Retry, ui::Button::Ignore};
        break;
    case MB_YESNOCANCEL:
        r.buttons = {ui::Button::Yes, ui::Button::No, ui::Button::Cancel};
        r.escapeButton = ui::Button::Cancel;
        break;
    case MB_YESNO:
        r.buttons = {ui::Button::Yes, ui::Button::No};
        break;
    case MB_RETRYCANCEL:
        r.buttons = {ui::Button::Retry, ui::Button::Cancel};
        r.escapeButton = ui::Button::Cancel;
        break;
    default:
        r.buttons = {ui::Button::Ok};
        r.escapeButton = ui::Button::Ok;
        break;
    }
    // A default icon is added only when no icon bit is set: MB_YESNO (0x4) becomes 0x24 and shows
    // Question, while Retry/Cancel and Abort/Retry/Ignore boxes stay without an icon.
    if ((type & MB_ICONMASK) == 0) {
        const UINT kind = type & MB_TYPEMASK;
        if (kind == MB_OK || kind == MB_OKCANCEL)
            type |= MB_ICONEXCLAMATION;
        else if (kind == MB_YESNO || kind == MB_YESNOCANCEL)
            type |= MB_ICONQUESTION;
    }
    r.icon = iconOf(type);
    // An open modal dialog is preferred as the owner, so the box stacks above it; otherwise the
    // main window is used, and that may be null.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = AfxGetMainWnd();
    return idOf(ui::dialogs().messageBox(owner, r));
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT)
{
    CString text;
    // LoadString's result is ignored, so a missing id shows a box with empty text.
    text.LoadString(idPrompt);
    return AfxMessageBox(text, type);
}

bool AfxCallWndProc(const std::function<void()>& handler)
{
    // Only CException and std::bad_alloc are caught; any other exception passes up to the caller.
    try {
        handler();
        return true;
    } catch (const CException& e) {
        if (CWinApp* app = AfxGetApp())
            app->ProcessWndProcException(e);
        else
            showStandardError(e);
    } catch (const std::bad_alloc&) {
        // A bad_alloc is turned into a local CMemoryException so that it takes the same reporting
        // path as a framework memory exception.
        const CMemoryException e;
        if (CWinApp* app = AfxGetApp())
            app->ProcessWndProcException(e);
        else
            showStandardError(e);
    }
    return false;
}

namespace detail
{

void connectClicked(QAbstractButton* button, QObject* context, std::function<void()> f)
{
    // The connection is tied to `context`, so it goes away when that object is destroyed; the
    // moved function lives inside the lambda.
    QObject::connect(button, &QAbstractButton::clicked, context, [f = std::move(f)] { AfxCallWndProc(f); });
}

void connectSelchange(QComboBox* combo, QObject* context, std::function<void()> f)
{
    // QComboBox::activated fires on a user choice, not on setCurrentIndex; the chosen index is
    // discarded.
    QObject::connect(combo, &QComboBox::activated, context, [f = std::move(f)](int) { AfxCallWndProc(f); });
}

} // namespace detail

} // namespace mfc
