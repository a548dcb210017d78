/*
 * Holds the static tables from which the main window's menu, window shortcuts, popup menu, tool
 * bar and tag bar are built. Each getter fills a function-local const static vector on its first
 * call and returns a reference to it, so every caller shares the same rows for the rest of the
 * run. Each row names its form object and carries a caption or text and a pointer to a TForm1
 * handler written with ON. One handler can serve several tables; mnuCutClick, for example, is
 * reached from the menu, the popup and the tool bar.
 */
#include "CommandTable.h"

#include "Unit1.h"

#include <string>

namespace commands
{

namespace
{

// Forms a pointer to a TForm1 member so each row stays short; it is undefined before the namespace
// closes, so later code in this translation unit cannot use it.
#define ON(method) &TForm1::method
// This caption is built at run time rather than written as a literal because it splices
// kSampleMailAddress into a mailto link.
std::string mailCaption()
{
    return std::string("<a href=\"mailto:") + kSampleMailAddress + "\">odnośnik</a>";
}

} // namespace

const std::vector<MenuRow>& mainMenuRows()
{
    // Function-local statics are initialised in the order execution reaches them, so mail is built
    // before rows, and the mail row can take its caption from mail.c_str().
    static const std::string mail = mailCaption();
    // Rows follow the on-screen order and carry a depth column: depth-1 rows come after their
    // depth-0 Submenu row, and the three depth-2 Radio rows come after mnuPrzekoduj. Separator
    // rows use the caption "-", which withAccessKeys passes through unchanged. Every Submenu and
    // Separator row has a null handler. Only SUBmnuUTF8 passes the extra trailing true. mnuPomoc
    // is a depth-0 Item, so it is a command on the bar itself.
    static const std::vector<MenuRow> rows = {
        {0, Kind::Submenu, "mnuPlik", "Plik  ", "", nullptr},
        {1, Kind::Item, "mnuNowy1", "Nowy", "Ctrl+N", ON(mnuNowy1Click)},
        {1, Kind::Item, "mnuOpen", "Otwórz", "Ctrl+O", ON(mnuOpenClick)},
        {1, Kind::Submenu, "mnuPrzekoduj", "Otwórz ponownie jako ...", "", nullptr},
        {2, Kind::Radio, "SUBmnuUTF8", "UTF-8", "", ON(SUBmnuUTF8Click), true},
        {2, Kind::Radio, "SubmnuISO", "ISO-8859-2", "", ON(SubmnuISOClick)},
        {2, Kind::Radio, "SubmnuWin", "CP-1250", "", ON(SubmnuWinClick)},
        {1, Kind::Separator, "N1", "-", "", nullptr},
        {1, Kind::Item, "mnuZapis", "Zapisz", "Ctrl+S", ON(mnuZapisClick)},
        {1, Kind::Item, "mnuZapisJako", "Zapisz jako...", "", ON(mnuZapisJakoClick)},
        {1, Kind::Separator, "N2", "-", "", nullptr},
        {1, Kind::Item, "mnuZamknij", "Zamknij ten plik", "Ctrl+W", ON(mnuZamknijClick)},
        {1, Kind::Item, "mnuZamykaAll", "Zamknij wszystkie pliki", "", ON(mnuZamykaAllClick)},
        {1, Kind::Separator, "N3", "-", "", nullptr},
        {1, Kind::Item, "mnuKoniec", "Koniec", "Ctrl+Q", ON(mnuKoniecClick)},

        {0, Kind::Submenu, "mnuEdycja", "Edycja  ", "", nullptr},
        {1, Kind::Item, "mnuUndo", "Cofnij czynność", "", ON(mnuUndoClick)},
        {1, Kind::Item, "mnuRedo", "Ponów czynność", "", ON(mnuRedoClick)},
        {1, Kind::Separator, "N5", "-", "", nullptr},
        {1, Kind::Item, "mnuCut", "Wytnij", "", ON(mnuCutClick)},
        {1, Kind::Item, "mnuCopy", "Kopiuj", "", ON(mnuCopyClick)},
        {1, Kind::Item, "mnuPaste", "Wklej", "", ON(mnuPasteClick)},
        {1, Kind::Item, "mnuDelete", "Usuń zaznaczony", "", ON(mnuDeleteClick)},

        {0, Kind::Submenu, "mnuSzukanie", "Szukanie  ", "", nullptr},
        {1, Kind::Item, "mnuFind", "Znajdź frazę", "Ctrl+F", ON(mnuFindClick)},
        {1, Kind::Item, "mnuFindNext", "Znajdź następną", "F3", ON(mnuFindNextClick)},
        {1, Kind::Separator, "N6", "-", "", nullptr},
        {1, Kind::Item, "mnuReplace", "Znajdź i zamień na...", "Ctrl+R", ON(mnuReplaceClick)},
        {1, Kind::Item, "mnuZamianaNext", "Zamiana kolejnej frazy", "F3", ON(mnuZamianaNextClick)},

        {0, Kind::Submenu, "mnuNaglowki", "Nagłówki", "", nullptr},
        {1, Kind::Item, "mnuHtml", "<html>  </html>", "", ON(mnuHtmlClick)},
        {1, Kind::Item, "mnuHead", "<head> </head>", "", ON(mnuHeadClick)},
        {1, Kind::Item, "mnuBody", "<body> </body>", "", ON(mnuBodyClick)},
        {1, Kind::Item, "mnuMeta", "<meta>", "", ON(mnuMetaClick)},
        {1, Kind::Item, "mnuCharset", "charset=\" ...\"", "", ON(mnuCharsetClick)},
        {1, Kind::Separator, "N7", "-", "", nullptr},
        {1, Kind::Item, "mnuH1", "<h1> </h1> nagłówek 1 poziomu", "", ON(mnuH1Click)},
        {1, Kind::Item, "mnuH2", "<h2> </h2> nagłówek 2 poziomu", "", ON(mnuH2Click)},
        {1, Kind::Item, "mnuH3", "<h3> </h3> nagłówek 3 poziomu", "", ON(mnuH3Click)},
        {1, Kind::Item, "mnuH4", "<h4> </h4> nagłówek 4 poziomu", "", ON(mnuH4Click)},
        {1, Kind::Item, "mnuH5", "<h5> </h5> nagłówek 5 poziomu", "", ON(mnuH5Click)},
        {1, Kind::Item, "mnuH6", "<h6> </h6> nagłówek 6 poziomu", "", ON(mnuH6Click)},

        {0, Kind::Submenu, "mnuText", "Tekst ", "", nullptr},
        {1, Kind::Item, "mnuBig", "<b> pogrubienie </b>", "", ON(mnuBigClick)},
        {1, Kind::Item, "mnuKursywa", "<i> kursywa </i>", "", ON(mnuKursywaClick)},
        {1, Kind::Item, "mnuTT", "<tt>znaki nieproporcjonalne </tt>", "", ON(mnuTTClick)},
        {1, Kind::Item, "mnuBig2", "<big> znaki powiększone </big>", "", ON(mnuBig2Click)},
        {1, Kind::Item, "mnuSmall", "<small> znaki pomniejszone </small>", "", ON(mnuSmallClick)},
        {1, Kind::Item, "mnuSub", "<sub> indeks dolny </sub>", "", ON(mnuSubClick)},
        {1, Kind::Item, "mnuSup", "<sup> indeks górny </sup>", "", ON(mnuSupClick)},
        {1, Kind::Item, "mnuEm", "<em>tekst wyróżniony</em>", "", ON(mnuEmClick)},
        {1, Kind::Item, "mnuStrong", "<strong> wyraźne wyróżnienie </strong>", "", ON(mnuStrongClick)},
        {1, Kind::Item, "mnuSamp", "<samp> tekst przykładowy </samp>", "", ON(mnuSampClick)},
        {1, Kind::Item, "mnuCite", "<cite> tekst cytowany </cite>", "", ON(mnuCiteClick)},

        {0, Kind::Submenu, "mnuFormatowanie", "Formatowanie", "", nullptr},
        {1, Kind::Item, "subDIV", "<div> </div> Blok", "", ON(subDIVClick)},
        {1, Kind::Item, "subP", "<p> </p>  Akapit", "", ON(subPClick)},
        {1, Kind::Item, "subBR", "<br /> łamanie wiersza", "", ON(subBRClick)},
        {1, Kind::Item, "mnuLinia", "<hr /> linia pozioma", "", ON(mnuLiniaClick)},
        {1, Kind::Separator, "N8", "-", "", nullptr},
        {1, Kind::Item, "mnuListaUL", "<ul> </ul> lista wypunktowana", "", ON(mnuListaULClick)},
        {1, Kind::Item, "mnuOl", "<ol> </ol> lista numerowana", "", ON(mnuOlClick)},
        {1, Kind::Item, "mnuLi", "<li>  </li> element listy", "", ON(mnuLiClick)},
        {1, Kind::Item, "mnuDl", "<dl> </dl> def. listę definicji", "", ON(mnuDlClick)},
        {1, Kind::Item, "mnuDt", "<dt> </dt> def. termin na liście definicji", "", ON(mnuDtClick)},
        {1, Kind::Item, "mnuDd", "<dd> </dd> def. wyjaśnienie terminu..", "", ON(mnuDdClick)},

        {0, Kind::Submenu, "mnuTabele", "Tabele", "", nullptr},
        {1, Kind::Item, "mnuGenTable", "Generator tabel", "", ON(mnuGenTableClick)},
        {1, Kind::Separator, "N10", "-", "", nullptr},
        {1, Kind::Item, "mnuTable", "<table> </table> tworzy tabelę", "", ON(mnuTableClick)},
        {1, Kind::Item, "mnuTr", "<tr> </tr> wiersz tabeli", "", ON(mnuTrClick)},
        {1, Kind::Item, "mnuTd", "<td> </td> komórka tabeli", "", ON(mnuTdClick)},
        {1, Kind::Item, "mnuTh", "<th> </th>komórka nagłówka", "", ON(mnuThClick)},
        {1, Kind::Item, "mnuThead", "<thead> </thead> nagłówek tabeli", "", ON(mnuTheadClick)},

        {0, Kind::Submenu, "mnuFormular", "Formularze", "", nullptr},
        {1, Kind::Item, "mnuForm", "<form> </form> definicja formularza", "", ON(mnuFormClick)},
        {1, Kind::Item, "mnuInput", "<input  /> określa pole wprowadz.danych", "", ON(mnuInputClick)},
        {1, Kind::Item, "mnuTexarea", "<textarea> wielowierszowe pole tekstowe", "", ON(mnuTexareaClick)},
        {1, Kind::Item, "mnuButton", "<button> definiuje przycisk", "", ON(mnuButtonClick)},
        {1, Kind::Item, "mnuSelect", "<select> </select> def. pole listy rozwijanej", "", ON(mnuSelectClick)},
        {1, Kind::Item, "mnuOption", "<option> pozycja listy określonej przez <select>", "",
         ON(mnuOptionClick)},
        {1, Kind::Item, "mnuLabel", "<label> </label> def. pól formularza", "", ON(mnuLabelClick)},

        {0, Kind::Submenu, "mnuOpcje", "Opcje", "", nullptr},
        {1, Kind::Item, "mnuKodowanie", "Zmiana kodowania znaków", "", ON(mnuKodowanieClick)},
        {1, Kind::Item, "mnuZobacz", "Podgląd dokumentu w przeglądarce", "", ON(mnuZobaczClick)},
        {1, Kind::Item, "mnuKolor", "Generator koloru", "", ON(mnuKolorClick)},
        {1, Kind::Separator, "N4", "-", "", nullptr},
        {1, Kind::Item, "mnuHref", "<a href=\"dane.htm\">odnośnik (łącze)</a>", "", ON(mnuHrefClick)},
        {1, Kind::Item, "mnuMail", mail.c_str(), "", ON(mnuMailClick)},
        {1, Kind::Separator, "N9", "-", "", nullptr},
        {1, Kind::Item, "mnuImg", "<img src=\"obraz.jpg\"  /> wstawienie obrazu", "", ON(mnuImgClick)},
        {1, Kind::Item, "mnuTarget", "target=\"_blank\" otwarcie kolejnego okna", "", ON(mnuTargetClick)},

        {0, Kind::Submenu, "mnuKoloruj", "Kolorowanie", "", nullptr},
        {1, Kind::Item, "mnuHtm2", "HTML", "", ON(mnuHtm2Click)},
        {1, Kind::Item, "mnuXML", "XML", "", ON(mnuXMLClick)},
        {1, Kind::Item, "mnuCss", "Skrypt CSS", "", ON(mnuCssClick)},
        {1, Kind::Item, "mnuJava", "Java (*.java)", "", ON(mnuJavaClick)},
        {1, Kind::Item, "mnuJavaJs", "Java skrypt (*.js)", "", ON(mnuJavaJsClick)},
        {1, Kind::Item, "mnuPhp", "PHP", "", ON(mnuPhpClick)},
        {1, Kind::Item, "mnuPerl", "Perl", "", ON(mnuPerlClick)},
        {1, Kind::Item, "mnuPyton", "Pyton", "", ON(mnuPytonClick)},
        {1, Kind::Item, "podDelphi", "Pascal (Delphi)", "", ON(podDelphiClick)},
        {1, Kind::Item, "mnuCpp", "C++", "", ON(mnuCppClick)},
        {1, Kind::Item, "mnuSql", "SQL", "", ON(mnuSqlClick)},

        {0, Kind::Item, "mnuPomoc", "Pomoc", "F1", ON(mnuPomocClick)},
    };
    // The rows are const and live until the program exits, so the returned reference never dangles
    // and no caller can change them.
    return rows;
}

// Shortcuts for the window as a whole with no menu entry of their own: the previous and next tab.
const std::vector<KeyRow>& windowKeyRows()
{
    // Keys are written in the same text form as the shortcut column of the menu rows, such as
    // "Ctrl+PgUp".
    static const std::vector<KeyRow> rows = {
        {"Ctrl+PgUp", ON(PreviousTabClick)},
        {"Ctrl+PgDown", ON(NextTabClick)},
    };
    return rows;
}

// All popup rows are at depth 0 and reuse the main menu's handlers; pupUndo and mnuUndo both call
// mnuUndoClick, so the two act alike.
const std::vector<MenuRow>& popupMenuRows()
{
    // The captions are shorter than their main-menu counterparts, while the form names start with
    // "pup" so that they differ from the menu's names.
    static const std::vector<MenuRow> rows = {
        {0, Kind::Item, "pupUndo", "Cofnij", "", ON(mnuUndoClick)},
        {0, Kind::Separator, "N11", "-", "", nullptr},
        {0, Kind::Item, "pupCut", "Wytnij", "", ON(mnuCutClick)},
        {0, Kind::Item, "pupCopy", "Kopiuj", "", ON(mnuCopyClick)},
        {0, Kind::Item, "pupPaste", "Wklej", "", ON(mnuPasteClick)},
        {0, Kind::Item, "pupDelete", "Usuń", "", ON(mnuDeleteClick)},
    };
    return rows;
}

// The tool bar rows list name, kind, text, a number and a handler. The number runs from 0 to 19
// over the twenty buttons in order and is -1 on every separator, and each separator also has an
// empty text and no handler.
const std::vector<ToolRow>& toolBarRows()
{
    // Adjacent separators (ToolButton6 and 7, 17 and 18, 25 and 26) stay as separate rows, each
    // with its own form name.
    static const std::vector<ToolRow> rows = {
        {"ToolButton1", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton2", ToolKind::Button, "Nowy", 0, ON(mnuNowy1Click)},
        {"ToolButton3", ToolKind::Button, "Otwórz", 1, ON(mnuOpenClick)},
        {"ToolButton4", ToolKind::Button, "Zapisz", 2, ON(mnuZapisClick)},
        {"ToolButton5", ToolKind::Button, "Zamknij plik", 3, ON(mnuZamknijClick)},
        {"ToolButton6", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton7", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton8", ToolKind::Button, "Cofnij", 4, ON(mnuUndoClick)},
        {"ToolButton9", ToolKind::Button, "Ponów", 5, ON(mnuRedoClick)},
        {"ToolButton10", ToolKind::Button, "Wytnij", 6, ON(mnuCutClick)},
        {"ToolButton11", ToolKind::Button, "Kopiuj", 7, ON(mnuCopyClick)},
        {"ToolButton12", ToolKind::Button, "Wstaw", 8, ON(mnuPasteClick)},
        {"ToolButton13", ToolKind::Button, "Usuń", 9, ON(mnuDeleteClick)},
        {"ToolButton14", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton15", ToolKind::Button, "Szukaj", 10, ON(mnuFindClick)},
        {"ToolButton16", ToolKind::Button, "Znajdź i zamień", 11, ON(mnuReplaceClick)},
        {"ToolButton17", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton18", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton19", ToolKind::Button, "Pogrubienie", 12, ON(mnuBigClick)},
        {"ToolButton20", ToolKind::Button, "Kursywa", 13, ON(mnuKursywaClick)},
        {"ToolButton21", ToolKind::Button, "Znaki powiększone", 14, ON(mnuBig2Click)},
        {"ToolButton22", ToolKind::Button, "Znaki pomniejszone", 15, ON(mnuSmallClick)},
        {"ToolButton23", ToolKind::Button, "Indeks dolny", 16, ON(mnuSubClick)},
        {"ToolButton24", ToolKind::Button, "Indeks górny", 17, ON(mnuSupClick)},
        {"ToolButton25", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton26", ToolKind::Separator, "", -1, nullptr},
        {"ToolButton27", ToolKind::Button, "Zmiana kodowania", 18, ON(mnuKodowanieClick)},
        {"ToolButton28", ToolKind::Button, "Podgląd HTML", 19, ON(mnuZobaczClick)},
    };
    // Returned by reference to the same static on every call, like the other getters.
    return rows;
}

// In each tag bar row, the third value plus the fourth plus one gives the next row's third value
// (8 + 45 + 1 = 54). Wider gaps come before bitTable (233 to 248) and bitHref (467 to 480), which
// split the buttons into three groups. Widening one row therefore means shifting the third value
// of every row after it.
const std::vector<TagButtonRow>& tagBarRows()
{
    // The last column uses each number from 0 to 14 exactly once, but not in row order; bitP, for
    // example, has 9.
    static const std::vector<TagButtonRow> rows = {
        {"bitDiv", "<div>", 8, 45, ON(subDIVClick), 0},
        {"bitP", "<p>", 54, 35, ON(subPClick), 9},
        {"bitBR", "<br>", 90, 35, ON(subBRClick), 1},
        {"bitUL", "<ul>", 126, 35, ON(mnuListaULClick), 2},
        {"bitOL", "<ol>", 162, 35, ON(mnuOlClick), 10},
        {"bitLI", "<li>", 198, 35, ON(mnuLiClick), 3},
        {"bitTable", "<table>", 248, 55, ON(mnuTableClick), 4},
        {"bitTr", "<tr>", 304, 35, ON(mnuTrClick), 5},
        {"bitTd", "<td>", 340, 35, ON(mnuTdClick), 6},
        {"bitTh", "<th>", 376, 35, ON(mnuThClick), 7},
        {"bitThead", "<thead>", 412, 55, ON(mnuTheadClick), 8},
        {"bitHref", "<href>", 480, 45, ON(mnuHrefClick), 11},
        {"bitImg", "<img>", 526, 45, ON(mnuImgClick), 12},
        {"bitHr", "<hr>", 572, 35, ON(mnuLiniaClick), 13},
        {"bitTarget", "<target>", 608, 60, ON(mnuTargetClick), 14},
    };
    // Like the other tables, this one is built once and shared for the rest of the run.
    return rows;
}

#undef ON

} // namespace commands
