/*
 * A colour mixer dialog in which the three sliders hold the colour and every other control follows
 * them. A slider's change runs TrackChange, which repaints the sample and the strips, moves the
 * up-downs and rewrites both outputs. Typing a number runs ColEditChange, which sets the matching
 * slider and so comes back through TrackChange. FStripBitmap exists from FormCreate in the
 * constructor until done calls FormClose. askColourAttribute creates, runs and frees one dialog
 * per call.
 */
#include "Kolor.h"

#include "platform/ui/DialogService.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/PaintBox.h"
#include "platform/vcl/UpDown.h"
#include "ui_Kolor.h"

#include <QKeyEvent>
#include <QPainter>
#include <memory>

// A QPointer clears itself when the dialog is destroyed, so this reads null once
// askColourAttribute has returned.
QPointer<TFKolor> FKolor;

namespace
{

// Reads the sender's "Tag" property; a null sender gives -1, which no channel case matches.
int tagOf(QObject* o) { return o ? o->property("Tag").toInt() : -1; }

QColor toQColor(colour::Rgb c) { return QColor(c.r, c.g, c.b); }

} // namespace

TFKolor::TFKolor(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::KolorForm>())
{
    setObjectName(QStringLiteral("FKolor"));
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The size the designer form gave is kept fixed.
    setFixedSize(size());
    QFont formFont = font();
    formFont.setPixelSize(13);
    setFont(formFont);

    ColourBvl = ui_->ColourBvl;
    ColourPnl = ui_->ColourPnl;
    TrackR = ui_->TrackR;
    TrackG = ui_->TrackG;
    TrackB = ui_->TrackB;
    PanelR = ui_->PanelR;
    PanelG = ui_->PanelG;
    PanelB = ui_->PanelB;
    RedBox = ui_->RedBox;
    GreenBox = ui_->GreenBox;
    BlueBox = ui_->BlueBox;
    EditR = ui_->EditR;
    EditG = ui_->EditG;
    EditB = ui_->EditB;
    UpDownR = ui_->UpDownR;
    UpDownG = ui_->UpDownG;
    UpDownB = ui_->UpDownB;
    HexOutLbl = ui_->HexOutLbl;
    HexOutEdit = ui_->HexOutEdit;
    DecOutLbl = ui_->DecOutLbl;
    DecOutEdit = ui_->DecOutEdit;
    btnWstaw = ui_->btnWstaw;
    btnAnuluj = ui_->btnAnuluj;

    UpDownR->SetAssociate(EditR);
    UpDownG->SetAssociate(EditG);
    UpDownB->SetAssociate(EditB);
    for (QSlider* track : {TrackR, TrackG, TrackB})
        connect(track, &QSlider::valueChanged, this, [this, track] { TrackChange(track); });
    for (QLineEdit* edit : {EditR, EditG, EditB})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { ColEditChange(edit); });
    for (vcl::TPaintBox* box : {RedBox, GreenBox, BlueBox})
        box->OnPaint = [this](vcl::TPaintBox* sender, QPainter& canvas) { OutBoxPaint(sender, canvas); };
    ColourPnl->OnPaint = [this](vcl::TPaintBox* sender, QPainter& canvas) { ColourPnlPaint(sender, canvas); };
    // The empty click handler runs first, and done then ends the dialog with that button's result.
    connect(btnWstaw, &QPushButton::clicked, this, [this] {
        btnWstawClick(btnWstaw);
        done(vcl::mrOk);
    });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] {
        btnAnulujClick(btnAnuluj);
        done(vcl::mrCancel);
    });
    FormCreate(this);
}

TFKolor::~TFKolor() = default;

// The sliders are the one store of the colour; the edits, sample and outputs only mirror them.
colour::Rgb TFKolor::Colour() const { return {TrackR->value(), TrackG->value(), TrackB->value()}; }

// One pixel per gradient step, 128 in a row, which PaintChannelStrip stretches over the whole box.
void TFKolor::FormCreate(QObject*) { FStripBitmap = QImage(128, 1, QImage::Format_RGB32); }

void TFKolor::FormClose(QObject*) { FStripBitmap = QImage(); }

// Both buttons and the close box come here, so the strip image is released on every ending.
void TFKolor::done(int result)
{
    FormClose(this);
    QDialog::done(result);
}

void TFKolor::reject() { done(vcl::mrCancel); }

void TFKolor::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFKolor::TrackChange(QObject*)
{
    const colour::Rgb c = Colour();
    ColourPnl->update();
    // If SetPosition rewrites an edit, that edit's change reaches ColEditChange and sets the
    // slider to the value it already has. QSlider emits nothing then, so the round trip stops.
    UpDownR->SetPosition(c.r);
    UpDownG->SetPosition(c.g);
    UpDownB->SetPosition(c.b);
    HexOutEdit->setText(QString::fromStdString(colour::HtmlCode(c)));
    DecOutEdit->setText(QString::fromStdString(colour::DecimalCode(c)));
    // Each strip shows its gradient against the other channels as they are now.
    RedBox->update();
    GreenBox->update();
    BlueBox->update();
}

void TFKolor::ColEditChange(QObject* Sender)
{
    // The edits use Tags 0 to 2 for red, green and blue, unlike the strips' 1 to 3.
    switch (tagOf(Sender)) {
    case 0:
        TrackR->setValue(UpDownR->ReadAssociate());
        break;
    case 1:
        TrackG->setValue(UpDownG->ReadAssociate());
        break;
    case 2:
        TrackB->setValue(UpDownB->ReadAssociate());
        break;
    default:
        break;
    }
}

void TFKolor::OutBoxPaint(QObject* Sender, QPainter& canvas) { PaintChannelStrip(tagOf(Sender), canvas); }

void TFKolor::PaintChannelStrip(int Channel, QPainter& canvas)
{
    const auto strip = colour::StripColours(Channel, Colour());
    // Nothing is drawn for a channel StripColours gives nothing for, or after FormClose has
    // released the image.
    if (!strip || FStripBitmap.isNull()) return;
    for (int i = 0; i < 128; ++i)
        FStripBitmap.setPixelColor(i, 0, toQColor((*strip)[i]));
    const QPaintDevice* box = canvas.device();
    // For example, a 256-pixel-wide box shows each of the 128 colours two pixels wide.
    canvas.drawImage(QRect(0, 0, box->width(), box->height()), FStripBitmap);
}

void TFKolor::ColourPnlPaint(QObject*, QPainter& canvas)
{
    const QPaintDevice* box = canvas.device();
    canvas.fillRect(QRect(0, 0, box->width(), box->height()), toQColor(Colour()));
}

void TFKolor::btnWstawClick(QObject*) {}
void TFKolor::btnAnulujClick(QObject*) {}

namespace kolor
{

std::optional<std::string> askColourAttribute(QWidget* owner)
{
    // Owned here and parented to owner; the unique_ptr frees it on every return, and Qt then drops
    // it from owner's children.
    const auto dialog = std::make_unique<TFKolor>(owner);
    FKolor = dialog.get();
    if (ui::dialogs().runModal(dialog.get()) != vcl::mrOk) return std::nullopt;
    // Read before the dialog is freed: "color=" followed by whatever HexOutEdit shows.
    return "color=" + dialog->HexOutEdit->text().toStdString();
}

} // namespace kolor
