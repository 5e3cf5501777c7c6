// The dispatcher: which message libraries answer a report, in which order, from which folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct layout {
  bool message_library;         // the real Diagout_32 beside the core
  const char *second;           // what stands as Diagout1_32 beside the core: nullptr, or a fake
  bool message_without_export;  // a Diagout_32 that has no vxerrout
  bool fake_first = false;      // the fake stands as Diagout_32 too
};

// Lays out a fresh folder with a copy of the core library and the chosen message libraries.
fs::path lay_out(const std::string &tag, const layout &l) {
  fs::path dir = fs::temp_directory_path() / ("tarvex-dispatch-" + tag + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(CORE_LIBRARY, dir / fs::path(CORE_LIBRARY).filename());
  if (l.message_library) fs::copy_file(MESSAGE_LIBRARY, dir / "Diagout_32.so");
  if (l.message_without_export) fs::copy_file(FAKE_WITHOUT_EXPORT, dir / "Diagout_32.so");
  if (l.fake_first) fs::copy_file(FAKE_SECOND_LIBRARY, dir / "Diagout_32.so");
  if (l.second != nullptr) fs::copy_file(l.second, dir / "Diagout1_32.so");
  return dir;
}

// Runs the probe in `cwd` against the core library in `dir`; returns its standard error stream.
std::string run_probe(const fs::path &dir, const char *mode, const fs::path &cwd) {
  fs::path core = dir / fs::path(CORE_LIBRARY).filename();
  std::string cmd = "cd '" + cwd.string() + "' && LANG=C LC_ALL= LC_MESSAGES= '" DISPATCH_PROBE "' '" +
                    core.string() + "' " + mode + " 2>&1 >/dev/null";
  FILE *p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  return out;
}

const char std_line[] = "** On entry to dgesv, parameter number 3 had an illegal value\n";
const char second_line[] = "[second] -3 dgesv\n";

TEST(DiagoutDispatch, LibrariesAnswerInOrder) {
  struct row {
    const char *what;
    layout l;
    std::string expected;
  } rows[] = {
      {"none present: nothing, no failure", {false, nullptr, false}, ""},
      {"only Diagout_32: one line", {true, nullptr, false}, std_line},
      {"both: Diagout_32 first, then Diagout1_32", {true, FAKE_SECOND_LIBRARY, false},
       std::string(std_line) + second_line},
      {"only Diagout1_32", {false, FAKE_SECOND_LIBRARY, false}, second_line},
      {"Diagout_32 without vxerrout is skipped", {false, FAKE_SECOND_LIBRARY, true}, second_line},
  };
  int i = 0;
  for (const row &r : rows) {
    fs::path dir = lay_out("order" + std::to_string(i++), r.l);
    EXPECT_EQ(run_probe(dir, "diagout", dir), r.expected) << r.what;
    fs::remove_all(dir);
  }
}

// Both libraries walk the caller's argument list; each must see it whole.
TEST(DiagoutDispatch, EachLibraryGetsItsOwnArgumentList) {
  const std::string caller = "caller 7 text 2.5\n";
  fs::path dir = lay_out("valist", {true, FAKE_SECOND_LIBRARY, false});
  EXPECT_EQ(run_probe(dir, "diagoutex", dir),
            "** On entry to fit, parameter number 2 had an illegal value\n" + caller +
                "[second] -2 fit\n" + caller);
  fs::remove_all(dir);
  // Two libraries that both walk the list with va_arg.
  dir = lay_out("valist-walked", {false, FAKE_SECOND_LIBRARY, false, true});
  EXPECT_EQ(run_probe(dir, "diagoutex", dir),
            "[second] -2 fit\n" + caller + "[second] -2 fit\n" + caller);
  fs::remove_all(dir);
}

TEST(DiagoutDispatch, InfoZeroLoadsNothing) {
  fs::path dir = lay_out("zero", {true, FAKE_SECOND_LIBRARY, false});
  EXPECT_EQ(run_probe(dir, "zero", dir), "");
  fs::remove_all(dir);
}

// A message library planted in the current folder is never loaded.
TEST(DiagoutDispatch, CurrentFolderIsNotSearched) {
  fs::path core_dir = lay_out("core", {false, nullptr, false});
  fs::path planted = lay_out("planted", {true, FAKE_SECOND_LIBRARY, false});
  EXPECT_EQ(run_probe(core_dir, "diagout", planted), "");
  fs::remove_all(core_dir);
  fs::remove_all(planted);
}

}  // namespace
