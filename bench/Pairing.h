// Benchmarks that set our code beside a peer doing the same work on the same
// input. A pairing names the two benchmarks. After the table, the program
// runs each pairing's two sides in turns (ours, the peer's, ours, ...), one
// benchmark run of each a round, and prints for each side the median real
// time per iteration with its spread (the least and the most of the rounds),
// the median of the rounds' ratios (ours / the peer's) with its spread, and
// the machine's load before and after. A peer that runs as a program of its
// own reports its processor time as manual time (a child's time is in no
// column of ours).
//
// Flags besides Google Benchmark's:
//   --pairing_rounds=N  rounds of each pairing (default 7; 0: no pairings)
//   --pairings_only     leaves out the table of the benchmarks run once
// Without --benchmark_filter the table leaves out the paired benchmarks,
// whose rounds print their rows; with it, the table runs what it selects and
// the pairings run whose two sides it selects.
#pragma once

#include <initializer_list>
#include <string>

namespace bench {

// Registers a pairing by the function names of the two benchmarks; returns
// true, so that a pairing can be registered by a namespace-scope constant.
bool Pair(const std::string& what, const std::string& ours, const std::string& peer);

// The processor time (user and system) that a program took, run with its
// arguments and its output thrown away (or written to the file output
// names); a negative value when it did not run or failed.
double ProgramSeconds(const char* program, const std::initializer_list<std::string>& arguments,
                      const std::string& output = "");

}  // namespace bench
