#pragma once
#include <QDialog>

// Window FGenerator of the editor; its controls and commands are added with its feature.
class TFGenerator : public QDialog {
public:
    explicit TFGenerator(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("FGenerator")); }
};
