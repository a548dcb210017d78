#include "PellwickDlg.h"

#include "AboutDlg.h"
#include "TextLines.h"
#include "UTF8TextFile.h"
#include "Utf8Dialog.h"
#include "resource.h"
#include "ui_PellwickDlg.h"

#include "platform/io/SafeWrite.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/MultiLineEdit.h"
#include "platform/mfc/WinApp.h"

#include <optional>
#include <stdexcept>

using namespace mfc;

// A file the reader opens fits the edit box even when each of its line ends
// (an LF alone) becomes CR LF there.
static_assert(UTF8TextFileReader::kMaxFileBytes * 2 <= MultiLineEdit::kMaxTextBytes);

CPellwickDlg::CPellwickDlg() : CDialog(IDD_PELLWICK_DIALOG), m_hIcon(AfxLoadIcon(IDR_MAINFRAME))
{
    // A dialog of its own on the taskbar, with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

CPellwickDlg::~CPellwickDlg()
{
    m_fontNormal.DeleteObject();
    m_fontMedium.DeleteObject();
    m_fontBig.DeleteObject();
}

void CPellwickDlg::LoadTemplate()
{
    ui_ = std::make_unique<Ui::PellwickForm>();
    ui_->setupUi(this);
    // The banner at its own size.
    const QPixmap banner = AfxLoadBitmap(IDB_BANNER);
    ui_->IDC_STATIC_BANNER->setPixmap(banner);
    OnBnClicked(ui_->IDC_BUTTON_OPEN, this, &CPellwickDlg::OnBnClickedOpen);
    OnBnClicked(ui_->IDC_BUTTON_SAVE, this, &CPellwickDlg::OnBnClickedSave);
    OnBnClicked(ui_->IDC_BUTTON_CLEAR, this, &CPellwickDlg::OnBnClickedClear);
    OnBnClicked(ui_->IDC_BUTTON_ABOUT, this, &CPellwickDlg::OnBnClickedAbout);
    OnBnClicked(ui_->IDC_BUTTON_EXPLORE_UTF8, this, &CPellwickDlg::OnBnClickedExploreUtf8);
    OnCbnSelchange(ui_->IDC_COMBO_FONT_SIZE, this, &CPellwickDlg::OnCbnSelchangeFontSize);
}

void CPellwickDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EDIT_FILE_CONTENT, m_fileContentEdit);
    DDX_Control(dx, IDC_COMBO_FONT_SIZE, m_fontSizeCombo);
}

BOOL CPellwickDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The banner keeps its own size (the template's box is its size in dialog units).
    QLabel* banner = ui_->IDC_STATIC_BANNER;
    if (!banner->pixmap().isNull()) {
        const int frame = banner->frameWidth();
        banner->resize(banner->pixmap().size() + QSize(2 * frame, 2 * frame));
    }
    setWindowIcon(m_hIcon);
    CreateEditFonts();
    InitFontSizeCombo();
    if (m_fileContentEdit.m_hWnd) m_fileContentEdit.m_hWnd->setFocus();
    return TRUE;
}

void CPellwickDlg::CreateEditFonts()
{
    m_fontNormal.CreatePointFont(120, u"Arial Unicode MS");
    m_fontMedium.CreatePointFont(200, u"Arial Unicode MS");
    m_fontBig.CreatePointFont(360, u"Arial Unicode MS");
}

void CPellwickDlg::InitFontSizeCombo()
{
    CString normal, medium, big;
    normal.LoadString(IDS_FONT_NORMAL);
    medium.LoadString(IDS_FONT_MEDIUM);
    big.LoadString(IDS_FONT_BIG);
    m_fontSizeCombo.SetItemDataPtr(m_fontSizeCombo.AddString(normal), &m_fontNormal);
    m_fontSizeCombo.SetItemDataPtr(m_fontSizeCombo.AddString(medium), &m_fontMedium);
    m_fontSizeCombo.SetItemDataPtr(m_fontSizeCombo.AddString(big), &m_fontBig);
    m_fontSizeCombo.SetCurSel(0);
    m_fileContentEdit.SetFont(&m_fontNormal, TRUE);
}

void CPellwickDlg::OnCbnSelchangeFontSize()
{
    const int index = m_fontSizeCombo.GetCurSel();
    if (index == CComboBox::CB_ERR) return;
    auto* font = static_cast<CFont*>(m_fontSizeCombo.GetItemDataPtr(index));
    m_fileContentEdit.SetFont(font, TRUE);
}

namespace
{

// After `path` (named `name` in messages) was opened: one warning box naming
// the files an interrupted save of it left beside it, and what each holds.
// Nothing is removed or restored: only the user can tell which content is right.
void ReportInterruptedSaves(const CString& path, const CString& name)
{
    const std::vector<io::Leftover> leftovers = io::FindInterruptedSaves(path.toQString());
    if (leftovers.empty()) return;
    CString list;
    for (const io::Leftover& l : leftovers) {
        CString format, item;
        format.LoadString(l.kind == io::Leftover::Kind::OldContent ? IDS_LEFTOVER_OLD_CONTENT
                                                                   : IDS_LEFTOVER_NEW_CONTENT);
        item.FormatMessage(format, CString(l.path).GetString());
        if (!list.IsEmpty()) list += u"\n";
        list += item;
    }
    CString format, message;
    format.LoadString(IDS_INTERRUPTED_SAVE);
    message.FormatMessage(format, name.GetString(), list.GetString());
    AfxMessageBox(message, MB_ICONWARNING);
}

} // namespace

void CPellwickDlg::OnBnClickedOpen()
{
    CString filter;
    filter.LoadString(IDS_TEXT_FILE_FILTER);
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (dlg.DoModal() != IDOK) {
        AfxMessageBox(IDS_NO_FILE_OPENED, MB_ICONINFORMATION);
        return;
    }
    const CString path = dlg.GetPathName();
    std::optional<UTF8TextFileReader> reader;
    try {
        reader.emplace(path.GetString());
    } catch (const std::runtime_error&) {
        AfxMessageBox(IDS_ERROR_READING_FILE, MB_ICONERROR);
        return;
    }
    if (!reader->IsOpen()) {
        AfxMessageBox(IDS_CANNOT_OPEN_FILE, MB_ICONERROR);
        return;
    }
    // Before the read, which a file cut by the interrupted save may fail.
    ReportInterruptedSaves(path, dlg.GetFileName());
    std::vector<CString> lines;
    if (!reader->ReadAllLines(lines)) {
        AfxMessageBox(IDS_ERROR_READING_FILE, MB_ICONERROR);
        return;
    }
    SetEditControlLines(m_fileContentEdit, lines);
    CString format, message;
    format.LoadString(IDS_FILE_READ);
    message.FormatMessage(format, dlg.GetFileName().GetString());
    AfxMessageBox(message, MB_ICONINFORMATION);
}

void CPellwickDlg::OnBnClickedSave()
{
    // The text as it stands at the click, before any dialog shows.
    std::vector<CString> lines;
    GetEditControlLines(m_fileContentEdit, lines);
    CString filter;
    filter.LoadString(IDS_TEXT_FILE_FILTER);
    CFileDialog dlg(FALSE, u".txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (dlg.DoModal() != IDOK) {
        AfxMessageBox(IDS_FILE_NOT_SAVED, MB_ICONINFORMATION);
        return;
    }
    std::optional<UTF8TextFileWriter> writer;
    try {
        writer.emplace(dlg.GetPathName().GetString());
    } catch (const std::runtime_error&) {
        AfxMessageBox(IDS_CANNOT_SAVE_FILE, MB_ICONERROR);
        return;
    }
    if (!writer->IsOpen()) {
        AfxMessageBox(IDS_CANNOT_SAVE_FILE, MB_ICONERROR);
        return;
    }
    for (const CString& line : lines) {
        if (!writer->WriteLine(line.GetString())) {
            AfxMessageBox(IDS_CANNOT_SAVE_FILE, MB_ICONERROR);
            return; // the old file stays as it was
        }
    }
    // The file takes the old one's place only now; saying "saved" before that
    // could report a failed save as a success.
    if (!writer->Close()) {
        AfxMessageBox(IDS_CANNOT_SAVE_FILE, MB_ICONERROR);
        return;
    }
    m_fileContentEdit.SetModify(FALSE);
    CString format, message;
    format.LoadString(IDS_FILE_SAVED);
    message.FormatMessage(format, dlg.GetFileName().GetString());
    AfxMessageBox(message, MB_OK);
}

void CPellwickDlg::OnBnClickedClear() { m_fileContentEdit.SetWindowText(CString()); }

bool CPellwickDlg::MayDiscardText()
{
    if (!m_fileContentEdit.GetModify()) return true;
    return AfxMessageBox(IDS_DISCARD_CHANGES, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CPellwickDlg::OnCancel()
{
    if (MayDiscardText()) CDialog::OnCancel();
}

void CPellwickDlg::OnOK()
{
    if (MayDiscardText()) CDialog::OnOK();
}

void CPellwickDlg::OnBnClickedAbout()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

void CPellwickDlg::OnBnClickedExploreUtf8()
{
    CUtf8InspectorDlg dlg;
    dlg.DoModal();
}

void GetEditControlLines(CEdit& edit, std::vector<CString>& lines)
{
    // The whole text at once, cut at the box's own line ends: the lines the
    // box counts, each whole, sharing one copy of the text.
    QString text = edit.GetWindowText().toQString();
    SplitTextLines(std::move(text), lines);
}

void SetEditControlLines(CEdit& edit, const std::vector<CString>& lines)
{
    edit.SetWindowText(CString());
    if (lines.empty()) return;
    QString text;
    qsizetype total = 0;
    for (const CString& l : lines)
        total += l.GetLength() + 2;
    text.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += QStringLiteral("\r\n");
        text += lines[i].toQString();
    }
    edit.SetWindowText(CString(std::move(text)));
}
