#pragma once
#include <QDialog>

// Window FPrzekoduj of the editor; its controls and commands are added with its feature.
class TFPrzekoduj : public QDialog {
public:
    explicit TFPrzekoduj(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("FPrzekoduj")); }
};
