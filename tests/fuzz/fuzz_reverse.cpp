// Fuzz target: scripts over the reverse-communication forms. Problems of every family are started
// with hostile sizes in arrays sized exactly for them, interleaved, answered with hostile values,
// abandoned, continued with stale state words, with other sizes (arrays sized for those), with
// their caller-owned indices overwritten, and interrupted by callback forms that leave by longjmp.
// Every script ends with a fresh solve of a fixed problem of each family, which must give the bits
// that a clean process gave.
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "tarvex.h"

namespace {

using tvfuzz::cap;

enum family { hybrd1, lmdif1, optif0, qag, qagi, qk15, derkf, dfzero, dfmin, families };

// The function every answer comes from: smooth in the point, so that problems make progress.
double smooth(const double *x, int n, int k) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += (x[i] - 0.25 * (i + k)) * (x[i] - 0.25 * (i + k));
  return s - 0.5 + 0.1 * k;
}

// One problem in progress, with arrays sized exactly for its own sizes.
struct problem {
  family fam = hybrd1;
  int n = 0, m = 0, lw = 0, liw = 0, mode = 0, itol = 0, key = 0, inf = 0;
  int irev = 0, info = 0;
  double tol = 1e-8, a = 0, b = 1, t = 0, tt = 0, xx1 = 0, yy1 = 0, result = 0, abserr = 0;
  double resabs = 0, resasc = 0, fpls = 0;
  int neval = 0, last = 0;
  std::vector<double> x, f, wa, xx, yy, xpls, rtol, atol;
  std::vector<int> iwa;

  static std::size_t len(int v) { return v < 1 ? 1 : static_cast<std::size_t>(v); }
  void lay_out() {
    x.assign(len(n), 0.5);
    f.assign(len(fam == lmdif1 ? m : n), 0.0);
    xx.assign(len(n), 0.0);
    yy.assign(len(fam == lmdif1 ? m : n), 0.0);
    xpls.assign(len(n), 0.0);
    wa.assign(len(lw), 0.0);
    iwa.assign(len(liw), 0);
    rtol.assign(itol == 1 ? len(n) : 1, 1e-7);
    atol.assign(itol == 1 ? len(n) : 1, 1e-9);
  }

  // One call with the state word as it stands.
  void call() {
    switch (fam) {
      case hybrd1:
        _hybrd1_r(n, x.data(), f.data(), tol, wa.data(), lw, &info, xx.data(), yy.data(), &irev);
        break;
      case lmdif1:
        _lmdif1_r(m, n, x.data(), f.data(), tol, wa.data(), lw, iwa.data(), &info, xx.data(),
                  yy.data(), &irev);
        break;
      case optif0:
        _optif0_r(n, x.data(), xpls.data(), &fpls, wa.data(), lw, &info, xx.data(), yy1, &irev);
        break;
      case qag:
        _qag_r(a, b, 0, tol, key, liw, &result, &abserr, &neval, &last, wa.data(), lw, iwa.data(),
               &info, &xx1, yy1, &irev);
        break;
      case qagi:
        _qagi_r(a, inf, 0, tol, liw, &result, &abserr, &neval, &last, wa.data(), lw, iwa.data(),
                &info, &xx1, yy1, &irev);
        break;
      case qk15: _qk15_r(a, b, &result, &abserr, &resabs, &resasc, &xx1, yy1, &irev); break;
      case derkf:
        _derkf_r(n, &t, x.data(), b, rtol.data(), atol.data(), itol, mode, wa.data(), lw,
                 iwa.data(), liw, &info, &tt, xx.data(), yy.data(), &irev);
        break;
      case dfzero: _dfzero_r(&a, &b, 0.3, tol, tol, &info, &xx1, yy1, &irev); break;
      case dfmin: _dfmin_r(a, b, tol, &xx1, yy1, &irev); break;
      default: break;
    }
  }
  // The answer to the request outstanding, from smooth() or, when hostile, from the input.
  void answer(tvfuzz::input *in) {
    auto v = [&](const double *p, int k, int dim) {
      return in != nullptr ? in->value() : smooth(p, dim, k);
    };
    switch (fam) {
      case hybrd1:
      case lmdif1:
      case derkf:
        for (std::size_t i = 0; i < yy.size(); ++i)
          yy[i] = v(xx.data(), static_cast<int>(i), n > 0 ? n : 0);
        if (fam == derkf)
          for (std::size_t i = 0; i < yy.size(); ++i) yy[i] = in != nullptr ? in->value() : -xx[i];
        break;
      case optif0: yy1 = v(xx.data(), 0, n > 0 ? n : 0); break;
      default: yy1 = in != nullptr ? in->value() : std::exp(-xx1 * xx1) + 0.1 * xx1 - 0.05; break;
    }
  }
  void run_to_end() {
    for (int calls = 0; calls < 200000; ++calls) {
      call();
      if (irev == 0) return;
      answer(nullptr);
    }
    std::abort();  // a problem that never ends is a hang
  }
};

// A fixed problem of each family, as a clean process solves it.
problem fixed(family fam) {
  problem p;
  p.fam = fam;
  switch (fam) {
    case hybrd1:
      p.n = 3;
      p.lw = 3 * (3 * 3 + 13) / 2;
      break;
    case lmdif1:
      p.m = 4;
      p.n = 2;
      p.lw = 4 + 2 * (4 + 5);
      p.liw = 2;
      break;
    case optif0:
      p.n = 3;
      p.lw = 3 * 13;
      break;
    case qag:
    case qagi:  // the 10/21 pair on [0, 1], or the half-line from 0
      p.key = 2;
      p.inf = 1;
      p.liw = 50;
      p.lw = 200;
      p.tol = 1e-10;
      break;
    case qk15: p.b = 2; break;
    case derkf:
      p.n = 2;
      p.b = 2;
      p.lw = 11 * 2 + 20;
      p.liw = 20;
      p.mode = 2;
      p.itol = 1;
      break;
    case dfzero:
      p.a = -3;
      p.b = 4;
      break;
    case dfmin:
      p.a = -2;
      p.b = 3;
      p.tol = 1e-7;
      break;
    default: break;
  }
  p.lay_out();
  return p;
}

// The bits of what a problem hands back when it ends.
std::vector<unsigned char> outcome(const problem &p) {
  std::vector<unsigned char> o;
  auto add = [&](const void *v, std::size_t bytes) {
    o.insert(o.end(), static_cast<const unsigned char *>(v),
             static_cast<const unsigned char *>(v) + bytes);
  };
  add(p.x.data(), p.x.size() * sizeof(double));
  add(p.f.data(), p.f.size() * sizeof(double));
  add(p.xpls.data(), p.xpls.size() * sizeof(double));
  for (const double *v : {&p.result, &p.abserr, &p.fpls, &p.t, &p.a, &p.b, &p.xx1})
    add(v, sizeof(double));
  for (const int *v : {&p.info, &p.neval, &p.last}) add(v, sizeof(int));
  add(p.wa.data(), (p.fam == derkf ? 1 : p.wa.size()) * sizeof(double));
  return o;
}

std::vector<unsigned char> reference[families];

std::vector<unsigned char> solve_fixed(family fam) {
  problem p = fixed(fam);
  p.run_to_end();
  if (fam == derkf) {
    p.info = 1;  // on to a second output point
    p.b = 3;
    p.run_to_end();
  }
  return outcome(p);
}

// ---- Callback forms that leave by longjmp
// --------------------------------------------------------

std::jmp_buf escape;
int evaluations_left = 0;
void count_down() {
  if (--evaluations_left == 0) std::longjmp(escape, 1);
}
double TV_CDECL jump_scalar(double x) {
  count_down();
  return std::exp(-x * x) + 0.1 * x - 0.05;
}
void TV_CDECL jump_vector(int n, const double *x, double *f, int *) {
  count_down();
  for (int i = 0; i < n; ++i) f[i] = smooth(x, n, i);
}
void TV_CDECL jump_lsq(int m, int n, const double *x, double *f, int *) {
  count_down();
  for (int i = 0; i < m; ++i) f[i] = smooth(x, n, i);
}
void TV_CDECL jump_min(int n, const double *x, double *f) {
  count_down();
  *f = smooth(x, n, 0);
}
void TV_CDECL jump_ode(int n, double, const double *y, double *yp) {
  count_down();
  for (int i = 0; i < n; ++i) yp[i] = -y[i];
}

void callback_form(tvfuzz::input &in) {
  evaluations_left = 1 + in.pick(300);
  const int which = in.pick(8);
  int n = 1 + in.pick(4), m = n + in.pick(3), info = 0, last = 0, neval = 0;
  std::vector<double> x(n, 0.5), f(m),
      wa(static_cast<std::size_t>(n * (3 * n + 17) / 2 + m * (n + 6) + n * (n + 11) + 11 * n + 20));
  std::vector<int> iwa(64);
  double r = 0, e = 0, ra = 0, rs = 0, b = -3, c = 4, t = 0;
  if (setjmp(escape) != 0) return;
  switch (which) {
    case 0:
      _hybrd1(jump_vector, n, x.data(), f.data(), 1e-8, wa.data(), n * (3 * n + 17) / 2, &info);
      break;
    case 1:
      _lmdif1(jump_lsq, m, n, x.data(), f.data(), 1e-8, wa.data(), (m + 6) * n + 2 * m, iwa.data(),
              &info);
      break;
    case 2:
      if (n >= 2) _optif0(n, x.data(), jump_min, f.data(), &r, wa.data(), n * (n + 11), &info);
      break;
    case 3:
      _qag(jump_scalar, 0, 1, 0, 1e-12, in.pick(7), 16, &r, &e, &neval, &last, wa.data(), 64,
           iwa.data(), &info);
      break;
    case 4:
      _qagi(jump_scalar, 0, in.pick(3) - 1, 0, 1e-12, 16, &r, &e, &neval, &last, wa.data(), 64,
            iwa.data(), &info);
      break;
    case 5: _qk15(jump_scalar, 0, 2, &r, &e, &ra, &rs); break;
    case 6:
      _derkf(n, jump_ode, &t, x.data(), 5, &r, &e, 0, in.pick(3), wa.data(), 11 * n + 20,
             iwa.data(), 20, &info);
      break;
    case 7:
      if (in.flag())
        _dfzero(jump_scalar, &b, &c, 0.3, 1e-12, 0, &info);
      else
        _dfmin(-2, 3, jump_scalar, 1e-9);
      break;
  }
}

// ---- The script
// ------------------------------------------------------------------------------------

// Sizes for a family's problem: mostly sound ones, often hostile.
void choose_sizes(problem &p, tvfuzz::input &in) {
  auto sz = [&](int sound) { return in.pick(3) == 0 ? in.size(8) : sound; };
  p.n = sz(1 + in.pick(4));
  p.m = sz(p.n >= 0 && p.n <= 8 ? p.n + in.pick(3) : 1);
  const std::int64_t n = p.n < 0 || p.n > cap ? 0 : p.n, m = p.m < 0 || p.m > cap ? 0 : p.m;
  std::int64_t need = 0;
  switch (p.fam) {
    case hybrd1: need = n * (3 * n + 13) / 2; break;
    case lmdif1:
      need = m + n * (m + 5);
      p.liw = static_cast<int>(n);
      break;
    case optif0: need = n * (n + 10); break;
    case qag:
    case qagi:
      p.liw = sz(1 + in.pick(40));
      need = p.liw > cap ? 0 : 4LL * p.liw;
      break;
    case derkf:
      p.mode = in.pick(4);
      p.itol = in.flag() ? 1 : 0;
      need = (p.mode == 2 ? 9 : 7) * n + 20;
      p.liw = in.pick(6) == 0 ? in.size(24) : 20;
      break;
    default: break;
  }
  p.lw = static_cast<int>(need < 0 || need > cap ? 1 : need);
  if (in.pick(4) == 0) p.lw = in.size(60);  // too short or longer than needed
  if (p.n > cap || p.m > cap || p.liw > cap || p.lw > cap) {
    p.n = p.m = 1;
    p.liw = p.fam == qag || p.fam == qagi ? 1 : p.fam == derkf ? 20 : 1;
    p.lw = 4;
  }
  p.key = in.size(8);
  p.inf = in.pick(5) - 2;
  p.tol = in.pick(4) == 0 ? in.value() : 1e-8;
  p.a = in.pick(4) == 0 ? in.value() : -1;
  p.b = in.pick(4) == 0 ? in.value() : 2;
  p.lay_out();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  for (int k = 0; k < families; ++k) reference[k] = solve_fixed(static_cast<family>(k));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  tvfuzz::input in(data, size);
  std::vector<problem> live;
  for (int op = 0; op < 64 && !in.empty(); ++op) {
    const int what = in.pick(8);
    if (what == 0 || live.empty()) {  // start a problem
      problem p;
      p.fam = static_cast<family>(in.pick(families));
      choose_sizes(p, in);
      p.irev = 0;
      p.call();
      if (live.size() < 4) live.push_back(std::move(p));
      continue;
    }
    problem &p = live[in.pick(static_cast<int>(live.size()))];
    switch (what) {
      case 1:
      case 2: {  // answer and continue, for a while
        const int steps = 1 + in.pick(40);
        for (int s = 0; s < steps && p.irev != 0; ++s) {
          p.answer(in.pick(8) == 0 ? &in : nullptr);
          p.call();
        }
        break;
      }
      case 3: {  // the same state word, with other sizes and arrays sized for them
        const int irev = p.irev;
        const int info = p.info;
        choose_sizes(p, in);
        p.irev = irev;
        p.info = info;
        p.call();
        break;
      }
      case 4:  // a stale or foreign state word
        p.irev = in.size(60);
        p.call();
        break;
      case 5:  // the caller's indices or codes overwritten between calls
        if (!p.iwa.empty()) {
          const int v = in.size(1 << 20);
          p.iwa[in.pick(static_cast<int>(p.iwa.size()))] = in.flag() && v != INT_MIN ? -v : v;
        }
        if (p.fam == derkf) p.info = in.size(20);
        p.call();
        break;
      case 6:  // a callback form in between, left by longjmp
        callback_form(in);
        break;
      case 7:  // abandoned
        live.erase(live.begin() + in.pick(static_cast<int>(live.size())));
        break;
    }
  }
  // Whatever happened, a fresh start of each family gives the clean process's bits.
  for (int k = 0; k < families; ++k)
    if (solve_fixed(static_cast<family>(k)) != reference[k]) std::abort();
  return 0;
}
