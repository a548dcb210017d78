/*
 * Declares the Perl highlighter: eight attribute pointers that the constructor fills, and the
 * protected override that makes the lexer.
 */
#pragma once
// The Perl highlighter component: QScintilla's Perl lexer with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynPerlSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynPerlSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;
    TSynHighlighterAttributes* VariableAttri;

  protected:
    // Returns a new QsciLexerPerl parented to `parent` on each call.
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
