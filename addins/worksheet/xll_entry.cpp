// The entry points Excel calls to open, close, describe and release the worksheet add-in, and the
// registration of its 27 functions.
#include "xlcall.h"

#include "addin_manager.h"
#include "counted_text.h"
#include "registration_table.h"
#include "result_pool.h"
#include "system_locale.h"

namespace tv::worksheet {

namespace {

struct entry_state {
  XLOPER12 module_name;  // the add-in's full path, for the time of the registration
};
entry_state st;

// The language is the system's, read at each use; it does not follow Excel's own.
using registration_table = registration_row[registration_rows];
const registration_table &table_for_locale() {
  return tv::system_is_japanese() ? japanese_table : english_table;
}

// Registers every row of a table with Excel; a row Excel refuses is skipped.
void register_functions(XLOPER12 *module_name, const registration_row *table, size_t table_bytes) {
  size_t rows = table_bytes / sizeof(registration_row);
  for (size_t i = 0; i < rows; ++i) {
    const XCHAR *const *t = table[i].text;
    Excel12f(xlfRegister, nullptr, 18, module_name, TempStr12(t[0]), TempStr12(t[1]),
             TempStr12(t[2]), TempStr12(t[3]), TempStr12(t[4]), TempStr12(t[5]), TempStr12(t[6]),
             TempStr12(t[7]), TempStr12(t[8]), TempStr12(t[9]), TempStr12(t[10]),
             TempStr12(t[11]), TempStr12(t[12]), TempStr12(t[13]), TempStr12(t[14]),
             TempStr12(t[15]), TempStr12(t[16]));
  }
}

}  // namespace

}  // namespace tv::worksheet

using namespace tv::worksheet;

extern "C" {

TV_EXPORT int TV_STDCALL xlAutoOpen(void) {
  // Without the add-in's path there is nothing to register with and nothing to release.
  int rc = Excel12f(xlGetName, &st.module_name, 0);
  if (rc != xlretSuccess) return 1;
  if (st.module_name.xltype == xltypeStr) {
    const registration_table &table = table_for_locale();
    register_functions(&st.module_name, table, sizeof table);
  }
  Excel12f(xlFree, nullptr, 1, &st.module_name);
  return 1;
}

TV_EXPORT int TV_STDCALL xlAutoClose(void) {
  // Defining a name with the name alone deletes the name the registration made.
  const registration_table &table = table_for_locale();
  for (int i = 0; i < registration_rows; ++i) {
    Excel12f(xlfSetName, nullptr, 1, TempStr12(table[i].text[col_function_text]));
  }
  return 1;
}

TV_EXPORT LPXLOPER12 TV_STDCALL xlAutoRegister12(LPXLOPER12) { return nullptr; }

TV_EXPORT int TV_STDCALL xlAutoAdd(void) { return 1; }

TV_EXPORT int TV_STDCALL xlAutoRemove(void) { return 1; }

// The long name shown by Excel's add-in manager.
TV_EXPORT LPXLOPER12 TV_STDCALL xlAddInManagerInfo12(LPXLOPER12 action) {
  return tv::addin::manager_info(action, TV_COUNTED(u"Tarvex Worksheet Functions"),
                                 TV_COUNTED(u"Tarvex ワークシート関数"));
}

TV_EXPORT void TV_STDCALL xlAutoFree12(LPXLOPER12 p) {
  // Every array the add-in returns lives in the result pool, and at most one is alive.
  if (p == nullptr) return;
  if (p->xltype == xltypeMulti || p->xltype == (xltypeMulti | xlbitDLLFree)) result_pool_free_all();
}

}  // extern "C"
