// The table generator's text on arbitrary settings, and the colour
// generator's codes on arbitrary channels and channel texts.
#include "FuzzSupport.h"

#include "editor/text/ColourCode.h"
#include "editor/text/TableText.h"
#include "platform/rtl/Errors.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>

namespace
{

// A whole number as the dialog reads one: spaces, a sign, decimal digits, in
// the range of int.
std::optional<long long> wholeNumber(const std::string& text)
{
    // Only the space character is skipped. Text that is empty or all spaces gives no number.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    // A lone sign with no digits is refused. Any character after the digits, a trailing space
    // included, is refused in the loop.
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The cap keeps a long run of digits from overflowing long long and still lets
        // "-2147483648" through. That text reaches 2147483648 here, passes the cap, and becomes
        // INT_MIN after negation. "+2147483648" passes here and is refused by the range check
        // after the loop.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return value;
}

std::string numberOrText(FuzzedDataProvider& in)
{
    // Small counts in -3..40 give tables that can be built. Any long long is often outside int.
    // Free text is usually no number at all.
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return std::to_string(in.ConsumeIntegralInRange<int>(-3, 40));
    case 1:
        return std::to_string(in.ConsumeIntegral<long long>());
    default:
        return in.ConsumeRandomLengthString(16);
    }
}

void checkTable(FuzzedDataProvider& in)
{
    tabletext::TableForm form;
    form.rows = numberOrText(in);
    form.columns = numberOrText(in);
    // Either one of the eight known names or free text, which the generator must leave unmatched.
    form.colour = in.ConsumeBool() ? tabletext::TableColourNames[in.ConsumeIntegralInRange(0, 7)].name
                                   : in.ConsumeRandomLengthString(12);
    form.align = in.ConsumeRandomLengthString(12);
    form.header = in.ConsumeRandomLengthString(24);
    form.width = in.ConsumeRandomLengthString(12);
    form.border = in.ConsumeRandomLengthString(12);
    form.padding = in.ConsumeRandomLengthString(12);
    form.spacing = in.ConsumeRandomLengthString(12);

    tabletext::GenSettings gen;
    // The starting colour is either set or empty, so the check after the build can tell whether it
    // was kept or replaced.
    gen.GenColour = in.ConsumeBool() ? "#123456" : "";
    const std::string oldColour = gen.GenColour;
    const auto rows = wholeNumber(form.rows);
    const auto columns = wholeNumber(form.columns);
    std::vector<std::string> lines;
    try {
        // The build has three outcomes. It succeeds only when both counts are whole numbers. It
        // throws EConvertError only when one of them is not. It throws another vcl::Exception only
        // when both parse but the table would be too long.
        lines = tabletext::BuildTable(gen, form);
        FUZZ_CHECK(rows && columns);
    } catch (const vcl::EConvertError&) {
        FUZZ_CHECK(!rows || !columns);
        return;
    } catch (const vcl::Exception&) {
        FUZZ_CHECK(rows && columns);
        // Negative counts build as zero. For example, 2 rows of 3 columns give 3 + 2 * (3 + 2) =
        // 13 lines.
        FUZZ_CHECK(3 + std::max(*rows, 0LL) * (std::max(*columns, 0LL) + 2) > tabletext::kMaxTableLines);
        return;
    }
    // The settings were taken, the colour only from a name it knows.
    std::string colour = oldColour;
    // The colour changes only on an exact match with a known name. Any other text keeps the
    // previous GenColour.
    for (const auto& c : tabletext::TableColourNames)
        if (form.colour == c.name) colour = c.colour;
    FUZZ_CHECK(gen.GenColour == colour);
    // GenColumns keeps the columns text as typed, not the parsed number.
    FUZZ_CHECK(gen.GenColumns == form.columns && gen.GenHeader == form.header);

    const long long r = std::max(*rows, 0LL), c = std::max(*columns, 0LL);
    // The lines are the table tag, the header line, and then for each row a <tr>, c cells and a
    // </tr>, and finally the closing tag.
    FUZZ_CHECK(static_cast<long long>(lines.size()) == 3 + r * (c + 2));
    FUZZ_CHECK(lines.front() == "<table border=" + form.border + " bgcolor=" + colour +
                                    " cellpadding=" + form.padding + " cellspacing=" + form.spacing +
                                    " align=\"" + form.align + "\" width=\"" + form.width + "\" >");
    // The header line is present even when the header is empty; it is then an empty string.
    FUZZ_CHECK(
        lines[1] ==
        (form.header.empty() ? std::string() : "<th colspan=" + form.columns + ">" + form.header + "</th>"));
    FUZZ_CHECK(lines.back() == "</table>");
    for (long long row = 0; row < r; ++row) {
        // This is the index of the row's <tr>. With c = 3, row 1 starts at 2 + 1 * 5 = 7.
        const std::size_t at = 2 + static_cast<std::size_t>(row * (c + 2));
        FUZZ_CHECK(lines[at] == "<tr>" && lines[at + c + 1] == "</tr>");
        for (long long k = 1; k <= c; ++k)
            FUZZ_CHECK(lines[at + k] == "<td> cela </td>");
    }
    const std::string joined = tabletext::JoinLines(lines);
    std::size_t length = 0;
    for (const auto& line : lines)
        length += line.size() + 2;
    // JoinLines ends every line with CR LF, the last one included.
    FUZZ_CHECK(joined.size() == length && joined.compare(joined.size() - 2, 2, "\r\n") == 0);
}

void checkColour(FuzzedDataProvider& in)
{
    const colour::Rgb c{in.ConsumeIntegralInRange(0, 255), in.ConsumeIntegralInRange(0, 255),
                        in.ConsumeIntegralInRange(0, 255)};
    const int value = colour::ColourValue(c);
    // The red channel is the low byte. For example, r=1, g=2, b=3 gives 1 + 512 + 196608 = 197121.
    FUZZ_CHECK(value == c.r + 256 * c.g + 65536 * c.b);
    // Eight bytes hold "#RRGGBB" and its terminator.
    char html[8];
    std::snprintf(html, sizeof html, "#%02X%02X%02X", c.r, c.g, c.b);
    FUZZ_CHECK(colour::HtmlCode(c) == html);
    FUZZ_CHECK(colour::DecimalCode(c) == std::to_string(value));

    // The range reaches 0, -1 and 4, which must yield no strip.
    const int channel = in.ConsumeIntegralInRange(-1, 4);
    const auto strip = colour::StripColours(channel, c);
    FUZZ_CHECK(strip.has_value() == (channel >= 1 && channel <= 3));
    if (strip)
        for (int i = 0; i < 128; ++i) {
            const colour::Rgb& p = (*strip)[i];
            FUZZ_CHECK(p.r == (channel == 1 ? 2 * i : c.r));
            FUZZ_CHECK(p.g == (channel == 2 ? 2 * i : c.g));
            FUZZ_CHECK(p.b == (channel == 3 ? 2 * i : c.b));
        }

    const std::string text = in.ConsumeRandomLengthString(6);
    const auto channelValue = colour::ChannelFromText(text);
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // Only one to three decimal digits are taken. Leading zeros are allowed, so "007" gives 7,
    // while "256" gives no value.
    if (!digits || text.size() > 3) {
        FUZZ_CHECK(!channelValue);
    } else {
        // stoi cannot overflow here, since at most three digits reach it.
        const int v = std::stoi(text);
        FUZZ_CHECK(channelValue == (v <= 255 ? std::optional<int>(v) : std::nullopt));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Both checks read from one provider in this order, so swapping them changes which input bytes
    // each one sees.
    checkColour(in);
    checkTable(in);
    return 0;
}
