#pragma once
// The UTF-8 inspector: a typed string shown as its UTF-16 code units and its
// UTF-8 bytes in hexadecimal, each list ready to be copied to the clipboard.
#include "platform/mfc/Wnd.h"

#include <memory>

namespace Ui
{
class Utf8InspectorForm;
}

using mfc::CString;

// "0x%04X" for each unit, separated by ", "; exactly `count` units.
CString FormatUtf16Words(const char16_t* units, int count);
// "0x%02X" for each byte (as unsigned), separated by ", "; exactly `count` bytes.
CString FormatUtf8Bytes(const unsigned char* bytes, int count);

class CUtf8InspectorDlg : public mfc::CDialog
{
  public:
    CUtf8InspectorDlg();
    ~CUtf8InspectorDlg() override;

    void OnBnClickedClear();
    void OnBnClickedProcess();
    void OnBnClickedCopyUtf16Words();
    void OnBnClickedCopyUtf8Bytes();

    mfc::CEdit m_utf16Edit;
    mfc::CEdit m_utf16WordsEdit;
    mfc::CEdit m_utf8BytesEdit;
    mfc::CFont m_inputFont;

  protected:
    void LoadTemplate() override;
    void DoDataExchange(mfc::CDataExchange* dx) override;
    mfc::BOOL OnInitDialog() override;

  private:
    void CopyEditText(mfc::CEdit& edit);
    void CopyTextToClipboard(const char16_t* text);

    std::unique_ptr<Ui::Utf8InspectorForm> ui_;
};
