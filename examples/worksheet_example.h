// What the worksheet examples share: an add-in (the worksheet add-in, or the solver add-in) opened
// in the stand-in Excel from the folder the program is given (its own folder by default), and a
// formula printed with its value.
#ifndef TARVEX_EXAMPLES_WORKSHEET_EXAMPLE_H
#define TARVEX_EXAMPLES_WORKSHEET_EXAMPLE_H

#include <cstdio>
#include <memory>
#include <string>

#include "excel.h"

// The add-in ADDIN_FILE from the folder named by the program's first argument, or from
// the program's own folder, loaded and opened; null (with a message) when it cannot be loaded.
inline std::unique_ptr<tv::excel::addin> open_worksheet_addin(tv::excel::excel &xl, int argc,
                                                              char **argv) {
  std::string folder = argc > 1 ? argv[1] : std::string(argv[0]);
  if (argc <= 1) folder = folder.substr(0, folder.find_last_of('/') + 1);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  auto addin = std::make_unique<tv::excel::addin>(xl, folder + ADDIN_FILE);
  if (!addin->loaded()) {
    std::fprintf(stderr, "cannot load %s%s\n", folder.c_str(), ADDIN_FILE);
    return nullptr;
  }
  addin->hand_entry_point();
  addin->auto_open();
  return addin;
}

// The formula and its value, flushed, so that a report the library writes on the standard error
// stream during the next formula follows it.
inline void print(const char *formula, const tv::excel::value &result) {
  std::printf("%s\n", formula);
  if (result.kind != tv::excel::value::multi) {
    std::printf("  %s\n", describe(result).c_str());
  } else {
    for (int i = 0; i < result.rows; ++i) {
      std::printf(" ");
      for (int j = 0; j < result.columns; ++j)
        std::printf(" %12.6g", result.cells[std::size_t(i * result.columns + j)].num);
      std::printf("\n");
    }
  }
  std::fflush(stdout);
}

#endif
