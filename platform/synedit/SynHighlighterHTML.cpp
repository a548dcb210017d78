#include "platform/synedit/SynHighlighterHTML.h"

#include <Qsci/qscilexerhtml.h>

namespace synedit
{

QsciLexer* TSynHTMLSyn::CreateLexer(QObject* parent) const { return new QsciLexerHTML(parent); }

} // namespace synedit
