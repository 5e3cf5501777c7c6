/* The assembly macros of glibc's sysdep.h that its x87 math files use, for PE objects. */
#define TV_PASTE2(a, b) a ## b
#define TV_PASTE(a, b) TV_PASTE2 (a, b)
#define C_SYMBOL_NAME(name) TV_PASTE (__USER_LABEL_PREFIX__, name)
#define C_LABEL(name) C_SYMBOL_NAME (name):
#define ALIGNARG(log2) 1<<log2
#define ASM_SIZE_DIRECTIVE(name)
#define ENTRY(name) .text; .globl C_SYMBOL_NAME (name); .p2align 4; C_LABEL (name)
#define END(name)
#define HIDDEN_JUMPTARGET(name) C_SYMBOL_NAME (name)
#define JUMPTARGET(name) C_SYMBOL_NAME (name)
#define cfi_adjust_cfa_offset(offset)
#define cfi_startproc
#define cfi_endproc
#define LOAD_PIC_REG(reg)
#define RCSID(text)
#define strong_alias(name, aliasname) \
  .globl C_SYMBOL_NAME (aliasname); .set C_SYMBOL_NAME (aliasname), C_SYMBOL_NAME (name)
