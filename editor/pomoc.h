#pragma once
// The help window: a fixed Polish text in an editable box; nothing typed there
// outlives the window, each opening shows the stored text.
#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QPlainTextEdit;
class QPushButton;
namespace Ui
{
class TFPomoc;
}

class TFPomoc : public QDialog
{
    Q_OBJECT
  public:
    explicit TFPomoc(QWidget* parent = nullptr);
    ~TFPomoc() override;

    // The stored text: 73 lines joined by line feeds.
    static QString HelpText();

    void bitZamknijClick(QObject* Sender);
    // Sees every key before the window's controls do; Esc closes the window.
    // `Key` is Qt's key code; setting it to 0 stops the key there.
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    QFrame* pnlDolny = nullptr;
    QPushButton* bitZamknij = nullptr;
    QFrame* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<Ui::TFPomoc> ui_;
};

// The help window on screen while the help command runs; empty otherwise.
extern QPointer<TFPomoc> FPomoc;
