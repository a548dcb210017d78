#include "UpDown.h"

#include <QToolButton>
#include <algorithm>

namespace vcl
{

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(false); });
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    associate_ = edit;
    SetPosition(position_);
}

int TUpDown::Position()
{
    if (associate_) {
        bool ok = false;
        const QString text = associate_->text();
        const int v = text.toInt(&ok);
        // Digits only: no sign, no blanks.
        bool digits = !text.isEmpty();
        for (QChar c : text)
            digits = digits && c >= u'0' && c <= u'9';
        if (ok && digits && v >= min_ && v <= max_) position_ = v;
    }
    return position_;
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    const QString text = QString::number(position_);
    if (associate_ && associate_->text() != text) associate_->setText(text);
}

void TUpDown::Step(bool up)
{
    int p = Position() + (up ? 1 : -1);
    if (p > max_) p = wrap_ ? min_ : max_;
    if (p < min_) p = wrap_ ? max_ : min_;
    SetPosition(p);
}

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace vcl
