#pragma once
// FPrzekoduj, the change-of-encoding dialog: modeless, made once and hidden
// when closed. It shows the active document's encoding name, takes a target
// encoding and whether to rewrite the charset declaration, and on OK hands
// them to the main window, which converts the document's file.
#include <QDialog>
#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm1;
namespace Ui
{
class PrzekodujForm;
}

class TFPrzekoduj : public QDialog
{
    Q_OBJECT
  public:
    explicit TFPrzekoduj(QWidget* parent = nullptr);
    ~TFPrzekoduj() override;

    // The main window it works on; given by the command that shows it.
    QPointer<TForm1> Form1;

    // Runs each time the dialog becomes visible.
    void FormShow(QObject* Sender);
    void btnOKClick(QObject* Sender);
    void btnAnulujClick(QObject* Sender);

    // The target list's item that its field names exactly (0 UTF-8,
    // 1 ISO-8859-2, 2 CP-1250), or -1 for a typed text that names none.
    int TargetIndex() const;

    QFrame* Panel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    // Shows the current encoding: an edit field without a list.
    QLineEdit* ComboBox1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QCheckBox* CheckZmiane_Charsetu = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    // Neither button is the default or the cancel button: Enter and Esc do nothing.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void CenterOnMainWindow();
    std::unique_ptr<Ui::PrzekodujForm> ui_;
};

// The dialog in use: the first one made (the one made at start-up).
extern QPointer<TFPrzekoduj> FPrzekoduj;
