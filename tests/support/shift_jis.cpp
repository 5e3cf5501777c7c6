#include <iconv.h>

#include <cstdlib>
#include <string>

#include "capture.h"

namespace tvtest {

std::string to_shift_jis(const std::string &utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string in = utf8;
  std::string out(in.size() * 2 + 8, '\0');
  char *src = &in[0];
  char *dst = &out[0];
  size_t src_left = in.size();
  size_t dst_left = out.size();
  if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) std::abort();
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

}  // namespace tvtest
