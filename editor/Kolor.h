#pragma once
// FKolor, the colour generator: three track bars mix a colour, shown as a
// sample, a gradient strip per channel, its HTML code and its decimal value.
// "Wstaw" ends it with the OK result, "Anuluj" and the close box with Cancel.
#include "ColourCode.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSlider;
namespace vcl
{
class TPaintBox;
class TUpDown;
} // namespace vcl
namespace Ui
{
class KolorForm;
}

class TFKolor : public QDialog
{
    Q_OBJECT
  public:
    explicit TFKolor(QWidget* parent = nullptr);
    ~TFKolor() override;

    // The colour the track bars hold.
    colour::Rgb Colour() const;

    // Bound to the change of TrackR, TrackG and TrackB.
    void TrackChange(QObject* Sender);
    // Bound to the change of EditR, EditG and EditB; the edit's Tag names the channel.
    void ColEditChange(QObject* Sender);
    // Bound to the painting of RedBox, GreenBox and BlueBox (Tags 1, 2, 3).
    void OutBoxPaint(QObject* Sender, QPainter& canvas);
    // Paints one channel's strip (1 red, 2 green, 3 blue); any other number paints nothing.
    void PaintChannelStrip(int Channel, QPainter& canvas);
    void ColourPnlPaint(QObject* Sender, QPainter& canvas);
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void btnWstawClick(QObject* Sender);
    void btnAnulujClick(QObject* Sender);

    QFrame* ColourBvl = nullptr;
    vcl::TPaintBox* ColourPnl = nullptr;
    QSlider* TrackR = nullptr;
    QSlider* TrackG = nullptr;
    QSlider* TrackB = nullptr;
    QFrame* PanelR = nullptr;
    QFrame* PanelG = nullptr;
    QFrame* PanelB = nullptr;
    vcl::TPaintBox* RedBox = nullptr;
    vcl::TPaintBox* GreenBox = nullptr;
    vcl::TPaintBox* BlueBox = nullptr;
    QLineEdit* EditR = nullptr;
    QLineEdit* EditG = nullptr;
    QLineEdit* EditB = nullptr;
    vcl::TUpDown* UpDownR = nullptr;
    vcl::TUpDown* UpDownG = nullptr;
    vcl::TUpDown* UpDownB = nullptr;
    QLabel* HexOutLbl = nullptr;
    QLineEdit* HexOutEdit = nullptr;
    QLabel* DecOutLbl = nullptr;
    QLineEdit* DecOutEdit = nullptr;
    QPushButton* btnWstaw = nullptr;
    QPushButton* btnAnuluj = nullptr;

    // One channel's gradient, drawn here before it is stretched onto its strip.
    QImage FStripBitmap;

  public slots:
    // Ends the dialog with the Cancel result (the close box).
    void reject() override;
    void done(int result) override;

  protected:
    // Neither button is the default or the cancel button: Enter and Esc do nothing.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<Ui::KolorForm> ui_;
};

// The colour generator in use, if any.
extern QPointer<TFKolor> FKolor;

namespace kolor
{
// A fresh colour generator owned by `owner`, run modally and freed when it
// ends; the attribute text "color=..." after OK, nothing after Cancel.
std::optional<std::string> askColourAttribute(QWidget* owner);
} // namespace kolor
