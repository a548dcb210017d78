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

// The raw lines converted from the working encoding become the document's
// lines in one step; a warning when the UTF-8 road replaced characters.
void decodeInto(DocumentTab& doc, DocumentTab::RawFile raw, int workingEncoding);
// True when the document may be reopened as `kind`: it is unmodified, or the
// user agrees to give up its changes.
bool confirmReopen(const DocumentTab& doc, TCharsetKind kind);
// The row a write uses: the encoding the user chose for the document, else
// the one its declaration names as it stands; without either, the tab's encoding when asked and its name
// selects one, else the working encoding; none leaves the editor control's own write.
std::optional<TCharsetKind> writeRow(const DocumentTab& doc, int workingEncoding, bool tabEncoding);
// Writes a document by a row (none: the control's own write); a warning when
// the encoding could not keep every character. Written in the encoding its
// declaration names, the document takes that name.
void writeFile(DocumentTab& doc, const QString& path, std::optional<TCharsetKind> row);
// The absolute path the user chose in the save dialog; nothing after Cancel.
// An existing file is replaced only after the dialog's own question.
std::optional<QString> askSavePath(vcl::TSaveDialog& dialog);
// The save question for a document: mrYes, mrNo or mrCancel.
int askToSave(const QString& caption);

} // namespace documents
