#pragma once
// The tag commands: each wraps the active editor's selection (or the caret)
// in one fixed pair of texts.
#include "CommandTable.h"

#include "platform/synedit/SynMemo.h"

#include <string>

namespace tags
{

// Puts `open` before and `close` after the editor's selection (or both at the
// caret); the wrapped text stays selected, or the caret stands before `close`.
// All three texts are UTF-8.
void wrapSelection(synedit::TSynMemo& memo, const std::string& open, const std::string& close);

} // namespace tags

// Every tag command as X(handler, text before, text after), in menu order;
// the main window defines one handler from each row.
// clang-format off
#define QUORVEL_TAG_COMMANDS(X) \
    X(mnuHtmlClick, "<html>", "</html>") \
    X(mnuHeadClick, "<head>", "</head>") \
    X(mnuBodyClick, "<body>", "</body>") \
    X(mnuMetaClick, "<meta", ">") \
    X(mnuCharsetClick, "content=\"text/html; charset=utf-8\"", " ") \
    X(mnuH1Click, "<h1>", "</h1>") \
    X(mnuH2Click, "<h2>", "</h2>") \
    X(mnuH3Click, "<h3>", "</h3>") \
    X(mnuH4Click, "<h4>", "</h4>") \
    X(mnuH5Click, "<h5>", "</h5>") \
    X(mnuH6Click, "<h6>", "</h6>") \
    X(mnuBigClick, "<b>", "</b>") \
    X(mnuKursywaClick, "<i>", "</i>") \
    X(mnuTTClick, "<tt>", "</tt>") \
    X(mnuBig2Click, "<big>", "</big>") \
    X(mnuSmallClick, "<small>", "</small>") \
    X(mnuSubClick, "<sub>", "</sub>") \
    X(mnuSupClick, "<sup>", "</sup>") \
    X(mnuEmClick, "<em>", "</em>") \
    X(mnuStrongClick, "<strong>", "</strong>") \
    X(mnuSampClick, "<samp>", "</samp>") \
    X(mnuCiteClick, "<cite>", "</cite>") \
    X(subDIVClick, "<div>", "</div>") \
    X(subPClick, "<p>", "</p>") \
    X(subBRClick, " ", "<br />") \
    X(mnuLiniaClick, "<hr />", " ") \
    X(mnuListaULClick, "<ul>", "</ul>") \
    X(mnuOlClick, "<ol>", "</ol>") \
    X(mnuLiClick, "<li>", "</li>") \
    X(mnuDlClick, "<dl>", "</dl>") \
    X(mnuDtClick, "<dt>", "</dt>") \
    X(mnuDdClick, "<dd>", "</dd>") \
    X(mnuTableClick, "<table>", "</table>") \
    X(mnuTrClick, "<tr>", "</tr>") \
    X(mnuTdClick, "<td>", "</td>") \
    X(mnuThClick, "<th>", "</th>") \
    X(mnuTheadClick, "<thead>", "</thead>") \
    X(mnuFormClick, "<form>", "</form>") \
    X(mnuInputClick, "<input ", "/>") \
    X(mnuTexareaClick, "<textarea>", "</textarea>") \
    X(mnuButtonClick, "<button>", "</button>") \
    X(mnuSelectClick, "<select>", "</select>") \
    X(mnuOptionClick, "<option>", "</option>") \
    X(mnuLabelClick, "<label>", "</label>") \
    X(mnuHrefClick, "<a href=\"plik.html\">nazwa </a>", " ") \
    X(mnuMailClick, std::string("<a href=\"mailto:") + commands::kSampleMailAddress + "\">", " ") \
    X(mnuImgClick, "<img src=\" \" />", " ") \
    X(mnuTargetClick, "target=\"_blank\"", " ")
// clang-format on
