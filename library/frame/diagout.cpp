// The error report: every report is handed to the error-message libraries, loaded afresh by name
// from the core library's own folder (then the system's search path) and freed again.
#include <cstdarg>

#include "dynlib.h"
#include "tarvex.h"

namespace {

// vxerrout of the error-message libraries.
using vxerrout_fn = int(TV_CDECL *)(int info, const char *name, const char *fmt, va_list args);

const char *const message_libraries[] = {"Diagout_32", "Diagout1_32"};

void diagout_dispatch(int info, const char *name, const char *fmt, va_list ap) {
  for (const char *base : message_libraries) {
    tv::dynlib_handle lib =
        tv::dynlib_open(base, reinterpret_cast<const void *>(&diagout_dispatch));
    if (lib == nullptr) continue;
    if (auto vxerrout = reinterpret_cast<vxerrout_fn>(tv::dynlib_symbol(lib, "vxerrout"))) {
      // A va_list is consumed by the walk of the first library; each call walks its own copy.
      va_list copy;
      va_copy(copy, ap);
      vxerrout(info, name, fmt, copy);
      va_end(copy);
    }
    tv::dynlib_close(lib);
  }
}

// Forwards an empty argument list: a report without a caller's message still passes a real
// va_list, since not every platform accepts a null pointer in its place.
void dispatch_without_message(int info, const char *name, ...) {
  va_list none;
  va_start(none, name);
  diagout_dispatch(info, name, nullptr, none);
  va_end(none);
}

}  // namespace

extern "C" TV_EXPORT void TV_CDECL diagout(const char *name, int info) {
  if (info == 0) return;
  dispatch_without_message(info, name);
}

extern "C" TV_EXPORT void TV_CDECL diagoutex(int info, const char *name, const char *fmt, ...) {
  if (info == 0) return;
  va_list ap;
  va_start(ap, fmt);
  diagout_dispatch(info, name, fmt, ap);
  va_end(ap);
}
