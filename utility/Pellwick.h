#pragma once
// The application object: it runs the main dialog and ends the program when
// the dialog closes.
#include "platform/mfc/WinApp.h"

class CPellwickApp : public mfc::CWinAppEx
{
  public:
    CPellwickApp();
    mfc::BOOL InitInstance() override;
};

extern CPellwickApp theApp;
