/*
 * Loads a shared library by base name: the platform suffix is appended, the folder of the module
 * that holds the anchor address is tried first with a full path, and only then the bare file name
 * on the platform's search path. module_folder and load_file have one form per platform.
 * dynlib_symbol and dynlib_close hand their handle straight to the platform, after turning away
 * null.
 */
#include "dynlib.h"

#include <cstring>
#include <string>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace tv {

namespace {

// Both separators are refused on every platform, so a base name can never carry a relative or
// absolute path.
bool has_separator(const char *name) {
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr;
}

#if defined(_WIN32)

std::string module_folder(const void *anchor) {
  HMODULE module = nullptr;
  // With UNCHANGED_REFCOUNT the lookup adds no reference to the module, so there is nothing to
  // release afterwards.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(anchor), &module))
    return std::string();
  char path[MAX_PATH];
  DWORD len = GetModuleFileNameA(module, path, MAX_PATH);
  // A length of MAX_PATH means the name was cut short. The empty folder then makes dynlib_open go
  // straight to the search path.
  if (len == 0 || len >= MAX_PATH) return std::string();
  std::string folder(path, len);
  // The folder keeps its trailing separator so the file name can be appended directly:
  // "C:\\lib\\a.dll" gives "C:\\lib\\".
  std::string::size_type cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

dynlib_handle load_file(const std::string &path, bool full_path) {
  // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS leaves the current folder out of the search.
  DWORD flags = full_path ? LOAD_WITH_ALTERED_SEARCH_PATH : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  return LoadLibraryExA(path.c_str(), nullptr, flags);
}

#else

std::string module_folder(const void *anchor) {
  Dl_info info;
  // dladdr answers 0 when the anchor lies in no loaded object.
  if (dladdr(anchor, &info) == 0 || info.dli_fname == nullptr) return std::string();
  std::string path(info.dli_fname);
  std::string::size_type cut = path.find_last_of('/');
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The flag goes unused here, because dlopen takes any name that holds a slash as a path.
dynlib_handle load_file(const std::string &path, bool) {
  // A name without a slash makes dlopen search LD_LIBRARY_PATH, the run paths, the cache and the
  // system folders, never the current folder.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

#endif

}  // namespace

const char *dynlib_suffix() {
#if defined(_WIN32)
  return ".dll";
#else
  return ".so";
#endif
}

dynlib_handle dynlib_open(const char *base_name, const void *anchor) noexcept {
  if (base_name == nullptr || *base_name == '\0' || has_separator(base_name)) return nullptr;
  // The error report calls this from inside C entry points: no exception may leave it.
  try {
    std::string file = std::string(base_name) + dynlib_suffix();
    std::string folder = module_folder(anchor);
    if (!folder.empty()) {
      // A failed load in the module's own folder falls through to the search-path attempt instead
      // of returning.
      if (dynlib_handle lib = load_file(folder + file, true)) return lib;
    }
    return load_file(file, false);
  } catch (...) {
    return nullptr;
  }
}

void *dynlib_symbol(dynlib_handle lib, const char *name) {
  if (lib == nullptr || name == nullptr) return nullptr;
#if defined(_WIN32)
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(lib), name));
#else
  return dlsym(lib, name);
#endif
}

void dynlib_close(dynlib_handle lib) {
  // A null handle, which is what a failed dynlib_open returns, is ignored, so callers may close
  // without checking.
  if (lib == nullptr) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(lib));
#else
  dlclose(lib);
#endif
}

}  // namespace tv
