// Capturing what a call writes to the standard error (or output) stream, byte for byte.
#ifndef TARVEX_TESTS_CAPTURE_H
#define TARVEX_TESTS_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tvtest {

// Runs f() with file descriptor `fd` (2 or 1) sent to a temporary file and returns what was written.
template <typename F>
std::string capture_fd(int fd, F f) {
  std::fflush(stdout);
  std::fflush(stderr);
  char path[] = "/tmp/tarvex-capture-XXXXXX";
  int tmp = mkstemp(path);
  if (tmp < 0) std::abort();
  unlink(path);
  int saved = dup(fd);
  dup2(tmp, fd);
  f();
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(saved, fd);
  close(saved);
  std::string text;
  lseek(tmp, 0, SEEK_SET);
  char buf[4096];
  ssize_t got;
  while ((got = read(tmp, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
  close(tmp);
  return text;
}

template <typename F>
std::string capture_stderr(F f) {
  return capture_fd(2, f);
}

template <typename F>
std::string capture_stdout(F f) {
  return capture_fd(1, f);
}

// Sets the platform's locale variables for the scope of one test: "ja" or "en".
class scoped_language {
 public:
  explicit scoped_language(const char *lang) {
    for (const char *v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char *old = std::getenv(v);
      saved_[index(v)] = old ? std::string(old) : std::string();
      had_[index(v)] = old != nullptr;
      unsetenv(v);
    }
    setenv("LANG", lang[0] == 'j' ? "ja_JP.UTF-8" : "en_US.UTF-8", 1);
  }
  ~scoped_language() {
    for (const char *v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      if (had_[index(v)])
        setenv(v, saved_[index(v)].c_str(), 1);
      else
        unsetenv(v);
    }
  }

 private:
  static int index(const char *v) { return v[1] == 'C' ? (v[3] == 'A' ? 0 : 1) : 2; }
  std::string saved_[3];
  bool had_[3] = {false, false, false};
};

// The Shift-JIS (code page 932) bytes of a UTF-8 text, converted by the C library's iconv.
std::string to_shift_jis(const std::string &utf8);

}  // namespace tvtest

#endif
