// The error hooks of the translated routines. A routine whose argument check fails stores its
// negative info and calls its hook once, with its upper-case name, a pointer to k = -info (the
// position in its own argument list) and the name's length, in the form of LAPACK's XERBLA. The
// hooks are empty: they are the place where a handler can be attached; the library itself reports
// argument errors only through info and diagout.
#ifndef TARVEX_FRAME_ERROR_HOOKS_H
#define TARVEX_FRAME_ERROR_HOOKS_H

extern "C" {
void arg_error_hook(const char *name, const int *k, int name_length);
void dgecov_arg_error_hook(const char *name, const int *k, int name_length);
}

#endif
