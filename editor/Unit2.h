#pragma once
#include <QDialog>

// Window Form2 of the editor; its controls and commands are added with its feature.
class TForm2 : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("Form2")); }
};
