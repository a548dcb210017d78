#pragma once
// Display breaks: the control lays out each line whole, so a line longer
// than kLongLine bytes is held in it as rows of about kRowBytes, each row but
// the last ended by a CR byte. The document text itself never holds a CR
// (every road into the control turns CR LF and CR into LF), so every CR the
// control holds is such a break: it survives undo and redo as the byte it
// is, and reading the document drops it.
#include <cstddef>
#include <string>
#include <string_view>

namespace synedit
{

constexpr std::size_t kLongLine = 4000;
constexpr std::size_t kRowBytes = 1000;
constexpr char kDisplayBreak = '\r';

// Whether a line of the document text (UTF-8, LF breaks) is longer than
// kLongLine bytes.
bool HasLongLine(std::string_view text);

// The document text with every line longer than kLongLine cut into rows by
// display breaks: a cut falls after '>', ';', ',', '}' or a blank where one
// is near, never inside a character, never at a line's end.
std::string WithDisplayBreaks(std::string_view text);

// Appends `text` without its display breaks.
void AppendWithoutBreaks(std::string_view text, std::string& out);

} // namespace synedit
