// Loading the system's sibling libraries by base name: Windows' LoadLibraryA, GetProcAddress and
// FreeLibrary, dlopen, dlsym and dlclose elsewhere.
#ifndef TARVEX_PLATFORM_DYNLIB_H
#define TARVEX_PLATFORM_DYNLIB_H

namespace tv {

using dynlib_handle = void *;

// The platform's file-name ending of a shared library: ".dll" on Windows, ".so" elsewhere.
const char *dynlib_suffix();

// Loads the library whose base name is `base_name` ("Diagout_32" becomes "Diagout_32.so" or
// "Diagout_32.dll"). It is looked for first in the folder of the module that contains `anchor`
// (the address of any function of the asking module), then on the system's search path; never in
// the current folder, where a planted library could otherwise be picked up. Returns nullptr when
// it cannot be loaded. A base name holding a path separator is refused.
dynlib_handle dynlib_open(const char *base_name, const void *anchor) noexcept;

// The address of the export `name`, or nullptr.
void *dynlib_symbol(dynlib_handle lib, const char *name);

void dynlib_close(dynlib_handle lib);

}  // namespace tv

#endif
