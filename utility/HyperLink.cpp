/*
 * Draws a static text control as a clickable link and opens its URL through the shell, falling
 * back to the registered HTML open command. PreSubclassWindow prepares the fonts, size, cursor and
 * tooltip. OnWindowEvent sends paint, mouse-move and button-release events to Paint, OnMouseMove
 * and OnClicked. Hover begins on the first mouse move and ends when a 100 ms timer finds the
 * cursor outside the client area. m_overControl, m_visited and m_underlineMode together pick the
 * colour and the font. OpenURL returns a shell-style result in which values above 32 count as
 * success, and OnClicked reports any other value.
 */
#include "HyperLink.h"

#include "platform/mfc/WinApp.h"
#include "platform/shell/Shell.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace mfc;

namespace
{

// OpenURL gives up on the fallback when the cut command, a space, the URL and one terminator would
// not fit in this many characters.
constexpr int kCommandBufferChars = 520; // the fallback command line, terminator included

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

CHyperLink::CHyperLink()
    : m_linkColor(RGB(0, 0, 238)), m_visitedColor(RGB(85, 26, 139)), m_hoverColor(RGB(255, 0, 0))
{
}

CHyperLink::~CHyperLink() { m_underlineFont.DeleteObject(); }

void CHyperLink::PreSubclassWindow()
{
    // Mouse input and clicks.
    ModifyStyle(0, SS_NOTIFY);
    // Text and URL fill each other in: an empty URL takes the window text, and an empty text shows
    // the URL, so a link given only one of them still works.
    CString text = GetWindowText();
    if (m_url.IsEmpty()) m_url = text;
    if (text.IsEmpty()) SetWindowText(m_url);

    // Both fonts come from the control's current one, plain and underlined; hover swaps between
    // them, and FitWindowToText measures with the underlined one.
    QFont font = m_hWnd->font();
    m_normalFont.CreateFontIndirect(font);
    font.setUnderline(true);
    m_underlineFont.CreateFontIndirect(font);

    FitWindowToText();
    LoadHandCursor();
    if (m_handCursor) m_hWnd->setCursor(*m_handCursor);

    // Whatever mode was set before, the control is left in mode -1, which underlines only while
    // the cursor is over it (see OnMouseMove and OnTimer).
    if (m_underlineMode != -1 && m_hWnd) {
        SetFont(&m_normalFont, TRUE);
        Invalidate(TRUE);
    }
    m_underlineMode = -1;

    // Tool id 1 is the one SetURL later updates.
    m_toolTip.Create(this);
    m_toolTip.AddTool(this, m_url, GetClientRect(), 1);
    CStatic::PreSubclassWindow();
}

void CHyperLink::SetURL(CString url)
{
    m_url = std::move(url);
    // Before the window exists, the URL is only stored, and PreSubclassWindow picks it up.
    if (m_hWnd) {
        FitWindowToText();
        m_toolTip.UpdateTipText(m_url, this, 1);
    }
}

BOOL CHyperLink::DestroyWindow()
{
    // Stops the hover poll before the window goes.
    KillTimer(m_timerId);
    return CStatic::DestroyWindow();
}

// Resizes the rectangle to the new size while keeping the edge or centre that the static style
// anchors. Vertically it stays centred with SS_CENTERIMAGE, otherwise the top stays. Horizontally
// it stays centred with SS_CENTER, keeps the right edge with SS_RIGHT, and otherwise keeps the
// left edge. For example, SS_CENTER with left 10, right 110 and newWidth 80 gives dx 10, so the
// result runs from 20 to 100.
FitRect FitRectToSize(const FitRect& w, int newWidth, int newHeight, DWORD style)
{
    FitRect r = w;
    const int oldWidth = w.right - w.left;
    const int oldHeight = w.bottom - w.top;
    if (style & SS_CENTERIMAGE) {
        const int dy = (oldHeight - newHeight) / 2;
        r.top += dy;
        r.bottom -= dy;
    } else {
        r.bottom = r.top + newHeight;
    }
    if (style & SS_CENTER) {
        const int dx = (oldWidth - newWidth) / 2;
        r.left += dx;
        r.right -= dx;
    } else if (style & SS_RIGHT) {
        r.left = r.right - newWidth;
    } else {
        r.right = r.left + newWidth;
    }
    return r;
}

void CHyperLink::FitWindowToText()
{
    // With m_adjustToFit off, the window keeps its size.
    if (!m_hWnd || !m_adjustToFit) return;
    const QRect window = GetWindowRect();
    const QRect client = GetClientRect();
    const QFontMetrics fm(m_underlineFont.font() ? *m_underlineFont.font() : m_hWnd->font());
    const QString text = GetWindowText().toQString();
    // The width is the text's extent plus the frame (window minus client size). For example, text
    // 80 px wide in a window 100 wide with a client 96 wide gives 84.
    const int newWidth = fm.horizontalAdvance(text) + (window.width() - client.width());
    const int newHeight = fm.height() + (window.height() - client.height());
    const FitRect fitted = FitRectToSize(
        {window.left(), window.top(), window.left() + window.width(), window.top() + window.height()},
        newWidth, newHeight, GetStyle());
    MoveWindow(QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top));
}

void CHyperLink::LoadHandCursor()
{
    // The cursor is made once and then reused.
    if (m_handCursor) return;
    m_handCursor = QCursor(Qt::PointingHandCursor);
}

// Hover wins over visited, and visited wins over the plain link colour.
COLORREF CHyperLink::CtlColor() const
{
    if (m_overControl) return m_hoverColor;
    if (m_visited) return m_visitedColor;
    return m_linkColor;
}

void CHyperLink::Paint()
{
    auto* label = qobject_cast<QLabel*>(m_hWnd);
    QPainter p(m_hWnd);
    // The background first (the dialog's face colour), then the text over it.
    p.fillRect(m_hWnd->rect(), m_hWnd->palette().color(QPalette::Window));
    p.setFont(m_hWnd->font());
    p.setPen(toQColor(CtlColor()));
    // A QLabel keeps its own alignment; any other widget draws at the top left, and always on one
    // line.
    const Qt::Alignment a = label ? label->alignment() : Qt::AlignLeft | Qt::AlignTop;
    p.drawText(m_hWnd->contentsRect(), static_cast<int>(a) | Qt::TextSingleLine, GetWindowText().toQString());
}

// Painting is taken over entirely, and mouse moves pass on after hover is noted. A left release
// counts as a click only inside the control, so dragging off it cancels the click.
bool CHyperLink::OnWindowEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        Paint();
        return true;
    case QEvent::MouseMove:
        OnMouseMove();
        return false;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && m_hWnd->rect().contains(e->position().toPoint())) {
            OnClicked();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void CHyperLink::OnMouseMove()
{
    // Only the first move enters hover. Leaving is found by OnTimer polling every 100 ms, since no
    // leave event is handled here.
    if (m_overControl) return;
    m_overControl = TRUE;
    if (m_underlineMode == -1) SetFont(&m_underlineFont, TRUE);
    Invalidate(TRUE);
    SetTimer(m_timerId, 100);
}

void CHyperLink::OnTimer(UINT_PTR)
{
    if (!m_hWnd) return;
    const QPoint pos = m_hWnd->mapFromGlobal(QCursor::pos());
    if (!GetClientRect().contains(pos)) {
        m_overControl = FALSE;
        KillTimer(m_timerId);
        // Mode 1 keeps the underline after the cursor leaves; any other mode drops it.
        if (m_underlineMode != 1) SetFont(&m_normalFont, TRUE);
        Invalidate(TRUE);
    }
}

void CHyperLink::OnClicked()
{
    m_overControl = FALSE;
    const int result = OpenURL(m_url.GetString());
    // Any value above 32 counts as opened, and the link then repaints in the visited colour.
    m_visited = result > 32;
    if (m_visited) {
        if (m_hWnd) Invalidate(TRUE);
    } else {
        QApplication::beep();
        ReportLaunchError(result);
    }
}

void CHyperLink::ReportLaunchError(int result)
{
    CString text;
    switch (result) {
    case 0:
        text = u"The operating system is out\nof memory or resources.";
        break;
    case 2:
        text = u"The specified file was not found.";
        break;
    case 3:
        text = u"The specified path was not found.";
        break;
    case 5:
        text = u"The operating system denied\naccess to the specified file.";
        break;
    case 8:
        text = u"There was not enough memory to complete the operation.";
        break;
    case 11:
        text = u"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
        break;
    case 26:
        text = u"A sharing violation occurred. ";
        break;
    case 27:
        text = u"The filename association is\nincomplete or invalid.";
        break;
    case 28:
        text = u"The DDE transaction could not\nbe completed because the request timed out.";
        break;
    case 29:
        text = u"The DDE transaction failed.";
        break;
    case 30:
        text = u"The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
               u"processed.";
        break;
    case 31:
        text = u"There is no application associated\nwith the given filename extension.";
        break;
    case 32:
        text = u"The specified dynamic-link library was not found.";
        break;
    // Codes without a text of their own are shown by number.
    default:
        text.Format(u"Unknown Error (%d) occurred.", result);
        break;
    }
    AfxMessageBox(CString(u"Unable to open hyperlink:\n\n") + text, MB_ICONWARNING);
}

// Returns the command up to its first URL or file placeholder (%u, %U, %f, %F), or the whole
// command if there is none. A quoted placeholder wins wherever it stands, and the cut falls before
// its opening quote: browser --new "%u" gives browser --new and a trailing space.
QString CutCommandAtPlaceholder(const QString& command)
{
    static const char16_t codes[] = {u'u', u'U', u'f', u'F'};
    auto isCode = [&](qsizetype i) {
        return i + 1 < command.size() && command[i] == u'%' &&
               std::find(std::begin(codes), std::end(codes), command[i + 1].unicode()) != std::end(codes);
    };
    // A quoted placeholder first, anywhere in the line.
    for (qsizetype i = 0; i + 3 < command.size(); ++i)
        if (command[i] == u'"' && isCode(i + 1) && command[i + 3] == u'"') return command.left(i);
    // Otherwise the first bare placeholder is used and %% pairs are skipped, so app %%u %f passes
    // over %%u and is cut to app %%u and a space.
    for (qsizetype i = 0; i < command.size(); ++i) {
        if (command[i] == u'%' && i + 1 < command.size() && command[i + 1] == u'%') {
            ++i; // an escaped percent sign
            continue;
        }
        if (isCode(i)) return command.left(i);
    }
    return command;
}

QString FallbackCommandLine(const QString& command, const QString& url)
{
    return CutCommandAtPlaceholder(command) + u' ' + url;
}

int OpenURL(const char16_t* url)
{
    const QString target = CString::fromUnits(url, -1);
    const int result = shell::ShellExecuteOpen(target);
    if (result > 32) return result;
    // The shell open failed, so the registered HTML open command is tried; the shell's result is
    // kept when there is no such command or it cannot be split.
    const std::optional<QString> command = shell::QueryHtmlOpenCommand();
    if (!command) return result;
    // A line too long for kCommandBufferChars also keeps the shell's failed result.
    if (FallbackCommandLine(*command, target).size() + 1 > kCommandBufferChars) return result;
    // The program and its arguments come from the registered command alone; the
    // URL is one more argument, and no shell ever sees the line.
    bool ok = true;
    QStringList argv = shell::SplitCommandLine(CutCommandAtPlaceholder(*command), &ok);
    if (!ok || argv.isEmpty()) return result;
    argv << target;
    // The started command's result replaces the shell's.
    return shell::StartCommand(argv);
}
