#pragma once
// The colour generator's values: the colour mixed from three channels, its
// HTML code and decimal value, a channel's gradient strip, and the number a
// channel edit holds.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace colour
{

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The platform's colour value, red in the lowest byte: r + 256 g + 65536 b.
int ColourValue(Rgb c);
// "#" and the pairs of r, g and b as upper-case hexadecimal digits.
std::string HtmlCode(Rgb c);
// ColourValue in decimal, without leading zeros or grouping.
std::string DecimalCode(Rgb c);

// The strip of channel 1 (red), 2 (green) or 3 (blue): pixel i has 2 i in that
// channel and the other two channels of `current`; none for another channel.
using Strip = std::array<Rgb, 128>;
std::optional<Strip> StripColours(int channel, Rgb current);

// A whole number from 0 to 255 written in decimal digits, or none (letters, a
// sign, an empty text or a larger number).
std::optional<int> ChannelFromText(std::string_view text);

} // namespace colour
