#pragma once
// The CSS highlighter component: QScintilla's CSS lexer with its attributes.
// The lexer keeps numbers inside property values: NumberAttri paints values.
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
