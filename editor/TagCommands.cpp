// The tag commands of the main window: each one wraps the active editor's
// selection (or the caret) in one fixed pair of texts.
#include "CommandTable.h"
#include "Unit1.h"

void TForm1::InsertTag(const std::string& Open, const std::string& Close)
{
    synedit::TSynMemo* memo = ActiveMemo();
    if (!memo)
        return;
    // Positions count every line break as two characters, as the selected
    // text does with its CR LF breaks, so p + length(Open) lands on the old
    // text again even when Open or the selection spans lines.
    const int p = memo->SelStart();
    const std::string selected = memo->SelText();
    const int n = static_cast<int>(selected.size());
    memo->SetSelText(Open + selected + Close);
    if (n > 0) {
        memo->SetSelStart(p + static_cast<int>(Open.size()));
        memo->SetSelLength(n);
    } else {
        // Close is one line, so moving back by its length stays in the line.
        memo->SetSelStart(memo->SelStart() - static_cast<int>(Close.size()));
    }
    // A tag button took the focus when clicked; hand it to the window itself.
    if (!memo->hasFocus())
        setFocus();
}

void TForm1::mnuHtmlClick(QObject*) { InsertTag("<html>", "</html>"); }
void TForm1::mnuHeadClick(QObject*) { InsertTag("<head>", "</head>"); }
void TForm1::mnuBodyClick(QObject*) { InsertTag("<body>", "</body>"); }
void TForm1::mnuMetaClick(QObject*) { InsertTag("<meta", ">"); }
void TForm1::mnuCharsetClick(QObject*) { InsertTag("content=\"text/html; charset=utf-8\"", " "); }
void TForm1::mnuH1Click(QObject*) { InsertTag("<h1>", "</h1>"); }
void TForm1::mnuH2Click(QObject*) { InsertTag("<h2>", "</h2>"); }
void TForm1::mnuH3Click(QObject*) { InsertTag("<h3>", "</h3>"); }
void TForm1::mnuH4Click(QObject*) { InsertTag("<h4>", "</h4>"); }
void TForm1::mnuH5Click(QObject*) { InsertTag("<h5>", "</h5>"); }
void TForm1::mnuH6Click(QObject*) { InsertTag("<h6>", "</h6>"); }

void TForm1::mnuBigClick(QObject*) { InsertTag("<b>", "</b>"); }
void TForm1::mnuKursywaClick(QObject*) { InsertTag("<i>", "</i>"); }
void TForm1::mnuTTClick(QObject*) { InsertTag("<tt>", "</tt>"); }
void TForm1::mnuBig2Click(QObject*) { InsertTag("<big>", "</big>"); }
void TForm1::mnuSmallClick(QObject*) { InsertTag("<small>", "</small>"); }
void TForm1::mnuSubClick(QObject*) { InsertTag("<sub>", "</sub>"); }
void TForm1::mnuSupClick(QObject*) { InsertTag("<sup>", "</sup>"); }
void TForm1::mnuEmClick(QObject*) { InsertTag("<em>", "</em>"); }
void TForm1::mnuStrongClick(QObject*) { InsertTag("<strong>", "</strong>"); }
void TForm1::mnuSampClick(QObject*) { InsertTag("<samp>", "</samp>"); }
void TForm1::mnuCiteClick(QObject*) { InsertTag("<cite>", "</cite>"); }

void TForm1::subDIVClick(QObject*) { InsertTag("<div>", "</div>"); }
void TForm1::subPClick(QObject*) { InsertTag("<p>", "</p>"); }
void TForm1::subBRClick(QObject*) { InsertTag(" ", "<br />"); }
void TForm1::mnuLiniaClick(QObject*) { InsertTag("<hr />", " "); }
void TForm1::mnuListaULClick(QObject*) { InsertTag("<ul>", "</ul>"); }
void TForm1::mnuOlClick(QObject*) { InsertTag("<ol>", "</ol>"); }
void TForm1::mnuLiClick(QObject*) { InsertTag("<li>", "</li>"); }
void TForm1::mnuDlClick(QObject*) { InsertTag("<dl>", "</dl>"); }
void TForm1::mnuDtClick(QObject*) { InsertTag("<dt>", "</dt>"); }
void TForm1::mnuDdClick(QObject*) { InsertTag("<dd>", "</dd>"); }

void TForm1::mnuTableClick(QObject*) { InsertTag("<table>", "</table>"); }
void TForm1::mnuTrClick(QObject*) { InsertTag("<tr>", "</tr>"); }
void TForm1::mnuTdClick(QObject*) { InsertTag("<td>", "</td>"); }
void TForm1::mnuThClick(QObject*) { InsertTag("<th>", "</th>"); }
void TForm1::mnuTheadClick(QObject*) { InsertTag("<thead>", "</thead>"); }

void TForm1::mnuFormClick(QObject*) { InsertTag("<form>", "</form>"); }
void TForm1::mnuInputClick(QObject*) { InsertTag("<input ", "/>"); }
void TForm1::mnuTexareaClick(QObject*) { InsertTag("<textarea>", "</textarea>"); }
void TForm1::mnuButtonClick(QObject*) { InsertTag("<button>", "</button>"); }
void TForm1::mnuSelectClick(QObject*) { InsertTag("<select>", "</select>"); }
void TForm1::mnuOptionClick(QObject*) { InsertTag("<option>", "</option>"); }
void TForm1::mnuLabelClick(QObject*) { InsertTag("<label>", "</label>"); }

void TForm1::mnuHrefClick(QObject*) { InsertTag("<a href=\"plik.html\">nazwa </a>", " "); }
void TForm1::mnuMailClick(QObject*)
{
    InsertTag(std::string("<a href=\"mailto:") + commands::kSampleMailAddress + "\">", " ");
}
void TForm1::mnuImgClick(QObject*) { InsertTag("<img src=\" \" />", " "); }
void TForm1::mnuTargetClick(QObject*) { InsertTag("target=\"_blank\"", " "); }
