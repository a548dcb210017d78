/*
 * Gives QScintilla's Pascal lexer a reserved-word list chosen by DelphiVersion and pairs its
 * styles with named attributes. Keywords() picks one of two fixed lists, and MakeLexer passes that
 * choice to a lexer subclass that serves it as word class 1. The choice is read once, when the
 * lexer is made: changing DelphiVersion afterwards leaves an existing lexer with its old list.
 */
#include "platform/synedit/SynHighlighterPas.h"

#include <Qsci/qscilexerpascal.h>

namespace synedit
{
namespace
{

constexpr const char* kDelphi5 =
    "absolute abstract and array as asm assembler automated begin case cdecl class const constructor "
    "contains default destructor dispid dispinterface div do downto dynamic else end except export "
    "exports external far file finalization finally for forward function goto if implementation "
    "implements in index inherited initialization inline interface is label library message mod name "
    "near nil nodefault not object of on or out overload override package packed pascal private "
    "procedure program property protected public published raise read readonly record register "
    "reintroduce repeat requires resident resourcestring safecall set shl shr stdcall stored string "
    "then threadvar to try type unit until uses var virtual while with write writeonly xor";

// The Delphi5 list plus later words such as final, static, unsafe and varargs.
constexpr const char* kNewest =
    "absolute abstract and array as asm assembler automated begin case cdecl class const constructor "
    "contains default delayed deprecated destructor dispid dispinterface div do downto dynamic else end "
    "except experimental export exports external far file final finalization finally for forward "
    "function goto helper if implementation implements in index inherited initialization inline "
    "interface is label library message mod name near nil nodefault not object of on operator or out "
    "overload override package packed pascal platform private procedure program property protected "
    "public published raise read readonly record reference register reintroduce repeat requires "
    "resident resourcestring safecall sealed set shl shr static stdcall stored strict string then "
    "threadvar to try type unit unsafe until uses var varargs virtual while winapi with write "
    "writeonly xor";

class PascalLexer final : public QsciLexerPascal
{
  public:
    // Keeps the pointer, not a copy: the lists passed in are static, so they outlive the lexer.
    PascalLexer(QObject* parent, const char* words) : QsciLexerPascal(parent), words_(words) {}
    const char* keywords(int set) const override
    {
        // Only set 1, the reserved words, is replaced; every other set is the stock lexer's.
        return set == 1 ? words_ : QsciLexerPascal::keywords(set);
    }

  private:
    const char* words_;
};

} // namespace

TSynPasSyn::TSynPasSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerPascal;
    AsmAttri = AddAttribute("Asm", {L::Asm});
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentParenthesis, L::CommentLine});
    DirectiveAttri = AddAttribute("Directive", {L::PreProcessor, L::PreProcessorParenthesis});
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    FloatAttri = AddAttribute("Float", {});
    HexAttri = AddAttribute("Hex", {L::HexNumber});
    SpaceAttri = AddAttribute("Space", {});
    // Unclosed strings count as strings here, not as errors.
    StringAttri = AddAttribute("String", {L::SingleQuotedString, L::UnclosedString});
    CharAttri = AddAttribute("Char", {L::Character});
    SymbolAttri = AddAttribute("Symbol", {L::Operator});
}

// Any value but dvDelphi5 selects kNewest. For example, the default dvNewest gives kNewest, and
// setting dvDelphi5 before the lexer is made gives kDelphi5.
const char* TSynPasSyn::Keywords() const { return DelphiVersion == dvDelphi5 ? kDelphi5 : kNewest; }

QsciLexer* TSynPasSyn::MakeLexer(QObject* parent) const { return new PascalLexer(parent, Keywords()); }

} // namespace synedit
