/*
 * Builds a JavaScript lexer whose second keyword class holds the browser's event handler names,
 * and pairs its styles with named attributes. MakeLexer hands out that subclass, so EventAttri,
 * which paints KeywordSet2, colours those names. Every other keyword class comes from the stock
 * lexer.
 */
#include "platform/synedit/SynHighlighterJScript.h"

#include <Qsci/qscilexerjavascript.h>

namespace synedit
{
namespace
{

class JScriptLexer final : public QsciLexerJavaScript
{
  public:
    using QsciLexerJavaScript::QsciLexerJavaScript;
    // Sets are numbered from 1. Any set but 2 falls through to the base class, so set 1 keeps the
    // stock lexer's words.
    const char* keywords(int set) const override
    {
        // The second word class of the C-like lexer: event handler names.
        if (set == 2)
            return "onabort onblur onchange onclick ondblclick ondragdrop onerror onfocus onkeydown "
                   "onkeypress onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup "
                   "onmove onreset onresize onselect onsubmit onunload";
        return QsciLexerJavaScript::keywords(set);
    }
};

} // namespace

TSynJScriptSyn::TSynJScriptSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerJavaScript;
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineDoc,
                                            L::CommentDocKeyword, L::CommentDocKeywordError});
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier, L::GlobalClass});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    EventAttri = AddAttribute("Event", {L::KeywordSet2});
    NumberAttri = AddAttribute("Number", {L::Number});
    SpaceAttri = AddAttribute("Space", {});
    // Unclosed strings are painted as strings here, not as errors.
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString, L::UnclosedString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

QsciLexer* TSynJScriptSyn::MakeLexer(QObject* parent) const { return new JScriptLexer(parent); }

} // namespace synedit
