/*
 * Builds the CSS highlighter's attributes over the QScintilla CSS lexer's styles and makes that
 * lexer bare; the base class's CreateLexer then applies them.
 */
#include "platform/synedit/SynHighlighterCss.h"

#include <Qsci/qscilexercss.h>

namespace synedit
{

TSynCssSyn::TSynCssSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerCSS;
    CommentAttri = AddAttribute("Comment", {L::Comment});
    // Identifier takes every selector kind, attributes, unknown properties and variables; Key
    // takes the known properties and the at-rules.
    IdentifierAttri =
        AddAttribute("Identifier", {L::Tag, L::ClassSelector, L::IDSelector, L::PseudoClass,
                                    L::UnknownPseudoClass, L::PseudoElement, L::ExtendedPseudoClass,
                                    L::ExtendedPseudoElement, L::Attribute, L::UnknownProperty, L::Variable});
    KeyAttri = AddAttribute("Key", {L::CSS1Property, L::CSS2Property, L::CSS3Property, L::ExtendedCSSProperty,
                                    L::AtRule, L::MediaRule});
    // Number paints whole property values and the important marker.
    NumberAttri = AddAttribute("Number", {L::Value, L::Important});
    SpaceAttri = AddAttribute("Space", {});
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

QsciLexer* TSynCssSyn::MakeLexer(QObject* parent) const { return new QsciLexerCSS(parent); }

} // namespace synedit
