#pragma once
// The first "charset" in an editor's own buffer, followed through the edits.
#include "platform/synedit/SynMemo.h"

#include <cstddef>
#include <optional>

// The offset of the first "charset" in the editor's buffer, or none: searched
// whole the first time, then kept up to date by each edit, so that a tab
// switch to a big document costs next to nothing.
std::optional<std::size_t> FirstCharsetOffset(synedit::TSynMemo* memo);
