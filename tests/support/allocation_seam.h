// Puts a counting allocator in the VBA layer's allocation seam for the scope of a test: it records
// the byte count of every request and whether the heap granted it, and refuses the requests whose
// numbers (counted from 1) are given.
#ifndef TARVEX_TESTS_ALLOCATION_SEAM_H
#define TARVEX_TESTS_ALLOCATION_SEAM_H

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "work_memory.h"

namespace tvtest {

class scoped_allocator {
 public:
  explicit scoped_allocator(std::set<int> refused = {}, bool refuse_all = false) {
    state().refused = std::move(refused);
    state().refuse_all = refuse_all;
    state().requests.clear();
    state().granted.clear();
    tv::work_allocator = &allocate;
  }
  ~scoped_allocator() { tv::work_allocator = std::calloc; }
  scoped_allocator(const scoped_allocator &) = delete;
  scoped_allocator &operator=(const scoped_allocator &) = delete;

  // The byte counts requested so far, in order.
  const std::vector<std::uint64_t> &requests() const { return state().requests; }
  // Whether each of them was granted, in the same order.
  const std::vector<bool> &granted() const { return state().granted; }

 private:
  struct seam_state {
    std::set<int> refused;
    bool refuse_all = false;
    std::vector<std::uint64_t> requests;
    std::vector<bool> granted;
  };
  static seam_state &state() {
    static seam_state s;
    return s;
  }
  static void *allocate(std::size_t count, std::size_t size) {
    seam_state &s = state();
    s.requests.push_back(std::uint64_t{count} * size);
    void *block = s.refuse_all || s.refused.count(static_cast<int>(s.requests.size()))
                      ? nullptr
                      : std::calloc(count, size);
    s.granted.push_back(block != nullptr);
    return block;
  }
};

}  // namespace tvtest

#endif
