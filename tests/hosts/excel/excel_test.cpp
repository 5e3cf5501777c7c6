// The stand-in Excel, through a probe add-in: arguments built from the type text, results copied
// and released as Excel does, registration, names, the release bookkeeping, planned failures and
// refused function numbers, and two add-ins in one process.
#include <gtest/gtest.h>

#include "excel.h"

namespace {

using tv::excel::addin;
using tv::excel::excel;
using tv::excel::value;

value num(double x) { return value::of(x); }
value text(const std::u16string &s) { return value::of_text(s); }
value err(int code) { return value::of_error(code); }
// Widens each byte to one UTF-16 unit on its own, so the result matches the text only while it is
// ASCII, as the add-in paths compared here are expected to be.
std::u16string u16(const std::string &s) { return std::u16string(s.begin(), s.end()); }

class ExcelHost : public ::testing::Test {
 protected:
  // The callback is handed over before auto_open because xlAutoOpen calls back into Excel for the
  // module path and for each registration; the probe's xlAutoOpen returns 1.
  void SetUp() override {
    a.hand_entry_point();
    ASSERT_TRUE(a.loaded());
    ASSERT_EQ(a.auto_open(), 1);
  }
  void TearDown() override {
    EXPECT_EQ(xl.unreleased(), 0u);
  }
  // Declared before a, so it is constructed first and destroyed last, outliving the add-in that is
  // built with it.
  excel xl;
  addin a{xl, PROBE_A};
};

// Each row names one function and its arguments; AMix computes i*1000 + x*100 + j*10 + y with i
// and j read as J, so 1, 2, 3, 4 gives 1234 and 2.9, 0, -1.9, 0 gives 2000 + 0 - 10 + 0 = 1990.
TEST_F(ExcelHost, BuildsEachArgumentFromTheTypeText) {
  struct row {
    const char *shows;
    const char16_t *function;
    std::vector<value> args;
    value expected;
  } rows[] = {
      {"Q: a number", u"ADescribe", {num(1.5)}, text(u"num 1.5")},
      {"Q: a text arrives counted", u"ADescribe", {text(u"abc")}, text(u"str 3 abc")},
      {"Q: a Boolean", u"ADescribe", {value::of_bool(true)}, text(u"bool 1")},
      {"Q: an error is passed as a value", u"ADescribe", {err(xlerrDiv0)}, text(u"err 7")},
      {"Q: an omitted argument", u"ADescribe", {}, text(u"missing")},
      {"Q: an empty cell", u"ADescribe", {value::empty()}, text(u"nil")},
      {"Q: a range arrives as its values, row by row", u"ADescribe",
       {value::range(2, 2, {num(1), num(2), text(u"x"), value::empty()})},
       text(u"multi 2x2, num 1, num 2, str 1 x, nil")},
      {"B and J mixed keep their order", u"AMix", {num(1), num(2), num(3), num(4)}, num(1234)},
      {"J cuts the fraction off", u"AMix", {num(2.9), num(0), num(-1.9), num(0)}, num(1990)},
      {"a text holding a number is a number", u"AMix", {text(u" 5 "), text(u"0.5")}, num(5050)},
      {"TRUE is 1, an empty cell 0", u"AMix", {value::of_bool(true), value::empty()}, num(1000)},
      {"omitted B and J are 0", u"AMix", {}, num(0)},
      {"an error argument is the result", u"AMix", {num(1), err(xlerrNA)}, err(xlerrNA)},
      {"a text that is no number", u"AMix", {text(u"x")}, err(xlerrValue)},
      {"a range for a number", u"AMix", {value::range(1, 1, {num(1)})}, err(xlerrValue)},
      {"J outside the int range", u"AMix", {num(2147483648.0)}, err(xlerrValue)},
      {"too many arguments", u"AMix", {num(1), num(2), num(3), num(4), num(5)}, err(xlerrValue)},
      {"C: a text as bytes", u"ABytes", {text(u"abc")}, text(u"abc")},
      {"C: omitted is the empty text", u"ABytes", {}, text(u"")},
      {"C: a number as Excel shows it", u"ABytes", {num(1.5)}, text(u"1.5")},
      {"C: a Boolean", u"ABytes", {value::of_bool(false)}, text(u"FALSE")},
      {"no value shows #NUM!", u"ANothing", {}, err(xlerrNum)},
      {"an unknown name", u"ANoSuchFunction", {}, err(xlerrName)},
  };
  // Rows run in order against the one registration made in SetUp, and on a mismatch the result is
  // shown through describe.
  for (const row &r : rows) {
    value got = xl.call(r.function, r.args);
    EXPECT_EQ(got, r.expected) << r.shows << ": " << describe(got);
  }
  // Checked once after the loop, so a fault from any row fails the test.
  EXPECT_TRUE(xl.faults().empty());
}

// AFrees answers the probe's count of xlAutoFree12 calls; AFrees itself returns a plain number, so
// asking for the count adds nothing to it.
TEST_F(ExcelHost, CopiesArraysAndHandsThemBackThroughXlAutoFree12) {
  EXPECT_EQ(xl.call(u"AFrees", {}), num(0));
  EXPECT_EQ(xl.call(u"AArray", {num(2), num(3)}),
            value::range(2, 3, {num(0), num(1), num(2), num(10), num(11), num(12)}));
  EXPECT_EQ(xl.call(u"AFrees", {}), num(1));
  EXPECT_EQ(xl.call(u"AArray", {num(1), num(1)}), value::range(1, 1, {num(0)}));
  EXPECT_EQ(xl.call(u"AFrees", {}), num(2));
  // A result without the flag is the add-in's own: no release.
  xl.call(u"ADescribe", {num(1)});
  EXPECT_EQ(xl.call(u"AFrees", {}), num(2));
  EXPECT_TRUE(xl.faults().empty());
}

TEST_F(ExcelHost, RegistersExportedProceduresAndRefusesTheOthers) {
  auto registrations = xl.calls_of(xlfRegister);
  // The probe lists 11 functions and calls xlfRegister for each one even when an earlier call
  // fails; every call passes 7 arguments: module, procedure, type text, function name and three
  // texts.
  ASSERT_EQ(registrations.size(), 11u);
  for (const auto &c : registrations) {
    ASSERT_EQ(c.args.size(), 7u);
    EXPECT_EQ(c.args[0], text(u16(PROBE_A)));
    // Only ProbeNotExported is refused; its register call answers an error and its function name
    // stays unregistered.
    bool refused = c.args[1] == text(u"ProbeNotExported");
    EXPECT_EQ(c.answer.kind, refused ? value::error : value::number) << describe(c.args[1]);
    EXPECT_EQ(xl.registered(c.args[3].str) == nullptr, refused) << describe(c.args[1]);
  }
  EXPECT_EQ(xl.call(u"ANotExported", {}), err(xlerrName));
  const tv::excel::registration *r = xl.registered(u"AMix");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->type_text(), u"BJBJB");
  // Compared with "Probe", the last text the probe passes to xlfRegister.
  EXPECT_EQ(r->texts[5], u"Probe");
  EXPECT_TRUE(xl.has_name(u"AMix"));
  // Deleting the names leaves the formulas without their functions.
  EXPECT_EQ(a.auto_close(), 1);
  EXPECT_FALSE(xl.has_name(u"AMix"));
  EXPECT_EQ(xl.call(u"AMix", {}), err(xlerrName));
  EXPECT_TRUE(xl.faults().empty());
}

// Not a fixture test: the row with how 2 leaves one value unreleased on purpose, which the
// fixture's TearDown would reject.
TEST(ExcelHostReleases, ChecksThatEveryValueItHandsOutIsReleasedOnce) {
  excel xl;
  addin a(xl, PROBE_A);
  a.hand_entry_point();
  a.auto_open();
  struct row {
    const char *shows;
    int how;
    int rc;
    std::size_t unreleased;
    std::size_t faults;
  } rows[] = {
      {"released once", 0, xlretSuccess, 0, 0},
      {"released twice: a fault", 1, xlretSuccess, 0, 1},
      {"never released: left over", 2, xlretSuccess, 1, 0},
      {"a function number the stand-in does not implement", 3, xlretInvXlfn, 0, 1},
  };
  for (const row &r : rows) {
    // Counts are taken before each row and compared as differences, because the leftover value and
    // the fault from earlier rows stay counted.
    std::size_t faults_before = xl.faults().size(), left_before = xl.unreleased();
    EXPECT_EQ(xl.call(u"ACallExcel", {num(r.how)}), num(r.rc)) << r.shows;
    EXPECT_EQ(xl.unreleased() - left_before, r.unreleased) << r.shows;
    EXPECT_EQ(xl.faults().size() - faults_before, r.faults) << r.shows;
  }
  // A value returned with xlbitXLFree is Excel's own, released by Excel after the copy.
  std::size_t left = xl.unreleased();
  value path = xl.call(u"AExcelValue", {});
  EXPECT_EQ(path, text(u16(PROBE_A)));
  EXPECT_EQ(xl.unreleased(), left);
  EXPECT_EQ(xl.unreleased(), 1u);  // the one left on purpose
}

TEST(ExcelHostFailures, FailsTheChosenCallOnly) {
  excel xl;
  addin a(xl, PROBE_A);
  a.hand_entry_point();
  // Register calls follow the probe's table order, Describe, Mix, Bytes, so the second call is
  // ProbeMix's.
  xl.fail_call(xlfRegister, 2);  // the second registration: ProbeMix
  a.auto_open();
  auto registrations = xl.calls_of(xlfRegister);
  ASSERT_EQ(registrations.size(), 11u);
  EXPECT_EQ(registrations[1].rc, xlretFailed);
  EXPECT_EQ(registrations[0].rc, xlretSuccess);
  EXPECT_EQ(registrations[2].rc, xlretSuccess);
  EXPECT_EQ(xl.registered(u"AMix"), nullptr);
  EXPECT_NE(xl.registered(u"ADescribe"), nullptr);
  EXPECT_NE(xl.registered(u"ABytes"), nullptr);

  // The add-in's path refused: the add-in registers nothing.
  xl.fail_call(xlGetName, 1, xlretAbort);
  // ProbeCallExcel returns the code from xlGetName before it has a value to free, so nothing is
  // left unreleased.
  EXPECT_EQ(xl.call(u"ACallExcel", {num(0)}), num(xlretAbort));
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

TEST(ExcelHostTwoAddins, EachKeepsItsOwnPoolAndCallback) {
  excel xl;
  addin a(xl, PROBE_A);
  addin b(xl, PROBE_B);
  ASSERT_TRUE(a.loaded());
  ASSERT_TRUE(b.loaded());
  // A is handed the callback; B finds MdCallBack12 in the main program.
  a.hand_entry_point();
  EXPECT_EQ(a.auto_open(), 1);
  EXPECT_EQ(b.auto_open(), 1);
  ASSERT_NE(xl.registered(u"ATake"), nullptr);
  ASSERT_NE(xl.registered(u"BTake"), nullptr);
  // Function names differ by prefix, and each registration records the add-in that made it.
  EXPECT_EQ(xl.registered(u"BTake")->owner, &b);

  struct row {
    const char16_t *function;
    int bytes;
    double units_used;
  } rows[] = {
      {u"ATake", 16, 2}, {u"BTake", 8, 1}, {u"ATake", 8, 3}, {u"BTake", 1, 2},
      {u"BRelease", 0, 1}, {u"ATake", 8, 4}, {u"BTake", 24, 3},
  };
  for (const row &r : rows) {
    // Only the Release functions have R as the second character; they take no argument.
    value got = xl.call(r.function, r.function[1] == u'R' ? std::vector<value>{}
                                                          : std::vector<value>{num(r.bytes)});
    EXPECT_EQ(got, num(r.units_used)) << describe(got);
  }
  xl.call(u"ARelease", {});
  xl.call(u"BRelease", {});
  EXPECT_EQ(xl.unreleased(), 0u);
  EXPECT_TRUE(xl.faults().empty());
}

}  // namespace
