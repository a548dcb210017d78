#pragma once
// The Cpp highlighter component: QScintilla's QsciLexerCPP with its attributes.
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
