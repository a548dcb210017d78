/*
 * Pairs the styles of QScintilla's Java lexer with named attributes and builds that lexer on
 * request. Each call to MakeLexer returns a new lexer parented to its argument.
 */
#include "platform/synedit/SynHighlighterJava.h"

#include <Qsci/qscilexerjava.h>

namespace synedit
{

TSynJavaSyn::TSynJavaSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerJava;
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentLine});
    DocumentAttri = AddAttribute(
        "Document", {L::CommentDoc, L::CommentLineDoc, L::CommentDocKeyword, L::CommentDocKeywordError});
    // Words of the lexer's second keyword class are painted as identifiers, not keys.
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier, L::GlobalClass, L::KeywordSet2});
    // An unclosed string gets InvalidAttri rather than StringAttri.
    InvalidAttri = AddAttribute("Invalid", {L::UnclosedString});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    SpaceAttri = AddAttribute("Space", {});
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

QsciLexer* TSynJavaSyn::MakeLexer(QObject* parent) const { return new QsciLexerJava(parent); }

} // namespace synedit
