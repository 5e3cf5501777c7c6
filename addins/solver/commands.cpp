// The nine solver commands, which Excel runs from the menu, their Ctrl shortcuts or by name. Each
// is a description run by the command frame (command_frame.h says how to add one).
#include "ode.h"
#include "one_variable.h"
#include "quadrature.h"
#include "vector_commands.h"
#include "xlcall.h"

using namespace tv::solver;

extern "C" {

TV_EXPORT int TV_STDCALL fNLEq1(void) { return run_command(nleq1_command); }
TV_EXPORT int TV_STDCALL fNLEq(void) { return run_command(nleq_command); }
TV_EXPORT int TV_STDCALL fNLOpt1(void) { return run_command(nlopt1_command); }
TV_EXPORT int TV_STDCALL fNLOpt(void) { return run_command(nlopt_command); }
TV_EXPORT int TV_STDCALL fNLLsq(void) { return run_command(nllsq_command); }
TV_EXPORT int TV_STDCALL fQuad(void) { return run_command(quad_command); }
TV_EXPORT int TV_STDCALL fQuad2(void) { return run_command(quad2_command); }
TV_EXPORT int TV_STDCALL fQuad3(void) { return run_command(quad3_command); }
TV_EXPORT int TV_STDCALL fODE(void) { return run_command(ode_command); }

}  // extern "C"
