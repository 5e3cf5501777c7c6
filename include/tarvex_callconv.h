/* Tarvex: the calling conventions and the export mark of the public headers.
 *
 * On 32-bit Windows the VBA layer is stdcall (the called function removes its arguments) and the C
 * and special-function layers are cdecl. Elsewhere both are the platform's one convention. Plain C;
 * tarvex.h and tarvex_vba.h include it. */
#ifndef TARVEX_CALLCONV_H
#define TARVEX_CALLCONV_H

#if defined(_WIN32) && !defined(_WIN64)
#  define TV_STDCALL __stdcall
#  define TV_CDECL __cdecl
#else
#  define TV_STDCALL
#  define TV_CDECL
#endif

/* TV_EXPORT marks a name a deliverable exports. Everything is compiled with hidden visibility and
 * each deliverable's export list decides what leaves it (a version script on ELF targets, a .def
 * file on Windows); on ELF the exported names must also have default visibility. In a caller's
 * program it marks nothing but declarations, where it does no harm. */
#if defined(_WIN32)
#  define TV_EXPORT
#else
#  define TV_EXPORT __attribute__((visibility("default")))
#endif

#endif
