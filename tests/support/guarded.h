// An array handed to the library with exactly the length the call's arguments give it, followed by
// guard cells that no routine may touch: a write past the end shows as a changed guard in every
// build, and a read or write beyond the guards as an error under AddressSanitizer.
#ifndef TARVEX_TESTS_GUARDED_H
#define TARVEX_TESTS_GUARDED_H

#include <cstddef>
#include <cstring>
#include <vector>

namespace tvtest {

template <typename T>
class guarded {
 public:
  static constexpr std::size_t guard_cells = 16;

  explicit guarded(std::size_t length, T fill = T{}) : length_(length), cells_(length + guard_cells) {
    for (std::size_t i = 0; i < length; ++i) cells_[i] = fill;
    for (std::size_t i = length; i < cells_.size(); ++i) std::memset(&cells_[i], 0xA5, sizeof(T));
  }
  T *data() { return cells_.data(); }
  T &operator[](std::size_t i) { return cells_[i]; }
  std::size_t size() const { return length_; }
  std::vector<T> values() const { return std::vector<T>(cells_.begin(), cells_.begin() + length_); }
  // Whether every guard cell still holds its pattern.
  bool intact() const {
    for (std::size_t i = length_; i < cells_.size(); ++i) {
      unsigned char pattern[sizeof(T)];
      std::memset(pattern, 0xA5, sizeof(T));
      if (std::memcmp(&cells_[i], pattern, sizeof(T)) != 0) return false;
    }
    return true;
  }

 private:
  std::size_t length_;
  std::vector<T> cells_;
};

}  // namespace tvtest

#endif
