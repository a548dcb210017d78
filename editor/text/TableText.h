#pragma once
// The text of the table generator: the dialog's settings in, the lines of an
// HTML table out. Texts are UTF-8 and go into the markup exactly as typed; only the row and column counts are
// read as numbers.
#include <array>
#include <string>
#include <vector>

namespace tabletext
{

struct TableColour {
    const char* name;
    const char* colour;
};
// The colour names the dialog offers, in the order they are tried.
extern const std::array<TableColour, 8> TableColourNames;

// What the dialog's boxes hold when OK is pressed.
struct TableForm {
    std::string rows;    // ComboBoxEx1
    std::string columns; // ComboBoxEx2
    std::string colour;  // Combo1
    std::string align;   // Combo3
    std::string header;  // Edit2
    std::string width;   // Edit1
    std::string border;  // Combo2
    std::string padding; // Combo4
    std::string spacing; // Combo5
};

// The settings taken by the last OK. GenColour keeps the last colour whose
// name matched, so an unknown name reuses it (or leaves bgcolor empty).
struct GenSettings {
    std::string GenColumns;
    std::string GenWidth;
    std::string GenBorder;
    std::string GenPadding;
    std::string GenSpacing;
    std::string GenColour;
    std::string GenAlign;
    std::string GenHeader;
};

// More lines than this would stall the editor for a mistyped count.
constexpr long long kMaxTableLines = 100000;

// Copies `form` into `gen` (the colour only when its name matches exactly),
// then builds the table's lines. Raises vcl::EConvertError when the rows or
// the columns are not a whole number (rows are read first), and vcl::Exception
// when the table would have more than kMaxTableLines lines; `gen` has taken
// the new settings either way.
std::vector<std::string> BuildTable(GenSettings& gen, const TableForm& form);

// The lines as one text, each followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

} // namespace tabletext
