/*
 * Pairs the styles of QScintilla's Perl lexer with named attributes and builds that lexer on
 * request.
 */
#include "platform/synedit/SynHighlighterPerl.h"

#include <Qsci/qscilexerperl.h>

namespace synedit
{

TSynPerlSyn::TSynPerlSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerPerl;
    // POD blocks, verbatim parts included, are painted as comments.
    CommentAttri = AddAttribute("Comment", {L::Comment, L::POD, L::PODVerbatim});
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    SpaceAttri = AddAttribute("Space", {});
    // Every quoted form goes to StringAttri: q, qq, qx and qw quotes, backticks and all three
    // kinds of here-document.
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString, L::QuotedStringQ,
                                          L::QuotedStringQQ, L::QuotedStringQX, L::QuotedStringQW,
                                          L::Backticks, L::SingleQuotedHereDocument,
                                          L::DoubleQuotedHereDocument, L::BacktickHereDocument});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
    // Scalars, arrays, hashes and symbol-table entries share VariableAttri.
    VariableAttri = AddAttribute("Variable", {L::Scalar, L::Array, L::Hash, L::SymbolTable});
}

QsciLexer* TSynPerlSyn::MakeLexer(QObject* parent) const { return new QsciLexerPerl(parent); }

} // namespace synedit
