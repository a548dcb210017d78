#pragma once
// TUpDown: a pair of arrow buttons that steps a position between Min and Max
// and writes it into the edit it is attached to (its Associate).
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace vcl
{

class TUpDown : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(bool Wrap READ Wrap WRITE SetWrap)
  public:
    explicit TUpDown(QWidget* parent = nullptr);

    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }

    // The edit the up-down writes its position into; it is read back too.
    void SetAssociate(QLineEdit* edit);
    QLineEdit* Associate() const { return associate_; }

    // The position, read from the associate first: a whole number in Min..Max
    // there becomes the position; any other text leaves it where it was.
    int Position();
    // Clamps to Min..Max and writes the number into the associate.
    void SetPosition(int position);
    // One step of an arrow: up adds one, down takes one; at the ends it stops,
    // or with Wrap goes round.
    void Step(bool up);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    int min_ = 0;
    int max_ = 100;
    bool wrap_ = false;
    int position_ = 0;
    QPointer<QLineEdit> associate_;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

} // namespace vcl
