/*
 * Page control and status bar widgets. TPageControl separates user-made switches from program-made
 * ones with userSwitch_: each user path runs OnChanging, then sets the flag around the toolkit's
 * own switch, and the currentChanged connection calls OnChange only while the flag is set. Program
 * paths clear the flag around their changes and then restore it. TTabSheet finds its control two
 * parents up, and TStatusBar sizes its labels in fitPanels from scaled design widths and the texts
 * each panel may show.
 */
#include "platform/vcl/ComCtrls.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vcl
{

QString TTabSheet::Caption() const
{
    // QTabWidget parents a page to its internal stack widget, whose parent is the tab widget
    // itself; a page in no control falls back to its window title.
    auto* pc = qobject_cast<TPageControl*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    return pc ? pc->tabText(pc->indexOf(const_cast<TTabSheet*>(this))) : windowTitle();
}

void TTabSheet::SetCaption(const QString& caption)
{
    // The window title keeps the caption while the page is in no control, which is where Caption
    // reads it then.
    setWindowTitle(caption);
    auto* pc = qobject_cast<TPageControl*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (pc) pc->setTabText(pc->indexOf(this), caption);
}

void TTabSheet::SetImageIndex(int index)
{
    if (imageIndex_ == index) return;
    imageIndex_ = index;
    auto* pc = qobject_cast<TPageControl*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    if (pc) pc->refreshIcon(this);
}

int TTabSheet::PageIndex() const
{
    auto* pc = qobject_cast<TPageControl*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    return pc ? pc->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

// The tab bar marks the switches the user makes, and runs OnChanging before them.
class TPageControl::UserTabBar : public QTabBar
{
  public:
    explicit UserTabBar(TPageControl* owner) : QTabBar(owner), owner_(owner) {}

  protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press on a tab other than the active one counts as a switch; any other press
        // goes straight through without OnChanging.
        const int target = tabAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && target >= 0 && target != currentIndex())
            userDo([&] { QTabBar::mousePressEvent(e); });
        else
            QTabBar::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // These are the keys by which QTabBar moves to another tab.
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            userDo([&] { QTabBar::keyPressEvent(e); });
            break;
        default:
            QTabBar::keyPressEvent(e);
        }
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // OnChanging runs for every wheel event on the bar, whether or not a page changes.
        userDo([&] { QTabBar::wheelEvent(e); });
    }

  private:
    // OnChanging runs before the flag is set; the flag is true only while f runs, because
    // currentChanged is emitted within f and reads it there.
    template <class F> void userDo(F&& f)
    {
        if (owner_->OnChanging) owner_->OnChanging();
        owner_->userSwitch_ = true;
        f();
        owner_->userSwitch_ = false;
    }
    TPageControl* owner_;
};

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent)
{
    // The tab bar is replaced before any page is added.
    setTabBar(new UserTabBar(this));
    setDocumentMode(true);
    setUsesScrollButtons(true);
    // Ctrl+Tab and Ctrl+PageDown reach QTabWidget::keyPressEvent: a user switch too.
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        // The flag read here tells which path made the switch, since the signal comes during the
        // toolkit call that the flag surrounds.
        if (userSwitch_ && OnChange) OnChange();
    });
}

void TPageControl::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp and Ctrl+PageDown switch pages.
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool switches = ctrl && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab ||
                                   e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown);
    // Any other key, or a control with fewer than two pages, goes to the toolkit with no hooks.
    if (!switches || count() < 2) return QTabWidget::keyPressEvent(e);
    if (OnChanging) OnChanging();
    userSwitch_ = true;
    QTabWidget::keyPressEvent(e);
    userSwitch_ = false;
}

void TPageControl::SelectNextPage(bool forward)
{
    if (count() < 2) return;
    if (OnChanging) OnChanging();
    userSwitch_ = true;
    // Going backward adds count-1 instead of subtracting 1, so the index never goes negative: with
    // 3 pages, forward from 2 gives (2+1)%3 = 0, and backward from 0 gives (0+2)%3 = 2.
    setCurrentIndex((currentIndex() + (forward ? 1 : count() - 1)) % count());
    userSwitch_ = false;
}

TTabSheet* TPageControl::Pages(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }

TTabSheet* TPageControl::ActivePage() const { return qobject_cast<TTabSheet*>(currentWidget()); }

void TPageControl::SetActivePage(TTabSheet* page)
{
    // The flag is saved and restored rather than just cleared, so that a call made from OnChange
    // during a user switch leaves it as that switch expects.
    const bool was = userSwitch_;
    userSwitch_ = false;
    setCurrentWidget(page);
    userSwitch_ = was;
}

void TPageControl::AddPage(TTabSheet* page, const QString& caption)
{
    const bool was = userSwitch_;
    userSwitch_ = false;
    page->setWindowTitle(caption);
    const int i = addTab(page, caption);
    setTabToolTip(i, QString());
    // Must follow addTab, because refreshIcon finds the tab by the page's index.
    refreshIcon(page);
    userSwitch_ = was;
}

void TPageControl::FreePage(TTabSheet* page)
{
    const bool was = userSwitch_;
    userSwitch_ = false;
    const int i = indexOf(page);
    const bool wasActive = i == currentIndex();
    removeTab(i);
    // removeTab shifts later tabs down, so index i now holds the following page: removing active
    // index 1 of 3 activates the new index 1, and removing index 2 of 3 leaves i equal to count,
    // so page 0 becomes active.
    if (wasActive && count() > 0) setCurrentIndex(i < count() ? i : 0);
    // The page is deleted only after its tab has gone.
    delete page;
    userSwitch_ = was;
}

void TPageControl::refreshIcon(TTabSheet* page)
{
    const int i = indexOf(page);
    const int img = page->ImageIndex();
    // An index outside Images, negative ones included, gives the tab no icon.
    if (i >= 0) setTabIcon(i, img >= 0 && img < static_cast<int>(Images.size()) ? Images[img] : QIcon());
}

TStatusBar::TStatusBar(const std::vector<int>& widths, QWidget* parent)
    : QWidget(parent), designWidths_(widths), texts_(widths.size())
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        l->setContentsMargins(2, 0, 2, 0);
        l->setIndent(0);
        // Every panel but the last gets stretch 0; the last gets stretch 1 and takes the rest of
        // the bar's width.
        lay->addWidget(l, i + 1 < widths.size() ? 0 : 1);
        panels_.push_back(l);
    }
    fitPanels();
}

void TStatusBar::SetPanelTexts(int index, const QStringList& texts)
{
    // at() throws std::out_of_range for an index with no panel.
    texts_.at(static_cast<std::size_t>(index)) = texts;
    fitPanels();
}

void TStatusBar::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Widths come from font metrics, so a font change refits every panel.
    if (e->type() == QEvent::FontChange) fitPanels();
}

void TStatusBar::fitPanels()
{
    const QFontMetrics fm(font());
    // The dialog base unit of the font in use against the design font's 6.
    const int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters/26 is twice the average character width, and adding 1 before halving rounds it: 312
    // pixels give 12, then 6, so scale 1.0; 416 pixels give 16, then 8, so scale 1.33, and a
    // design width of 100 becomes ceil(133.3) = 134.
    const int baseUnit = (letters / 26 + 1) / 2;
    // Fonts smaller than the design font keep the design widths.
    const double scale = std::max(1.0, baseUnit / 6.0);
    int height = 0;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        QLabel* l = panels_[i];
        const QMargins m = l->contentsMargins();
        const int chrome = 2 * l->frameWidth() + m.left() + m.right();
        int width = static_cast<int>(std::ceil(designWidths_[i] * scale));
        for (const QString& t : texts_[i])
            width = std::max(width, fm.horizontalAdvance(t) + chrome);
        // All but the last are fixed; the last only gets a minimum, so it still stretches.
        if (i + 1 < panels_.size())
            l->setFixedWidth(width);
        else
            l->setMinimumWidth(width);
        height = std::max(height, fm.height() + 2 * l->frameWidth() + m.top() + m.bottom());
    }
    setMinimumHeight(height);
}

QString TStatusBar::PanelText(int index) const { return panels_.at(index)->text(); }

void TStatusBar::SetPanelText(int index, const QString& text)
{
    QLabel* l = panels_.at(index);
    l->setText(text);
    // A text wider than any the panel was told of widens it.
    const QMargins m = l->contentsMargins();
    const int needed =
        QFontMetrics(font()).horizontalAdvance(text) + 2 * l->frameWidth() + m.left() + m.right();
    // Only a fixed panel grows, and only when the text needs more than both its current width and
    // its minimum; the next fitPanels sets its width again from the design width and the texts
    // told.
    if (index + 1 < PanelCount() && needed > l->width() && needed > l->minimumWidth())
        l->setFixedWidth(needed);
}

} // namespace vcl
