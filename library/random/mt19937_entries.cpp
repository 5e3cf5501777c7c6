// The C and VBA entry points of the MT19937 stream; both layers share the one state.
#include "mt19937.h"
#include "tarvex_vba.h"

extern "C" {

TV_EXPORT void TV_CDECL _init_genrand(unsigned int s) {
  const std::uint32_t seed = s;
  tv::init_genrand(&seed);
}

TV_EXPORT unsigned int TV_CDECL _genrand_int32(void) { return tv::genrand_int32(); }

TV_EXPORT int TV_CDECL _genrand_int31(void) { return tv::genrand_int31(); }

TV_EXPORT double TV_CDECL _genrand_res53(void) { return tv::genrand_res53(); }

// A VBA Long seed is the same 32 bits read as unsigned: -1 seeds with 4294967295.
TV_EXPORT void TV_STDCALL TvInitGenrand(const int32_t *seed) {
  _init_genrand(static_cast<unsigned int>(*seed));
}

// Words of 2^31 and more come out negative, as VBA's Long shows them.
TV_EXPORT int32_t TV_STDCALL TvGenrandInt32(void) {
  return static_cast<int32_t>(_genrand_int32());
}

TV_EXPORT int32_t TV_STDCALL TvGenrandInt31(void) { return _genrand_int31(); }

TV_EXPORT double TV_STDCALL TvGenrandRes53(void) { return _genrand_res53(); }

}  // extern "C"
