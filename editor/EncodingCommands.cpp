#include "EncodingCommands.h"

#include "DocumentCommands.h"
#include "EncodingChange.h"

#include <cstring>

namespace encodingcommands
{
namespace
{

// The offset in `text` (lines ending in LF) where line `index` starts; the
// end of the text for an index past the last line.
std::size_t lineStart(std::string_view text, int index)
{
    std::size_t at = 0;
    for (int i = 0; i < index; ++i) {
        const void* lf = std::memchr(text.data() + at, '\n', text.size() - at);
        if (!lf) return text.size();
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    return at;
}

// What a write in `kind` would not keep of the text once `line` stands at
// `index` (in place of the line there when `replaces`, else inserted there).
codec::EncodeStats lostWithLine(std::string_view text, TCharsetKind kind, int index, std::string_view line,
                                bool replaces)
{
    const std::size_t start = lineStart(text, index);
    std::size_t end = start;
    if (replaces) {
        const std::size_t lf = text.find('\n', start);
        end = lf == std::string_view::npos ? text.size() : lf;
    }
    codec::EncodeStats total;
    auto add = [&](std::string_view part, int firstLine) {
        const codec::EncodeStats s = codec::LostInText(part, kind);
        if (!s.replaced) return;
        if (total.firstReplacedLine < 0) total.firstReplacedLine = firstLine + s.firstReplacedLine;
        total.replaced += s.replaced;
    };
    add(text.substr(0, start), 0);
    add(line, index);
    add(text.substr(end), replaces ? index : index + 1);
    return total;
}

} // namespace

bool convert(DocumentTab& doc, TCharsetKind kind, bool rewriteDeclaration)
{
    synedit::TSynEditStringList& lines = doc.memo()->Lines();
    const std::string_view text = doc.memo()->BufferText();
    // The declaration is looked up afresh (edits since the last detection may
    // have moved it) and only that element, or an XML declaration's encoding
    // value, is replaced; without one the meta line goes in as a new line.
    std::optional<int> index;
    bool replaces = false;
    std::string line;
    if (rewriteDeclaration) {
        if (const auto at = encodingchange::FindDeclarationToRewrite(text)) {
            index = *at;
            replaces = true;
            line = encodingchange::RewriteDeclaration(lines.GetUtf8(*at), kind);
        } else {
            index = encodingchange::NewMetaLineIndex(lines.Count());
            line = encodingchange::MetaLine(kind);
        }
    }
    // Asked before anything changes, about the text as it would be written.
    const codec::EncodeStats lost =
        index ? lostWithLine(text, kind, *index, line, replaces) : codec::LostInText(text, kind);
    if (!documents::confirmLossyWrite(lost, kind)) return false;
    if (index) {
        if (replaces)
            lines.PutUtf8(*index, line);
        else
            lines.InsertUtf8(*index, line);
        doc.setDeclaration(*index, lines.Get(*index));
    }
    doc.writeTo(doc.path(), kind);
    // The file is in the new encoding now, whatever its declaration says.
    doc.chooseEncoding(kind);
    return true;
}

} // namespace encodingcommands
