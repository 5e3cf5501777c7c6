/*
 * Empty bodies: a routine's hook call does nothing here.
 */
#include "error_hooks.h"

extern "C" void arg_error_hook(const char *, const int *, int) {}

extern "C" void dgecov_arg_error_hook(const char *, const int *, int) {}
