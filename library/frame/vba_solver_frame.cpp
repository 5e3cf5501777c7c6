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

namespace {

template <typename T>
void release(T *&array, std::int64_t &count) {
  release_block(array);
  array = nullptr;
  count = 0;
}

// Grows one work array of the record to `need` elements when it is smaller (a larger one is kept
// for reuse); false, with no array left, when the allocation fails.
template <typename T>
bool reserve(T *&array, std::int64_t &count, std::int64_t need) {
  if (count >= need) return true;
  release(array, count);
  array = static_cast<T *>(allocate_zeroed(need, sizeof(T)));
  if (array == nullptr) return false;
  count = need;
  return true;
}

}  // namespace

bool reserve_work(rc_workspace_vba &rec, std::int64_t need) {
  return reserve(rec.work, rec.size, need);
}

void release_work(rc_workspace_vba &rec) {
  release(rec.work, rec.size);
  release(rec.iwork, rec.isize);
}

bool continues_problem(const rc_workspace_vba &rec, const rc_progress &family, std::int64_t need,
                       std::int64_t longs) {
  return rec.state != 0 && rec.generation == family.generation && rec.size >= need &&
         rec.isize >= longs;
}

void end_vba_call(rc_workspace_vba &rec, const vba_rc_form &form, std::int32_t *irev) {
  *irev = 0;
  rec.state = 0;
  if (!form.work_outlives_problem) release_work(rec);
}

void end_reverse_call(rc_workspace_vba &rec, std::int32_t *irev) {
  end_vba_call(rec, vba_rc_form{}, irev);
}

bool admit_vba_call(rc_workspace_vba &rec, const rc_progress &family, const vba_rc_form &form,
                    std::int32_t *irev, std::int32_t *info) {
  if (*irev == 0) {
    rec.state = 0;
    int code = 0;
    // The C forms count the Double array in an int: a need past one is an array they cannot get.
    if (!fits_int(form.doubles) || !reserve_work(rec, form.doubles)) code = no_work_array;
    if (!reserve(rec.iwork, rec.isize, form.longs)) code = no_int_work_array;
    rec.layout = form.layout;
    if (code == 0) return true;
    *info = code;
  } else if (*irev < 1 || *irev > form.last_irev || !continues_problem(rec, family, form.doubles, form.longs) ||
             rec.layout != form.layout) {
    *info = -form.irev_position;
  } else {
    return true;
  }
  end_vba_call(rec, form, irev);
  return false;
}

}  // namespace tv
