#pragma once
// The main window of the editor: one tab per document, the status bar, the
// hidden controls that carry the encoding state, and the commands.
#include "Charset.h"
#include "CommandTable.h"
#include "DocumentTab.h"
#include "SearchCommands.h"
#include "platform/synedit/SynMemo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <string>

class QMenuBar;
class QMenu;
class QToolBar;

class TForm2;
class TForm3;

class TForm1 : public QMainWindow
{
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
    // The active document; nullptr when none is open.
    DocumentTab* activeDocument() const;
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
    // The tab before or after the active one (the first after the last)
    // becomes active, as a switch the user makes.
    void PreviousTabClick(QObject* Sender);
    void NextTabClick(QObject* Sender);

    // Runs a command through the application's dispatcher.
    void Run(TNotifyEvent command, QObject* sender = nullptr);

    // The encoding index (0 to 2, -1 for none) the next save in the working
    // encoding uses; shared by all documents. ComboBox1 shows it.
    int workingEncoding() const { return FWorkingEncoding; }
    void setWorkingEncoding(int index);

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
    // The window's mirror of the active document, written from it in this one
    // place whenever a document becomes active or changes its encoding state:
    // the four status panels, Label2 and Label3, the working encoding when the
    // document's name selects one, and (with `title`) the application title.
    void showActiveDocument(bool title = true);
    // Status panels 0 (the caret) and 1 (the modified mark) for `memo`.
    void showCaret(synedit::TSynMemo* memo);
    void showModified(synedit::TSynMemo* memo);
    // The active document's editor takes the keyboard focus.
    void focusActiveEditor();
    void openDroppedFiles(const QList<QUrl>& urls);
    void setTitle(const QString& title);
    void openFiles(const QStringList& files);

    QString FSettingsPath;
    int FWorkingEncoding = -1;
    bool shown_ = false;
    bool closing_ = false;

    // ---- Command surfaces (MainMenu) and tag insertion (TagCommands) ----
  public:
    QMenuBar* MainMenu1 = nullptr;
    QFrame* pnlIkon = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* pnlTaga = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* SUBmnuUTF8 = nullptr;
    QAction* SubmnuISO = nullptr;
    QAction* SubmnuWin = nullptr;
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

    // ---- Table generator (TableCommand) ----
  public:
    void mnuGenTableClick(QObject* Sender);
    // ---- end of table generator ----

    // ---- Decoding, reopening, writing, saving and closing (DocumentCommands) ----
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
    // False when the user cancelled the save dialog or declined a lossy write.
    bool SaveTabForClose(int index);
    // The reopen item that carries the check mark (ckUtf8, ckIso88592, ckCp1250).
    int ReopenChoice() const { return FReopenChoice; }

  private:
    // Step 8 of OpenDocumentTab: the raw lines that the load read, detected
    // and decoded into the document.
    void DecodeLoadedText(DocumentTab* doc, DocumentTab::RawFile raw);
    void reopen(int kind);
    // "Zapisz" of the active document; false when the user cancelled or
    // declined a lossy write.
    bool saveActive();
    // SaveMemoAs; false when nothing was written (the user declined a lossy write).
    bool saveMemoAs(synedit::TSynMemo* memo, const QString& path);
    // Closes every document; false when the user stopped it with Cancel.
    bool closeAllDocuments();
    void closeActiveTab();
    int FReopenChoice = 0;
    bool FCloseRefused = false;

    // ---- Find and replace (the search itself: SearchCommands) ----
  public:
    // The find and replace dialogs, made at start-up and kept for the run.
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    void mnuFindClick(QObject* Sender);
    void mnuFindNextClick(QObject* Sender);
    void mnuReplaceClick(QObject* Sender);
    void mnuZamianaNextClick(QObject* Sender);
    // The state of the last search, shared by all documents.
    unsigned char SearchOptions() const { return FSearch.options(); }
    const std::string& SearchText() const { return FSearch.searchText(); }
    const std::string& ReplaceText() const { return FSearch.replaceText(); }

  private:
    SearchCommands FSearch;
    // ---- end of find and replace ----

    // ---- Preview, help window (Preview) and syntax colouring (Colouring) ----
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
    // The active editor coloured by `component` and repainted; nothing without a document.
    void ColourActive(synedit::TSynCustomHighlighter* component);
    // ---- end of preview, help window and syntax colouring ----

    // ---- Change of encoding (EncodingCommands) and colour generator (Kolor) ----
  public:
    void mnuKodowanieClick(QObject* Sender);
    void mnuKolorClick(QObject* Sender);

  private:
    // Writes the active document's file in the working encoding, which becomes
    // its encoding name; with `rewriteDeclaration` its charset declaration
    // first becomes the meta line of that encoding.
    void ApplyEncodingChange(bool rewriteDeclaration);
    // The dialog's OK: the target and the box as the user left them.
    void encodingChangeConfirmed(int target, bool rewriteDeclaration);
    // The document the dialog was shown for.
    QPointer<DocumentTab> FEncodingDialogDocument;
    // ---- end of change of encoding and colour generator ----
};
