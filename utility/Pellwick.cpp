#include "Pellwick.h"

#include "PellwickDlg.h"

using namespace mfc;

CPellwickApp theApp;

CPellwickApp::CPellwickApp() : CWinAppEx(TRUE) {}

BOOL CPellwickApp::InitInstance()
{
    // Qt's widgets need no registration of control classes, and the program
    // uses no embedded controls of other programs.
    CWinAppEx::InitInstance();
    // Only names the settings key; nothing is stored under it.
    SetRegistryKey(u"Local AppWizard-Generated Applications");
    CPellwickDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of the program's own: the program ends here.
    return FALSE;
}
