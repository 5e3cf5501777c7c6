/* The x87 control word, as glibc's <fpu_control.h> names its fields. */
#ifndef TV_FPU_CONTROL_H
#define TV_FPU_CONTROL_H
/* The six exception-mask bits together make 0x3F. */
#define _FPU_MASK_IM 0x01
#define _FPU_MASK_DM 0x02
#define _FPU_MASK_ZM 0x04
#define _FPU_MASK_OM 0x08
#define _FPU_MASK_UM 0x10
#define _FPU_MASK_PM 0x20
#define _FPU_EXTENDED 0x300
#define _FPU_DOUBLE 0x200
#define _FPU_SINGLE 0x0
#define _FPU_RC_NEAREST 0x0
#define _FPU_RC_DOWN 0x400
#define _FPU_RC_UP 0x800
#define _FPU_RC_ZERO 0xC00
#define _FPU_RESERVED 0xF0C0
/* 0x037f is all six masks (0x3F), extended precision (0x300), round-to-nearest (0) and the bit
   0x40. */
#define _FPU_DEFAULT 0x037f
#define _FPU_IEEE 0x037f
/* A 16-bit integer, the width of the control word. */
typedef unsigned int fpu_control_t __attribute__ ((__mode__ (__HI__)));
/* Both macros take an lvalue, which fnstcw stores into and fldcw loads from. */
#define _FPU_GETCW(cw) __asm__ __volatile__ ("fnstcw %0" : "=m" (*&cw))
#define _FPU_SETCW(cw) __asm__ __volatile__ ("fldcw %0" : : "m" (*&cw))
#endif
