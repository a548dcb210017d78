/*
 * Derives a colour's platform value and its HTML and decimal codes, builds a channel's gradient
 * strip, and parses a channel edit's digits; the functions share only Rgb.
 */
#include "ColourCode.h"

#include <cstdio>

namespace colour
{

int ColourValue(Rgb c) { return c.r + 256 * c.g + 65536 * c.b; }

std::string HtmlCode(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", c.r * 65536 + c.g * 256 + c.b);
    return text;
}

std::string DecimalCode(Rgb c) { return std::to_string(ColourValue(c)); }

std::optional<Strip> StripColours(int channel, Rgb current)
{
    if (channel < 1 || channel > 3) return std::nullopt;
    Strip strip;
    // Steps of 2: pixel 127 gets 254, so 255 never appears in a strip.
    for (int i = 0; i < 128; ++i) {
        Rgb c = current;
        (channel == 1 ? c.r : channel == 2 ? c.g : c.b) = 2 * i;
        strip[i] = c;
    }
    return strip;
}

std::optional<int> ChannelFromText(std::string_view text)
{
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    // Three digits can reach 999, so this bound is still needed.
    if (value > 255) return std::nullopt;
    return value;
}

} // namespace colour
