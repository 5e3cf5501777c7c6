/*
 * Defines the constant tables the add-in hands to Excel: the registrations of its nine commands
 * and its menu in English and Japanese. Every text is NUL-terminated; the menu code copies each
 * one into a counted string before passing the table to ADD.MENU. The second column of each menu
 * row holds the name of a procedure registered in command_table, so choosing an item runs that
 * command. Row 0 of each menu table points at the menu-name array itself, so the name put on the
 * bar is the same text later searched for.
 */
#include "solver_tables.h"

namespace tv::solver {

// Macro type "2" registers a command; the shortcut letter makes it Ctrl+letter.
const command_registration_row command_table[command_count] = {
    {u"fNLEq1", u"A", u"fNLEq1", u"", u"2", u"Tarvex Solver", u"f"},
    {u"fNLEq", u"A", u"fNLEq", u"", u"2", u"Tarvex Solver", u"n"},
    {u"fNLOpt1", u"A", u"fNLOpt1", u"", u"2", u"Tarvex Solver", u"g"},
    {u"fNLOpt", u"A", u"fNLOpt", u"", u"2", u"Tarvex Solver", u"o"},
    {u"fNLLsq", u"A", u"fNLLsq", u"", u"2", u"Tarvex Solver", u"k"},
    {u"fQuad", u"A", u"fQuad", u"", u"2", u"Tarvex Solver", u"h"},
    {u"fQuad2", u"A", u"fQuad2", u"", u"2", u"Tarvex Solver", u"2"},
    {u"fQuad3", u"A", u"fQuad3", u"", u"2", u"Tarvex Solver", u"3"},
    {u"fODE", u"A", u"fODE", u"", u"2", u"Tarvex Solver", u"i"},
};

// The menu code looks the menu up by these names and adds or deletes it by them, so changing one
// changes which menu on the bar is found.
const XCHAR menu_name_en[] = u"Tarvex Solver";
const XCHAR menu_name_ja[] = u"Tarvex ソルバー";
// ADD.MENU inserts the menu before the bar's menu with this text, so each language needs that
// language's name for the menu.
const XCHAR menu_before_en[] = u"Help";
const XCHAR menu_before_ja[] = u"ヘルプ";

// Each row fills exactly menu_columns slots, empty ones being the empty text; "&" marks the access
// key in a menu text, and the "-" row is the separator.
const menu_row menu_table_en[menu_rows] = {
    {{menu_name_en, u"", u"", u"Tarvex Solver Add-In", u""}},
    {{u"&General Nonlinear Equation ...", u"fNLEq1", u"", u"Solve a general nonlinear equation",
      u""}},
    {{u"System of &Nonlinear Equations ...", u"fNLEq", u"",
      u"Solve a system of nonlinear equations", u""}},
    {{u"&Univariate Nonlinear Optimization ...", u"fNLOpt1", u"",
      u"Solve an univariate nonlinear optimization problem", u""}},
    {{u"&Multivariate Nonlinear Optimization ...", u"fNLOpt", u"",
      u"Solve a multivariate nonlinear optimization problem", u""}},
    {{u"Nonlinear &Least Squares Approximation ...", u"fNLLsq", u"",
      u"Solve a nonlinear least squares problem", u""}},
    {{u"-", u"", u"", u"", u""}},
    {{u"&Quadrature (Finite interval) ...", u"fQuad", u"",
      u"Numerical quadrature (finite interval)", u""}},
    {{u"Quadrature (&Semi-infinite interval) ...", u"fQuad2", u"",
      u"Numerical quadrature (semi-infinite interval)", u""}},
    {{u"Quadrature (&Infinite interval) ...", u"fQuad3", u"",
      u"Numerical quadrature (infinite interval)", u""}},
    {{u"&ODE ...", u"fODE", u"", u"Initial value problem of ordinary differential equations",
      u""}},
};

// Same rows, order and command names as the English table; only the shown texts differ.
const menu_row menu_table_ja[menu_rows] = {
    {{menu_name_ja, u"", u"", u"Tarvex ソルバー・アドイン", u""}},
    {{u"1変数非線形方程式(&G) ...", u"fNLEq1", u"", u"1変数の非線形方程式を解く", u""}},
    {{u"非線形連立方程式(&N) ...", u"fNLEq", u"", u"非線形連立方程式を解く", u""}},
    {{u"1変数非線形最適化(&U) ...", u"fNLOpt1", u"", u"1変数の非線形最適化問題を解く", u""}},
    {{u"多変数非線形最適化(&M) ...", u"fNLOpt", u"", u"多変数の非線形最適化問題を解く", u""}},
    {{u"非線形最小二乗法(&L) ...", u"fNLLsq", u"", u"非線形最小二乗問題を解く", u""}},
    {{u"-", u"", u"", u"", u""}},
    {{u"数値積分(有限区間)(&Q) ...", u"fQuad", u"", u"数値積分計算(有限区間)を行う", u""}},
    {{u"数値積分(半無限区間)(&S) ...", u"fQuad2", u"", u"数値積分計算(半無限区間)を行う", u""}},
    {{u"数値積分(無限区間)(&I) ...", u"fQuad3", u"", u"数値積分計算(無限区間)を行う", u""}},
    {{u"常微分方程式(&O) ...", u"fODE", u"", u"常微分方程式の初期値問題を解く", u""}},
};

}  // namespace tv::solver
