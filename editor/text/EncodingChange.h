#pragma once
// The change of encoding's rewrite of a document's charset declaration: the
// meta line that declares each encoding, and where it goes in the lines.
#include "Charset.h"

#include <optional>
#include <string>
#include <vector>

namespace encodingchange
{

// The meta line that declares `kind` (the detection recognises its encoding
// again); empty for ckUnknown.
std::string MetaLine(TCharsetKind kind);

// Where the meta line goes: over the declaration when the document has one,
// else as a new line.
struct MetaLinePlace {
    int index = 0;
    bool replace = false;
};

// The declaration is the first line that mentions "charset", the line the
// detection reads; without one the meta line goes in as the fourth line, or
// after the last line of a shorter document.
MetaLinePlace PlaceMetaLine(int lineCount, const std::optional<charset::CharsetLine>& declaration);
MetaLinePlace PlaceMetaLine(const std::vector<std::string>& lines);

// The target list's item that `text` names exactly, or -1 for none.
int TargetIndex(const std::vector<std::string>& items, const std::string& text);

} // namespace encodingchange
