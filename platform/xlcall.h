/* Excel's C interface as the add-ins use it: the value record XLOPER12 with its type codes, flags,
 * error codes and return codes, the numbers of the Excel functions the add-ins call, and the call
 * layer (Excel12, Excel12v, Excel12f and the temporary values).
 *
 * The record is laid out as Excel lays it out, so that a Windows build is a real add-in: a union of
 * the value kinds followed by the 32-bit type code, 32 bytes on both widths. Texts are UTF-16 with
 * their length in the first unit (a counted string, not NUL-terminated). XCHAR is char16_t, never
 * wchar_t, which is 32 bits wide outside Windows.
 *
 * Each add-in compiles its own copy of the call layer: the callback entry and the temporary values
 * are statics of the add-in that holds them, hidden from every other module. */
#ifndef TARVEX_PLATFORM_XLCALL_H
#define TARVEX_PLATFORM_XLCALL_H

#include <stddef.h>
#include <stdint.h>

#include "tarvex_callconv.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
typedef char16_t XCHAR;
#else
typedef uint16_t XCHAR;
#endif
typedef int32_t RW;   /* a row number, 0-based */
typedef int32_t COL;  /* a column number, 0-based */
typedef uintptr_t IDSHEET;

typedef struct xlref12 {
  RW rwFirst;
  RW rwLast;
  COL colFirst;
  COL colLast;
} XLREF12;

typedef struct xlmref12 {
  uint16_t count;
  XLREF12 reftbl[1]; /* count areas */
} XLMREF12;

typedef struct xloper12 {
  union {
    double num;    /* xltypeNum */
    XCHAR *str;    /* xltypeStr: counted string */
    int32_t xbool; /* xltypeBool */
    int32_t err;   /* xltypeErr: one of the xlerr codes */
    int32_t w;     /* xltypeInt */
    struct {
      uint16_t count; /* always 1 */
      XLREF12 ref;
    } sref; /* xltypeSRef */
    struct {
      XLMREF12 *lpmref;
      IDSHEET idSheet;
    } mref; /* xltypeRef */
    struct {
      struct xloper12 *lparray; /* rows x columns cells, row by row */
      RW rows;
      COL columns;
    } array; /* xltypeMulti */
    struct {
      union {
        int32_t level;
        int32_t tbctrl;
        IDSHEET idSheet;
      } valflow;
      RW rw;
      COL col;
      uint8_t xlflow;
    } flow; /* xltypeFlow */
    struct {
      union {
        uint8_t *lpbData;
        void *hdata;
      } h;
      int32_t cbData;
    } bigdata; /* xltypeBigData */
  } val;
  uint32_t xltype;
} XLOPER12, *LPXLOPER12;

/* Value kinds (xltype) and the two flags that say who releases a value. */
enum {
  xltypeNum = 0x0001,
  xltypeStr = 0x0002,
  xltypeBool = 0x0004,
  xltypeRef = 0x0008,
  xltypeErr = 0x0010,
  xltypeFlow = 0x0020,
  xltypeMulti = 0x0040,
  xltypeMissing = 0x0080,
  xltypeNil = 0x0100,
  xltypeSRef = 0x0400,
  xltypeInt = 0x0800,
  xltypeBigData = xltypeStr | xltypeInt,
  /* Excel allocated the value; the add-in hands it back and Excel releases it. */
  xlbitXLFree = 0x1000,
  /* The add-in allocated the value; Excel calls xlAutoFree12 with it once it has copied it. */
  xlbitDLLFree = 0x4000
};

/* The kind of a value record: its type code without the two flags that say who releases it. */
static inline uint32_t kind_of(const XLOPER12 *x) {
  return x->xltype & ~(uint32_t)(xlbitXLFree | xlbitDLLFree);
}

/* Error values (xltypeErr). */
enum {
  xlerrNull = 0,
  xlerrDiv0 = 7,
  xlerrValue = 15,
  xlerrRef = 23,
  xlerrName = 29,
  xlerrNum = 36,
  xlerrNA = 42,
  xlerrGettingData = 43
};

/* Return codes of Excel12 and Excel12v. */
enum {
  xlretSuccess = 0,
  xlretAbort = 1,
  xlretInvXlfn = 2,
  xlretInvCount = 4,
  xlretInvXloper = 8,
  xlretStackOvfl = 16,
  xlretFailed = 32,
  xlretUncalced = 64,
  xlretNotThreadSafe = 128,
  xlretInvAsynchronousContext = 256,
  xlretNotClusterSafe = 512
};

/* Excel functions called by number. Worksheet functions are plain numbers, command-equivalent
 * functions carry xlCommand and the functions that exist only for add-ins carry xlSpecial. */
enum {
  xlCommand = 0x8000,
  xlSpecial = 0x4000,

  xlFree = 0 | xlSpecial,     /* release a value Excel handed out */
  xlCoerce = 2 | xlSpecial,   /* convert a value to one of the types of a mask */
  xlSet = 3 | xlSpecial,      /* write values into cells */
  xlSheetId = 4 | xlSpecial,  /* the id of the active sheet */
  xlGetName = 9 | xlSpecial,  /* the add-in's own full path */

  xlfSetName = 88,     /* define a name, or delete it when given the name alone */
  xlfTextref = 147,    /* reference text to reference */
  xlfRegister = 149,   /* register a function or command */
  xlfAddMenu = 152,    /* add a menu to a bar */
  xlfDeleteMenu = 158, /* delete a menu */
  xlfDialogBox = 161,  /* show a dialog box from a definition table */
  xlfGetBar = 182,     /* find a menu on a bar */
  xlfGetCell = 185,    /* information about a cell (type 5: its contents) */

  xlcAlert = 118 | xlCommand,             /* alert box */
  xlcCalculateDocument = 167 | xlCommand  /* recalculate the active sheet */
};

/* Excel's callback entry, which Excel hands to the add-in through SetExcel12EntryPt or which the
 * add-in finds as MdCallBack12 in the host's main program: function number, argument count,
 * arguments, result record. */
typedef int(TV_STDCALL *EXCEL12PROC)(int xlfn, int coper, LPXLOPER12 *rgpxloper12,
                                     LPXLOPER12 xloper12Res);

/* Excel hands its callback entry to the add-in (the add-ins export this name). */
TV_EXPORT void TV_STDCALL SetExcel12EntryPt(EXCEL12PROC pexcel12New);

/* Calls Excel function xlfn with count arguments (a list of LPXLOPER12) and the result record
 * operRes, which may be null when the caller wants no result. Returns Excel's return code, or
 * xlretFailed when no callback entry is known. */
int Excel12(int xlfn, LPXLOPER12 operRes, int count, ...);
int Excel12v(int xlfn, LPXLOPER12 operRes, int count, LPXLOPER12 opers[]);

/* As Excel12, then releases every temporary value made since the last release. A null argument
 * (a temporary value that could not be made) makes the call fail with xlretFailed before Excel is
 * called. */
int Excel12f(int xlfn, LPXLOPER12 operRes, int count, ...);

/* Temporary values, valid until the next Excel12f: a string made from a NUL-terminated UTF-16
 * text (null when the text is longer than Excel's 32767 units or memory is refused), an int, a
 * number. */
LPXLOPER12 TempStr12(const XCHAR *text);
LPXLOPER12 TempInt12(int value);
LPXLOPER12 TempNum12(double value);

/* Releases every temporary value; Excel12f does it after each call. */
void FreeAllTempMemory(void);

#ifdef __cplusplus
}
#endif

/* The record as Excel lays it out on both widths (double aligned to 8 in records on Windows). */
#if defined(_WIN32) || UINTPTR_MAX > 0xFFFFFFFFu
#  ifdef __cplusplus
static_assert(sizeof(XLOPER12) == 32, "XLOPER12 is 32 bytes");
static_assert(offsetof(XLOPER12, xltype) == 24, "the type code follows the 24-byte value");
static_assert(sizeof(XLREF12) == 16, "XLREF12 is four 32-bit fields");
#  endif
#endif

#endif
