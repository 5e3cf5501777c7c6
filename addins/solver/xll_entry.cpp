// The entry points Excel calls to open, remove and describe the solver add-in: the registration of
// its nine commands, its menu and the language of all its texts.
#include "xlcall.h"

#include "addin_manager.h"
#include "counted_text.h"
#include "excel_layer.h"
#include "solver_menu.h"
#include "solver_tables.h"

namespace tv::solver {

namespace {

void register_commands(XLOPER12 *module_name) {
  for (const command_registration_row &r : command_table) {
    Excel12f(xlfRegister, nullptr, 8, module_name, TempStr12(r.procedure), TempStr12(r.type_text),
             TempStr12(r.function_text), TempStr12(r.argument_text), TempStr12(r.macro_type),
             TempStr12(r.category), TempStr12(r.shortcut));
  }
}

}  // namespace

}  // namespace tv::solver

using namespace tv::solver;

extern "C" {

TV_EXPORT int TV_STDCALL xlAutoOpen(void) {
  // The language of every text is fixed here, until the add-in is loaded again.
  fix_language();
  // Without the add-in's path there is nothing to register with and nothing to release; a menu
  // would name commands that do not exist.
  XLOPER12 module_name;
  if (Excel12f(xlGetName, &module_name, 0) != xlretSuccess) return 1;
  register_commands(&module_name);
  add_solver_menu();
  release_value(&module_name);
  return 1;
}

TV_EXPORT int TV_STDCALL xlAutoClose(void) { return 1; }

TV_EXPORT LPXLOPER12 TV_STDCALL xlAutoRegister12(LPXLOPER12) { return nullptr; }

TV_EXPORT int TV_STDCALL xlAutoAdd(void) { return 1; }

TV_EXPORT int TV_STDCALL xlAutoRemove(void) {
  // Defining a name with the name alone deletes the name the registration made.
  for (const command_registration_row &r : command_table)
    Excel12f(xlfSetName, nullptr, 1, TempStr12(r.function_text));
  remove_solver_menu();
  return 1;
}

// The long name shown by Excel's add-in manager, in the language of the system at each call,
// unlike every other text of the add-in, which keeps the language fixed when it was opened.
TV_EXPORT LPXLOPER12 TV_STDCALL xlAddInManagerInfo12(LPXLOPER12 action) {
  return tv::addin::manager_info(action, TV_COUNTED(u"Tarvex Solver"), TV_COUNTED(u"Tarvex ソルバー"));
}

// The add-in hands Excel no value to release.
TV_EXPORT void TV_STDCALL xlAutoFree12(LPXLOPER12) {}

}  // extern "C"
