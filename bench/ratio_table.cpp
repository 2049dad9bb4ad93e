// The ratio table; see ratio_table.h.
#include "bench/ratio_table.h"

#include <algorithm>
#include <cstdio>

namespace hshtab::bench {

// Turns the benchmark library's runs into one median time per benchmark name and prints those
// medians as tables, ratios and goals. The reporter gathers times while the benchmarks run; its
// medians() then reduces them to a Medians, which can also be written out and read back as text.
// The printing functions look times up by names built here, so benchmarks have to be registered
// under the same OPERATION/SYSTEM/KEYS form. A missing time travels through the calculations as a
// negative number and ends as a dash or as "not measured".
std::string benchmarkName(const std::string& operation, const std::string& system,
                          std::size_t keys) {
    return operation + "/" + system + "/" + std::to_string(keys);
}

// Keeps the time of every repetition, or the medians where only aggregates are reported,
// and shows only one line per benchmark: the run itself, or the median of its repetitions.
void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const auto& run : runs) {
        // A failed or empty run is still shown, but leaves no time behind; this also keeps the
        // division below from meeting zero iterations.
        if (run.error_occurred || run.iterations == 0) {
            shown.push_back(run);
            continue;
        }
        // The accumulated time is in seconds over all iterations: 0.5 s over 10,000,000 iterations
        // gives 50 ns.
        const double nanoseconds = run.real_accumulated_time * 1e9 / double(run.iterations);
        // The function name leaves out suffixes the library adds, such as the repetition count, so
        // it matches what benchmarkName() builds.
        const auto& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Iteration) {
            times_[name].push_back(nanoseconds);
            // With several repetitions the single ones stay hidden, and the median aggregate
            // stands for them.
            if (run.repetitions <= 1) shown.push_back(run);
        } else if (run.aggregate_name == "median") {
            medians_[name] = nanoseconds;
            shown.push_back(run);
        }
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

Medians CollectingReporter::medians() const {
    Medians medians;
    for (const auto& [name, median] : medians_) medians.set(name, median);
    // Each entry is copied, so that sorting leaves the collected times in their order.
    for (auto [name, times] : times_) {
        // A median reported by the library wins over one computed from single repetitions.
        if (medians_.count(name)) continue;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        // An even count takes the mean of the middle two: 3, 5, 9 and 11 give 7. The list is never
        // empty, since an entry is created only when a time is pushed.
        medians.set(name, n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2);
    }
    return medians;
}

double Medians::median(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? -1 : found->second;
}

void Medians::write(std::FILE* out) const {
    // Seventeen significant digits bring a double back unchanged when read() parses it.
    for (const auto& [name, time] : times_) std::fprintf(out, "%s %.17g\n", name.c_str(), time);
}

void Medians::read(std::FILE* in) {
    // Room for the 255 characters the scan below accepts, and the NUL. Reading ends at the first
    // pair that does not parse, and a name already present takes the new time.
    char name[256];
    double time = 0;
    while (std::fscanf(in, "%255s %lg", name, &time) == 2) set(name, time);
}

namespace {

// `pattern` must hold exactly one conversion for a double.
std::string format(const char* pattern, double value) {
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A zero divisor counts as missing too. Times of 30 and 120 give "0.25".
std::string ratio(double a, double b) { return a < 0 || b <= 0 ? "-" : format("%.2f", a / b); }

void cell(std::ostream& out, const std::string& text, int width) {
    // Right-aligns: "2000" in width 10 gets six spaces. The length is made an int so that a text
    // wider than the column gives a negative difference, hence no padding, and is printed whole.
    out << std::string(std::size_t(std::max(0, width - int(text.size()))), ' ') << text;
}

void printLookups(std::ostream& out, const Medians& times,
                  const std::vector<SizeFacts>& sizes, const std::string& operation) {
    out << (operation == "found" ? "\nLookup of a stored key" : "\nLookup of a missing key")
        << " (ns per call)\n";
    const char* heads[] = {"keys", "hshtab", "gettext", "tinycdb", "map", "/gettext", "/cdb",
                           "/map", "records"};
    for (const char* head : heads) cell(out, head, 10);
    out << "\n";
    for (const auto& size : sizes) {
        auto time = [&](const char* system) {
            return times.median(benchmarkName(operation, system, size.keys));
        };
        const double hshtab = time("hshtab");
        cell(out, std::to_string(size.keys), 10);
        // The order must follow the headings above; the column headed tinycdb is measured under
        // the name "cdb".
        for (const char* system : {"hshtab", "gettext", "cdb", "map"})
            cell(out, format("%.1f", time(system)), 10);
        // Below 1.00 means hshtab was faster.
        for (const char* system : {"gettext", "cdb", "map"}) cell(out, ratio(hshtab, time(system)), 10);
        cell(out, format("%.1f", operation == "found" ? size.walks.found : size.walks.missing), 10);
        out << "\n";
    }
}

void printOpening(std::ostream& out, const Medians& times,
                  const std::vector<SizeFacts>& sizes) {
    out << "\nOpen and release (ns per call; the map is built from memory, for scale)\n";
    for (const char* head : {"keys", "hshtab", "tinycdb", "map", "/cdb", "/first"}) cell(out, head, 12);
    out << "\n";
    // The first size is the baseline of the "/first" column, which shows how opening grows with
    // the table; its own row reads 1.00 when measured.
    const double first = sizes.empty() ? -1 : times.median(benchmarkName("open", "hshtab", sizes[0].keys));
    for (const auto& size : sizes) {
        auto time = [&](const char* system) {
            return times.median(benchmarkName("open", system, size.keys));
        };
        cell(out, std::to_string(size.keys), 12);
        for (const char* system : {"hshtab", "cdb", "map"}) cell(out, format("%.0f", time(system)), 12);
        cell(out, ratio(time("hshtab"), time("cdb")), 12);
        cell(out, ratio(time("hshtab"), first), 12);
        out << "\n";
    }
}

// The result points into `sizes`, and is null when that size is not part of the run.
const SizeFacts* factsFor(const std::vector<SizeFacts>& sizes, std::size_t keys) {
    for (const auto& size : sizes)
        if (size.keys == keys) return &size;
    return nullptr;
}

// The cost of one more record walked: the slope of missing-key lookups between two sizes,
// which cancels the fixed cost of hashing and of the call.
double walkCost(const Medians& times, const SizeFacts& small, const SizeFacts& large) {
    const double a = times.median(benchmarkName("missing", "hshtab", small.keys));
    const double b = times.median(benchmarkName("missing", "hshtab", large.keys));
    if (a < 0 || b < 0) return -1;
    // With 20 ns at 1 record and 60 ns at 11 records, this gives 4 ns per record. The two sizes
    // must differ in their missing-key walks.
    return (b - a) / (large.walks.missing - small.walks.missing);
}

void printGoal(std::ostream& out, const std::string& what, double value, double limit) {
    // The unrounded value is compared, and the limit itself still passes: 0.254 against 0.25
    // prints as 0.25 but is MISSED.
    out << "  " << what << ": " << format("%.2f", value) << " (goal <= " << format("%.2f", limit)
        << ") " << (value < 0 ? "not measured" : value <= limit ? "met" : "MISSED") << "\n";
}

// Follows the same rule as ratio(), but stays a number so that printGoal() can compare it with a
// limit.
double timeRatio(const Medians& times, const char* operation, std::size_t keys,
                 const char* other) {
    const double a = times.median(benchmarkName(operation, "hshtab", keys));
    const double b = times.median(benchmarkName(operation, other, keys));
    return a < 0 || b <= 0 ? -1 : a / b;
}

void printGoals(std::ostream& out, const Medians& times,
                const std::vector<SizeFacts>& sizes) {
    out << "\nGoals (ratios of medians from this run)\n";
    // Goals are bound to fixed sizes; a size outside the run drops its lines, while a listed size
    // without times prints "not measured".
    if (factsFor(sizes, 2000)) {
        printGoal(out, "2,000 keys, stored key, hshtab/gettext", timeRatio(times, "found", 2000, "gettext"), 0.25);
        printGoal(out, "2,000 keys, stored key, hshtab/map", timeRatio(times, "found", 2000, "map"), 1.5);
        printGoal(out, "2,000 keys, missing key, hshtab/gettext", timeRatio(times, "missing", 2000, "gettext"), 0.2);
    }
    if (factsFor(sizes, 100000)) {
        printGoal(out, "100,000 keys, stored key, hshtab/gettext", timeRatio(times, "found", 100000, "gettext"), 0.6);
        out << "  (100,000 keys, missing key, hshtab/gettext: "
            << format("%.2f", timeRatio(times, "missing", 100000, "gettext")) << ", no goal)\n";
    }
    if (!sizes.empty() && factsFor(sizes, 100000) && sizes.front().keys == 200) {
        const double first = times.median(benchmarkName("open", "hshtab", 200));
        const double last = times.median(benchmarkName("open", "hshtab", 100000));
        // Opening in 1,000 ns at 200 keys and 1,200 ns at 100,000 gives 1.20, which meets the
        // goal.
        printGoal(out, "open at 100,000 keys / open at 200 keys", first > 0 && last >= 0 ? last / first : -1, 1.25);
    }
    const SizeFacts* small = factsFor(sizes, 2000);
    const SizeFacts* large = factsFor(sizes, 100000);
    if (small && large)
        out << "  walk cost per record (missing keys, 2,000 to 100,000 keys): "
            << format("%.2f", walkCost(times, *small, *large)) << " ns (aim: about 4)\n";
}

}  // namespace

void printRatioTable(std::ostream& out, const Medians& times,
                     const std::vector<SizeFacts>& sizes) {
    out << "\nhshtab against GNU gettext (glibc libintl, msgfmt catalog), tinycdb and "
           "std::unordered_map; median of the repetitions; /X = hshtab time / X time;\n"
           "records = records an hshtab lookup walks on average\n";
    printLookups(out, times, sizes, "found");
    printLookups(out, times, sizes, "missing");
    printOpening(out, times, sizes);
    printGoals(out, times, sizes);
}

}  // namespace hshtab::bench
