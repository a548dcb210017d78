/*
 * Builds the C++ highlighter's attributes, each naming the QScintilla C++ lexer styles it paints,
 * and makes that lexer bare for the base class to dress.
 */
#include "platform/synedit/SynHighlighterCpp.h"

#include <Qsci/qscilexercpp.h>

namespace synedit
{

TSynCppSyn::TSynCppSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerCPP;
    // An empty style list gives an attribute that CreateLexer applies to nothing, as with Asm,
    // Float, Hex, Octal and Space.
    AsmAttri = AddAttribute("Asm", {});
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineDoc,
                                            L::CommentDocKeyword, L::CommentDocKeywordError,
                                            L::PreProcessorComment, L::PreProcessorCommentLineDoc});
    DirecAttri = AddAttribute("Direc", {L::PreProcessor});
    // Identifier also covers the global-class and second-keyword-set styles, so its colour
    // recolours those too.
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier, L::GlobalClass, L::KeywordSet2});
    // Invalid paints only the lexer's style for a string left unclosed at the line's end.
    InvalidAttri = AddAttribute("Invalid", {L::UnclosedString});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    FloatAttri = AddAttribute("Float", {});
    HexAttri = AddAttribute("Hex", {});
    OctalAttri = AddAttribute("Octal", {});
    SpaceAttri = AddAttribute("Space", {});
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::RawString, L::VerbatimString});
    CharAttri = AddAttribute("Char", {L::SingleQuotedString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

QsciLexer* TSynCppSyn::MakeLexer(QObject* parent) const { return new QsciLexerCPP(parent); }

} // namespace synedit
