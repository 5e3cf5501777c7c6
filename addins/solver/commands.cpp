// The nine solver commands, which Excel runs from the menu, their Ctrl shortcuts or by name. Each
// ends at once for now, answering 1 as every command does; their dialogs come with the command
// frame.
#include "xlcall.h"

extern "C" {

TV_EXPORT int TV_STDCALL fNLEq1(void) { return 1; }
TV_EXPORT int TV_STDCALL fNLEq(void) { return 1; }
TV_EXPORT int TV_STDCALL fNLOpt1(void) { return 1; }
TV_EXPORT int TV_STDCALL fNLOpt(void) { return 1; }
TV_EXPORT int TV_STDCALL fNLLsq(void) { return 1; }
TV_EXPORT int TV_STDCALL fQuad(void) { return 1; }
TV_EXPORT int TV_STDCALL fQuad2(void) { return 1; }
TV_EXPORT int TV_STDCALL fQuad3(void) { return 1; }
TV_EXPORT int TV_STDCALL fODE(void) { return 1; }

}  // extern "C"
