#pragma once
// The main dialog: an edit box with the text of a file, loaded from and saved
// to UTF-8 text files, a choice of three font sizes, and the inspector and
// the about box.
#include "UTF8Conv.h"

#include "platform/mfc/Wnd.h"

#include <QIcon>
#include <memory>
#include <vector>

namespace Ui
{
class PellwickForm;
}

class CPellwickDlg : public mfc::CDialog
{
  public:
    CPellwickDlg();
    ~CPellwickDlg() override;

    void OnBnClickedOpen();
    void OnBnClickedSave();
    void OnBnClickedClear();
    void OnBnClickedAbout();
    void OnBnClickedExploreUtf8();
    void OnCbnSelchangeFontSize();

    QIcon m_hIcon;
    mfc::CEdit m_fileContentEdit;
    mfc::CComboBox m_fontSizeCombo;
    mfc::CFont m_fontNormal;
    mfc::CFont m_fontMedium;
    mfc::CFont m_fontBig;

  protected:
    void LoadTemplate() override;
    void DoDataExchange(mfc::CDataExchange* dx) override;
    mfc::BOOL OnInitDialog() override;
    // Esc, Alt+F4 and the close box: text typed or changed since the last
    // Open, Save or Clear is given up only when the user says so.
    void OnCancel() override;
    void OnOK() override;

  private:
    void CreateEditFonts();
    void InitFontSizeCombo();
    bool MayDiscardText();

    std::unique_ptr<Ui::PellwickForm> ui_;
};

// Replaces the list with the lines of a multi-line edit box, exactly as many
// as it counts, each whole whatever its length.
void GetEditControlLines(mfc::CEdit& edit, std::vector<CString>& lines);
// Replaces the edit box's text with the lines, joined by CR LF; N lines show
// as N lines of the box.
void SetEditControlLines(mfc::CEdit& edit, const std::vector<CString>& lines);
