#pragma once
// The line list of a text, as the main dialog hands it to the file writer.
#include "UTF8Conv.h"

#include <QString>
#include <vector>

// Cuts `text` at its line ends (CR LF, a CR alone, an LF alone) into `lines`:
// one line more than it has line ends, so an empty text gives one empty line
// and a text that ends in a line end an empty last line. Every other unit is
// kept as it stands. The lines share the text's own buffer (each line end
// becomes its line's closing zero), so the list costs no copy of the text.
void SplitTextLines(QString text, std::vector<CString>& lines);
