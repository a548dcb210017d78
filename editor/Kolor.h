#pragma once
#include <QDialog>

// Window FKolor of the editor; its controls and commands are added with its feature.
class TFKolor : public QDialog {
public:
    explicit TFKolor(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("FKolor")); }
};
