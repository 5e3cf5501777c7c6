// A fixture for the solver commands: the add-in loaded into a fresh stand-in Excel and opened in
// the language a test asks for, scripted dialogs, and the checks every command test ends with
// (nothing Excel handed out left unreleased, no scripted step left over, no fault). SOLVER_ADDIN
// is the add-in's path (tests/addins/solver/CMakeLists.txt defines it); a test program that also
// defines STAND_IN_CORE (the stand-in core library's path) gets stand_in_folder.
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

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "capture.h"
#include "excel.h"
#ifdef STAND_IN_CORE
#include "stand_in_core.h"
#endif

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

  // Runs the command with the fields typed and Compute pressed, then Exit (the button after
  // Compute): expects one alert, `message`, the dialog shown again with the focus on `focus`, and
  // no cell written. `shows` names the case in failures.
  void expect_compute_stops(const std::u16string &command, int compute,
                            std::vector<std::pair<int, value>> typed, const char *message,
                            int focus, const std::string &shows) {
    xl.forget_dialogs();
    xl.forget_writes();
    std::size_t before = xl.alerts().size();
    run(command, {press(compute, std::move(typed)), press(compute + 1)});
    ASSERT_EQ(xl.alerts().size(), before + 1) << shows;
    EXPECT_EQ(tv::excel::to_utf8(xl.alerts().back().text), message) << shows;
    ASSERT_EQ(xl.dialogs().size(), 2u) << shows;
    EXPECT_EQ(xl.dialogs()[1].focus, focus) << shows;
    EXPECT_TRUE(xl.writes().empty()) << shows;
  }

  // A walk through a dialog's reads and checks: starting from fields of which many are at fault,
  // each step types one value (item 0: none), presses Compute and expects "Invalid input" with
  // the focus on `focus`, the first field still at fault; the last step, with focus 0, expects
  // Compute to run without an alert.
  struct mend {
    int item;
    value typed;
    int focus;
  };
  void walk_the_checks(const std::u16string &command, int compute,
                       std::vector<std::pair<int, value>> fields, const std::vector<mend> &steps,
                       const std::string &shows) {
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const mend &m = steps[k];
      for (auto &f : fields)
        if (f.first == m.item) f.second = m.typed;
      std::string what = shows + ", step " + std::to_string(k + 1);
      if (m.focus != 0) {
        expect_compute_stops(command, compute, fields, "Invalid input", m.focus, what);
      } else {
        std::size_t before = xl.alerts().size();
        run(command, {press(compute, fields), press(compute + 1)});
        EXPECT_EQ(xl.alerts().size(), before) << what;
      }
    }
  }

  // The cells written so far outside the given column of the active sheet (0-based), as "R1C2".
  std::vector<std::string> writes_outside_column(int column) const {
    std::vector<std::string> out;
    for (const auto &w : xl.writes())
      if (w.column != column)
        out.push_back("R" + std::to_string(w.row + 1) + "C" + std::to_string(w.column + 1));
    return out;
  }

  // What follows a refused Compute: one alert "Invalid input" more than alerts_before, and the
  // last dialog shown with the focus on item. `what` names the case in a failure's message.
  void expect_refused(std::size_t alerts_before, int item, const std::string &what) {
    ASSERT_EQ(xl.alerts().size(), alerts_before + 1) << what;
    EXPECT_EQ(xl.alerts().back().text, u"Invalid input") << what;
    ASSERT_FALSE(xl.dialogs().empty()) << what;
    EXPECT_EQ(xl.dialogs().back().focus, item) << what;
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

// A table of cases as changes to one default record of fields:
// with<nleq_fields>([](nleq_fields &f) { f.n = value::of(1); }).
template <typename Fields, typename Change>
Fields with(Change change) {
  Fields f;
  change(f);
  return f;
}

// The fields of the dialogs of fNLEq, fNLOpt and fNLLsq as a test types them: N in item 3 (for
// fNLLsq M in 3 and N in 5), then the variable, function-value, Jacobian or derivative, start and
// output boxes, the tolerance and the method, in the odd items that follow.
struct vector_fields {
  bool has_m = false;
  value m = value::of(1), n = value::of(2);
  const char *var = "A1:A2", *fn = "B1:B2", *extra = "", *start = "", *out = "";
  value tol = value::of(1e-10);
  int method = 1;
  std::vector<std::pair<int, value>> typed() const {
    std::vector<std::pair<int, value>> t;
    int k = 3;
    if (has_m) {
      t.emplace_back(k, m);
      k += 2;
    }
    t.emplace_back(k, n);
    for (const char *r : {var, fn, extra, start, out}) t.emplace_back(k += 2, text(r));
    t.emplace_back(k += 2, tol);
    t.emplace_back(k += 2, value::of(method));
    return t;
  }
};

// The points written into the n cells down `column` from its first row (a test's variable
// cells), in the order written.
inline std::vector<std::vector<double>> points_written(const excel &xl, int column, int n) {
  std::vector<std::vector<double>> out;
  for (const auto &w : xl.writes()) {
    if (w.column != column || w.row >= n) continue;
    if (w.row == 0) out.emplace_back();
    if (!out.empty()) out.back().push_back(w.written.num);
  }
  return out;
}

// A folder holding a copy of the add-in and copies of libraries under new base names: each given
// by a base name of the add-in's own folder ("Tarvex") or by a full path. The frame loads the
// core library from the add-in's folder, so the copies are what its commands load.
class add_in_folder {
 public:
  add_in_folder(const char *name, std::vector<std::pair<std::string, std::string>> libraries) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() /
           (std::string("tarvex-solver-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy_file(SOLVER_ADDIN, dir_ / fs::path(SOLVER_ADDIN).filename());
    fs::path bin = fs::path(SOLVER_ADDIN).parent_path();
    for (const auto &[from, to] : libraries) {
      fs::path source = from.find('/') != std::string::npos ? fs::path(from) : bin / (from + ".so");
      fs::copy_file(source, library_path(to));
    }
  }
  ~add_in_folder() { std::filesystem::remove_all(dir_); }
  add_in_folder(const add_in_folder &) = delete;
  add_in_folder &operator=(const add_in_folder &) = delete;
  std::string addin_path() const {
    return (dir_ / std::filesystem::path(SOLVER_ADDIN).filename()).string();
  }
  std::string library_path(const std::string &base) const {
    return (dir_ / (base + ".so")).string();
  }

 private:
  std::filesystem::path dir_;
};

#ifdef STAND_IN_CORE
// The stand-in core library beside a copy of the add-in, under the core library's name (or the
// reduced edition's), opened by the test as well: the record it keeps outlives the FreeLibrary
// that ends each command, and the test reads it.
//
//     stand_in_folder core("hybrj1");
//     open("en", core.addin_path());
//     run(u"fNLEq", {...});
//     EXPECT_EQ(core.record().calls[0].arg("lwa"), 23);
class stand_in_folder {
 public:
  explicit stand_in_folder(const char *name, const char *as = "Tarvex")
      : folder_(name, {{STAND_IN_CORE, as}}) {
    lib_ = ::dlopen(folder_.library_path(as).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib_ != nullptr) {
      auto get = reinterpret_cast<stand_in::record *(*)()>(::dlsym(lib_, "stand_in_record"));
      if (get != nullptr) record_ = get();
    }
    if (record_ == nullptr) {
      ADD_FAILURE() << "cannot open the stand-in core library: " << ::dlerror();
      return;
    }
    record_->clear();
  }
  ~stand_in_folder() {
    if (lib_ != nullptr) ::dlclose(lib_);
  }
  stand_in_folder(const stand_in_folder &) = delete;
  stand_in_folder &operator=(const stand_in_folder &) = delete;
  std::string addin_path() const { return folder_.addin_path(); }
  stand_in::record &record() { return record_ != nullptr ? *record_ : empty_; }

 private:
  add_in_folder folder_;
  void *lib_ = nullptr;
  stand_in::record *record_ = nullptr;
  stand_in::record empty_;
};
#endif

}  // namespace solvertest

#endif
