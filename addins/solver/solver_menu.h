// The add-in's menu on Excel's worksheet menu bar, in the language fixed at opening.
#ifndef TARVEX_SOLVER_MENU_H
#define TARVEX_SOLVER_MENU_H

namespace tv::solver {

// The worksheet menu bar's number.
constexpr int worksheet_menu_bar = 10;

// Adds the menu before Help unless the bar has it already. Nothing is added when Excel cannot say
// whether the menu is there or when the memory for the menu table is refused.
void add_solver_menu();
// Deletes the menu when the bar has it.
void remove_solver_menu();

}  // namespace tv::solver

#endif
