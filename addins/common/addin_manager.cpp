#include "addin_manager.h"

#include "system_locale.h"

namespace tv::addin {

namespace {

struct manager_state {
  XLOPER12 answer;  // the add-in manager's answer, valid until its next call
  XLOPER12 action;  // the add-in manager's action, coerced to an int
};
manager_state st;

}  // namespace

LPXLOPER12 manager_info(LPXLOPER12 action, const XCHAR *name_en, const XCHAR *name_ja) {
  // The record is reset before each coercion and read only when the coercion succeeded, so a
  // failed coercion cannot answer with an earlier call's action.
  st.action.xltype = xltypeNil;
  int rc = action == nullptr ? xlretFailed
                             : Excel12f(xlCoerce, &st.action, 2, action, TempInt12(xltypeInt));
  if (rc == xlretSuccess && st.action.xltype == xltypeInt && st.action.val.w == 1) {
    // The language is the system's, read at each call; it does not follow Excel's own.
    bool japanese = tv::system_is_japanese();
    st.answer.xltype = xltypeStr;
    st.answer.val.str = const_cast<XCHAR *>(japanese ? name_ja : name_en);
  } else {
    st.answer.xltype = xltypeErr;
    st.answer.val.err = xlerrValue;
  }
  return &st.answer;
}

}  // namespace tv::addin
