// A stand-in for the second error-message library: marks its call and writes the caller's message.
// It walks the argument list itself with va_arg (the C library's vfprintf may work on a copy), so
// that a list already walked by another library shows here.
#include <cstdarg>
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int vxerrout(int info, const char *name,
                                                               const char *fmt, va_list args) {
  std::fprintf(stderr, "[second] %d %s\n", info, name ? name : "(null)");
  if (fmt == nullptr) return 0;
  // Only the conversions the tests use: %d, %s and %f (with an optional precision).
  for (const char *p = fmt; *p; ++p) {
    if (*p != '%') {
      std::fputc(*p, stderr);
      continue;
    }
    while (*++p == '.' || (*p >= '0' && *p <= '9')) {
    }
    if (*p == 'd') std::fprintf(stderr, "%d", va_arg(args, int));
    else if (*p == 's') std::fprintf(stderr, "%s", va_arg(args, const char *));
    else if (*p == 'f') std::fprintf(stderr, "%.1f", va_arg(args, double));
    else if (*p == '\0') break;
  }
  return 0;
}
