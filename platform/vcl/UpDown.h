#pragma once
// TUpDown: a pair of arrows that step a number between Min and Max and write
// it into its Associate edit as plain digits. The up-down reads its edit
// first: a whole number in range there becomes the position, any other text
// leaves the position as it was. The Up and Down keys in the edit step it too.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vcl
{

// Min, Max and Wrap are properties, so that a form description can set them.
class TUpDown : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(bool Wrap READ Wrap WRITE SetWrap)
  public:
    explicit TUpDown(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int min);
    void SetMax(int max);
    int Position() const { return position_; }
    // Clamped into range; writes the associate's text.
    void SetPosition(int position);
    // Past an end the number goes round to the other end instead of stopping.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    int Increment = 1;
    // The position after taking the associate's text: a whole number in
    // Min..Max there becomes the position; any other text leaves it as it was.
    int ReadAssociate();

    QLineEdit* Associate() const { return associate_; }
    void SetAssociate(QLineEdit* edit);

    // One step up (+1) or down (-1), as a click on an arrow.
    void Step(int direction);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void stepUp() { Step(+1); }
    void stepDown() { Step(-1); }
    void writeAssociate();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    bool wrap_ = false;
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace vcl
