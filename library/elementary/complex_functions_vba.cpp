// Complex elementary functions, VBA interface. The C99 functions are the pass-through entry points,
// with no Info; the library's own four follow the errno pattern, with no checks before the call.
#include "complex_functions.h"
#include "layers.h"
#include "tarvex_vba.h"

#include <cstdint>

namespace {

// Copies *z by value and lets the C entry point write its result into a local, which is returned;
// no Info exists here, so an error shows only in the returned value.
dcomplex pass_through(void (*c_entry)(dcomplex, dcomplex *), const dcomplex *z) {
  dcomplex r;
  c_entry(*z, &r);
  return r;
}

// Info is zeroed first. errno_to_info then calls f on the value *z and, under the errno pattern,
// raises Info when f sets errno.
dcomplex own_function(dcomplex (*f)(dcomplex), const dcomplex *z, int32_t *info) {
  *info = 0;
  return tv::errno_to_info(info, [&] { return f(*z); });
}

}  // namespace

extern "C" {

// Each of these fifteen C99 functions goes through its underscore _sub entry point, with no check
// on the argument and no Info.
TV_EXPORT dcomplex TV_STDCALL TvCsqrt(const dcomplex *z) { return pass_through(_csqrt_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCexp(const dcomplex *z) { return pass_through(_cexp_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvClog(const dcomplex *z) { return pass_through(_clog_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCcos(const dcomplex *z) { return pass_through(_ccos_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCsin(const dcomplex *z) { return pass_through(_csin_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCtan(const dcomplex *z) { return pass_through(_ctan_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCacos(const dcomplex *z) { return pass_through(_cacos_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCasin(const dcomplex *z) { return pass_through(_casin_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCatan(const dcomplex *z) { return pass_through(_catan_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCcosh(const dcomplex *z) { return pass_through(_ccosh_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCsinh(const dcomplex *z) { return pass_through(_csinh_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCtanh(const dcomplex *z) { return pass_through(_ctanh_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCacosh(const dcomplex *z) { return pass_through(_cacosh_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCasinh(const dcomplex *z) { return pass_through(_casinh_sub, z); }
TV_EXPORT dcomplex TV_STDCALL TvCatanh(const dcomplex *z) { return pass_through(_catanh_sub, z); }

// Nothing is refused before the call. For example, clog1p at its pole z = -1 reports only through
// errno (EDOM), which own_function turns into Info.
TV_EXPORT dcomplex TV_STDCALL TvCcbrt(const dcomplex *z, int32_t *info) {
  return own_function(tv::ccbrt, z, info);
}
TV_EXPORT dcomplex TV_STDCALL TvCexpm1(const dcomplex *z, int32_t *info) {
  return own_function(tv::cexpm1, z, info);
}
TV_EXPORT dcomplex TV_STDCALL TvClog1p(const dcomplex *z, int32_t *info) {
  return own_function(tv::clog1p, z, info);
}
TV_EXPORT dcomplex TV_STDCALL TvCcot(const dcomplex *z, int32_t *info) {
  return own_function(tv::ccot, z, info);
}

}  // extern "C"
