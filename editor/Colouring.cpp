/*
 * Builds the eleven highlighter components, sets each one's attribute colours and styles by hand,
 * and returns them in a Highlighters struct; colourMemo then hands one of them to an editor. Each
 * component is made through make, so it is parented to the given owner and carries its form name.
 * The set helper only overwrites the parts it is given, so kNoColour and an absent style keep the
 * component's own values. Every createHighlighters call makes a fresh set under the owner.
 */
#include "Colouring.h"

#include "platform/synedit/SynHighlighterCpp.h"
#include "platform/synedit/SynHighlighterCss.h"
#include "platform/synedit/SynHighlighterHTML.h"
#include "platform/synedit/SynHighlighterJScript.h"
#include "platform/synedit/SynHighlighterJava.h"
#include "platform/synedit/SynHighlighterPHP.h"
#include "platform/synedit/SynHighlighterPas.h"
#include "platform/synedit/SynHighlighterPerl.h"
#include "platform/synedit/SynHighlighterPython.h"
#include "platform/synedit/SynHighlighterSQL.h"
#include "platform/synedit/SynHighlighterXML.h"

using namespace synedit;
using namespace synedit::colors;

namespace
{

// An attribute's colour and style as the form sets them; an invalid colour or
// no style leaves that part as the component gives it.
void set(TSynHighlighterAttributes* a, const QColor& foreground, std::optional<TFontStyles> style = {})
{
    // An invalid QColor, such as the default-constructed kNoColour, keeps the component's
    // foreground; the ASP attribute below changes only its style this way.
    if (foreground.isValid()) a->Foreground = foreground;
    // The optional itself is tested, not its flags, so an explicitly passed empty style would
    // still be assigned and would clear the component's style.
    if (style) a->Style = style;
}

// Default-constructed and therefore invalid; it is passed wherever only the style is to change.
const QColor kNoColour;
constexpr TFontStyles kBold = fsBold;
constexpr TFontStyles kBoldItalic = fsBold | fsItalic;

// The new component gets owner as its QObject parent, so Qt deletes it along with the owner, and
// it is given the object name it has in the form.
template <class T> T* make(QObject* owner, const char* name)
{
    auto* c = new T(owner);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

namespace colouring
{

Highlighters createHighlighters(QObject* owner)
{
    Highlighters h;
    // Each block makes one component through its own derived type so that its specific attributes
    // can be reached, sets them, and only then stores it in h under the common base type.
    auto* html = make<TSynHTMLSyn>(owner, "HTMLSyn");
    set(html->AndAttri, clMaroon);
    set(html->ASPAttri, kNoColour, kBold);
    set(html->CommentAttri, clTeal, kBoldItalic);
    set(html->IdentifierAttri, clRed);
    set(html->KeyAttri, clBlue);
    set(html->SpaceAttri, clWindow());
    set(html->SymbolAttri, clBlack);
    set(html->TextAttri, clBlack, kBold);
    set(html->UndefKeyAttri, clTeal);
    set(html->ValueAttri, clGreen, kBold);
    h.HTMLSyn = html;

    auto* xml = make<TSynXMLSyn>(owner, "XMLSyn");
    set(xml->AttributeAttri, kNoColour, kBold);
    set(xml->CDATAAttri, kNoColour, kBoldItalic);
    set(xml->CommentAttri, clGreen);
    set(xml->SpaceAttri, clWindow());
    set(xml->SymbolAttri, kNoColour, kBold);
    // Brace parsing is switched off for XML; any setting not assigned in these blocks stays as the
    // component gives it.
    xml->WantBracesParsed = false;
    h.XMLSyn = xml;

    auto* css = make<TSynCssSyn>(owner, "CssSyn");
    set(css->CommentAttri, clGreen);
    set(css->IdentifierAttri, clBlack, kBold);
    set(css->KeyAttri, clBlue);
    set(css->NumberAttri, clRed, kBold);
    set(css->SpaceAttri, clWindow());
    set(css->StringAttri, clNavy, kBold);
    set(css->SymbolAttri, clBlack, kBold);
    h.CssSyn = css;

    auto* java = make<TSynJavaSyn>(owner, "JavaSyn");
    set(java->CommentAttri, clGreen);
    set(java->DocumentAttri, clTeal);
    set(java->IdentifierAttri, clBlack, kBold);
    set(java->InvalidAttri, clMaroon, fsItalic);
    set(java->KeyAttri, clBlue);
    set(java->NumberAttri, clRed, kBold);
    set(java->StringAttri, clBlack, kBold);
    set(java->SymbolAttri, clBlack, kBold);
    h.JavaSyn = java;

    auto* js = make<TSynJScriptSyn>(owner, "JScriptSyn");
    set(js->CommentAttri, clGreen);
    set(js->IdentifierAttri, clBlack, kBold);
    set(js->KeyAttri, clBlue);
    set(js->EventAttri, clPurple, kBold);
    set(js->NumberAttri, clRed, kBold);
    set(js->SpaceAttri, clWindow());
    set(js->StringAttri, clNavy, kBold);
    set(js->SymbolAttri, clBlack, kBold);
    h.JScriptSyn = js;

    auto* php = make<TSynPHPSyn>(owner, "PHPSyn");
    set(php->CommentAttri, clGreen);
    set(php->IdentifierAttri, clBlack, kBold);
    set(php->InvalidSymbolAttri, clMaroon, fsItalic);
    set(php->KeyAttri, clBlue);
    set(php->NumberAttri, clRed, kBold);
    set(php->SpaceAttri, clWindow());
    set(php->StringAttri, clBlack, kBold);
    set(php->SymbolAttri, clBlack, kBold);
    set(php->VariableAttri, clPurple, kBold);
    h.PHPSyn = php;

    auto* perl = make<TSynPerlSyn>(owner, "PerlSyn");
    set(perl->CommentAttri, clGreen);
    set(perl->IdentifierAttri, clBlack, kBold);
    set(perl->KeyAttri, clBlue);
    set(perl->NumberAttri, clRed, kBold);
    set(perl->StringAttri, clBlack, kBold);
    set(perl->SymbolAttri, clBlack, kBold);
    set(perl->VariableAttri, clMaroon);
    h.PerlSyn = perl;

    auto* python = make<TSynPythonSyn>(owner, "PythonSyn");
    set(python->CommentAttri, clGreen);
    set(python->IdentifierAttri, clBlack, kBold);
    set(python->KeyAttri, clBlue);
    set(python->NumberAttri, clRed, kBold);
    set(python->SpaceAttri, clWindow());
    set(python->StringAttri, clNavy, kBold);
    set(python->SymbolAttri, clBlack, kBold);
    h.PythonSyn = python;

    auto* pas = make<TSynPasSyn>(owner, "PasSyn");
    set(pas->AsmAttri, clRed, kBold);
    set(pas->CommentAttri, clGreen);
    set(pas->DirectiveAttri, clTeal, kBoldItalic);
    set(pas->IdentifierAttri, clBlack, kBold);
    set(pas->KeyAttri, clBlue);
    set(pas->NumberAttri, clRed, kBold);
    set(pas->FloatAttri, clFuchsia, fsBold | fsUnderline);
    set(pas->HexAttri, clRed, kBold);
    set(pas->SpaceAttri, clWindow());
    set(pas->StringAttri, clNavy, kBold);
    set(pas->CharAttri, clBlack, kBold);
    set(pas->SymbolAttri, clBlack, kBold);
    // Apart from XML's brace parsing and the SQL dialect further down, this language version is
    // the only non-colour setting made here.
    pas->DelphiVersion = dvDelphi5;
    h.PasSyn = pas;

    auto* cpp = make<TSynCppSyn>(owner, "CppSyn");
    set(cpp->AsmAttri, clRed, kBold);
    set(cpp->CommentAttri, clGreen);
    set(cpp->DirecAttri, clTeal, kBold);
    set(cpp->IdentifierAttri, clBlack, kBold);
    set(cpp->InvalidAttri, clMaroon, kBoldItalic);
    set(cpp->KeyAttri, clBlue);
    set(cpp->NumberAttri, clRed, kBold);
    set(cpp->FloatAttri, clFuchsia, kBold);
    set(cpp->HexAttri, clRed, kBold);
    set(cpp->OctalAttri, clTeal, kBold);
    set(cpp->StringAttri, clNavy, kBold);
    set(cpp->CharAttri, clBlack, kBold);
    set(cpp->SymbolAttri, clBlack, kBold);
    h.CppSyn = cpp;

    auto* sql = make<TSynSQLSyn>(owner, "SqlSyn");
    set(sql->CommentAttri, clGreen);
    set(sql->ExceptionAttri, clPurple);
    set(sql->FunctionAttri, clTeal);
    set(sql->IdentifierAttri, clBlack, kBold);
    set(sql->KeyAttri, clBlue);
    set(sql->NumberAttri, clRed, kBold);
    set(sql->PLSQLAttri, clMaroon);
    set(sql->SpaceAttri, clWindow());
    set(sql->StringAttri, clNavy, kBold);
    set(sql->SymbolAttri, clBlack, kBold);
    set(sql->TableNameAttri, clOlive, kBold);
    set(sql->VariableAttri, clFuchsia, kBold);
    sql->SQLDialect = sqlSybase;
    h.SqlSyn = sql;
    // Every field of h has been assigned by this point, so no member of the returned struct is
    // left null.
    return h;
}

// repaint() paints the viewport synchronously, so the new colouring shows before this returns
// rather than on a later queued paint.
void colourMemo(TSynMemo& memo, TSynCustomHighlighter* component)
{
    memo.SetHighlighter(component);
    memo.viewport()->repaint();
}

} // namespace colouring
