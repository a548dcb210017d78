/*
 * Declares the Java highlighter: nine attribute pointers that the constructor fills, and the
 * protected override that makes the lexer.
 */
#pragma once
// The Java highlighter component: QScintilla's Java lexer with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynJavaSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynJavaSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    // Doc comments, their keywords and their keyword errors go here; plain comments go to
    // CommentAttri.
    TSynHighlighterAttributes* DocumentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* InvalidAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
