#pragma once
#include <QDialog>

// Window Form3 of the editor; its controls and commands are added with its feature.
class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("Form3")); }
};
