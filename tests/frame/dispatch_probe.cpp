// Loads the core library from the path given and makes one report, as a caller would.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

using diagout_fn = void (*)(const char *, int);
using diagoutex_fn = void (*)(int, const char *, const char *, ...);

// Exit codes tell failures apart: 2 for a wrong argument count, 3 when the core will not load, 4
// for a missing entry point, 5 for an unknown mode. The load message goes to standard output,
// which the test discards.
int main(int argc, char **argv) {
  if (argc != 3) return 2;
  // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here rather than at
  // the first call.
  void *core = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (core == nullptr) {
    std::fprintf(stdout, "cannot load %s: %s\n", argv[1], dlerror());
    return 3;
  }
  auto diagout = reinterpret_cast<diagout_fn>(dlsym(core, "diagout"));
  auto diagoutex = reinterpret_cast<diagoutex_fn>(dlsym(core, "diagoutex"));
  if (diagout == nullptr || diagoutex == nullptr) return 4;
  if (std::strcmp(argv[2], "diagout") == 0) {
    diagout("dgesv", -3);
  } else if (std::strcmp(argv[2], "diagoutex") == 0) {
    diagoutex(-2, "fit", "caller %d %s %.1f\n", 7, "text", 2.5);
  } else if (std::strcmp(argv[2], "zero") == 0) {
    // Both entry points are called with info 0, for which the test expects no output.
    diagout("dgesv", 0);
    diagoutex(0, "fit", "caller %d\n", 7);
  } else {
    return 5;
  }
  dlclose(core);
  return 0;
}
