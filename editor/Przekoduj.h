#pragma once
// FPrzekoduj, the change-of-encoding dialog: modeless, made once and hidden
// when closed. It is given the active document's encoding name and whether it
// has a charset declaration before it is shown, takes a target encoding and
// whether to rewrite the declaration, and reports OK through OnOK; it knows
// nothing of the window that converts the file.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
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

    // What the next showing presents: the document's encoding name, and
    // whether it has a declaration (the box starts ticked then).
    void setDocument(const QString& encodingName, bool hasDeclaration);
    // OK, with the target's item index (-1 for a typed text that names none)
    // and the box; an error it raises keeps the dialog open.
    std::function<void(int target, bool rewriteDeclaration)> OnOK;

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
    void centreOnOwner();
    QString encodingName_;
    bool hasDeclaration_ = false;
    std::unique_ptr<Ui::PrzekodujForm> ui_;
};

// The dialog in use: the first one made (the one made at start-up).
extern QPointer<TFPrzekoduj> FPrzekoduj;
