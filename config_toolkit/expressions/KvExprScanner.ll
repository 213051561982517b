/* Scanner of the expression language. flex generates it at build
 * time. It is reentrant, with its state per parse in the driver, and it never
 * ends the process: fatal conditions (exhausted memory) and read errors throw
 * std::runtime_error, which the evaluator turns into an ERROR value. */
%option reentrant noyywrap nounput noinput batch never-interactive 8bit nodefault
%option noyyalloc noyyrealloc noyyfree
%option prefix="kvexpr"
%option extra-type="orvo::config_toolkit::expressions::parser::KvExprParseDriver *"

%top{
// Expressions are short: a small first buffer (grown as needed) keeps a parse
// from allocating 16 KiB it never uses.
#define YY_BUF_SIZE 1024
#define YY_READ_BUF_SIZE 1024

#include "KvExprParseDriver.h"

#include <QIODevice>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
}

%{
using orvo::config_toolkit::expressions::parser::KvExprParseDriver;
using orvo::config_toolkit::expressions::parser::KvExprParser;
using orvo::config_toolkit::expressions::kMaxExprNestingDepth;

#define YY_DECL KvExprParser::symbol_type kvexprlex(KvExprParseDriver &drv, yyscan_t yyscanner)

#define YY_FATAL_ERROR(msg) throw std::runtime_error(std::string("expression scanner: ") + (msg))

#define YY_INPUT(buf, result, max_size)                                                   \
    {                                                                                     \
        QIODevice *device = yyextra->input;                                               \
        const qint64 count = device ? device->read((buf), qint64(max_size)) : 0;          \
        if (count < 0)                                                                    \
            throw std::runtime_error(device->errorString().toStdString());                \
        (result) = static_cast<int>(count);                                               \
    }

#define YY_USER_ACTION drv.location.columns(int(yyleng));

namespace {

std::string tokenText(const char *text, int length)
{
    return std::string(text, std::size_t(length));
}

} // namespace
%}

%x STR

%%

%{
    drv.location.step();
%}

[ \t]                       { drv.location.step(); }
\r\n                        { drv.location.lines(1); drv.location.step(); }
\n+                         { drv.location.lines(int(yyleng)); drv.location.step(); }

"&&"                        { return KvExprParser::make_ANDAND(drv.location); }
"||"                        { return KvExprParser::make_OROR(drv.location); }
"<="                        { return KvExprParser::make_LESSEQ(drv.location); }
">="                        { return KvExprParser::make_GREATEREQ(drv.location); }
"=="                        { return KvExprParser::make_EQEQ(drv.location); }
"!="                        { return KvExprParser::make_NOTEQ(drv.location); }
"<<"                        { return KvExprParser::make_SHL(drv.location); }
">>"                        { return KvExprParser::make_SHR(drv.location); }
"++"                        { return KvExprParser::make_INC(drv.location); }
"--"                        { return KvExprParser::make_DEC(drv.location); }
"+"                         { return KvExprParser::make_PLUS(drv.location); }
"-"                         { return KvExprParser::make_MINUS(drv.location); }
"*"                         { return KvExprParser::make_STAR(drv.location); }
"/"                         { return KvExprParser::make_SLASH(drv.location); }
"%"                         { return KvExprParser::make_PERCENT(drv.location); }
"?"                         { return KvExprParser::make_QUESTION(drv.location); }
":"                         { return KvExprParser::make_COLON(drv.location); }
"&"                         { return KvExprParser::make_AMP(drv.location); }
"|"                         { return KvExprParser::make_PIPE(drv.location); }
"^"                         { return KvExprParser::make_CARET(drv.location); }
"~"                         { return KvExprParser::make_TILDE(drv.location); }
"!"                         { return KvExprParser::make_BANG(drv.location); }
"<"                         { return KvExprParser::make_LESS(drv.location); }
">"                         { return KvExprParser::make_GREATER(drv.location); }
"."                         { return KvExprParser::make_DOT(drv.location); }
"("                         {
                                // Parentheses make no tree nodes but grow the
                                // parser's stack; they obey the nesting limit too.
                                if (++drv.parenDepth > kMaxExprNestingDepth)
                                    throw KvExprParser::syntax_error(drv.location,
                                        orvo::config_toolkit::expressions::nestingLimitMessage().toStdString());
                                return KvExprParser::make_LPAREN(drv.location);
                            }
")"                         { --drv.parenDepth; return KvExprParser::make_RPAREN(drv.location); }
","                         { return KvExprParser::make_COMMA(drv.location); }

"lt"                        { return KvExprParser::make_KW_LT(drv.location); }
"gt"                        { return KvExprParser::make_KW_GT(drv.location); }
"le"                        { return KvExprParser::make_KW_LE(drv.location); }
"ge"                        { return KvExprParser::make_KW_GE(drv.location); }
"eq"                        { return KvExprParser::make_KW_EQ(drv.location); }
"ne"                        { return KvExprParser::make_KW_NE(drv.location); }
"cast"                      { return KvExprParser::make_CAST(drv.location); }
"true"                      { return KvExprParser::make_TRUE(drv.location); }
"false"                     { return KvExprParser::make_FALSE(drv.location); }

0[xX][0-9A-Fa-f]+[uU]?      { return KvExprParser::make_INTEGER(tokenText(yytext, int(yyleng)), drv.location); }
[0-9]+[uU]?                 { return KvExprParser::make_INTEGER(tokenText(yytext, int(yyleng)), drv.location); }
[0-9]*\.[0-9]+([eE][+-]?[0-9]+)?  { return KvExprParser::make_FLOAT(tokenText(yytext, int(yyleng)), drv.location); }
[0-9]+\.([eE][+-]?[0-9]+)?  { return KvExprParser::make_FLOAT(tokenText(yytext, int(yyleng)), drv.location); }
[0-9]+[eE][+-]?[0-9]+       { return KvExprParser::make_FLOAT(tokenText(yytext, int(yyleng)), drv.location); }

\"                          { drv.stringBuffer.clear(); BEGIN(STR); }

0[xX][0-9A-Fa-f]+[uU]?[G-Zg-z]                  |
0[xX][G-Zg-z]                                   |
0[0-7]+[uU]?[89A-Za-z]                          |
0[A-Za-z]                                       |
[0-9]+[uU]?[A-Za-z]                             |
[0-9]*\.[0-9]+([eE][+-]?[0-9]+)?[A-Za-z]        |
[0-9]+\.([eE][+-]?[0-9]+)?[A-Za-z]              |
[0-9]+[eE][+-]?[0-9]+[A-Za-z]                   { return KvExprParser::make_BADTOKEN(tokenText(yytext, int(yyleng)), drv.location); }

[A-Za-z][A-Za-z0-9_]*       { return KvExprParser::make_IDENT(tokenText(yytext, int(yyleng)), drv.location); }
\$?[A-Za-z][A-Za-z0-9_.]*   { return KvExprParser::make_EXT_IDENT(tokenText(yytext, int(yyleng)), drv.location); }

.                           { return KvExprParser::make_BADTOKEN(tokenText(yytext, int(yyleng)), drv.location); }

<STR>[^"\\]+                { drv.stringBuffer.append(yytext, std::size_t(yyleng)); }
<STR>\\\"                   { drv.stringBuffer.push_back('"'); }
<STR>\\\\                   { drv.stringBuffer.push_back('\\'); }
<STR>\"                     {
                                BEGIN(INITIAL);
                                return KvExprParser::make_QSTRING(drv.stringBuffer, drv.location);
                            }
<STR>\\                     { /* an unknown escape: the backslash is dropped */ }
<STR><<EOF>>                {
                                // The end of the input ends an open literal silently.
                                BEGIN(INITIAL);
                                drv.stringBuffer.clear();
                                return KvExprParser::make_END(drv.location);
                            }
<<EOF>>                     { return KvExprParser::make_END(drv.location); }

%%

namespace {

// Test hook of KvExprParseDriver::setScannerAllocationBudget.
std::atomic<long long> g_allocationBudget{ -1 };

bool takeFromBudget(yy_size_t size)
{
    long long budget = g_allocationBudget.load();
    while (budget >= 0) {
        if (static_cast<unsigned long long>(budget) < size)
            return false;
        if (g_allocationBudget.compare_exchange_weak(budget, budget - static_cast<long long>(size)))
            return true;
    }
    return true;
}

} // namespace

// Every block the scanner allocates is recorded in its driver: flex leaks
// the blocks it holds when a fatal error (now an exception) interrupts it, so
// the driver releases what is left when the parse ends.
void *kvexpralloc(yy_size_t size, yyscan_t yyscanner)
{
    void *block = takeFromBudget(size) ? std::malloc(size) : nullptr;
    if (block)
        kvexprget_extra(yyscanner)->scannerBlocks.insert(block);
    return block;
}

void *kvexprrealloc(void *ptr, yy_size_t size, yyscan_t yyscanner)
{
    KvExprParseDriver *drv = kvexprget_extra(yyscanner);
    if (!takeFromBudget(size)) {
        // flex overwrites its only pointer to the block with the null result
        // and never touches it again: release it now.
        drv->scannerBlocks.erase(ptr);
        std::free(ptr);
        return nullptr;
    }
    void *block = std::realloc(ptr, size);
    if (block) {
        drv->scannerBlocks.erase(ptr);
        drv->scannerBlocks.insert(block);
    }
    return block;
}

void kvexprfree(void *ptr, yyscan_t yyscanner)
{
    if (!ptr)
        return;
    kvexprget_extra(yyscanner)->scannerBlocks.erase(ptr);
    std::free(ptr);
}

namespace orvo {
namespace config_toolkit {
namespace expressions {
namespace parser {

void KvExprParseDriver::setScannerAllocationBudget(long long bytes)
{
    g_allocationBudget.store(bytes < 0 ? -1 : bytes);
}

} // namespace parser
} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
