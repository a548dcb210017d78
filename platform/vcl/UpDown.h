#pragma once
// TUpDown: a pair of arrows that step a number between Min and Max and write
// it into its Associate edit as plain digits. A click starts from the number
// the edit shows (clamped into range) when it holds one, else from Position;
// the Up and Down keys in the edit step it too.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vcl {

// No signals of its own, so no meta-object is needed.
class TUpDown : public QWidget {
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
    bool Wrap = false;
    int Increment = 1;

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
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace vcl
