#pragma once
// The Pascal highlighter component: QScintilla's Pascal lexer with its
// attributes; the language version chooses the reserved words.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

// dvDelphi5: the words known up to that version; dvNewest: also the later ones
// (strict, sealed, helper, operator …).
enum class TDelphiVersion { dvDelphi5, dvNewest };
using enum TDelphiVersion;

class TSynPasSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynPasSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* AsmAttri;
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* DirectiveAttri; // {$…} and (*$…*)
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* FloatAttri; // the lexer keeps floats among the numbers
    TSynHighlighterAttributes* HexAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* CharAttri; // #13 and the like
    TSynHighlighterAttributes* SymbolAttri;

    TDelphiVersion DelphiVersion = dvNewest;
    // The reserved words of DelphiVersion, lower case, blank separated.
    const char* Keywords() const;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
