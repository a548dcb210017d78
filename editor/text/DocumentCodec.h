#pragma once
// A file's bytes decoded into the document's text (UTF-8, as the editor
// control holds it) after a load or a reopen, and the text encoded into the
// bytes of its file on a write.
#include "Charset.h"

class QString;
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codec
{

// A file's bytes decoded by the working encoding (lines split at CR LF, CR
// and LF) straight into the text the editor control holds: UTF-8 with one LF
// between lines and none after the last. 0: the UTF-8 road (well-formed UTF-8
// as it stands, each ill-formed byte a "?", a leading byte-order mark
// dropped); 1: ISO-8859-2, every byte its own character; 2: CP-1250 after the
// repair of the six letters; any other index: plain CP-1250.
struct DecodedDocument {
    std::string text;
    // Whether the file gave a line at all (only an empty one gives none): an
    // empty text is then one empty line.
    bool anyLine = false;
    // Whether the file held a CR and whether it held an LF.
    bool hasCR = false, hasLF = false;
    // Ill-formed bytes the UTF-8 road made "?", and the 0-based index of the
    // first line holding one (-1: none).
    std::size_t replaced = 0;
    int firstReplacedLine = -1;
};
// The bytes are taken over: the UTF-8 road decodes them in place.
DecodedDocument DecodeDocument(std::string bytes, int workingEncoding);

// Whether a loaded file that declares no known encoding is UTF-8 after all:
// well-formed, with at least one multi-byte sequence besides a byte-order mark
// at its start. A Polish ISO-8859-2 or CP-1250 text practically never is.
bool IsUndeclaredUtf8(std::string_view bytes);

// The working encoding a decode after a load takes from the document's name:
// "UTF-8" 0, "ISO-8859-2" 1, "CP-1250" and "Nieznany" 2; none for any other.
std::optional<int> DecodeIndexFromName(const QString& name);
// The same for a reopen, which knows only the three names it sets.
std::optional<int> ReopenIndexFromName(const QString& name);
// The row a write in the working encoding uses: 0 to 3; none for -1 (or other).
std::optional<TCharsetKind> KindFromWorkingEncoding(int index);

// What a write could not keep: characters the encoding lacks, written as
// their nearest plain form or "?", and the 0-based index of the first line holding one (-1: none).
struct EncodeStats {
    std::size_t replaced = 0;
    int firstReplacedLine = -1;
};

using ByteSink = std::function<void(std::string_view chunk)>;

// The file's bytes written straight from the document's text as the editor
// control holds it (UTF-8, lines ending in LF, no break after the last line):
// UTF-8 as it stands; ISO-8859-2 every character it has as its byte (the C1
// controls too), CP-1250 and Nieznany every character CP-1250 has as its
// byte, and each character the 8-bit encoding lacks as its nearest plain form
// or "?"; every LF as CR LF, and CR LF after
// the last line when the document has lines (an empty text with lines is one
// empty line). Chunks of at most `chunk` bytes (at least 320) go to `sink`;
// nothing of the document is copied whole, and no line is made a string.
inline constexpr std::size_t kWriteChunk = 256 * 1024;
void WriteDocumentText(std::string_view text, bool hasLines, TCharsetKind kind, const ByteSink& sink,
                       EncodeStats* stats = nullptr, std::size_t chunk = kWriteChunk);

// What WriteDocumentText would not keep of `text`, written nowhere: what a
// save asks about before it writes.
EncodeStats LostInText(std::string_view text, TCharsetKind kind);

// Writes the document's file bytes (as WriteDocumentText gives them) to
// `path` in one step: they go to a temporary file in the same folder, which
// replaces the target (keeping its permissions) only when complete. A missing,
// read-only or unwritable target, or a write that fails, raises
// vcl::EFCreateError("Cannot create file %s") and leaves the old file as it
// was. Gives what the write could not keep.
EncodeStats WriteDocumentTextFile(const QString& path, std::string_view text, bool hasLines,
                                  TCharsetKind kind);

// The warning after a UTF-8 decode that met ill-formed bytes; `firstLine` 0-based.
QString ReplacedCharactersWarning(std::size_t replaced, int firstLine);
// The question before a write in `encoding` that would replace characters.
QString LossyWriteQuestion(const QString& encoding, std::size_t replaced, int firstLine);

} // namespace codec
