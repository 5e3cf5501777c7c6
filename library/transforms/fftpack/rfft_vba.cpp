// The real FFT's VBA entry points: R and WSave are checked and locked (used in place, their extents
// taken as LENR and LENSAV), the work array of N doubles comes from the heap, and the C entry point
// does the rest; its codes are renumbered to the VBA argument lists afterwards, so its report
// names its own positions. Every lock and the work array are released on every path.
#include "array_marshalling.h"
#include "entry_codes.h"
#include "report.h"
#include "tarvex.h"
#include "tarvex_vba.h"
#include "work_memory.h"

namespace {

using tv::held_array;
using tv::held_block;
using tv::info_renumbering;

// _rfft1f/_rfft1b (n, inc, r, lenr, wsave, lensav, work, lenwrk) against
// TvRfft1f/TvRfft1b (N, R, WSave, Info, Inc): a short R is R's fault, a short or unfilled save
// array WSave's.
const info_renumbering transform_positions[] = {{-4, -2}, {-6, -3}, {-5, -3}, {-2, -5}};
// _rfft1i (n, wsave, lensav) against TvRfft1i (N, WSave, Info).
const info_renumbering init_positions[] = {{-3, -2}};

using c_transform = void(TV_CDECL *)(int, int, double *, int, double *, int, double *, int, int *);

void vba_transform(c_transform transform, const int32_t *n, SAFEARRAY **r, SAFEARRAY **wsave,
                   int32_t *info, const int32_t *inc) {
  *info = 0;
  if (*n < 1) return void(*info = -1);
  held_array R, WSave;
  int lenr, lensav;
  if (!tv::hold_doubles(R, r, 0, &lenr)) return void(*info = -2);
  if (!tv::hold_doubles(WSave, wsave, 0, &lensav)) return void(*info = -3);
  held_block work(tv::allocate_zeroed(*n, sizeof(double)));
  if (work.block == nullptr) return void(*info = tv::no_work_array);
  transform(*n, *inc, tv::doubles(R), lenr, tv::doubles(WSave),
            lensav, tv::doubles(work), *n, info);
  *info = tv::renumber_info(*info, transform_positions);
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL TvRfft1i(const int32_t *n, SAFEARRAY **wsave, int32_t *info) {
  *info = 0;
  if (*n < 1) return void(*info = -1);
  held_array WSave;
  int lensav;
  if (!tv::hold_doubles(WSave, wsave, 0, &lensav)) return void(*info = -2);
  _rfft1i(*n, tv::doubles(WSave), lensav, info);
  *info = tv::renumber_info(*info, init_positions);
}

TV_EXPORT void TV_STDCALL TvRfft1f(const int32_t *n, SAFEARRAY **r, SAFEARRAY **wsave,
                                   int32_t *info, const int32_t *inc) {
  vba_transform(_rfft1f, n, r, wsave, info, inc);
}

TV_EXPORT void TV_STDCALL TvRfft1b(const int32_t *n, SAFEARRAY **r, SAFEARRAY **wsave,
                                   int32_t *info, const int32_t *inc) {
  vba_transform(_rfft1b, n, r, wsave, info, inc);
}

}  // extern "C"
