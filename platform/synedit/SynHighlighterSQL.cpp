/*
 * Gives QScintilla's SQL lexer word lists chosen by the dialect and pairs its styles with named
 * attributes. Words(set) picks the list for one word class from SQLDialect and TableNames.
 * MakeLexer builds an SqlLexer, which copies those lists once, so SQLDialect and TableNames must
 * be set before the lexer is made; later changes reach only a lexer made after them. Classes 2 and
 * 3 keep the stock lexer's lists.
 */
#include "platform/synedit/SynHighlighterSQL.h"

#include <Qsci/qscilexersql.h>

namespace synedit
{
namespace
{

// The standard dialect's keywords, blank-separated and lower case like every list here.
constexpr const char* kStandardKeywords =
    "absolute action add all alter and any are as asc authorization begin between bit both by cascade "
    "case cast char character check close collate column commit connect constraint continue create cross "
    "current cursor date day deallocate dec decimal declare default delete desc describe distinct double "
    "drop else end escape except exec execute exists fetch float for foreign from full function grant "
    "group having hour identity immediate in index inner insert int integer intersect interval into is "
    "join key left like minute month natural nchar not null numeric of on open option or order outer "
    "precision prepare primary procedure public real references revoke right rollback schema second "
    "select set smallint some table then time timestamp to transaction trigger union unique update user "
    "using values varchar view when where with work year";

constexpr const char* kSybaseKeywords =
    "add all alter and any arith_overflow as asc at authorization begin between bigint binary bit break "
    "browse bulk by cascade case char char_convert character check checkpoint close clustered commit "
    "compute confirm connect constraint continue controlrow create current cursor database date datetime "
    "dbcc deallocate dec decimal declare default delete desc deterministic disk distinct double drop "
    "dummy dump else end endtran errlvl errordata errorexit escape except exclusive exec execute exists "
    "exit exp_row_size external fetch fillfactor float for foreign from func function goto grant group "
    "having holdlock identity identity_gap identity_start identity_insert if image in index inout insert "
    "install int integer intersect into is isolation jar join key kill level like lineno load lock money "
    "national nchar noholdlock nonclustered not null numeric numeric_truncation nvarchar of off offsets "
    "on once online only open option or order out output over partition perm permanent plan precision "
    "prepare primary print privileges proc procedure processexit proxy_table public quiesce raiserror "
    "read readpast readtext real reconfigure references remove reorg replace replication reservepagegap "
    "return returns revoke role rollback rowcount rows rule save schema select set setuser shared "
    "shutdown smalldatetime smallint smallmoney some statistics stringsize stripe syb_identity "
    "syb_restree syb_terminate table temp temporary text textsize timestamp tinyint to tran transaction "
    "trigger truncate tsequal union unique unpartition update use user user_option using values varbinary "
    "varchar varying view waitfor when where while with work writetext";

constexpr const char* kStandardFunctions =
    "abs avg cast coalesce count current_date current_time current_timestamp convert extract lower max min "
    "nullif position substring sum trim upper";

constexpr const char* kSybaseFunctions =
    "abs acos ascii asin atan atn2 avg coalesce convert ceiling char_length charindex col_length col_name "
    "compare cos cot "
    "count curunreservedpgs data_pgs datalength dateadd datediff datename datepart day db_id db_name "
    "degrees difference exp floor getdate host_id host_name index_col isnull left len log log10 lower "
    "ltrim max min month object_id object_name patindex pi power radians rand replicate reverse right "
    "round rtrim sign sin soundex space sqrt str str_replace stuff substring sum suser_id suser_name tan "
    "to_unichar upper user_id user_name valid_name valid_user year";

// Named exceptions for word class 6, given only in the standard dialect.
constexpr const char* kStandardExceptions =
    "access_into_null case_not_found collection_is_null cursor_already_open dup_val_on_index "
    "invalid_cursor invalid_number login_denied no_data_found not_logged_on others program_error "
    "rowtype_mismatch self_is_null storage_error subscript_beyond_count subscript_outside_limit "
    "sys_invalid_rowid timeout_on_resource too_many_rows value_error zero_divide";

// PL/SQL words for class 4, also given only in the standard dialect.
constexpr const char* kStandardPlsql =
    "binary_integer boolean elsif exception exit loop natural number package pls_integer positive raise "
    "record rowid rowtype type varchar2";

// Serves the copied lists for classes 1, 4, 5, 6 and 7 and leaves the rest to the base lexer.
class SqlLexer final : public QsciLexerSQL
{
  public:
    SqlLexer(QObject* parent, const TSynSQLSyn& syn) : QsciLexerSQL(parent)
    {
        // The copies are made here because keywords() returns a raw pointer. The byte arrays live
        // as long as the lexer, while the QByteArray that Words returns is a temporary.
        for (int set : {1, 4, 5, 6, 7})
            words_[set] = syn.Words(set);
    }
    // Takes the stored list for exactly the sets filled in the constructor, so the two must stay
    // in step. For example, keywords(4) gives words_[4], while keywords(2), keywords(0) and
    // keywords(8) go to QsciLexerSQL.
    const char* keywords(int set) const override
    {
        if (set >= 1 && set <= 7 && set != 2 && set != 3) return words_[set].constData();
        return QsciLexerSQL::keywords(set);
    }

  private:
    // Indexed by set number, so slots 0, 2 and 3 stay unfilled.
    QByteArray words_[8];
};

} // namespace

TSynSQLSyn::TSynSQLSyn(QObject* parent) : TSynAttributedHighlighter(parent)
{
    using L = QsciLexerSQL;
    CommentAttri = AddAttribute("Comment", {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineHash,
                                            L::CommentDocKeyword, L::CommentDocKeywordError, L::PlusComment});
    // Exceptions, functions and table names use the lexer's sixth, fifth and seventh keyword-set
    // styles.
    ExceptionAttri = AddAttribute("Exception", {L::KeywordSet6});
    FunctionAttri = AddAttribute("Function", {L::KeywordSet5});
    IdentifierAttri = AddAttribute("Identifier", {L::Identifier, L::QuotedIdentifier});
    KeyAttri = AddAttribute("Key", {L::Keyword});
    NumberAttri = AddAttribute("Number", {L::Number});
    PLSQLAttri = AddAttribute("PLSQL", {L::PlusKeyword});
    SpaceAttri = AddAttribute("Space", {});
    StringAttri = AddAttribute("String", {L::DoubleQuotedString, L::SingleQuotedString});
    SymbolAttri = AddAttribute("Symbol", {L::Operator, L::QuotedOperator});
    TableNameAttri = AddAttribute("TableName", {L::KeywordSet7});
    VariableAttri = AddAttribute("Variable", {});
}

// Builds each list fresh from the current SQLDialect and TableNames; a fixed list is copied into a
// new byte array on every call.
QByteArray TSynSQLSyn::Words(int set) const
{
    // Any dialect but sqlSybase uses the standard lists. For example, sqlStandard with set 5 gives
    // kStandardFunctions, and sqlSybase with set 5 gives kSybaseFunctions.
    const bool sybase = SQLDialect == sqlSybase;
    switch (set) {
    case 1:
        return sybase ? kSybaseKeywords : kStandardKeywords;
    case 4:
        return sybase ? "" : kStandardPlsql; // Sybase has no PL/SQL words
    case 5:
        return sybase ? kSybaseFunctions : kStandardFunctions;
    case 6:
        // Sybase gets no exception words, so class 6 holds nothing for it either.
        return sybase ? "" : kStandardExceptions;
    case 7:
        // Both dialects get the same list here: TableNames goes through unchanged, with no case
        // folding or splitting.
        return TableNames;
    // Sets 2, 3 and any other number give an empty array; SqlLexer never asks for them.
    default:
        return {};
    }
}

// Passes itself so that SqlLexer can read the lists; the reference is used only during
// construction.
QsciLexer* TSynSQLSyn::MakeLexer(QObject* parent) const { return new SqlLexer(parent, *this); }

} // namespace synedit
