#include "bench/Pairing.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <vector>

extern char** environ;

namespace bench {
namespace {

struct Pairing {
  std::string what, ours, peer;
};

std::vector<Pairing>& Pairings() {
  static std::vector<Pairing> pairings;
  return pairings;
}

// Shows the table as usual, its head once however often benchmarks are run,
// and keeps the real time per iteration, in seconds, of each benchmark's
// runs since it was last asked for.
class PairingReporter : public benchmark::ConsoleReporter {
 public:
  bool ReportContext(const Context& context) override {
    if (!m_contextShown) {
      m_contextShown = true;
      return ConsoleReporter::ReportContext(context);
    }
    name_field_width_ = std::max(name_field_width_, context.name_field_width);
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      m_seconds[run.run_name.function_name].push_back(run.GetAdjustedRealTime() /
                                                      benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
  }

  // One run of the benchmark of that function name: its real time per
  // iteration (the mean of its repetitions); nothing when it failed.
  std::optional<double> RunOnce(const std::string& name) {
    m_seconds.erase(name);
    benchmark::RunSpecifiedBenchmarks(this, "^" + name + "(/|$)");
    const auto found = m_seconds.find(name);
    if (found == m_seconds.end() || found->second.empty()) return std::nullopt;
    double sum = 0;
    for (double seconds : found->second) sum += seconds;
    return sum / static_cast<double>(found->second.size());
  }

 private:
  bool m_contextShown = false;
  std::map<std::string, std::vector<double>> m_seconds;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// The median and the least and most of some values.
struct Spread {
  double median = 0, least = 0, most = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

// The load averages over 1, 5 and 15 minutes as the system shows them.
std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return in ? one + " " + five + " " + fifteen : "unknown";
}

std::string Milliseconds(const Spread& spread) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f ms [%.3f-%.3f]", spread.median * 1e3, spread.least * 1e3, spread.most * 1e3);
  return text;
}

// The pairing's two sides in turns, one run each a round; the rounds where
// either side failed do not count.
void RunPairing(PairingReporter& reporter, const Pairing& pairing, int rounds) {
  const std::string loadBefore = Load();
  std::vector<double> ours, peer, ratios;
  for (int round = 0; round < rounds; ++round) {
    const std::optional<double> a = reporter.RunOnce(pairing.ours);
    const std::optional<double> b = reporter.RunOnce(pairing.peer);
    if (!a || !b || *b <= 0) continue;
    ours.push_back(*a);
    peer.push_back(*b);
    ratios.push_back(*a / *b);
  }
  std::printf("\n%s (load %s before, %s after):\n", pairing.what.c_str(), loadBefore.c_str(), Load().c_str());
  if (ratios.empty()) {
    std::printf("  not measured: a side failed in every round\n");
    return;
  }
  const Spread ratio = SpreadOf(ratios);
  std::printf("  ours %s, the peer's %s, %zu of %d rounds\n", Milliseconds(SpreadOf(ours)).c_str(),
              Milliseconds(SpreadOf(peer)).c_str(), ratios.size(), rounds);
  std::printf("  ratio %.3f [%.3f-%.3f]%s\n", ratio.median, ratio.least, ratio.most,
              ratio.most > 1.5 * ratio.least ? "  (swings over 1.5x between rounds: take the spread, not the median)"
                                             : "");
  std::fflush(stdout);
}

// Takes this program's own flags out of the arguments.
struct Options {
  int rounds = 7;
  bool pairingsOnly = false;
  std::string filter;  // --benchmark_filter as given, read and left in place
};

Options TakeOptions(int& argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (std::strncmp(argument, "--pairing_rounds=", 17) == 0) {
      options.rounds = std::max(0, std::atoi(argument + 17));
      continue;
    }
    if (std::strcmp(argument, "--pairings_only") == 0) {
      options.pairingsOnly = true;
      continue;
    }
    if (std::strncmp(argument, "--benchmark_filter=", 19) == 0) options.filter = argument + 19;
    argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return options;
}

bool Selects(const std::string& filter, const std::string& name) {
  if (filter.empty() || filter == "all" || filter == ".") return true;
  try {
    return std::regex_search(name, std::regex(filter, std::regex::extended));
  } catch (const std::regex_error&) {
    return false;
  }
}

// Everything but the paired benchmarks, whose rows the rounds print.
std::string UnpairedFilter() {
  std::string names;
  for (const Pairing& p : Pairings()) names += (names.empty() ? "" : "|") + p.ours + "|" + p.peer;
  return names.empty() ? "." : "-^(" + names + ")(/|$)";
}

}  // namespace

bool Pair(const std::string& what, const std::string& ours, const std::string& peer) {
  Pairings().push_back({what, ours, peer});
  return true;
}

double ProgramSeconds(const char* program, const std::initializer_list<std::string>& arguments,
                      const std::string& output) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A program whose output goes nowhere may stop early (grep counting), so
  // a count that is wanted goes to a file.
  if (output.empty()) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  else posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

}  // namespace bench

int main(int argc, char** argv) {
  const bench::Options options = bench::TakeOptions(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::PairingReporter reporter;
  if (!options.pairingsOnly)
    benchmark::RunSpecifiedBenchmarks(&reporter, options.filter.empty() ? bench::UnpairedFilter() : options.filter);
  if (options.rounds > 0 && !bench::Pairings().empty()) {
    std::printf("\nPairings: our time / the peer's, the same work on the same input, the two sides run in turns;\n"
                "median [least-most] of %d rounds:\n",
                options.rounds);
    for (const bench::Pairing& p : bench::Pairings())
      if (bench::Selects(options.filter, p.ours) && bench::Selects(options.filter, p.peer))
        bench::RunPairing(reporter, p, options.rounds);
  }
  benchmark::Shutdown();
  return 0;
}
