#pragma once
// The PHP highlighter component: QScintilla's HTML lexer, whose PHP styles
// colour the code between <?php and ?>; the attributes paint those styles.
// The lexer has no class of invalid symbols: InvalidSymbolAttri paints nothing.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynPHPSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynPHPSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* InvalidSymbolAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;
    TSynHighlighterAttributes* VariableAttri;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
