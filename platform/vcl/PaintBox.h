#pragma once
// TPaintBox: a plain area whose owner paints it in OnPaint, whenever the
// system asks it to paint.
#include <QWidget>
#include <functional>

class QPainter;

namespace vcl
{

class TPaintBox : public QWidget
{
    Q_OBJECT
  public:
    explicit TPaintBox(QWidget* parent = nullptr) : QWidget(parent) {}
    std::function<void(TPaintBox* sender, QPainter& canvas)> OnPaint;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace vcl
