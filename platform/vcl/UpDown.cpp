/*
 * Builds the up-down from two auto-repeating arrow buttons whose clicks call Step, and keeps an
 * optional line edit in step with the position. Step reads the edit first through ReadAssociate,
 * moves by Increment, stops or wraps at the ends, and writes the result back as digits. An event
 * filter, moved by SetAssociate from one edit to the next, turns the edit's Up and Down keys into
 * steps.
 */
#include "platform/vcl/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace vcl
{

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    // NoFocus keeps the keyboard focus in the associate edit when an arrow is clicked; auto-repeat
    // sends repeated clicks while an arrow is held down.
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &TUpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &TUpDown::stepDown);
}

void TUpDown::SetMin(int min)
{
    min_ = min;
    max_ = std::max(max_, min_);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetMax(int max)
{
    max_ = max;
    min_ = std::min(min_, max_);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    writeAssociate();
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    if (associate_) associate_->removeEventFilter(this);
    associate_ = edit;
    if (associate_) associate_->installEventFilter(this);
}

void TUpDown::Step(int direction)
{
    const long long from = ReadAssociate();
    // The sum is taken in long long so a large Increment cannot overflow int. Past an end the
    // result jumps to the other end rather than carrying the overshoot: with 0..10 and wrap, 9
    // plus 3 gives 0.
    long long next = from + static_cast<long long>(direction) * Increment;
    if (next > max_)
        next = wrap_ ? min_ : max_;
    else if (next < min_)
        next = wrap_ ? max_ : min_;
    position_ = static_cast<int>(next);
    writeAssociate();
}

int TUpDown::ReadAssociate()
{
    if (associate_) {
        const QString text = associate_->text();
        // Only plain decimal digits pass, so a sign or a space leaves the position as it was.
        bool digits = !text.isEmpty();
        for (QChar c : text)
            digits = digits && c >= u'0' && c <= u'9';
        bool ok = false;
        const int v = text.toInt(&ok);
        if (digits && ok && v >= min_ && v <= max_) position_ = v;
    }
    return position_;
}

void TUpDown::writeAssociate()
{
    if (associate_) associate_->setText(QString::number(position_));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == associate_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace vcl
