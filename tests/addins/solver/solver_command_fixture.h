// A fixture for the solver commands: the add-in loaded into a fresh stand-in Excel and opened in
// the language a test asks for, scripted dialogs, and the checks every command test ends with
// (nothing Excel handed out left unreleased, no scripted step left over, no fault). SOLVER_ADDIN
// is the add-in's path (tests/addins/solver/CMakeLists.txt defines it).
//
//     TEST_F(SolverCommand, SolvesARow) {
//       open("en");
//       xl.put(u"A1", value::of(0));
//       xl.put_formula(u"B1", [](const excel &x) { return value::of(x.cell(u"A1").num - 1); });
//       run(u"fNLEq1", {press(10, {{3, text("A1")}, {5, text("B1")}, {7, text("D1:F1")}}),
//                       press(11)});
//       EXPECT_EQ(xl.cell(u"F1"), value::of(1));
//     }
#ifndef TARVEX_TESTS_SOLVER_COMMAND_FIXTURE_H
#define TARVEX_TESTS_SOLVER_COMMAND_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "excel.h"

namespace solvertest {

using tv::excel::addin;
using tv::excel::dialog_showing;
using tv::excel::dialog_step;
using tv::excel::excel;
using tv::excel::from_utf8;
using tv::excel::value;

inline value text(const char *utf8) { return value::of_text(from_utf8(utf8)); }

// A step of a dialog script: type these values into these items, then press the item (a button's
// item number, dialog_step::esc or dialog_step::cannot_show).
inline dialog_step press(int item, std::vector<std::pair<int, value>> typed = {}) {
  dialog_step s;
  s.typed = std::move(typed);
  s.press = item;
  return s;
}

class SolverCommand : public ::testing::Test {
 protected:
  // Loads the add-in (from `path`, by default the one built) and opens it in the language
  // "en" or "ja": every dialog and message follows it.
  void open(const char *lang, const std::string &path = SOLVER_ADDIN) {
    language_ = std::make_unique<tvtest::scoped_language>(lang);
    if (lang[0] == 'j') xl.use_japanese_menus();
    addin_ = std::make_unique<addin>(xl, path);
    ASSERT_TRUE(addin_->loaded()) << path;
    addin_->hand_entry_point();
    addin_->auto_open();
    xl.forget_calls();
  }

  // Runs a command with a dialog script; answers the command's int.
  int run(const std::u16string &command, std::vector<dialog_step> steps) {
    xl.script_dialog(std::move(steps));
    return xl.run_command(command);
  }

  // The texts of the alerts shown so far, as UTF-8.
  std::vector<std::string> alerts() const {
    std::vector<std::string> out;
    for (const auto &a : xl.alerts()) out.push_back(tv::excel::to_utf8(a.text));
    return out;
  }

  // The cells written so far outside the given column of the active sheet (0-based), as "R1C2".
  std::vector<std::string> writes_outside_column(int column) const {
    std::vector<std::string> out;
    for (const auto &w : xl.writes())
      if (w.column != column)
        out.push_back("R" + std::to_string(w.row + 1) + "C" + std::to_string(w.column + 1));
    return out;
  }

  void TearDown() override {
    EXPECT_EQ(xl.unreleased(), 0u) << "values Excel handed out are left unreleased";
    EXPECT_EQ(xl.dialog_steps_left(), 0u) << "the command ended before its script did";
    for (const auto &f : xl.faults()) ADD_FAILURE() << f;
    addin_.reset();
  }

  excel xl;
  std::unique_ptr<tvtest::scoped_language> language_;
  std::unique_ptr<addin> addin_;
};

}  // namespace solvertest

#endif
