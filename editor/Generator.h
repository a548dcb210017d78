#pragma once
// The table generator: a modal dialog whose OK builds an HTML table's text
// into its hidden Memo1, for the main window to insert.
#include "TableText.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace vcl
{
class TUpDown;
}
namespace Ui
{
class TFGenerator;
}

class TFGenerator : public QDialog
{
    Q_OBJECT
  public:
    explicit TFGenerator(QWidget* parent = nullptr);
    ~TFGenerator() override;

    // Builds the table text into Memo1 and ends the dialog with mrOk; a rows
    // or columns text that is no whole number raises and the dialog stays.
    void Button1Click(QObject* Sender);
    // Ends the dialog with mrCancel.
    void Button2Click(QObject* Sender);
    void FormShow(QObject* Sender);

    // Memo1's lines, each followed by CR LF, in the editor's 8-bit text.
    std::string Memo1Text() const;

    // The close box ends the dialog with mrCancel.
    void reject() override;

    QLabel* Label1;
    QComboBox* ComboBoxEx1;
    QLabel* Label2;
    QComboBox* ComboBoxEx2;
    QLabel* Label3;
    QComboBox* Combo1;
    QLabel* Label5;
    QComboBox* Combo3;
    QLabel* Label9;
    QLineEdit* Edit2;
    QLabel* Label6;
    QLineEdit* Edit1;
    vcl::TUpDown* UpDown1;
    QLabel* Label4;
    QComboBox* Combo2;
    QLabel* Label7;
    QLabel* StaticText1;
    QComboBox* Combo4;
    QLabel* Label8;
    QLabel* StaticText2;
    QComboBox* Combo5;
    QPushButton* Button1;
    QPushButton* Button2;
    QPlainTextEdit* Memo1;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    // A button's click runs like a command: an error is shown and the dialog goes on.
    void Button1Clicked();
    void Button2Clicked();

    std::unique_ptr<Ui::TFGenerator> ui_;
};

// The settings of the last OK, shared by every run of the dialog until the program ends.
tabletext::GenSettings& GenStrings();

// The dialog in use while the table command runs it; none otherwise.
extern TFGenerator* FGenerator;
