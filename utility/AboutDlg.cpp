/*
 * Builds the about box from its generated form and shows the contact address as a link whose
 * target is a mailto: URL. OnInitDialog relies on ui_, which LoadTemplate creates.
 */
#include "AboutDlg.h"

#include "resource.h"
#include "ui_AboutDlg.h"

using namespace mfc;

const char16_t* const kContactAddress = u"pellwick@example.org";

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::LoadTemplate()
{
    ui_ = std::make_unique<Ui::AboutForm>();
    ui_->setupUi(this);
    ui_->IDC_STATIC_CONTACT_LINK->setText(QString::fromUtf16(kContactAddress));
    ui_->IDC_STATIC_ICON->setPixmap(AfxLoadIcon(IDR_MAINFRAME).pixmap(32, 32));
    OnBnClicked(ui_->IDOK, static_cast<CDialog*>(this), &CAboutDlg::OnOK);
}

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_STATIC_CONTACT_LINK, m_link);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The link's text is the bare address, set in LoadTemplate; this makes a click open the
    // mailto: URL built from it.
    m_link.SetURL(CString(u"mailto:") + kContactAddress);
    ui_->IDOK->setFocus();
    return TRUE;
}
