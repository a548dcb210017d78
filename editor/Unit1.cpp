#include "Unit1.h"

#include "Charset.h"
#include "Colouring.h"
#include "DocumentCodec.h"
#include "DocumentCommands.h"
#include "EncodingCommands.h"
#include "ImageLists.h"
#include "Kolor.h"
#include "MainMenu.h"
#include "Preview.h"
#include "Przekoduj.h"
#include "TableCommand.h"
#include "TagCommands.h"
#include "platform/io/SafeWrite.h"
#include "platform/rtl/Errors.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <tuple>
#include <unistd.h>

namespace
{

// Counts new documents over the whole run; never reset.
int NewDocumentCounter = 0;

const char* const kModified = "   Zmieniony  ";

// Beside the program when the user owns that folder and may write it (the
// unpacked, portable layout), otherwise in the user's config folder. Being
// allowed to write is not enough: root may write every folder, and its
// settings do not belong in one such as /usr/bin.
QString settingsPathFor(const QString& programPath)
{
    const QString dir = QFileInfo(programPath).absolutePath();
    const QFileInfo folder(dir);
    if (folder.ownerId() == ::geteuid() && folder.isWritable()) return dir + QStringLiteral("/Quorvel.dat");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Quorvel/Quorvel.dat");
}

// The open dialog's filters for every kind of file the editor colours, the save
// dialog's for HTML; both default to ".htm".
void setUpFileDialogs(vcl::TOpenDialog& OpenD, vcl::TSaveDialog& SaveD, QWidget* owner)
{
    const std::vector<ui::FileFilter> openFilter = {
        {QStringLiteral("Plik HTML (htm; html)"), {"*.htm", "*.html"}},
        {QStringLiteral("Dowolny plik  (*.*)"), {"*"}},
        {QStringLiteral("Plik Delphi (pas;dpr;dpk;inc)"), {"*.pas", "*.dpr", "*.dpk", "*.inc"}},
        {QStringLiteral("Plik Cpp (c, cpp, h, hpp)"), {"*.c", "*.cpp", "*.h", "*.hpp"}},
        {QStringLiteral("Plik PHP (php, php3, phtml, inc)"), {"*.php", "*.php3", "*.phtml", "*.inc"}},
        {QStringLiteral("Plik Perla (pl, pm, cgi)"), {"*.pl", "*.pm", "*.cgi"}},
        {QStringLiteral("Plik XML (xml, xsd, xsl, xslt, dtd)"),
         {"*.xml", "*.xsd", "*.xsl", "*.xslt", "*.dtd"}},
        {QStringLiteral("Plik Pytona (py)"), {"*.py"}},
        {QStringLiteral("Plik CSS (.css)"), {"*.css"}},
        {QStringLiteral("Plik Java  (.js, .java)"), {"*.js", "*.java"}},
        {QStringLiteral("Plik SQL (.sql)"), {"*.sql"}},
    };
    OpenD.DefaultExt = QStringLiteral("htm");
    OpenD.Filter = openFilter;
    OpenD.Owner = owner;
    SaveD.DefaultExt = QStringLiteral("htm");
    SaveD.Filter = {{QStringLiteral("Plik HTML (*.htm; *.html)"), {"*.htm", "*.html"}},
                    {QStringLiteral("Dowolny Plik  (*.*)"), {"*"}}};
    SaveD.Owner = owner;
}

} // namespace

TForm1::TForm1(const QString& programPath, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvel wer.1.2"));
    // The task bar shows the application title from the start, not only once
    // a document has set it.
    setWindowIconText(vcl::Application().Title);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(13);
    formFont.setBold(true);
    setFont(formFont);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    resize(781, 536);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QFrame(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    auto* panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(1, 1, 1, 1);
    panel1Layout->setSpacing(0);
    Label2 = new QLabel(QStringLiteral("Label2"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    Label3 = new QLabel(QStringLiteral("00"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->hide();
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-2"), QStringLiteral("CP-1250"),
                         QStringLiteral("Nieznany")});
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->hide();
    column->addWidget(Panel1);

    PC = new vcl::TPageControl(central);
    PC->setObjectName(QStringLiteral("PC"));
    QFont pcFont(QStringLiteral("MS Sans Serif"));
    pcFont.setPixelSize(13);
    pcFont.setBold(false);
    PC->setFont(pcFont);
    ImageList1 = {images::imageList1(0), images::imageList1(1)};
    PC->Images = ImageList1;
    PC->setIconSize(QSize(16, 16));
    PC->OnChanging = [this] { Run(&TForm1::PCChanging, PC); };
    PC->OnChange = [this] { Run(&TForm1::PCChange, PC); };
    column->addWidget(PC, 1);

    Panel2 = new QFrame(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(1, 2, 1, 1);
    Bar = new vcl::TStatusBar({70, 70, 70, 50}, Panel2);
    Bar->setObjectName(QStringLiteral("Bar"));
    QFont barFont(QStringLiteral("MS Sans Serif"));
    barFont.setPixelSize(13);
    barFont.setBold(false);
    Bar->setFont(barFont);
    // Every text the window writes to the panels fits whole.
    Bar->SetPanelTexts(0, {QString::asprintf("%4d: %2d", 99999, 9999)});
    Bar->SetPanelTexts(1, {QString::fromLatin1(kModified)});
    QStringList encodingNames;
    for (int i = 0; i < ComboBox1->count(); ++i)
        encodingNames << ComboBox1->itemText(i);
    Bar->SetPanelTexts(2, encodingNames);
    // 19 pixels high in a panel of 23 at the design font, taller where the font needs it.
    Bar->setFixedHeight(std::max(19, Bar->minimumHeight()));
    Panel2->setFixedHeight(Bar->height() + 4);
    panel2Layout->addWidget(Bar, 0, Qt::AlignBottom);
    column->addWidget(Panel2);
    setCentralWidget(central);
    // HTMLSyn and the other ten.
    const colouring::Highlighters h = colouring::createHighlighters(this);
    std::tie(HTMLSyn, XMLSyn, CssSyn, JavaSyn, JScriptSyn, PHPSyn, PerlSyn, PythonSyn, PasSyn, CppSyn,
             SqlSyn) = std::tie(h.HTMLSyn, h.XMLSyn, h.CssSyn, h.JavaSyn, h.JScriptSyn, h.PHPSyn, h.PerlSyn,
                                h.PythonSyn, h.PasSyn, h.CppSyn, h.SqlSyn);
    commands::buildCommandSurfaces(*this);

    setUpFileDialogs(OpenD, SaveD, this);

    FSettingsPath = settingsPathFor(programPath);
    vcl::Application().Dispatch([this] { FormCreate(this); });
}

TForm1::~TForm1() = default;

void TForm1::Run(TNotifyEvent command, QObject* sender)
{
    vcl::Application().Dispatch([&] { (this->*command)(sender); });
}

void TForm1::FormCreate(QObject*)
{
    setAcceptDrops(true);
    // A short or broken settings file is reported, and start-up goes on.
    vcl::Application().Dispatch([this] { LoadWindowBounds(); });
}

void TForm1::LoadWindowBounds()
{
    if (!QFileInfo(FSettingsPath).isFile()) return;
    QFile f(FSettingsPath);
    if (!f.open(QIODevice::ReadOnly)) throw vcl::EFOpenError(FSettingsPath);
    // No more than four values can hold, with their line ends and room for
    // blanks or zeros before them: a broken file (one line of megabytes)
    // must not hold start-up up.
    constexpr qint64 kSettingsBytes = 4 * 32;
    QByteArray bytes = f.read(kSettingsBytes + 1);
    const bool cut = bytes.size() > kSettingsBytes;
    if (cut) bytes.truncate(kSettingsBytes);
    // Lines end at CR, LF or CR LF.
    QStringList lines;
    QByteArray cur;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines << QString::fromLatin1(cur);
            cur.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur.append(c);
        }
    }
    // A line the limit cut is not taken for a shorter value: it is reported.
    if (!cur.isEmpty() || cut) lines << QString::fromLatin1(cur) + (cut ? QStringLiteral("…") : QString());
    // A stored size larger than the screen's free area is cut to it.
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    const auto fit = [&](QSize s) { return available.isEmpty() ? s : vcl::FitClientSize(s, available, {}); };
    for (int i = 0; i < 4; ++i) {
        if (i >= lines.size()) throw vcl::EListError::outOfBounds(i);
        const int v = vcl::StrToInt(lines[i]);
        switch (i) {
        case 0:
            resize(fit(QSize(v, height())));
            break;
        case 1:
            resize(fit(QSize(width(), v)));
            break;
        case 2:
            move(v, y());
            break;
        case 3:
            move(x(), v);
            break;
        }
    }
}

void TForm1::SaveWindowBounds()
{
    // A maximised window gives the size it has while maximised.
    const QRect g = geometry();
    const QByteArray text = QByteArray::number(g.width()) + "\r\n" + QByteArray::number(g.height()) + "\r\n" +
                            QByteArray::number(x()) + "\r\n" + QByteArray::number(y()) + "\r\n";
    QDir().mkpath(QFileInfo(FSettingsPath).absolutePath());
    // Through a temporary file, so that a full disk keeps the old bounds.
    if (!io::WriteFileSafely(FSettingsPath, std::string_view(text.constData(), text.size())))
        throw vcl::EFCreateError(FSettingsPath);
}

void TForm1::FormShow(QObject*) { PlaceOnDesktop(); }

void TForm1::PlaceOnDesktop() { vcl::PlaceDesktopCenter(this); }

void TForm1::OpenCommandLineFiles(const QStringList& params)
{
    // A file that cannot be read is reported and stops the rest.
    vcl::Application().Dispatch([&] {
        if (!params.isEmpty() && QFileInfo(params.first()).isFile()) openFiles(params);
    });
}

void TForm1::openFiles(const QStringList& files)
{
    // A file that cannot be read stops the rest (the error escapes to the caller).
    for (const QString& file : files)
        OpenDocumentTab(ExtractFileName(file), file);
}

void TForm1::FormClose(QObject*)
{
    // Cancel in a save question keeps the window open with its documents.
    FCloseRefused = !closeAllDocuments();
    if (FCloseRefused) return;
    setAcceptDrops(false);
    // A settings file that cannot be written is reported; the program still ends.
    vcl::Application().Dispatch([this] { SaveWindowBounds(); });
}

void TForm1::closeEvent(QCloseEvent* e)
{
    if (!vcl::Application().Dispatch([this] { FormClose(this); }) || FCloseRefused) {
        e->ignore();
        return;
    }
    e->accept();
}

void TForm1::mnuKoniecClick(QObject*) { close(); }

// ---- Documents -------------------------------------------------------------

namespace
{

// Every path is made absolute where it enters, so that panel 3 and the tab
// look-up see one form of it.
QString absolutePath(const QString& fileName)
{
    return fileName.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// The file a path names, symbolic links resolved; the cleaned absolute path
// for a file that does not exist.
QString samePathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

void TForm1::OpenDocumentTab(const QString& caption, const QString& fileName)
{
    const QString path = absolutePath(fileName);
    const int found = FindTabByFile(path);
    if (found >= 0) {
        PC->SetActivePage(PC->Pages(found));
        showActiveDocument();
        focusActiveEditor();
        return;
    }
    const QString shownBefore = Bar->PanelText(3);
    vcl::TTabSheet* activeBefore = ActiveTab();
    auto* doc = new DocumentTab(path);
    PC->AddPage(doc, caption);
    Bar->SetPanelText(3, path);
    synedit::TSynMemo* memo = doc->memo();
    commands::attachEditor(*this, memo);
    memo->OnStatusChange = [this](synedit::TSynMemo* m, synedit::TSynStatusChanges c) {
        MemoStatusChange(m, c);
    };
    memo->viewport()->installEventFilter(this);
    // The raw load: the file's lines enter the document once, decoded.
    // A failed load leaves no empty tab behind.
    const auto dropTab = [&] {
        PC->FreePage(doc);
        if (activeBefore) PC->SetActivePage(activeBefore);
        Bar->SetPanelText(3, shownBefore);
    };
    DocumentTab::RawFile raw;
    if (!path.isEmpty()) {
        try {
            raw = DocumentTab::readFile(path);
        } catch (...) {
            dropTab();
            throw;
        }
    }
    PC->SetActivePage(doc);
    try {
        if (QFileInfo(path).isFile()) {
            // The highlighter is given before the decoded text enters the document:
            // the same end state, without styling the whole text at once.
            memo->SetHighlighter(HTMLSyn);
            DecodeLoadedText(doc, std::move(raw));
        } else if (!path.isEmpty()) {
            doc->takeDecoded(std::move(raw), -1); // read, but not a regular file: not decoded
        }
    } catch (const vcl::EFOpenError&) {
        dropTab(); // decoded, the text is more than the control holds
        throw;
    }
    // Opening a document does not change the application title.
    showActiveDocument(false);
    focusActiveEditor();
    if (!path.isEmpty()) documents::reportInterruptedSaves(path);
}

int TForm1::FindTabByFile(const QString& fileName) const
{
    if (fileName.isEmpty()) return -1;
    const QString key = samePathKey(fileName);
    for (int i = 0; i < PC->PageCount(); ++i) {
        auto* doc = qobject_cast<DocumentTab*>(PC->Pages(i));
        if (doc && !doc->path().isEmpty() && samePathKey(doc->path()) == key) return i;
    }
    return -1;
}

vcl::TTabSheet* TForm1::ActiveTab() const { return PC->ActivePage(); }

DocumentTab* TForm1::activeDocument() const { return qobject_cast<DocumentTab*>(ActiveTab()); }

synedit::TSynMemo* TForm1::ActiveMemo() const
{
    DocumentTab* doc = activeDocument();
    return doc ? doc->memo() : nullptr;
}

void TForm1::MemoStatusChange(synedit::TSynMemo* Sender, synedit::TSynStatusChanges changes)
{
    using namespace synedit;
    if (changes & (scAll | scCaretX | scCaretY))
        Bar->SetPanelText(0, QString::asprintf("%4d: %2d", Sender->CaretY(), Sender->CaretX()));
    const bool modified = Sender->Modified();
    Bar->SetPanelText(1, modified ? QString::fromLatin1(kModified) : QString());
    if (vcl::TTabSheet* tab = ActiveTab()) tab->SetImageIndex(modified ? 1 : 0);
    Sender->viewport()->update();
}

void TForm1::PCChanging(QObject*)
{
    if (synedit::TSynMemo* memo = ActiveMemo()) memo->setFocus();
}

void TForm1::PCChange(QObject*)
{
    if (!ActiveMemo()) return;
    btnWykryjClick(this);
    showActiveDocument();
}

void TForm1::showActiveDocument(bool title)
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    Bar->SetPanelText(3, doc->path());
    Bar->SetPanelText(2, doc->encodingName());
    if (const auto& declaration = doc->declaration()) {
        Label2->setText(QString::fromLatin1(declaration->lowered.data(),
                                            static_cast<qsizetype>(declaration->lowered.size())));
        Label3->setText(QString::number(declaration->index));
    } else {
        Label3->setText(QStringLiteral("00"));
    }
    if (auto index = codec::DecodeIndexFromName(doc->encodingName())) setWorkingEncoding(*index);
    if (title) setTitle(doc->Caption());
}

void TForm1::setWorkingEncoding(int index)
{
    FWorkingEncoding = index;
    ComboBox1->setCurrentIndex(index);
}

void TForm1::focusActiveEditor()
{
    if (synedit::TSynMemo* memo = ActiveMemo()) memo->setFocus();
}

void TForm1::setTitle(const QString& title)
{
    // The application title is what the task bar shows; the caption stays.
    vcl::Application().Title = title;
    setWindowIconText(title);
}

void TForm1::mnuNowy1Click(QObject*)
{
    ++NewDocumentCounter;
    OpenDocumentTab(QStringLiteral("Nowy %1").arg(NewDocumentCounter), QString());
    focusActiveEditor();
    setTitle(ActiveTab()->Caption());
}

void TForm1::mnuOpenClick(QObject*)
{
    if (OpenD.Execute())
        for (const QString& file : OpenD.Files)
            OpenDocumentTab(ExtractFileName(file), file);
    btnWykryjClick(this);
}

// ---- Encoding detection ------------------------------------------------------

void TForm1::btnWykryjClick(QObject*)
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    doc->detect();
    showActiveDocument(false);
}

// ---- Edit commands -----------------------------------------------------------

void TForm1::mnuUndoClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->Undo();
}
void TForm1::mnuRedoClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->Redo();
}
void TForm1::mnuCutClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->CutToClipboard();
}
void TForm1::mnuCopyClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->CopyToClipboard();
}
void TForm1::mnuPasteClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->PasteFromClipboard();
}
void TForm1::mnuDeleteClick(QObject*)
{
    if (auto* m = ActiveMemo()) m->ClearSelection();
}

// ---- Dropped files -----------------------------------------------------------

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasUrls()) return;
    e->acceptProposedAction();
    openDroppedFiles(e->mimeData()->urls());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    // Files dropped on an editor open as documents instead of being pasted as text.
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop) {
        auto* de = static_cast<QDropEvent*>(e);
        if (de->mimeData()->hasUrls()) {
            de->acceptProposedAction();
            if (e->type() == QEvent::Drop) openDroppedFiles(de->mimeData()->urls());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::openDroppedFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& u : urls)
        if (u.isLocalFile()) files << u.toLocalFile();
    vcl::Application().Dispatch([&] {
        if (!files.isEmpty() && QFileInfo(files.first()).isFile()) openFiles(files);
    });
}

// ---- Dialog commands that insert their text, preview and help -------------

void TForm1::mnuGenTableClick(QObject*)
{
    if (!ActiveMemo()) return;
    if (const auto text = tablecommand::askTableText(this)) InsertTag(*text, " ");
}

void TForm1::mnuKolorClick(QObject*)
{
    if (!ActiveMemo()) return;
    if (const auto text = kolor::askColourAttribute(this)) InsertTag(*text, " ");
}

void TForm1::mnuZobaczClick(QObject*)
{
    if (synedit::TSynMemo* memo = ActiveMemo()) preview::showDocument(memo->Hint());
}

void TForm1::mnuPomocClick(QObject*) { preview::showHelp(this); }

// ---- Tag commands ------------------------------------------------------------

void TForm1::InsertTag(const std::string& Open, const std::string& Close)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    tags::wrapSelection(*memo, Open, Close);
    // A tag button took the focus when clicked; hand it to the window itself.
    if (!memo->hasFocus()) setFocus();
}

// One handler per row of the tag table.
#define X(handler, open, close)                                                                              \
    void TForm1::handler(QObject*) { InsertTag(open, close); }
QUORVEL_TAG_COMMANDS(X)
#undef X

// ---- Syntax colouring ------------------------------------------------------

void TForm1::ColourActive(synedit::TSynCustomHighlighter* component)
{
    if (synedit::TSynMemo* memo = ActiveMemo()) colouring::colourMemo(*memo, component);
}

void TForm1::mnuHtm2Click(QObject*) { ColourActive(HTMLSyn); }
void TForm1::mnuXMLClick(QObject*) { ColourActive(XMLSyn); }
void TForm1::mnuCssClick(QObject*) { ColourActive(CssSyn); }
void TForm1::mnuJavaClick(QObject*) { ColourActive(JavaSyn); }
void TForm1::mnuJavaJsClick(QObject*) { ColourActive(JScriptSyn); }
void TForm1::mnuPhpClick(QObject*) { ColourActive(PHPSyn); }
void TForm1::mnuPerlClick(QObject*) { ColourActive(PerlSyn); }
void TForm1::mnuPytonClick(QObject*) { ColourActive(PythonSyn); }
void TForm1::podDelphiClick(QObject*) { ColourActive(PasSyn); }
void TForm1::mnuCppClick(QObject*) { ColourActive(CppSyn); }
void TForm1::mnuSqlClick(QObject*) { ColourActive(SqlSyn); }

// ---- Find and replace ------------------------------------------------------

void TForm1::mnuFindClick(QObject*)
{
    // A main window made without its dialogs (as in some tests) has nothing to show.
    if (synedit::TSynMemo* memo = ActiveMemo(); memo && Form2) FSearch.find(*memo, *Form2);
}

void TForm1::mnuFindNextClick(QObject*)
{
    if (synedit::TSynMemo* memo = ActiveMemo()) FSearch.findNext(*memo, Form2);
}

void TForm1::mnuZamianaNextClick(QObject* Sender) { mnuFindNextClick(Sender); }

void TForm1::mnuReplaceClick(QObject*)
{
    if (synedit::TSynMemo* memo = ActiveMemo(); memo && Form3) FSearch.replace(*memo, *Form3);
}

// ---- Decoding, reopening, writing, saving and closing ----------------------

void TForm1::DecodeLoadedText(DocumentTab* doc, DocumentTab::RawFile raw)
{
    // The detection of btnWykryjClick, on the lines as they stand in the file.
    doc->detect(raw);
    if (auto index = codec::DecodeIndexFromName(doc->encodingName())) setWorkingEncoding(*index);
    documents::decodeInto(*doc, std::move(raw), FWorkingEncoding);
}

void TForm1::SUBmnuUTF8Click(QObject*) { reopen(ckUtf8); }
void TForm1::SubmnuISOClick(QObject*) { reopen(ckIso88592); }
void TForm1::SubmnuWinClick(QObject*) { reopen(ckCp1250); }

void TForm1::reopen(int kind)
{
    DocumentTab* doc = activeDocument();
    if (!doc || !documents::confirmReopen(*doc, static_cast<TCharsetKind>(kind))) return;
    // Read first: a file that cannot be read changes nothing.
    DocumentTab::RawFile raw = DocumentTab::readFile(doc->path());
    FReopenChoice = kind;
    QAction* items[] = {SUBmnuUTF8, SubmnuISO, SubmnuWin};
    for (int k = 0; k < 3; ++k)
        if (items[k]) items[k]->setChecked(k == kind);
    // The user's choice stays the document's name until it is reopened,
    // converted or closed; later detections do not override it.
    doc->chooseEncoding(static_cast<TCharsetKind>(kind));
    setWorkingEncoding(kind);
    documents::decodeInto(*doc, std::move(raw), FWorkingEncoding);
    showActiveDocument(false);
    focusActiveEditor();
}

void TForm1::WriteInWorkingEncoding()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    if (auto row = codec::KindFromWorkingEncoding(FWorkingEncoding))
        documents::writeFile(*doc, doc->path(), row);
}

void TForm1::WriteInTabEncoding()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    if (auto row = doc->encoding()) documents::writeFile(*doc, doc->path(), row);
}

// The control's own write and the encoding writes after it would each replace
// the file; only the last one's content stays, so that one is written alone,
// in one step, and a failure leaves the old file whole.
void TForm1::SaveMemoAs(synedit::TSynMemo* memo, const QString& path) { saveMemoAs(memo, path); }

bool TForm1::saveMemoAs(synedit::TSynMemo* memo, const QString& path)
{
    auto* doc = qobject_cast<DocumentTab*>(memo->parentWidget());
    if (!doc) return false;
    if (!documents::writeFile(*doc, path, documents::writeRow(*doc, FWorkingEncoding, false))) return false;
    doc->markSaved(path);
    Bar->SetPanelText(3, path);
    return true;
}

bool TForm1::saveActive()
{
    DocumentTab* doc = activeDocument();
    if (!doc) return true;
    if (QFileInfo(doc->path()).isFile()) {
        if (!documents::writeFile(*doc, doc->path(), documents::writeRow(*doc, FWorkingEncoding, false)))
            return false;
        doc->memo()->SetModified(false);
        return true;
    }
    const auto path = documents::askSavePath(SaveD);
    if (!path) return false;
    return saveMemoAs(doc->memo(), *path);
}

bool TForm1::SaveTabForClose(int index)
{
    auto* doc = qobject_cast<DocumentTab*>(PC->Pages(index));
    if (!doc || !doc->modified()) return true;
    QString path = doc->path();
    if (!QFileInfo(path).isFile()) {
        const auto chosen = documents::askSavePath(SaveD);
        if (!chosen) return false;
        path = *chosen;
    }
    if (!documents::writeFile(*doc, path, documents::writeRow(*doc, FWorkingEncoding, true))) return false;
    doc->markSaved(path);
    Bar->SetPanelText(3, path);
    return true;
}

void TForm1::mnuZapisClick(QObject*) { saveActive(); }

void TForm1::mnuZapisJakoClick(QObject*)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    if (const auto path = documents::askSavePath(SaveD)) SaveMemoAs(memo, *path);
}

void TForm1::closeActiveTab()
{
    PC->FreePage(ActiveTab());
    // The neighbour the page control shows now is described as after a switch.
    showActiveDocument();
    focusActiveEditor();
}

void TForm1::mnuZamknijClick(QObject*)
{
    if (!ActiveTab()) return;
    if (DocumentTab* doc = activeDocument(); doc && doc->modified()) {
        const int answer = documents::askToSave(ActiveTab()->Caption());
        if (answer == vcl::mrCancel) return; // the document stays open
        if (answer == vcl::mrYes && !saveActive()) return;
    }
    closeActiveTab();
}

bool TForm1::closeAllDocuments()
{
    while (vcl::TTabSheet* tab = ActiveTab()) {
        if (DocumentTab* doc = activeDocument(); doc && doc->modified()) {
            const int answer = documents::askToSave(tab->Caption());
            if (answer == vcl::mrCancel) return false; // stops here, this one open
            if (answer == vcl::mrYes && !SaveTabForClose(tab->PageIndex())) return false;
        }
        closeActiveTab();
    }
    return true;
}

void TForm1::mnuZamykaAllClick(QObject*) { closeAllDocuments(); }

// ---- Change of encoding ----------------------------------------------------

void TForm1::mnuKodowanieClick(QObject*)
{
    if (!ActiveMemo()) return;
    // The dialog made at start-up, or one made now; either way this window
    // owns it, so it stays above it and closing this window ends the program
    // even while the dialog is visible.
    TFPrzekoduj* dialog = ::FPrzekoduj ? ::FPrzekoduj.data() : new TFPrzekoduj(this);
    if (dialog->parentWidget() != this) dialog->setParent(this, dialog->windowFlags());
    dialog->OnOK = [this](int target, bool rewriteDeclaration) {
        encodingChangeConfirmed(target, rewriteDeclaration);
    };
    if (dialog->isVisible()) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    FEncodingDialogDocument = activeDocument();
    dialog->setDocument(activeDocument()->encodingName(), activeDocument()->hasMetaDeclaration());
    dialog->show();
}

void TForm1::encodingChangeConfirmed(int target, bool rewriteDeclaration)
{
    // A target that names no encoding changes nothing.
    DocumentTab* doc = activeDocument();
    if (!doc || target < 0) return;
    // The dialog was shown for another document: the box follows the one
    // converted now, as it would have been shown for it.
    if (doc != FEncodingDialogDocument) rewriteDeclaration = doc->hasMetaDeclaration();
    setWorkingEncoding(target);
    ApplyEncodingChange(rewriteDeclaration);
}

void TForm1::ApplyEncodingChange(bool rewriteDeclaration)
{
    DocumentTab* doc = activeDocument();
    if (!doc) return;
    const auto kind = codec::KindFromWorkingEncoding(FWorkingEncoding);
    if (!kind || *kind == ckUnknown) return;
    try {
        encodingcommands::convert(*doc, *kind, rewriteDeclaration);
    } catch (...) {
        // The document keeps its name; the window shows it as it is.
        showActiveDocument(false);
        throw;
    }
    showActiveDocument(false);
}
