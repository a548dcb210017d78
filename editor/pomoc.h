#pragma once
#include <QDialog>

// Window FPomoc of the editor; its controls and commands are added with its feature.
class TFPomoc : public QDialog {
public:
    explicit TFPomoc(QWidget* parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("FPomoc")); }
};
