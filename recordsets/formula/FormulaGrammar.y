/* Formula: arithmetic with calls of the built-in functions, quoted texts as arguments and
   negative number literals. No precedence declarations: conflicts resolve by shifting. */
%code requires {
#include "recordsets/formula/Bison.h"
}

%code {
#include "platform/core/Number.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/FuncMan.h"

#define YYINITDEPTH (kelmora::Bison::InitialStack)
#define YYMAXDEPTH (kelmora::Bison::MaxStack)
/* A subtree too deep ends the parse as a full stack does. */
#define REDUCE(op, result, left, right) \
    do { if (!parser->Reduce((op), (result), (left), (right))) YYNOMEM; } while (0)

static int formula_lex(FORMULA_STYPE* value, kelmora::Bison* parser) { return parser->Lex(*value); }
static void formula_error(kelmora::Bison* parser, const char* message) { parser->ReportError(message); }
}

%define api.pure full
%define api.prefix {formula_}
%define api.token.prefix {TK_}
%define api.value.type {kelmora::FormulaValue}
%parse-param {kelmora::Bison* parser}
%lex-param {kelmora::Bison* parser}
%expect 32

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
    ;
expression
    : sequence blanks { REDUCE('=', $$, &$1, nullptr); }
    | '(' blanks expression blanks ')' { REDUCE('=', $$, &$3, nullptr); }
    | expression operator sequence { REDUCE($2.number, $$, &$1, &$3); }
    ;
sequence
    : call { REDUCE('=', $$, &$1, nullptr); }
    | sequence operator operand { REDUCE($2.number, $$, &$1, &$3); }
    | sequence operator call { REDUCE($2.number, $$, &$1, &$3); }
    | operand operator operand { REDUCE($2.number, $$, &$1, &$3); }
    | '-' NUMBER blanks
      {
          $$ = kelmora::FormulaValue{-platform::ReadNumber($2.text), nullptr, nullptr, 0,
                                     kelmora::KindNumber};
      }
    ;
call
    : FUNC arguments blanks { REDUCE(kelmora::OpCall, $$, &$1, &$2); }
    | FUNC '(' blanks ')' blanks { REDUCE(kelmora::OpCall, $$, &$1, nullptr); }
    ;
arguments
    : '(' blanks list ')' { $$ = $3; }
    ;
list
    : argument { REDUCE(kelmora::OpList, $$, &$1, nullptr); }
    | list ',' blanks argument { REDUCE(kelmora::OpParams, $$, &$1, &$4); }
    ;
operand
    : NAME blanks { $$ = $1; $$.kind = kelmora::KindIdentifier; }
    | NUMBER blanks { $$ = $1; $$.kind = kelmora::KindText; }
    ;
argument
    : NUMBER blanks { $$ = $1; $$.kind = kelmora::KindText; }
    | LITERAL blanks { $$ = $1; $$.kind = kelmora::KindText; }
    | NAME blanks { $$ = $1; $$.kind = kelmora::KindIdentifier; }
    | expression { REDUCE('=', $$, &$1, nullptr); }
    ;
operator
    : plus blanks
    | times blanks
    | minus blanks
    | divide blanks
    ;
times
    : '*' { $$.number = 42; }
    ;
divide
    : '/' { $$.number = 47; }
    ;
plus
    : '+' { $$.number = 43; }
    ;
minus
    : '-' { $$.number = 45; }
    ;
blanks
    : %empty
    | WS
    | blanks WS
    ;

%%

namespace kelmora {

int FormulaParse(Bison* parser) { return formula_parse(parser); }

Formula::Formula() { SetGrammar(&FormulaParse); }

// A built-in function's name directly followed by "(" is a function token.
int Formula::IsFunction(FormulaValue& out) {
    static const FuncMan registration;
    const char* cursor = Cursor();
    std::size_t n = 0;
    auto wordChar = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    while (wordChar(static_cast<unsigned char>(cursor[n])))
        ++n;
    if (cursor[n] != '(' || n > 99)
        return 0;
    const FunctionEntry* entry = FuncMan::Find(std::string_view(cursor, n));
    if (!entry)
        return 0;
    SetCursor(cursor + n);
    out.entry = entry;
    out.text = entry->name;
    out.kind = KindIdentifier;
    return 1;
}

} // namespace kelmora
