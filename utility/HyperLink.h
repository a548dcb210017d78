#pragma once
// A static text shown as a link: link colours, underlined while the mouse is
// over it, a hand cursor, a tooltip with its URL, and a click that opens the
// URL with the desktop's handler.
#include "platform/mfc/Wnd.h"

#include <QCursor>
#include <QRect>
#include <optional>

using mfc::BOOL;
using mfc::COLORREF;
using mfc::CString;
using mfc::DWORD;
using mfc::UINT_PTR;

class CHyperLink : public mfc::CStatic
{
  public:
    CHyperLink();
    ~CHyperLink() override;

    void SetURL(CString url);
    CString GetURL() const { return m_url; }
    BOOL DestroyWindow() override;

    // The colour the text is drawn in now: hover, else visited, else link.
    COLORREF CtlColor() const;
    bool IsHovering() const { return m_overControl; }
    bool IsVisited() const { return m_visited; }
    const mfc::CToolTipCtrl& ToolTip() const { return m_toolTip; }

    // Message handlers.
    void OnMouseMove();
    void OnTimer(UINT_PTR id) override;
    void OnClicked();
    void ReportLaunchError(int result);

    const COLORREF m_linkColor;
    const COLORREF m_visitedColor;
    const COLORREF m_hoverColor;

  protected:
    void PreSubclassWindow() override;
    bool OnWindowEvent(QEvent* event) override;

  private:
    void FitWindowToText();
    void LoadHandCursor();
    void Paint();

    BOOL m_overControl = mfc::FALSE;
    BOOL m_visited = mfc::FALSE;
    int m_underlineMode = -1;
    const BOOL m_adjustToFit = mfc::TRUE;
    CString m_url;
    mfc::CFont m_underlineFont;
    mfc::CFont m_normalFont;
    std::optional<QCursor> m_handCursor;
    mfc::CToolTipCtrl m_toolTip;
    const UINT_PTR m_timerId = 100;
};

// A window rectangle (right and bottom exclusive) fitted to a new size by
// the static styles: SS_CENTERIMAGE keeps the vertical centre, else the top;
// SS_CENTER keeps the horizontal centre, else SS_RIGHT the right edge, else
// the left edge. Halves of odd differences are truncated toward zero.
struct FitRect {
    int left, top, right, bottom;
    friend bool operator==(const FitRect&, const FitRect&) = default;
};
FitRect FitRectToSize(const FitRect& window, int newWidth, int newHeight, DWORD style);

// The registered command cut before its first file or URL placeholder: at the
// opening quote of the first quoted one ("%u", "%U", "%f", "%F"), else at the
// percent sign of the first bare one; whatever followed it is dropped.
QString CutCommandAtPlaceholder(const QString& command);
// The cut command, a blank and the URL: the command line the fallback runs.
QString FallbackCommandLine(const QString& command, const QString& url);

// Opens the URL with the desktop's handler; when that fails, with the
// desktop's program for HTML documents. The launch result, above 32 on success.
int OpenURL(const char16_t* url);
