// The one-variable equation and minimisation commands, fNLEq1 and fNLOpt1.
#ifndef TARVEX_SOLVER_ONE_VARIABLE_H
#define TARVEX_SOLVER_ONE_VARIABLE_H

#include "command_frame.h"

namespace tv::solver {

extern const command_description nleq1_command;
extern const command_description nlopt1_command;

}  // namespace tv::solver

#endif
