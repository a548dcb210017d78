#pragma once
// The XML highlighter component: QScintilla's XML lexer with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynXMLSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynXMLSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* AttributeAttri;
    TSynHighlighterAttributes* CDATAAttri;
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* SymbolAttri;

    // Whether {…} in the text is parsed apart; the XML lexer never does it.
    bool WantBracesParsed = true;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
