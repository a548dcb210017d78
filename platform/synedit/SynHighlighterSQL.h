#pragma once
// The SQL highlighter component: QScintilla's SQL lexer with its attributes;
// the dialect chooses the keyword, function and PL/SQL word lists.
#include "platform/synedit/SynHighlighterAttributes.h"

namespace synedit
{

enum class TSQLDialect { sqlStandard, sqlSybase };
using enum TSQLDialect;

class TSynSQLSyn : public TSynAttributedHighlighter
{
    Q_OBJECT
  public:
    explicit TSynSQLSyn(QObject* parent = nullptr);
    TSynHighlighterAttributes* CommentAttri;
    TSynHighlighterAttributes* ExceptionAttri;
    TSynHighlighterAttributes* FunctionAttri;
    TSynHighlighterAttributes* IdentifierAttri;
    TSynHighlighterAttributes* KeyAttri;
    TSynHighlighterAttributes* NumberAttri;
    TSynHighlighterAttributes* PLSQLAttri;
    TSynHighlighterAttributes* SpaceAttri;
    TSynHighlighterAttributes* StringAttri;
    TSynHighlighterAttributes* SymbolAttri;
    TSynHighlighterAttributes* TableNameAttri; // names listed in TableNames
    TSynHighlighterAttributes* VariableAttri;  // the lexer has no style for @names

    TSQLDialect SQLDialect = sqlStandard;
    // Blank-separated, lower case; none by default.
    QByteArray TableNames;
    // The word list of the dialect for a lexer word class (1 keywords,
    // 5 functions, 6 exceptions, 4 PL/SQL words, 7 table names).
    QByteArray Words(int set) const;

  protected:
    QsciLexer* MakeLexer(QObject* parent) const override;
};

} // namespace synedit
