// TvRpzero2: the same zeros as the C entry point from VBA arrays of any lower bound, the Info codes
// in argument order (sizes counted without wrapping), the workspace and its failure, the default
// sweep limit, and every lock released.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "allocation_seam.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

using vba::element;

struct vba_call {
  vba::array a, zr, zi, s;
  std::int32_t info = 12345, iter = -1;
};

// Arrays A(lower To lower + N), Zr, Zi, S(lower To lower + N - 1), S filled with 99.
vba_call arrays_for(const std::vector<double> &a, std::int32_t lower) {
  const int n = static_cast<int>(a.size()) - 1;
  vba_call c;
  c.a = vba::array::doubles(lower, a);
  c.zr = vba::array::doubles(lower, std::vector<double>(n, 0.0));
  c.zi = vba::array::doubles(lower, std::vector<double>(n, 0.0));
  c.s = vba::array::doubles(lower, std::vector<double>(n, 99.0));
  return c;
}

void call(vba_call &c, std::int32_t n, std::int32_t iflag, std::int32_t maxiter) {
  vba::call(TvRpzero2, n, c.a, c.zr, c.zi, iflag, c.s, c.info, c.iter, maxiter);
}

TEST(TvRpzero2, SameZerosAsTheCEntryPoint) {
  struct row {
    const char *what;
    std::vector<double> a;
    std::int32_t lower;
  } rows[] = {
      {"zeros 1, 2, 3 from 1-based arrays", {1, -6, 11, -6}, 1},
      {"z^2 + 1 from 0-based arrays", {1, 0, 1}, 0},
      {"z^2 (z - 1)(z + 2) from arrays based at -3", {1, 1, -2, 0, 0}, -3},
  };
  for (const row &k : rows) {
    const int n = static_cast<int>(k.a.size()) - 1;
    std::vector<double> a = k.a, zr(n), zi(n), s(n), work(8 * n + 6);
    int iter = -1, info = 7;
    _rpzero2(n, a.data(), zr.data(), zi.data(), 0, 25 * n, &iter, s.data(), work.data(), &info);
    ASSERT_EQ(info, 0) << k.what;

    vba_call c = arrays_for(k.a, k.lower);
    call(c, n, 0, 0);
    EXPECT_EQ(c.info, 0) << k.what;
    EXPECT_EQ(c.iter, iter) << k.what;
    EXPECT_EQ(c.zr.as_doubles(), zr) << k.what;
    EXPECT_EQ(c.zi.as_doubles(), zi) << k.what;
    EXPECT_EQ(c.s.as_doubles(), s) << k.what;
    EXPECT_EQ(c.a.as_doubles(), k.a) << k.what;
  }
  // Arrays longer than N: the zeros fill the first N elements, the rest stay.
  vba_call c = arrays_for({1, -3, 2, 55, 55}, 1);
  call(c, 2, 0, 0);
  EXPECT_EQ(c.info, 0);
  EXPECT_EQ(c.s.as_doubles()[2], 99.0);
  EXPECT_EQ(c.s.as_doubles()[3], 99.0);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

TEST(TvRpzero2, InfoCodesInArgumentOrder) {
  using change = std::function<void(vba_call &)>;
  const change none = [](vba_call &) {};
  auto replace = [](vba::array vba_call::*which, std::function<vba::array()> make) {
    return change([which, make](vba_call &c) { c.*which = make(); });
  };
  const auto undimensioned = [] { return vba::array(); };
  const auto short_vector = [] { return vba::array::doubles(1, {1, 1}); };
  struct row {
    const char *what;
    std::int32_t n;
    change damage;
    std::int32_t info;
  } rows[] = {
      {"N = 0", 0, none, -1},
      {"N < 0", -4, none, -1},
      {"N is checked before A", 0, replace(&vba_call::a, undimensioned), -1},
      {"A undimensioned", 3, replace(&vba_call::a, undimensioned), -2},
      {"A with N elements, not N + 1", 3, replace(&vba_call::a, [] {
         return vba::array::doubles(1, {1, -6, 11});
       }), -2},
      {"A two-dimensional", 3, replace(&vba_call::a, [] {
         return vba::array::matrix(1, 1, 4, 1, {1, -6, 11, -6});
       }), -2},
      {"A of Singles", 3, replace(&vba_call::a, [] {
         return vba::array(element::Single, {{1, 8}});
       }), -2},
      {"A is checked before Zr", 3, [](vba_call &c) {
         c.a = vba::array();
         c.zr = vba::array();
       }, -2},
      {"Zr too short", 3, replace(&vba_call::zr, short_vector), -3},
      {"Zi undimensioned", 3, replace(&vba_call::zi, undimensioned), -4},
      {"S too short", 3, replace(&vba_call::s, short_vector), -6},
      {"A(1) = 0, from the C entry point", 3, [](vba_call &c) { c.a.at<double>(1) = 0; }, -2},
      // N + 1 and 8N + 6 would wrap in 32 bits and let any array pass.
      {"N = 2^31 - 1: N + 1 does not fit", INT_MAX, none, -2},
  };
  for (const row &k : rows) {
    vba_call c = arrays_for({1, -6, 11, -6}, 1);
    k.damage(c);
    call(c, k.n, 0, 0);
    EXPECT_EQ(c.info, k.info) << k.what;
    EXPECT_EQ(c.iter, -1) << k.what;
    for (const std::string &fault : vba::take_lock_faults()) ADD_FAILURE() << k.what << ": " << fault;
  }
}

TEST(TvRpzero2, WorkspaceOf8NPlus6DoublesOrInfoMinus100) {
  {
    tvtest::scoped_allocator seam;
    vba_call c = arrays_for({1, -6, 11, -6}, 1);
    call(c, 3, 0, 0);
    EXPECT_EQ(c.info, 0);
    EXPECT_EQ(seam.requests(), (std::vector<std::uint64_t>{(8 * 3 + 6) * 8}));
  }
  tvtest::scoped_allocator refuse_first({1});
  vba_call c = arrays_for({1, -6, 11, -6}, 1);
  call(c, 3, 0, 0);
  EXPECT_EQ(c.info, -100);
  EXPECT_EQ(c.iter, -1);
  EXPECT_EQ(c.s.as_doubles(), (std::vector<double>{99, 99, 99}));
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

// Descriptors that claim more elements than their data holds: the library must not get as far as
// reading them, since the workspace is refused first. 8N + 6 doubles for N = 2^29 (2^32 + 6) are
// asked for in full where a size_t carries their bytes, and refused unasked where it does not (in
// 32 bits the count would have wrapped to 6).
TEST(TvRpzero2, WorkspaceSizeDoesNotWrap) {
  const std::int32_t n = 1 << 29;
  double storage[4] = {1, 2, 3, 4};
  auto claiming = [&](std::uint32_t elements) {
    SAFEARRAY psa{};
    psa.cDims = 1;
    psa.cbElements = 8;
    psa.pvData = storage;
    psa.rgsabound[0] = {elements, 1};
    return psa;
  };
  SAFEARRAY a = claiming(n + 1), zr = claiming(n), zi = claiming(n), s = claiming(n);
  SAFEARRAY *pa = &a, *pzr = &zr, *pzi = &zi, *ps = &s;
  std::int32_t iflag = 0, info = 0, iter = -1, maxiter = 0;
  tvtest::scoped_allocator refuse_all({}, true);
  TvRpzero2(&n, &pa, &pzr, &pzi, &iflag, &ps, &info, &iter, &maxiter);
  EXPECT_EQ(info, -100);
  const std::uint64_t bytes = (8 * std::uint64_t{1u << 29} + 6) * 8;
  EXPECT_EQ(refuse_all.requests(), bytes <= SIZE_MAX ? std::vector<std::uint64_t>{bytes}
                                                     : std::vector<std::uint64_t>{});
  for (const SAFEARRAY *p : {&a, &zr, &zi, &s}) EXPECT_EQ(p->cLocks, 0u);
}

// Two equal starting values never converge (the correction divides by their difference), so the
// sweeps made are the limit.
TEST(TvRpzero2, MaxIterZeroOrLessMeans25NSweeps) {
  struct row {
    std::int32_t maxiter;
    std::int32_t iter;
  } rows[] = {{0, 50}, {-4, 50}, {7, 7}};
  for (const row &k : rows) {
    vba_call c = arrays_for({1, -3, 2}, 1);
    c.zr.at<double>(1) = c.zr.at<double>(2) = 1.5;
    call(c, 2, 1, k.maxiter);
    EXPECT_EQ(c.info, 1) << k.maxiter;
    EXPECT_EQ(c.iter, k.iter) << k.maxiter;
  }
  // With Iflag 0 the same polynomial converges well within its limit.
  vba_call c = arrays_for({1, -3, 2}, 1);
  call(c, 2, 0, 0);
  EXPECT_EQ(c.info, 0);
  EXPECT_LT(c.iter, 50);
  EXPECT_TRUE(vba::take_lock_faults().empty());
}

}  // namespace
