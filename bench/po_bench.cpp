// PO benchmarks: `hshtab po import` and `hshtab po export`, run as processes as a build step
// runs them, side by side with gettext's `msgfmt` on the same PO file, on generated catalogs
// with Czech texts in Windows-1250; ending in a ratio table. A plain program: each round runs
// the commands in turn, each after a sync, so that each meets the same disk and load.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/catalog.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

namespace fs = std::filesystem;

// Czech letters in place of some ASCII ones, as Windows-1250 bytes: about one byte in six
// is converted, as in real Czech text.
std::string czech(const std::string& english) {
    // Each replacement is one byte for one byte, so the text keeps its length, and other
    // characters pass through: "care" keeps its c and changes the other three.
    std::string text = english;
    for (char& c : text) {
        switch (c) {
            case 'a': c = '\xE1'; break;  // á
            case 'e': c = '\xEC'; break;  // ě
            case 'r': c = '\xF8'; break;  // ř
            case 's': c = '\x9A'; break;  // š
            case 'z': c = '\x9E'; break;  // ž
            case 'u': c = '\xF9'; break;  // ů
            default: break;
        }
    }
    return text;
}

struct Subject {
    // Only the two text sources are written here. The po, back and mo paths are just names until
    // the commands create those files, so the order in which the commands first run matters.
    Subject(std::size_t count, const fs::path& folder)
        : base(folder / "strings.txt"), translation(folder / "strings.cs.txt"), po(folder / "strings.cs.po"),
          back(folder / "back.txt"), mo(folder / "strings.mo") {
        const Catalog catalog = makeCatalog(count);
        // Both sources hold the same keys in the same order and differ in this first line and in
        // the values, so export can pair them. Keys stay plain ASCII because only the values go
        // through czech.
        std::string english = "$$LS_USPRIMARYLANGUAGE=0x09\n", translated = "$$LS_USPRIMARYLANGUAGE=0x05\n";
        for (const auto& entry : catalog.entries) {
            english += "$$" + entry.key + "=" + entry.value + "\n";
            translated += "$$" + entry.key + "=" + czech(entry.value) + "\n";
        }
        writeText(base, english);
        writeText(translation, translated);
    }
    fs::path base, translation, po, back, mo;
};

// The name is also the key of the median in timeCommands' result; benchmark looks it up with at(),
// which throws for a name that was not timed.
struct Command {
    const char* name;
    std::vector<std::string> arguments;
};

// The copy is sorted, so the caller's list keeps its order. It needs at least one value; an even
// count gives the mean of the middle two.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::map<std::string, double> timeCommands(const std::vector<Command>& commands, int rounds) {
    std::map<std::string, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // Each round starts one command further on: round 0 runs export, import, msgfmt and
            // round 1 import, msgfmt, export, so no command always follows the same disk state.
            const auto& command = commands[(i + std::size_t(round)) % commands.size()];
            ::sync();
            // Started after the sync, so that writing out what the previous command left behind is
            // not charged to this one.
            const auto start = std::chrono::steady_clock::now();
            // Returns only after the program has exited, so the time covers its start as well as
            // its work. A failing command throws and ends the benchmark.
            runProgram(command.arguments);
            const auto end = std::chrono::steady_clock::now();
            times[command.name].push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::map<std::string, double> medians;
    for (const auto& [name, values] : times) medians[name] = median(values);
    return medians;
}

int benchmark(const std::string& hshtab, const std::vector<std::size_t>& sizes) {
    // The process id keeps two runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("hshtab-po-bench-" + std::to_string(::getpid()));
    std::printf("%-16s %12s %12s %12s %16s %16s\n", "PO entries", "export ms", "import ms", "msgfmt ms",
                "export/msgfmt", "import/msgfmt");
    bool met = true;
    for (const std::size_t size : sizes) {
        // Made anew for each size, because the end of the loop removes it along with the files of
        // the size before.
        fs::create_directories(folder);
        const Subject subject(size, folder);
        const Command exportPo{"export", {hshtab, "po", "export", subject.base, subject.translation, subject.po}};
        // This untimed export creates the PO file that both import and msgfmt read, so it has to
        // run before either of them.
        runProgram(exportPo.arguments);
        const Command importPo{"import", {hshtab, "po", "import", subject.po, subject.back}};
        runProgram(importPo.arguments);
        // The round trip must give back the translated source byte for byte; otherwise the times
        // would compare unequal work.
        if (testing::readFile(subject.back.string()) != testing::readFile(subject.translation.string()))
            throw std::runtime_error("po import did not give the exported source back");
        const Command msgfmt{"msgfmt", {"msgfmt", "-o", subject.mo, subject.po}};
        // Large catalogs take longer, so they get fewer rounds. Both counts are odd, which makes
        // each median a time that was really measured.
        const auto times = timeCommands({exportPo, importPo, msgfmt}, size >= 100000 ? 7 : 15);
        // Below 1 means faster than msgfmt: 80 ms against 100 ms gives 0.80.
        const double exportRatio = times.at("export") / times.at("msgfmt");
        const double importRatio = times.at("import") / times.at("msgfmt");
        std::printf("%-16zu %12.1f %12.1f %12.1f %16.2f %16.2f\n", size, times.at("export"), times.at("import"),
                    times.at("msgfmt"), exportRatio, importRatio);
        // Smaller sizes are printed but do not enter the verdict. Once a large size misses, met
        // stays false for the rest of the run.
        if (size >= 100000) met = met && exportRatio <= 1 && importRatio <= 1;
        fs::remove_all(folder);
    }
    std::printf("goal at 100,000 entries: po export and po import each within msgfmt's time: %s\n",
                met ? "met" : "NOT MET");
    // The verdict is only printed; a goal that is not met still exits with 0.
    return 0;
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    try {
        // Resolves the running program's own path, so hshtab is found next to it whatever the
        // current folder is.
        const auto beside = std::filesystem::canonical("/proc/self/exe").parent_path() / "hshtab";
        std::vector<std::size_t> sizes{2000, 100000};
        if (argc == 2 && std::strncmp(argv[1], "--sizes=", 8) == 0) {
            sizes.clear();
            for (const char* at = argv[1] + 8; *at;) {
                char* end = nullptr;
                sizes.push_back(std::strtoul(at, &end, 10));
                at = *end == ',' ? end + 1 : end;
            }
        } else if (argc != 1) {
            std::fprintf(stderr, "usage: po_bench [--sizes=2000,100000]\n");
            return 2;
        }
        return hshtab::bench::benchmark(beside.string(), sizes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "po_bench: %s\n", error.what());
        return 1;
    }
}
