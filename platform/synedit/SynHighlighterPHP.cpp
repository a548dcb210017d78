/*
 * Colours PHP with the HTML lexer. Only its PHP styles are given attributes, so text outside the
 * PHP blocks gets none of these.
 */
#include "platform/synedit/SynHighlighterPHP.h"

#include <Qsci/qscilexerhtml.h>

namespace synedit
{

TSynPHPSyn::TSynPHPSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerHTML;
    CommentAttri = AddAttribute("Comment", {L::PHPComment, L::PHPCommentLine});
    // PHP text that falls in no other style is painted as an identifier.
    IdentifierAttri = AddAttribute("Identifier", {L::PHPDefault});
    InvalidSymbolAttri = AddAttribute("InvalidSymbol", {});
    KeyAttri = AddAttribute("Key", {L::PHPKeyword});
    NumberAttri = AddAttribute("Number", {L::PHPNumber});
    SpaceAttri = AddAttribute("Space", {});
    StringAttri = AddAttribute("String", {L::PHPDoubleQuotedString, L::PHPSingleQuotedString});
    // The opening PHP tag is painted as a symbol, like the operators.
    SymbolAttri = AddAttribute("Symbol", {L::PHPOperator, L::PHPStart});
    VariableAttri = AddAttribute("Variable", {L::PHPVariable, L::PHPDoubleQuotedVariable});
}

QsciLexer* TSynPHPSyn::MakeLexer(QObject* parent) const { return new QsciLexerHTML(parent); }

} // namespace synedit
