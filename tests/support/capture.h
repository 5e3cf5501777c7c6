// Capturing what a call writes to the standard error (or output) stream, byte for byte.
#ifndef TARVEX_TESTS_CAPTURE_H
#define TARVEX_TESTS_CAPTURE_H

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#  include <fcntl.h>
#  include <io.h>
#  include <process.h>
#  include <sys/stat.h>

#  include <atomic>
#  include <filesystem>
#else
#  include <unistd.h>
#endif

namespace tvtest {

#if defined(_WIN32)

// Numbers the temporary files of one process (captures nest: each needs a file of its own).
inline int next_capture_serial() {
  static std::atomic<int> serial{0};
  return serial++;
}

// Runs f() with file descriptor `fd` (2 or 1) sent to a temporary file and returns what was written.
// The run time's streams are text streams on Windows and write each line break as CR LF; the text
// comes back as a program reading the stream as text sees it, with LF line breaks.
template <typename F>
std::string capture_fd(int fd, F f) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::string path = (std::filesystem::temp_directory_path() /
                      ("tarvex-capture-" + std::to_string(_getpid()) + "-" +
                       std::to_string(next_capture_serial())))
                         .string();
  int tmp = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
                  _S_IREAD | _S_IWRITE);
  if (tmp < 0) std::abort();
  int saved = _dup(fd);
  _dup2(tmp, fd);
  f();
  std::fflush(stdout);
  std::fflush(stderr);
  _dup2(saved, fd);
  _close(saved);
  std::string text;
  _lseek(tmp, 0, SEEK_SET);
  char buf[4096];
  int got;
  while ((got = _read(tmp, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
  _close(tmp);
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

#else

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

#endif

template <typename F>
std::string capture_stderr(F f) {
  return capture_fd(2, f);
}

template <typename F>
std::string capture_stdout(F f) {
  return capture_fd(1, f);
}

// Whether a test can have the reports in a language ("ja" or "en"). On Linux a test chooses it
// (scoped_language); on Windows it is the system locale's, fixed for the process, and the Windows
// test run goes through the suite once under each system locale.
bool language_available(const char *lang);

// Sets the language of the reports for the scope of one test: "ja" or "en". On Linux it sets the
// platform's locale variables; on Windows it can only find the system's language (in_effect()).
class scoped_language {
 public:
#if defined(_WIN32)
  explicit scoped_language(const char *lang) : in_effect_(language_available(lang)) {}
  bool in_effect() const { return in_effect_; }

 private:
  bool in_effect_;
#else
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
  bool in_effect() const { return true; }

 private:
  static int index(const char *v) { return v[1] == 'C' ? (v[3] == 'A' ? 0 : 1) : 2; }
  std::string saved_[3];
  bool had_[3] = {false, false, false};
#endif
};

// The Shift-JIS (code page 932) bytes of a UTF-8 text.
std::string to_shift_jis(const std::string &utf8);

}  // namespace tvtest

// Runs the rest of a test with the reports in a language, or skips the test where that language is
// not to be had (see language_available).
#define TVTEST_LANGUAGE(lang)                                    \
  ::tvtest::scoped_language tvtest_language_(lang);             \
  if (!tvtest_language_.in_effect())                            \
  GTEST_SKIP() << "the reports are not in this language here: " << (lang)

#endif
