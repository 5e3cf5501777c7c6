// The work array of the real FFT's VBA entry points: N doubles from the heap, and Info -100 with
// nothing touched and every lock released when the heap refuses it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_seam.h"
#include "tarvex_vba.h"
#include "vba_host.h"

namespace {

TEST(RfftVbaWork, WorkArrayAndItsRefusal) {
  for (bool forward : {true, false}) {
    for (bool refused : {false, true}) {
      int32_t n = 12, inc = 1, info = 0;
      vba::array W = vba::array::doubles(1, std::vector<double>(19));
      vba::call(TvRfft1i, n, W, info);
      ASSERT_EQ(info, 0);
      const std::vector<double> x = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
      vba::array R = vba::array::doubles(1, x);
      tvtest::scoped_allocator seam(refused ? std::set<int>{1} : std::set<int>{});
      info = 12345;
      vba::call(forward ? TvRfft1f : TvRfft1b, n, R, W, info, inc);
      EXPECT_EQ(seam.requests(), std::vector<std::uint64_t>{12 * sizeof(double)});
      EXPECT_EQ(info, refused ? -100 : 0) << forward;
      if (refused) {
        EXPECT_EQ(R.as_doubles(), x);
      }
      EXPECT_EQ(vba::take_lock_faults(), std::vector<std::string>{});
    }
  }
  // TvRfft1i needs no work array.
  tvtest::scoped_allocator seam({}, true);
  int32_t n = 12, info = 12345;
  vba::array W = vba::array::doubles(1, std::vector<double>(19));
  vba::call(TvRfft1i, n, W, info);
  EXPECT_EQ(info, 0);
  EXPECT_TRUE(seam.requests().empty());
}

}  // namespace
