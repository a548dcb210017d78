#pragma once
// The change of encoding's rewrite of a document's charset declaration: the
// meta line that declares each encoding, and where it goes in the lines.
#include "Charset.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace encodingchange
{

// The meta line that declares `kind` (the detection recognises its encoding
// again); empty for ckUnknown.
std::string MetaLine(TCharsetKind kind);

// The index of the first line holding a <meta> element that declares a known
// encoding (charset::FindDeclaration) and stands in markup (not one a script
// writes, nor one in a comment, a style block or a quoted value); none when
// the document has no such element. `text` is the whole document, lines
// ending in LF; only ASCII counts, so the editor's buffer in any
// 8-bit-compatible form will do.
std::optional<int> FindMetaDeclarationLine(std::string_view text);
std::optional<int> FindMetaDeclarationLine(const std::vector<std::string>& lines);

// The line whose declaration the change of encoding rewrites: that <meta>
// line, else, when no line mentions "charset", an XML declaration with an
// encoding on the first line (index 0); none when neither.
std::optional<int> FindDeclarationToRewrite(std::string_view text);

// The line with its declaration rewritten for `kind`: its <meta> declaration
// replaced by the meta line of `kind`, or else its XML declaration's encoding
// value by the name of `kind`; everything else on it stays. A line with
// neither is returned unchanged.
std::string RewriteDeclaration(std::string_view line, TCharsetKind kind);

// Where the meta line goes without a declaration to rewrite: as the fourth
// line, or after the last line of a shorter document.
inline int NewMetaLineIndex(int lineCount) { return lineCount < 3 ? lineCount : 3; }

// The target list's item that `text` names exactly, or -1 for none.
int TargetIndex(const std::vector<std::string>& items, const std::string& text);

} // namespace encodingchange
