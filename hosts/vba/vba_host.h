// A stand-in for the VBA runtime as a caller of the Tv layer: it makes arrays as VBA makes them
// (a descriptor with a VARTYPE before it, the data in a separate block, any lower bounds, the
// leftmost index varying fastest, bounds stored last dimension first), passes every scalar by
// reference and every array as a pointer to its descriptor pointer, re-dimensions and erases array
// variables as VBA statements do, and checks after each call that every lock taken on one of its
// arrays was released.
#ifndef TARVEX_HOSTS_VBA_HOST_H
#define TARVEX_HOSTS_VBA_HOST_H

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tarvex_callconv.h"
#include "safearray.h"

namespace vba {

// vbNullString: a String argument that is a null pointer.
constexpr const char *vbNullString = nullptr;

// VBA element types, by their VARTYPE codes.
enum class element : VARTYPE { Integer = 2, Long = 3, Single = 4, Double = 5 };
std::uint32_t element_size(element type);

// One dimension as a Dim statement gives it: lower To upper.
struct bounds {
  std::int32_t lower;
  std::int32_t upper;
};

// A descriptor made as VBA makes it: zero-filled data, dimensions given leftmost first.
SAFEARRAY *make_descriptor(element type, std::initializer_list<bounds> dims);
SAFEARRAY *make_descriptor(element type, const std::vector<bounds> &dims);
// Whether psa is a live descriptor made by this host.
bool made_here(const SAFEARRAY *psa);

// VBA statements on an array variable (the SAFEARRAY pointer a ByRef argument points to). Each
// fails, changing nothing, where VBA raises "This array is fixed or temporarily locked". A
// descriptor that this host did not make (one the library handed out) is not freed by them: the
// variable simply lets go of it, and its maker keeps it.
bool redim(SAFEARRAY **var, element type, std::initializer_list<bounds> dims);  // ReDim
bool redim_preserve(SAFEARRAY **var, std::int32_t upper);  // ReDim Preserve of the last dimension
bool erase(SAFEARRAY **var);                               // Erase of a dynamic array

// A VBA array variable owned by the test: undimensioned (a dynamic array before ReDim) or dimensioned.
class array {
 public:
  array() = default;
  array(element type, std::initializer_list<bounds> dims);
  // A one-dimensional Double array lower To lower + n - 1 holding `values`; likewise a Long array.
  static array doubles(std::int32_t lower, const std::vector<double> &values);
  static array longs(std::int32_t lower, const std::vector<std::int32_t> &values);
  // A two-dimensional Double array (l1 To l1 + rows - 1, l2 To l2 + cols - 1) from column-major
  // values (rows x cols of them).
  static array matrix(std::int32_t l1, std::int32_t l2, int rows, int cols,
                      const std::vector<double> &column_major);
  array(array &&other) noexcept : var_(std::exchange(other.var_, nullptr)) {}
  array &operator=(array &&other) noexcept;
  array(const array &) = delete;
  array &operator=(const array &) = delete;
  ~array();

  SAFEARRAY **ref() { return &var_; }  // what VBA passes for a ByRef array argument
  SAFEARRAY *descriptor() const { return var_; }

  // Elements by their VBA indices; the array's type must match T.
  template <typename T>
  T &at(std::int32_t i);
  template <typename T>
  T &at(std::int32_t i, std::int32_t j);
  // All elements in storage order.
  std::vector<double> as_doubles() const;
  std::vector<std::int32_t> as_longs() const;

 private:
  void *element_address(std::initializer_list<std::int32_t> index, std::uint32_t size);
  SAFEARRAY *var_ = nullptr;
};

template <typename T>
T &array::at(std::int32_t i) {
  return *static_cast<T *>(element_address({i}, sizeof(T)));
}
template <typename T>
T &array::at(std::int32_t i, std::int32_t j) {
  return *static_cast<T *>(element_address({i, j}, sizeof(T)));
}

// Lock balance: the lock count of every descriptor this host made is noted before each call and
// compared after it; each difference is kept as a line of text until taken.
std::vector<std::string> take_lock_faults();

// An argument that VBA passes by value (ByVal): call(fn, ..., by_value(x), ...) hands x on as it
// is.
template <typename T>
struct by_value_argument {
  T value;
};
template <typename T>
by_value_argument<T> by_value(T value) {
  return {value};
}

namespace detail {
struct lock_snapshot {
  std::vector<std::pair<const SAFEARRAY *, std::uint32_t>> counts;
};
lock_snapshot note_locks();
void check_locks(const lock_snapshot &before, const char *what);

// What VBA puts on the stack for each argument: a pointer to a scalar (a literal gets a temporary, as
// VBA gives it one), a pointer to the descriptor pointer of an array, the pointer of a String passed
// by value (nullptr for vbNullString).
template <typename T, typename = std::enable_if_t<std::is_arithmetic<std::remove_reference_t<T>>::value>>
std::remove_reference_t<T> *pass(T &&scalar) {
  return &scalar;
}
inline SAFEARRAY **pass(array &a) { return a.ref(); }
inline SAFEARRAY **pass(SAFEARRAY **var) { return var; }
inline const char *pass(const char *text) { return text; }
// A procedure's address, passed by value as AddressOf gives it.
template <typename F, typename = std::enable_if_t<std::is_function<F>::value>>
F *pass(F *procedure) {
  return procedure;
}
inline const char *pass(const std::string &text) { return text.c_str(); }
// A procedure's address, as AddressOf gives it: passed by value.
template <typename R, typename... A>
auto pass(R(TV_STDCALL *procedure)(A...)) {
  return procedure;
}
template <typename T>
T pass(by_value_argument<T> v) {
  return v.value;
}
}  // namespace detail

// Calls a Tv entry point as a VBA Call statement would (stdcall on 32-bit Windows) and checks the
// lock balance afterwards.
template <typename R, typename... Params, typename... Args>
R call(R(TV_STDCALL *fn)(Params...), Args &&...args) {
  const detail::lock_snapshot before = detail::note_locks();
  if constexpr (std::is_void<R>::value) {
    fn(detail::pass(std::forward<Args>(args))...);
    detail::check_locks(before, "call");
  } else {
    R result = fn(detail::pass(std::forward<Args>(args))...);
    detail::check_locks(before, "call");
    return result;
  }
}

}  // namespace vba

#endif
