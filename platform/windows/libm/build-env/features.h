/* The part of glibc's <features.h> that its math headers use. */
#ifndef TV_FEATURES_H
#define TV_FEATURES_H
#define __GNUC_PREREQ(maj, min) ((__GNUC__ << 16) + __GNUC_MINOR__ >= ((maj) << 16) + (min))
#define __glibc_clang_prereq(maj, min) 0
#define __BEGIN_DECLS
#define __END_DECLS
#endif
