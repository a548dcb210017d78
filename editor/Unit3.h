#pragma once
// Form3, the replace dialog: the search and replacement texts with their
// histories and the options of a replace. It only holds values; the main
// window runs it modally.
#include "SearchDialogs.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace Ui
{
class TForm3Ui;
}

// The modal result of "&Zamień wszystko".
inline constexpr int mrReplaceAll = 10;

class TForm3 : public searchdlg::TSearchDialog
{
    Q_OBJECT
  public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void Button1Click(QObject* Sender);
    void ReplaceAllClick(QObject* Sender);
    // For both text boxes.
    void FindTextKeyPress(QObject* Sender, char16_t& Key);
    void FormShow(QObject* Sender);

    // Controls (named as in the form).
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* FindText = nullptr;
    QComboBox* ReplaceText = nullptr;
    QGroupBox* Options = nullptr;
    QCheckBox* CaseSensitive = nullptr;
    QCheckBox* Wholewords = nullptr;
    QCheckBox* Prompt = nullptr;       // hidden, ticked
    QGroupBox* Scope = nullptr;        // "Globalny", "Zaznaczony tekst"
    QGroupBox* Direction = nullptr;    // "W dól tekstu", "W górę tekstu"
    QGroupBox* Origin = nullptr;       // "Od kursora", "W całym tekście"
    QPushButton* ReplaceAll = nullptr; // modal result 10
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Remembers FindText's text, then ReplaceText's, each in its history.
    void RememberTexts();
    std::unique_ptr<Ui::TForm3Ui> ui_;
};
