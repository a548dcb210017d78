// The table generator's text, built from the dialog's settings without the dialog.
#include "TableText.h"

#include "platform/rtl/Errors.h"

#include <gtest/gtest.h>

using tabletext::BuildTable;
using tabletext::GenSettings;
using tabletext::JoinLines;
using tabletext::TableForm;

namespace
{

// The dialog's initial settings.
TableForm initial() { return TableForm{"3", "4", "White", "left", "Panie Janie", "120", "2", "3", "2"}; }

// The first line for the initial settings: border 2, White as #FFFFFF, padding 3, spacing 2,
// quoted align and width, and a blank before the closing '>'.
const std::string kTableLine =
    "<table border=2 bgcolor=#FFFFFF cellpadding=3 cellspacing=2 align=\"left\" width=\"120\" >";

// A call that does not throw returns "(no error)", so a missing exception shows up as a readable
// mismatch.
std::string errorOf(GenSettings& gen, const TableForm& form)
{
    try {
        BuildTable(gen, form);
    } catch (const vcl::Exception& e) {
        return e.Message().toStdString();
    }
    return "(no error)";
}

} // namespace

TEST(TableText, InitialSettingsGiveTheTwentyOneLines)
{
    GenSettings gen;
    std::string row = "<tr>\r\n";
    for (int c = 0; c < 4; ++c)
        row += "<td> cela </td>\r\n";
    row += "</tr>\r\n";
    // Every line, the last one too, ends with CRLF once joined.
    const std::string expected =
        kTableLine + "\r\n<th colspan=4>Panie Janie</th>\r\n" + row + row + row + "</table>\r\n";
    const auto lines = BuildTable(gen, initial());
    // 21 = 3 + rows * (columns + 2) = 3 + 3 * 6: the table line, the header, six lines for each
    // row, and the closing tag.
    EXPECT_EQ(lines.size(), 21u);
    EXPECT_EQ(JoinLines(lines), expected);
}

TEST(TableText, ShapesAndVerbatimValues)
{
    struct Case {
        const char* what;
        void (*edit)(TableForm&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"empty header leaves line two empty",
         [](TableForm& f) { f.header = "", f.rows = "1", f.columns = "1"; },
         {kTableLine, "", "<tr>", "<td> cela </td>", "</tr>", "</table>"}},
        {"no rows",
         [](TableForm& f) { f.rows = "0"; },
         {kTableLine, "<th colspan=4>Panie Janie</th>", "</table>"}},
        {"negative rows",
         [](TableForm& f) { f.rows = "-2"; },
         {kTableLine, "<th colspan=4>Panie Janie</th>", "</table>"}},
        {"no columns",
         [](TableForm& f) { f.rows = "2", f.columns = "0"; },
         {kTableLine, "<th colspan=0>Panie Janie</th>", "<tr>", "</tr>", "<tr>", "</tr>", "</table>"}},
        {"negative columns",
         [](TableForm& f) { f.rows = "1", f.columns = "-3"; },
         {kTableLine, "<th colspan=-3>Panie Janie</th>", "<tr>", "</tr>", "</table>"}},
        {"typed values stand as typed; a leading blank counts but stays in colspan",
         [](TableForm& f) {
             // " +1" and " 2" parse as 1 and 2, but columns is copied verbatim into colspan. The
             // trailing blank of "10 " leaves two spaces before align.
             f.rows = " +1", f.columns = " 2", f.width = "50%", f.align = "middle", f.border = "x",
             f.padding = "", f.spacing = "10 ";
         },
         {"<table border=x bgcolor=#FFFFFF cellpadding= cellspacing=10  align=\"middle\" width=\"50%\" >",
          "<th colspan= 2>Panie Janie</th>", "<tr>", "<td> cela </td>", "<td> cela </td>", "</tr>",
          "</table>"}},
        {"Polish letters of the header pass as CP-1250 bytes",
         [](TableForm& f) { f.rows = "0", f.header = "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9"; },
         {kTableLine, "<th colspan=4>Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9</th>", "</table>"}},
    };
    for (const Case& c : cases) {
        // A fresh GenSettings for each case, so no colour remembered from an earlier case leaks
        // in.
        GenSettings gen;
        TableForm form = initial();
        c.edit(form);
        EXPECT_EQ(BuildTable(gen, form), c.expected) << c.what;
    }
}

TEST(TableText, ColourNamesMatchExactlyAndAnUnknownNameKeepsTheLastMatch)
{
    const std::vector<std::pair<std::string, std::string>> names = {
        {"White", "#FFFFFF"}, {"Black", "#000000"},  {"Red", "#FF0000"},    {"Blue", "#0000FF"},
        {"Green", "#00FF00"}, {"Yellow", "#FFFF66"}, {"Orange", "#FF6600"}, {"Purple", "#CC33FF"},
    };
    for (const auto& [name, colour] : names) {
        GenSettings gen;
        TableForm form = initial();
        form.colour = name;
        // 31 characters are the 24 of "<table border=2 bgcolor=" plus the 7 of "#RRGGBB".
        EXPECT_EQ(BuildTable(gen, form)[0].substr(0, 31), "<table border=2 bgcolor=" + colour) << name;
    }

    // Nothing has matched yet, so an unknown name leaves bgcolor empty; 39 characters reach
    // through "cellpadding=3 ".
    GenSettings gen; // the program has just started
    TableForm form = initial();
    // Matching is case- and blank-exact, and a hex value is not taken as a name.
    for (const char* unknown : {"white", " White", "White ", "#FF0000", ""}) {
        form.colour = unknown;
        EXPECT_EQ(BuildTable(gen, form)[0].substr(0, 39), "<table border=2 bgcolor= cellpadding=3 ")
            << unknown;
    }
    form.colour = "Red";
    BuildTable(gen, form);
    form.colour = "white";
    // After Red matched, the unknown "white" keeps #FF0000, which stays stored in gen.
    EXPECT_EQ(BuildTable(gen, form)[0].substr(0, 31), "<table border=2 bgcolor=#FF0000");
    EXPECT_EQ(gen.GenColour, "#FF0000");
}

TEST(TableText, CountsThatAreNoWholeNumberRaiseAfterTheSettingsAreTaken)
{
    struct Case {
        const char* rows;
        const char* columns;
        const char* named;
    };
    // The third field is the text named in the message. When both counts are bad, the rows text is
    // named, as in "" with "abc". A trailing blank fails, though a leading one passes. 2147483648
    // and -2147483649 fall outside int.
    const std::vector<Case> cases = {
        {"3x", "4", "3x"},
        {"3", "", ""},
        {"3 ", "4", "3 "},
        {"3", "4 ", "4 "},
        {"", "abc", ""},
        {"a", "b", "a"},
        {"2147483648", "1", "2147483648"},
        {"1", "-2147483649", "-2147483649"},
    };
    for (const Case& c : cases) {
        GenSettings gen;
        TableForm form = initial();
        form.rows = c.rows;
        form.columns = c.columns;
        form.colour = "Blue";
        form.header = "new";
        EXPECT_EQ(errorOf(gen, form), std::string("'") + c.named + "' is not a valid integer value")
            << c.rows;
        // The colour, header, columns, width and align were stored before the error was raised.
        // Width and align are stored already quoted, and columns keeps the typed text even when it
        // is the bad value.
        EXPECT_EQ(gen.GenColour, "#0000FF");
        EXPECT_EQ(gen.GenHeader, "new");
        EXPECT_EQ(gen.GenColumns, c.columns);
        EXPECT_EQ(gen.GenWidth, "\"120\"");
        EXPECT_EQ(gen.GenAlign, "\"left\"");
    }
}

// Lines = 3 + rows * (columns + 2), with negative rows counting as none and negative columns
// giving rows without cells. The refusal above 100000 comes before any line is built. The product
// is computed without int overflow, as the 2147483647 cases show.
TEST(TableText, AnEnormousTableIsRefusedAtOnceAndALargeOneIsBuilt)
{
    // Lines: 3 + rows * (columns + 2).
    GenSettings gen;
    TableForm form = initial();
    form.rows = "9999";
    form.columns = "8";
    // 9999 * 10 + 3 = 99993 lines, just under the limit.
    EXPECT_EQ(BuildTable(gen, form).size(), 99993u);
    form.rows = "49998";
    form.columns = "0";
    // 49998 * 2 + 3 = 99999, the largest count built.
    EXPECT_EQ(BuildTable(gen, form).size(), 99999u);
    form.rows = "-5";
    form.columns = "2147483647";
    // Negative rows give three lines whatever the column count.
    EXPECT_EQ(BuildTable(gen, form).size(), 3u);

    const std::vector<std::pair<const char*, const char*>> tooLarge = {{"10000", "8"},
                                                                       {"49999", "0"},
                                                                       {"2147483647", "2147483647"},
                                                                       {"1", "2147483647"},
                                                                       {"2147483647", "-1"}};
    for (const auto& [rows, columns] : tooLarge) {
        form.rows = rows;
        form.columns = columns;
        // For example, 10000 * 10 + 3 = 100003 and 49999 * 2 + 3 = 100001 are both refused, and
        // the message repeats the counts as typed.
        EXPECT_EQ(errorOf(gen, form), std::string("Za duża tabela: ") + rows + " wierszy po " + columns +
                                          " kolumn to więcej niż 100000 linii tekstu.");
    }
}
