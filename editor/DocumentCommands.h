#pragma once
// The document side of decoding, reopening, writing and saving: what the
// commands do to one document tab, with the user's answers asked here and the
// working encoding passed in. The window keeps its mirror and its menus.
#include "DocumentTab.h"

#include "platform/vcl/Dialogs.h"

#include <QString>
#include <optional>

namespace documents
{

// The raw file decoded by the working encoding becomes the document's text
// in one step; a warning when the UTF-8 road met ill-formed bytes.
void decodeInto(DocumentTab& doc, DocumentTab::RawFile raw, int workingEncoding);
// True when the document may be reopened as `kind`: it is unmodified, or the
// user agrees to give up its changes.
bool confirmReopen(const DocumentTab& doc, TCharsetKind kind);
// The row a write uses: the tab's encoding when asked and its name selects
// one, else the working encoding; none leaves the editor control's own write.
std::optional<TCharsetKind> writeRow(const DocumentTab& doc, int workingEncoding, bool tabEncoding);
// True when a write by the row (none: the control's own write, in CP-1250)
// may go on: it keeps every character, or the user agrees to their
// replacement when asked.
bool confirmLossyWrite(const codec::EncodeStats& lost, std::optional<TCharsetKind> row);
// Writes a document by a row (none: the control's own write), after asking
// when the encoding would replace characters; false when the user said No
// and nothing was written.
bool writeFile(DocumentTab& doc, const QString& path, std::optional<TCharsetKind> row);
// The absolute path the user chose in the save dialog; nothing after Cancel.
// An existing file is replaced only after the dialog's own question.
std::optional<QString> askSavePath(vcl::TSaveDialog& dialog);
// The save question for a document: mrYes, mrNo or mrCancel.
int askToSave(const QString& caption);
// After a file was opened: one warning naming the files an interrupted save
// of it left beside it, and what each holds. Nothing is removed or restored.
void reportInterruptedSaves(const QString& path);

} // namespace documents
