// Collects the benchmark times of one run and prints them as ratios between the systems,
// with the goals they are held to.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bench/catalog.h"

namespace hshtab::bench {

// Benchmark names are OPERATION/SYSTEM/KEYS, e.g. "found/hshtab/2000".
std::string benchmarkName(const std::string& operation, const std::string& system,
                          std::size_t keys);

// The median time per call of each benchmark, in nanoseconds.
class Medians {
public:
    void set(const std::string& name, double nanoseconds) { times_[name] = nanoseconds; }
    void add(const Medians& other) { times_.insert(other.times_.begin(), other.times_.end()); }
    // A negative number for a benchmark that did not run.
    double median(const std::string& name) const;
    // One "NAME TIME" line each, and back.
    void write(std::FILE* out) const;
    void read(std::FILE* in);

private:
    std::map<std::string, double> times_;
};

// The console report, keeping the time per call of every benchmark for the ratio table.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    Medians medians() const;

private:
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, double> medians_;
};

struct SizeFacts {
    std::size_t keys;
    WalkLengths walks;
};

void printRatioTable(std::ostream& out, const Medians& times,
                     const std::vector<SizeFacts>& sizes);

}  // namespace hshtab::bench
