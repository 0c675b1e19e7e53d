/* Chart formulas: statements ended by ";" over numbers built from digits, price variables,
   parameters, aggregates, math, series and range functions. Conflicts the precedence does
   not settle resolve by shifting, which is what makes "^" and ">=" take everything to
   their right. */
%code requires {
#include "charting/FormulaParser.h"
}

%code {
#include <cmath>

#define YYINITDEPTH (vantrel::FormulaParser::InitialStack)
#define YYMAXDEPTH (vantrel::FormulaParser::MaxStack)
/* A tree too deep ends the parse as a full stack does. */
#define CHECK(call) \
    do { if (!(call)) { parser->SetTooDeep(); YYNOMEM; } } while (0)

using vantrel::ChartValue;
using vantrel::PNode;

static int chartf_lex(CHARTF_STYPE* value, vantrel::FormulaParser* parser) { return parser->Lex(*value); }
static void chartf_error(vantrel::FormulaParser* parser, const char* message) { parser->ReportError(message); }

static ChartValue Number(double v) { return ChartValue{v, nullptr, nullptr, nullptr, 0, 0}; }
static double Cmp(bool b) { return b ? 1.0 : 0.0; }

static double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}
static double Largest(const std::vector<double>& v, bool largest) {
    double r = v.empty() ? 0.0 : v[0];
    for (double x : v)
        r = largest ? (x > r ? x : r) : (x < r ? x : r);
    return r;
}
/* Max, Min and Iif over arguments that depend on price data keep a node. */
static bool Aggregate(vantrel::FormulaParser* parser, int op, ChartValue& result, ChartValue& list) {
    if (!list.dependent)
        return true;
    return parser->Over(op, result, parser->NewNode(op), list.node, nullptr);
}
}

%define api.pure full
%define api.prefix {chartf_}
%define api.token.prefix {TK_}
%define api.value.type {vantrel::ChartValue}
%parse-param {vantrel::FormulaParser* parser}
%lex-param {vantrel::FormulaParser* parser}
%expect 71

%token T257 257 AVERAGE 258 MAX 259 MIN 260 IIF 261 DIGIT 262 DOT 263 WS 264 PI 265 EE 266
%token VAR 267 MATHF 268 EQ 269 NE 270 LT 271 LE 272 GT 273 GE 274 PVAR 275 PARAM 276
%token SFUNC 277 T278 278 OR 279 AND 280 RFUNC 281 T282 282

%left '+' '-'
%precedence UNARY
%left '*' '/'
%left OR AND
%left EQ NE LT LE GT

%%

input
    : statement
    | input statement
    ;
average
    : AVERAGE blanks '(' blanks list blanks ')'
      {
          $$ = Number(Mean(parser->CloseLevel()));
          CHECK(parser->Over(vantrel::ChartAverage, $$, parser->NewNode(vantrel::ChartAverage), $5.node, nullptr));
      }
    ;
max
    : MAX blanks '(' blanks list blanks ')'
      { $$ = Number(Largest(parser->CloseLevel(), true)); CHECK(Aggregate(parser, vantrel::ChartMax, $$, $5)); }
    ;
min
    : MIN blanks '(' blanks list blanks ')'
      { $$ = Number(Largest(parser->CloseLevel(), false)); CHECK(Aggregate(parser, vantrel::ChartMin, $$, $5)); }
    ;
seriescall
    : SFUNC blanks '(' blanks list blanks ')'
      {
          $$ = $1;
          PNode* call = parser->NewNode(vantrel::ChartSeriesCall);
          call->SetText($1.text ? $1.text : "");
          CHECK(parser->Over(vantrel::ChartSeriesCall, $$, call, $5.node, nullptr));
      }
    ;
rangecall
    : RFUNC blanks '(' blanks list blanks ')'
      {
          $$ = $1;
          $$.number = 0.0;
          PNode* call = parser->NewNode(vantrel::ChartRepeat);
          call->SetText($1.entry ? $1.entry->name : "");
          CHECK(parser->Over(vantrel::ChartRepeat, $$, call, $5.node, nullptr));
      }
    ;
iif
    : IIF blanks '(' expr ',' expr ',' expr ')'
      {
          $$ = Number($4.number != 0.0 ? $6.number : $8.number);
          if ($4.node || $6.node || $8.node) {
              ChartValue list = Number(0.0);
              CHECK(parser->AddArgument(list, nullptr, $4));
              CHECK(parser->AddArgument(list, &list, $6));
              CHECK(parser->AddArgument(list, &list, $8));
              CHECK(parser->Over(vantrel::ChartIif, $$, parser->NewNode(vantrel::ChartIif), list.node, nullptr));
          }
      }
    ;
list
    : expr { parser->OpenLevel($1.number); CHECK(parser->AddArgument($$, nullptr, $1)); }
    | list ',' expr { parser->AddToLevel($3.number); CHECK(parser->AddArgument($$, &$1, $3)); }
    | series { parser->OpenLevel($1.number); CHECK(parser->AddArgument($$, nullptr, $1)); }
    | list ',' series { parser->AddToLevel($3.number); CHECK(parser->AddArgument($$, &$1, $3)); }
    ;
digits
    : DIGIT { $$ = $1; $$.index = 1; }
    | digits DIGIT { $$ = Number($1.number * 10 + $2.number); $$.index = $1.index + 1; }
    ;
number
    : digits { $$ = Number($1.number); }
    | digits DOT digits { $$ = Number($1.number + $3.number / std::pow(10.0, $3.index)); }
    ;
primary
    : number
    | average
    | PI { $$ = Number(2 * std::asin(1.0)); }
    | EE { $$ = Number(std::exp(1.0)); }
    | VAR
      {
          if (parser->IsAssigned($1.text)) {
              $$ = Number(*parser->VariableValue($1.text));
          } else {
              $$ = Number(0.0);
              $$.text = $1.text;
          }
      }
    | PVAR
      {
          $$ = Number(0.0);
          $$.text = $1.text;
          PNode* leaf = parser->NewNode(vantrel::ChartLeaf);
          leaf->SetText($1.text);
          $$.node = leaf;
      }
    | PVAR '[' digits ']'
      {
          $$ = Number(0.0);
          $$.text = $1.text;
          PNode* leaf = parser->NewNode(vantrel::ChartLeaf);
          leaf->SetText($1.text);
          leaf->SetIndex($3.number < 2147483647.0 ? static_cast<int>($3.number) : 2147483647);
          $$.node = leaf;
      }
    | PVAR '[' digits ']' '(' blanks list blanks ')'
      {
          parser->CloseLevel();
          $$ = Number(0.0);
          $$.text = $1.text;
          PNode* leaf = parser->NewNode(vantrel::ChartLeaf);
          leaf->SetText($1.text);
          leaf->SetIndex($3.number < 2147483647.0 ? static_cast<int>($3.number) : 2147483647);
          CHECK(parser->Over(vantrel::ChartIndexed, $$, parser->NewNode(vantrel::ChartIndexed), leaf, $7.node));
      }
    | PARAM
      {
          $$ = Number(0.0);
          $$.text = $1.text;
          PNode* leaf = parser->NewNode(vantrel::ChartLeaf);
          leaf->SetText($1.text);
          $$.node = leaf;
      }
    | iif
    | max
    | min
    ;
expr
    : blanks primary blanks { $$ = $2; }
    | expr '+' expr { CHECK(parser->Binary('+', $1.number + $3.number, $$, $1, $3)); }
    | expr '-' expr { CHECK(parser->Binary('-', $1.number - $3.number, $$, $1, $3)); }
    | expr '*' expr { CHECK(parser->Binary('*', $1.number * $3.number, $$, $1, $3)); }
    | expr '/' expr { CHECK(parser->Binary('/', $1.number / $3.number, $$, $1, $3)); }
    | expr '^' expr { CHECK(parser->Binary('^', std::pow($1.number, $3.number), $$, $1, $3)); }
    | expr EQ expr { CHECK(parser->Binary('E', Cmp($1.number == $3.number), $$, $1, $3)); }
    | expr NE expr { CHECK(parser->Binary('N', Cmp($1.number != $3.number), $$, $1, $3)); }
    | expr GT expr { CHECK(parser->Binary('G', Cmp($1.number > $3.number), $$, $1, $3)); }
    | expr GE expr { CHECK(parser->Binary('g', Cmp($1.number >= $3.number), $$, $1, $3)); }
    | expr LT expr { CHECK(parser->Binary('L', Cmp($1.number < $3.number), $$, $1, $3)); }
    | expr LE expr { CHECK(parser->Binary('l', Cmp($1.number <= $3.number), $$, $1, $3)); }
    | blanks '(' expr ')' blanks { $$ = $3; }
    | blanks '-' expr %prec UNARY
      {
          $$ = Number(-$3.number);
          if ($3.node) {
              ChartValue zero = Number(0.0);
              CHECK(parser->Over('-', $$, parser->NewNode('-'), parser->NodeOf(zero), $3.node));
          }
      }
    | blanks '+' expr %prec UNARY { $$ = $3; }
    | expr OR expr { CHECK(parser->Binary('O', Cmp($1.number != 0.0 || $3.number != 0.0), $$, $1, $3)); }
    | expr AND expr { CHECK(parser->Binary('A', Cmp($1.number != 0.0 && $3.number != 0.0), $$, $1, $3)); }
    | mathcall
    | rangecall
    ;
series
    : blanks seriescall blanks { $$ = $2; }
    | series '+' expr { $$ = $1; CHECK(parser->Over('+', $$, parser->NewNode('+'), $1.node, parser->NodeOf($3))); }
    | series '-' expr { $$ = $1; CHECK(parser->Over('-', $$, parser->NewNode('-'), $1.node, parser->NodeOf($3))); }
    | series '*' expr { $$ = $1; CHECK(parser->Over('*', $$, parser->NewNode('*'), $1.node, parser->NodeOf($3))); }
    | series '/' expr { $$ = $1; CHECK(parser->Over('/', $$, parser->NewNode('/'), $1.node, parser->NodeOf($3))); }
    | expr '+' series { $$ = $1; CHECK(parser->Over('+', $$, parser->NewNode('+'), $3.node, parser->NodeOf($1))); }
    | expr '-' series { $$ = $1; CHECK(parser->Over('^', $$, parser->NewNode('^'), $3.node, parser->NodeOf($1))); }
    | expr '/' series { $$ = $1; CHECK(parser->Over('%', $$, parser->NewNode('%'), $3.node, parser->NodeOf($1))); }
    | expr '*' series { $$ = $1; CHECK(parser->Over('*', $$, parser->NewNode('*'), $3.node, parser->NodeOf($1))); }
    | blanks '(' series ')' blanks { $$ = $3; }
    | series '+' series { $$ = $1; CHECK(parser->Over('+', $$, parser->NewNode('+'), $1.node, $3.node)); }
    | series '-' series { $$ = $1; CHECK(parser->Over('-', $$, parser->NewNode('-'), $1.node, $3.node)); }
    | series '*' series { $$ = $1; CHECK(parser->Over('*', $$, parser->NewNode('*'), $1.node, $3.node)); }
    | series '/' series { $$ = $1; CHECK(parser->Over('/', $$, parser->NewNode('/'), $1.node, $3.node)); }
    ;
statement
    : blanks VAR '=' expr ';'
      { *parser->VariableValue($2.text) = $4.number; parser->SetResult($4.number); }
    /* A blank after a name that is not protected starts an assignment: "x +1;" fails. */
    | blanks VAR WS blanks '=' expr ';'
      { *parser->VariableValue($2.text) = $6.number; parser->SetResult($6.number); }
    | expr ';' { parser->SetResult($1.number); if ($1.node) parser->SetRoot($1.node); }
    | series ';' { parser->SetResult($1.number); if ($1.node) parser->SetRoot($1.node); }
    ;
/* One blank per token, gathered from the left only: the same texts as a rule for a single
   blank beside this one, without the choice between them. */
blanks
    : %empty
    | blanks WS
    ;
mathcall
    : MATHF blanks '(' expr ')'
      {
          $$ = Number($1.entry && $1.entry->function ? $1.entry->function($4.number) : 0.0);
          PNode* call = parser->NewNode(vantrel::ChartMath);
          call->SetMath($1.entry);
          CHECK(parser->Over(vantrel::ChartMath, $$, call, parser->NodeOf($4), nullptr));
      }
    ;

%%

namespace vantrel {

int ChartFormulaParse(FormulaParser* parser) { return chartf_parse(parser); }

} // namespace vantrel
