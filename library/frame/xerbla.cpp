// LAPACK's error handler. The reference XERBLA prints to standard output and stops the process when a
// driver meets an illegal argument; ours does nothing, so that LAPACK's negative info comes back to
// the entry point, which renumbers it to its own argument list and reports it. It is exported so that
// the LAPACK library binds to it rather than to its own.
#include <cstddef>

#include "callconv.h"

extern "C" TV_EXPORT void xerbla_(const char *, const int *, std::size_t) {}
