// Error hooks that record their calls, linked in place of the library's empty ones.
#include "recording_hooks.h"

namespace tvtest {
std::vector<hook_call> hook_calls;
}

extern "C" void arg_error_hook(const char *name, const int *k, int name_length) {
  tvtest::hook_calls.push_back({"arg_error_hook", name, *k, name_length});
}

extern "C" void dgecov_arg_error_hook(const char *name, const int *k, int name_length) {
  tvtest::hook_calls.push_back({"dgecov_arg_error_hook", name, *k, name_length});
}
