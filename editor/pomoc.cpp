/*
 * Builds the help window and carries its keyboard handling. HelpText joins a fixed table of UTF-16
 * lines, and the constructor loads that text into the edit box every time a window is made, so
 * edits never persist. Every key the box or the close button receives passes through eventFilter,
 * and keys sent to the dialog itself pass through keyPressEvent. Both hand the key to FormKeyDown,
 * and a key it sets to 0 goes no further. The close button and Esc both end the window with
 * close().
 */
#include "pomoc.h"

#include "ui_pomoc.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>

// A guarded pointer: Qt sets it back to null when the window it holds is destroyed, so a test for
// null tells whether the help window still exists.
QPointer<TFPomoc> FPomoc;

namespace
{

// clang-format off
const char16_t* const kHelpLines[] = {
        u"     ",
        u"   Aktualna, zbudowana od podstaw wersja programu \"Quorvela\" to proste",
        u"narzędzie dla polskich użytkowników, służące do pracy z dokumentami",
        u"zapisanymi w kodowaniach typowych dla polskich liter: UTF-8,",
        u"ISO-8859-2 oraz archaicznym windows-1250.",
        u"   Myślą przewodnią tej wersji była chęć dostarczenia kolejnego narzędzia",
        u"do tworzenia stron internetowych, choć w wymienionych kodowaniach",
        u"można w nim napisać również dowolny inny dokument tekstowy: skrypt,",
        u"kod źródłowy programu czy zwykłą notatkę.",
        u"   Podczas pracy z dokumentem użytkownik może, w celu zwiększenia",
        u"przejrzystości tekstu, włączyć kolorowanie jego składni. Domyślnie",
        u"dokument kolorowany jest jak plik HTML, a na życzenie (menu",
        u"\"Kolorowanie\") także jako XML, CSS, Java (*.java i *.js), PHP, Perl, ",
        u"Pyton, Delphi, Cpp, SQL.",
        u"",
        u"   Z chwilą otworzenia w programie dokumentu (pliku) HTML ustalenie trybu",
        u"kodowania znaków następuje samoczynnie, na podstawie deklaracji",
        u"charset w nagłówku dokumentu. Znaczniki (tagi) wstawiane są w miejscu",
        u"kursora, a gdy zaznaczono fragment tekstu, obejmują go z obu stron.",
        u"Wszystkie dostępne tagi zebrane są w menu programu, pogrupowane",
        u"według przeznaczenia.",
        u"   Tagi najczęściej używane są ponadto dublowane w postaci widocznych",
        u"przycisków z brązowymi napisami, umieszczonych pod paskiem narzędzi.",
        u"",
        u"   Użytkownik posiada możliwość kontroli swojej pracy metodą aktywacji pliku",
        u"HTML (zapisanego na dysku) w przeglądarce systemowej.",
        u"   W najbardziej pracochłonnej operacji, jaką jest tworzenie tabel, program niesie",
        u"pomoc w postaci generatora tabel, który buduje gotowy kod tabeli.",
        u"",
        u"   W odróżnieniu od wielu podobnych edytorów tego typu w programie zmiana",
        u"kodowania dokumentu to jedynie wybór nowego kodowania (\"Opcje --> Zmiana",
        u"kodowania znaków\"); resztę, łącznie z deklaracją charset, wykona program.",
        u"",
        u"   Ze względu na możliwość pracy z dokumentami, pochodzącymi z różnych",
        u"źródeł, program nigdy nie rozpoznaje kodowania na podstawie znacznika",
        u"BOM (ang. byte order mark). Pliki HTML go nie potrzebują, bo kodowanie",
        u"deklaruje w nich nagłówek, a w przypadku skryptów CSS, plików Java,",
        u"PHP, SQL czy dokumentów baz danych umieszczanych na serwerach BOM",
        u"przysparza jedynie kłopotów: bywa odczytywany jako zbędne znaki na",
        u"początku pliku. Dlatego program BOM-u również nie zapisuje.",
        u"",
        u"   Odczytywanie zwykłych dokumentów bez BOM-u realizowane jest zwykle za",
        u"pomocą zgadywania kodowania na podstawie polskich znaków",
        u"diakrytycznych. \"Quorvel\" pozostawia tę ocenę użytkownikowi, który",
        u"najlepiej widzi, czy tekst wyświetla się poprawnie.",
        u"   Ta metoda sprowadza się do otwarcia dokumentu i w przypadku gdy na",
        u"ekranie zamiast polskich liter widać \"krzaki\", do użycia polecenia \"Plik -->",
        u"Otwórz ponownie jako...\" z wyborem UTF-8, ISO-8859-2 lub CP-1250, aż",
        u"polskie litery wyświetlą się poprawnie.",
        u"       ",
        u"   Dopiero po takiej operacji możliwa jest edycja tego dokumentu, zmiana",
        u"kodowania czy zapis. Najprostszym sposobem uniknięcia kłopotów jest",
        u"zapisywanie wszystkich dokumentów w kodowaniu UTF-8 - wtedy opisany",
        u"problem przestaje istnieć.",
        u"",
        u"   Podczas pracy cennych dla użytkownika informacji dostarcza widoczny u dołu",
        u"okna pasek stanu. W pierwszej komórce wyświetlana jest pozycja kursora",
        u"(wiersz i kolumna). W drugiej, po dokonaniu zmiany w dokumencie,",
        u"pojawia się słowo \"Zmiany\"; wyraźniejszym sygnałem jest jednak",
        u"czerwona ikona na zakładce dokumentu. Trzecia komórka podaje",
        u"kodowanie dokumentu, przy czym \"Nieznany\" oznacza brak deklaracji",
        u"charset lub kodowanie inne niż polskie. Czwarta komórka zawiera pełną",
        u"ścieżkę dostępu do pliku.",
        u" ",
        u"   \"Quorvel\" dostarczany jest w postaci pliku skompresowanego EXE. Po jego",
        u"rozpakowaniu program działa w dowolnym miejscu, bez instalacji. W tym",
        u"samym folderze znajduje się bezpłatny program narzędziowy \"Pellwick\"",
        u"(plik Pellwick.exe) autorstwa zespołu Pellwick, pozwalający sprawdzić,",
        u"czy plik jest poprawnym plikiem UTF-8, oraz nadać plikowi znacznik BOM",
        u"przez otwarcie go i zapisanie w tym programie.",
        u"",
        u"                         opracował zespół Quorvel (quorvel@example.org)",
        u"",
};
// clang-format on

} // namespace

// Converts each null-terminated line with fromUtf16 and joins the lines with single line feeds, so
// the result has no line feed after the last line. The text is rebuilt on every call.
QString TFPomoc::HelpText()
{
    QStringList lines;
    for (const char16_t* line : kHelpLines)
        lines << QString::fromUtf16(line);
    return lines.join(u'\n');
}

TFPomoc::TFPomoc(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFPomoc>())
{
    // Registers the resources compiled under the name pomoc, so the close icon's ":/pomoc/..."
    // path can be found below. It must run before that icon is loaded.
    Q_INIT_RESOURCE(pomoc);
    ui_->setupUi(this);
    pnlDolny = ui_->pnlDolny;
    bitZamknij = ui_->bitZamknij;
    Panel1 = ui_->Panel1;
    Memo1 = ui_->Memo1;

    // A tool window: small title bar with a close box, fixed size.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The size is fixed and the pixel font is set below, so the help text lays out the same way on
    // every screen.
    setFixedSize(596, 392);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);

    bitZamknij->setIcon(QIcon(QStringLiteral(":/pomoc/close.svg")));
    connect(bitZamknij, &QPushButton::clicked, this, [this] { bitZamknijClick(bitZamknij); });
    // The text comes from HelpText on each construction, so anything typed into the box is lost
    // once this window is gone.
    Memo1->setPlainText(HelpText());
    // The filters let FormKeyDown see keys before the text box and the button handle them; without
    // the filters, Esc pressed in either control would never reach this window's handler.
    Memo1->installEventFilter(this);
    bitZamknij->installEventFilter(this);
}

TFPomoc::~TFPomoc() = default;

void TFPomoc::bitZamknijClick(QObject*) { close(); }

// Only Escape is acted on, whatever the modifiers are, so Shift+Esc or Ctrl+Esc also close the
// window. Every other key keeps its code and passes on.
void TFPomoc::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Escape) {
        Key = 0;
        close();
    }
}

// The key code is copied so FormKeyDown can zero it. Returning true swallows the event before the
// watched control handles it. Other event types and unhandled keys go on to QDialog's own filter.
bool TFPomoc::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = k->key();
        FormKeyDown(this, key, k->modifiers());
        if (key == 0) return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Keys that reach the dialog itself. When Esc is zeroed, the method returns before
// QDialog::keyPressEvent, so the dialog's own Esc handling does not run and the window closes
// through close() instead.
void TFPomoc::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    FormKeyDown(this, key, e->modifiers());
    if (key == 0) return;
    QDialog::keyPressEvent(e);
}
