// The main window's highlighter components, with the colours and settings its
// form gives them, and the eleven colouring commands.
#include "Unit1.h"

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
    if (foreground.isValid()) a->Foreground = foreground;
    if (style) a->Style = style;
}

const QColor kNoColour;
constexpr TFontStyles kBold = fsBold;
constexpr TFontStyles kBoldItalic = fsBold | fsItalic;

template <class T> T* make(QObject* owner, const char* name)
{
    auto* c = new T(owner);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

void TForm1::CreateHighlighters()
{
    auto* html = make<TSynHTMLSyn>(this, "HTMLSyn");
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
    HTMLSyn = html;

    auto* xml = make<TSynXMLSyn>(this, "XMLSyn");
    set(xml->AttributeAttri, kNoColour, kBold);
    set(xml->CDATAAttri, kNoColour, kBoldItalic);
    set(xml->CommentAttri, clGreen);
    set(xml->SpaceAttri, clWindow());
    set(xml->SymbolAttri, kNoColour, kBold);
    xml->WantBracesParsed = false;
    XMLSyn = xml;

    auto* css = make<TSynCssSyn>(this, "CssSyn");
    set(css->CommentAttri, clGreen);
    set(css->IdentifierAttri, clBlack, kBold);
    set(css->KeyAttri, clBlue);
    set(css->NumberAttri, clRed, kBold);
    set(css->SpaceAttri, clWindow());
    set(css->StringAttri, clNavy, kBold);
    set(css->SymbolAttri, clBlack, kBold);
    CssSyn = css;

    auto* java = make<TSynJavaSyn>(this, "JavaSyn");
    set(java->CommentAttri, clGreen);
    set(java->DocumentAttri, clTeal);
    set(java->IdentifierAttri, clBlack, kBold);
    set(java->InvalidAttri, clMaroon, fsItalic);
    set(java->KeyAttri, clBlue);
    set(java->NumberAttri, clRed, kBold);
    set(java->StringAttri, clBlack, kBold);
    set(java->SymbolAttri, clBlack, kBold);
    JavaSyn = java;

    auto* js = make<TSynJScriptSyn>(this, "JScriptSyn");
    set(js->CommentAttri, clGreen);
    set(js->IdentifierAttri, clBlack, kBold);
    set(js->KeyAttri, clBlue);
    set(js->EventAttri, clPurple, kBold);
    set(js->NumberAttri, clRed, kBold);
    set(js->SpaceAttri, clWindow());
    set(js->StringAttri, clNavy, kBold);
    set(js->SymbolAttri, clBlack, kBold);
    JScriptSyn = js;

    auto* php = make<TSynPHPSyn>(this, "PHPSyn");
    set(php->CommentAttri, clGreen);
    set(php->IdentifierAttri, clBlack, kBold);
    set(php->InvalidSymbolAttri, clMaroon, fsItalic);
    set(php->KeyAttri, clBlue);
    set(php->NumberAttri, clRed, kBold);
    set(php->SpaceAttri, clWindow());
    set(php->StringAttri, clBlack, kBold);
    set(php->SymbolAttri, clBlack, kBold);
    set(php->VariableAttri, clPurple, kBold);
    PHPSyn = php;

    auto* perl = make<TSynPerlSyn>(this, "PerlSyn");
    set(perl->CommentAttri, clGreen);
    set(perl->IdentifierAttri, clBlack, kBold);
    set(perl->KeyAttri, clBlue);
    set(perl->NumberAttri, clRed, kBold);
    set(perl->StringAttri, clBlack, kBold);
    set(perl->SymbolAttri, clBlack, kBold);
    set(perl->VariableAttri, clMaroon);
    PerlSyn = perl;

    auto* python = make<TSynPythonSyn>(this, "PythonSyn");
    set(python->CommentAttri, clGreen);
    set(python->IdentifierAttri, clBlack, kBold);
    set(python->KeyAttri, clBlue);
    set(python->NumberAttri, clRed, kBold);
    set(python->SpaceAttri, clWindow());
    set(python->StringAttri, clNavy, kBold);
    set(python->SymbolAttri, clBlack, kBold);
    PythonSyn = python;

    auto* pas = make<TSynPasSyn>(this, "PasSyn");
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
    pas->DelphiVersion = dvDelphi5;
    PasSyn = pas;

    auto* cpp = make<TSynCppSyn>(this, "CppSyn");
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
    CppSyn = cpp;

    auto* sql = make<TSynSQLSyn>(this, "SqlSyn");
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
    SqlSyn = sql;
}

void TForm1::ColourActive(TSynCustomHighlighter* component)
{
    TSynMemo* memo = ActiveMemo();
    if (!memo) return;
    memo->SetHighlighter(component);
    memo->viewport()->repaint();
}

void TForm1::mnuHtm2Click(QObject*) { ColourActive(HTMLSyn); }
void TForm1::mnuXMLClick(QObject*) { ColourActive(XMLSyn); }
void TForm1::mnuCssClick(QObject*) { ColourActive(CssSyn); }
void TForm1::mnuJavaClick(QObject*) { ColourActive(JavaSyn); }
void TForm1::mnuJavaJsClick(QObject*) { ColourActive(JScriptSyn); }
void TForm1::mnuPhpClick(QObject*) { ColourActive(PHPSyn); }
void TForm1::mnuPerlClick(QObject*) { ColourActive(PerlSyn); }
void TForm1::mnuPytonClick(QObject*) { ColourActive(PythonSyn); }
void TForm1::podDelphiClick(QObject*) { ColourActive(PasSyn); }
void TForm1::mnuCppClick(QObject*) { ColourActive(CppSyn); }
void TForm1::mnuSqlClick(QObject*) { ColourActive(SqlSyn); }
