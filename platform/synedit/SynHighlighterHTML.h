#pragma once
// The HTML highlighter component: QScintilla's HTML lexer with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynHTMLSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynHTMLSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* AndAttri; // character entities
    TSynHighlighterAttributes* ASPAttri; // <% … %> blocks
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri; // attribute names
    TSynHighlighterAttributes* KeyAttri;        // known tag names
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* SymbolAttri;   // = and /> inside tags
    TSynHighlighterAttributes* TextAttri;     // text between tags
    TSynHighlighterAttributes* UndefKeyAttri; // unknown tag names
    TSynHighlighterAttributes* ValueAttri;    // attribute values

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
