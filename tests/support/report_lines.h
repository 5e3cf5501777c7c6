// The two lines the error-message library writes for the core's reports, in English: an argument
// error names the argument's position, any other code its number.
#ifndef TARVEX_TESTS_REPORT_LINES_H
#define TARVEX_TESTS_REPORT_LINES_H

#include <string>

namespace tvtest {

inline std::string illegal(const char *name, int k) {
  return "** On entry to " + std::string(name) + ", parameter number " + std::to_string(k) +
         " had an illegal value\n";
}

inline std::string error_number(int info, const char *name) {
  return "** Error number " + std::to_string(info) + " occurred in " + name + "\n";
}

}  // namespace tvtest

#endif
