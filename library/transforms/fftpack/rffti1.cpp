// Factors n for the passes and fills the twiddle table (n >= 2).
#include <cmath>

#include "fft_views.h"
#include "fftpack.h"

namespace tv {

void RFFTI1(const int *n, double *wa, double *fac) {
  const int N = *n;
  const fft_view1<double> WA(wa), FAC(fac);

  // Trial division by 4, 2, 3, 5, 7, 9, 11, ... Each factor 2 is moved to the front, so the
  // record reads: at most one 2, the 4s, the 3s, the 5s, then the larger primes ascending.
  int nl = N, nf = 0;
  int ntry = 0;
  for (int j = 1; nl != 1; ++j) {
    ntry = j <= 4 ? (j == 1 ? 4 : j == 2 ? 2 : j == 3 ? 3 : 5) : ntry + 2;
    while (nl % ntry == 0) {
      ++nf;
      FAC(nf + 2) = ntry;
      nl /= ntry;
      if (ntry == 2 && nf != 1) {
        for (int i = nf; i >= 2; --i) FAC(i + 2) = FAC(i + 1);
        FAC(3) = 2;
      }
      if (nl == 1) break;
    }
  }
  FAC(1) = N;
  FAC(2) = nf;

  const double tpi = 8.0 * std::atan(1.0);
  const double argh = tpi / N;
  int is = 0;
  int l1 = 1;
  for (int k1 = 1; k1 <= nf - 1; ++k1) {
    const int ip = static_cast<int>(FAC(k1 + 2));
    const int l2 = l1 * ip;
    const int ido = N / l2;
    for (int j = 1; j <= ip - 1; ++j) {
      const double argld = static_cast<double>(j * l1) * argh;
      for (int i = 1; i <= (ido - 1) / 2; ++i) {
        const double arg = i * argld;
        WA(is + 2 * i - 1) = std::cos(arg);
        WA(is + 2 * i) = std::sin(arg);
      }
      is += ido;
    }
    l1 = l2;
  }
}

}  // namespace tv
