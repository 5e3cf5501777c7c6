/*
 * Wraps the Excel C API calls the solver add-in needs: converting value records to and from ints,
 * doubles and counted texts, building multis in the add-in's work pool, copying and resizing
 * single-area references, reading and writing cells, coercing ranges, and showing alerts in the
 * language fixed at load. The only file-wide state is that language, which stays English until
 * fix_language runs. Each cell and range call narrows the reference's first area for one Excel
 * call and then puts the saved area back, so callers' references keep their size. Pool memory
 * lives until the pool is freed.
 */
#include "excel_layer.h"

#include <cmath>
#include <cstdint>

#include "system_locale.h"
#include "work_pool.h"

namespace tv::solver {

namespace {

// Set only by fix_language. current_language and show_message read the stored value and do not
// query the system again.
struct layer_state {
  language lang = language::english;
};
layer_state st;

// The most units ALERT shows.
constexpr int alert_max_units = 255;

// Only the first area (reftbl[0]) is ever used. A null area list or a count of 0 fails here, and
// every ref_ helper then does nothing.
bool is_ref(const XLOPER12 *ref) {
  return ref != nullptr && kind_of(ref) == xltypeRef && ref->val.mref.lpmref != nullptr &&
         ref->val.mref.lpmref->count >= 1;
}

// Has no checks of its own, so callers test is_ref first.
XLREF12 &area_of(XLOPER12 *ref) { return ref->val.mref.lpmref->reftbl[0]; }

XLOPER12 int_record(int i) {
  XLOPER12 v;
  make_int_oper(i, &v);
  return v;
}

void set_nil(XLOPER12 *v) {
  if (v != nullptr) v->xltype = xltypeNil;
}

// Indexed by the message numbers, so an entry added to one array must go at the same place in the
// other.
const XCHAR *const messages_en[message_count] = {
    u"DLL or entry not found",
    u"Invalid input",
    u"Invalid value in referenced cell",
    u"Invalid data ignored",
    u"Memory insufficient",
};
const XCHAR *const messages_ja[message_count] = {
    u"DLLあるいはエントリーポイントが見つかりませんでした",
    u"入力に誤りがあります",
    u"参照されたセルの値に誤りがあります",
    u"誤りがあるデータを無視しました",
    u"メモリーが足りません",
};

}  // namespace

// ---- Language ----

void fix_language() {
  st.lang = tv::system_is_japanese() ? language::japanese : language::english;
}

language current_language() { return st.lang; }

// ---- Counted strings and value records ----

void pstr_copy(XCHAR *dst, const XCHAR *src) {
  // Unit 0 holds the length, so dst needs text_max_units + 2 units: the text, the count and the
  // trailing 0. A null src gives an empty text.
  int n = src == nullptr ? 0 : src[0];
  if (n > text_max_units) n = text_max_units;  // a longer text is cut, never overruns the buffer
  dst[0] = XCHAR(n);
  for (int i = 1; i <= n; ++i) dst[i] = src[i];
  dst[n + 1] = 0;
}

int oper_to_int(const XLOPER12 *v, int *out) {
  *out = 0;
  if (v == nullptr) return conv_other;
  switch (kind_of(v)) {
    case xltypeInt: *out = v->val.w; return conv_ok;
    case xltypeNum: {
      // Truncation is defined only inside the int range; a NaN fails both tests.
      double x = v->val.num;
      // For example, -2147483648.7 passes and truncates to the lowest int, while 2147483648.0 is
      // refused.
      if (!(x > -2147483649.0 && x < 2147483648.0)) return conv_other;
      *out = int(std::trunc(x));
      return conv_ok;
    }
    case xltypeNil: return conv_empty;
    default: return conv_other;
  }
}

// Only numbers and ints convert, so a cell holding the text "1.5" reads as conv_other.
int oper_to_double(const XLOPER12 *v, double *out) {
  *out = 0.0;
  if (v == nullptr) return conv_other;
  switch (kind_of(v)) {
    case xltypeNum: *out = v->val.num; return conv_ok;
    case xltypeInt: *out = v->val.w; return conv_ok;
    case xltypeNil: return conv_empty;
    default: return conv_other;
  }
}

int oper_to_pstr(const XLOPER12 *v, XCHAR *buf) {
  // The buffer is made empty first, so it holds an empty text after any answer that is not a
  // string.
  pstr_copy(buf, nullptr);
  if (v == nullptr) return conv_other;
  switch (kind_of(v)) {
    case xltypeStr: pstr_copy(buf, v->val.str); return conv_ok;
    case xltypeNil: return conv_empty;
    default: return conv_other;
  }
}

void make_int_oper(int i, XLOPER12 *v) {
  // A null target is ignored, so the nulls that value_cell gives for missing rows pass harmlessly.
  if (v == nullptr) return;
  v->xltype = xltypeInt;
  v->val.w = i;
}

void make_num_oper(double x, XLOPER12 *v) {
  if (v == nullptr) return;
  v->xltype = xltypeNum;
  v->val.num = x;
}

void make_str_oper(XCHAR *text, XLOPER12 *v) {
  if (v == nullptr) return;
  v->xltype = xltypeStr;
  v->val.str = text;
}

void make_err_oper(int code, XLOPER12 *v) {
  if (v == nullptr) return;
  v->xltype = xltypeErr;
  v->val.err = code;
}

// Reads the top-left m x n cells into dst in column order with leading dimension ld. For example,
// with ld 2, cell (1,0) goes to dst[1] and cell (0,1) to dst[2]. Any cell that is not a number,
// empty ones included, fails the whole read. Each path after the single-number test releases v,
// which must therefore come from Excel, as coerce_range's answer does.
int multi_to_doubles(XLOPER12 *v, int m, int n, int ld, double *dst) {
  if (v == nullptr) return 1;
  // A single cell coerces to a number; it answers a 1 x 1 request and no larger one, whose
  // other elements it would leave unwritten.
  if (kind_of(v) == xltypeNum && m == 1 && n == 1) {
    dst[0] = v->val.num;
    return 0;
  }
  if (kind_of(v) != xltypeMulti || v->val.array.rows < m || v->val.array.columns < n) {
    release_value(v);
    return 1;
  }
  const XLOPER12 *cells = v->val.array.lparray;
  std::int64_t columns = v->val.array.columns;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < m; ++i) {
      const XLOPER12 &c = cells[i * columns + j];
      if (kind_of(&c) != xltypeNum) {
        release_value(v);
        return 1;
      }
      dst[i + std::int64_t(ld) * j] = c.val.num;
    }
  }
  release_value(v);
  return 0;
}

// Fills the first n records in storage order and does nothing when the multi holds fewer than n.
// It never resizes the multi.
void doubles_to_multi(int n, const double *x, XLOPER12 *multi) {
  if (multi == nullptr || kind_of(multi) != xltypeMulti ||
      std::int64_t(multi->val.array.rows) * multi->val.array.columns < n)
    return;
  for (int i = 0; i < n; ++i) make_num_oper(x[i], &multi->val.array.lparray[i]);
}

// On n < 1 or an exhausted pool it returns 1 and leaves the multi untouched.
int init_multi(XLOPER12 *multi, int n, bool is_row) {
  if (n < 1) return 1;
  auto *cells = static_cast<XLOPER12 *>(addin::pool_alloc(std::uint64_t(n) * sizeof(XLOPER12)));
  if (cells == nullptr) return 1;
  for (int i = 0; i < n; ++i) set_nil(&cells[i]);
  multi->xltype = xltypeMulti;
  multi->val.array.lparray = cells;
  multi->val.array.rows = is_row ? 1 : n;
  multi->val.array.columns = is_row ? n : 1;
  return 0;
}

// ---- References ----

int text_to_ref(const XLOPER12 *text, XLOPER12 *out) {
  set_nil(out);
  if (text == nullptr) return 1;
  // An empty entry is a success with a nil out, which ref_get_size later reads as 0 x 0.
  if (kind_of(text) == xltypeNil ||
      (kind_of(text) == xltypeStr && (text->val.str == nullptr || text->val.str[0] == 0)))
    return 0;

  XLOPER12 answer;
  if (Excel12(xlfTextref, &answer, 1, const_cast<XLOPER12 *>(text)) != xlretSuccess) return 1;
  // The answer is released on every path.
  int failed = kind_of(&answer) != xltypeRef || ref_copy(&answer, out) != 0;
  release_value(&answer);
  if (failed) {
    set_nil(out);
    return 1;
  }

  // The reference is taken on the active sheet, whatever sheet the text named. Without the
  // active sheet's id the text cannot be resolved.
  XLOPER12 sheet;
  if (Excel12(xlSheetId, &sheet, 0) != xlretSuccess) {
    set_nil(out);
    return 1;
  }
  failed = kind_of(&sheet) != xltypeRef;
  if (!failed) out->val.mref.idSheet = sheet.val.mref.idSheet;
  release_value(&sheet);
  if (failed) {
    set_nil(out);
    return 1;
  }
  return 0;
}

// Copies the first area only, into a one-entry list allocated from the pool.
int ref_copy(const XLOPER12 *ref, XLOPER12 *out) {
  if (!is_ref(ref)) return 1;
  auto *list = static_cast<XLMREF12 *>(addin::pool_alloc(sizeof(XLMREF12)));
  if (list == nullptr) return 1;
  list->count = 1;
  list->reftbl[0] = ref->val.mref.lpmref->reftbl[0];
  out->xltype = xltypeRef;
  out->val.mref.idSheet = ref->val.mref.idSheet;
  out->val.mref.lpmref = list;
  return 0;
}

void ref_get_origin(const XLOPER12 *ref, int *row, int *column) {
  *row = *column = 0;
  if (!is_ref(ref)) return;
  const XLREF12 &a = ref->val.mref.lpmref->reftbl[0];
  *row = a.rwFirst;
  *column = a.colFirst;
}

// Counts are inclusive, so rows 2 to 5 give 4 rows. A non-reference gives 0 x 0.
void ref_get_size(const XLOPER12 *ref, int *rows, int *columns) {
  *rows = *columns = 0;
  if (!is_ref(ref)) return;
  const XLREF12 &a = ref->val.mref.lpmref->reftbl[0];
  *rows = a.rwLast - a.rwFirst + 1;
  *columns = a.colLast - a.colFirst + 1;
}

// Moves the first corner only, which changes the size, so narrow_to_cell resets the size
// afterwards.
void ref_set_origin(int row, int column, XLOPER12 *ref) {
  if (!is_ref(ref)) return;
  area_of(ref).rwFirst = row;
  area_of(ref).colFirst = column;
}

void ref_set_size(int rows, int columns, XLOPER12 *ref) {
  if (!is_ref(ref)) return;
  area_of(ref).rwLast = area_of(ref).rwFirst + rows - 1;
  area_of(ref).colLast = area_of(ref).colFirst + columns - 1;
}

// ---- Cells ----

namespace {

// Points the reference at the single cell (di, dj) away from its first cell; the caller restores
// the saved area.
void narrow_to_cell(XLOPER12 *ref, int di, int dj) {
  // The order matters: the origin moves first, then the size is set from it. For example, rows 10
  // to 20 with di 3 become row 13 to row 13.
  XLREF12 &a = area_of(ref);
  ref_set_origin(a.rwFirst + di, a.colFirst + dj, ref);
  ref_set_size(1, 1, ref);
}

}  // namespace

// out comes from Excel and must be released by the caller. When the call fails it holds #VALUE!
// instead.
int get_cell_value(XLOPER12 *ref, int di, int dj, XLOPER12 *out) {
  if (!is_ref(ref)) return 1;
  // GET.CELL answers for the area's first cell; the area is narrowed to that cell too, so that
  // an offset beyond the area never leaves a first row below the last.
  XLREF12 saved = area_of(ref);
  narrow_to_cell(ref, di, dj);
  XLOPER12 contents = int_record(5);
  int rc = Excel12(xlfGetCell, out, 2, &contents, ref);
  area_of(ref) = saved;
  if (rc != xlretSuccess) {
    make_err_oper(xlerrValue, out);
    return 1;
  }
  return 0;
}

int set_cell_value(XLOPER12 *ref, int di, int dj, XLOPER12 *v) {
  if (!is_ref(ref) || v == nullptr) return 1;
  XLREF12 saved = area_of(ref);
  narrow_to_cell(ref, di, dj);
  XLOPER12 answer;
  int rc = Excel12(xlSet, &answer, 2, ref, v);
  area_of(ref) = saved;
  if (rc != xlretSuccess) return 1;
  // A sheet that refuses the value (a protected one) must not pass for one that took it.
  int confirmed = kind_of(&answer) == xltypeBool && answer.val.xbool != 0;
  release_value(&answer);
  return confirmed ? 0 : 1;
}

// Coerces only the top-left m x n cells. The caller hands out to multi_to_doubles, which reads and
// releases it.
int coerce_range(XLOPER12 *ref, int m, int n, XLOPER12 *out) {
  set_nil(out);
  int rows, columns;
  ref_get_size(ref, &rows, &columns);
  if (!is_ref(ref) || m < 1 || n < 1 || rows < m || columns < n) return 1;
  XLREF12 saved = area_of(ref);
  ref_set_size(m, n, ref);
  XLOPER12 mask = int_record(xltypeNum | xltypeMulti);
  int rc = Excel12(xlCoerce, out, 2, ref, &mask);
  area_of(ref) = saved;  // restored whatever Excel answered
  if (rc != xlretSuccess) {
    set_nil(out);
    return 1;
  }
  return 0;
}

// Writes only the top-left m x n cells of the reference and checks, as set_cell_value does, that
// the sheet took the values.
int set_range_values(XLOPER12 *ref, int m, int n, XLOPER12 *multi) {
  int rows, columns;
  ref_get_size(ref, &rows, &columns);
  if (!is_ref(ref) || m < 1 || n < 1 || rows < m || columns < n || multi == nullptr ||
      kind_of(multi) != xltypeMulti || multi->val.array.rows < m || multi->val.array.columns < n)
    return 1;
  XLREF12 saved = area_of(ref);
  ref_set_size(m, n, ref);
  XLOPER12 answer;
  int rc = Excel12(xlSet, &answer, 2, ref, multi);
  area_of(ref) = saved;
  if (rc != xlretSuccess) return 1;
  int confirmed = kind_of(&answer) == xltypeBool && answer.val.xbool != 0;
  release_value(&answer);
  return confirmed ? 0 : 1;
}

// Excel's return code is not checked.
void calc_sheet() { Excel12(xlcCalculateDocument, nullptr, 0); }

void release_value(XLOPER12 *v) { Excel12(xlFree, nullptr, 1, v); }

// ---- Alerts and messages ----

int alert_box(const XLOPER12 *text, int type) {
  // Returns 1 only when Excel answers TRUE. A failed call or any other answer counts as 0.
  if (text == nullptr || kind_of(text) != xltypeStr) return 0;
  XLOPER12 kind = int_record(type);
  XLOPER12 answer;
  if (Excel12(xlcAlert, &answer, 2, const_cast<XLOPER12 *>(text), &kind) != xlretSuccess) return 0;
  int pressed = kind_of(&answer) == xltypeBool && answer.val.xbool != 0;
  release_value(&answer);
  return pressed;
}

// Builds a counted copy on the stack, cut at 255 units. The record points at that buffer, which is
// valid only during this call.
int alert_text(const XCHAR *text, int type) {
  XCHAR counted[1 + alert_max_units];
  int n = 0;
  while (text != nullptr && n < alert_max_units && text[n] != 0) {
    counted[1 + n] = text[n];
    ++n;
  }
  counted[0] = XCHAR(n);
  XLOPER12 v;
  make_str_oper(counted, &v);
  return alert_box(&v, type);
}

// An out-of-range k gives null, and show_message then shows nothing.
const XCHAR *message_text(int k, language lang) {
  if (k < 0 || k >= message_count) return nullptr;
  return lang == language::japanese ? messages_ja[k] : messages_en[k];
}

void show_message(int k) {
  const XCHAR *text = message_text(k, st.lang);
  if (text != nullptr) alert_text(text, 3);
}

}  // namespace tv::solver
