#pragma once
// The application object, the program's resources, the application message
// box and the dispatcher through which every message handler runs.
#include "platform/mfc/String.h"

#include <QIcon>
#include <QPixmap>
#include <functional>
#include <map>

class QWidget;
class QAbstractButton;
class QComboBox;

namespace mfc
{

class CException;

// What the program's resource script holds: the string table, and its
// pictures as Qt resource paths.
struct ResourceModule {
    std::map<UINT, QString> strings;
    std::map<UINT, QString> icons;
    std::map<UINT, QString> bitmaps;
};
void AfxSetResourceHandle(const ResourceModule* module);
const ResourceModule* AfxGetResourceHandle();
QIcon AfxLoadIcon(UINT id);     // null icon when missing
QPixmap AfxLoadBitmap(UINT id); // drawn at the picture's own size; null when missing

class CWinApp
{
  public:
    explicit CWinApp(const char16_t* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Shows an exception that escaped a message handler; the program goes on.
    virtual void ProcessWndProcException(const CException& e);

    // Names the per-user settings key: here the organisation name.
    void SetRegistryKey(const char16_t* key);

    // The application title; the caption of every message box.
    CString m_pszAppName;
    QWidget* m_pMainWnd = nullptr;
};

class CWinAppEx : public CWinApp
{
  public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE, const char16_t* appName = nullptr);
};

CWinApp* AfxGetApp();
QWidget* AfxGetMainWnd();
// The application title: the application's name, else the program file's name
// without its extension.
CString AfxGetAppName();

// The program's entry: makes the Qt application, initialises the framework
// (title, fonts) and calls InitInstance; when that returns FALSE the program
// ends without a message loop of its own.
int AfxWinMain(int argc, char** argv);

// The application message box, owned by the active window and captioned with
// the application title. A box without an icon of MB_OK or MB_OKCANCEL type
// gets the exclamation icon, a Yes/No box the question icon.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = UINT(-1));

// Runs one message handler; a framework exception it raises is shown by the
// application (or the standard error box when there is none) and the
// program goes on. Returns false when the handler ended with an exception.
bool AfxCallWndProc(const std::function<void()>& handler);

// Message map entries: BN_CLICKED and CBN_SELCHANGE, bound to a member.
template <class T> void OnBnClicked(QAbstractButton* button, T* target, void (T::*handler)());
template <class T> void OnCbnSelchange(QComboBox* combo, T* target, void (T::*handler)());

namespace detail
{
void connectClicked(QAbstractButton* button, QObject* context, std::function<void()> f);
void connectSelchange(QComboBox* combo, QObject* context, std::function<void()> f);
} // namespace detail

template <class T> void OnBnClicked(QAbstractButton* button, T* target, void (T::*handler)())
{
    detail::connectClicked(button, target, [target, handler] { (target->*handler)(); });
}
template <class T> void OnCbnSelchange(QComboBox* combo, T* target, void (T::*handler)())
{
    detail::connectSelchange(combo, target, [target, handler] { (target->*handler)(); });
}

} // namespace mfc
