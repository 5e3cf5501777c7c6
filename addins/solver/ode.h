// The initial value problem command fODE.
#ifndef TARVEX_SOLVER_ODE_H
#define TARVEX_SOLVER_ODE_H

#include "command_frame.h"

namespace tv::solver {

extern const command_description ode_command;

}  // namespace tv::solver

#endif
