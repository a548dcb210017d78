/*
 * Pairs five groups of QScintilla's XML lexer styles with named attributes and builds that lexer
 * on request. Tag names, values and text get no attribute here.
 */
#include "platform/synedit/SynHighlighterXML.h"

#include <Qsci/qscilexerxml.h>

namespace synedit
{

TSynXMLSyn::TSynXMLSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerXML;
    AttributeAttri = AddAttribute("Attribute", {L::Attribute, L::UnknownAttribute});
    CDATAAttri = AddAttribute("CDATA", {L::CDATA});
    CommentAttri = AddAttribute("Comment", {L::HTMLComment, L::SGMLComment});
    SpaceAttri = AddAttribute("Space", {});
    // The marks of the XML declaration count as symbols too.
    SymbolAttri = AddAttribute("Symbol", {L::OtherInTag, L::XMLTagEnd, L::XMLStart, L::XMLEnd});
}

QsciLexer* TSynXMLSyn::MakeLexer(QObject* parent) const { return new QsciLexerXML(parent); }

} // namespace synedit
