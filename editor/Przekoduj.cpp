/*
 * Builds the encoding dialog from its generated form, copies the widget pointers into public
 * fields and wires the two buttons. setDocument stores the values that FormShow puts into the
 * controls on each non-spontaneous show, after the dialog is centred on its owner's window. OK
 * reports TargetIndex and the check box through OnOK and then hides; Cancel only hides.
 */
#include "Przekoduj.h"

#include "EncodingChange.h"
#include "platform/vcl/Application.h"
#include "ui_Przekoduj.h"

#include <QKeyEvent>
#include <QShowEvent>

QPointer<TFPrzekoduj> FPrzekoduj;

TFPrzekoduj::TFPrzekoduj(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::PrzekodujForm>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);
    Panel1 = ui_->Panel1;
    StaticText1 = ui_->StaticText1;
    ComboBox1 = ui_->ComboBox1;
    StaticText2 = ui_->StaticText2;
    ComboBox2 = ui_->ComboBox2;
    CheckZmiane_Charsetu = ui_->CheckZmiane_Charsetu;
    Panel2 = ui_->Panel2;
    btnOK = ui_->btnOK;
    btnAnuluj = ui_->btnAnuluj;
    connect(btnOK, &QPushButton::clicked, this,
            [this] { vcl::Application().Dispatch([this] { btnOKClick(btnOK); }); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { btnAnulujClick(btnAnuluj); });
    // Only the first dialog made becomes FPrzekoduj; later ones leave it pointing at the first
    // while that one lives.
    if (!FPrzekoduj) FPrzekoduj = this;
}

TFPrzekoduj::~TFPrzekoduj() = default;

void TFPrzekoduj::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) return; // restored from the task bar: not a new showing
    centreOnOwner();
    FormShow(this);
}

void TFPrzekoduj::centreOnOwner()
{
    const QWidget* owner = parentWidget();
    if (!owner) return;
    const QRect main = owner->window()->frameGeometry();
    const QSize own = frameGeometry().size();
    // For example, an 800x600 owner frame at (100,50) and a 300x200 dialog give (350,250).
    move(main.x() + (main.width() - own.width()) / 2, main.y() + (main.height() - own.height()) / 2);
}

void TFPrzekoduj::setDocument(const QString& encodingName, bool hasDeclaration)
{
    encodingName_ = encodingName;
    hasDeclaration_ = hasDeclaration;
}

void TFPrzekoduj::FormShow(QObject*)
{
    ComboBox1->setText(encodingName_);
    // The target always starts at the first item, whatever was picked at the last showing.
    ComboBox2->setCurrentIndex(0);
    CheckZmiane_Charsetu->setChecked(hasDeclaration_);
}

int TFPrzekoduj::TargetIndex() const
{
    // Copies the items into std::strings for encodingchange::TargetIndex, which matches the
    // field's text against them.
    std::vector<std::string> items;
    for (int i = 0; i < ComboBox2->count(); ++i)
        items.push_back(ComboBox2->itemText(i).toStdString());
    return encodingchange::TargetIndex(items, ComboBox2->currentText().toStdString());
}

void TFPrzekoduj::btnOKClick(QObject*)
{
    // The working encoding changes only here, so that a cancelled dialog
    // leaves later saves as they were. An error keeps the dialog open.
    if (OnOK) OnOK(TargetIndex(), CheckZmiane_Charsetu->isChecked());
    hide();
}

void TFPrzekoduj::btnAnulujClick(QObject*) { hide(); }

void TFPrzekoduj::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
