/*
 * Lets CWnd objects drive existing Qt widgets. Subclassing installs the object as an event filter
 * on its widget, so each event reaches OnWindowEvent and each of its timers reaches OnTimer, both
 * through AfxCallWndProc. Either DestroyWindow or the widget's destroyed signal ends the binding
 * and stops the timers. Text, style, edit and combo calls choose their behaviour from the widget's
 * real class through qobject_cast. Dialogs find children by their "controlId" property: Create
 * calls OnInitDialog, whose UpdateData(FALSE) runs DoDataExchange, where DDX_Control binds each
 * control object.
 */
#include "platform/mfc/Wnd.h"
#include "platform/ui/Fonts.h"

#include "platform/mfc/DialogUnits.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/MultiLineEdit.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/DialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimerEvent>
#include <QVariant>

namespace mfc
{

// --- CFont -------------------------------------------------------------------

BOOL CFont::CreatePointFont(int pointSizeTenths, const char16_t* faceName)
{
    // Font substitutions are installed before the face is named, as CDialog::Create also does.
    ui::InstallFontSubstitutions();
    // A null face gives an empty family name.
    QFont f(faceName ? QString::fromUtf16(faceName) : QString());
    // The size is given in tenths: 90 gives 9.0 points and 105 gives 10.5.
    f.setPointSizeF(pointSizeTenths / 10.0);
    font_ = f;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const QFont& logFont)
{
    font_ = logFont;
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    // Returns FALSE when no font was held, so a second DeleteObject reports failure.
    const bool had = font_.has_value();
    font_.reset();
    return had;
}

// --- CWnd --------------------------------------------------------------------

CWnd::~CWnd()
{
    // Detaches from a widget that is still bound when this object dies first.
    if (m_hWnd) m_hWnd->removeEventFilter(this);
}

BOOL CWnd::SubclassWindow(QWidget* window)
{
    // Binding fails for a null widget or when this object is already bound; UnsubclassWindow must
    // come first.
    if (!window || m_hWnd) return FALSE;
    m_hWnd = window;
    // PreSubclassWindow runs with m_hWnd set but before the filter is installed, so it sees no
    // events yet.
    PreSubclassWindow();
    window->installEventFilter(this);
    // The connection is scoped to this object. When the widget dies, the pointer is cleared and
    // the timers are stopped, so later calls see no window and OnTimer never fires for it.
    connect(window, &QObject::destroyed, this, [this] {
        m_hWnd = nullptr;
        for (auto& [id, qtId] : timers_)
            killTimer(qtId);
        timers_.clear();
    });
    return TRUE;
}

QWidget* CWnd::UnsubclassWindow()
{
    QWidget* w = m_hWnd;
    if (w) {
        w->removeEventFilter(this);
        // Removes the destroyed handler, so deleting the widget later does not touch this object.
        disconnect(w, nullptr, this, nullptr);
    }
    m_hWnd = nullptr;
    return w;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    // Unbinding before the delete keeps the destroyed handler from running, which is why the
    // timers are stopped here by hand.
    QWidget* w = UnsubclassWindow();
    for (auto& [id, qtId] : timers_)
        killTimer(qtId);
    timers_.clear();
    delete w;
    return TRUE;
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

CString CWnd::GetWindowText() const
{
    if (!m_hWnd) return {};
    // Specific widget classes are tested before the fallback: a combo gives its current text, and
    // any other widget gives its window title.
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd)) return CString(e->text());
    if (auto* e = qobject_cast<MultiLineEdit*>(m_hWnd)) return CString(e->text());
    if (auto* l = qobject_cast<QLabel*>(m_hWnd)) return CString(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(m_hWnd)) return CString(b->text());
    if (auto* c = qobject_cast<QComboBox*>(m_hWnd)) return CString(c->currentText());
    return CString(m_hWnd->windowTitle());
}

void CWnd::SetWindowText(const CString& text)
{
    if (!m_hWnd) return;
    const QString& t = text.toQString();
    if (auto* e = qobject_cast<QLineEdit*>(m_hWnd)) {
        // The caret goes to the start, so a text wider than the box shows its
        // beginning.
        e->setText(t);
        e->setCursorPosition(0);
    } else if (auto* e = qobject_cast<MultiLineEdit*>(m_hWnd)) {
        e->setText(t);
    } else if (auto* l = qobject_cast<QLabel*>(m_hWnd)) {
        l->setText(t);
    } else if (auto* b = qobject_cast<QAbstractButton*>(m_hWnd)) {
        b->setText(t);
    } else {
        m_hWnd->setWindowTitle(t);
    }
}

void CWnd::SetFont(const CFont* font, BOOL redraw)
{
    if (!m_hWnd) return;
    // A null CFont, or one emptied by DeleteObject, restores the application font.
    if (font && font->font())
        m_hWnd->setFont(*font->font());
    else
        m_hWnd->setFont(QApplication::font());
    if (redraw) m_hWnd->update();
}

QFont CWnd::GetFont() const { return m_hWnd ? m_hWnd->font() : QFont(); }

DWORD CWnd::GetStyle() const
{
    // extraStyle_ holds the bits that no widget state represents.
    DWORD style = extraStyle_;
    if (auto* l = qobject_cast<QLabel*>(m_hWnd)) {
        const Qt::Alignment a = l->alignment();
        // AlignHCenter wins over AlignRight, and left alignment adds nothing, which is SS_LEFT
        // (0).
        if (a & Qt::AlignHCenter)
            style |= SS_CENTER;
        else if (a & Qt::AlignRight)
            style |= SS_RIGHT;
        if (a & Qt::AlignVCenter) style |= SS_CENTERIMAGE;
    }
    // SS_NOTIFY comes from mouse tracking on any widget, not only on labels.
    if (m_hWnd && m_hWnd->hasMouseTracking()) style |= SS_NOTIFY;
    return style;
}

void CWnd::ModifyStyle(DWORD remove, DWORD add)
{
    if (auto* l = qobject_cast<QLabel*>(m_hWnd)) {
        Qt::Alignment a = l->alignment();
        // Removing either SS_CENTER or SS_RIGHT clears both horizontal flags.
        if (remove & (SS_CENTER | SS_RIGHT)) a &= ~(Qt::AlignHCenter | Qt::AlignRight);
        if (remove & SS_CENTERIMAGE) a &= ~Qt::AlignVCenter;
        // SS_CENTER wins when both are added. A label with AlignRight|AlignVCenter given
        // ModifyStyle(SS_RIGHT, SS_CENTER) becomes AlignHCenter|AlignVCenter, and GetStyle then
        // reports SS_CENTER|SS_CENTERIMAGE.
        if (add & SS_CENTER)
            a = (a & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
        else if (add & SS_RIGHT)
            a = (a & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
        if (add & SS_CENTERIMAGE) a = (a & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
        l->setAlignment(a);
    }
    // The add is applied before the remove, so SS_NOTIFY passed in both arguments ends with
    // tracking off.
    if (m_hWnd && (add & SS_NOTIFY)) m_hWnd->setMouseTracking(true);
    if (m_hWnd && (remove & SS_NOTIFY)) m_hWnd->setMouseTracking(false);
    // The four bits that map to widget state are never stored here; all other bits are removed
    // first and then added.
    extraStyle_ = (extraStyle_ & ~remove) | (add & ~(SS_CENTER | SS_RIGHT | SS_CENTERIMAGE | SS_NOTIFY));
}

QRect CWnd::GetWindowRect() const { return m_hWnd ? m_hWnd->geometry() : QRect(); }

QRect CWnd::GetClientRect() const
{
    if (!m_hWnd) return {};
    // The size excludes the widget's margins, and the origin is always 0,0.
    return QRect(QPoint(0, 0), m_hWnd->contentsRect().size());
}

void CWnd::MoveWindow(const QRect& rect, BOOL repaint)
{
    if (!m_hWnd) return;
    m_hWnd->setGeometry(rect);
    if (repaint) m_hWnd->update();
}

void CWnd::Invalidate(BOOL)
{
    if (m_hWnd) m_hWnd->update();
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs)
{
    // Reusing an id replaces its earlier timer. If startTimer then fails (returns 0), the call
    // returns 0 and the id stays unregistered.
    KillTimer(id);
    const int qtId = startTimer(static_cast<int>(elapseMs));
    if (qtId == 0) return 0;
    timers_[id] = qtId;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    auto it = timers_.find(id);
    if (it == timers_.end()) return FALSE;
    killTimer(it->second);
    timers_.erase(it);
    return TRUE;
}

bool CWnd::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object go straight to the base filter.
    if (watched == m_hWnd) {
        bool handled = false;
        // A handler that throws leaves `handled` false, so the event still goes on to Qt.
        AfxCallWndProc([&] { handled = OnWindowEvent(event); });
        if (handled) return true;
    }
    return QObject::eventFilter(watched, event);
}

void CWnd::timerEvent(QTimerEvent* event)
{
    // The Qt timer id is mapped back to the program id by a linear search; a timer that is not in
    // the map goes to the base class.
    for (const auto& [id, qtId] : timers_) {
        if (qtId == event->timerId()) {
            // The id is copied and the loop returns right after the call, because OnTimer may call
            // SetTimer or KillTimer and change the map while it runs.
            const UINT_PTR programId = id;
            AfxCallWndProc([&] { OnTimer(programId); });
            return;
        }
    }
    QObject::timerEvent(event);
}

// --- CEdit -------------------------------------------------------------------

MultiLineEdit* CEdit::multi() const { return qobject_cast<MultiLineEdit*>(m_hWnd); }
QLineEdit* CEdit::single() const { return qobject_cast<QLineEdit*>(m_hWnd); }

// Every widget that is not multi-line, including an unbound object, counts as one line.
int CEdit::GetLineCount() const { return multi() ? multi()->lineCount() : 1; }

int CEdit::LineIndex(int line) const
{
    if (auto* e = multi()) return e->lineIndex(line);
    return line == 0 ? 0 : -1;
}

int CEdit::LineLength(int charIndex) const
{
    if (auto* e = multi()) return e->lineLength(e->lineFromIndex(charIndex));
    // A single-line control ignores charIndex and returns the whole text's length.
    if (auto* e = single()) return static_cast<int>(e->text().size());
    return 0;
}

int CEdit::GetLine(int line, char16_t* buffer, int maxLength) const
{
    QString text;
    if (auto* e = multi()) {
        // Lines out of range copy nothing. An unbound object or another widget class leaves the
        // text empty and returns 0.
        if (line < 0 || line >= e->lineCount()) return 0;
        text = e->line(line);
    } else if (auto* e = single()) {
        if (line != 0) return 0;
        text = e->text();
    }
    // For the line "hello" with maxLength 3, "hel" is copied and 3 is returned, with no terminator
    // added.
    const int n = std::min<int>(maxLength, static_cast<int>(text.size()));
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, buffer);
    return n;
}

BOOL CEdit::GetModify() const
{
    if (auto* e = multi()) return e->isModified();
    if (auto* e = single()) return e->isModified();
    return FALSE;
}

void CEdit::SetModify(BOOL modified)
{
    if (auto* e = multi()) e->setModified(modified);
    if (auto* e = single()) e->setModified(modified);
}

// --- CComboBox ---------------------------------------------------------------

QComboBox* CComboBox::combo() const { return qobject_cast<QComboBox*>(m_hWnd); }

int CComboBox::AddString(const CString& text)
{
    if (!combo()) return CB_ERR;
    combo()->addItem(text.toQString());
    // addItem appends, so the new item's index is count - 1.
    return combo()->count() - 1;
}

int CComboBox::SetItemDataPtr(int index, void* data)
{
    if (!combo() || index < 0 || index >= combo()->count()) return CB_ERR;
    // The pointer is stored as an integer in the item's user data and is not owned.
    combo()->setItemData(index, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return 0;
}

void* CComboBox::GetItemDataPtr(int index) const
{
    if (!combo() || index < 0 || index >= combo()->count()) return nullptr;
    // An item without data gives an invalid QVariant, whose value is 0, so the call returns
    // nullptr.
    return reinterpret_cast<void*>(combo()->itemData(index).value<quintptr>());
}

// Qt's -1 for no current item equals CB_ERR.
int CComboBox::GetCurSel() const { return combo() ? combo()->currentIndex() : CB_ERR; }

int CComboBox::SetCurSel(int index)
{
    // An index of -1 passes the check, clears the selection and returns -1.
    if (!combo() || index >= combo()->count()) return CB_ERR;
    combo()->setCurrentIndex(index);
    return index;
}

int CComboBox::GetCount() const { return combo() ? combo()->count() : 0; }

// --- dialogs -----------------------------------------------------------------

QWidget* GetDlgItem(QWidget* dialog, int id)
{
    if (!dialog) return nullptr;
    // The search is recursive and returns the first match in Qt's child order; a widget without
    // the property never matches.
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        const QVariant v = w->property("controlId");
        if (v.isValid() && v.toInt() == id) return w;
    }
    return nullptr;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // An object that is already bound is left alone, so repeated exchanges do not rebind it. When
    // the id is not found, SubclassWindow fails and the object stays unbound.
    if (control.m_hWnd) return;
    control.SubclassWindow(GetDlgItem(dx->m_pDlgWnd, id));
}

CDialog::CDialog(UINT templateId, QWidget* parent)
    : QDialog(parent ? parent : AfxGetMainWnd()), templateId_(templateId)
{
    // Only a title bar and a close button are shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

BOOL CDialog::Create()
{
    // created_ is set before building, so any second call, including one made from OnInitDialog,
    // does nothing.
    if (created_) return TRUE;
    created_ = true;
    ui::InstallFontSubstitutions();
    LoadTemplate();
    ApplyDialogTemplate(this);
    bool ok = true;
    // An exception from OnInitDialog is reported by AfxCallWndProc, and Create still returns TRUE.
    AfxCallWndProc([&] { ok = OnInitDialog(); });
    (void)ok; // TRUE or FALSE only says who sets the focus
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (!Create()) return -1;
    // Accept and reject go through OnOK and OnCancel to done, so the run normally yields IDOK or
    // IDCANCEL.
    return ui::dialogs().runModal(this);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // Always TRUE: no exchange step can fail.
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // A loading exchange, during which DDX_Control binds the controls.
    UpdateData(FALSE);
    return TRUE;
}

// --- CToolTipCtrl ------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD)
{
    // The parent must already be bound to a widget.
    if (!parent || !parent->m_hWnd) return FALSE;
    parent_ = parent;
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const CString& text, const QRect&, UINT_PTR toolId)
{
    if (!parent_ || !wnd || !wnd->m_hWnd) return FALSE;
    // A repeated toolId replaces the earlier entry; the rectangle is ignored.
    tools_[toolId] = {wnd, text};
    wnd->m_hWnd->setToolTip(text.toQString());
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(const CString& text, CWnd* wnd, UINT_PTR toolId)
{
    // The check runs before the lookup, so a text of 1025 units raises even for an unknown tool,
    // while 1024 units is accepted.
    if (!parent_ || text.GetLength() > 1024) AfxThrowInvalidArgException();
    auto it = tools_.find(toolId);
    // An unknown id, or a tool registered for a different window, is ignored without an error.
    if (it == tools_.end() || it->second.first != wnd) return;
    it->second.second = text;
    if (wnd && wnd->m_hWnd) wnd->m_hWnd->setToolTip(text.toQString());
}

CString CToolTipCtrl::GetText(UINT_PTR toolId) const
{
    auto it = tools_.find(toolId);
    // An unknown id gives an empty string.
    return it == tools_.end() ? CString() : it->second.second;
}

} // namespace mfc
