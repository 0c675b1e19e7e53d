/* Calc: arithmetic with + - * / over names and numbers. No precedence declarations: every
   shift/reduce conflict resolves by shifting, which makes operands group in pairs. */
%code requires {
#include "recordsets/formula/Bison.h"
}

%code {
#include "recordsets/formula/Calc.h"

#define YYINITDEPTH (kelmora::Bison::InitialStack)
#define YYMAXDEPTH (kelmora::Bison::MaxStack)
/* A subtree too deep ends the parse as a full stack does. */
#define REDUCE(op, result, left, right) \
    do { if (!parser->Reduce((op), (result), (left), (right))) YYNOMEM; } while (0)

static int calc_lex(CALC_STYPE* value, kelmora::Bison* parser) { return parser->Lex(*value); }
static void calc_error(kelmora::Bison* parser, const char* message) { parser->ReportError(message); }
}

%define api.pure full
%define api.prefix {calc_}
%define api.token.prefix {TK_}
%define api.value.type {kelmora::FormulaValue}
%parse-param {kelmora::Bison* parser}
%lex-param {kelmora::Bison* parser}
%expect 23

%token T257 257 AVG 258 MAX 259 MIN 260 SUM 261 COUNT 262 T263 263 T264 264 T265 265
%token WS 266 T267 267 T268 268 NAME 269 FUNC 270 OR 272 AND 273 NOT 274 SELECT 275
%token FROM 276 WHERE 277 ORDER 278 BY 279 HAVING 280 GROUP 281 ASC 282 DESC 283
%token LITERAL 284 NUMBER 285 IN 286 AS 287

%%

input
    : blanks statement { parser->SetRoot($2.nodeId); }
    ;
statement
    : expression
    | expression blanks operator blanks expression { REDUCE($3.number, $$, &$1, &$5); }
    ;
operator
    : '*' { $$.number = 42; }
    | '/' { $$.number = 47; }
    | '+' { $$.number = 43; }
    | '-' { $$.number = 45; }
    ;
expression
    : operand operator blanks operand { REDUCE($2.number, $$, &$1, &$4); }
    | expression operator blanks operand { REDUCE($2.number, $$, &$1, &$4); }
    | expression operator blanks expression { REDUCE($2.number, $$, &$1, &$4); }
    | '(' blanks expression blanks ')' { $$ = $3; }
    ;
operand
    : NAME blanks { $$ = $1; $$.kind = kelmora::KindText; }
    | NUMBER blanks { $$ = $1; $$.kind = kelmora::KindText; }
    ;
blanks
    : %empty
    | WS
    | blanks WS
    ;

%%

namespace kelmora {

int CalcParse(Bison* parser) { return calc_parse(parser); }

Calc::Calc() { SetGrammar(&CalcParse); }

} // namespace kelmora
