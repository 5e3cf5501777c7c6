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
  const std::int32_t lower =
      in.pick(4) == 0 ? static_cast<std::int32_t>(in.bits()) % 1000 : in.pick(3) - 1;
  int count = wanted;
  switch (in.pick(6)) {
    case 0: count = in.size(10); break;  // any length
    case 1: count = wanted - 1; break;   // one short
    case 2: count = wanted + in.pick(3); break;
    default: break;
  }
  if (count < 0 || count > tvfuzz::cap) count = in.pick(3);
  switch (in.pick(12)) {
    case 0: return vba::array();  // never dimensioned
    case 1: return vba::array(vba::element::Long, {{lower, lower + count - 1}});
    case 2: return vba::array(vba::element::Double, {{lower, lower + count - 1}, {0, in.pick(3)}});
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
      const std::size_t bytes =
          offsetof(SAFEARRAY, rgsabound) + psa->cDims * sizeof(SAFEARRAYBOUND);
      d.bytes.assign(reinterpret_cast<unsigned char *>(psa),
                     reinterpret_cast<unsigned char *>(psa) + bytes);
    }
    s.push_back(d);
  }
  return s;
}

void expect_unchanged(const std::vector<descriptor_state> &before,
                      std::vector<vba::array *> arrays) {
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
  std::int32_t info = 0, irev = 0, kind = 0, neval = 0, last = 0, key = in.size(7),
               limit = in.size(30);
  // The work arrays are made for Limit before anything else; a Limit in the hundreds of millions
  // asks for gigabytes, which the sanitizers take half a minute to mark. A million at most here.
  if (limit > (1 << 20)) limit = 1 << 20;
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
        vba::call(TvQag_r, a, b, result, info, xxs, yys, irev, abserr, neval, tol, tol, key, limit,
                  last);
        break;
      case 4: vba::call(TvDerkf_r, n, t, x, tout, f, yy, info, tt, xx, yy, irev, mode, work); break;
    }
    expect_unchanged(before, all);
    if (irev == 0 && in.pick(3) != 0) break;
    // Answer (the elements the arrays have), or play with the state word and the sizes.
    switch (in.pick(10)) {
      case 0: irev = in.size(5); break;
      case 1:
        n = in.size(6);
        if (n > 64 || n < -64) n = 1;
        break;
      case 2: info = in.size(16); break;
      case 3:
        yy = make_array(in, which == 1 ? m : n);
        all[3] = &yy;
        break;
      default: yys = in.tame(); break;
    }
    if (which == 4 && irev == 0) info = in.flag() ? 1 : info;
  }
}

// The user's VBA procedures: they answer from the arrays they get and, now and then, re-dimension
// or erase them, or change N, as a VBA procedure may.
// An array that a procedure makes with ReDim in a variable of the library's is left to its maker
// (the library frees only what it made); the host's arrays are noted here and freed after the call.
std::uint32_t procedure_mood = 0;
std::vector<SAFEARRAY *> made_in_procedures;
void meddle(SAFEARRAY **var, std::int32_t *n) {
  procedure_mood = procedure_mood * 1103515245u + 12345u;
  switch ((procedure_mood >> 16) % 16) {
    case 0: vba::erase(var); break;
    case 1:
      if (vba::redim(var, vba::element::Double,
                     {{0, static_cast<std::int32_t>((procedure_mood >> 8) % 4)}}))
        made_in_procedures.push_back(*var);
      break;
    case 2: vba::redim_preserve(var, 0); break;
    case 3:
      if (n != nullptr) *n = static_cast<std::int32_t>(procedure_mood >> 20) - 2048;
      break;
    default: break;
  }
}
double first_of(SAFEARRAY **var) {
  SAFEARRAY *a = *var;
  return a != nullptr && a->cDims == 1 && a->cbElements == 8 && a->rgsabound[0].cElements > 0 &&
                 a->pvData != nullptr
             ? static_cast<const double *>(a->pvData)[0]
             : 0.0;
}
double TV_STDCALL scalar_procedure(double *x) {
  return std::exp(-*x * *x) + 0.1 * *x - 0.05;
}
void TV_STDCALL hybrd1_procedure(std::int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                                 std::int32_t *iflag) {
  const double v = first_of(x) - 0.5;
  SAFEARRAY *f = *fvec;
  if (f != nullptr && f->pvData != nullptr && f->cbElements == 8)
    for (std::uint32_t i = 0; i < f->rgsabound[0].cElements; ++i)
      static_cast<double *>(f->pvData)[i] = v * (i + 1);
  meddle((procedure_mood & 1) != 0 ? x : fvec, n);
  if ((procedure_mood >> 24) % 64 == 0) *iflag = -1;
}
void TV_STDCALL lmdif1_procedure(std::int32_t *m, std::int32_t *n, SAFEARRAY **x, SAFEARRAY **fvec,
                                 std::int32_t *iflag) {
  hybrd1_procedure(n, x, fvec, iflag);
  if ((procedure_mood >> 12) % 32 == 0) *m = 0;
}
void TV_STDCALL optif0_procedure(std::int32_t *n, SAFEARRAY **x, double *f) {
  *f = first_of(x) * first_of(x);
  meddle(x, n);
}
void TV_STDCALL derkf_procedure(std::int32_t *n, double *, SAFEARRAY **y, SAFEARRAY **yp) {
  std::int32_t iflag = 0;
  hybrd1_procedure(n, y, yp, &iflag);
}

void callback_forms(tvfuzz::input &in) {
  procedure_mood = in.bits();
  std::int32_t n = in.pick(4) == 0 ? in.size(6) : 1 + in.pick(4);
  if (n > 64 || n < -64) n = 2;
  std::int32_t m = n + in.pick(3), info = 0, kind = 0, neval = 0, last = 0, key = in.size(7);
  std::int32_t limit = in.pick(4) == 0 ? in.size(30) : 20, inf = in.pick(5) - 2, mode = in.pick(3),
               work = 0;
  if (limit > 1000) limit = 1000;
  vba::array x = make_array(in, n), f = make_array(in, m), rtol = make_array(in, n),
             atol = make_array(in, n);
  double tol = in.pick(4) == 0 ? in.value() : 1e-8, r = 0, e = 0, ra = 0, rs = 0, a = 0, b = 1,
         c = 2, t = 0, tout = 1;
  std::vector<vba::array *> all{&x, &f, &rtol, &atol};
  const auto before = snapshot(all);
  switch (in.pick(7)) {
    case 0: vba::call(TvHybrd1, hybrd1_procedure, n, x, f, tol, info); break;
    case 1: vba::call(TvLmdif1, lmdif1_procedure, m, n, x, f, tol, info, kind); break;
    case 2: vba::call(TvOptif0, n, x, optif0_procedure, f, r, info); break;
    case 3:
      vba::call(TvQag, scalar_procedure, a, b, r, info, e, neval, tol, tol, key, limit, last);
      break;
    case 4:
      vba::call(TvQagi, scalar_procedure, a, inf, r, info, e, neval, tol, tol, limit, last);
      break;
    case 5:
      if (in.flag())
        vba::call(TvDfzero, scalar_procedure, b, c, a, tol, tol, info);
      else
        vba::call(TvQk15, scalar_procedure, a, c, r, e, ra, rs);
      break;
    case 6:
      info = in.flag() ? 0 : in.size(16);
      vba::call(TvDerkf, n, derkf_procedure, t, x, tout, rtol, atol, info, mode, work);
      info = -1;  // the work array kept for dense output goes
      vba::call(TvDerkf, n, derkf_procedure, t, x, tout, rtol, atol, info, mode, work);
      break;
  }
  expect_unchanged(before, all);
  for (SAFEARRAY *psa : made_in_procedures)
    if (vba::made_here(psa)) vba::erase(&psa);
  made_in_procedures.clear();
}

void plain_forms(tvfuzz::input &in) {
  std::int32_t n = in.size(8), info = 0, off = in.pick(4) == 0 ? in.size(3) : 0;
  if (off == 0 && in.pick(8) == 0) off = -1;
  std::int32_t incfd = in.pick(4) == 0 ? in.size(3) : 1, ne = in.size(6),
               inc = in.pick(4) == 0 ? in.size(3) : 1;
  if (n > 64 || n < -64) n = 3;
  if (ne > 64 || ne < -64) ne = 2;
  const std::int64_t span64 = n < 1 ? 1
                                    : (n - 1LL) * (incfd < 1   ? 1
                                                   : incfd > 4 ? 4
                                                               : incfd) +
                                          1 + (off > 0 && off < 8 ? off : 0);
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
      std::int32_t iflag = in.pick(2), iter = 0,
                   maxiter = in.pick(6) == 0 ? -in.pick(3) : in.pick(200);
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
    switch (in.pick(3)) {
      case 0: reverse_forms(in); break;
      case 1: plain_forms(in); break;
      case 2: callback_forms(in); break;
    }
  }
  return 0;
}
