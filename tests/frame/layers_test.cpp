// The errno conventions of the special-function and VBA layers (library/frame/layers.h), over small
// stand-in routines that leave a chosen errno.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>

#include "layers.h"
#include "tarvex.h"

namespace {

// A routine that returns x and leaves errno at `code` (0 leaves it as it found it).
double leaves_errno(double x, int code) {
  if (code != 0) errno = code;
  return x;
}

struct errno_row {
  int before;   // errno when the entry point is entered
  int code;     // what the routine sets (0: nothing)
  int err;      // expected *err of the special-function layer
  int32_t info; // expected Info of the VBA layer
  const char *what;
};

const errno_row errno_rows[] = {
    {0, 0, 0, 0, "clean call"},
    {EDOM, 0, 0, 0, "a stale EDOM from an earlier call is cleared first"},
    {ERANGE, 0, 0, 0, "a stale ERANGE from an earlier call is cleared first"},
    {0, EDOM, 33, 1, "domain error"},
    {0, ERANGE, 34, 1, "range error"},
    {EDOM, ERANGE, 34, 1, "the routine's own code wins over a stale one"},
};

TEST(Layers, SpecialFunctionLayerHandsErrnoBackInErr) {
  for (const errno_row &r : errno_rows) {
    SCOPED_TRACE(r.what);
    int err = 12345;
    errno = r.before;
    EXPECT_EQ(tv::errno_to_err(&err, [&] { return leaves_errno(2.5, r.code); }), 2.5);
    EXPECT_EQ(err, r.err);
    // The same for a routine that computes in double throughout.
    err = 12345;
    errno = r.before;
    EXPECT_EQ(tv::errno_to_err<tv::x87_use::none>(&err, [&] { return leaves_errno(2.5, r.code); }),
              2.5);
    EXPECT_EQ(err, r.err);
  }
}

// A _sub form: the routine writes through the result pointer and returns nothing.
TEST(Layers, SpecialFunctionLayerPassesResultPointerForms) {
  dcomplex z{0, 0};
  int err = 12345;
  errno = EDOM;
  tv::errno_to_err(&err, [&] {
    z = dcomplex{1, -1};
    errno = ERANGE;
  });
  EXPECT_EQ(err, ERANGE);
  EXPECT_EQ(z.re, 1);
  EXPECT_EQ(z.im, -1);
}

TEST(Layers, VbaLayerTurnsErrnoIntoInfo) {
  for (const errno_row &r : errno_rows) {
    SCOPED_TRACE(r.what);
    int32_t info = 0;  // the entry point's Info := 0
    errno = r.before;
    EXPECT_EQ(tv::errno_to_info(&info, [&] { return leaves_errno(-4.0, r.code); }), -4.0);
    EXPECT_EQ(info, r.info);
  }
}

TEST(Layers, RejectedArgumentGivesMinusKAndNan) {
  int32_t info = 0;
  errno = 0;
  EXPECT_TRUE(std::isnan(tv::reject_argument(&info, 3)));
  EXPECT_EQ(info, -3);
  EXPECT_EQ(errno, 0) << "a rejection leaves errno alone";
}

// For entry points that map errno themselves: the value and the errno the routine left.
TEST(Layers, ErrnoOfGivesValueAndCode) {
  errno = ERANGE;
  const auto clean = tv::errno_of([] { return leaves_errno(1.0, 0); });
  EXPECT_EQ(clean.value, 1.0);
  EXPECT_EQ(clean.error, 0);
  const auto domain = tv::errno_of([] { return leaves_errno(7.0, EDOM); });
  EXPECT_EQ(domain.value, 7.0);
  EXPECT_EQ(domain.error, EDOM);
}

}  // namespace
