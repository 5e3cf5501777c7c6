/*
 * Builds and tracks SAFEARRAY descriptors laid out as the VBA runtime lays them out, so that the
 * Tv layer can be called as VBA calls it. Each descriptor sits 16 bytes into a zeroed block, with
 * its VARTYPE in the last 4 bytes before it and its data in a separate block. Its address goes
 * into a process-wide set: made_here tests that set, and let_go frees only descriptors found
 * there. redim, redim_preserve and erase refuse a locked descriptor, and array owns one variable,
 * releasing it when destroyed or move-assigned. Around each call, note_locks copies every live
 * descriptor's lock count and check_locks records any change as text for take_lock_faults.
 */
#include "vba_host.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace vba {

namespace {

// The runtime keeps 16 bytes before each descriptor; with FADF_HAVEVARTYPE the last 4 hold the type.
constexpr std::size_t header_bytes = 16;

// A function-local static is constructed on first use, so the set exists whenever any descriptor
// is made or looked up.
std::set<const SAFEARRAY *> &live_descriptors() {
  static std::set<const SAFEARRAY *> live;
  return live;
}

std::vector<std::string> &lock_faults() {
  static std::vector<std::string> faults;
  return faults;
}

[[noreturn]] void misuse(const char *what) {
  std::fprintf(stderr, "vba host: %s\n", what);
  std::abort();
}

SAFEARRAYBOUND *bounds_of(SAFEARRAY *psa) { return psa->rgsabound; }

// The product of cElements over all dimensions, so any empty dimension gives 0; for example 1 To 3
// by 0 To 1 gives 3 * 2 = 6.
std::uint64_t element_count(const SAFEARRAY *psa) {
  std::uint64_t count = 1;
  const SAFEARRAYBOUND *b = psa->rgsabound;
  for (unsigned d = 0; d < psa->cDims; ++d) count *= b[d].cElements;
  return count;
}

// The address is removed from the set first, so made_here no longer reports it. The descriptor
// lies header_bytes into the block calloc returned, so subtracting header_bytes recovers the
// pointer to free.
void destroy(SAFEARRAY *psa) {
  live_descriptors().erase(psa);
  std::free(psa->pvData);
  std::free(reinterpret_cast<unsigned char *>(psa) - header_bytes);
}

// Lets go of the descriptor a variable holds: frees it when it is ours.
void let_go(SAFEARRAY **var) {
  // A descriptor that is not in the set, such as one the library handed out, is only dropped,
  // never freed.
  if (*var != nullptr && made_here(*var)) destroy(*var);
  *var = nullptr;
}

}  // namespace

// The final 0 is reached only for a value outside the four enumerators.
std::uint32_t element_size(element type) {
  switch (type) {
    case element::Integer: return 2;
    case element::Long: return 4;
    case element::Single: return 4;
    case element::Double: return 8;
  }
  return 0;
}

SAFEARRAY *make_descriptor(element type, std::initializer_list<bounds> dims) {
  return make_descriptor(type, std::vector<bounds>(dims));
}

SAFEARRAY *make_descriptor(element type, const std::vector<bounds> &dims) {
  if (dims.empty() || dims.size() > 60) misuse("a VBA array has 1 to 60 dimensions");
  // SAFEARRAY already holds one SAFEARRAYBOUND, so only dims.size() - 1 more are added; two
  // dimensions need header_bytes + sizeof(SAFEARRAY) + sizeof(SAFEARRAYBOUND).
  const std::size_t bytes = header_bytes + sizeof(SAFEARRAY) + (dims.size() - 1) * sizeof(SAFEARRAYBOUND);
  auto *block = static_cast<unsigned char *>(std::calloc(1, bytes));
  auto *psa = reinterpret_cast<SAFEARRAY *>(block + header_bytes);
  const std::uint32_t vartype = static_cast<VARTYPE>(type);
  // The VARTYPE is widened to 4 bytes and written into the last 4 header bytes, directly before
  // the descriptor.
  std::memcpy(block + header_bytes - 4, &vartype, 4);
  psa->cDims = static_cast<std::uint16_t>(dims.size());
  psa->fFeatures = FADF_HAVEVARTYPE;
  psa->cbElements = element_size(type);
  psa->cLocks = 0;
  SAFEARRAYBOUND *b = bounds_of(psa);
  for (std::size_t d = 0; d < dims.size(); ++d) {
    // upper equal to lower - 1 is allowed and gives an empty dimension; for example 1 To 0 has 0
    // elements.
    if (dims[d].upper < dims[d].lower - 1) misuse("an upper bound below the lower bound");
    // The leftmost dimension goes last.
    b[dims.size() - 1 - d].lLbound = dims[d].lower;
    // The difference is taken in 64 bits so that upper - lower cannot overflow int32; 0 To 9 gives
    // 10.
    b[dims.size() - 1 - d].cElements =
        static_cast<std::uint32_t>(std::int64_t{dims[d].upper} - dims[d].lower + 1);
  }
  // Exactly the bytes of the elements, so that the sanitizers see any access beyond them.
  psa->pvData = std::calloc(1, element_count(psa) * psa->cbElements);
  // The descriptor counts as made_here, and so is freed by let_go, only from this point.
  live_descriptors().insert(psa);
  return psa;
}

bool made_here(const SAFEARRAY *psa) { return live_descriptors().count(psa) != 0; }

bool redim(SAFEARRAY **var, element type, std::initializer_list<bounds> dims) {
  // With a lock taken, the function returns false and *var keeps its old descriptor untouched.
  if (*var != nullptr && (*var)->cLocks != 0) return false;
  let_go(var);
  *var = make_descriptor(type, dims);
  return true;
}

bool redim_preserve(SAFEARRAY **var, std::int32_t upper) {
  SAFEARRAY *psa = *var;
  if (psa == nullptr || psa->cLocks != 0) return false;
  // Bounds are stored in reverse, so element 0 is VBA's last dimension.
  SAFEARRAYBOUND &last = bounds_of(psa)[0];
  const std::int64_t count = std::int64_t{upper} - last.lLbound + 1;
  // A count of 0 (upper = lower - 1) empties the dimension; a negative count is refused before
  // anything changes.
  if (count < 0) return false;
  if (!made_here(psa)) {
    // The library's vector keeps its data in its own block: it can shrink in place only.
    if (count > last.cElements) return false;
    last.cElements = static_cast<std::uint32_t>(count);
    return true;
  }
  // The old size must be taken before cElements changes. The last dimension varies slowest, so
  // copying the leading min(old, new) bytes keeps every element whose last index survives, and new
  // elements stay zero. For example, Double 1 To 3 grown to 1 To 5 copies 24 of 40 bytes.
  const std::uint64_t old_bytes = element_count(psa) * psa->cbElements;
  last.cElements = static_cast<std::uint32_t>(count);
  const std::uint64_t new_bytes = element_count(psa) * psa->cbElements;
  void *data = std::calloc(1, new_bytes);
  std::memcpy(data, psa->pvData, old_bytes < new_bytes ? old_bytes : new_bytes);
  std::free(psa->pvData);
  psa->pvData = data;
  return true;
}

bool erase(SAFEARRAY **var) {
  if (*var != nullptr && (*var)->cLocks != 0) return false;
  let_go(var);
  return true;
}

array::array(element type, std::initializer_list<bounds> dims) : var_(make_descriptor(type, dims)) {}

array array::doubles(std::int32_t lower, const std::vector<double> &values) {
  array a;
  // n values give upper = lower + n - 1, so an empty vector makes a zero-element array and the
  // copy is skipped.
  a.var_ = make_descriptor(element::Double, {{lower, lower + static_cast<std::int32_t>(values.size()) - 1}});
  if (!values.empty()) std::memcpy(a.var_->pvData, values.data(), values.size() * sizeof(double));
  return a;
}

array array::longs(std::int32_t lower, const std::vector<std::int32_t> &values) {
  array a;
  a.var_ = make_descriptor(element::Long, {{lower, lower + static_cast<std::int32_t>(values.size()) - 1}});
  if (!values.empty()) std::memcpy(a.var_->pvData, values.data(), values.size() * sizeof(std::int32_t));
  return a;
}

array array::matrix(std::int32_t l1, std::int32_t l2, int rows, int cols,
                    const std::vector<double> &column_major) {
  if (column_major.size() != static_cast<std::size_t>(rows) * cols) misuse("matrix values do not match its size");
  array a;
  a.var_ = make_descriptor(element::Double, {{l1, l1 + rows - 1}, {l2, l2 + cols - 1}});
  if (!column_major.empty())
    std::memcpy(a.var_->pvData, column_major.data(), column_major.size() * sizeof(double));
  return a;
}

array &array::operator=(array &&other) noexcept {
  // Without this test a self-move would free the descriptor and then take it back.
  if (this != &other) {
    let_go(&var_);
    var_ = std::exchange(other.var_, nullptr);
  }
  return *this;
}

array::~array() { let_go(&var_); }

// Indices come leftmost first, and index d uses the bound at cDims - 1 - d. The stride grows by
// each dimension's count, so the leftmost index varies fastest. For bounds 1 To 3 by 0 To 1, at(2,
// 1) gives offset 1 + 1 * 3 = 4 elements, which is 32 bytes.
void *array::element_address(std::initializer_list<std::int32_t> index, std::uint32_t size) {
  if (var_ == nullptr) misuse("subscript out of range (array not dimensioned)");
  if (index.size() != var_->cDims) misuse("wrong number of dimensions");
  // Only widths are compared, so Long and Single, both 4 bytes, pass for each other.
  if (size != var_->cbElements) misuse("element type does not match");
  const SAFEARRAYBOUND *b = var_->rgsabound;
  std::uint64_t offset = 0, stride = 1;
  unsigned d = 0;
  for (std::int32_t i : index) {
    const SAFEARRAYBOUND &bd = b[var_->cDims - 1 - d];
    const std::int64_t k = std::int64_t{i} - bd.lLbound;
    if (k < 0 || k >= bd.cElements) misuse("subscript out of range");
    offset += static_cast<std::uint64_t>(k) * stride;
    stride *= bd.cElements;
    ++d;
  }
  return static_cast<unsigned char *>(var_->pvData) + offset * size;
}

std::vector<double> array::as_doubles() const {
  // The test is on the element width alone, as in element_address.
  if (var_ == nullptr || var_->cbElements != 8) misuse("not a Double array");
  const auto *p = static_cast<const double *>(var_->pvData);
  return std::vector<double>(p, p + element_count(var_));
}

std::vector<std::int32_t> array::as_longs() const {
  if (var_ == nullptr || var_->cbElements != 4) misuse("not a Long array");
  const auto *p = static_cast<const std::int32_t *>(var_->pvData);
  return std::vector<std::int32_t>(p, p + element_count(var_));
}

// Returns every recorded fault and leaves the list empty.
std::vector<std::string> take_lock_faults() { return std::exchange(lock_faults(), {}); }

namespace detail {

// Records every live descriptor, so descriptors created during the call are absent from the
// snapshot.
lock_snapshot note_locks() {
  lock_snapshot s;
  for (const SAFEARRAY *psa : live_descriptors()) s.counts.emplace_back(psa, psa->cLocks);
  return s;
}

// A descriptor created during the call is not in before.counts, so its lock count is never
// compared.
void check_locks(const lock_snapshot &before, const char *what) {
  for (const auto &entry : before.counts) {
    if (!made_here(entry.first)) continue;  // erased by a procedure during the call
    if (entry.first->cLocks != entry.second)
      lock_faults().push_back(std::string(what) + ": an array's lock count went from " +
                              std::to_string(entry.second) + " to " +
                              std::to_string(entry.first->cLocks));
  }
}

}  // namespace detail

}  // namespace vba
