// Review benchmark: `hshtab check --against` of a generated base against a translation of it,
// side by side with `hshtab build` of that base, both run as the command, ending in their
// ratio. A plain program: each round runs the systems in turn, each after a sync, as
// build_bench does, all on one CPU.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/catalog.h"
#include "catalog/catalog.h"
#include "hshtab.h"
#include "platform/file_io.h"
#include "review/translation_review.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

namespace fs = std::filesystem;

// A translation as a translator leaves it: most texts changed and a little longer, one in 50
// left as the base has it, one in 100 not yet there.
std::string translationText(const Catalog& catalog) {
    std::string source = "$$LS_USPRIMARYLANGUAGE=0x07\r\n";
    for (std::size_t i = 0; i < catalog.entries.size(); ++i) {
        const auto& [key, value] = catalog.entries[i];
        if (i % 100 == 99) continue;
        std::string text = value;
        if (i % 50 != 7) {
            for (char& c : text)
                if (c >= 'a' && c < 'z') ++c;
            text += " (de)";
        }
        source += "$$" + key + "=" + text + "\r\n";
    }
    return source;
}

// The review as the verb runs it, in this process: both files read, parsed and compared. Only
// for its counts: timed here, it would meet the heap this long-lived process has fragmented,
// and the command starts with a fresh one.
review::ReviewSummary reviewInProcess(const fs::path& base, const fs::path& translation) {
    base::CountingSink sink;
    const platform::FileContents baseFile(base.c_str()), translationFile(translation.c_str());
    if (!baseFile.status().isOk() || !translationFile.status().isOk()) throw std::runtime_error("cannot read");
    const auto baseCatalog = catalog::readSource({baseFile.bytes().data(), baseFile.bytes().size()}, base, sink);
    const auto translated = catalog::readSource(
        {translationFile.bytes().data(), translationFile.bytes().size()}, translation, sink);
    return review::reviewTranslation(baseCatalog, translated, sink);
}

void runQuietly(const std::string& command) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) == -1) throw std::runtime_error("cannot run " + command);
}

struct Subject {
    fs::path base, translation, table, tool;
};

// The systems compared run as commands: each starts a process, reads its files and writes
// what it writes (the build its table, flushed and renamed; the review its summary).
const char* const kBuild = "hshtab build";
const char* const kReview = "check --against";

struct System {
    const char* name;
    std::function<void(const Subject&)> run;
};

std::vector<System> systems() {
    return {
        {kBuild, [](const Subject& s) {
             runQuietly(s.tool.string() + " build " + s.base.string() + " " + s.table.string());
         }},
        {"createHash", [](const Subject& s) {
             if (createHash(s.base.c_str(), s.table.c_str()) != 1) throw std::runtime_error("createHash failed");
         }},
        {kReview, [](const Subject& s) {
             runQuietly(s.tool.string() + " check --against " + s.base.string() + " " + s.translation.string());
         }},
    };
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timings {
    std::map<std::string, double> medians;  // ms per run, by system
    double ratio = 0;                       // median of each round's check --against / hshtab build
};

Timings time(const Subject& subject, int rounds) {
    const auto all = systems();
    std::map<std::string, std::vector<double>> times;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        std::map<std::string, double> thisRound;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const System& system = all[(i + std::size_t(round)) % all.size()];
            ::sync();
            const auto start = std::chrono::steady_clock::now();
            system.run(subject);
            const auto end = std::chrono::steady_clock::now();
            thisRound[system.name] = std::chrono::duration<double, std::milli>(end - start).count();
            times[system.name].push_back(thisRound[system.name]);
        }
        ratios.push_back(thisRound.at(kReview) / thisRound.at(kBuild));
    }
    Timings timings;
    for (const auto& [name, values] : times) timings.medians[name] = median(values);
    timings.ratio = median(ratios);
    return timings;
}

// Keeps this process, and the commands it starts, on the last CPU it may use: a process moved
// between the CPUs of a shared machine meets other speeds, which skews the ratios.
void pinToOneCpu() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
}

int benchmark(std::size_t entries, int rounds) {
    testing::TempDir scratch;
    const auto catalog = makeCatalog(entries);
    const Subject subject{scratch.path() / "strings.txt", scratch.path() / "strings.de.txt",
                          scratch.path() / "strings.hsh",
                          fs::read_symlink("/proc/self/exe").parent_path() / "hshtab"};
    writeText(subject.base, "$$LS_USPRIMARYLANGUAGE=0x09\r\n" + sourceText(catalog));
    writeText(subject.translation, translationText(catalog));

    const auto summary = reviewInProcess(subject.base, subject.translation);
    std::printf("%s\n", review::describe(summary, "strings.de.txt").c_str());
    if (summary.baseKeys != entries + 1 || summary.missing != entries / 100)
        throw std::runtime_error("the review counted other keys than the translation holds");

    const auto t = time(subject, rounds);
    std::printf("\nReview: ms per run, median of %d rounds (systems in turn, a sync before each, one CPU); %zu "
                "entries, base %.0f KiB; hshtab build and check --against as the command (start, read, parse; "
                "the build writes, fsyncs and renames its table, the review compares and prints); createHash "
                "in this process, for reference\n",
                rounds, entries, double(fs::file_size(subject.base)) / 1024);
    std::printf("%14s %12s %16s | %24s\n", "hshtab build", "createHash", "check --against",
                "check --against / build");
    std::printf("%14.3f %12.3f %16.3f | %24.2f\n", t.medians.at(kBuild), t.medians.at("createHash"),
                t.medians.at(kReview), t.ratio);
    std::printf("\nGoal (median of the rounds' ratios)\n  %zu entries, check --against / hshtab build: %.2f "
                "(goal <= 2.00) %s\n",
                entries, t.ratio, t.ratio <= 2 ? "met" : "MISSED");
    return 0;
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    try {
        const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
        hshtab::bench::pinToOneCpu();
        return hshtab::bench::benchmark(entries, 15);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "review_bench: %s\n", error.what());
        return 1;
    }
}
