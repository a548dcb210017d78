#pragma once
// The JavaScript highlighter component: QScintilla's JavaScript lexer with its
// attributes; the browser's event handler names form a word class of their own.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynJScriptSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynJScriptSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* EventAttri; // onclick, onload …
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
