#pragma once
// The about box: program name, version, date, author, contact link and a
// line of description.
#include "HyperLink.h"

#include "platform/mfc/Wnd.h"

#include <memory>

namespace Ui
{
class AboutForm;
}

// The contact address: the link's text, and behind "mailto:" its URL.
extern const char16_t* const kContactAddress;

class CAboutDlg : public mfc::CDialog
{
  public:
    CAboutDlg();
    ~CAboutDlg() override;

    CHyperLink m_link;

  protected:
    void LoadTemplate() override;
    void DoDataExchange(mfc::CDataExchange* dx) override;
    mfc::BOOL OnInitDialog() override;

  private:
    std::unique_ptr<Ui::AboutForm> ui_;
};
