#pragma once
// The main window of the editor: one tab per document, the status bar, the
// hidden controls that carry the encoding state, and the commands.
#include "Charset.h"
#include "platform/synedit/SynMemo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <optional>
#include <string>

class QMenuBar;
class QMenu;
class QToolBar;

class TForm1;
class TForm2;
class TForm3;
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
    // Places the window before its first show, centred on the desktop.
    void FormShow(QObject* Sender);
    // Centres the window again by its frame as the window manager drew it,
    // the whole frame on the screen.
    void PlaceOnDesktop();
    // Opens the documents named on the command line; run once the window is
    // on the screen, so that every box they raise stands over it.
    void OpenCommandLineFiles(const QStringList& params);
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
    void SetTitle(const QString& title);
    void OpenFiles(const QStringList& files);

    QString FSettingsPath;
    bool shown_ = false;
    bool closing_ = false;

    // ---- Command surfaces and tag insertion (MainMenu.cpp, TagCommands.cpp) ----
public:
    QMenuBar* MainMenu1 = nullptr;
    QFrame* pnlIkon = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* pnlTaga = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* SUBmnuUTF8 = nullptr;
    QAction* SubmnuISO = nullptr;
    QAction* SubmnuWin = nullptr;
    // Gives a new document editor the window's pop-up menu and the menu's keys.
    void AttachCommands(synedit::TSynMemo* memo);
    void mnuHtmlClick(QObject* Sender);
    void mnuHeadClick(QObject* Sender);
    void mnuBodyClick(QObject* Sender);
    void mnuMetaClick(QObject* Sender);
    void mnuCharsetClick(QObject* Sender);
    void mnuH1Click(QObject* Sender);
    void mnuH2Click(QObject* Sender);
    void mnuH3Click(QObject* Sender);
    void mnuH4Click(QObject* Sender);
    void mnuH5Click(QObject* Sender);
    void mnuH6Click(QObject* Sender);
    void mnuBigClick(QObject* Sender);
    void mnuKursywaClick(QObject* Sender);
    void mnuTTClick(QObject* Sender);
    void mnuBig2Click(QObject* Sender);
    void mnuSmallClick(QObject* Sender);
    void mnuSubClick(QObject* Sender);
    void mnuSupClick(QObject* Sender);
    void mnuEmClick(QObject* Sender);
    void mnuStrongClick(QObject* Sender);
    void mnuSampClick(QObject* Sender);
    void mnuCiteClick(QObject* Sender);
    void subDIVClick(QObject* Sender);
    void subPClick(QObject* Sender);
    void subBRClick(QObject* Sender);
    void mnuLiniaClick(QObject* Sender);
    void mnuListaULClick(QObject* Sender);
    void mnuOlClick(QObject* Sender);
    void mnuLiClick(QObject* Sender);
    void mnuDlClick(QObject* Sender);
    void mnuDtClick(QObject* Sender);
    void mnuDdClick(QObject* Sender);
    void mnuTableClick(QObject* Sender);
    void mnuTrClick(QObject* Sender);
    void mnuTdClick(QObject* Sender);
    void mnuThClick(QObject* Sender);
    void mnuTheadClick(QObject* Sender);
    void mnuFormClick(QObject* Sender);
    void mnuInputClick(QObject* Sender);
    void mnuTexareaClick(QObject* Sender);
    void mnuButtonClick(QObject* Sender);
    void mnuSelectClick(QObject* Sender);
    void mnuOptionClick(QObject* Sender);
    void mnuLabelClick(QObject* Sender);
    void mnuHrefClick(QObject* Sender);
    void mnuMailClick(QObject* Sender);
    void mnuImgClick(QObject* Sender);
    void mnuTargetClick(QObject* Sender);

private:
    // Puts Open before and Close after the active editor's selection (or both
    // at the caret); the wrapped text stays selected.
    void InsertTag(const std::string& Open, const std::string& Close);
    // ---- end of command surfaces ----

    // ---- Table generator (TableCommand.cpp) ----
public:
    void mnuGenTableClick(QObject* Sender);
    // ---- end of table generator ----

    // ---- Decoding, reopening, writing, saving and closing (DocumentCommands.cpp) ----
public:
    // The highlighter of every document loaded from a file.
    synedit::TSynCustomHighlighter* HTMLSyn = nullptr;
    void SUBmnuUTF8Click(QObject* Sender);
    void SubmnuISOClick(QObject* Sender);
    void SubmnuWinClick(QObject* Sender);
    void mnuZapisClick(QObject* Sender);
    void mnuZapisJakoClick(QObject* Sender);
    void mnuZamknijClick(QObject* Sender);
    void mnuZamykaAllClick(QObject* Sender);
    // The active document written to its path in the working encoding, or in
    // the encoding its tab's name selects; nothing when there is no row.
    void WriteInWorkingEncoding();
    void WriteInTabEncoding();
    void SaveMemoAs(synedit::TSynMemo* memo, const QString& path);
    // False when the user cancelled the save dialog.
    bool SaveTabForClose(int index);
    // The reopen item that carries the check mark (ckUtf8, ckIso88592, ckCp1250).
    int ReopenChoice() const { return FReopenChoice; }

private:
    // Step 8 of OpenDocumentTab on the raw lines that the load read.
    void DecodeLoadedText(std::vector<std::string> raw, synedit::TLineBreak lineBreak);
    void ReopenAs();
    void Reopen(int kind);
    // The detection's result applied to the charset line state and the names.
    void DetectCharset(const std::optional<charset::CharsetLine>& found);
    // The raw lines converted from the working encoding become the active
    // document's lines in one step; a warning when the UTF-8 road replaced
    // characters.
    void DecodeIntoActive(std::vector<std::string> raw, synedit::TLineBreak lineBreak);
    // The working encoding follows the active document's encoding name.
    void FollowActiveEncoding();
    // Saves the active document to `path` with its final content written once:
    // the tab's encoding (when asked and its name selects a row), else the
    // working encoding, else the editor control's own write.
    void WriteActiveDocument(const QString& path, bool tabEncoding);
    // "Zapisz" of the active document; false when the user cancelled.
    bool SaveActive();
    // The save question for the active document: mrYes, mrNo or mrCancel.
    int AskToSave();
    // Closes every document; false when the user stopped it with Cancel.
    bool CloseAllDocuments();
    void CloseActiveTab();
    std::optional<QString> AskSavePath();
    int FReopenChoice = 0;
    bool FCloseRefused = false;

    // ---- Find and replace (SearchCommands.cpp) ----
public:
    // The find and replace dialogs, made at start-up and kept for the run.
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    void mnuFindClick(QObject* Sender);
    void mnuFindNextClick(QObject* Sender);
    void mnuReplaceClick(QObject* Sender);
    void mnuZamianaNextClick(QObject* Sender);
    // The state of the last search, shared by all documents.
    unsigned char SearchOptions() const { return FSearchOptions; }
    const std::string& SearchText() const { return FSearchText; }
    const std::string& ReplaceText() const { return FReplaceText; }

private:
    unsigned char FSearchOptions = 0;
    std::string FSearchText;   // CP-1250
    std::string FReplaceText;  // CP-1250
    // ---- end of find and replace ----

    // ---- Preview, help window and syntax colouring (Preview.cpp, Colouring.cpp) ----
public:
    // The other ten highlighter components; HTMLSyn is the first of the eleven.
    synedit::TSynCustomHighlighter* XMLSyn = nullptr;
    synedit::TSynCustomHighlighter* CssSyn = nullptr;
    synedit::TSynCustomHighlighter* JavaSyn = nullptr;
    synedit::TSynCustomHighlighter* JScriptSyn = nullptr;
    synedit::TSynCustomHighlighter* PHPSyn = nullptr;
    synedit::TSynCustomHighlighter* PerlSyn = nullptr;
    synedit::TSynCustomHighlighter* PythonSyn = nullptr;
    synedit::TSynCustomHighlighter* PasSyn = nullptr;
    synedit::TSynCustomHighlighter* CppSyn = nullptr;
    synedit::TSynCustomHighlighter* SqlSyn = nullptr;
    void mnuZobaczClick(QObject* Sender);
    void mnuPomocClick(QObject* Sender);
    void mnuHtm2Click(QObject* Sender);
    void mnuXMLClick(QObject* Sender);
    void mnuCssClick(QObject* Sender);
    void mnuJavaClick(QObject* Sender);
    void mnuJavaJsClick(QObject* Sender);
    void mnuPhpClick(QObject* Sender);
    void mnuPerlClick(QObject* Sender);
    void mnuPytonClick(QObject* Sender);
    void podDelphiClick(QObject* Sender);
    void mnuCppClick(QObject* Sender);
    void mnuSqlClick(QObject* Sender);

private:
    // The eleven components with the window's colours and settings.
    void CreateHighlighters();
    // The active editor coloured by `component` and repainted; nothing without a document.
    void ColourActive(synedit::TSynCustomHighlighter* component);
    // ---- end of preview, help window and syntax colouring ----

    // ---- Change of encoding and colour generator (EncodingCommands.cpp) ----
public:
    void mnuKodowanieClick(QObject* Sender);
    void mnuKolorClick(QObject* Sender);

private:
    friend class TFPrzekoduj;
    // Writes the active document's file in the working encoding; with
    // `rewriteDeclaration` its charset declaration first becomes the meta
    // line of that encoding, and so does its encoding name.
    void ApplyEncodingChange(bool rewriteDeclaration);
    // ---- end of change of encoding and colour generator ----
};

// The text after the last folder separator (the whole name when it has none).
QString ExtractFileName(const QString& path);
