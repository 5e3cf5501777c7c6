// The transform over the sequences of a general pass, which R1FGKF and R1FGKB share.
#include <cmath>

#include "fft_pass.h"
#include "fft_views.h"
#include "fftpack.h"

TV_FFT_BEGIN

namespace {

// Several rotations l side by side, one per lane: each lane's values are the ones the loop over
// l would form one at a time, by the same operations in the same order.
#if defined(__AVX__)
using rotation_lanes = fft_quad;
#else
using rotation_lanes = fft_pair;
#endif
constexpr int lane_count = sizeof(rotation_lanes) / sizeof(double);
constexpr int vectors = 2;  // two registers of lanes, so that their recurrences overlap
constexpr int block = vectors * lane_count;

// The sums of position ik for rotations l .. l+block-1, whose first powers (cos, sin) are c and s.
// Each rotation's powers come by its own recurrence, and the sums collect over j in the published
// order; what the lanes gain is that block recurrences run at once instead of one after another,
// which is what a pass with few positions per sequence waits on.
void sums_of_block(int ip, int ik, int l, const rotation_lanes (&c)[vectors],
                   const rotation_lanes (&s)[vectors], const fft_view2<double> &from,
                   const fft_view2<double> &to) {
  const int ipph = (ip + 1) / 2;
  const int ipp2 = ip + 2;
  rotation_lanes ar2[vectors], ai2[vectors], cos_sum[vectors], sin_sum[vectors];
  const double first = from(ik, 1), second = from(ik, 2), last = from(ik, ip);
  for (int v = 0; v < vectors; ++v) {
    cos_sum[v] = first + c[v] * second;
    sin_sum[v] = s[v] * last;
    ar2[v] = c[v];
    ai2[v] = s[v];
  }
  for (int j = 3; j <= ipph; ++j) {
    const double xj = from(ik, j), xjc = from(ik, ipp2 - j);
    for (int v = 0; v < vectors; ++v) {
      const rotation_lanes ar2h = c[v] * ar2[v] - s[v] * ai2[v];
      ai2[v] = c[v] * ai2[v] + s[v] * ar2[v];
      ar2[v] = ar2h;
      cos_sum[v] = cos_sum[v] + ar2[v] * xj;
      sin_sum[v] = sin_sum[v] + ai2[v] * xjc;
    }
  }
  for (int b = 0; b < block; ++b) {
    to(ik, l + b) = cos_sum[b / lane_count][b % lane_count];
    to(ik, ipp2 - (l + b)) = sin_sum[b / lane_count][b % lane_count];
  }
}

}  // namespace

void fft_rotation_sums(int ip, int idl1, const fft_view2<double> &from,
                       const fft_view2<double> &to) {
  // 2π = 8·atan(1); cos and sin of 2π/IP, every other rotation from them by recurrence, as in the
  // published routines: rotation l is the (l-1)-th power, and within it rotation j the (j-1)-th
  // power of rotation l.
  const double tpi = 6.283185307179586;
  const double arg = tpi / ip;
  const double dcp = std::cos(arg);
  const double dsp = std::sin(arg);
  const int ipph = (ip + 1) / 2;
  const int ipp2 = ip + 2;

  double ar1 = 1.0, ai1 = 0.0;
  int l = 2;
  // With few positions (a prime length has one) each rotation's sums are one chain of dependent
  // operations, so rotations go a block at a time; with more, the positions fill the pipeline.
  if (idl1 <= 3) {
    for (; l + block - 1 <= ipph; l += block) {
      rotation_lanes c[vectors], s[vectors];
      for (int b = 0; b < block; ++b) {
        const double ar1h = dcp * ar1 - dsp * ai1;
        ai1 = dcp * ai1 + dsp * ar1;
        ar1 = ar1h;
        c[b / lane_count][b % lane_count] = ar1;
        s[b / lane_count][b % lane_count] = ai1;
      }
      for (int ik = 1; ik <= idl1; ++ik) sums_of_block(ip, ik, l, c, s, from, to);
    }
  }
  for (; l <= ipph; ++l) {
    const int lc = ipp2 - l;
    const double ar1h = dcp * ar1 - dsp * ai1;
    ai1 = dcp * ai1 + dsp * ar1;
    ar1 = ar1h;
    for (int ik = 1; ik <= idl1; ++ik) {
      to(ik, l) = from(ik, 1) + ar1 * from(ik, 2);
      to(ik, lc) = ai1 * from(ik, ip);
    }
    const double dc2 = ar1, ds2 = ai1;
    double ar2 = ar1, ai2 = ai1;
    for (int j = 3; j <= ipph; ++j) {
      const int jc = ipp2 - j;
      const double ar2h = dc2 * ar2 - ds2 * ai2;
      ai2 = dc2 * ai2 + ds2 * ar2;
      ar2 = ar2h;
      for (int ik = 1; ik <= idl1; ++ik) {
        to(ik, l) = to(ik, l) + ar2 * from(ik, j);
        to(ik, lc) = to(ik, lc) + ai2 * from(ik, jc);
      }
    }
  }
}

TV_FFT_END
