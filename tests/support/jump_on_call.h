// A callback that leaves by longjmp on a chosen call, for the tests that check that a callback form
// keeps nothing of a solve its callback jumped out of. The test calls setjmp(tvtest::escape)
// itself, in the frame that is still live when the jump comes.
#ifndef TARVEX_TESTS_JUMP_ON_CALL_H
#define TARVEX_TESTS_JUMP_ON_CALL_H

#include <csetjmp>

namespace tvtest {

inline std::jmp_buf escape;
inline int calls = 0;    // the callback's calls so far, for callbacks that count with count_call
inline int jump_at = 0;  // the call that leaves by longjmp; 0 never

// Leaves by longjmp to escape when call (counted from 1) is the one to jump on.
inline void jump_if_due(int call) {
  if (call == jump_at) std::longjmp(escape, 1);
}

// Counts one more call of the callback, and leaves on the one to jump on.
inline void count_call() { jump_if_due(++calls); }

}  // namespace tvtest

#endif
