// The Info codes the entry points share for what no argument is at fault for: a work array the
// heap would not give (or whose length the called routine's int cannot carry), and a request the
// reverse-communication step does not know. Callers test for these values: they never change.
#ifndef TARVEX_FRAME_ENTRY_CODES_H
#define TARVEX_FRAME_ENTRY_CODES_H

namespace tv {

constexpr int no_work_array = -100;      // the Double work array
constexpr int no_int_work_array = -101;  // the Long (integer) work array
constexpr int unknown_request = -300;    // a state word outside the family's requests

}  // namespace tv

#endif
