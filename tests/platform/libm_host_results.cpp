// The results of the functions that glibc computes with the x87 unit's transcendental
// instructions (uses_x87_transcendentals in libm_table.h), as the build machine's own glibc gives
// them on its processor: the results and errno of the table's rows of those functions, and their
// digests over the random sample. A Windows cross-build compiles this with the host's compiler and
// runs it on the build machine; the Windows libm_test, run there under Wine on the same processor,
// must give these bits (the table's, made on another processor, may differ in the last bit).
//   libm_host_results <output file>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "libm_table.h"

#if !defined(__x86_64__) || !defined(__GLIBC__)
#error "the reference for the Windows builds' math library is glibc on x86-64"
#endif
#include <gnu/libc-version.h>

namespace {

void append(std::string &text, const char *format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  text += line;
}

}  // namespace

int main(int argc, char **argv) {
  using namespace tvlibm;
  if (argc != 2) {
    std::fprintf(stderr, "usage: libm_host_results <output file>\n");
    return 2;
  }
  std::string text;
  append(text,
         "// Made by tests/platform/libm_host_results.cpp with the glibc %s of the machine that\n"
         "// built the tests.\n#ifdef TV_LIBM_HOST_ROWS\n// {row of the table, results, errno}\n",
         gnu_get_libc_version());
  for (int i = 0; i < row_count; i++) {
    const function_spec &f = functions[rows[i].function];
    if (!uses_x87_transcendentals(f)) continue;
    const outcome o = call(f, rows[i].args);
    if (o.words.size() != result_count(f.kind)) {
      std::fprintf(stderr, "libm_host_results: no call for %s\n", f.name);
      return 1;
    }
    append(text, "{%d, {", i);
    for (std::size_t k = 0; k < o.words.size(); k++)
      append(text, "%s0x%llx", k ? ", " : "", static_cast<unsigned long long>(o.words[k]));
    append(text, "}, %d},\n", o.err);
  }
  append(text, "#endif\n#ifdef TV_LIBM_HOST_DIGESTS\n// {function, digest}, %d arguments each\n",
         digest_sample);
  for (int fn = 0; fn < function_count; fn++)
    if (uses_x87_transcendentals(functions[fn]))
      append(text, "{%d, 0x%016llxull}, // %s\n", fn,
             static_cast<unsigned long long>(sample_digest(fn)), functions[fn].name);
  text += "#endif\n";
  std::FILE *out = std::fopen(argv[1], "w");
  bool written = false;
  if (out != nullptr) {
    written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fclose(out) == 0 && written;
  }
  if (!written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
