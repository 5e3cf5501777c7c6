// What both add-ins answer Excel's add-in manager (xlAddInManagerInfo12).
#ifndef TARVEX_ADDIN_ADDIN_MANAGER_H
#define TARVEX_ADDIN_ADDIN_MANAGER_H

#include "xlcall.h"

namespace tv::addin {

// The answer to xlAddInManagerInfo12: for action 1 (after coercion to an int) the add-in's long
// name, a counted text, in the system's language read at this call (name_ja on a Japanese
// system, else name_en); for any other action, or one that cannot be coerced, #VALUE!. The answer
// is valid until the next call.
LPXLOPER12 manager_info(LPXLOPER12 action, const XCHAR *name_en, const XCHAR *name_ja);

}  // namespace tv::addin

#endif
