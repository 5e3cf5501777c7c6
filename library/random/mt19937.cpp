// MT19937. All arithmetic is on unsigned 32-bit words, so every product and shift wraps modulo 2^32
// as the generator requires.
#include "mt19937.h"

namespace tv {

namespace {

constexpr int n = 624;
constexpr int m = 397;
constexpr std::uint32_t matrix_a = 0x9908B0DFu;
constexpr std::uint32_t upper_mask = 0x80000000u;  // the most significant bit
constexpr std::uint32_t lower_mask = 0x7FFFFFFFu;  // the other 31
constexpr std::uint32_t default_seed = 5489u;
constexpr int never_seeded = n + 1;

struct mt19937_state {
  std::uint32_t mt[n];
  int mti;  // index of the next word to hand out; n + 1 until the first seeding
};

mt19937_state st = {{}, never_seeded};

// The twist of words k and k + 1, combined with word k + m.
std::uint32_t twist(std::uint32_t here, std::uint32_t next, std::uint32_t far) {
  const std::uint32_t y = (here & upper_mask) | (next & lower_mask);
  return far ^ (y >> 1) ^ ((y & 1u) != 0 ? matrix_a : 0u);
}

void regenerate() {
  int k = 0;
  for (; k < n - m; ++k) st.mt[k] = twist(st.mt[k], st.mt[k + 1], st.mt[k + m]);
  for (; k < n - 1; ++k) st.mt[k] = twist(st.mt[k], st.mt[k + 1], st.mt[k + m - n]);
  st.mt[n - 1] = twist(st.mt[n - 1], st.mt[0], st.mt[m - 1]);
  st.mti = 0;
}

std::uint32_t temper(std::uint32_t y) {
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

}  // namespace

void init_genrand(const std::uint32_t *s) {
  st.mt[0] = *s;
  for (int i = 1; i < n; ++i)
    st.mt[i] = 1812433253u * (st.mt[i - 1] ^ (st.mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  st.mti = n;
}

std::uint32_t genrand_int32() {
  if (st.mti >= n) {
    if (st.mti == never_seeded) init_genrand(&default_seed);
    regenerate();
  }
  return temper(st.mt[st.mti++]);
}

std::int32_t genrand_int31() { return static_cast<std::int32_t>(genrand_int32() >> 1); }

double genrand_res53() {
  // Two statements: the first word drawn gives the high 27 bits, the second the low 26.
  const std::uint32_t a = genrand_int32() >> 5;
  const std::uint32_t b = genrand_int32() >> 6;
  return (a * 67108864.0 + b) * 1.1102230246251565e-16;  // 2^-53
}

}  // namespace tv
