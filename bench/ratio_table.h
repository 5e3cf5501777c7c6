// What every benchmark program shares: each case is timed for Tarvex and for one or more peers in
// the same process, under names "<case>/<who>", the first registered for a case being Tarvex's
// entry point (usually "tarvex"), and after the run the program prints one row per case and peer,
//
//   | family | case | tarvex | peer | peer time | ratio | difference |
//
// with the ratio Tarvex time / peer time (below 1: Tarvex is faster) and the difference of the
// two times. A benchmark that sets the counter "per" to k reports its time divided by k (the time
// per function evaluation of a solver, where the peers make different numbers of them). A case's time is the least
// CPU time per iteration over its repetitions, which a busy machine disturbs least. scripts/bench
// collects the rows of every program into one table.
#ifndef TARVEX_BENCH_RATIO_TABLE_H
#define TARVEX_BENCH_RATIO_TABLE_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tv_bench {

// The cases in the order registered, each with the name of what is measured first (Tarvex's).
inline std::map<std::string, std::string> &subjects() {
  static std::map<std::string, std::string> first;
  return first;
}

// Registers fn(state, args...) as "<name>/<who>"; the first who registered for a name is the one
// the others are compared with.
template <class F, class... Args>
void add(const std::string &name, const std::string &who, F fn, Args... args) {
  subjects().emplace(name, who);
  benchmark::RegisterBenchmark((name + "/" + who).c_str(),
                               [=](benchmark::State &state) { fn(state, args...); });
}

class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  explicit ratio_reporter(std::string family) : family_(std::move(family)) {}

  // The runs of one benchmark; with repetitions only their summary reaches the console.
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
        continue;
      const std::string &name = run.run_name.function_name;
      double ns = run.cpu_accumulated_time / static_cast<double>(run.iterations) * 1e9;
      auto per = run.counters.find("per");
      if (per != run.counters.end() && per->second.value > 0) ns /= per->second.value;
      auto found = best_.find(name);
      if (found == best_.end()) {
        order_.push_back(name);
        best_[name] = ns;
      } else {
        found->second = std::min(found->second, ns);
      }
    }
    std::vector<Run> shown;
    for (const Run &run : runs)
      if (run.run_type != Run::RT_Iteration || run.repetitions <= 1) shown.push_back(run);
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  // The rows: for each case in the order first seen, Tarvex against each of its peers.
  void print_table() const {
    std::printf("\n| family | case | tarvex | peer | peer time | ratio | difference |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string &name : order_) {
      const auto [item, who] = split(name);
      auto subject = subjects().find(item);
      if (subject == subjects().end() || who == subject->second) continue;
      auto ours = best_.find(item + "/" + subject->second);
      if (ours == best_.end()) continue;
      const double peer = best_.at(name);
      const std::string label =
          subject->second == "tarvex" ? item : item + " (" + subject->second + ")";
      const double difference = ours->second - peer;
      std::printf("| %s | %s | %s | %s | %s | %.2f | %s%s |\n", family_.c_str(), label.c_str(),
                  format_time(ours->second).c_str(), who.c_str(), format_time(peer).c_str(),
                  ours->second / peer, difference < 0 ? "-" : "+",
                  format_time(std::fabs(difference)).c_str());
    }
    std::fflush(stdout);
  }

 private:
  static std::pair<std::string, std::string> split(const std::string &name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {name, ""};
    return {name.substr(0, slash), name.substr(slash + 1)};
  }

  static std::string format_time(double ns) {
    char text[32];
    if (ns < 1e3)
      std::snprintf(text, sizeof text, "%.1f ns", ns);
    else if (ns < 1e6)
      std::snprintf(text, sizeof text, "%.2f µs", ns / 1e3);
    else
      std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    return text;
  }

  std::string family_;
  std::vector<std::string> order_;
  std::map<std::string, double> best_;
};

// " (k evaluations)" for a case whose runs each make k evaluations of the user function, counted
// in `counter` (which each run starts from 0); "(k1/k2/... evaluations)" in the runs' order when
// they differ.
inline std::string evaluations_label(long &counter,
                                     const std::vector<std::function<void()>> &runs) {
  std::string counts;
  long first = -1;
  bool same = true;
  for (const auto &run : runs) {
    counter = 0;
    run();
    if (first < 0) first = counter;
    same = same && counter == first;
    counts += (counts.empty() ? "" : "/") + std::to_string(counter);
  }
  return " (" + (same ? std::to_string(first) : counts) + " evaluations)";
}

// The program's main after its cases are registered: runs them (command-line options as Google
// Benchmark takes them) and prints the table.
inline int run(int argc, char **argv, const char *family) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter(family);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_table();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tv_bench

#endif
