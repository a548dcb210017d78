/*
 * Declares the Python highlighter: seven attribute pointers that the constructor fills, and the
 * protected override that makes the lexer.
 */
#pragma once
// The Python highlighter component: QScintilla's Python lexer with its attributes.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

class TSynPythonSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynPythonSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;

  protected:
    // Returns a new QsciLexerPython parented to `parent` on each call.
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
