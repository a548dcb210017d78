#pragma once
// The change of a document's encoding: its file written anew in another one.
#include "DocumentTab.h"

namespace encodingcommands
{

// Writes the document's file in `kind`, which then becomes its encoding name;
// with `rewriteDeclaration` its charset declaration first becomes the meta
// line of that encoding (or a new meta line goes in). When the encoding
// would replace characters the user is asked first; No changes and writes
// nothing and gives false. A failed write throws and leaves the name as it was.
bool convert(DocumentTab& doc, TCharsetKind kind, bool rewriteDeclaration);

} // namespace encodingcommands
