#include "vba_solver_frame.h"

#include <limits>

#include "array_marshalling.h"
#include "work_memory.h"

namespace tv {

bool make_vector_argument(vba_vector_argument &a, int count, const double *src) {
  a.made = sa_from_vector(count, src);
  a.var = a.made;
  return a.made != nullptr;
}

void fill_nan(int count, double *dst) {
  for (int i = 0; i < count; ++i) dst[i] = std::numeric_limits<double>::quiet_NaN();
}

void copy_back(const vba_vector_argument &a, int count, double *dst) {
  if (count <= 0) return;
  if (a.var == nullptr) return fill_nan(count, dst);
  const HRESULT hr = sa_to_vector(count, a.var, dst);
  if (hr == S_OK) return;
  // A shorter Double vector gave the elements it holds; anything else gave none.
  int held = 0;
  if (hr == DISP_E_BADINDEX) {
    void *data = sa_vector_data(a.var, 0, &held, double_element);
    sa_release_data(a.var, data);
    if (data == nullptr) held = 0;
  }
  fill_nan(count - held, dst + held);
}

void release_vector_argument(vba_vector_argument &a) {
  if (a.var != nullptr && a.var != a.made) sa_free(a.var);
  if (a.made != nullptr) sa_free(a.made);
  a.made = nullptr;
  a.var = nullptr;
}

bool reserve_work(rc_workspace_vba &rec, std::int64_t need) {
  if (rec.size >= need) return true;
  release_work(rec);
  rec.work = static_cast<double *>(allocate_zeroed(need, sizeof(double)));
  if (rec.work == nullptr) return false;
  rec.size = need;
  return true;
}

void release_work(rc_workspace_vba &rec) {
  release_block(rec.work);
  rec.work = nullptr;
  rec.size = 0;
}

bool continues_problem(const rc_workspace_vba &rec, const rc_progress &family, std::int64_t need) {
  return rec.state != 0 && rec.generation == family.generation && rec.size >= need;
}

void end_reverse_call(rc_workspace_vba &rec, std::int32_t *irev) {
  *irev = 0;
  rec.state = 0;
  release_work(rec);
}

}  // namespace tv
