// The add-in's call layer over Excel's callback entry, and its temporary values.
#include "xlcall.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace {

// Excel takes at most 255 arguments in one call.
constexpr int max_arguments = 255;
// The longest text an XLOPER12 string can hold.
constexpr size_t max_text_units = 32767;

// The callback entry stays null until SetExcel12EntryPt stores one or entry_point finds one in the
// host's main program.
struct call_layer_state {
  EXCEL12PROC entry = nullptr;
};
call_layer_state st;

// Excel that does not call SetExcel12EntryPt exports its callback from its main program.
EXCEL12PROC find_main_program_entry() {
#if defined(_WIN32)
  // GetModuleHandleA(nullptr) names the process's executable, so only that module's export is
  // looked up; the cast through void * converts between function pointer types.
  FARPROC p = GetProcAddress(GetModuleHandleA(nullptr), "MdCallBack12");
  return reinterpret_cast<EXCEL12PROC>(reinterpret_cast<void *>(p));
#else
  // dlopen(nullptr) gives the main program's handle; dlclose afterwards only drops the reference
  // this call took.
  void *self = dlopen(nullptr, RTLD_NOW);
  if (self == nullptr) return nullptr;
  void *p = dlsym(self, "MdCallBack12");
  dlclose(self);
  return reinterpret_cast<EXCEL12PROC>(p);
#endif
}

// A found entry is cached; a null result is not, so each later call looks again until an entry
// appears. SetExcel12EntryPt may replace the cached entry at any time.
EXCEL12PROC entry_point() {
  if (st.entry == nullptr) st.entry = find_main_program_entry();
  return st.entry;
}

// Temporary values: one heap node each, chained, released together.
struct temp_node {
  temp_node *next;
  XLOPER12 value;
  // a string's counted text follows the node
};

struct temp_state {
  temp_node *head = nullptr;
};
temp_state temps;

// The node and text_units XCHARs after it come from one malloc, and the node goes to the head of
// the chain. When malloc refuses, null comes back and the chain is unchanged. For "abc", TempStr12
// asks for 4 units: the count and three characters.
temp_node *new_temp(size_t text_units) {
  size_t bytes = sizeof(temp_node) + text_units * sizeof(XCHAR);
  temp_node *node = static_cast<temp_node *>(std::malloc(bytes));
  if (node == nullptr) return nullptr;
  node->next = temps.head;
  temps.head = node;
  return node;
}

// The count is checked before any va_arg, so at most 255 pointers are read into the stack array.
// Null pointers are left for Excel12v to reject.
int collect_and_call(int xlfn, LPXLOPER12 operRes, int count, va_list args) {
  if (count < 0 || count > max_arguments) return xlretInvCount;
  LPXLOPER12 opers[max_arguments];
  for (int i = 0; i < count; ++i) opers[i] = va_arg(args, LPXLOPER12);
  return Excel12v(xlfn, operRes, count, opers);
}

}  // namespace

extern "C" {

TV_EXPORT void TV_STDCALL SetExcel12EntryPt(EXCEL12PROC pexcel12New) { st.entry = pexcel12New; }

// Every pointer is checked before Excel is reached, so a temporary value that could not be made
// fails the whole call.
int Excel12v(int xlfn, LPXLOPER12 operRes, int count, LPXLOPER12 opers[]) {
  if (count < 0 || count > max_arguments) return xlretInvCount;
  for (int i = 0; i < count; ++i) {
    if (opers[i] == nullptr) return xlretFailed;
  }
  EXCEL12PROC entry = entry_point();
  if (entry == nullptr) return xlretFailed;
  // The entry takes the count and arguments before the result record, unlike this function's
  // order.
  return entry(xlfn, count, opers, operRes);
}

int Excel12(int xlfn, LPXLOPER12 operRes, int count, ...) {
  va_list args;
  va_start(args, count);
  int rc = collect_and_call(xlfn, operRes, count, args);
  va_end(args);
  return rc;
}

int Excel12f(int xlfn, LPXLOPER12 operRes, int count, ...) {
  va_list args;
  va_start(args, count);
  int rc = collect_and_call(xlfn, operRes, count, args);
  va_end(args);
  // The release runs whether or not the call succeeded. operRes is not a temporary value and is
  // kept.
  FreeAllTempMemory();
  return rc;
}

LPXLOPER12 TempStr12(const XCHAR *text) {
  if (text == nullptr) return nullptr;
  size_t n = 0;
  while (text[n] != 0) {
    // The length check runs during counting, before anything is allocated. A text of 32767 units
    // ends with n at 32767 and passes; one of 32768 units reaches n = 32768 and is refused.
    if (++n > max_text_units) return nullptr;
  }
  temp_node *node = new_temp(n + 1);
  if (node == nullptr) return nullptr;
  // The counted text starts right after the node, in the units new_temp added to the allocation.
  XCHAR *counted = reinterpret_cast<XCHAR *>(node + 1);
  // The first unit holds the length, and no terminating NUL is written.
  counted[0] = static_cast<XCHAR>(n);
  std::memcpy(counted + 1, text, n * sizeof(XCHAR));
  node->value.val.str = counted;
  node->value.xltype = xltypeStr;
  return &node->value;
}

LPXLOPER12 TempInt12(int value) {
  temp_node *node = new_temp(0);
  if (node == nullptr) return nullptr;
  node->value.val.w = value;
  node->value.xltype = xltypeInt;
  return &node->value;
}

LPXLOPER12 TempNum12(double value) {
  temp_node *node = new_temp(0);
  if (node == nullptr) return nullptr;
  node->value.val.num = value;
  node->value.xltype = xltypeNum;
  return &node->value;
}

// The chain is released newest first, and head ends null so later temporaries start a new chain.
// Every pointer handed out before becomes invalid.
void FreeAllTempMemory(void) {
  while (temps.head != nullptr) {
    temp_node *next = temps.head->next;
    std::free(temps.head);
    temps.head = next;
  }
}

}  // extern "C"
