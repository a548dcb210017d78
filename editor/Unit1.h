#pragma once
// The main window of the editor: one tab per document, the status bar, the
// hidden controls that carry the encoding state, and the commands.
#include "platform/synedit/SynMemo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

class TForm1;
using TNotifyEvent = void (TForm1::*)(QObject* Sender);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `programPath` is the program file's path; the settings file lies beside it
    // (or in the user's config folder when that folder is read-only).
    explicit TForm1(const QString& programPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up and shut-down.
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender, const QStringList& params);
    void FormClose(QObject* Sender);
    QString SettingsPath() const { return FSettingsPath; }

    // Documents.
    void OpenDocumentTab(const QString& caption, const QString& fileName);
    int FindTabByFile(const QString& fileName) const;
    vcl::TTabSheet* ActiveTab() const;
    synedit::TSynMemo* ActiveMemo() const;
    void MemoStatusChange(synedit::TSynMemo* Sender, synedit::TSynStatusChanges changes);
    void PCChanging(QObject* Sender);
    void PCChange(QObject* Sender);

    // Encoding detection on the active document.
    void btnWykryjClick(QObject* Sender);

    // Commands.
    void mnuNowy1Click(QObject* Sender);
    void mnuOpenClick(QObject* Sender);
    void mnuKoniecClick(QObject* Sender);
    void mnuUndoClick(QObject* Sender);
    void mnuRedoClick(QObject* Sender);
    void mnuCutClick(QObject* Sender);
    void mnuCopyClick(QObject* Sender);
    void mnuPasteClick(QObject* Sender);
    void mnuDeleteClick(QObject* Sender);

    // Runs a command through the application's dispatcher.
    void Run(TNotifyEvent command, QObject* sender = nullptr);

    // Controls (named as in the window's form).
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    vcl::TPageControl* PC = nullptr;
    QFrame* Panel2 = nullptr;
    vcl::TStatusBar* Bar = nullptr;
    vcl::TOpenDialog OpenD;
    vcl::TSaveDialog SaveD;
    std::vector<QIcon> ImageList1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadWindowBounds();
    void SaveWindowBounds();
    void ApplyCharsetLine();
    // Status panels 2 and 3 and the application title describe the active document.
    void ShowActiveDocument();
    void OpenDroppedFiles(const QList<QUrl>& urls);
    void CenterOnDesktop();
    void SetTitle(const QString& title);
    void OpenFiles(const QStringList& files);

    QString FSettingsPath;
    bool shown_ = false;
    bool closing_ = false;
};

// The text after the last folder separator (the whole name when it has none).
QString ExtractFileName(const QString& path);
