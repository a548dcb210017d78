/*
 * Shows text typed into the first edit as a braced hexadecimal list of its UTF-16 code units and
 * another of its UTF-8 bytes. LoadTemplate builds the form and connects its four buttons,
 * DoDataExchange binds the three edits, and OnInitDialog enlarges the input's font. The copy
 * buttons read one output edit and run the clipboard steps of open, empty, set and close, showing
 * a message box at the first step that fails.
 */
#include "Utf8Dialog.h"

#include "UTF8Conv.h"
#include "resource.h"
#include "ui_Utf8Dialog.h"

#include "platform/mfc/Clipboard.h"

#include <cstring>

using namespace mfc;

// The first unit is written without a separator and each later one with ", " in front, so units
// 0x41 and 0 give "0x0041, 0x0000"; a count below one gives an empty string.
CString FormatUtf16Words(const char16_t* units, int count)
{
    CString result;
    if (count < 1) return result;
    result.Format(u"0x%04X", static_cast<unsigned>(units[0]));
    CString item;
    for (int i = 1; i < count; ++i) {
        item.Format(u"%s0x%04X", u", ", static_cast<unsigned>(units[i]));
        result += item;
    }
    return result;
}

// Works like FormatUtf16Words, so bytes 0xC3, 0xA9 and 0 give "0xC3, 0xA9, 0x00".
CString FormatUtf8Bytes(const unsigned char* bytes, int count)
{
    CString result;
    if (count < 1) return result;
    result.Format(u"0x%02X", static_cast<unsigned>(bytes[0]));
    CString item;
    for (int i = 1; i < count; ++i) {
        item.Format(u"%s0x%02X", u", ", static_cast<unsigned>(bytes[i]));
        result += item;
    }
    return result;
}

CUtf8InspectorDlg::CUtf8InspectorDlg() : CDialog(IDD_UTF8_INSPECTOR) {}

CUtf8InspectorDlg::~CUtf8InspectorDlg() = default;

void CUtf8InspectorDlg::LoadTemplate()
{
    // The form must exist before the buttons are connected, since each connection takes its button
    // from it.
    ui_ = std::make_unique<Ui::Utf8InspectorForm>();
    ui_->setupUi(this);
    OnBnClicked(ui_->IDC_BUTTON_INSPECTOR_CLEAR, this, &CUtf8InspectorDlg::OnBnClickedClear);
    OnBnClicked(ui_->IDC_BUTTON_PROCESS, this, &CUtf8InspectorDlg::OnBnClickedProcess);
    OnBnClicked(ui_->IDC_BUTTON_COPY_UTF16, this, &CUtf8InspectorDlg::OnBnClickedCopyUtf16Words);
    OnBnClicked(ui_->IDC_BUTTON_COPY_UTF8, this, &CUtf8InspectorDlg::OnBnClickedCopyUtf8Bytes);
}

void CUtf8InspectorDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EDIT_UTF16_INPUT, m_utf16Edit);
    DDX_Control(dx, IDC_EDIT_UTF16_WORDS, m_utf16WordsEdit);
    DDX_Control(dx, IDC_EDIT_UTF8_BYTES, m_utf8BytesEdit);
}

BOOL CUtf8InspectorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // 200 is in tenths of a point, so 20 points; the font is a member because the edit keeps using
    // it after this method returns.
    m_inputFont.CreatePointFont(200, u"Arial Unicode MS");
    m_utf16Edit.SetFont(&m_inputFont, TRUE);
    if (m_utf16Edit.m_hWnd) m_utf16Edit.m_hWnd->setFocus();
    return TRUE;
}

void CUtf8InspectorDlg::OnBnClickedProcess()
{
    CString text;
    m_utf16Edit.GetWindowText(text);
    if (text.IsEmpty()) {
        AfxMessageBox(IDS_NO_UTF16_INPUT, MB_ICONERROR);
        return;
    }
    // Converted before either list changes, so a failure leaves both as they
    // were; every unit that the first list shows is converted, a zero one too.
    const CStringA utf8 = UTF16ToUTF8(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    // Both counts take in the terminating zero.
    const CString words = u"{" + FormatUtf16Words(text.GetString(), text.GetLength() + 1) + u"}";
    // For "é" the two lists read {0x00E9, 0x0000} and {0xC3, 0xA9, 0x00}.
    m_utf16WordsEdit.SetWindowText(words);
    const CString bytes =
        u"{" +
        FormatUtf8Bytes(reinterpret_cast<const unsigned char*>(utf8.GetString()), utf8.GetLength() + 1) +
        u"}";
    m_utf8BytesEdit.SetWindowText(bytes);
}

void CUtf8InspectorDlg::OnBnClickedClear()
{
    m_utf16Edit.SetWindowText(CString());
    m_utf16WordsEdit.SetWindowText(CString());
    m_utf8BytesEdit.SetWindowText(CString());
}

void CUtf8InspectorDlg::OnBnClickedCopyUtf16Words() { CopyEditText(m_utf16WordsEdit); }

void CUtf8InspectorDlg::OnBnClickedCopyUtf8Bytes() { CopyEditText(m_utf8BytesEdit); }

void CUtf8InspectorDlg::CopyEditText(CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    // Only an open clipboard is handed on, and CopyTextToClipboard closes it on each of its paths.
    if (!OpenClipboard(this)) {
        AfxMessageBox(IDS_CANNOT_OPEN_CLIPBOARD, MB_ICONERROR);
        return;
    }
    CopyTextToClipboard(text.GetString());
}

void CUtf8InspectorDlg::CopyTextToClipboard(const char16_t* text)
{
    if (!EmptyClipboard()) {
        AfxMessageBox(IDS_CANNOT_EMPTY_CLIPBOARD, MB_ICONERROR);
        CloseClipboard();
        return;
    }
    // The size counts the terminating zero, so the six units of "{0x41}" need 14 bytes.
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block) {
        std::memcpy(GlobalLock(block), text, bytes);
        GlobalUnlock(block);
    }
    // The clipboard owns the block only once SetClipboardData succeeds; otherwise it is freed
    // here.
    if (!block || !SetClipboardData(CF_UNICODETEXT, block)) {
        GlobalFree(block);
        AfxMessageBox(IDS_CANNOT_SET_CLIPBOARD_DATA, MB_ICONERROR);
        CloseClipboard();
        return;
    }
    if (!CloseClipboard()) AfxMessageBox(IDS_CANNOT_CLOSE_CLIPBOARD, MB_ICONERROR);
}
