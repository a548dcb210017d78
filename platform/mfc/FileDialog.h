#pragma once
// CFileDialog: the open and save dialogs, through the dialog service.
#include "platform/mfc/String.h"

class QWidget;

namespace mfc
{

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

class CFileDialog
{
  public:
    // filter: pairs of text and patterns separated by '|' ("Text (*.txt)|*.txt|All (*.*)|*.*||");
    // several patterns of one pair are separated by ';'.
    CFileDialog(BOOL openFileDialog, const char16_t* defaultExt = nullptr, const char16_t* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char16_t* filter = nullptr,
                QWidget* parent = nullptr);

    // IDOK with a chosen file, else IDCANCEL.
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; } // full path
    CString GetFileName() const;                   // without its folder

  private:
    BOOL open_;
    CString defaultExt_;
    CString fileName_;
    DWORD flags_;
    CString filter_;
    QWidget* parent_;
    CString m_path;
};

} // namespace mfc
