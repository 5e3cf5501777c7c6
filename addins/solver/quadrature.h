// The quadrature commands fQuad (a finite interval), fQuad2 (a half-line) and fQuad3 (the whole
// line).
#ifndef TARVEX_SOLVER_QUADRATURE_H
#define TARVEX_SOLVER_QUADRATURE_H

#include "command_frame.h"

namespace tv::solver {

extern const command_description quad_command;
extern const command_description quad2_command;
extern const command_description quad3_command;

}  // namespace tv::solver

#endif
