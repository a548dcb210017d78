#include "EncodingCommands.h"

#include "DocumentCommands.h"
#include "EncodingChange.h"

namespace encodingcommands
{

void convert(DocumentTab& doc, TCharsetKind kind, bool rewriteDeclaration)
{
    if (rewriteDeclaration) {
        // The declaration is looked up afresh (edits since the last detection
        // may have moved it) and only that element, or an XML declaration's
        // encoding value, is replaced; without one the meta line goes in as a
        // new line.
        synedit::TSynEditStringList& lines = doc.memo()->Lines();
        int index;
        if (const auto at = encodingchange::FindDeclarationToRewrite(doc.memo()->BufferText())) {
            index = *at;
            lines.Put(index, encodingchange::RewriteDeclaration(lines.Get(index), kind));
        } else {
            index = encodingchange::NewMetaLineIndex(lines.Count());
            lines.Insert(index, encodingchange::MetaLine(kind));
        }
        doc.setDeclaration(index, lines.Get(index));
    }
    documents::writeFile(doc, doc.path(), kind);
    // The file is in the new encoding now, whatever its declaration says.
    doc.chooseEncoding(kind);
}

} // namespace encodingcommands
