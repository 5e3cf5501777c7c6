// The worksheet add-in in the stand-in Excel: the 27 registrations with their 18 arguments in
// English and in Japanese, the add-in manager's answers, the names deleted at closing, and an
// opening without the add-in's path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "excel.h"

namespace {

using tv::excel::addin;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

// The rows as the product registers them: function (= procedure), type text, argument text,
// help chapter, then the English and the Japanese function help and argument helps.
struct expected_row {
  // Function serves as the procedure name, the function text and the name deleted at closing;
  // chapter names the help page from which registration_args builds the help topic.
  const char *function, *type_text, *argument_text, *chapter;
  const char *help_en;
  // Rows hold between one and seven argument helps; registration_args pads every list to seven, so
  // the length need only match the row's arguments.
  std::vector<const char *> args_en;
  const char *help_ja;
  std::vector<const char *> args_ja;
};

// The order must be the order in which the add-in registers: the registration test compares the
// ith xlfRegister call with rows[i], and the closing test compares the ith deletion with it. There
// are 17 scalar and 10 array rows, and the counts 27 and 18 below are written out, so adding a row
// means changing them too.
const expected_row rows[] = {
    {"WFma", "UBBB", "X, Y, Z", "C2",
     "Fused multiply-add",
     {": Argument x", ": Argument y", ": Argument z"},
     "和積演算",
     {": 引数 x", ": 引数 y", ": 引数 z"}},
    {"WHypot", "UBB", "X, Y", "C2",
     "Square root of a square sum (hypotenuse)",
     {": Argument x", ": Argument y"},
     "平方和の平方根 (hypotenuse)",
     {": 引数 x", ": 引数 y"}},
    {"WCbrt", "UB", "X", "C2",
     "Cube root",
     {": Argument x"},
     "立方根",
     {": 引数 x"}},
    {"WExpm1", "UB", "X", "C4",
     "exp(x) - 1",
     {": Argument x"},
     "exp(x) - 1",
     {": 引数 x"}},
    {"WLog1p", "UB", "X", "C4",
     "ln(1 + x)",
     {": Argument x (> -1)"},
     "ln(1 + x)",
     {": 引数 x (> -1)"}},
    {"WLi", "UB", "X", "C5",
     "Logarithmic integral li(x)",
     {": Argument x (>= 0)"},
     "対数積分 li(x)",
     {": 引数 x (>= 0)"}},
    {"WEi", "UB", "X", "C5",
     "Exponential integral Ei(x)",
     {": Argument x (<> 0)"},
     "指数積分 Ei(x)",
     {": 引数 x (<> 0)"}},
    {"WE_1", "UB", "X", "C5",
     "Exponential integral E1(x)",
     {": Argument x (<> 0)"},
     "指数積分 E1(x)",
     {": Argument x (<> 0)"}},
    {"WDigamma", "UB", "X", "C7c",
     "Digamma or psi) function ψ(x)",
     {": Argument x (<> 0 and <> negative integer)"},
     "ディガンマ関数(psi関数) ψ(x)",
     {": 引数 x (<> 0 かつ <> 負整数)"}},
    {"WBesj", "UBB", "X, Nu", "C10a",
     "Bessel function of the first kind Jν(x)",
     {": Argument x (>= 0 if ν is not an integer)", ": Order ν"},
     "第1種ベッセル関数 Jν(x)",
     {": 引数 x (νが整数でない場合 X >= 0)", ": 次数 ν"}},
    {"WBesy", "UBB", "X, Nu", "C10a",
     "Bessel function of the second kind Yν(x)",
     {": Argument x (> 0)", ": Order ν"},
     "第2種ベッセル関数 Yν(x)",
     {": 引数 x (> 0)", ": 次数 ν"}},
    {"WBesi", "UBB", "X, Nu", "C10b",
     "Modified Bessel function of the first kind Iν(x)",
     {": Argument x (>= 0 if ν is not an integer)", ": Order ν"},
     "第1種変形ベッセル関数 Iν(x)",
     {": 引数 x (νが整数でない場合 X >= 0)", ": 次数 ν"}},
    {"WBesk", "UBB", "X, Nu", "C10b",
     "Modified Bessel function of the second kind Kν(x)",
     {": Argument x (> 0)", ": Order ν"},
     "第2種変形ベッセル関数 Kν(x)",
     {": 引数 x (> 0)", ": 次数 ν"}},
    {"WCelli1", "UB", "K", "C14",
     "Complete elliptic integral of the first kind K(k)",
     {": Argument k (-1 < K < 1)"},
     "第1種完全楕円積分 K(k)",
     {": 引数 k (-1 < K < 1)"}},
    {"WCelli2", "UB", "K", "C14",
     "Complete elliptic integral of the second kind E(k)",
     {": Argument k (-1 <= K <= 1)"},
     "第2種完全楕円積分 E(k)",
     {": 引数 k (-1 <= K <= 1)"}},
    {"WCelli3", "UBB", "N, K", "C14",
     "Complete elliptic integral of the third kind P(n, k)",
     {": Argument n (< 1)", ": Argument k (-1 < K < 1)"},
     "第3種完全楕円積分 P(n, k)",
     {": 引数 n (< 1)", ": 引数 k (-1 < K < 1)"}},
    {"WDconst", "UJ", "I", "C19",
     "Numerical quantities",
     {": Specifies the value to be returned (1 ～ 34)"},
     "基本定数",
     {": 本ルーチンが返す値を指定 (1 ～ 34)"}},
    {"WDgesv", "UJQQJ", "N, A, B, Nrhs", "D2a",
     "System of linear equations AX = B (general matrix)",
     {": Order of matrix A (>= 1)", ": Coefficient matrix A(N x N)", ": Right hand side matrix B(N x Nrhs)", ": Number of columns of B (>= 1) (optional, default = 1)"},
     "連立一次方程式 AX = B の解 (一般行列)",
     {": Aの行および列数 (>= 1)", ": 係数行列 A(N x N)", ": 右辺行列 B(N x Nrhs)", ": Bの列数 (>= 1) (省略時 = 1)"}},
    {"WDposv", "UCJQQJ", "Uplo, N, A, B, Nrhs", "D2b",
     "System of linear equations AX = B (symmetric positive definite matrix)",
     {": Specifies upper/lower triangle (U or L)", ": Order of matrix A (>= 1)", ": Coefficient matrix A(N x N)", ": Right hand side matrix B(N x Nrhs)", ": Number of columns of B (>= 1) (optional, default = 1)"},
     "連立一次方程式 AX = B の解 (正定値対称行列)",
     {": 上三角/下三角指定 (U または L)", ": Aの行および列数 (>= 1)", ": 係数行列 A(N x N)", ": 右辺行列 B(N x Nrhs)", ": Bの列数 (>= 1) (省略時 = 1)"}},
    {"WDsyev", "UCCJQ", "Jobz, Uplo, N, A", "D4a1",
     "Eigenvalues and eigenvectors (symmetric matrix)",
     {": Specifies computation of eigenvectors (N or V)", ": Specifies upper/lower triangle (U or L)", ": Order of matrix A (>= 1)", ": Symmetric matrix A(N x N)"},
     "固有値・固有ベクトル (対称行列)",
     {": 固有ベクトル計算指定 (N または V)", ": 上三角/下三角指定 (U または L)", ": Aの行および列数 (>= 1)", ": 対称行列 A(N x N)"}},
    {"WDgels", "UJJQQJCC", "M, N, A, B, Nrhs, Trans, Cov", "D9a",
     "Overdetermined or underdetermined linear equations AX = B (full rank)",
     {": Number of rows of matrix A (>= 1)", ": Number of columns of matrix A (>= 1)", ": Coefficient matrix A(M x N)", ": Right hand side matrix B(M x Nrhs (if Trans = N) or N x Nrhs (if Trans = T))", ": Number of columns of B (>= 1) (optional, default = 1)", ": Specifies transpose of A (N or T) (optional, default = N)", ": Specifies computation of variance-covariance matrix (N, D or C) (optional, default = N)"},
     "優決定または劣決定系連立一次方程式 AX = B の解 (フルランク)",
     {": Aの行数 (>= 1)", ": Aの列数 (>= 1)", ": 係数行列 A(M x N)", ": 右辺行列 B(M x Nrhs (Trans = N) または N x Nrhs (Trans = T))", ": Bの列数 (>= 1) (省略時 = 1)", ": Aの転置指定 (N または T) (省略時 = N)", ": 分散共分散行列の計算指定 (N, D または C) (省略時 = N)"}},
    {"WPchse", "UJQQ", "N, X, Y", "E",
     "Piecewise cubic Hermite spline interpolation (not-a-knot condition)",
     {": Number of data points (>= 2)", ": Abscissas of the data points X(N) (in strictly increasing order)", ": Ordinates of the data points Y(N)"},
     "区分的エルミート補間式による3次スプライン補間 (not-a-knot境界条件)",
     {": データ点数 (>= 2)", ": データのx座標 X(N) (昇順であること)", ": データのy座標 Y(N)"}},
    {"WPchfe", "UJQJQQQ", "Ne, Xe, N, X, Y, D", "E",
     "Piecewise cubic Hermite (or cubic spline) function evaluator",
     {": Number of evaluation points (>= 1)", ": Points Xe(Ne) at which function is to be evaluated", ": Number of data points (>= 2)", ": Abscissas of the data points X(N) (in strictly increasing order)", ": Ordinates of the data points Y(N)", ": Cubic spline coefficients D(N) computed by Pchse"},
     "区分3次エルミート補間(または3次スプライン補間)関数値",
     {": 関数値を求める点の数 (>= 1)", ": 関数値を求める点 Xe(Ne)", ": データ点数 (>= 2)", ": データのx座標 X(N) (昇順であること)", ": データのy座標 Y(N)", ": Pchseにより求められたスプライン補間係数 D(N)"}},
    {"WPchia", "UBBJQQQ", "A, B, N, X, Y, D", "E3a3",
     "Piecewise Cubic Hermite Integrator, Arbitrary limits",
     {": Lower limit of integration", ": Upper limit of integration", ": Number of data points (>= 2)", ": Abscissas of the data points X(N) (in strictly increasing order)", ": Ordinates of the data points Y(N)", ": Cubic spline coefficients D(N) computed by Pchse"},
     "区分エルミート補間関数の積分値 (任意区間)",
     {": 積分区間の下限", ": 積分区間の上限", ": データ点数 (>= 2)", ": データのx座標 X(N) (昇順であること)", ": データのy座標 Y(N)", ": Pchseにより求められたスプライン補間係数 D(N)"}},
    {"WRpzero2", "UJQ", "N, A", "F1a",
     "Roots of a polynomial with real coefficients by Netwon method (complex numbers in pairs of cells)",
     {": Degree of polynomial (>= 1)", ": Real coefficients a0 to an of polynomial: A(N+1 x 1) or A(1 x N+1)"},
     "高次代数方程式 (実数係数, 複素解) (ニュートン法) (実数部／虚数部分離形式)",
     {": 方程式の次数 (>= 1)", ": 方程式の実数係数 a0～an: A(N+1×1) または A(1×N+1)"}},
    {"WRfft1f", "UJQ", "N, R", "J1a1",
     "One-dimensional real Fourier transforms",
     {": Length of sequence to be transformed (>= 1)", ": Sequence R(N) to be transformed"},
     "1次元実フーリエ変換",
     {": 入力データ列長 (>= 1)", ": 入力データ列 R(N)"}},
    {"WRfft1b", "UJQ", "N, R", "J1a1",
     "One-dimensional real Fourier backward transforms",
     {": Length of sequence to be transformed (>= 1)", ": Sequence R(N) to be transformed"},
     "1次元実フーリエ逆変換",
     {": 入力データ列長 (>= 1)", ": 入力データ列 R(N)"}},};

// The documentation site and folder of the help topics.
const std::string help_site = "https://www.tarvex.org";
// Joined between the language folder and the chapter in every help topic.
const std::string help_folder = "worksheet";

// Converts UTF-8 literals to the host's UTF-16 text, so the Japanese rows compare unit by unit
// with what the add-in sends.
value text(const std::string &utf8) { return value::of_text(from_utf8(utf8)); }

// The 18 arguments Excel's register function receives for a row: the module name, then the row's
// 17 columns. Every row is a worksheet function ("1") in the category "Tarvex" without shortcut;
// the argument helps after the last argument are empty and argument help 8 is two blanks.
std::vector<value> registration_args(const expected_row &r, bool japanese) {
  // A copy rather than a reference, because it is resized. Seven is the longest list (WDgels), so
  // every row gets seven slots; WCbrt's single help gains six empty texts.
  std::vector<const char *> helps = japanese ? r.args_ja : r.args_en;
  helps.resize(7, "");
  // Chooses the language folder of the help topic, the only column besides the helps that differs
  // between the locales.
  std::string lang = japanese ? "ja" : "en";
  // The ten leading columns in register order. For WFma in English the help topic ends in
  // en/worksheet/C2.html!0, the page followed by topic 0.
  std::vector<value> a = {text(WORKSHEET_ADDIN), text(r.function), text(r.type_text),
                          text(r.function), text(r.argument_text), text("1"), text("Tarvex"),
                          text(""),
                          text(help_site + "/doc/latest/" + lang + "/" + help_folder + "/" +
                               r.chapter + ".html!0"),
                          text(japanese ? r.help_ja : r.help_en)};
  // After the seven padded helps comes an eighth of two blanks, making 1 + 9 + 7 + 1 = 18 values.
  for (const char *h : helps) a.push_back(text(h));
  a.push_back(text("  "));
  return a;
}

// Only for failure messages: indices 0 to 9 name the fixed columns, and every index from 10 to 17
// is an argument help.
const char *column_name(std::size_t k) {
  static const char *names[] = {"module", "procedure", "type text", "function text",
                                "argument text", "macro type", "category", "shortcut",
                                "help topic", "function help"};
  return k < 10 ? names[k] : "argument help";
}

// Parameterised by the locale code; each instantiation runs the whole opening in that language.
class WorksheetAddin : public ::testing::TestWithParam<const char *> {};

TEST_P(WorksheetAddin, RegistersTheRowsOfTheLocalesTable) {
  // The locale must be set before auto_open, because the add-in picks the texts it registers while
  // opening.
  tvtest::scoped_language language(GetParam());
  // Of the two parameters only "ja" begins with 'j'.
  bool japanese = GetParam()[0] == 'j';
  excel xl;
  addin a(xl, WORKSHEET_ADDIN);
  ASSERT_TRUE(a.loaded());
  // The add-in gets its callback into the host before any entry point calls the host.
  a.hand_entry_point();
  EXPECT_EQ(a.auto_open(), 1);

  // One xlGetName for the module path, one xlRegister per row and one xlFree for that path; any
  // other host call fails this count.
  ASSERT_EQ(xl.calls().size(), 1u + 27u + 1u);
  EXPECT_EQ(xl.calls().front().xlfn, xlGetName);
  EXPECT_EQ(xl.calls().back().xlfn, xlFree);  // the module name, released once
  // Kept in call order, which is what makes the index comparison with rows valid.
  auto registrations = xl.calls_of(xlfRegister);
  ASSERT_EQ(registrations.size(), 27u);
  for (std::size_t i = 0; i < 27; ++i) {
    const expected_row &r = rows[i];
    std::vector<value> expected = registration_args(r, japanese);
    const std::vector<value> &got = registrations[i].args;
    ASSERT_EQ(got.size(), 18u) << r.function;
    for (std::size_t k = 0; k < 18; ++k) {
      EXPECT_EQ(got[k], expected[k]) << r.function << ", " << column_name(k) << ": "
                                     << describe(got[k]) << " instead of "
                                     << describe(expected[k]);
    }
    // Every row names a function the add-in exports, so Excel registers all 27.
    EXPECT_NE(a.symbol(r.function), nullptr) << r.function;
    EXPECT_NE(xl.registered(from_utf8(r.function)), nullptr) << r.function;
  }
  // Every value the host handed to the add-in has been given back.
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

// Runs the registration test once per locale, with "en" and "ja" as the parameter.
INSTANTIATE_TEST_SUITE_P(Languages, WorksheetAddin, ::testing::Values("en", "ja"));

// The cases run in order on one add-in. Failures placed after a success show that no earlier
// answer is reused, and the language switches show that the locale is read on each query rather
// than cached. Units counts UTF-16 units: 26 for the English name and 15 for the Japanese one.
TEST(WorksheetAddinManager, AnswersTheLongNameForAction1Only) {
  struct row {
    const char *shows;
    const char *lang;
    value action;
    bool fail_coercion;
    value answer;
    std::size_t units;
  } cases[] = {
      {"action 1 as an int", "en", value::of_int(1), false, text("Tarvex Worksheet Functions"), 26},
      {"action 2", "en", value::of_int(2), false, value::of_error(xlerrValue), 0},
      {"action 1 as a number", "en", value::of(1), false, text("Tarvex Worksheet Functions"), 26},
      {"a text that is no number, after a success", "en", value::of_text(u"abc"), false,
       value::of_error(xlerrValue), 0},
      {"action 1 as a text", "en", value::of_text(u"1"), false,
       text("Tarvex Worksheet Functions"), 26},
      {"a coercion that fails, after a success", "en", value::of_int(1), true,
       value::of_error(xlerrValue), 0},
      {"the locale read again: Japanese", "ja", value::of_int(1), false,
       text("Tarvex ワークシート関数"), 15},
      {"an omitted action, after a success", "ja", value::omitted(), false,
       value::of_error(xlerrValue), 0},
      {"an error value", "en", value::of_error(xlerrNA), false, value::of_error(xlerrValue), 0},
      {"the locale read again: English", "en", value::of(1.0), false,
       text("Tarvex Worksheet Functions"), 26},
  };
  // No auto_open: answering the manager needs no registration.
  excel xl;
  addin a(xl, WORKSHEET_ADDIN);
  a.hand_entry_point();
  for (const row &r : cases) {
    // Set per case and restored at the end of each iteration, so the next case sees only its own
    // language.
    tvtest::scoped_language language(r.lang);
    // The case after this one expects success again, so the refusal touches this query's coercion
    // only.
    if (r.fail_coercion) xl.fail_call(xlCoerce);
    value got = a.manager_info(r.action);
    EXPECT_EQ(got, r.answer) << r.shows << ": " << describe(got);
    // Error answers have no string to measure.
    if (got.kind == value::text) {
      EXPECT_EQ(got.str.size(), r.units) << r.shows;
    }
  }
  // Each query coerced the action to an int (2048).
  auto coercions = xl.calls_of(xlCoerce);
  // The count equals the number of cases, so even an omitted, error or failing action is handed to
  // xlCoerce before it is judged.
  ASSERT_EQ(coercions.size(), std::size(cases));
  // The second argument of xlCoerce is the target type.
  for (const auto &c : coercions) EXPECT_EQ(c.args.at(1), value::of_int(xltypeInt));
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

// Opens in English and closes in each locale, to show that the names to delete do not depend on
// the language at closing.
TEST(WorksheetAddinClose, DeletesThe27NamesWhateverTheLocale) {
  for (const char *lang : {"en", "ja"}) {
    SCOPED_TRACE(lang);
    excel xl;
    addin a(xl, WORKSHEET_ADDIN);
    a.hand_entry_point();
    {
      // Scoped so that English holds only during the opening; the locale for closing is set
      // afterwards.
      tvtest::scoped_language english("en");
      a.auto_open();
    }
    // Defines a name for each function, so that each deletion can be observed through has_name.
    for (const expected_row &r : rows) xl.define_name(from_utf8(r.function), value::of(1));
    // Drops the opening's calls, so that only those made by auto_close are counted.
    xl.forget_calls();
    tvtest::scoped_language language(lang);
    EXPECT_EQ(a.auto_close(), 1);
    // An xlfSetName call with the name alone, and no value, deletes that name.
    auto deletions = xl.calls_of(xlfSetName);
    ASSERT_EQ(deletions.size(), 27u);
    for (std::size_t i = 0; i < 27; ++i) {
      ASSERT_EQ(deletions[i].args.size(), 1u);
      EXPECT_EQ(deletions[i].args[0], text(rows[i].function));
      EXPECT_FALSE(xl.has_name(from_utf8(rows[i].function))) << rows[i].function;
    }
    // Exactly the 27 deletions: closing makes no unregister call or any other request.
    EXPECT_EQ(xl.calls().size(), 27u);  // nothing else: no function is unregistered
    EXPECT_TRUE(xl.faults().empty());
  }
}

// When the host refuses the module path, opening still reports success but registers nothing.
TEST(WorksheetAddinOpen, RegistersNothingWithoutItsPath) {
  excel xl;
  addin a(xl, WORKSHEET_ADDIN);
  a.hand_entry_point();
  // Set before auto_open, so the path question is the call that fails.
  xl.fail_call(xlGetName);
  EXPECT_EQ(a.auto_open(), 1);
  // Nothing follows the refusal, not even an xlFree, since no path was handed out.
  ASSERT_EQ(xl.calls().size(), 1u);  // the refused question, nothing after it
  EXPECT_EQ(xl.calls()[0].xlfn, xlGetName);
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

// These three entry points answer without making a single call to the host.
TEST(WorksheetAddinEntries, AddRemoveAndRegisterOnDemandChangeNothing) {
  excel xl;
  addin a(xl, WORKSHEET_ADDIN);
  a.hand_entry_point();
  EXPECT_EQ(a.auto_add(), 1);
  EXPECT_EQ(a.auto_remove(), 1);
  // Looked up by its exported name and cast to the single-argument signature of the XLL entry
  // point.
  auto reg = reinterpret_cast<LPXLOPER12 (*)(LPXLOPER12)>(a.symbol("xlAutoRegister12"));
  ASSERT_NE(reg, nullptr);
  // A missing value stands in for the function name; the entry point returns a null pointer and
  // registers nothing.
  XLOPER12 name{};
  name.xltype = xltypeMissing;
  EXPECT_EQ(reg(&name), nullptr);
  EXPECT_TRUE(xl.calls().empty());
}

}  // namespace
