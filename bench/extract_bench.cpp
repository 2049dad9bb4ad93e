// The extract benchmark: `hshtab extract` against `xgettext --keyword=getString:2` on the
// same generated C++ (more than 20 MB, many getString calls), both run as programs in turn,
// ending in the ratio of their medians. Before timing, the keys each finds are compared.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/catalog.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFiles = 48;
// With 48 files this makes 24,000 functions in all.
constexpr std::size_t kFunctionsPerFile = 500;  // about 0.5 MB a file: 48 files make 24 MB

// One function of a dialog handler: calls with the key as the second argument, nested in
// other calls, joined literals, and around them what a search must not be misled by.
void writeFunction(std::ostream& out, std::size_t file, std::size_t function) {
    // The pair of numbers keeps the dialog keys of different functions apart: file 3, function 7
    // gives IDS_DLG3_7_LABEL.
    const std::string id = std::to_string(file) + "_" + std::to_string(function);
    // Each function adds three keys of its own (_LABEL, _HINT, _MANY). The status key repeats
    // every 97 functions, and IDS_OK and IDS_CANCEL are shared, so the sources hold 3 * 24,000 +
    // 97 + 2 = 72,099 distinct literal keys. IDS_ODD and IDS_EVEN reach getString only through a
    // variable, so they are not literal arguments.
    out << "// Fills dialog " << id << ": labels, buttons and the status line.\n"
        << "static void fillDialog" << id << "(HWND dialog, const StringSet* texts, int count) {\n"
        << "    /* Texts come from the table; \"quotes\" and getString(texts, \"IDS_NOT_A_CALL\") in\n"
        << "       comments are not calls. */\n"
        << "    SetDlgItemTextA(dialog, 1001, getString(texts, \"IDS_DLG" << id << "_LABEL\"));\n"
        << "    SetDlgItemTextA(dialog, 1002, getString(texts, \"IDS_DLG" << id << "_HINT\"));\n"
        << "    const char quote = '\"', tab = '\\t';\n"
        << "    char line[256];\n"
        << "    std::snprintf(line, sizeof line, \"%s: %d%c\", getString(texts, \"IDS_\" \"STATUS_"
        << function % 97 << "\"), count, quote);\n"
        << "    SetWindowTextA(GetDlgItem(dialog, 1003), line);\n"
        << "    if (count > " << function << ") {\n"
        << "        const std::string joined = std::string(getString(nullptr, \"IDS_DLG" << id
        << "_MANY\")) + \"\\n\" + getString(texts, \"IDS_OK\");\n"
        << "        log(joined.c_str(), tab, \"(not a key)\");\n"
        << "    }\n"
        << "    const char* name = count % 2 ? \"IDS_ODD\" : \"IDS_EVEN\";\n"
        << "    SetDlgItemTextA(dialog, 1004, getString(texts, name));\n"
        << "    SetDlgItemTextA(dialog, IDCANCEL, getString(texts, \"IDS_CANCEL\"));\n"
        << "}\n\n";
}

// Returns the paths in the order written; both commands later get this same list.
std::vector<std::string> writeSources(const fs::path& folder) {
    std::vector<std::string> files;
    for (std::size_t file = 0; file < kFiles; ++file) {
        const fs::path path = folder / ("dialogs" + std::to_string(file) + ".cpp");
        std::ofstream out(path, std::ios::binary);
        out << "// Generated dialog handlers for the extract benchmark.\n#include \"app.h\"\n\n";
        for (std::size_t function = 0; function < kFunctionsPerFile; ++function) writeFunction(out, file, function);
        if (!out) throw std::runtime_error("cannot write " + path.string());
        files.push_back(path.string());
    }
    return files;
}

// The keys of `hshtab extract`'s output: the text before each line's tab.
std::set<std::string> extractedKeys(const std::string& path) {
    std::set<std::string> keys;
    std::ifstream in(path);
    // A line without a tab is kept whole, because find then gives npos and substr takes
    // everything. The set drops repeated keys.
    for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('\t')));
    return keys;
}

// The msgids of xgettext's template, without the header's empty one.
std::set<std::string> templateKeys(const std::string& path) {
    std::set<std::string> keys;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests only the start of the line, so it works as a prefix check.
        if (line.rfind("msgid \"", 0) != 0) continue;
        // Skips the 7 characters up to and including the opening quote and drops the closing one:
        // a 14-character line msgid "IDS_OK" leaves 14 - 8 = 6 characters.
        const std::string key = line.substr(7, line.size() - 8);
        if (!key.empty()) keys.insert(key);
    }
    return keys;
}

// Takes a copy, so sorting leaves the caller's times in their order. An even count averages the
// middle two: 4, 1, 3, 2 gives 2.5. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int benchmark(int rounds) {
    testing::TempDir scratch;
    const auto files = writeSources(scratch.path());
    std::uintmax_t bytes = 0;
    for (const auto& file : files) bytes += fs::file_size(file);
    // The hshtab program is looked for in the folder of the running benchmark, so the two have to
    // be built into the same place.
    const std::string hshtab = (fs::read_symlink("/proc/self/exe").parent_path() / "hshtab").string();
    const std::string listing = scratch.file("keys.txt");
    const std::string pot = scratch.file("keys.pot");

    std::vector<std::string> extract{hshtab, "extract"};
    extract.insert(extract.end(), files.begin(), files.end());
    // The :2 makes the second argument the key, which matches how the generated code calls
    // getString.
    std::vector<std::string> xgettext{"xgettext", "--keyword=getString:2", "--omit-header", "-o", pot};
    xgettext.insert(xgettext.end(), files.begin(), files.end());
    // Holds the command by reference, so both argument vectors have to outlive the array below.
    struct System {
        const char* name;
        const std::vector<std::string>& command;
        std::string out;
    };
    // hshtab prints its keys, so its stdout is sent to the listing; xgettext writes its template
    // through -o, and its stdout is dropped.
    const System systems[] = {{"hshtab extract", extract, listing}, {"xgettext", xgettext, "/dev/null"}};

    std::fprintf(stderr, "%zu files, %.1f MB of C++\n", files.size(), double(bytes) / 1e6);
    // One untimed run of each makes the two outputs compared below, and also brings the sources
    // into the page cache before the first timed round.
    for (const auto& system : systems) runProgram(system.command, system.out);
    const auto found = extractedKeys(listing);
    // Compared as sets, so order and repeats do not matter. A difference ends the run before
    // timing, since times for unequal work would say nothing.
    if (found != templateKeys(pot)) throw std::runtime_error("hshtab extract and xgettext found other keys");

    std::map<std::string, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < 2; ++i) {
            // The starting system alternates: round 0 runs hshtab first, round 1 xgettext, so
            // neither keeps the advantage or cost of going first.
            const System& system = systems[(i + std::size_t(round)) % 2];
            // The clock spans the whole runProgram call, so starting the process and waiting for
            // its exit are part of the time.
            const auto start = std::chrono::steady_clock::now();
            runProgram(system.command, system.out);
            const auto end = std::chrono::steady_clock::now();
            times[system.name].push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    // These names must match those in the systems array: operator[] would create an empty list for
    // another name, and median cannot take one.
    const double ours = median(times["hshtab extract"]);
    const double theirs = median(times["xgettext"]);
    std::printf("\nExtract: %zu files, %.1f MB of generated C++, %zu distinct keys; ms per run, median of %d "
                "rounds (both as programs, in turn)\n",
                files.size(), double(bytes) / 1e6, found.size(), rounds);
    std::printf("%16s %10s %10s %10s\n", "hshtab extract", "xgettext", "xg/hshtab", "MB/s");
    // Bytes / 1000 / milliseconds equals MB per second: 24,000,000 bytes in 100 ms is 24,000 / 100
    // = 240.
    std::printf("%16.1f %10.1f %10.1f %10.0f\n", ours, theirs, theirs / ours, double(bytes) / 1e3 / ours);
    std::printf("\nGoals (ratios of medians from this run)\n  xgettext / hshtab extract: %.2f (goal >= 10.00) %s\n",
                theirs / ours, theirs / ours >= 10 ? "met" : "MISSED");
    // A missed goal is only printed; the exit status stays 0.
    return 0;
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    try {
        int rounds = 3;
        if (argc == 2 && std::strncmp(argv[1], "--rounds=", 9) == 0) rounds = std::atoi(argv[1] + 9);
        else if (argc != 1 || rounds < 1) {
            std::fprintf(stderr, "usage: extract_bench [--rounds=3]\n");
            return 2;
        }
        return hshtab::bench::benchmark(rounds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "extract_bench: %s\n", error.what());
        return 1;
    }
}
