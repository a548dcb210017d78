/*
 * Builds an HTML table's lines from the dialog's texts: BuildTable stores the form in GenSettings,
 * checks the line count, then emits the opening tag, a header line, each row's tags and cells, and
 * the closing tag; JoinLines joins them with CR LF.
 */
#include "TableText.h"

#include "platform/rtl/Errors.h"
#include <QString>

#include <algorithm>

namespace tabletext
{

const std::array<TableColour, 8> TableColourNames = {{
    {"White", "#FFFFFF"},
    {"Black", "#000000"},
    {"Red", "#FF0000"},
    {"Blue", "#0000FF"},
    {"Green", "#00FF00"},
    {"Yellow", "#FFFF66"},
    {"Orange", "#FF6600"},
    {"Purple", "#CC33FF"},
}};

namespace
{

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

std::vector<std::string> BuildTable(GenSettings& gen, const TableForm& form)
{
    for (const TableColour& c : TableColourNames)
        if (form.colour == c.name) {
            gen.GenColour = c.colour;
            break;
        }
    gen.GenColumns = form.columns;
    // Width and align are wrapped in double quotes; the other values go in as typed.
    gen.GenWidth = quoted(form.width);
    gen.GenBorder = form.border;
    gen.GenPadding = form.padding;
    gen.GenSpacing = form.spacing;
    gen.GenAlign = quoted(form.align);
    gen.GenHeader = form.header;

    const int rows = vcl::StrToInt(QString::fromStdString(form.rows));
    const int columns = vcl::StrToInt(QString::fromStdString(form.columns));
    const long long cells = std::max(columns, 0);
    // For example, 5 rows of 4 columns give 3 + 5 × 6 = 33 lines: the table, header and closing
    // lines, plus each row's tr, cells and /tr. Negative counts count as zero, and long long keeps
    // the product from overflowing.
    const long long lines = 3 + std::max(rows, 0) * (cells + 2);
    if (lines > kMaxTableLines)
        throw vcl::Exception(
            QStringLiteral("Za duża tabela: %1 wierszy po %2 kolumn to więcej niż %3 linii tekstu.")
                .arg(rows)
                .arg(columns)
                .arg(kMaxTableLines));

    std::vector<std::string> out;
    // The reserve is exact, because the loops below push exactly this many lines.
    out.reserve(static_cast<std::size_t>(lines));
    out.push_back("<table border=" + gen.GenBorder + " bgcolor=" + gen.GenColour +
                  " cellpadding=" + gen.GenPadding + " cellspacing=" + gen.GenSpacing +
                  " align=" + gen.GenAlign + " width=" + gen.GenWidth + " >");
    // The header cell stands in no row of its own; without a header the line stays empty.
    out.push_back(gen.GenHeader.empty() ? std::string()
                                        : "<th colspan=" + gen.GenColumns + ">" + gen.GenHeader + "</th>");
    for (int r = 0; r < rows; ++r) {
        out.push_back("<tr>");
        for (int c = 0; c < columns; ++c)
            out.push_back("<td> cela </td>");
        out.push_back("</tr>");
    }
    out.push_back("</table>");
    return out;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    // The last line gets CR LF too, and an empty list gives an empty text.
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace tabletext
