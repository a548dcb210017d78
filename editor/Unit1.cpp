#include "Unit1.h"

#include "Charset.h"
#include "CharsetWatch.h"
#include "ImageLists.h"
#include "MainMenu.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Counts new documents over the whole run; never reset.
int NewDocumentCounter = 0;

const char* const kModified = "   Zmieniony  ";

QString asciiLower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return r;
}

// Beside the program when that folder is writable (the portable layout),
// otherwise in the user's config folder.
QString settingsPathFor(const QString& programPath)
{
    const QString dir = QFileInfo(programPath).absolutePath();
    if (QFileInfo(dir).isWritable()) return dir + QStringLiteral("/Quorvel.dat");
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/Quorvel/Quorvel.dat");
}

}  // namespace

QString ExtractFileName(const QString& path)
{
    const int slash = static_cast<int>(path.lastIndexOf(u'/'));
    return path.mid(slash + 1);
}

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
    CreateHighlighters();  // HTMLSyn and the other ten (Colouring.cpp)
    commands::buildCommandSurfaces(*this);

    const std::vector<ui::FileFilter> openFilter = {
        {QStringLiteral("Plik HTML (htm; html)"), {"*.htm", "*.html"}},
        {QStringLiteral("Dowolny plik  (*.*)"), {"*"}},
        {QStringLiteral("Plik Delphi (pas;dpr;dpk;inc)"), {"*.pas", "*.dpr", "*.dpk", "*.inc"}},
        {QStringLiteral("Plik Cpp (c, cpp, h, hpp)"), {"*.c", "*.cpp", "*.h", "*.hpp"}},
        {QStringLiteral("Plik PHP (php, php3, phtml, inc)"), {"*.php", "*.php3", "*.phtml", "*.inc"}},
        {QStringLiteral("Plik Perla (pl, pm, cgi)"), {"*.pl", "*.pm", "*.cgi"}},
        {QStringLiteral("Plik XML (xml, xsd, xsl, xslt, dtd)"), {"*.xml", "*.xsd", "*.xsl", "*.xslt", "*.dtd"}},
        {QStringLiteral("Plik Pytona (py)"), {"*.py"}},
        {QStringLiteral("Plik CSS (.css)"), {"*.css"}},
        {QStringLiteral("Plik Java  (.js, .java)"), {"*.js", "*.java"}},
        {QStringLiteral("Plik SQL (.sql)"), {"*.sql"}},
    };
    OpenD.DefaultExt = QStringLiteral("htm");
    OpenD.Filter = openFilter;
    OpenD.Owner = this;
    SaveD.DefaultExt = QStringLiteral("htm");
    SaveD.Filter = {{QStringLiteral("Plik HTML (*.htm; *.html)"), {"*.htm", "*.html"}},
                    {QStringLiteral("Dowolny Plik  (*.*)"), {"*"}}};
    SaveD.Owner = this;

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
    const QByteArray bytes = f.readAll();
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
    if (!cur.isEmpty()) lines << QString::fromLatin1(cur);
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
        case 2: move(v, y()); break;
        case 3: move(x(), v); break;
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
    QFile f(FSettingsPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size() || !f.flush())
        throw vcl::EFCreateError(FSettingsPath);
}

void TForm1::FormShow(QObject*) { PlaceOnDesktop(); }

void TForm1::PlaceOnDesktop() { vcl::PlaceDesktopCenter(this); }

void TForm1::OpenCommandLineFiles(const QStringList& params)
{
    // A file that cannot be read is reported and stops the rest.
    vcl::Application().Dispatch([&] {
        if (!params.isEmpty() && QFileInfo(params.first()).isFile()) OpenFiles(params);
    });
}

void TForm1::OpenFiles(const QStringList& files)
{
    // A file that cannot be read stops the rest (the error escapes to the caller).
    for (const QString& file : files) OpenDocumentTab(ExtractFileName(file), file);
}

void TForm1::FormClose(QObject*)
{
    // Cancel in a save question keeps the window open with its documents.
    FCloseRefused = !CloseAllDocuments();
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

void TForm1::OpenDocumentTab(const QString& caption, const QString& fileName)
{
    const int found = FindTabByFile(fileName);
    if (found >= 0) {
        PC->SetActivePage(PC->Pages(found));
        ShowActiveDocument();
        return;
    }
    const QString shownBefore = Bar->PanelText(3);
    auto* tab = new vcl::TTabSheet;
    PC->AddPage(tab, caption);
    auto* memo = new synedit::TSynMemo(tab);
    memo->SetHint(fileName);
    auto* fill = new QVBoxLayout(tab);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(memo);
    Bar->SetPanelText(3, fileName);
    commands::attachEditor(*this, memo);
    memo->OnStatusChange = [this](synedit::TSynMemo* m, synedit::TSynStatusChanges c) { MemoStatusChange(m, c); };
    memo->viewport()->installEventFilter(this);
    // The raw load: the file's lines enter the document once, decoded.
    std::vector<std::string> raw;
    synedit::TLineBreak lineBreak = synedit::TLineBreak::CRLF;
    if (!fileName.isEmpty()) {
        try {
            raw = synedit::TSynEditStringList::ReadFile(fileName, lineBreak);
        } catch (...) {
            // A failed load leaves no empty tab behind.
            PC->FreePage(tab);
            Bar->SetPanelText(3, shownBefore);
            throw;
        }
    }
    PC->SetActivePage(tab);
    if (QFileInfo(fileName).isFile()) {
        // The highlighter is given before the decoded text enters the document:
        // the same end state, without styling the whole text at once.
        memo->SetHighlighter(HTMLSyn);
        DecodeLoadedText(std::move(raw), lineBreak);
    } else if (!fileName.isEmpty()) {
        memo->Lines().AssignLoaded(raw, lineBreak);  // read, but not a regular file: not decoded
    }
}

int TForm1::FindTabByFile(const QString& fileName) const
{
    const QString name = asciiLower(ExtractFileName(fileName));
    const QString path = asciiLower(fileName);
    for (int i = 0; i < PC->PageCount(); ++i) {
        vcl::TTabSheet* tab = PC->Pages(i);
        auto* memo = tab->findChild<synedit::TSynMemo*>();
        if (asciiLower(tab->Caption()) == name && memo && asciiLower(memo->Hint()) == path) return i;
    }
    return -1;
}

vcl::TTabSheet* TForm1::ActiveTab() const { return PC->ActivePage(); }

synedit::TSynMemo* TForm1::ActiveMemo() const
{
    vcl::TTabSheet* tab = ActiveTab();
    if (!tab) return nullptr;
    const auto memos = tab->findChildren<synedit::TSynMemo*>();
    return memos.isEmpty() ? nullptr : memos.last();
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
    Label3->setText(QStringLiteral("00"));
    btnWykryjClick(this);
    ShowActiveDocument();
}

void TForm1::ShowActiveDocument()
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    Bar->SetPanelText(3, memo->Hint());
    Bar->SetPanelText(2, ActiveTab()->Hint());
    SetTitle(ActiveTab()->Caption());
    FollowActiveEncoding();
}

void TForm1::SetTitle(const QString& title)
{
    // The application title is what the task bar shows; the caption stays.
    vcl::Application().Title = title;
    setWindowIconText(title);
}

void TForm1::mnuNowy1Click(QObject*)
{
    ++NewDocumentCounter;
    OpenDocumentTab(QStringLiteral("Nowy %1").arg(NewDocumentCounter), QString());
    if (synedit::TSynMemo* memo = ActiveMemo()) memo->setFocus();
    SetTitle(ActiveTab()->Caption());
}

void TForm1::mnuOpenClick(QObject*)
{
    if (OpenD.Execute())
        for (const QString& file : OpenD.Files) OpenDocumentTab(ExtractFileName(file), file);
    btnWykryjClick(this);
}

// ---- Encoding detection ------------------------------------------------------

void TForm1::btnWykryjClick(QObject*)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    // Searched in the control's own buffer; only the line found is read out.
    std::optional<charset::CharsetLine> found;
    if (const auto offset = FirstCharsetOffset(memo)) {
        const int index = static_cast<int>(memo->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, *offset));
        found = charset::CharsetLine{index, charset::AsciiLower(memo->Lines().Get(index))};
    }
    DetectCharset(found);
}

void TForm1::DetectCharset(const std::optional<charset::CharsetLine>& found)
{
    if (found) {
        Label2->setText(QString::fromLatin1(found->lowered.data(), static_cast<qsizetype>(found->lowered.size())));
        Label3->setText(QString::number(found->index));
        ApplyCharsetLine();
    } else {
        Label3->setText(QStringLiteral("00"));
    }
    if (ActiveTab()->Hint().isEmpty()) {
        ActiveTab()->SetHint(QStringLiteral("Nieznany"));
        Bar->SetPanelText(2, QStringLiteral("Nieznany"));
    }
}

void TForm1::ApplyCharsetLine()
{
    if (auto kind = charset::DeclaredCharset(Label2->text().toLatin1().toStdString())) {
        ActiveTab()->SetHint(charset::Name(*kind));
        Bar->SetPanelText(2, charset::Name(*kind));
    }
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
    OpenDroppedFiles(e->mimeData()->urls());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    // Files dropped on an editor open as documents instead of being pasted as text.
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop) {
        auto* de = static_cast<QDropEvent*>(e);
        if (de->mimeData()->hasUrls()) {
            de->acceptProposedAction();
            if (e->type() == QEvent::Drop) OpenDroppedFiles(de->mimeData()->urls());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::OpenDroppedFiles(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& u : urls)
        if (u.isLocalFile()) files << u.toLocalFile();
    vcl::Application().Dispatch([&] {
        if (!files.isEmpty() && QFileInfo(files.first()).isFile()) OpenFiles(files);
    });
}
