#pragma once
// TPageControl with its TTabSheet pages, and a TStatusBar of fixed-width panels.
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <vector>

namespace vcl
{

// One page: its Caption is the tab text, its Hint data only (never a tooltip),
// its ImageIndex picks the tab's picture from the page control's Images.
class TTabSheet : public QWidget
{
    Q_OBJECT
  public:
    explicit TTabSheet(QWidget* parent = nullptr) : QWidget(parent) {}
    QString Caption() const;
    void SetCaption(const QString& caption);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint) { hint_ = hint; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int PageIndex() const;

  private:
    QString hint_;
    int imageIndex_ = 0;
};

// A tab widget whose OnChanging and OnChange run only for a switch the user
// makes (mouse or keyboard), never for a page the program activates.
class TPageControl : public QTabWidget
{
    Q_OBJECT
  public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    // Appends a page after the existing ones (does not activate it).
    void AddPage(TTabSheet* page, const QString& caption);
    // Removes and frees a page; the page that followed it (or the first one,
    // when it was the last) becomes active without any change handler.
    void FreePage(TTabSheet* page);
    // The page after (or before) the active one, wrapping round, becomes
    // active as a switch the user makes: OnChanging and OnChange run.
    void SelectNextPage(bool forward);

    std::vector<QIcon> Images;

    std::function<void()> OnChanging;
    std::function<void()> OnChange;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    friend class TTabSheet;
    class UserTabBar;
    void refreshIcon(TTabSheet* page);
    bool userSwitch_ = false;
};

// Status bar of fixed-width panels; the last one takes the rest of the bar.
// The widths are those of the design font (13-pixel sans serif, whose
// average character gives a dialog base unit of 6 pixels): they grow with
// the font actually used, and a panel is never narrower than the widest of
// the texts it is told it shows. Its minimum height fits its font.
class TStatusBar : public QWidget
{
    Q_OBJECT
  public:
    explicit TStatusBar(const std::vector<int>& widths, QWidget* parent = nullptr);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int index) const;
    // A fixed panel too narrow for the text grows to hold it.
    void SetPanelText(int index, const QString& text);
    QLabel* Panel(int index) const { return panels_.at(index); }
    // The texts a panel may show; it is kept wide enough for each of them.
    void SetPanelTexts(int index, const QStringList& texts);

  protected:
    void changeEvent(QEvent* e) override;

  private:
    void fitPanels();
    std::vector<int> designWidths_;
    std::vector<QStringList> texts_;
    std::vector<QLabel*> panels_;
};

} // namespace vcl
