// Complex arithmetic, VBA interface: the operands are copied from the caller's records, the C
// operation computes, and its record is returned. No Info; errno is left to the C99 functions.
#include "c99_complex.h"
#include "tarvex_vba.h"

#include <cstdint>

extern "C" {

// Each operand arrives as a pointer to the caller's value and is read once, never written; the
// parts are returned as stored, NaN and signed zero included.
TV_EXPORT double TV_STDCALL TvCreal(const dcomplex *z) { return z->re; }
TV_EXPORT double TV_STDCALL TvCimag(const dcomplex *z) { return z->im; }
TV_EXPORT double TV_STDCALL TvCabs(const dcomplex *z) { return tv_cabs(*z); }
TV_EXPORT double TV_STDCALL TvCarg(const dcomplex *z) { return tv_carg(*z); }

// The result goes through the _sub form into a local record, which is then returned by value;
// TvCproj and TvCpow do the same.
TV_EXPORT dcomplex TV_STDCALL TvConj(const dcomplex *z) {
  dcomplex r;
  _conj_sub(*z, &r);
  return r;
}

TV_EXPORT dcomplex TV_STDCALL TvCproj(const dcomplex *z) {
  dcomplex r;
  _cproj_sub(*z, &r);
  return r;
}

// Each double is read through its pointer, and _cmplx builds the record from the two values.
TV_EXPORT dcomplex TV_STDCALL TvCmplx(const double *re, const double *im) { return _cmplx(*re, *im); }
TV_EXPORT dcomplex TV_STDCALL TvCpolar(const double *r, const double *theta) {
  return _cpolar(*r, *theta);
}
TV_EXPORT dcomplex TV_STDCALL TvCminus(const dcomplex *z) { return _cminus(*z); }
TV_EXPORT dcomplex TV_STDCALL TvCadd(const dcomplex *z1, const dcomplex *z2) { return _cadd(*z1, *z2); }
TV_EXPORT dcomplex TV_STDCALL TvCdadd(const dcomplex *z, const double *d) { return _cdadd(*z, *d); }
TV_EXPORT dcomplex TV_STDCALL TvCsub(const dcomplex *z1, const dcomplex *z2) { return _csub(*z1, *z2); }
TV_EXPORT dcomplex TV_STDCALL TvCdsub(const dcomplex *z, const double *d) { return _cdsub(*z, *d); }
// Operand order is kept, with the double as the minuend, so the imaginary part of the result is
// -z->im.
TV_EXPORT dcomplex TV_STDCALL TvDcsub(const double *d, const dcomplex *z) { return _dcsub(*d, *z); }
TV_EXPORT dcomplex TV_STDCALL TvCmul(const dcomplex *z1, const dcomplex *z2) { return _cmul(*z1, *z2); }
TV_EXPORT dcomplex TV_STDCALL TvCdmul(const dcomplex *z, const double *d) { return _cdmul(*z, *d); }
TV_EXPORT dcomplex TV_STDCALL TvCdiv(const dcomplex *z1, const dcomplex *z2) { return _cdiv(*z1, *z2); }
TV_EXPORT dcomplex TV_STDCALL TvCddiv(const dcomplex *z, const double *d) { return _cddiv(*z, *d); }
// The same order rule holds: d is divided by *z, using the unscaled |z|^2 of _dcdiv.
TV_EXPORT dcomplex TV_STDCALL TvDcdiv(const double *d, const dcomplex *z) { return _dcdiv(*d, *z); }

TV_EXPORT dcomplex TV_STDCALL TvCpow(const dcomplex *z1, const dcomplex *z2) {
  dcomplex r;
  _cpow_sub(*z1, *z2, &r);
  return r;
}

TV_EXPORT dcomplex TV_STDCALL TvCdpow(const dcomplex *z, const double *d) { return _cdpow(*z, *d); }
// The caller's 32-bit integer is passed on as int and used as the real exponent (n, 0).
TV_EXPORT dcomplex TV_STDCALL TvCipow(const dcomplex *z, const int32_t *n) { return _cipow(*z, *n); }

}  // extern "C"
