// A stand-in for the second error-message library: marks its call and writes the caller's message,
// walking the argument list it was handed.
#include <cstdarg>
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int vxerrout(int info, const char *name,
                                                               const char *fmt, va_list args) {
  std::fprintf(stderr, "[second] %d %s\n", info, name ? name : "(null)");
  if (fmt != nullptr) std::vfprintf(stderr, fmt, args);
  return 0;
}
