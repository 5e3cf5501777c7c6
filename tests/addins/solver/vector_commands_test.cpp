// What fNLEq, fNLOpt and fNLLsq share, through the stand-in Excel: their dialogs and method lists
// in both languages, workspaces too large to be had, and the methods whose entries the core
// library lacks.
#include <string>
#include <tuple>
#include <vector>

#include "solver_command_fixture.h"

namespace {

using namespace solvertest;

// One row per command: the row count of its dialog table, its title in each language, the list
// name its method list box refers to, the method names expected in that list in order, and the
// item indices of its Compute button, Exit button and method list box. fNLLsq's indices run two
// higher (21, 22, 19 against 19, 20, 17) because its dialog has two more items ahead of them.
struct command_case {
  const char *command;
  int rows;
  const char *title_en, *title_ja;
  const char *list;
  std::vector<const char *> methods;
  int compute, exit_button, method_item;
};
const command_case commands[] = {
    {"fNLEq",
     23,
     "System of Nonlinear Equations",
     "非線形連立方程式",
     "NLEq_ListBox1",
     {"Hybrd1", "Hybrj1 *", "Sos"},
     19,
     20,
     17},
    {"fNLOpt",
     23,
     "Multivariate Nonlinear Optimization",
     "非線形最適化",
     "NLOpt_ListBox1",
     {"Optif0", "Mnf", "Mng *", "Subplex"},
     19,
     20,
     17},
    {"fNLLsq",
     25,
     "Nonlinear Least Squares Approximation",
     "非線形最小二乗法",
     "NLLsq_ListBox1",
     {"Lmdif1", "Lmder1 *", "N2f", "N2g *"},
     21,
     22,
     19},
};

// Each parameter pairs one command row with a language code; Combine below crosses the three rows
// with "en" and "ja", so every TEST_P body runs six times.
class VectorDialogs : public SolverCommand,
                      public ::testing::WithParamInterface<std::tuple<command_case, const char *>> {
};

TEST_P(VectorDialogs, ShowTheirTablesAndDefineTheirMethodLists) {
  const command_case &c = std::get<0>(GetParam());
  const char *lang = std::get<1>(GetParam());
  // Only the first letter is looked at, so any code beginning with 'j' takes the Japanese
  // expectations.
  bool ja = lang[0] == 'j';
  open(lang);
  {
    // Pressing Exit at once leaves a single dialog showing and a single list definition, so the
    // checks below see only what opening the dialog does; the command still returns 1.
    EXPECT_EQ(run(from_utf8(c.command), {press(c.exit_button)}), 1);
    ASSERT_EQ(xl.dialogs().size(), 1u);
    const dialog_showing &d = xl.dialogs()[0];
    EXPECT_EQ(d.title, from_utf8(ja ? c.title_ja : c.title_en)) << lang;
    EXPECT_EQ(d.definition.rows, c.rows);
    EXPECT_EQ(d.focus, 3);
    // The Compute button, wider in Japanese; the list box naming its list.
    const value *compute = &d.definition.cells[std::size_t(c.compute) * 7];
    EXPECT_EQ(compute[1], text(ja ? "360" : "374")) << lang;
    EXPECT_EQ(compute[3], text(ja ? "108" : "94")) << lang;
    // Cell 5 of the list box row is its text, which names the list; the field starts at 1, the
    // first method.
    EXPECT_EQ(d.definition.cells[std::size_t(c.method_item) * 7 + 5], text(c.list));
    EXPECT_EQ(d.field(c.method_item), value::of(1));
    // The list is defined through xlfSetName exactly once per opening; args[0] is the list name
    // and args[1] an array of the method names in the order the list shows them.
    auto names = xl.calls_of(xlfSetName);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].args[0], text(c.list));
    ASSERT_EQ(names[0].args[1].cells.size(), c.methods.size());
    for (std::size_t i = 0; i < c.methods.size(); ++i)
      EXPECT_EQ(names[0].args[1].cells[i], text(c.methods[i])) << i;
  }
}

// The name generator joins command and language, giving test names such as fNLEq_ja.
INSTANTIATE_TEST_SUITE_P(Commands, VectorDialogs,
                         ::testing::Combine(::testing::ValuesIn(commands),
                                            ::testing::Values("en", "ja")),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).command) + "_" +
                                  std::get<1>(info.param);
                         });

// Worked sizes: Hybrd1 (3 x 40000 + 17) x 40000 / 2 = 2,400,340,000 and Lmder1 1048576 x 2048 =
// 2^31, one past 2^31 - 1; Lmdif1 (1048582 x 2048) + 2 x 1048576 = 2,149,593,088.
TEST_F(SolverCommand, WorkspacesBeyondTheIntRangeAreMemoryInsufficient) {
  // Sheet-sized counts whose workspaces pass 2^31 - 1 elements: formed in 32 bits they would
  // wrap to sizes that look usable.
  struct row {
    const char *shows;
    const char16_t *command;
    // Pairs of dialog item index and the value typed into it; for fNLLsq items 3 and 5 are M and
    // N, 7 the variables and 9 the functions, for the others 3 is N.
    std::vector<std::pair<int, value>> typed;
    int compute;
  } cases[] = {
      {"fNLEq, Hybrd1: (3N + 17) N / 2 with N = 40000",
       u"fNLEq",
       {{3, value::of(40000)}, {5, text("A1:A40000")}, {7, text("B1:B40000")}, {17, value::of(1)}},
       19},
      {"fNLEq, Sos: 7N + (N + 1) N / 2 + 1 with N = 70000",
       u"fNLEq",
       {{3, value::of(70000)}, {5, text("A1:A70000")}, {7, text("B1:B70000")}, {17, value::of(3)}},
       19},
      {"fNLOpt, Optif0: (N + 11) N with N = 50000",
       u"fNLOpt",
       {{3, value::of(50000)}, {5, text("A1:A50000")}, {7, text("B1")}, {17, value::of(1)}},
       19},
      {"fNLOpt, Mnf: (N + 17) N / 2 + 77 with N = 70000",
       u"fNLOpt",
       {{3, value::of(70000)}, {5, text("A1:A70000")}, {7, text("B1")}, {17, value::of(2)}},
       19},
      {"fNLOpt, Subplex: (N + 4) N + 2N + 1 with N = 50000",
       u"fNLOpt",
       {{3, value::of(50000)}, {5, text("A1:A50000")}, {7, text("B1")}, {17, value::of(4)}},
       19},
      {"fNLLsq, Lmdif1: (M + 6) N + 2M with M = 2^20, N = 2048",
       u"fNLLsq",
       {{3, value::of(1048576)},
        {5, value::of(2048)},
        {7, text("A1:A2048")},
        {9, text("B1:B1048576")},
        {19, value::of(1)}},
       21},
      {"fNLLsq, Lmder1: M x N with M = 2^20, N = 2048",
       u"fNLLsq",
       {{3, value::of(1048576)},
        {5, value::of(2048)},
        {7, text("A1:A2048")},
        {9, text("B1:B1048576")},
        {11, text("A1:XFD1048576")},
        {19, value::of(2)}},
       21},
      {"fNLLsq, N2f: (M + 2N + 17) N + 2M + 105 with M = 2^20, N = 2048",
       u"fNLLsq",
       {{3, value::of(1048576)},
        {5, value::of(2048)},
        {7, text("A1:A2048")},
        {9, text("B1:B1048576")},
        {19, value::of(3)}},
       21},
  };
  open("en");
  // Every refusal is expected to return focus to item 3, the first count box, whichever size
  // overflowed.
  for (const row &c : cases)
    expect_compute_stops(c.command, c.compute, c.typed, "Memory insufficient", 3, c.shows);
  // No case recalculated the sheet: each refusal comes before any trial point is written.
  EXPECT_EQ(xl.recalculations(), 0);
}

// Every method but the first of each list is tried against the core library that open() loads by
// default, each expected to stop with the localized entry-not-found alert.
TEST_F(SolverCommand, MethodsTheCoreLibraryLacksAreEntryNotFound) {
  struct row {
    const char16_t *command;
    int method;
    int compute;
  } cases[] = {
      {u"fNLEq", 2, 19},  {u"fNLEq", 3, 19},  {u"fNLOpt", 2, 19}, {u"fNLOpt", 3, 19},
      {u"fNLOpt", 4, 19}, {u"fNLLsq", 2, 21}, {u"fNLLsq", 3, 21}, {u"fNLLsq", 4, 21},
  };
  // Opening in Japanese checks that the alert text comes out in that language as well.
  open("ja");
  // The references every method needs, the Jacobian or derivative cells too.
  for (const row &c : cases) {
    // fNLLsq is recognized by its Compute index 21; its extra M box moves each later item two
    // places down.
    bool lsq = c.compute == 21;
    std::vector<std::pair<int, value>> typed;
    // The Jacobian or derivative cells (item 11 here, 9 below) and output cells (15 here, 13
    // below) are filled for every method so that no other field check can stop Compute before the
    // entry lookup.
    if (lsq)
      typed = {{3, value::of(2)},        {5, value::of(2)},   {7, text("A1:A2")},
               {9, text("B1:B2")},       {11, text("C1:D2")}, {15, text("F1:F2")},
               {19, value::of(c.method)}};
    else
      typed = {{3, value::of(2)},  {5, text("A1:A2")},  {7, text("B1:B2")},
               {9, text("C1:D2")}, {13, text("F1:F2")}, {17, value::of(c.method)}};
    expect_compute_stops(c.command, c.compute, typed,
                         "DLLあるいはエントリーポイントが見つかりませんでした", 3,
                         "method " + std::to_string(c.method));
  }
  // One alert per case: a case that stopped twice or raised a second message would push the total
  // past the eight rows.
  EXPECT_EQ(alerts().size(), std::size(cases));
}

}  // namespace
