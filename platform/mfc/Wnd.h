#pragma once
// Windows, controls, fonts and dialogs.
//
// A CWnd is the program's object for one window: a control made by a dialog
// template is bound to it by DDX_Control (subclassing), after which the object
// sees the window's events (mouse, timer, paint) through its handlers.
// CDialog is a QDialog built from a form laid out in dialog units.
#include "platform/mfc/String.h"

#include <QDialog>
#include <QFont>
#include <QObject>
#include <QRect>
#include <map>
#include <optional>

class QComboBox;
class QEvent;
class QLineEdit;

namespace mfc
{

class CFont
{
  public:
    // CreatePointFont: a font of `pointSizeTenths` tenths of a point in the face.
    BOOL CreatePointFont(int pointSizeTenths, const char16_t* faceName);
    // CreateFontIndirect from a description (here the QFont itself).
    BOOL CreateFontIndirect(const QFont& logFont);
    BOOL DeleteObject();
    bool IsEmpty() const { return !font_.has_value(); } // no handle
    const QFont* font() const { return font_ ? &*font_ : nullptr; }

  private:
    std::optional<QFont> font_;
};

class CWnd : public QObject
{
  public:
    CWnd() = default;
    ~CWnd() override;

    // DDX_Control's work: binds the object to an existing window.
    BOOL SubclassWindow(QWidget* window);
    QWidget* UnsubclassWindow();
    QWidget* GetSafeHwnd() const { return m_hWnd; }
    virtual BOOL DestroyWindow();

    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    void SetWindowText(const CString& text);
    // WM_SETFONT: an empty font gives the system font.
    void SetFont(const CFont* font, BOOL redraw = TRUE);
    QFont GetFont() const;
    // The window style bits that the static controls read back:
    // SS_CENTER, SS_RIGHT and SS_CENTERIMAGE from a label's alignment, plus
    // SS_NOTIFY once mouse input was asked for.
    DWORD GetStyle() const;
    void ModifyStyle(DWORD remove, DWORD add);
    QRect GetWindowRect() const; // in the parent's client coordinates
    QRect GetClientRect() const; // origin 0,0
    void MoveWindow(const QRect& rect, BOOL repaint = TRUE);
    void Invalidate(BOOL erase = TRUE);

    // Window timers, by the program's id.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);
    bool HasTimer(UINT_PTR id) const { return timers_.count(id) != 0; }

    QWidget* m_hWnd = nullptr;

  protected:
    virtual void PreSubclassWindow() {}
    // Every event of the bound window; true when it was handled here.
    virtual bool OnWindowEvent(QEvent*) { return false; }
    virtual void OnTimer(UINT_PTR) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    std::map<UINT_PTR, int> timers_; // program id -> Qt timer id
    DWORD extraStyle_ = 0;
};

class MultiLineEdit;

// Single-line (QLineEdit) or multi-line (MultiLineEdit) edit control. A
// multi-line text uses CR LF between lines.
class CEdit : public CWnd
{
  public:
    int GetLineCount() const;            // EM_GETLINECOUNT, at least 1
    int LineIndex(int line) const;       // EM_LINEINDEX: first character's index
    int LineLength(int charIndex) const; // EM_LINELENGTH of the line holding it
    // EM_GETLINE: copies at most maxLength characters of the line (no zero
    // added); the number copied.
    int GetLine(int line, char16_t* buffer, int maxLength) const;
    // EM_GETMODIFY / EM_SETMODIFY: changed by the user since the text was
    // last set or the flag cleared.
    BOOL GetModify() const;
    void SetModify(BOOL modified);

  private:
    MultiLineEdit* multi() const;
    QLineEdit* single() const;
};

class CComboBox : public CWnd
{
  public:
    static constexpr int CB_ERR = -1;
    int AddString(const CString& text); // the new item's index
    int SetItemDataPtr(int index, void* data);
    void* GetItemDataPtr(int index) const; // nullptr without data
    int GetCurSel() const;                 // CB_ERR without a selection
    int SetCurSel(int index);
    int GetCount() const;

  private:
    QComboBox* combo() const;
};

class CStatic : public CWnd
{
};
class CButton : public CWnd
{
};

class CDataExchange
{
  public:
    CDataExchange(QDialog* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate)
    {
    }
    QDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// The child with this control id (the "controlId" property of the form).
QWidget* GetDlgItem(QWidget* dialog, int id);
// Binds control `id` to the object on the first exchange.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// A dialog on a template. Create() builds the window from the form, converts
// its dialog units and runs OnInitDialog; DoModal() does that and hands the
// dialog to the dialog service for its modal run, returning IDOK or
// IDCANCEL (or -1 when the window could not be made).
class CDialog : public QDialog
{
  public:
    explicit CDialog(UINT templateId, QWidget* parent = nullptr);

    INT_PTR DoModal();
    BOOL Create();
    bool IsCreated() const { return created_; }
    UINT GetTemplateId() const { return templateId_; }
    QWidget* GetDlgItem(int id) const { return mfc::GetDlgItem(const_cast<CDialog*>(this), id); }
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result) { done(result); }

  protected:
    // Builds the template's controls on the dialog (the form's setupUi).
    virtual void LoadTemplate() = 0;
    virtual void DoDataExchange(CDataExchange*) {}
    virtual BOOL OnInitDialog();
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

  private:
    UINT templateId_;
    bool created_ = false;
};

// A tooltip with tools identified by number; here the tool's text is its
// window's tooltip.
class CToolTipCtrl
{
  public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* wnd, const CString& text, const QRect& rect, UINT_PTR toolId);
    // Raises CInvalidArgException without a window or for a text longer than
    // 1024 characters.
    void UpdateTipText(const CString& text, CWnd* wnd, UINT_PTR toolId);
    bool IsCreated() const { return parent_ != nullptr; }
    CString GetText(UINT_PTR toolId) const;

  private:
    CWnd* parent_ = nullptr;
    std::map<UINT_PTR, std::pair<CWnd*, CString>> tools_;
};

} // namespace mfc
