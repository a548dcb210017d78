#pragma once
// The Css highlighter component: QScintilla's QsciLexerCSS with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynCssSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynCssSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;


  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
