// The process-wide MT19937 stream (Matsumoto and Nishimura's generator, bit for bit that of their
// reference implementation for the same seed). One unlocked state shared by the C and VBA entry
// points: use it from one thread at a time.
#ifndef TARVEX_RANDOM_MT19937_H
#define TARVEX_RANDOM_MT19937_H

#include <cstdint>

namespace tv {

// Restarts the stream from the seed s.
void init_genrand(const std::uint32_t *s);
// The next 32-bit word; a never-seeded stream first seeds itself with 5489.
std::uint32_t genrand_int32();
// The next word shifted right by one bit: 0 .. 2^31 - 1.
std::int32_t genrand_int31();
// A double in [0, 1) with 53 random bits, made of the next two words.
double genrand_res53();

}  // namespace tv

#endif
