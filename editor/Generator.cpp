/*
 * Turns the dialog's fields into the text of an HTML table. The constructor aliases the generated
 * widgets into public members, and both buttons reach their handlers through the application's
 * dispatcher. OK copies every field's text into a TableForm and builds the lines from the settings
 * GenStrings shares. It then sets them into the hidden Memo1, which Memo1Text reads back with CR
 * LF endings once the dialog has ended.
 */
#include "Generator.h"

#include "ui_Generator.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UpDown.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBlock>

TFGenerator* FGenerator = nullptr;

tabletext::GenSettings& GenStrings()
{
    // Built on the first call and kept until the program ends, so every dialog gets this one
    // object.
    static tabletext::GenSettings settings;
    return settings;
}

namespace
{

std::string toUtf8(const QString& text) { return text.toStdString(); }

QFont withPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TFGenerator::TFGenerator(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFGenerator>())
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The form's text is set to 13 pixels, and the two static texts below to 11.
    setFont(withPixelSize(font(), 13));
    ui_->StaticText1->setFont(withPixelSize(ui_->StaticText1->font(), 11));
    ui_->StaticText2->setFont(withPixelSize(ui_->StaticText2->font(), 11));

    Label1 = ui_->Label1;
    ComboBoxEx1 = ui_->ComboBoxEx1;
    Label2 = ui_->Label2;
    ComboBoxEx2 = ui_->ComboBoxEx2;
    Label3 = ui_->Label3;
    Combo1 = ui_->Combo1;
    Label5 = ui_->Label5;
    Combo3 = ui_->Combo3;
    Label9 = ui_->Label9;
    Edit2 = ui_->Edit2;
    Label6 = ui_->Label6;
    Edit1 = ui_->Edit1;
    UpDown1 = ui_->UpDown1;
    Label4 = ui_->Label4;
    Combo2 = ui_->Combo2;
    Label7 = ui_->Label7;
    StaticText1 = ui_->StaticText1;
    Combo4 = ui_->Combo4;
    Label8 = ui_->Label8;
    StaticText2 = ui_->StaticText2;
    Combo5 = ui_->Combo5;
    Button1 = ui_->Button1;
    Button2 = ui_->Button2;
    Memo1 = ui_->Memo1;
    for (QComboBox* box : {ComboBoxEx1, ComboBoxEx2, Combo1, Combo3, Combo2, Combo4, Combo5})
        vcl::KeepTypedText(box);

    // Edit1 shows the up-down's position, from 0 to 3100, and opens at 120.
    UpDown1->SetMin(0);
    UpDown1->SetMax(3100);
    UpDown1->SetAssociate(Edit1);
    UpDown1->SetPosition(120);

    connect(Button1, &QPushButton::clicked, this, &TFGenerator::Button1Clicked);
    connect(Button2, &QPushButton::clicked, this, &TFGenerator::Button2Clicked);
}

TFGenerator::~TFGenerator() = default;

void TFGenerator::Button1Clicked()
{
    // Run through the dispatcher, an exception from BuildTable is shown and the dialog stays open.
    vcl::Application().Dispatch([this] { Button1Click(Button1); });
}

void TFGenerator::Button2Clicked()
{
    vcl::Application().Dispatch([this] { Button2Click(Button2); });
}

void TFGenerator::Button1Click(QObject*)
{
    tabletext::TableForm form;
    form.rows = toUtf8(ComboBoxEx1->currentText());
    form.columns = toUtf8(ComboBoxEx2->currentText());
    form.colour = toUtf8(Combo1->currentText());
    form.align = toUtf8(Combo3->currentText());
    form.header = toUtf8(Edit2->text());
    form.width = toUtf8(Edit1->text());
    form.border = toUtf8(Combo2->currentText());
    form.padding = toUtf8(Combo4->currentText());
    form.spacing = toUtf8(Combo5->currentText());
    // Raises before Memo1 changes; the unit strings have taken the settings.
    const std::vector<std::string> lines = tabletext::BuildTable(GenStrings(), form);

    // The lines are joined by LF with none after the last, so {"<table>", "</table>"} becomes
    // "<table>\n</table>".
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += u'\n';
        text += QString::fromStdString(lines[i]);
    }
    Memo1->setPlainText(text);
    // This is reached only when BuildTable returned, so a failed build never ends the dialog with
    // mrOk.
    done(vcl::mrOk);
}

void TFGenerator::Button2Click(QObject*) { done(vcl::mrCancel); }

void TFGenerator::reject() { done(vcl::mrCancel); }

// Memo1 is never seen; it only carries the result on to Memo1Text.
void TFGenerator::FormShow(QObject*) { Memo1->hide(); }

std::string TFGenerator::Memo1Text() const
{
    std::string text;
    // A document always holds at least one block, so an empty Memo1 gives a lone CR LF, and the
    // last line gets CR LF too.
    for (QTextBlock b = Memo1->document()->firstBlock(); b.isValid(); b = b.next()) {
        text += toUtf8(b.text());
        text += "\r\n";
    }
    return text;
}

void TFGenerator::showEvent(QShowEvent* e)
{
    // Centred on the desktop, not on the main window.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
    // For the move above, a 400 x 300 dialog on a 1920 x 1080 screen goes to (759, 389), since
    // QRect's centre there is (959, 539).
    QDialog::showEvent(e);
    FormShow(this);
}

void TFGenerator::keyPressEvent(QKeyEvent* e)
{
    // No button answers Esc; only the close box cancels.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    // Any other key, including Esc with a modifier, goes to QDialog as usual.
    QDialog::keyPressEvent(e);
}
