// Fuzz target: the Tv entry points called as VBA calls them, with arrays laid out by the stand-in
// VBA runtime (any lower bounds, one or two dimensions, Double or another element type, too short
// or long enough) and scalars by reference; reverse-communication forms driven through hostile
// IRev sequences. After every call each descriptor must be as it was (dimensions, element size,
// data, bounds) and every lock taken must have been released.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

struct descriptor_state {
  SAFEARRAY *psa;
  std::vector<unsigned char> bytes;
};

// An array argument as a VBA caller might hand it over.
vba::array make_array(tvfuzz::input &in, int wanted) {
  if (wanted < 0 || wanted > tvfuzz::cap) wanted = 0;
  const std::int32_t lower = in.pick(4) == 0 ? static_cast<std::int32_t>(in.bits()) % 1000 : in.pick(3) - 1;
  int count = wanted;
  switch (in.pick(6)) {
    case 0: count = in.size(10); break;   // any length
    case 1: count = wanted - 1; break;    // one short
    case 2: count = wanted + in.pick(3); break;
    default: break;
  }
  if (count < 0 || count > tvfuzz::cap) count = in.pick(3);
  switch (in.pick(12)) {
    case 0:
      return vba::array();  // never dimensioned
    case 1:
      return vba::array(vba::element::Long, {{lower, lower + count - 1}});
    case 2:
      return vba::array(vba::element::Double, {{lower, lower + count - 1}, {0, in.pick(3)}});
    default: {
      std::vector<double> v(static_cast<std::size_t>(count));
      for (double &e : v) e = in.pick(3) == 0 ? in.value() : in.tame();
      return vba::array::doubles(lower, v);
    }
  }
}

std::vector<descriptor_state> snapshot(std::vector<vba::array *> arrays) {
  std::vector<descriptor_state> s;
  for (vba::array *a : arrays) {
    SAFEARRAY *psa = a->descriptor();
    descriptor_state d{psa, {}};
    if (psa != nullptr) {
      const std::size_t bytes = offsetof(SAFEARRAY, rgsabound) + psa->cDims * sizeof(SAFEARRAYBOUND);
      d.bytes.assign(reinterpret_cast<unsigned char *>(psa), reinterpret_cast<unsigned char *>(psa) + bytes);
    }
    s.push_back(d);
  }
  return s;
}

void expect_unchanged(const std::vector<descriptor_state> &before, std::vector<vba::array *> arrays) {
  const std::vector<descriptor_state> after = snapshot(arrays);
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i].psa != after[i].psa || before[i].bytes != after[i].bytes) std::abort();
  if (!vba::take_lock_faults().empty()) std::abort();
}

// The reverse-communication records of the VBA layer, driven as a script.
void reverse_forms(tvfuzz::input &in) {
  const int which = in.pick(5);
  std::int32_t n = in.pick(4) == 0 ? in.size(6) : 1 + in.pick(4);
  if (n > 64 || n < -64) n = 2;
  std::int32_t m = n + in.pick(3);
  vba::array x = make_array(in, n), f = make_array(in, which == 1 ? m : n), xx = make_array(in, n),
             yy = make_array(in, which == 1 ? m : n);
  std::int32_t info = 0, irev = 0, kind = 0, neval = 0, last = 0, key = in.size(7), limit = in.size(30);
  std::int32_t mode = in.pick(3), work = 0;
  double tol = in.pick(4) == 0 ? in.value() : 1e-8, fpls = 0, xxs = 0, yys = 0, result = 0,
         abserr = 0, a = 0, b = 1, t = 0, tt = 0, tout = 2;
  std::vector<vba::array *> all{&x, &f, &xx, &yy};
  for (int calls = 0; calls < 60; ++calls) {
    const auto before = snapshot(all);
    switch (which) {
      case 0: vba::call(TvHybrd1_r, n, x, f, tol, info, xx, yy, irev); break;
      case 1: vba::call(TvLmdif1_r, m, n, x, f, tol, info, xx, yy, irev, kind); break;
      case 2: vba::call(TvOptif0_r, n, x, f, fpls, info, xx, yys, irev); break;
      case 3:
        vba::call(TvQag_r, a, b, result, info, xxs, yys, irev, abserr, neval, tol, tol, key, limit, last);
        break;
      case 4:
        vba::call(TvDerkf_r, n, t, x, tout, f, yy, info, tt, xx, yy, irev, mode, work);
        break;
    }
    expect_unchanged(before, all);
    if (irev == 0 && in.pick(3) != 0) break;
    // Answer (the elements the arrays have), or play with the state word and the sizes.
    switch (in.pick(10)) {
      case 0: irev = in.size(5); break;
      case 1: n = in.size(6); if (n > 64 || n < -64) n = 1; break;
      case 2: info = in.size(16); break;
      case 3: yy = make_array(in, which == 1 ? m : n); all[3] = &yy; break;
      default: yys = in.tame(); break;
    }
    if (which == 4 && irev == 0) info = in.flag() ? 1 : info;
  }
}

void plain_forms(tvfuzz::input &in) {
  std::int32_t n = in.size(8), info = 0, off = in.pick(4) == 0 ? in.size(3) : 0;
  if (off == 0 && in.pick(8) == 0) off = -1;
  std::int32_t incfd = in.pick(4) == 0 ? in.size(3) : 1, ne = in.size(6), inc = in.pick(4) == 0 ? in.size(3) : 1;
  if (n > 64 || n < -64) n = 3;
  if (ne > 64 || ne < -64) ne = 2;
  const std::int64_t span64 = n < 1 ? 1 : (n - 1LL) * (incfd < 1 ? 1 : incfd > 4 ? 4 : incfd) + 1 + (off > 0 && off < 8 ? off : 0);
  const int span = static_cast<int>(span64);
  vba::array x = make_array(in, n), f = make_array(in, span), d = make_array(in, span),
             xe = make_array(in, ne), fe = make_array(in, ne);
  VARIANT_BOOL skip = static_cast<VARIANT_BOOL>(in.pick(3) - 1);
  double lo = in.value(), hi = in.value();
  std::vector<vba::array *> all{&x, &f, &d, &xe, &fe};
  const auto before = snapshot(all);
  switch (in.pick(7)) {
    case 0: vba::call(TvPchse, n, x, f, d, info, off, incfd); break;
    case 1: vba::call(TvPchfe, n, x, f, d, ne, xe, fe, info, skip, off, incfd); break;
    case 2: vba::call(TvPchia, n, x, f, d, lo, hi, info, skip, off, incfd); break;
    case 3: vba::call(TvRfft1i, n, x, info); break;
    case 4:
      if (in.flag())
        vba::call(TvRfft1f, n, f, x, info, inc);
      else
        vba::call(TvRfft1b, n, f, x, info, inc);
      break;
    case 5: {
      std::int32_t iflag = in.pick(2), iter = 0, maxiter = in.pick(6) == 0 ? -in.pick(3) : in.pick(200);
      vba::call(TvRpzero2, n, x, f, d, iflag, xe, info, iter, maxiter);
      break;
    }
    case 6: {
      std::int32_t nrhs = in.size(3);
      vba::call(TvDgesv, n, x, xe, f, info, nrhs);
      break;
    }
  }
  expect_unchanged(before, all);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  tvfuzz::input in(data, size);
  for (int op = 0; op < 8 && !in.empty(); ++op) {
    if (in.flag())
      reverse_forms(in);
    else
      plain_forms(in);
  }
  return 0;
}
