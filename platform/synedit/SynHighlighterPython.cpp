/*
 * Pairs the styles of QScintilla's Python lexer with named attributes and builds that lexer on
 * request.
 */
#include "platform/synedit/SynHighlighterPython.h"

#include <Qsci/qscilexerpython.h>

namespace synedit
{

TSynPythonSyn::TSynPythonSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerPython;
    // Both comment styles share one attribute.
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentBlock});
    // Class and function names in their definitions are painted as plain identifiers.
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier, L::ClassName, L::FunctionMethodName});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    SpaceAttri = AddAttribute("Space", {});
    // All quote forms, f-strings and unclosed strings included, go to StringAttri, so an unclosed
    // string is not set apart.
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString,
                                          L::TripleSingleQuotedString, L::TripleDoubleQuotedString,
                                          L::UnclosedString, L::DoubleQuotedFString, L::SingleQuotedFString,
                                          L::TripleSingleQuotedFString, L::TripleDoubleQuotedFString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

QsciLexer* TSynPythonSyn::MakeLexer(QObject* parent) const { return new QsciLexerPython(parent); }

} // namespace synedit
