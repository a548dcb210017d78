/*
 * Maps the styles of QScintilla's HTML lexer onto named highlighter attributes and builds that
 * lexer on request. Each attribute pointer is set once, in the constructor. Styles that appear in
 * no list, such as the script and PHP styles, get no attribute here.
 */
#include "platform/synedit/SynHighlighterHTML.h"

#include <Qsci/qscilexerhtml.h>

namespace synedit
{

TSynHTMLSyn::TSynHTMLSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerHTML;
    AndAttri = AddAttribute("And", {L::Entity});
    // Both ways an ASP block can open are painted alike.
    ASPAttri = AddAttribute("ASP", {L::ASPAtStart, L::ASPStart});
    CommentAttri = AddAttribute("Comment", {L::HTMLComment, L::SGMLComment});
    IdentifierAttri = AddAttribute("Identifier", {L::Attribute, L::UnknownAttribute});
    KeyAttri = AddAttribute("Key", {L::Tag});
    SpaceAttri = AddAttribute("Space", {});
    SymbolAttri = AddAttribute("Symbol", {L::OtherInTag, L::XMLTagEnd});
    TextAttri = AddAttribute("Text", {L::Default});
    UndefKeyAttri = AddAttribute("UndefKey", {L::UnknownTag});
    ValueAttri = AddAttribute(
        "Value", {L::HTMLNumber, L::HTMLDoubleQuotedString, L::HTMLSingleQuotedString, L::HTMLValue});
}

QsciLexer* TSynHTMLSyn::MakeLexer(QObject* parent) const { return new QsciLexerHTML(parent); }

} // namespace synedit
