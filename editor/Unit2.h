#pragma once
// Form2, the find dialog: the search text with its history and the options
// of a search. It only holds values; the main window runs it modally.
#include "SearchDialogs.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace Ui
{
class TForm2Ui;
}

class TForm2 : public searchdlg::TSearchDialog
{
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void Button1Click(QObject* Sender);
    void FindTextKeyPress(QObject* Sender, char16_t& Key);
    void FormShow(QObject* Sender);

    // Controls (named as in the form).
    QLabel* Label1 = nullptr;
    QComboBox* FindText = nullptr;
    QGroupBox* Options = nullptr;
    QCheckBox* CaseSensitive = nullptr;
    QCheckBox* Wholewords = nullptr;
    QGroupBox* Scope = nullptr;     // "Globalny", "Zaznaczony tekst"
    QGroupBox* Direction = nullptr; // "W dół tekstu", "W górę tekstu"
    QGroupBox* Origin = nullptr;    // "Od kursora", "W całym tekście"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Remembers FindText's text in its history and closes with modal result 1.
    void RememberFindText();
    std::unique_ptr<Ui::TForm2Ui> ui_;
};
