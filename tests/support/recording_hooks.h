/*
 * Declares the record that each error hook in recording_hooks.cpp appends per call.
 */
#ifndef TARVEX_TESTS_RECORDING_HOOKS_H
#define TARVEX_TESTS_RECORDING_HOOKS_H

#include <string>
#include <vector>

namespace tvtest {

struct hook_call {
  std::string hook;
  std::string name;
  int k;
  int name_length;
};

extern std::vector<hook_call> hook_calls;

}  // namespace tvtest

#endif
