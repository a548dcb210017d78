#pragma once
// The C++ highlighter component: QScintilla's C++ lexer with its attributes.
// The lexer keeps every number in one class and has no class for asm blocks:
// NumberAttri paints them all, AsmAttri, FloatAttri, HexAttri and OctalAttri
// paint nothing.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynCppSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynCppSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* AsmAttri;
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* DirecAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* InvalidAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* FloatAttri;
    TSynHighlighterAttributes* HexAttri;
    TSynHighlighterAttributes* OctalAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* CharAttri;
    TSynHighlighterAttributes* SymbolAttri;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
